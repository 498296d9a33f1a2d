#pragma once

#include "Engine/Render/Gl/oC2dDrawer.h"
#include "Engine/Render/Gl/oTextLayout.h"
#include "Engine/UiToolkit/oIUIDrawer.h"

class oCFont;
class oCTexture;
class oIUICharFilter;

// A label's character filter as a text layout's observer: a character
// the filter refuses takes no room.
class oCUiCharFilterModifier : public oITextDrawRectModifier
{
public:
    oCUiCharFilterModifier(const oIUICharFilter* a_pFilter, const oCFont* a_pFont)
        : m_pFilter(a_pFilter), m_pFont(a_pFont)
    {
    }
    bool AcceptChar(const oSTextLayoutState& a_rState) override;
    bool CountsChar(uint32_t a_uChar) override;
    void ModifyRect(const oSTextLayoutState&, oS2dQuad&) override {}

private:
    const oIUICharFilter* m_pFilter;
    const oCFont* m_pFont;
};

// The drawer of a UI window tree: the 2D drawer with the tree's drawing
// state (oIUIDrawer), which RenderDesktop fills before it draws a desktop
// and the windows update as they descend. Its area is the clip rectangle of
// the window being drawn.
class oCUiDrawer : public oC2dDrawer, public oIUIDrawer
{
public:
    using oC2dDrawer::oC2dDrawer;

    // The clip rectangle's width and height.
    oCInt2 GetAreaSize() const override { return oCInt2(m_aiClipRect[2], m_aiClipRect[3]); }

    // The clip rectangle through SetClipRect (once per change).
    void ApplyClip() override { SetClipRect(m_iTargetHeight, m_aiClipRect); }
    void ResetScissor() override { ResetClipRect(); }
    bool IsScissorApplied() const override { return IsClipping(); }
    void ApplyTransform() override;
    void ResetTransform() override;
    float GetScale() const override { return m_fScale; }
    float GetOffsetX() const override { return m_v2Offset.m_fX; }
    float GetOffsetY() const override { return m_v2Offset.m_fY; }
    void FillRectangle(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                       const oCColor& a_rColor) override;
    // The 2D module's text in a rectangle at the mapped position and scaled
    // size, the text scale times the drawer's; the style flag wraps. A
    // filter that is an oCUiTextHooks lays the text out with its glyph hook
    // and post-drawer instead.
    void DrawTextInBox(const char* a_pText, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                       int32_t a_iHorzAlign, int32_t a_iVertAlign, const oCColor& a_rColor, const void* a_pFont,
                       float a_fScale, bool a_bStyleFlag, const oIUICharFilter* a_pFilter) override;
    // A texture the resource look-ups handed out (an oCTexture).
    void DrawTexture(void* a_pTexture, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                     const oCColor& a_rColor) override;
    // The coordinates become texels of the texture's size (nothing while it
    // has no size).
    void DrawTextureCorners(void* a_pTexture, const float a_afCorners[8], int32_t a_iX, int32_t a_iY,
                            int32_t a_iWidth, int32_t a_iHeight, const oCColor& a_rColor) override;
    // The render module's textured quad with the material (an oCMaterial)
    // and the texture (an oCTexture, or null) held for the draw; nothing
    // without a render module or a material. Earlier 2D drawing stays under
    // it.
    void DrawMaterialQuad(void* a_pMaterial, void* a_pTexture, const float a_afCorners[8], float a_fLeft,
                          float a_fTop, float a_fRight, float a_fBottom, const oCColor& a_rColor) override;
    // The 2D drawer's line (points mapped, width as given).
    void DrawLineSegment(int32_t a_iX0, int32_t a_iY0, int32_t a_iX1, int32_t a_iY1, float a_fWidth,
                         const oCColor& a_rColor) override;
    // The skin is the UI manager's; rows past the texture draw nothing.
    void DrawSkinFrame(uint32_t a_uRow, int32_t a_iLeft, int32_t a_iTop, int32_t a_iRight, int32_t a_iBottom,
                       const oCColor& a_rColor) override;

    // The window's origin as a point (the painters' and panels' form).
    oCInt2 GetOrigin() const { return oCInt2(m_aiOrigin[0], m_aiOrigin[1]); }

    // Height of the render target (the scissor box is flipped with it).
    int32_t m_iTargetHeight = 0;
    // The skin texture, when the UI manager has one; RenderDesktop sets it.
    oCTexture* m_pSkin = nullptr;
};
