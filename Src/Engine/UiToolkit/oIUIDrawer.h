#pragma once

// The draw context a window tree is drawn through. The toolkit only passes
// it down its tree; the render device's UI drawer implements it, and the
// painters the device installs (oSetUIPicturePainter) take it back as their
// own drawer.
class oIUIDrawer
{
public:
    virtual ~oIUIDrawer() = default;
};
