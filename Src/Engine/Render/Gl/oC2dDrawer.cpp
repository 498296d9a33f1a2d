/*
 * Turns drawing requests in a drawer's local coordinates into calls on a 2D render module. Most
 * points go through Transform (scale, then offset), while sizes get the scale alone; circles and
 * ready-made quads go through unmapped. Integer image calls build four texel corners and meet in
 * DrawImageRegion, which snaps the destination to whole pixels. The module pointer may be null:
 * drawing then does nothing, while the mapping functions still work. The clip rectangle is
 * remembered here so that the module's scissor is touched only when it changes.
 */
#include "Engine/Render/Gl/oC2dDrawer.h"

#include "Kernel/Diagnostics/oAssertion.h"
#include "Engine/Render/Gl/oI2dRenderModule.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <cmath>
#include <cstring>

oCInt2 oI2dDrawer::GetAreaSize() const
{
    oASSERT(false, "this drawer has no area size");
    return oCInt2(0, 0);
}

oC2dDrawer::oC2dDrawer() : m_pModule(oI2dRenderModule::GetInstance()) {}
oC2dDrawer::oC2dDrawer(oI2dRenderModule* a_pModule) : m_pModule(a_pModule) {}

// Converting a float outside the int32_t range, or NaN, to an integer is undefined in C++, so both
// ends are tested before the cast.
int32_t oC2dDrawer::Truncate(float a_f)
{
    // The comparison is negated so that NaN, which fails every ordered comparison, enters this
    // branch too; a_f != a_f then tells it apart from a value that is too small. Exactly
    // -2147483648 also lands here and gives the same INT32_MIN as a cast would.
    if (!(a_f > -2147483648.0f))
        return a_f != a_f ? 0 : INT32_MIN;
    // INT32_MAX has no exact float: the nearest is 2147483648, one too many for the cast. The
    // bound therefore excludes it, and the largest float that reaches the cast is 2147483520.
    if (!(a_f < 2147483648.0f))
        return INT32_MAX;
    return int32_t(a_f);
}

oCInt2 oC2dDrawer::TransformSnapped(const oCInt2& a_rPoint) const
{
    // Truncation comes after the offset is added, so the sum is rounded, not its parts. With scale
    // 1.5 and offset (10, 0), the point (3, -3) maps to (14.5, -4.5) and snaps to (14, -4): toward
    // zero, not down.
    const oCVec2 v2 = Transform(a_rPoint);
    return oCInt2(Truncate(v2.m_fX), Truncate(v2.m_fY));
}

oCVec2 oC2dDrawer::SnappedCorner(const oCInt2& a_rPoint) const
{
    const oCInt2 Snapped = TransformSnapped(a_rPoint);
    return oCVec2(float(Snapped.m_iX), float(Snapped.m_iY));
}

void oC2dDrawer::DrawText(const oCString& a_rsText, const oCInt2& a_rPosition, const oCColor& a_cColor)
{
    // The size 1 is in local units; DrawTextAt multiplies it by the drawer's scale, so it must not
    // be scaled here.
    DrawTextAt(a_rsText.GetText(), oCVec2(float(a_rPosition.m_iX), float(a_rPosition.m_iY)), a_cColor, nullptr, 1.0f);
}

oCInt2 oC2dDrawer::ScalePoint(const oCInt2& a_rPoint) const
{
    return oCInt2(Truncate(float(a_rPoint.m_iX) * m_fScale), Truncate(float(a_rPoint.m_iY) * m_fScale));
}

oCVec2 oC2dDrawer::ScreenToLocal(const oCVec2& a_v2Point) const
{
    // Undoes Transform in reverse order, offset first and then scale. With scale 2 and offset 10,
    // local 10 is drawn at 30, and (30 - 10) / 2 gives 10 again.
    return oCVec2((a_v2Point.m_fX - m_v2Offset.m_fX) / m_fScale, (a_v2Point.m_fY - m_v2Offset.m_fY) / m_fScale);
}

void oC2dDrawer::DrawLine(const oCVec2& a_v2From, const oCVec2& a_v2To, float a_fWidth, const oCColor& a_cColor)
{
    if (m_pModule != nullptr)
        m_pModule->DrawLine(Transform(a_v2From), Transform(a_v2To), a_fWidth, a_cColor);
}

