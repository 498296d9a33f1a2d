#pragma once

#include "Kernel/Math/oCColor.h"

#include <cstdint>

class oCUIWindow;
class oIUICharFilter;

// A 2D affine transform {a, b, c, d, tx, ty}: x' = a x + c y + tx,
// y' = b x + d y + ty. The default is the identity.
struct oSUITransform
{
    float m_afValues[6] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

    // The product: maps p to this(other(p)), so the right-hand transform
    // applies first.
    oSUITransform operator*(const oSUITransform& a_rOther) const;
    // A rotation by the angle (radians) about the point.
    static oSUITransform Rotation(float a_fAngle, float a_fX, float a_fY);
    bool IsIdentity() const;
};

// The draw context a window tree is drawn through (one per desktop and
// frame). The toolkit carries its tree state down as it descends (Render):
// the origin of the window being drawn and of its client area, in unscaled
// root coordinates, the clip rectangle, the current transform and the render
// view being drawn. The render device's UI drawer implements the operations
// with its 2D render module.
class oIUIDrawer
{
public:
    virtual ~oIUIDrawer() = default;

    // The clip rectangle to the scissor (the device applies a rectangle
    // only when it differs from the last one applied).
    virtual void ApplyClip() = 0;
    // Disables the scissor when one is applied and forgets it.
    virtual void ResetScissor() = 0;
    virtual bool IsScissorApplied() const = 0;
    // The current transform (m_oTransform) to the render module.
    virtual void ApplyTransform() = 0;
    // The identity to the render module (m_oTransform is left as it is).
    virtual void ResetTransform() = 0;
    // A UI point p lands at p x scale + offset in pixels.
    virtual float GetScale() const = 0;
    virtual float GetOffsetX() const = 0;
    virtual float GetOffsetY() const = 0;
    // The rectangle (unscaled UI coordinates) filled, scaled and offset.
    virtual void FillRectangle(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                               const oCColor& a_rColor) = 0;
    // Frame a_uRow of the UI skin (a column of 196 x 43 nine-patch frames
    // with 6-pixel borders) stretched over the pixel rectangle; nothing
    // without a skin.
    virtual void DrawSkinFrame(uint32_t a_uRow, int32_t a_iLeft, int32_t a_iTop, int32_t a_iRight, int32_t a_iBottom,
                               const oCColor& a_rColor) = 0;

    // The text (UTF-8) laid out in the box (unscaled UI coordinates) and
    // drawn: alignment codes 0 left or top, 1 centre, 2 right or bottom;
    // with the style flag the layout wraps the text at the box width; the
    // scale multiplies the font's size and then the drawer's scale; null
    // font: the default one.
    virtual void DrawTextInBox(const char* a_pText, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                               int32_t a_iHorzAlign, int32_t a_iVertAlign, const oCColor& a_rColor,
                               const void* a_pFont, float a_fScale, bool a_bStyleFlag,
                               const oIUICharFilter* a_pFilter) = 0;

    // The whole texture (a handle the render side handed out) stretched over
    // the rectangle (unscaled UI coordinates), tinted; nothing for null.
    virtual void DrawTexture(void* a_pTexture, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                             const oCColor& a_rColor) = 0;
    // The texture over the rectangle (unscaled UI coordinates) with the
    // texture coordinates (0 to 1 across the texture) of its corners
    // top-left, top-right, bottom-right, bottom-left as x, y pairs, tinted;
    // nothing for null or a texture not loaded yet.
    virtual void DrawTextureCorners(void* a_pTexture, const float a_afCorners[8], int32_t a_iX, int32_t a_iY,
                                    int32_t a_iWidth, int32_t a_iHeight, const oCColor& a_rColor) = 0;

    // The render module's material quad: the rectangle in normalised device
    // coordinates (x from -1 left to 1 right, y from 1 top to -1 bottom)
    // drawn with the material (a handle the render side handed out), the
    // texture as its picture, the texture coordinates of the corners as
    // above and the colour. Drawers without a render module draw nothing.
    virtual void DrawMaterialQuad(void* a_pMaterial, void* a_pTexture, const float a_afCorners[8], float a_fLeft,
                                  float a_fTop, float a_fRight, float a_fBottom, const oCColor& a_rColor)
    {
        (void)a_pMaterial, (void)a_pTexture, (void)a_afCorners, (void)a_fLeft, (void)a_fTop, (void)a_fRight,
            (void)a_fBottom, (void)a_rColor;
    }

    // A line between the points (unscaled UI coordinates), scaled and
    // offset, of the width in pixels.
    virtual void DrawLineSegment(int32_t a_iX0, int32_t a_iY0, int32_t a_iX1, int32_t a_iY1, float a_fWidth,
                                 const oCColor& a_rColor) = 0;

    int32_t m_aiOrigin[2] = {};
    int32_t m_aiClientOrigin[2] = {};
    // x, y, width, height in unscaled root coordinates.
    int32_t m_aiClipRect[4] = {};
    oSUITransform m_oTransform;
    // Windows bound to another view are not drawn.
    const oCUIWindow* m_pRenderView = nullptr;
};
