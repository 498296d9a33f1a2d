#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

// A window that lays its children out over its client area (its size less
// its inner spacings): each child is placed at the area's origin, inside its
// own outer margins, and takes the rest of the area. A desktop's main layer
// is one.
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
};
