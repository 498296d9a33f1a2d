#pragma once

#include "Engine/UiToolkit/oCUIPressableHelper.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// A push button drawn from the UI skin (row 4, row 3 while hovered) with a
// caption, an optional icon left of it and a click event: a press that goes
// down and comes up on it clicks (the press helper decides), when it and
// its parents are enabled. After the click event it raises its command
// (committed).
class oCUIButton : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIButton);

public:
    static constexpr uint32_t kuClassId = 5759;

    // Insets 4 left and right, 2 top and bottom; a tab stop.
    oCUIButton();
    oMETA_CLASS_VIRTUALS()

    // The caption measured at scale 1 (empty: 0 by one line height), the
    // width grown by the height plus 4 with an icon.
    void UpdateContentSize() override;
    void SetText(const char* a_pText) override;
    void DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse) override;
    void OnMouseLeave() override;
    void Draw(oIUIDrawer& a_rDrawer) override;

    oCUIPressableHelper m_oPress;
    // Called with a pointer to an oSUIMouseEvent of the step that clicked.
    oSCallback m_oClickDelegate;
    // A texture handle the render side handed out, or null; not owned.
    void* m_pIcon = nullptr;
    oCColor m_oIconColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_iHorzAlign = 1;
    int32_t m_iVertAlign = 1;
};
