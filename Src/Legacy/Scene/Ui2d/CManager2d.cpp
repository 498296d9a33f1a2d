#include "Legacy/Scene/Ui2d/CManager2d.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFill.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/CScreen.h"
#include "Legacy/Scene/DODezedid.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Textures/KSceneChunkStream.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"

namespace
{
const CKTClassRegistration<CManager2d> s_oManager2dRegistration(13, 16);
const CKTClassRegistration<CMenuManager> s_oMenuManagerRegistration(13, 17);

CScreen* Manager2dScreen()
{
    const DODezedid* pGraphics = KFindInPages<const DODezedid>(&CKYellowPages::GetGraphicsModule);
    return pGraphics && pGraphics->GetRenderer() ? pGraphics->GetRenderer()->GetScreen() : nullptr;
}
} // namespace

// ---------------------------------------------------------------- menus

CMenuManager::~CMenuManager()
{
    CManager2d::ForgetInRegistry(this);
}

int CMenuManager::DeclareSave(int a_iKind)
{
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    KUi2dRegisterForSaves(this);
    if (m_pMenuScene)
        m_pMenuScene->DeclareSave(a_iKind);
    if (m_pMessageBox)
        m_pMessageBox->DeclareSave(a_iKind);
    return 1;
}

int CMenuManager::Save(IKFile* a_pFile, int)
{
    KSceneWriteRef(a_pFile, m_pMenuScene);
    KSceneWriteRef(a_pFile, m_pMessageBox);
    KSceneWriteValue(a_pFile, m_uActive);
    return 1;
}

int CMenuManager::Load(IKFile* a_pFile, int)
{
    return KSceneReadRef(a_pFile, m_pMenuScene) && KSceneReadRef(a_pFile, m_pMessageBox)
                   && KSceneReadValue(a_pFile, m_uActive)
               ? 1
               : 0;
}

bool CMenuManager::Render(IKTime* a_pTime)
{
    return IsActive() && m_pMenuScene && m_pMenuScene->RenderNode2dList(a_pTime);
}

bool CMenuManager::NotifyAll(int a_iCode)
{
    // A node's notice may destroy the menu manager; the menu scene or the
    // box it destroys is forgotten (the registry's manager's Forget).
    const oCLifeGuard oAlive(m_oLife);
    if (m_pMenuScene)
        m_pMenuScene->NotifyNode2dList(a_iCode, nullptr);
    if (!oAlive.IsAlive())
        return false;
    if (m_pMessageBox)
        m_pMessageBox->Notify(a_iCode, nullptr);
    return oAlive.IsAlive();
}

int CMenuManager::AddNode(IKNode2d* a_pNode)
{
    return m_pMenuScene ? m_pMenuScene->AppendNode2d(a_pNode) : -1;
}

IKNode2d* CMenuManager::RemoveNode(IKNode2d* a_pNode)
{
    return m_pMenuScene ? m_pMenuScene->RemoveNode2d(a_pNode) : nullptr;
}

IKNode2d* CMenuManager::RemoveNodeAt(std::uint32_t a_uIndex)
{
    return m_pMenuScene ? m_pMenuScene->RemoveNode2dAt(a_uIndex) : nullptr;
}

IKNode2d* CMenuManager::FindMenu(const void* a_pWord) const
{
    if (!m_pMenuScene)
        return nullptr;
    for (std::uint32_t i = 0; i < m_pMenuScene->GetCount(); ++i)
        if (IKNode2d* p = m_pMenuScene->GetNode2dAt(i); p && p->GetMenuKey() == a_pWord)
            return p;
    return nullptr;
}

IKNode2d* CMenuManager::GetMenuByIndex(std::int32_t a_iIndex) const
{
    if (!m_pMenuScene || a_iIndex < 0 || std::uint32_t(a_iIndex) >= m_pMenuScene->GetCount())
        return nullptr;
    return m_pMenuScene->GetNode2dAt(std::uint32_t(a_iIndex));
}

// ---------------------------------------------------------------- manager

CManager2d::~CManager2d()
{
    for (std::uint32_t i = 0; i < FontCount; ++i)
        DropFont(i);
}

void CManager2d::Clear()
{
    m_pMainScene = m_pSecondScene = nullptr;
    m_pMenuManager = nullptr;
    m_uViewportDirty = 0;
}

int CManager2d::DeclareSave(int a_iKind)
{
    if (a_iKind < KSaveLevel || a_iKind > KSaveGlobalLoc)
        return 1;
    KUi2dRegisterForSaves(this);
    if (a_iKind == KSaveLevel)
    {
        if (m_pMainScene)
            m_pMainScene->DeclareSave(a_iKind);
        if (m_pSecondScene)
            m_pSecondScene->DeclareSave(a_iKind);
        if (m_pMenuManager)
            m_pMenuManager->DeclareSave(a_iKind);
    }
    return 1;
}

