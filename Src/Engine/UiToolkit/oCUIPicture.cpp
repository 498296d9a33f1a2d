#include "Engine/UiToolkit/oCUIPicture.h"

namespace
{
// Anchoring is recorded in the windows' own flags, above the toolkit's bits.
constexpr uint32_t s_uUIPictureAnchoredFlag = 1u << 16;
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
    oCUIWindow::Draw(a_rDrawer);
}

oCUIPicture* oUIAddPicture(oCUIWindow* a_pParent, void* a_pTexture)
{
    oCUIPicture* pPicture = new oCUIPicture;
    pPicture->m_pTexture = a_pTexture;
    if (a_pParent)
        a_pParent->AddChild(pPicture);
    return pPicture;
}

void oUIFillParent(oCUIWindow* a_pWindow, bool a_bAnchored)
{
    if (!a_pWindow)
        return;
    if (const oCUIWindow* pParent = a_pWindow->GetParent())
    {
        a_pWindow->m_iX = 0;
        a_pWindow->m_iY = 0;
        a_pWindow->m_iWidth = pParent->GetInnerWidth();
        a_pWindow->m_iHeight = pParent->GetInnerHeight();
        a_pWindow->SetAutoSize(false);
    }
    a_pWindow->m_uFlags = a_bAnchored ? (a_pWindow->m_uFlags | s_uUIPictureAnchoredFlag)
                                      : (a_pWindow->m_uFlags & ~s_uUIPictureAnchoredFlag);
}

void oUIRefreshAnchored(oCUIWindow* a_pParent)
{
    if (!a_pParent)
        return;
    for (oCUIWindow* pChild : a_pParent->GetChildren())
        if (pChild->m_uFlags & s_uUIPictureAnchoredFlag)
            oUIFillParent(pChild, true);
}
