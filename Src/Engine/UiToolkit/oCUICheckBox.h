#pragma once

#include "Engine/UiToolkit/oCUILayoutWindow.h"

#include <cstdint>

class oCUILabel;
class oCUIPicture;

// A check box: a 15 by 15 state picture and a label side by side, laid out
// by the shared compact horizontal layouter. The box is a cell of the UI
// skin (unchecked at 0, 301 and checked at 25, 301, 25 by 25 pixels); any
// other state shows the render side's plain texture. Neither the check box
// nor its children take the mouse: it is hit through its children and acts
// on the left button's press itself (not on the release), when it and its
// parents are enabled: it toggles (unless told not to), invokes its change
// event with the press's mouse event, then raises its command (committed).
class oCUICheckBox : public oCUILayoutWindow
{
    oMETA_CLASS_DECLARE(oCUICheckBox);

public:
    static constexpr uint32_t kuClassId = 5764;

    oCUICheckBox();
    oMETA_CLASS_VIRTUALS()

        void OnMouseButton(const oSUIMouseEvent& a_rEvent) override;
    // The label's text, then a new layout of the check box.
    void SetText(const char* a_pText) override;
    // Kept and passed to the label.
    void SetTextColor(const oCColor& a_rColor) override;

    bool IsChecked() const { return m_iState == 1; }
    // The state and the box picture; no event.
    void SetChecked(bool a_bChecked) { SetState(a_bChecked ? 1 : 0); }
    void SetState(int32_t a_iState);
    int32_t GetState() const { return m_iState; }
    oCUILabel* GetLabel() const { return m_pLabel; }
    oCUIPicture* GetBox() const { return m_pBox; }

    // Called with a pointer to an oSUIMouseEvent after a press was handled.
    oSCallback m_oChangeDelegate;
    bool m_bToggleOnPress = true;

private:
    // The box shows the state.
    void UpdateBox();

    int32_t m_iState = 0;
    oCUIPicture* m_pBox = nullptr;
    oCUILabel* m_pLabel = nullptr;
};
