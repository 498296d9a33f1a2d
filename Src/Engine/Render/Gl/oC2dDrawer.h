#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCInt2.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Render/Module/oS2dQuad.h"
#include "Engine/Ui/oEGfxAlign.h"

#include <climits>
#include <cstdint>

class oCFont;
class oCTexture;
class oI2dRenderModule;
class oITextDrawRectModifier;

// What everything that draws itself in 2D is handed.
class oI2dDrawer
{
public:
    virtual ~oI2dDrawer() = default;
    virtual void DrawText(const oCString& a_rsText, const oCInt2& a_rPosition, const oCColor& a_cColor) = 0;
    // The size of the area the drawer draws into. Only drawers that know one
    // override it; asking the base is a programming error (asserted; (0, 0)).
    virtual oCInt2 GetAreaSize() const;
};

// A 2D drawer on a 2D render module with a uniform scale, an offset and a
// clip rectangle: a point p is drawn at scale x p + offset, a size s at
// scale x s (integers become floats first). The clip rectangle is in the
// module's space (not transformed); clipping is on exactly when its width
// and height are both 0 or more. Drawers are short-lived (one drawing pass)
// and never own their module. Drawing needs the render module's Begin2d.
class oC2dDrawer : public oI2dDrawer
{
public:
    // The clip rectangle of a drawer that does not clip.
    static constexpr int32_t kaiNoClip[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};

    // Truncation toward zero that is defined for every float: NaN gives 0,
    // values beyond the 32-bit range the nearest end. Coordinates from data
    // (a pasted node, a dragged size) go through it before they become
    // integers.
    static int32_t Truncate(float a_f);

    // On the process-wide 2D render module.
    oC2dDrawer();
    explicit oC2dDrawer(oI2dRenderModule* a_pModule);

    // DrawTextAt with the default font and text size 1.
    void DrawText(const oCString& a_rsText, const oCInt2& a_rPosition, const oCColor& a_cColor) override;

    // --- Coordinate mapping: screen = local x scale + offset, per axis.
    // Integer results are truncated toward zero.
    // The point scaled, without the offset.
    oCInt2 ScalePoint(const oCInt2& a_rPoint) const;
    // The inverse of LocalToScreen (a scale of 0 gives infinities).
    oCVec2 ScreenToLocal(const oCVec2& a_v2Point) const;
    oCVec2 LocalToScreen(const oCVec2& a_v2Point) const { return Transform(a_v2Point); }
    oCInt2 LocalToScreenInt(const oCInt2& a_rPoint) const { return TransformSnapped(a_rPoint); }

    // --- Shapes. Points are mapped, sizes scaled, unless a line says
    // otherwise; everything else reaches the module as given.
    // The width is not scaled.
    void DrawLine(const oCVec2& a_v2From, const oCVec2& a_v2To, float a_fWidth, const oCColor& a_cColor);
    // Head length and width scaled.
    void DrawArrow(const oCVec2& a_v2From, const oCVec2& a_v2To, float a_fHeadLength, float a_fWidth,
                   const oCColor& a_cColor);
    // Corner colours: top-left, bottom-left, bottom-right, top-right.
    void FillRectGradient(const oCVec2& a_v2Position, const oCVec2& a_v2Size, const oCColor a_acColors[4]);
    // Size and line width scaled.
    void DrawRectOutline(const oCVec2& a_v2Position, const oCVec2& a_v2Size, float a_fWidth, const oCColor& a_cColor);
    // count - 1 segments; the points go to the module unmapped with the
    // drawer's scale and offset, which the module applies; the width scaled.
    void DrawPolyline(const oCVec2* a_pPoints, uint32_t a_uCount, float a_fWidth, const oCColor& a_cColor);
    // A solid disc: a fan of the centre and 12 rim points closed on the
    // first (14 points). Neither mapped nor scaled.
    void FillCircle(const oCVec2& a_v2Centre, float a_fRadius, float a_fWidth, const oCColor& a_cColor);
    // A ring of 12 segments (13 points). Neither mapped nor scaled.
    void DrawCircle(const oCVec2& a_v2Centre, float a_fRadius, float a_fWidth, const oCColor& a_cColor);
    // The 12 rim points of both circles and the first again: rim point k
    // at angle k x pi / 6 (single precision).
    static void GetCirclePoints(const oCVec2& a_v2Centre, float a_fRadius, oCVec2 a_av2Out[13]);
    // The texel corners (top-left, top-right, bottom-right, bottom-left)
    // between A and B, which are mapped to floats without truncation.
    void DrawTexturedQuad(oCTexture* a_pTexture, const oCInt2 a_aTexels[4], const oCInt2& a_rA, const oCInt2& a_rB,
                          const oCColor& a_cColor);
    // The module's DrawText at the mapped position, the text size scaled;
    // null font: the default font.
    void DrawTextAt(const char* a_pText, const oCVec2& a_v2Position, const oCColor& a_cColor, const oCFont* a_pFont,
                    float a_fTextSize);

