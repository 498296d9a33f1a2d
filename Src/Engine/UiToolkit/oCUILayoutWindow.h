#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

// The invisible container of the toolkit: no frame, no insets; it draws
// nothing of its own and lets the mouse through where it has no children
// (unless it takes the mouse itself). Layout() lays its children out over
// its client area (its size less its inner spacings): each child is placed
// at the area's origin, inside its own outer margins, and takes the rest of
// the area. A desktop's main layer is one.
class oCUILayoutWindow : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUILayoutWindow);

public:
    static constexpr uint32_t kuClassId = 5736;
    // No insets: the children take the whole rectangle.
    oCUILayoutWindow() { SetInsets(0, 0); }
    oMETA_CLASS_VIRTUALS()
    using oCUIWindow::Layout;
    void Layout();
    // Inside the rectangle (0 < x <= width, 0 < y <= height); unless the
    // window takes the mouse, also inside a visible child (its HitTest of
    // the point relative to it).
    bool HitTest(int32_t a_iX, int32_t a_iY) const override;
    // Nothing.
    void Draw(oIUIDrawer& a_rDrawer) override;

protected:
    // The mouse of a window with a bar that collapses it at a double click
    // and drags while the left button is held (the sizeable and splitter
    // windows). On the bar the cursor a_iCursor shows; a double click calls
    // a_Toggle, ends a drag and shows the arrow; a press takes the focus
    // (nothing more when a focus handler took the window away) and the
    // capture and starts a drag at the point. Off a drag the children hear the mouse; a drag ends
    // when the button is up. True when the drag goes on this frame: the
    // caller moves by the mouse's way since a_riLastX, a_riLastY.
    template <class FToggle>
    bool DispatchBarMouse(bool a_bOnBar, int32_t a_iCursor, int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse,
                          bool& a_rbDragging, int32_t& a_riLastX, int32_t& a_riLastY, FToggle&& a_Toggle);
};

template <class FToggle>
bool oCUILayoutWindow::DispatchBarMouse(bool a_bOnBar, int32_t a_iCursor, int32_t a_iX, int32_t a_iY,
                                        const oSUIMouseState& a_rMouse, bool& a_rbDragging, int32_t& a_riLastX,
                                        int32_t& a_riLastY, FToggle&& a_Toggle)
{
    const oSUIMouseButton& rLeft = a_rMouse.m_aButtons[oSUIMouseState::Left];
    const oSUIWindowInputState& rState = oGetUIWindowInputState();
    oCUIWindow** ppCapture = rState.m_ppCapture;
    const auto ReleaseCapture = [&]()
    {
        if (ppCapture && *ppCapture == this)
            *ppCapture = nullptr;
        a_rbDragging = false;
    };
    oCUIWindowHold oHold(*this);
    if (a_bOnBar)
    {
        if (rLeft.m_bDoubleClicked)
        {
            // The toggle's resize handlers may destroy the window (the drag
            // state is its own).
            a_Toggle();
            if (!oHold.IsAlive())
                return false;
            ReleaseCapture();
            if (rState.m_pfnSetStandardCursor)
                rState.m_pfnSetStandardCursor(0);
            return false;
        }
        if (rState.m_pfnSetStandardCursor)
            rState.m_pfnSetStandardCursor(a_iCursor);
        if (rLeft.m_bPressed)
        {
            SetFocus(this);
            if (!oHold.Stands())
                return false;
            if (ppCapture)
                *ppCapture = this;
            a_riLastX = a_iX;
            a_riLastY = a_iY;
            a_rbDragging = true;
        }
    }
    if (!a_rbDragging)
    {
        oCUILayoutWindow::DispatchMouse(a_iX, a_iY, a_rMouse);
        return false;
    }
    if (!rLeft.m_bDown)
    {
        ReleaseCapture();
        return false;
    }
    return true;
}
