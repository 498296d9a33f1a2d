#pragma once

#include "Engine/Ui/oCOptionsMenuElementGameUi.h"

class oCUIScrollBar;

// An options line for a value between a minimum and a maximum: the arrows
// step it (clamped), the scroll bar "VALUE_SCROLLBAR" sets it from its
// position, the value label shows it in whole percent ("{0}%", a half
// rounding down).
class oCOptionsMenuRatioElementGameUi : public oCOptionsMenuElementGameUi
{
public:
    void OnWindowDescLoaded(oCUIWindow* a_pRootWindow) override;
    void OnWindowDescUnloading() override;
    bool CanGoLeft() const override;
    bool CanGoRight() const override;
    void GoLeft() override;
    void GoRight() override;
    void Refresh() override;

    void SetValue(float a_fValue);
    // The scroll bar moved to its position (0 to 1).
    void OnScrollBarMoved();
    // The percent shown for a value.
    static std::int32_t Percent(float a_fValue);

    float* m_pfValue = nullptr;
    oCUIScrollBar* m_pScrollBar = nullptr;
    float m_fMinimum = 0.0f;
    float m_fMaximum = 1.0f;
    float m_fStep = 0.05f;

private:
    static intptr_t OnScrollBarCommand(void* a_pElement, void* a_pEvent);
};
