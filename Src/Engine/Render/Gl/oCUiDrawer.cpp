/*
 * Carries the drawing calls of a UI window tree over to the 2D module, turning positions and sizes
 * into the corners, texels and scaled boxes it takes. Text has two routes, chosen by the kind of
 * character filter the label brings. DrawMaterialQuad is the exception: it goes to the render
 * module and uses its coordinates as given, without the drawer's offset or scale. Calls that lack
 * the module, texture or material they need return without drawing.
 */
#include "Engine/Render/Gl/oCUiDrawer.h"

#include "Engine/Render/Gl/oCUiTextHooks.h"
#include "Engine/Render/Gl/oI2dRenderModule.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Module/oS2dQuad.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <cstring>

void oCUiDrawer::ApplyTransform()
{
    if (m_pModule != nullptr)
        m_pModule->SetTransform(m_oTransform.m_afValues);
}

// Leaves m_oTransform as it is, so ApplyTransform can put the tree's transform back afterwards.
void oCUiDrawer::ResetTransform()
{
    static const oSUITransform s_oIdentity;
    if (m_pModule != nullptr)
        m_pModule->SetTransform(s_oIdentity.m_afValues);
}

void oCUiDrawer::FillRectangle(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                               const oCColor& a_rColor)
{
    FillRect(oCInt2(a_iX, a_iY), oCInt2(a_iWidth, a_iHeight), a_rColor);
}

void oCUiDrawer::DrawLineSegment(int32_t a_iX0, int32_t a_iY0, int32_t a_iX1, int32_t a_iY1, float a_fWidth,
                                 const oCColor& a_rColor)
{
    DrawLine(oCVec2(float(a_iX0), float(a_iY0)), oCVec2(float(a_iX1), float(a_iY1)), a_fWidth, a_rColor);
}

void oCUiDrawer::DrawSkinFrame(uint32_t a_uRow, int32_t a_iLeft, int32_t a_iTop, int32_t a_iRight, int32_t a_iBottom,
                               const oCColor& a_rColor)
{
    // 196 x 43 frames in a column, each a nine-patch with 6-pixel borders.
    static constexpr int32_t s_iFrameHeight = 43;
    // The row limit keeps the frame's bottom edge within int32_t: row 49941479 ends at 2147483640,
    // while one more row would overflow.
    if (m_pModule == nullptr || m_pSkin == nullptr || a_uRow >= uint32_t(INT32_MAX / s_iFrameHeight))
        return;
    const int32_t iTop = int32_t(a_uRow) * s_iFrameHeight;
    // Only the frame's top is tested: a texture 129 high takes rows 0 to 2 and refuses row 3. A
    // height of 0 or less skips the test.
    if (m_pSkin->GetHeight() > 0 && iTop >= m_pSkin->GetHeight())
        return;
    // Outer and inner corners of the nine-patch, top left to bottom right: row 2 gives (0, 86),
    // (6, 92), (190, 123) and (196, 129).
    const oCInt2 aSource[4] = {oCInt2(0, iTop), oCInt2(6, iTop + 6), oCInt2(190, iTop + 37),
                               oCInt2(196, iTop + s_iFrameHeight)};
    m_pModule->DrawNinePatch(m_pSkin, aSource, oCInt2(a_iLeft, a_iTop), oCInt2(a_iRight, a_iBottom), a_rColor);
}

// Asks the filter the same question as CountsChar, so that the characters counted and the
// characters laid out agree. Without a filter every character is accepted.
bool oCUiCharFilterModifier::AcceptChar(const oSTextLayoutState& a_rState)
{
    return !m_pFilter || m_pFilter->TakesRoom(m_pFont, uint32_t(a_rState.m_iChar));
}

bool oCUiCharFilterModifier::CountsChar(uint32_t a_uChar) { return !m_pFilter || m_pFilter->TakesRoom(m_pFont, a_uChar); }