int CManager2d::Load(IKFile* a_pFile, int a_iKind)
{
    switch (a_iKind)
    {
    case KSaveGame:
        if (!KSceneReadValue(a_pFile, m_uFontCount))
            return 0;
        break;
    case KSaveGlobalLoc:
        for (std::uint32_t i = 0; i < m_uFontCount; ++i)
        {
            std::uint32_t uIndex = 0;
            if (!KSceneReadValue(a_pFile, uIndex) || uIndex >= FontCount)
                return 0;
            // The fonts live in the toolkit's pools: nothing is read while it
            // is closed.
            KSceneChunkStream oChunk;
            if (!KUi2dToolkitOpen() || !oChunk.Open(a_pFile, FontChunk))
                return 0;
            Gfx2dFont* pFont = Gfx2dFontStreamRead(oChunk.Stream());
            if (!pFont)
                return 0;
            DropFont(uIndex);
            m_apFonts[uIndex] = pFont;
            if (oChunk.Settle(a_pFile) != 0)
                return 0;
        }
        break;
    case KSaveLevel:
        if (!KSceneReadRef(a_pFile, m_pMenuManager) || !KSceneReadRef(a_pFile, m_pMainScene)
            || !KSceneReadRef(a_pFile, m_pSecondScene))
            return 0;
        break;
    default: break;
    }
    m_uViewportDirty = 1;
    return 1;
}

void CManager2d::DropFont(std::uint32_t a_uIndex)
{
    // Fonts live in the toolkit's pools; once it is closed they are gone
    // with them.
    if (m_apFonts[a_uIndex] && KUi2dToolkitOpen())
        Gfx2dFontDestroy(m_apFonts[a_uIndex]);
    m_apFonts[a_uIndex] = nullptr;
}

bool CManager2d::SetFont(std::uint32_t a_uIndex, Gfx2dFont* a_pFont)
{
    if (a_uIndex >= FontCount)
        return false;
    DropFont(a_uIndex);
    m_apFonts[a_uIndex] = a_pFont;
    return true;
}

void CManager2d::Shutdown()
{
    ClearFonts();
}

void CManager2d::OnFontsChanged()
{
    if (!NotifyAll(IKNode2d::NotifyFontsReloaded))
        return; // the manager went
    if (!NotifyAll(IKNode2d::NotifyTextChanged))
        return;
}

void CManager2d::ClearFonts()
{
    for (std::uint32_t i = 0; i < FontCount; ++i)
    {
        if (!m_apFonts[i])
            continue;
        // No node keeps a font that is about to go. A node's notice may
        // destroy what NotifyAll's may: each is read as it is reached, and
        // the manager gone ends the clearing.
        std::uint32_t auWords[2] = {i, 0};
        const oCLifeGuard oAlive(m_oLife);
        if (m_pMainScene)
            m_pMainScene->NotifyNode2dList(IKNode2d::NotifyFontRemoved, auWords);
        if (!oAlive.IsAlive())
            return;
        if (m_pSecondScene)
            m_pSecondScene->NotifyNode2dList(IKNode2d::NotifyFontRemoved, auWords);
        if (!oAlive.IsAlive())
            return;
        if (m_pMenuManager)
            if (CScene2d* pMenus = m_pMenuManager->GetMenuScene())
                pMenus->NotifyNode2dList(IKNode2d::NotifyFontRemoved, auWords);
        if (!oAlive.IsAlive())
            return;
        if (m_pMenuManager)
            if (IKNode2d* pBox = m_pMenuManager->GetMessageBox())
                pBox->Notify(IKNode2d::NotifyFontRemoved, auWords);
        if (!oAlive.IsAlive())
            return;
        DropFont(i);
    }
}

void CManager2d::Init()
{
    for (std::uint32_t i = 0; i < FontCount; ++i)
        DropFont(i);
    m_uFontCount = 0;
    m_pMainScene = m_pSecondScene = nullptr;
    m_pMenuManager = nullptr;
    m_uViewportDirty = 1;
}

bool CManager2d::MarkViewportDirty()
{
    m_uViewportDirty = 1;
    CScreen* pScreen = Manager2dScreen();
    return pScreen && pScreen->GetOverlayCamera() && Gfx2dSetCamera(pScreen->GetOverlayCamera()) != 0;
}

