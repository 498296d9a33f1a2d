#include "Legacy/Cinematics/CKSrvCinematic.h"

#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/IKCinematicElement.h"
#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"
#include "Legacy/Services/KServiceRecord.h"

#include <algorithm>

namespace
{
const CKTClassRegistration<CKSrvCinematic> s_oServiceCinematicRegistration(1, CKSrvCinematic::ClassId);

int CurrentLevelNumber()
{
    const KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    return rLayer.m_pfnCurrentLevelNumber ? rLayer.m_pfnCurrentLevelNumber() : -1;
}
} // namespace

CKSrvCinematic* KGetCinematicService()
{
    return KFindInPages<CKSrvCinematic>(&CKYellowPages::GetCinematicService);
}

CKSrvCinematic::CKSrvCinematic()
{
    m_uPriority = 110;
    KFileInPages(&CKYellowPages::SetCinematicService, this);
}

CKSrvCinematic::~CKSrvCinematic()
{
    KWithdrawFromPages(&CKYellowPages::GetCinematicService, &CKYellowPages::SetCinematicService, this);
}

template <class F> bool CKSrvCinematic::WalkScenes(F&& a_fnVisit)
{
    const oCLifeGuard oAlive(m_oLife);
    const std::vector<CKCinematicScene*> vScenes = m_vScenes;
    (void)oWalkLifeGuarded(
        vScenes.data(), std::uint32_t(vScenes.size()), m_oScenesLife,
        [](CKCinematicScene& a_rScene) -> const oCLifeAnchor& { return a_rScene.GetLife(); }, a_fnVisit);
    return oAlive.IsAlive();
}

void CKSrvCinematic::Clear()
{
    // The scenes may be gone already (the level frees its objects first).
    m_oScenesLife.Invalidate();
    m_vScenes.clear();
    m_pTopBar = m_pBottomBar = m_pFadeQuad = nullptr;
    m_u8Overlay = 0;
}

int CKSrvCinematic::Init()
{
    Clear();
    m_pSkipControl = nullptr;
    return 1;
}

void CKSrvCinematic::ReleaseLevel()
{
    if (KIsCallRecording())
        KRecordCall("Service4.ReleaseLevel");
    Clear();
}

int CKSrvCinematic::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    if (a_iKind != KSaveLevel && a_iKind != KSaveCheckpoint)
        return 1;
    for (CKCinematicScene* pScene : m_vScenes)
        if (pScene)
            pScene->DeclareSave(a_iKind);
    for (IKNode2d* pNode : {m_pTopBar, m_pBottomBar, m_pFadeQuad})
        if (pNode)
            pNode->DeclareSave(a_iKind);
    return 1;
}

int CKSrvCinematic::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    const std::uint32_t uCount = std::uint32_t(m_vScenes.size());
    a_pFile->WriteValues(&uCount, 4, 1);
    for (CKCinematicScene* pScene : m_vScenes)
        KWriteObjectRef(a_pFile, pScene);
    KWriteObjectRef(a_pFile, m_pTopBar);
    KWriteObjectRef(a_pFile, m_pBottomBar);
    KWriteObjectRef(a_pFile, m_pFadeQuad);
    return 1;
}

int CKSrvCinematic::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    Clear();
    std::uint32_t uCount = 0;
    if (!KReadValue(a_pFile, uCount) || !KRecordHolds(a_pFile, std::int64_t(uCount) * 4 + 12))
        return 0;
    std::vector<CKCinematicScene*> vScenes;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        CKCinematicScene* pScene = nullptr;
        if (!KReadKindRef(a_pFile, pScene, CKCinematicScene::ClassWord))
            return 0;
        vScenes.push_back(pScene);
    }
    m_vScenes = std::move(vScenes);
    return KReadKindRef(a_pFile, m_pTopBar, IKNode2d::ClassWord)
                   && KReadKindRef(a_pFile, m_pBottomBar, IKNode2d::ClassWord)
                   && KReadKindRef(a_pFile, m_pFadeQuad, IKNode2d::ClassWord)
               ? 1
               : 0;
}

int CKSrvCinematic::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    if ((a_iMessage >> 8) != 5)
        return 1;
    const std::uint32_t uScene = std::uint32_t(a_iMessage & 0xFF);
    if (uScene < m_vScenes.size())
        PlayScene(uScene);
    else
        StopScene(uScene - std::uint32_t(m_vScenes.size()));
    return 1;
}

void CKSrvCinematic::PlayScene(std::uint32_t a_uScene)
{
    if (a_uScene < m_vScenes.size() && m_vScenes[a_uScene])
        m_vScenes[a_uScene]->Play();
}

void CKSrvCinematic::StopScene(std::uint32_t a_uScene)
{
    // A scene number past the table is ignored.
    if (a_uScene < m_vScenes.size() && m_vScenes[a_uScene] && m_vScenes[a_uScene]->IsRunning())
        m_vScenes[a_uScene]->Stop();
}