void oC2dDrawer::DrawArrow(const oCVec2& a_v2From, const oCVec2& a_v2To, float a_fHeadLength, float a_fWidth,
                           const oCColor& a_cColor)
{
    if (m_pModule != nullptr)
        m_pModule->DrawArrow(Transform(a_v2From), Transform(a_v2To), a_fHeadLength * m_fScale, a_fWidth * m_fScale,
                             a_cColor);
}

void oC2dDrawer::FillRectGradient(const oCVec2& a_v2Position, const oCVec2& a_v2Size, const oCColor a_acColors[4])
{
    if (m_pModule != nullptr)
        m_pModule->FillRectGradient(Transform(a_v2Position),
                                    oCVec2(a_v2Size.m_fX * m_fScale, a_v2Size.m_fY * m_fScale), a_acColors);
}

void oC2dDrawer::DrawRectOutline(const oCVec2& a_v2Position, const oCVec2& a_v2Size, float a_fWidth,
                                 const oCColor& a_cColor)
{
    if (m_pModule != nullptr)
        m_pModule->DrawRect(Transform(a_v2Position), oCVec2(a_v2Size.m_fX * m_fScale, a_v2Size.m_fY * m_fScale),
                            a_fWidth * m_fScale, a_cColor);
}

void oC2dDrawer::DrawPolyline(const oCVec2* a_pPoints, uint32_t a_uCount, float a_fWidth, const oCColor& a_cColor)
{
    // The points must stay unmapped here, because the module applies the scale and offset itself;
    // calling Transform first would apply them twice. It also spares a temporary array for a count
    // known only at run time. The width is not mapped by the module, so it is scaled here.
    if (m_pModule != nullptr)
        m_pModule->DrawPolylineTransformed(a_pPoints, a_uCount, a_fWidth * m_fScale, a_cColor, m_fScale, m_v2Offset);
}

void oC2dDrawer::GetCirclePoints(const oCVec2& a_v2Centre, float a_fRadius, oCVec2 a_av2Out[13])
{
    for (uint32_t k = 0; k < 12; ++k)
    {
        const float fAngle = float(k) * 0.5235988f;
        a_av2Out[k] = oCVec2(a_v2Centre.m_fX + a_fRadius * std::cos(fAngle),
                             a_v2Centre.m_fY + a_fRadius * std::sin(fAngle));
    }
    // Copied, not computed: 12 steps of the rounded angle do not make an exact full turn, and the
    // copy closes the ring without a gap.
    a_av2Out[12] = a_av2Out[0];
}

void oC2dDrawer::FillCircle(const oCVec2& a_v2Centre, float a_fRadius, float a_fWidth, const oCColor& a_cColor)
{
    if (m_pModule == nullptr)
        return;
    oCVec2 av2Fan[14];
    av2Fan[0] = a_v2Centre;
    // The centre takes slot 0 and the 13 rim points slots 1 to 13, which fills the array exactly.
    // The repeated first rim point gives the fan its twelfth triangle.
    GetCirclePoints(a_v2Centre, a_fRadius, av2Fan + 1);
    m_pModule->FillPolygon(av2Fan, 14, a_fWidth, a_cColor);
}

void oC2dDrawer::DrawCircle(const oCVec2& a_v2Centre, float a_fRadius, float a_fWidth, const oCColor& a_cColor)
{
    if (m_pModule == nullptr)
        return;
    oCVec2 av2Ring[13];
    GetCirclePoints(a_v2Centre, a_fRadius, av2Ring);
    m_pModule->DrawPolyline(av2Ring, 13, a_fWidth, a_cColor);
}

void oC2dDrawer::DrawTexturedQuad(oCTexture* a_pTexture, const oCInt2 a_aTexels[4], const oCInt2& a_rA,
                                  const oCInt2& a_rB, const oCColor& a_cColor)
{
    if (a_pTexture != nullptr && m_pModule != nullptr)
        m_pModule->AddQuadTexels(a_pTexture, a_aTexels, Transform(a_rA), Transform(a_rB), a_cColor);
}

void oC2dDrawer::DrawTextAt(const char* a_pText, const oCVec2& a_v2Position, const oCColor& a_cColor,
                            const oCFont* a_pFont, float a_fTextSize)
{
    if (m_pModule != nullptr)
        m_pModule->DrawText(a_pText, Transform(a_v2Position), a_cColor, a_pFont, a_fTextSize * m_fScale, nullptr);
}

