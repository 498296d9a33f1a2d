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
};
