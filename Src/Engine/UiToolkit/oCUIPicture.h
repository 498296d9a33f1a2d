#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// A window that shows a texture tinted with a colour (RGBA, one byte each,
// red in the low byte) over its whole rectangle. The texture is the render
// module's handle; the window keeps it and never owns it. Without a texture
// the render module's white texture is shown, so the picture is a plain
// rectangle of its tint. Created by AddPicture; FillParent (anchored) makes
// it cover its parent's client area as the parent is resized.
class oCUIPicture : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIPicture);

public:
    static constexpr uint32_t kuClassId = 5737;
    oMETA_CLASS_VIRTUALS()

    // The picture through the installed painter, then its children.
    void Draw(oIUIDrawer& a_rDrawer) override;

    // The corners (top-left, top-right, bottom-right, bottom-left) become
    // the pixel rectangle of the texture over its size; without a texture
    // size (none, or not loaded yet) they are left as they are.
    void SetPixelRect(float a_fX, float a_fY, float a_fWidth, float a_fHeight);

    void* m_pTexture = nullptr;
    uint32_t m_uTint = 0xFFFFFFFFu;
    // Texture coordinates of the corners, x and y in turn, in the order
    // top-left, top-right, bottom-right, bottom-left.
    float m_afCorners[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
};

// What draws a picture: the render device that owns the drawer installs it
// (null: pictures draw nothing of their own). Answers the previous one.
typedef void (*oFnUIPicturePainter)(const oCUIPicture& a_rPicture, oIUIDrawer& a_rDrawer);
oFnUIPicturePainter oSetUIPicturePainter(oFnUIPicturePainter a_pfnPainter);