void oC2dDrawer::FillRect(const oCInt2& a_rPosition, const oCInt2& a_rSize, const oCColor& a_cColor)
{
    // A size is a difference between points, so it takes the scale but not the offset: 10 x 4 at
    // scale 1.5 becomes 15 x 6. Neither position nor size is snapped here, unlike in DrawImage.
    if (m_pModule != nullptr)
        m_pModule->FillRect(Transform(a_rPosition),
                            oCVec2(m_fScale * float(a_rSize.m_iX), m_fScale * float(a_rSize.m_iY)), a_cColor);
}

void oC2dDrawer::DrawImage(oCTexture* a_pTexture, const oCInt2& a_rA, const oCInt2& a_rB, const oCColor& a_cColor)
{
    // The null test is needed here, ahead of the one in DrawImageRegion, because the texture's
    // size is read first.
    if (a_pTexture == nullptr)
        return;
    const int32_t iW = a_pTexture->GetWidth();
    const int32_t iH = a_pTexture->GetHeight();
    const oCInt2 aTexels[4] = {oCInt2(0, 0), oCInt2(iW, 0), oCInt2(iW, iH), oCInt2(0, iH)};
    DrawImageRegion(a_pTexture, aTexels, a_rA, a_rB, a_cColor);
}

void oC2dDrawer::DrawImageRect(oCTexture* a_pTexture, const oCInt2& a_rS0, const oCInt2& a_rS1, const oCInt2& a_rA,
                               const oCInt2& a_rB, const oCColor& a_cColor)
{
    // The two corners are expanded clockwise from the top left, the order DrawImageRegion expects.
    // Swapping S0 and S1 on one axis mirrors the image on that axis.
    const oCInt2 aTexels[4] = {oCInt2(a_rS0.m_iX, a_rS0.m_iY), oCInt2(a_rS1.m_iX, a_rS0.m_iY),
                               oCInt2(a_rS1.m_iX, a_rS1.m_iY), oCInt2(a_rS0.m_iX, a_rS1.m_iY)};
    DrawImageRegion(a_pTexture, aTexels, a_rA, a_rB, a_cColor);
}

void oC2dDrawer::DrawImageF(oCTexture* a_pTexture, const oCVec2& a_v2A, const oCVec2& a_v2B)
{
    if (a_pTexture == nullptr || m_pModule == nullptr)
        return;
    oS2dQuad oQuad;
    const oCVec2 v2A = Transform(a_v2A);
    const oCVec2 v2B = Transform(a_v2B);
    oQuad.SetRect(v2A.m_fX, v2A.m_fY, v2B.m_fX, v2B.m_fY);
    m_pModule->AddQuads(a_pTexture, &oQuad, 1);
}

void oC2dDrawer::DrawImageRegion(oCTexture* a_pTexture, const oCInt2 a_aTexels[4], const oCInt2& a_rA,
                                 const oCInt2& a_rB, const oCColor& a_cColor)
{
    if (a_pTexture != nullptr && m_pModule != nullptr)
        m_pModule->AddQuadTexels(a_pTexture, a_aTexels, SnappedCorner(a_rA), SnappedCorner(a_rB),
                                 a_cColor);
}

void oC2dDrawer::DrawImageRegion(oCTexture* a_pTexture, const oCVec2 a_av2Texels[4], const oCInt2& a_rA,
                                 const oCInt2& a_rB, const oCColor& a_cColor)
{
    if (a_pTexture != nullptr && m_pModule != nullptr)
        m_pModule->AddQuadTexels(a_pTexture, a_av2Texels, SnappedCorner(a_rA),
                                 SnappedCorner(a_rB), a_cColor);
}

