#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

class oCUILabel;

// A check box: a state (1 checked, 0 not), a label child, an optional bool
// it shows and a change callback with its user object, told on each toggle.
// Refresh brings what is shown in line with the state.
class oCUICheckBox : public oCUIWindow
{
public:
    // The box and its mark are not drawn yet: no frame either.
    void Draw(oIUIDrawer&) override {}
    static constexpr uint32_t ClassId = 5764;
    using oFnChanged = void (*)(oCUICheckBox* a_pBox, void* a_pUser);

    oCUICheckBox();

    // Sets the label child's text (made on first use).
    void SetLabel(const char* a_pText);
    const oCUILabel* GetLabel() const { return m_pLabel; }
    // What a click does: the state flips, then the change callback is told.
    void Toggle();
    void SetState(int32_t a_iState) { m_iState = a_iState; }
    int32_t GetState() const { return m_iState; }
    // Counts the refreshes (a drawn box shows its state as it is drawn).
    void Refresh() { ++m_uRefreshCount; }
    uint32_t GetRefreshCount() const { return m_uRefreshCount; }

    bool* m_pbBound = nullptr;
    oFnChanged m_pfnChanged = nullptr;
    void* m_pUser = nullptr;

private:
    int32_t m_iState = 0;
    uint32_t m_uRefreshCount = 0;
    oCUILabel* m_pLabel = nullptr;
};
