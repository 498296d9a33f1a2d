#include "Engine/UiToolkit/oCUIPicture.h"

namespace
{
oFnUIPicturePainter s_pfnUIPicturePainter = nullptr;
} // namespace

oFnUIPicturePainter oSetUIPicturePainter(oFnUIPicturePainter a_pfnPainter)
{
    const oFnUIPicturePainter pfnPrevious = s_pfnUIPicturePainter;
    s_pfnUIPicturePainter = a_pfnPainter;
    return pfnPrevious;
}

void oCUIPicture::Draw(oIUIDrawer& a_rDrawer)
{
    if (s_pfnUIPicturePainter)
        s_pfnUIPicturePainter(*this, a_rDrawer);
}

void oCUIPicture::SetPixelRect(float a_fX, float a_fY, float a_fWidth, float a_fHeight)
{
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    int32_t iWidth = 0, iHeight = 0;
    if (!m_pTexture || !rCalls.m_pfnGetTextureSize || !rCalls.m_pfnGetTextureSize(m_pTexture, iWidth, iHeight) ||
        iWidth <= 0 || iHeight <= 0)
        return;
    const float fLeft = a_fX / float(iWidth), fTop = a_fY / float(iHeight);
    const float fRight = (a_fX + a_fWidth) / float(iWidth), fBottom = (a_fY + a_fHeight) / float(iHeight);
    const float afCorners[8] = {fLeft, fTop, fRight, fTop, fRight, fBottom, fLeft, fBottom};
    for (uint32_t i = 0; i < 8; ++i)
        m_afCorners[i] = afCorners[i];
}
