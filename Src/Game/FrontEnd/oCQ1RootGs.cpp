#include "Game/FrontEnd/oCQ1RootGs.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Game/oCGameMainMenuGs.h"
#include "Engine/Game/oIGame.h"
#include "Game/FrontEnd/oCQ1PlayGs.h"
#include "Game/FrontEnd/oCQ1PlayerProfile.h"
#include "Game/FrontEnd/oCQ1SavesSceneContext.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"
#include "Game/FrontEnd/oGameLayerFrontEndLinks.h"
#include "Game/FrontEnd/oLegacySoundVoices.h"
#include "Game/FrontEnd/oQ1RunServiceCalls.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oCQ1LegacySceneMirror.h"
#include "Game/World/oQ1LevelFlow.h"
#include "Game/World/oQ1RemasterAssetBridge.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1RootGs, oCQ1RootGs::ClassId, oCConsolesRootGs, oEMetaRoute::Virtual)

namespace
{
// The entered root state: the life cycle's bonus-distance query has no
// context of its own. One root state is entered at a time.
const oCQ1RootGs* s_pEnteredRootGs = nullptr;

bool RootGsBonusDistance(float& a_rfDistance)
{
    const oCQ1RootSettingsGo* pSettings = s_pEnteredRootGs ? s_pEnteredRootGs->GetRootSettings() : nullptr;
    if (!pSettings)
        return false;
    a_rfDistance = pSettings->GetBonusDistance();
    return true;
}
} // namespace

oCQ1RootGs::oCQ1RootGs() = default;

oCQ1RootGs::~oCQ1RootGs()
{
    if (m_pRootSettings)
        m_pRootSettings->ForgetHolder(this);
    m_pRootSettings = nullptr;
    if (oCQ1GameScene::GetCurrent() == &m_oScene)
        oCQ1GameScene::SetCurrent(nullptr);
    if (s_pEnteredRootGs == this)
        s_pEnteredRootGs = nullptr;
}

void oCQ1RootGs::SetRootSettings(oCQ1RootSettingsGo* a_pSettings)
{
    m_pRootSettings = a_pSettings;
    if (a_pSettings)
        oSetQ1BonusDistance(a_pSettings->GetBonusDistance());
}

bool oCQ1RootGs::HasPlayState() const
{
    oIGame* pGame = GetGame();
    return pGame && pGame->FindStateOfClass(oCQ1PlayGs::GetStaticMetaClass());
}

bool oCQ1RootGs::QueuePlayState()
{
    // The stack pushes it at the top state's next update: never from inside
    // the update walk itself.
    oIGame* pGame = GetGame();
    oIGameState* pTop = pGame ? pGame->GetTopState() : nullptr;
    if (!pTop || HasPlayState() || pTop->GetPendingChild())
        return false;
    pTop->SetPendingChild(oMetaNew<oCQ1PlayGs>());
    return true;
}

