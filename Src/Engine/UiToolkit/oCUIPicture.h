#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// A window that shows a texture tinted with a colour (RGBA, one byte each,
// red in the low byte) over its whole rectangle. The texture is the render
// module's handle; the window keeps it and never owns it. Without a texture
// the render module's white texture is shown, so the picture is a plain
// rectangle of its tint.
class oCUIPicture : public oCUIWindow
{
public:
    // The picture through the installed painter, then its children.
    void Draw(oIUIDrawer& a_rDrawer) override;

    void* m_pTexture = nullptr;
    uint32_t m_uTint = 0xFFFFFFFFu;
};

// What draws a picture: the render device that owns the drawer installs it
// (null: pictures draw nothing of their own). Answers the previous one.
typedef void (*oFnUIPicturePainter)(const oCUIPicture& a_rPicture, oIUIDrawer& a_rDrawer);
oFnUIPicturePainter oSetUIPicturePainter(oFnUIPicturePainter a_pfnPainter);

// Creates a picture of the texture as the last child of a_pParent (or
// without parent when null); the caller sets its tint.
oCUIPicture* oUIAddPicture(oCUIWindow* a_pParent, void* a_pTexture);

// Places the window at 0,0 with its parent's client size (nothing without a
// parent); anchored, the placement is applied again by oUIRefreshAnchored
// whenever the parent changes size.
void oUIFillParent(oCUIWindow* a_pWindow, bool a_bAnchored);
void oUIRefreshAnchored(oCUIWindow* a_pParent);
