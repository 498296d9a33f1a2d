/*
 * Renders one desktop's UI for a window, between the render module's Begin2d and End2d. A drawer
 * is set up with the desktop's origin, clip area and skin and passed through the window tree;
 * overlay callbacks then draw over the tree when this is the manager's first desktop. The drag
 * feedback box comes last, so it covers both. Overlay callbacks may destroy the desktop, which
 * fixes the order of the steps after the tree.
 */
#include "Engine/Render/Gl/oWindowUiPass.h"

#include "Engine/Application/oIRenderWindow.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Render/Gl/oCImRenderModule.h"
#include "Engine/Render/Gl/oCUiDrawer.h"
#include "Engine/Render/Gl/oFontUtilities.h"
#include "Engine/Render/Gl/oI2dRenderModule.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

#include <cstdint>
#include <cstring>

namespace oWindowUiPassDetail
{
// Keeps the value of the latest pass; it is not cleared when the pass ends.
const void* s_pPublished = nullptr;

// The drag feedback box at the mouse: the drop description (what the window
// under the mouse would do) and the drag's own text below it.
void DrawDragBox(oCUiDrawer& a_rDrawer, oIRenderWindow& a_rWindow, const oSUIDragData& a_rDrag)
{
    int32_t iMx = 0, iMy = 0;
    a_rWindow.GetMousePosition(iMx, iMy);
    const oCFont* pFont = oGetDefaultFont();
    uint32_t uW1 = 0, uH1 = 0, uW2 = 0, uH2 = 0;
    if (pFont != nullptr)
    {
        oMeasureTextPixels(*pFont, a_rDrag.m_sDropText.GetText(), 1.0f, uW1, uH1);
        if (!a_rDrag.m_sText.IsEmpty())
            oMeasureTextPixels(*pFont, a_rDrag.m_sText.GetText(), 1.0f, uW2, uH2);
    }
    // Sizes past what a window shows are cut to keep the arithmetic defined.
    const int32_t iWidest = int32_t((uW1 > uW2 ? uW1 : uW2) & 0x3FFFFFFFu);
    const int32_t iH2 = int32_t(uH2 & 0x3FFFFFFFu);
    // The box sits above the mouse with its bottom edge at the mouse's y. With the mouse at y 300
    // and a drag text 14 high, iTop is 268 and the box starts at 266 with height 34, ending at
    // 300.
    const int32_t iTop = iMy - iH2 - 18;
    const oCColor cFill(1.0f, 1.0f, 1.0f, 1.0f);
    const oCColor cFrame = a_rDrag.m_bAccepted ? oCColor(0.0f, 0.5f, 0.0f, 1.0f) : oCColor(1.0f, 0.0f, 0.0f, 1.0f);
    const oCInt2 iBoxPosition(iMx, iTop - 2);
    const oCInt2 iBoxSize(iWidest + 20, iH2 + 20);
    a_rDrawer.FillRect(iBoxPosition, iBoxSize, cFill);
    // The module is called directly here, so position, size and frame thickness are transformed
    // and scaled by hand, unlike the drawer's own FillRect, which is given the plain values.
    if (a_rDrawer.m_pModule != nullptr)
        a_rDrawer.m_pModule->DrawRect(a_rDrawer.Transform(iBoxPosition),
                                      oCVec2(a_rDrawer.m_fScale * float(iBoxSize.m_iX),
                                             a_rDrawer.m_fScale * float(iBoxSize.m_iY)),
                                      2.0f * a_rDrawer.m_fScale, cFrame);
    // The class must be exactly oCTexture for the cast; other resources get no icon. The icon
    // takes 16 units from iMx + 2, and the text starts where it ends, at iMx + 18.
    oIResource* pIcon = a_rDrag.m_pResource.Get();
    if (pIcon != nullptr && pIcon->GetMetaClass() == oCTexture::GetStaticMetaClass())
        a_rDrawer.DrawImage(static_cast<oCTexture*>(pIcon), oCInt2(iMx + 2, iTop), oCInt2(iMx + 18, iTop + 16),
                            oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    if (a_rDrawer.m_pModule == nullptr)
        return;
    a_rDrawer.m_pModule->DrawText(a_rDrag.m_sDropText.GetText(), a_rDrawer.Transform(oCInt2(iMx + 18, iTop)),
                                  oCColor(0.0f, 0.0f, 0.0f, 1.0f), nullptr, a_rDrawer.m_fScale, nullptr);
    if (!a_rDrag.m_sText.IsEmpty())
        a_rDrawer.m_pModule->DrawText(a_rDrag.m_sText.GetText(),
                                      a_rDrawer.Transform(oCInt2(iMx + 18, iTop + int32_t(uH1 & 0x3FFFFFFFu))),
                                      oCColor(0.25f, 0.25f, 0.25f, 1.0f), nullptr, a_rDrawer.m_fScale, nullptr);
}

} // namespace oWindowUiPassDetail

// Runs the desktop's own overlay callbacks, then the immediate module's. False means the desktop's
// list did not run to its end, so the module's callbacks are skipped. The drawer must really be an
// oCUiDrawer: the cast is unchecked, and callbacks receive its address as an untyped pointer.
bool oCUIDesktop::RunOverlayDrawers(oIUIDrawer& a_rUiDrawer)
{
    oCUiDrawer& a_rDrawer = static_cast<oCUiDrawer&>(a_rUiDrawer);
    if (!m_oOverlayDrawers.ForEach([&a_rDrawer](const oSCallback& a_rCallback) { a_rCallback.Invoke(&a_rDrawer); }))
        return false;
    // The last step: nothing of the module follows (false: a callback destroyed
    // it), and the answer is about the desktop, which is not the module's.
    if (oCImRenderModule* pIm = oCImRenderModule::GetInstance())
        (void)pIm->CallDrawCallbacks(&a_rDrawer);
    return true;
}

const void* oGetWindowUiPublishedValue() { return oWindowUiPassDetail::s_pPublished; }

void oRenderWindowUi(oCUIDesktop* a_pDesktop, const oCInt2& a_rViewSize, oIRenderWindow* a_pWindow,
                     const void* a_pPublished)
{
    // Set before the early return, so the value is published even when nothing is drawn.
    oWindowUiPassDetail::s_pPublished = a_pPublished;
    oSUIManager* pManager = oGetUIManager();
    // Written as a negated comparison so that a NaN alpha also skips the pass. A missing manager
    // does not stop the drawing. Returning here comes before Begin2d, so no End2d is owed.
    if (a_pDesktop == nullptr || (pManager != nullptr && !pManager->m_bUiEnabled) || !(a_pDesktop->m_fAlpha > 0.0f))
        return;
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    if (pModule != nullptr)
        pModule->Begin2d(a_rViewSize);
    {
        // The inner block ends the drawer's life before End2d is called.
        oCUiDrawer oDrawer;
        int32_t iX = 0, iY = 0;
        a_pDesktop->GetRootPosition(iX, iY);
        oDrawer.m_aiOrigin[0] = iX;
        oDrawer.m_aiOrigin[1] = iY;
        // The sum is made in 64 bits because a signed 32-bit overflow would be undefined.
        oDrawer.m_aiClientOrigin[0] = int32_t(int64_t(iX) + a_pDesktop->m_aiSpacings[oCUIWindow::SideLeft]);
        oDrawer.m_aiClientOrigin[1] = int32_t(int64_t(iY) + a_pDesktop->m_aiSpacings[oCUIWindow::SideTop]);
        const int32_t aiClip[4] = {iX, iY, a_pDesktop->m_iWidth, a_pDesktop->m_iHeight};
        std::memcpy(oDrawer.m_aiClipRect, aiClip, sizeof(aiClip));
        oDrawer.m_iTargetHeight = a_rViewSize.m_iY;
        if (pManager != nullptr && pManager->m_pSkin != nullptr)
        {
            oIResource* pSkin = pManager->m_pSkin->m_pTexture.Get();
            if (pSkin != nullptr && pSkin->GetMetaClass() == oCTexture::GetStaticMetaClass())
                oDrawer.m_pSkin = static_cast<oCTexture*>(pSkin);
        }
        a_pDesktop->Render(oDrawer);
        // Overlays get the desktop's area starting at (0, 0) rather than at its root position. The
        // size is read now, while the desktop is sure to exist.
        oDrawer.ResetClipRect();
        const int32_t aiDesktopArea[4] = {0, 0, a_pDesktop->m_iWidth, a_pDesktop->m_iHeight};
        std::memcpy(oDrawer.m_aiClipRect, aiDesktopArea, sizeof(aiDesktopArea));
        if (pManager != nullptr && pManager->m_vpDesktops.Count() != 0 && pManager->m_vpDesktops[0] == a_pDesktop)
            // Nothing below reads the desktop, which an overlay may destroy.
            (void)a_pDesktop->RunOverlayDrawers(oDrawer);
        // Only the focused window shows the box, and only while a drag is under way. It relies on
        // the manager and the window, not on the desktop.
        if (a_pWindow != nullptr && pManager != nullptr && a_pWindow->HasFocus() && pManager->m_oDrag.IsDragging())
            oWindowUiPassDetail::DrawDragBox(oDrawer, *a_pWindow, pManager->m_oDrag);
    }
    if (pModule != nullptr)
        pModule->End2d();
}