void CKSrvCinematic::Start()
{
    const int iLevel = CurrentLevelNumber();
    // A level number outside the table starts nothing.
    if (iLevel < 0 || iLevel >= CKCinematicScene::LevelCount)
        return;
    (void)WalkScenes(
        [iLevel](CKCinematicScene& a_rScene)
        {
            if (a_rScene.m_au8Levels[iLevel] && !a_rScene.IsRunning())
                a_rScene.Play();
        });
}

void CKSrvCinematic::Restart()
{
    (void)WalkScenes(
        [](CKCinematicScene& a_rScene)
        {
            if (a_rScene.IsRunning())
                a_rScene.Stop();
        });
}

void CKSrvCinematic::Stop()
{
    if (!WalkScenes(
            [](CKCinematicScene& a_rScene)
            {
                if (a_rScene.IsRunning())
                    a_rScene.Abort();
            }))
        return;
    m_u8Overlay &= std::uint8_t(~OverlayShown);
}

void CKSrvCinematic::Update(IKTime* a_pTime)
{
    HideOverlay();
    bool bOverlay = false;
    const bool bSkip = m_pSkipControl && *m_pSkipControl;
    if (!WalkScenes(
            [a_pTime, bSkip, &bOverlay](CKCinematicScene& a_rScene)
            {
                if (!a_rScene.IsRunning())
                    return;
                // The scene's elements may destroy it.
                const oCLifeGuard oScene(a_rScene.GetLife());
                if (bSkip)
                {
                    if (!a_rScene.IsLight() && (a_rScene.m_u16Flags & CKCinematicScene::FlagSkippable))
                        a_rScene.Skip();
                    else
                        a_rScene.Update(a_pTime);
                    if (oScene.IsAlive() && (a_rScene.m_u8Transition & CKCinematicScene::TransitionUsed))
                        bOverlay = true;
                    return;
                }
                a_rScene.Update(a_pTime);
                if (!oScene.IsAlive())
                    return;
                const bool bFadingBack = (a_rScene.m_u8Transition & CKCinematicScene::TransitionEndFade) &&
                                         (a_rScene.m_u16Flags & CKCinematicScene::FlagFadingBack);
                if (((a_rScene.m_u8Transition & CKCinematicScene::TransitionUsed) && a_rScene.IsRunning() &&
                     !bFadingBack) ||
                    (a_rScene.m_u16Flags & CKCinematicScene::FlagKeepBars))
                    bOverlay = true;
            }))
        return;
    if (bOverlay)
        ShowOverlay();
}

void CKSrvCinematic::BindSkipControl(int a_iControl)
{
    m_pSkipControl = nullptr;
    CKInput* pInput = KFindInPages<CKInput>(&CKYellowPages::GetInputModule);
    const CKInputDico* pCell = pInput ? pInput->GetCell(pInput->FindActionByName(SkipActionName), 0) : nullptr;
    if (pCell)
        m_pSkipControl = pInput->GetResultState(pCell->ActionAt(a_iControl & 0xFF));
}

CKCinematicScene* CKSrvCinematic::FindSceneOfElement(const IKCinematicElement* a_pElement) const
{
    for (CKCinematicScene* pScene : m_vScenes)
        if (pScene && pScene->HasElement(a_pElement))
            return pScene;
    return nullptr;
}

void CKSrvCinematic::ShowOverlay()
{
    if (!(m_u8Overlay & OverlayShown))
    {
        KAttachTo2dRoot(m_pTopBar);
        KAttachTo2dRoot(m_pBottomBar);
        m_u8Overlay |= OverlayShown;
    }
    const KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    if (rLayer.m_pfnCinematicBarsExist && rLayer.m_pfnCinematicBarsExist() && rLayer.m_pfnCinematicBarsRequest)
        rLayer.m_pfnCinematicBarsRequest(true);
}

void CKSrvCinematic::HideOverlay()
{
    KDetachFrom2dRoot(m_pTopBar);
    KDetachFrom2dRoot(m_pBottomBar);
    m_u8Overlay &= std::uint8_t(~OverlayShown);
    const KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    if (rLayer.m_pfnCinematicBarsExist && rLayer.m_pfnCinematicBarsExist() && rLayer.m_pfnCinematicBarsRequest)
        rLayer.m_pfnCinematicBarsRequest(false);
}

void CKSrvCinematic::ResetScenes(int a_iControl)
{
    BindSkipControl(a_iControl);
    Restart();
}

bool CKSrvCinematic::IsScenePlaying() const
{
    return std::any_of(m_vScenes.begin(), m_vScenes.end(), [](const CKCinematicScene* p) { return p && p->IsPlaying(); });
}

bool CKSrvCinematic::HasIntroScene() const
{
    return std::any_of(m_vScenes.begin(), m_vScenes.end(), [](const CKCinematicScene* p) { return p && p->IsIntro(); });
}