void oC2dDrawer::GetRotatedTexels(float a_fWidth, float a_fHeight, float a_fZoom, float a_fAngle, oCVec2 a_av2Out[4])
{
    const float fHalfX = a_fWidth / 2.0f;
    const float fHalfY = a_fHeight / 2.0f;
    // Dividing by the zoom shrinks the sampled area, which magnifies the image. The zoom must not
    // be 0; DrawRotatedImage tests for that before calling.
    const float fReach = std::sqrt(fHalfX * fHalfX + fHalfY * fHalfY) / a_fZoom;
    for (uint32_t k = 0; k < 4; ++k)
    {
        // Corner 0 starts at -135 degrees (up and left, as y grows downward) and each step adds
        // 90. A 64 x 64 image at zoom 1 and angle 0 has a reach of about 45.25 and gives its own
        // corners, (0, 0) to (64, 64). A 64 x 32 image has a reach of about 35.8, so corner 0 is
        // about (6.7, -9.3), outside the texture.
        const float fTheta = a_fAngle - 2.3561945f + float(k) * 1.5707964f;
        a_av2Out[k] = oCVec2(fHalfX + fReach * std::cos(fTheta), fHalfY + fReach * std::sin(fTheta));
    }
}

void oC2dDrawer::DrawRotatedImage(oCTexture* a_pTexture, float a_fZoom, float a_fAngle, const oCInt2& a_rA,
                                  const oCInt2& a_rB, const oCColor& a_cColor)
{
    // A zoom of 0 would reach infinitely far: nothing to show.
    if (a_pTexture == nullptr || a_fZoom == 0.0f)
        return;
    oCVec2 av2Texels[4];
    GetRotatedTexels(float(a_pTexture->GetWidth()), float(a_pTexture->GetHeight()), a_fZoom, a_fAngle, av2Texels);
    DrawImageRegion(a_pTexture, av2Texels, a_rA, a_rB, a_cColor);
}

void oC2dDrawer::DrawQuad(oCTexture* a_pTexture, const oS2dQuad& a_rQuad)
{
    if (a_pTexture != nullptr && m_pModule != nullptr)
        m_pModule->AddQuads(a_pTexture, &a_rQuad, 1);
}

void oC2dDrawer::DrawTextInRect(const char* a_pText, const oCVec2& a_v2Position, const oCVec2& a_v2Size,
                                oEGfxAlign a_eHAlign, oEGfxAlign a_eVAlign, const oCColor& a_cColor,
                                const oCFont* a_pFont, float a_fTextScale, bool a_bWrap,
                                oITextDrawRectModifier* a_pModifier)
{
    if (m_pModule != nullptr)
        m_pModule->DrawTextInRect(a_pText, Transform(a_v2Position),
                                  oCVec2(m_fScale * a_v2Size.m_fX, m_fScale * a_v2Size.m_fY), a_eHAlign, a_eVAlign,
                                  a_cColor, a_pFont, a_fTextScale * m_fScale, a_bWrap, a_pModifier);
}

void oC2dDrawer::DrawNinePatchTiled(oCTexture* a_pTexture, const oCInt2 a_aSource[4], const oCInt2& a_rCorner,
                                    const oCInt2& a_rExtent, const oCInt2& a_rPosition, const oCInt2& a_rFar,
                                    const oCInt2& a_rTiles, const oCColor& a_cColor)
{
    // The far corner is a point, not a size, so it takes the offset as well as the scale.
    if (m_pModule != nullptr)
        m_pModule->DrawNinePatchTiled(a_pTexture, a_aSource, a_rCorner, a_rExtent, TransformSnapped(a_rPosition),
                                      TransformSnapped(a_rFar), a_rTiles, a_cColor);
}

void oC2dDrawer::SetClipRect(int32_t a_iTargetHeight, const int32_t a_aiRect[4])
{
    // An unchanged rectangle returns early; the GL module flushes its queued quads on each
    // SetScissor, so repeated calls would split batches.
    if (std::memcmp(m_aiClip, a_aiRect, sizeof(m_aiClip)) == 0)
        return;
    std::memcpy(m_aiClip, a_aiRect, sizeof(m_aiClip));
    if (m_pModule != nullptr)
        m_pModule->SetScissor(a_iTargetHeight, oCInt2(a_aiRect[0], a_aiRect[1]), oCInt2(a_aiRect[2], a_aiRect[3]));
}

void oC2dDrawer::ResetClipRect()
{
    // The scissor is the module's state and the drawer has no destructor that clears it, so a
    // caller that clips must call this before dropping the drawer.
    if (!IsClipping())
        return;
    if (m_pModule != nullptr)
        m_pModule->ClearScissor();
    std::memcpy(m_aiClip, kaiNoClip, sizeof(m_aiClip));
}