bool CManager2d::UpdateViewport()
{
    CScreen* pScreen = Manager2dScreen();
    if (!m_uViewportDirty || !pScreen || !pScreen->GetColourRaster() || !pScreen->GetDepthRaster())
        return false;
    const GfxRaster* pColour = pScreen->GetColourRaster();
    if (pColour->m_iWidth <= 0 || pColour->m_iHeight <= 0)
        return false;
    Gfx2dSetCamera(pScreen->GetOverlayCamera());
    Gfx2dPush();
    Gfx2dIdentity();
    m_fAspect = float(pColour->m_iWidth) / float(pColour->m_iHeight);
    Gfx2dSetWindow(0.0f, 0.0f, m_fAspect, 1.0f);
    Gfx2dPop();
    m_uViewportDirty = 0;
    // The manager gone: the callers' guards see it.
    if (!NotifyAll(IKNode2d::NotifyLayout))
        return true;
    return true;
}

bool CManager2d::NotifyAll(int a_iCode)
{
    // Each scene is read as it is reached (one destroyed meanwhile is
    // forgotten); the manager gone ends the walk.
    const oCLifeGuard oAlive(m_oLife);
    if (m_pMainScene)
        m_pMainScene->NotifyNode2dList(a_iCode, nullptr);
    if (!oAlive.IsAlive())
        return false;
    if (m_pSecondScene)
        m_pSecondScene->NotifyNode2dList(a_iCode, nullptr);
    if (!oAlive.IsAlive())
        return false;
    // The menu manager gone is no matter here.
    if (m_pMenuManager && !m_pMenuManager->NotifyAll(a_iCode))
        return oAlive.IsAlive(); // the menus went; the manager may stand
    return oAlive.IsAlive();
}

bool CManager2d::Render(IKTime* a_pTime)
{
    // A node's layout notice or drawing may destroy what NotifyAll's
    // notices may: each part is read as it is reached, and the manager gone
    // ends the pass (false).
    const oCLifeGuard oAlive(m_oLife);
    if (m_uViewportDirty)
    {
        UpdateViewport();
        if (!oAlive.IsAlive())
            return false;
    }
    Gfx2dSetRenderState(6, 0);
    Gfx2dSetRenderState(8, 0);
    Gfx2dSetRenderState(20, 1);
    Gfx2dSetRenderState(10, 5);
    Gfx2dSetRenderState(11, 6);
    Gfx2dSetRenderState(7, 2);
    const bool bMenus = m_pMenuManager && m_pMenuManager->Render(a_pTime);
    if (!oAlive.IsAlive())
        return false;
    const bool bMain = m_pMainScene && m_pMainScene->RenderNode2dList(a_pTime);
    if (!oAlive.IsAlive())
        return false;
    const bool bSecond = m_pSecondScene && m_pSecondScene->RenderNode2dList(a_pTime);
    if (!oAlive.IsAlive())
        return false;
    IKNode2d* pBox = m_pMenuManager ? m_pMenuManager->GetMessageBox() : nullptr;
    const bool bBox = pBox && pBox->Render(a_pTime);
    return bMenus && bMain && bSecond && bBox;
}

int CManager2d::AddToSecondScene(IKNode2d* a_pNode)
{
    if (!a_pNode || a_pNode->GetKind() != IKNode2d::KindSecondScene || !m_pSecondScene)
        return 0;
    return m_pSecondScene->AppendNode2d(a_pNode);
}

IKNode2d* CManager2d::RemoveFromSecondSceneAt(std::uint32_t a_uIndex)
{
    return m_pSecondScene ? m_pSecondScene->RemoveNode2dAt(a_uIndex) : nullptr;
}

int CManager2d::SetFontMetric(std::uint32_t a_uIndex, float a_fValue)
{
    Gfx2dFont* pFont = GetFont(a_uIndex);
    if (!pFont)
        return 0;
    Gfx2dFontSetSpacing(pFont, a_fValue);
    return 1;
}

void CManager2d::Forget(const IKBaseClass* a_pObject)
{
    if (m_pMainScene == a_pObject)
        m_pMainScene = nullptr;
    if (m_pSecondScene == a_pObject)
        m_pSecondScene = nullptr;
    if (m_pMenuManager == a_pObject)
        m_pMenuManager = nullptr;
    if (m_pMenuManager && m_pMenuManager->GetMenuScene() == a_pObject)
        m_pMenuManager->SetMenuScene(nullptr);
    if (m_pMenuManager && m_pMenuManager->GetMessageBox() == a_pObject)
        m_pMenuManager->SetMessageBox(nullptr);
}

void CManager2d::ForgetInRegistry(const IKBaseClass* a_pObject)
{
    if (CManager2d* pManager = KGetManager2d())
        pManager->Forget(a_pObject);
}

CManager2d* KGetManager2d()
{
    return KFindInPages<CManager2d>(&CKYellowPages::GetManager2d);
}

void CManager2d::Close()
{
    Gfx2dClose();
}
