#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/Ui/oCOptionsMenuElementGameUi.h"

// An options line for a switch: the main button, or either arrow, flips the
// value; the value label shows the "on" or the "off" text. Without wrap the
// left arrow only turns it off and the right arrow only on.
class oCOptionsMenuToggleElementGameUi : public oCOptionsMenuElementGameUi
{
public:
    void OnWindowDescLoaded(oCUIWindow* a_pRootWindow) override;
    void OnWindowDescUnloading() override;
    bool CanGoLeft() const override;
    bool CanGoRight() const override;
    void GoLeft() override { Toggle(); }
    void GoRight() override { Toggle(); }
    void Refresh() override;

    // From code: stores, tells the change listeners, refreshes.
    void SetValue(bool a_bValue);
    void Toggle();

    bool* m_pbValue = nullptr;
    oCString m_sOnText;
    oCString m_sOffText;
    bool m_bWrap = true;

private:
    static intptr_t OnMainButton(void* a_pElement, void* a_pButton);
};