void oCQ1RootGs::Enter(const oSTime& a_rTime)
{
    oCConsolesRootGs::Enter(a_rTime);
    oCQ1Game* pGame = dynamic_cast<oCQ1Game*>(GetGame());
    oCQ1GameScene::SetCurrent(&m_oScene);
    oCQ1LevelFlow::Get().InstallScene(&m_oScene);
    m_oScene.Attach(GetGame());
    m_oScene.Start();
    StartSavesLoad();

    // The legacy side finds its game-layer services before its first frame.
    oInstallLegacySoundVoices();
    oInstallGameLayerFrontEndLinks();
    oInstallRemasterAssetBridge();
    oGetQ1LegacySceneMirror().Install(this);
    oSQ1FrontEndCalls& rCalls = oGetQ1FrontEndCalls();
    rCalls.m_pfnPlayLookSwitchSound = &oPlayRenderSwitchSound;
    rCalls.m_pfnPauseAudioEvents = [](bool a_bPause) { a_bPause ? oPauseAllKSounds() : oUnpauseAllKSounds(); };
    rCalls.m_pfnAchieve = [](std::int32_t a_iEntry)
    {
        const oCQ1GameScene* pScene = oCQ1GameScene::GetCurrent();
        const oCQ1SavesSceneContext* pSaves =
            pScene ? dynamic_cast<const oCQ1SavesSceneContext*>(pScene->GetSavesContext()) : nullptr;
        oCQ1PlayerProfile* pProfile = pSaves ? pSaves->GetQ1Profile() : nullptr;
        oIAchievedValue* pValue =
            pProfile && a_iEntry >= 0 ? pProfile->GetProgression().GetValue(std::uint32_t(a_iEntry)) : nullptr;
        if (pValue)
            pValue->Complete();
    };
    oFillQ1RunServiceCalls(rCalls);
    // The legacy game's controls are the engine's input actions from here.
    if (oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get())
    {
        pBridge->RebuildActions();
        pBridge->ActivateActions();
    }
    m_bInstalled = true;

    if (!pGame)
        return;
    oCQ1KGameLifeCycle& rLife = pGame->GetLifeCycle();
    // A source the game set itself is kept.
    s_pEnteredRootGs = this;
    if (!rLife.GetQueries().m_pfnBonusDistance)
    {
        oSQ1LifeCycleQueries oQueries = rLife.GetQueries();
        oQueries.m_pfnBonusDistance = &RootGsBonusDistance;
        rLife.SetQueries(oQueries);
    }
    rLife.Start(&m_oScene, m_sLegacyRoot.Length() ? m_sLegacyRoot.GetText() : nullptr);
    // The legacy front end waits under the menu until a play state runs.
    rLife.SetPaused(true);
    if (rLife.IsStarted() && rLife.IsAtChosenLevel())
        SetPendingState(oMetaNew<oCQ1PlayGs>());
    else
        QueueStartupState(oMetaNew<oCGameMainMenuGs>());
    StartQueue();
}

void oCQ1RootGs::StartSavesLoad()
{
    oCQ1SavesSceneContext* pSaves = dynamic_cast<oCQ1SavesSceneContext*>(m_oScene.GetSavesContext());
    if (!pSaves)
        return;
    // Members a stored file does not hold keep their defaults; a missing
    // file leaves fresh saves.
    pSaves->RestoreSettingsDefaults();
    pSaves->ResetPlayerProfile();
    pSaves->ClearSlots();
    // The achievements reach the platform's service while the state is
    // entered (a loaded profile binds its values again).
    if (oCQ1PlayerProfile* pProfile = pSaves->GetQ1Profile(); pProfile && !pProfile->GetProgression().IsBound())
        pProfile->GetProgression().Bind();
    oRemoveCallback(pSaves->m_vRequestFinished,
                    oSCallback::Bind<&oCQ1RootGs::OnSavesRequestFinished>(this));
    oSubscribeCallback(pSaves->m_vRequestFinished, this,
                       &oSCallback::CallMethod<&oCQ1RootGs::OnSavesRequestFinished, oCQ1RootGs>);
    pSaves->LoadAll();
    // The voices take the settings' language from the first load on.
    if (!m_bVoiceLanguageApplied)
    {
        m_bVoiceLanguageApplied = true;
        if (const oCQ1SettingsProfile* pSettings = pSaves->GetQ1Settings())
            pSettings->ApplyVoiceLanguage();
    }
}

void oCQ1RootGs::OnSavesRequestFinished(oSSaveRequest* a_pRequest)
{
    oCQ1SavesSceneContext* pSaves = dynamic_cast<oCQ1SavesSceneContext*>(m_oScene.GetSavesContext());
    if (!pSaves || !a_pRequest || a_pRequest->m_eKind != oESaveRequestKind::LoadAll)
        return;
    if (!pSaves->GetSettingsRecord().m_bOk)
        pSaves->SaveSettings();
    if (!pSaves->GetProfileRecord().m_bOk)
        pSaves->SaveProfile();
    if (oCQ1SettingsProfile* pSettings = pSaves->GetQ1Settings())
        pSettings->ApplyAll();
}

