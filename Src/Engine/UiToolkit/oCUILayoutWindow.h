#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

// A window that lays its children out over its client area (its size less
// its inner spacings): each child is placed at the area's origin, inside its
// own outer margins, and takes the rest of the area. A desktop's main layer
// is one.
class oCUILayoutWindow : public oCUIWindow
{
public:
    // No insets: the children take the whole rectangle.
    oCUILayoutWindow() { SetInsets(0, 0); }
    using oCUIWindow::Layout;
    void Layout();
};
