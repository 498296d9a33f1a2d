/*
 * Draws one texture quad and keeps counted references to the texture and material handles it
 * shows. Both setters go through ReplaceHeld, which stores each handle together with the release
 * call that belongs to its reference, and the destructor lets go by setting both to null. Draw
 * asks for the texture's size only to learn whether it is loaded, then picks the 2D drawer or the
 * material quad. The corner setters use that size to turn pixels into texture coordinates.
 */
#include "Engine/UiToolkit/oCUIPicture.h"

#include "Engine/UiToolkit/oCUIDesktop.h"

namespace
{
// The handle's size when the texture is loaded.
bool PictureTextureSize(const void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight)
{
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    return a_pTexture && rCalls.m_pfnGetTextureSize && rCalls.m_pfnGetTextureSize(a_pTexture, a_riWidth, a_riHeight) &&
           a_riWidth > 0 && a_riHeight > 0;
}

// Swaps the held handle for another, taking a reference on the new one
// through the installed call and dropping the old one through the call it
// was taken with.
void ReplaceHeld(void*& a_rpHeld, void (*&a_rpfnRelease)(void*), void* a_pNew, void (*a_pfnRetain)(void*),
                 void (*a_pfnRelease)(void*))
{
    // Setting the held handle again changes no reference count.
    if (a_pNew == a_rpHeld)
        return;
    void* pOld = a_rpHeld;
    void (*pfnOldRelease)(void*) = a_rpfnRelease;
    a_rpHeld = a_pNew;
    a_rpfnRelease = nullptr;
    // A reference is taken only when both calls are installed; otherwise the handle is kept
    // uncounted, and the null release call makes the next swap skip the release.
    if (a_pNew && a_pfnRetain && a_pfnRelease)
    {
        a_pfnRetain(a_pNew);
        a_rpfnRelease = a_pfnRelease;
    }
    // Released last, when the members already describe the new handle.
    if (pOld && pfnOldRelease)
        pfnOldRelease(pOld);
}
} // namespace

oCUIPicture::oCUIPicture()
{
    m_aiSpacings[SideLeft] = m_aiSpacings[SideTop] = m_aiSpacings[SideRight] = m_aiSpacings[SideBottom] = 0;
}

oCUIPicture::~oCUIPicture()
{
    SetMaterial(nullptr);
    SetTexture(nullptr);
}

void oCUIPicture::SetTexture(void* a_pTexture)
{
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    ReplaceHeld(m_pTexture, m_pfnReleaseTexture, a_pTexture, rCalls.m_pfnRetainTexture, rCalls.m_pfnReleaseTexture);
}

void oCUIPicture::SetMaterial(void* a_pMaterial)
{
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    ReplaceHeld(m_pMaterial, m_pfnReleaseMaterial, a_pMaterial, rCalls.m_pfnRetainMaterial,
                rCalls.m_pfnReleaseMaterial);
}

void oCUIPicture::Draw(oIUIDrawer& a_rDrawer)
{
    int32_t iTextureWidth = 0, iTextureHeight = 0;
    if (!PictureTextureSize(m_pTexture, iTextureWidth, iTextureHeight))
        return;
    const oCColor oColor(m_oTint.m_fR, m_oTint.m_fG, m_oTint.m_fB, m_oTint.m_fA * GetEffectiveAlpha());
    const int32_t iX = a_rDrawer.m_aiClientOrigin[0], iY = a_rDrawer.m_aiClientOrigin[1];
    const int32_t iWidth = GetInnerWidth(), iHeight = GetInnerHeight();
    if (!m_pMaterial)
    {
        a_rDrawer.DrawTextureCorners(m_pTexture, m_afCorners, iX, iY, iWidth, iHeight, oColor);
        return;
    }
    // The material quad is given in the desktop's normalised device
    // coordinates; a desktop without area shows nothing.
    const oCUIDesktop* pDesktop = GetDesktop();
    if (!pDesktop || pDesktop->m_iWidth <= 0 || pDesktop->m_iHeight <= 0)
        return;
    const double dDesktopWidth = pDesktop->m_iWidth, dDesktopHeight = pDesktop->m_iHeight;
    const double dLeft = iX, dTop = iY;
    const double dRight = dLeft + iWidth, dBottom = dTop + iHeight;
    // Maps 0 to the desktop width onto -1 to 1, and flips y because device coordinates grow
    // upwards. On an 800 by 600 desktop a 400 by 300 picture at (200, 150) gets left -0.5, top
    // 0.5, right 0.5 and bottom -0.5.
    a_rDrawer.DrawMaterialQuad(m_pMaterial, m_pTexture, m_afCorners, float(dLeft / dDesktopWidth * 2.0 - 1.0),
                               float(1.0 - dTop / dDesktopHeight * 2.0), float(dRight / dDesktopWidth * 2.0 - 1.0),
                               float(1.0 - dBottom / dDesktopHeight * 2.0), oColor);
}

void oCUIPicture::SetCornerPixels(const float a_afPoints[8], void* a_pTexture)
{
    int32_t iWidth = 0, iHeight = 0;
    if (!PictureTextureSize(a_pTexture, iWidth, iHeight))
        return;
    const float fInverseWidth = 1.0f / float(iWidth), fInverseHeight = 1.0f / float(iHeight);
    for (uint32_t i = 0; i < 8; i += 2)
    {
        // For a 64 by 32 texture the pixel point (16, 8) becomes (0.25, 0.25).
        m_afCorners[i] = a_afPoints[i] * fInverseWidth;
        m_afCorners[i + 1] = a_afPoints[i + 1] * fInverseHeight;
    }
}

void oCUIPicture::SetPixelRect(float a_fX, float a_fY, float a_fWidth, float a_fHeight, void* a_pTexture)
{
    const float fRight = a_fX + a_fWidth, fBottom = a_fY + a_fHeight;
    const float afPoints[8] = {a_fX, a_fY, fRight, a_fY, fRight, fBottom, a_fX, fBottom};
    SetCornerPixels(afPoints, a_pTexture);
}