    void FillRect(const oCInt2& a_rPosition, const oCInt2& a_rSize, const oCColor& a_cColor);
    // The whole texture stretched between A and B (snapped to whole pixels).
    void DrawImage(oCTexture* a_pTexture, const oCInt2& a_rA, const oCInt2& a_rB, const oCColor& a_cColor);
    // The texel rectangle S0 (top-left) - S1 (bottom-right) between A and B.
    void DrawImageRect(oCTexture* a_pTexture, const oCInt2& a_rS0, const oCInt2& a_rS1, const oCInt2& a_rA,
                       const oCInt2& a_rB, const oCColor& a_cColor);
    // The whole texture, opaque white, between the transformed corners
    // without snapping.
    void DrawImageF(oCTexture* a_pTexture, const oCVec2& a_v2A, const oCVec2& a_v2B);
    // One quad whose texture corners are the texel corners (top-left,
    // top-right, bottom-right, bottom-left) over the texture's size and whose
    // rectangle is A and B mapped and truncated toward zero.
    void DrawImageRegion(oCTexture* a_pTexture, const oCInt2 a_aTexels[4], const oCInt2& a_rA, const oCInt2& a_rB,
                         const oCColor& a_cColor);
    void DrawImageRegion(oCTexture* a_pTexture, const oCVec2 a_av2Texels[4], const oCInt2& a_rA, const oCInt2& a_rB,
                         const oCColor& a_cColor);
    // The image turned by the angle (radians) about its centre inside the
    // unrotated rectangle A - B; a zoom above 1 magnifies. The texel corners
    // lie on the circle of the half diagonal, so a non-square image shows
    // beyond its shorter side. A zoom of 0 draws nothing.
    void DrawRotatedImage(oCTexture* a_pTexture, float a_fZoom, float a_fAngle, const oCInt2& a_rA, const oCInt2& a_rB,
                          const oCColor& a_cColor);
    // The four texel corners DrawRotatedImage draws.
    static void GetRotatedTexels(float a_fWidth, float a_fHeight, float a_fZoom, float a_fAngle,
                                 oCVec2 a_av2Out[4]);
    // The quad as it is (not transformed).
    void DrawQuad(oCTexture* a_pTexture, const oS2dQuad& a_rQuad);
    // Null font: the default font. The text scale is multiplied by the
    // drawer's scale.
    void DrawTextInRect(const char* a_pText, const oCVec2& a_v2Position, const oCVec2& a_v2Size, oEGfxAlign a_eHAlign,
                        oEGfxAlign a_eVAlign, const oCColor& a_cColor, const oCFont* a_pFont, float a_fTextScale,
                        bool a_bWrap, oITextDrawRectModifier* a_pModifier);
    // The module's tiled nine-slice with the destination position and far
    // corner transformed (truncated); the other sizes unchanged.
    void DrawNinePatchTiled(oCTexture* a_pTexture, const oCInt2 a_aSource[4], const oCInt2& a_rCorner,
                            const oCInt2& a_rExtent, const oCInt2& a_rPosition, const oCInt2& a_rFar,
                            const oCInt2& a_rTiles, const oCColor& a_cColor);
    // Stores the rectangle {x, y, width, height} and sets the module's
    // scissor (a_iTargetHeight: the render target's height); nothing when it
    // equals the stored one.
    void SetClipRect(int32_t a_iTargetHeight, const int32_t a_aiRect[4]);
    // When clipping: the module's ClearScissor and the no-clip rectangle.
    void ResetClipRect();
    bool IsClipping() const { return m_aiClip[2] >= 0 && m_aiClip[3] >= 0; }

    oCVec2 Transform(const oCVec2& a_v2Point) const
    {
        return oCVec2(m_fScale * a_v2Point.m_fX + m_v2Offset.m_fX, m_fScale * a_v2Point.m_fY + m_v2Offset.m_fY);
    }
    oCVec2 Transform(const oCInt2& a_rPoint) const { return Transform(oCVec2(float(a_rPoint.m_iX), float(a_rPoint.m_iY))); }
    // Transformed and truncated toward zero.
    oCInt2 TransformSnapped(const oCInt2& a_rPoint) const;
    // The same as floats, as quad corners take them.
    oCVec2 SnappedCorner(const oCInt2& a_rPoint) const;

    oI2dRenderModule* m_pModule = nullptr;
    float m_fScale = 1.0f;
    oCVec2 m_v2Offset;
    int32_t m_aiClip[4] = {kaiNoClip[0], kaiNoClip[1], kaiNoClip[2], kaiNoClip[3]};
};
