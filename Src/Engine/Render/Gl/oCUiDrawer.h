#pragma once

#include "Engine/Render/Gl/oC2dDrawer.h"
#include "Engine/UiToolkit/oIUIDrawer.h"

class oCUIWindow;

// The drawer of a UI window tree: the 2D drawer with the tree's drawing
// state, which the window UI pass fills before it draws a desktop and the
// windows update as they descend. Its area is the clip rectangle of the
// window being drawn.
class oCUiDrawer : public oC2dDrawer, public oIUIDrawer
{
public:
    using oC2dDrawer::oC2dDrawer;

    // The clip rectangle's width and height.
    oCInt2 GetAreaSize() const override { return oCInt2(m_aiWindowClip[2], m_aiWindowClip[3]); }

    // Origin of the window whose children are drawn.
    oCInt2 m_iOrigin;
    // Absolute position of the window being drawn.
    oCInt2 m_iWindowPosition;
    // Clip rectangle of the window being drawn: x, y, width, height.
    int32_t m_aiWindowClip[4] = {};
    // Height of the render target (the scissor box is flipped with it).
    int32_t m_iTargetHeight = 0;
    // 2D affine transform {a, b, c, d, tx, ty}.
    float m_afTransform[6] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    oCUIWindow* m_pModalWindow = nullptr;
};