void oCQ1RootGs::Leave(const oSTime& a_rTime)
{
    if (oCSavesSceneContext* pSaves = m_oScene.GetSavesContext())
        oRemoveCallback(pSaves->m_vRequestFinished, oSCallback::Bind<&oCQ1RootGs::OnSavesRequestFinished>(this));
    if (auto* pSaves = dynamic_cast<oCQ1SavesSceneContext*>(m_oScene.GetSavesContext()))
        if (oCQ1PlayerProfile* pProfile = pSaves->GetQ1Profile())
            pProfile->GetProgression().Unbind();
    if (oCQ1Game* pGame = dynamic_cast<oCQ1Game*>(GetGame()))
    {
        oCQ1KGameLifeCycle& rLife = pGame->GetLifeCycle();
        rLife.Stop();
        if (rLife.GetQueries().m_pfnBonusDistance == &RootGsBonusDistance)
        {
            oSQ1LifeCycleQueries oQueries = rLife.GetQueries();
            oQueries.m_pfnBonusDistance = nullptr;
            rLife.SetQueries(oQueries);
        }
    }
    if (s_pEnteredRootGs == this)
        s_pEnteredRootGs = nullptr;
    // The held sector level goes before the scene's levels do, and the flow
    // follows no level: a later root state's legacy game is followed from
    // its first level on, even one of the same number.
    oCQ1LevelFlow& rFlow = oCQ1LevelFlow::Get();
    if (rFlow.GetCurrentScene() == &m_oScene)
    {
        rFlow.ReleaseSectorLevel();
        rFlow.SetLevel(oCQ1LevelFlow::NoLevel);
        rFlow.InstallScene(nullptr);
    }
    if (m_oScene.IsStarted())
        m_oScene.Stop();
    m_oScene.Detach();
    if (m_bInstalled)
    {
        if (oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get())
            pBridge->DeactivateActions();
        oGetQ1FrontEndCalls() = oSQ1FrontEndCalls();
        oGetQ1LegacySceneMirror().Uninstall();
        oUninstallRemasterAssetBridge();
        oUninstallGameLayerFrontEndLinks();
        oUninstallLegacySoundVoices();
        m_bInstalled = false;
    }
    if (oCQ1GameScene::GetCurrent() == &m_oScene)
        oCQ1GameScene::SetCurrent(nullptr);
    oCConsolesRootGs::Leave(a_rTime);
}

bool oCQ1RootGs::StartFirstLevel()
{
    oCQ1Game* pGame = dynamic_cast<oCQ1Game*>(GetGame());
    if (!pGame || HasPlayState() || !pGame->GetLifeCycle().IsStarted())
        return false;
    return QueuePlayState() && pGame->GetLifeCycle().NewRun(FirstChapter);
}

void oCQ1RootGs::Update(const oSTime& a_rTime)
{
    oCConsolesRootGs::Update(a_rTime);
    if (oIGame::IsKeyJustPressed(StartKey) && !HasPlayState())
        StartFirstLevel();
    m_oScene.Frame(a_rTime);
    oCQ1Game* pGame = dynamic_cast<oCQ1Game*>(GetGame());
    oCQ1LevelFlow& rFlow = oCQ1LevelFlow::Get();
    if (pGame && pGame->GetLifeCycle().IsRunning() && rFlow.GetCurrentScene() == &m_oScene)
    {
        // The engine levels follow the legacy game's level and sector.
        rFlow.FollowLegacyGame(oCQ1KGameLifeCycle::GetLoadedLevel(), oCQ1KGameLifeCycle::GetCurrentSector());
        rFlow.Update(a_rTime.m_fDelta);
    }
    if (m_bInstalled)
        oGetQ1LegacySceneMirror().Apply();
    // The look-switch action switches the look smoothly at any time.
    oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get();
    if (m_bInstalled && pGame && pBridge)
        pBridge->OnLookSwitchAction(*pGame);
}