void oCUiDrawer::DrawTextInBox(const char* a_pText, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                               int32_t a_iHorzAlign, int32_t a_iVertAlign, const oCColor& a_rColor, const void* a_pFont,
                               float a_fScale, bool a_bStyleFlag, const oIUICharFilter* a_pFilter)
{
    // Empty text leaves before BeginDraw, so a label's hooks hear nothing of it.
    if (m_pModule == nullptr || a_pText == nullptr || *a_pText == 0)
        return;
    // Both alignments share these codes; a value other than 1 or 2 falls back to Left.
    const auto fnAlign = [](int32_t a_iCode)
    { return a_iCode == 1 ? oEGfxAlign::Center : a_iCode == 2 ? oEGfxAlign::Right : oEGfxAlign::Left; };
    const oCFont* pFont = static_cast<const oCFont*>(a_pFont);
    // The cast gives null for a null filter as well as for a plain one, and both take the route
    // below.
    if (const auto* pHooks = dynamic_cast<const oCUiTextHooks*>(a_pFilter))
    {
        pHooks->BeginDraw(*this);
        const oCVec2 v2Position = Transform(oCInt2(a_iX, a_iY));
        oSTextLayoutParams oParams;
        oParams.m_cColor = a_rColor;
        oParams.m_fScale = a_fScale * m_fScale;
        oParams.m_fMaxWidth = m_fScale * float(a_iWidth);
        oParams.m_eHAlign = fnAlign(a_iHorzAlign);
        oParams.m_eVAlign = fnAlign(a_iVertAlign);
        oParams.m_bWrap = a_bStyleFlag;
        oParams.m_pModifier = pHooks->m_pModifier;
        oParams.m_pPostDrawer = pHooks->m_pPostDrawer;
        // This call takes the opposite corner, whereas DrawTextInRect below takes a size: at scale
        // 2, a width of 100 puts the right edge 200 past the mapped left one.
        m_pModule->DrawTextInBox(a_pText, pFont, v2Position,
                                 oCVec2(v2Position.m_fX + m_fScale * float(a_iWidth),
                                        v2Position.m_fY + m_fScale * float(a_iHeight)),
                                 oParams);
        return;
    }
    // The adapter lives on the stack and serves this one call; without a filter, null is passed in
    // its place.
    oCUiCharFilterModifier oFilter(a_pFilter, pFont);
    m_pModule->DrawTextInRect(a_pText, Transform(oCInt2(a_iX, a_iY)),
                              oCVec2(m_fScale * float(a_iWidth), m_fScale * float(a_iHeight)), fnAlign(a_iHorzAlign),
                              fnAlign(a_iVertAlign), a_rColor, pFont, a_fScale * m_fScale, a_bStyleFlag,
                              a_pFilter ? &oFilter : nullptr);
}

void oCUiDrawer::DrawTexture(void* a_pTexture, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                             const oCColor& a_rColor)
{
    if (a_pTexture == nullptr)
        return;
    // The sum is taken in 64 bits and then clamped, since x + width can leave the int32_t range:
    // 2147483600 + 100 becomes 2147483647.
    const int64_t iRight = int64_t(a_iX) + a_iWidth, iBottom = int64_t(a_iY) + a_iHeight;
    DrawImage(static_cast<oCTexture*>(a_pTexture), oCInt2(a_iX, a_iY),
              oCInt2(int32_t(iRight > INT32_MAX ? INT32_MAX : iRight < INT32_MIN ? INT32_MIN : iRight),
                     int32_t(iBottom > INT32_MAX ? INT32_MAX : iBottom < INT32_MIN ? INT32_MIN : iBottom)),
              a_rColor);
}

void oCUiDrawer::DrawMaterialQuad(void* a_pMaterial, void* a_pTexture, const float a_afCorners[8], float a_fLeft,
                                  float a_fTop, float a_fRight, float a_fBottom, const oCColor& a_rColor)
{
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    if (pModule == nullptr || a_pMaterial == nullptr)
        return;
    oS2dQuad oQuad;
    // The size must come from the quad's array, because a_afCorners is a pointer here and its
    // sizeof would be that of a pointer.
    std::memcpy(oQuad.m_afUv, a_afCorners, sizeof(oQuad.m_afUv));
    oQuad.SetRect(a_fLeft, a_fTop, a_fRight, a_fBottom);
    oQuad.m_cColor = a_rColor;
    // Keeps the texture referenced until the function returns, which covers the draw call.
    oCTResourceRef<oCTexture> oTexture;
    oTexture.HoldResource(static_cast<oCTexture*>(a_pTexture));
    pModule->DrawTexturedQuad(&oTexture, oQuad, 0, static_cast<oCMaterial*>(a_pMaterial));
}

void oCUiDrawer::DrawTextureCorners(void* a_pTexture, const float a_afCorners[8], int32_t a_iX, int32_t a_iY,
                                    int32_t a_iWidth, int32_t a_iHeight, const oCColor& a_rColor)
{
    oCTexture* pTexture = static_cast<oCTexture*>(a_pTexture);
    if (pTexture == nullptr || pTexture->GetWidth() <= 0 || pTexture->GetHeight() <= 0)
        return;
    const float fWidth = float(pTexture->GetWidth()), fHeight = float(pTexture->GetHeight());
    // Corners arrive as (u, v) pairs in fractions of the texture: u = 0.5 on a texture 256 wide
    // becomes texel 128.
    const oCVec2 aTexels[4] = {oCVec2(a_afCorners[0] * fWidth, a_afCorners[1] * fHeight),
                               oCVec2(a_afCorners[2] * fWidth, a_afCorners[3] * fHeight),
                               oCVec2(a_afCorners[4] * fWidth, a_afCorners[5] * fHeight),
                               oCVec2(a_afCorners[6] * fWidth, a_afCorners[7] * fHeight)};
    const int64_t iRight = int64_t(a_iX) + a_iWidth, iBottom = int64_t(a_iY) + a_iHeight;
    DrawImageRegion(pTexture, aTexels, oCInt2(a_iX, a_iY),
                    oCInt2(int32_t(iRight > INT32_MAX ? INT32_MAX : iRight < INT32_MIN ? INT32_MIN : iRight),
                           int32_t(iBottom > INT32_MAX ? INT32_MAX : iBottom < INT32_MIN ? INT32_MIN : iBottom)),
                    a_rColor);
}
