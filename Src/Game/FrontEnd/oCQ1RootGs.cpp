#include "Game/FrontEnd/oCQ1RootGs.h"

#include "Kernel/Process/oSCommandLine.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oSystemServices.h"
#include "Engine/Audio/Objects/oCBasicFModEventGo.h"
#include "Engine/Audio/oCFModModule.h"
#include "Engine/Audio/oIAudioModule.h"
#include "Engine/Game/oCEngagementGs.h"
#include "Engine/Game/oCGameMainMenuGs.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Game/World/oSQ1InputIcons.h"
#include "Engine/Game/oCModalSystemMessageGs.h"
#include "Engine/Cinematics/Video/oCVideoGs.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oInputMode.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Resources/oSFixedResourceRefs.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Game/FrontEnd/oCQ1ModalSystemMessageGs.h"
#include "Game/FrontEnd/oCQ1MainMenuGs.h"
#include "Game/FrontEnd/oCQ1PlayGs.h"
#include "Game/FrontEnd/oCQ1PlayerProfile.h"
#include "Game/FrontEnd/oCQ1SavesSceneContext.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"
#include "Game/FrontEnd/oGameLayerFrontEndLinks.h"
#include "Game/FrontEnd/oLegacySoundBridge.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/FrontEnd/oQ1RunServiceCalls.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/FrontEnd/oQ1SteleFeed.h"
#include "Game/FrontEnd/oQ1LegacyTexts.h"
#include "Game/World/oQ1ShadowBridge.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1KGameLifeCycle.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oCQ1LegacySceneMirror.h"
#include "Game/World/oQ1LevelFlow.h"
#include "Game/World/oQ1RemasterAssetBridge.h"

#include <algorithm>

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

// The splash videos in play order, each with its music ("Videos").
const char* const s_apcSplashVideos[oCQ1RootGs::SplashCount][2] = {
    {"Stellic.ogv", "Stellic.ogg"},
    {"Vemlo.ogv", "Vemlo.ogg"},
    {"Trabex.ogv", "Trabex.ogg"},
    {"Fmod.ogv", "Fmod.ogg"},
    {"Intro_934x694_30FPS_Q5.ogv", "Intro.ogg"},
};

// The key table's ranges the input mode watches.
constexpr std::uint32_t kuFirstKeyboardKey = 1;
constexpr std::uint32_t kuLastKeyboardKey = oInputLastKeyboardKey;
constexpr std::uint32_t kuFirstMouseKey = oInputFirstMouseKey;
constexpr std::uint32_t kuLastMouseKey = oInputLastMouseKey;
constexpr std::uint32_t kuFirstPadKey = oInputUnionPadBlock;
constexpr std::uint32_t kuLastPadKey = oInputUnionPadBlock + oInputPadBlockSize - 1;

// An entry counts when it is down and changed this frame.
bool AnyKeyDownAndChanged(std::uint32_t a_uFirst, std::uint32_t a_uLast)
{
    for (std::uint32_t uCode = a_uFirst; uCode <= a_uLast; ++uCode)
    {
        const oSInputKeyState& rState = oGetInputKeyState(uCode);
        if (rState.IsHeld() && rState.HasChanged())
            return true;
    }
    return false;
}

oCFModModule* RootFModModule()
{
    return dynamic_cast<oCFModModule*>(oIAudioModule::GetInstance());
}

// The master bus "bus:/" paused or resumed while FMOD Studio runs.
void PauseMasterBus(bool a_bPause)
{
    oCFModModule* pModule = RootFModModule();
    if (oCAudioBus* pBus = pModule ? pModule->GetMasterBus() : nullptr)
        pBus->SetPaused(a_bPause);
}

// The screen rectangle of the desktop: its default layer's (the desktop
// itself has no size of its own: its main layer is fitted to the window).
oCIntRect DesktopRect(const oIGame* a_pGame)
{
    const oCGameUiDesktop* pDesktop = a_pGame ? a_pGame->GetUiDesktop() : nullptr;
    const oCUIWindow* pLayer = pDesktop ? pDesktop->GetLayerWindow(-1) : nullptr;
    if (!pLayer)
        pLayer = pDesktop;
    return pLayer ? oCIntRect(0, 0, pLayer->m_iWidth, pLayer->m_iHeight) : oCIntRect(0, 0, 0, 0);
}

oCUIWindow* GameUiLayer(oIGame* a_pGame, std::uint32_t a_uIndex)
{
    if (const oCQ1Game* pGame = dynamic_cast<const oCQ1Game*>(a_pGame))
        return pGame->GetUiLayer(a_uIndex);
    return a_pGame ? a_pGame->GetUiDesktop() : nullptr;
}

oSWindowDescGsSettings EngagementSettings(oCGameScene* a_pScene, oCUIWindow* a_pParent, const oCResourceRef& a_rDesc,
                                          const oCIntRect& a_rRect)
{
    oSWindowDescGsSettings oSettings;
    oSettings.m_pOwnerScene = a_pScene;
    oSettings.m_pParent = a_pParent;
    oSettings.m_sArchive = a_rDesc.GetCategory();
    oSettings.m_sPath = a_rDesc.GetPath();
    oSettings.m_oRect = a_rRect;
    return oSettings;
}

oSStringRef SentenceText(const oCLocalSentence& a_rSentence)
{
    return a_rSentence.IsValid() ? a_rSentence.GetTextOrEmpty() : oSStringRef("");
}
} // namespace

oCQ1RootGs::oCQ1RootGs()
{
    for (std::uint32_t i = 0; i < SplashCount; ++i)
    {
        oCVideoGs* pVideo = oMetaNew<oCVideoGs>();
        pVideo->m_rVideo.Set(oSStringRef("Videos"), oSStringRef(s_apcSplashVideos[i][0]));
        pVideo->m_rMusic.Set(oSStringRef("Videos"), oSStringRef(s_apcSplashVideos[i][1]));
        pVideo->m_fMinimumTime = SplashMinimumSeconds;
        // YUVA pictures, turned into colour by the decoding material.
        pVideo->m_iPictureFormat = 1;
        pVideo->m_iScaleMode = oCVideoGs::ScaleFit;
        pVideo->m_rMaterial.Set(oSStringRef("Videos"), oSStringRef("VideoDecode.mat.ot"));
        m_apSplash[i] = pVideo;
        QueueStartupState(pVideo);
    }
}

oCQ1RootGs::~oCQ1RootGs()
{
    StopListeningToSaves();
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
    oSetQ1GaugeDrain(a_pSettings);
}

bool oCQ1RootGs::HasPlayState() const
{
    oIGame* pGame = GetGame();
    return pGame && pGame->FindStateOfClass(oCQ1PlayGs::GetStaticMetaClass());
}

void oCQ1RootGs::Enter(const oSTime& a_rTime)
{
    oCConsolesRootGs::Enter(a_rTime);
    oIGame* pGame = GetGame();
    m_bLevelRun = oParseLegacyStartChoice(oGetCommandLineValue("-Level="), nullptr).m_iLevel !=
                  oSQ1LegacyStartChoice::NoLevel;
    m_eQ1State = oSQ1RootGsState::RootSettingLoadNotStarted;
    m_bFocused = oHasApplicationFocus();

    oCQ1GameScene::SetCurrent(&m_oScene);
    oCQ1LevelFlow::Get().InstallScene(&m_oScene);
    m_oScene.Attach(pGame);

    // The legacy side finds its game-layer services before its first frame.
    oInstallLegacySounds();
    oInstallGameLayerFrontEndLinks();
    oInstallRemasterAssetBridge();
    oGetQ1LegacySceneMirror().Install(this);
    oInstallQ1ShadowBridge(this);
    oSQ1FrontEndCalls& rCalls = oGetQ1FrontEndCalls();
    rCalls.m_pfnPlayLookSwitchSound = &PlayLookSwitchSound;
    rCalls.m_pfnSetAudioLook = [](float a_fValue)
    {
        oSetMusicLook(a_fValue);
        oSetSoundLook(a_fValue);
    };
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
    rCalls.m_pfnStartEndCredits = []
    {
        if (oCQ1PlayGs* pPlay = oCQ1PlayGs::GetInstance())
            pPlay->OnEndOfGame();
    };
    oFillQ1RunServiceCalls(rCalls);
    m_bInstalled = true;

    const oCIntRect oRect = DesktopRect(pGame);
    SetUpEngagementScreens();

    // The loading screens, which show the loads' progress, on the desktop's
    // top layer (the desktop itself has no size and clips its own children
    // away); neither starts yet.
    oCUIWindow* pDesktop = GameUiLayer(pGame, PopupLayerIndex);
    m_oRootLoadingScreen.m_bShowProgress = true;
    m_oSavesLoadingScreen.m_bShowProgress = true;
    m_oRootLoadingScreen.Setup(pDesktop, "Menus\\LoadingScreen.level.ot", pGame);
    m_oRootLoadingScreen.m_oStartCallback = {this, &oCQ1RootGs::OnRootLevelLoadPoint};
    m_oRootLoadingScreen.m_oEndCallback = {this, &oCQ1RootGs::OnRootLoadingFinished};
    m_oSavesLoadingScreen.Setup(pDesktop, "Menus\\LoadingScreen.level.ot", pGame);
    m_oSavesLoadingScreen.m_oStartCallback = {this, &oCQ1RootGs::OnSavesLoadPoint};
    m_oSavesLoadingScreen.m_oEndCallback = {};
    // The game scene's level changes show the game's screen from now on.
    {
        oCGameUiDesktop* pUi = pGame ? pGame->GetUiDesktop() : nullptr;
        oCUIWindow* pLayer = pUi ? pUi->GetLayerWindow(SaveIconLayerId) : nullptr;
        if (m_oLevelLoadingScreen.Setup(pLayer ? pLayer : pDesktop, "Menus\\LoadingScreen.level.ot", pGame))
            rCalls.m_pLevelLoadingScreen = &m_oLevelLoadingScreen;
    }

    // Every system message: the scene, its description on layer 4, the
    // desktop's rectangle and a closing hook of ours.
    oCModalSystemMessageGs::oSModuleSettings& rMessages = oCModalSystemMessageGs::GetModuleSettings();
    rMessages.m_pOwnerScene = &m_oScene;
    rMessages.m_oDescription = oCResourceRef(oSStringRef("Ui"), oSStringRef("Menus\\SystemMessageUiDesc.level.ot"), nullptr);
    rMessages.m_pParent = GameUiLayer(pGame, PopupLayerIndex);
    rMessages.m_oRect = oRect;
    rMessages.m_pShownUser = this;
    rMessages.m_pfnShown = &oCQ1RootGs::OnSystemMessageClosed;

    // The legacy game's controls are the engine's input actions from here;
    // six of its navigation actions drive the screens.
    if (oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get())
    {
        pBridge->RebuildActions();
        pBridge->ActivateActions();
        const std::uint32_t uNav = oCQ1LegacyInputBridge::Navigation;
        oCModalSystemMessageGs::SetNavigationInputs(pBridge->GetAction(uNav, 1), pBridge->GetAction(uNav, 0),
                                                    pBridge->GetAction(uNav, 3), pBridge->GetAction(uNav, 2));
        oCModalSystemMessageGs::SetValidateCancelInputs(pBridge->GetAction(uNav, 6), pBridge->GetAction(uNav, 7));
    }

    LoadSaveIcon();

    // The splash videos one after the other; a level run goes without them.
    if (m_bLevelRun)
    {
        ClearStartupQueue();
        for (oCVideoGs*& rpSplash : m_apSplash)
            rpSplash = nullptr;
    }
    StartQueue();

    oPauseAllKSounds();
    m_oScene.Start();
    // The HUD, its feed and the legacy texts.
    m_oHud.Bind(pGame, &m_oScene, DesktopRect(pGame));
    oCQ1BasicHud::SetCurrent(&m_oHud);
    oQ1HudFeed::Install();
    oQ1SteleFeed::Install();
    oQ1LegacyTexts::LoadLegacyTexts();
    if (auto* pSaves = dynamic_cast<oCQ1SavesSceneContext*>(m_oScene.GetSavesContext()))
        if (oCQ1PlayerProfile* pProfile = pSaves->GetQ1Profile(); pProfile && !pProfile->GetProgression().IsBound())
            pProfile->GetProgression().Bind();

    if (oCQ1Game* pQ1Game = dynamic_cast<oCQ1Game*>(pGame))
    {
        // A source the game set itself is kept.
        s_pEnteredRootGs = this;
        oCQ1KGameLifeCycle& rLife = pQ1Game->GetLifeCycle();
        if (!rLife.GetQueries().m_pfnBonusDistance)
        {
            oSQ1LifeCycleQueries oQueries = rLife.GetQueries();
            oQueries.m_pfnBonusDistance = &RootGsBonusDistance;
            rLife.SetQueries(oQueries);
        }
    }
}

void oCQ1RootGs::SetUpEngagementScreens()
{
    // The two engagement screens: the title on layer 2, its pop-up on 4,
    // over the desktop as it is now (it is laid out after the root enters).
    oIGame* pGame = GetGame();
    const oCIntRect oRect = DesktopRect(pGame);
    SetEngagementSettings(
        EngagementSettings(&m_oScene, GameUiLayer(pGame, EngagementLayerIndex), oSFixedResourceRefs::EngagementUi, oRect));
    SetSecondSettings(EngagementSettings(&m_oScene, GameUiLayer(pGame, PopupLayerIndex),
                                         oSFixedResourceRefs::EngagementModalUi, oRect));
    oCModalSystemMessageGs::oSModuleSettings& rMessages = oCModalSystemMessageGs::GetModuleSettings();
    if (rMessages.m_pShownUser == this)
        rMessages.m_oRect = oRect;
}

void oCQ1RootGs::LoadSaveIcon()
{
    oIGame* pGame = GetGame();
    oCGameUiDesktop* pDesktop = pGame ? pGame->GetUiDesktop() : nullptr;
    oCUIWindow* pLayer = pDesktop ? pDesktop->GetLayerWindow(SaveIconLayerId) : nullptr;
    if (!pLayer)
        pLayer = pDesktop;
    if (!m_oSaveIconHolder.LoadWindowDesc(&m_oScene, oSFixedResourceRefs::NowSavingUi, pLayer, DesktopRect(pGame)))
        return;
    if (oCUIWindow* pRoot = m_oSaveIconHolder.GetRootWindow())
        pRoot->SetVisible(false, true);
    m_pSaveIconLabel = dynamic_cast<oCUILabel*>(m_oSaveIconHolder.FindElement("SAVE_ICON_LABEL"));
}

void oCQ1RootGs::OnSystemMessageClosed(void*, bool)
{
}

void oCQ1RootGs::StopListeningToSaves()
{
    if (!m_bSavesListening)
        return;
    m_bSavesListening = false;
    if (oCSavesSceneContext* pSaves = m_oScene.GetSavesContext())
        oRemoveCallback(pSaves->m_vRequestFinished, oSCallback::Bind<&oCQ1RootGs::OnSavesEvent>(this));
}

void oCQ1RootGs::Leave(const oSTime& a_rTime)
{
    // A saves load still running must not call a state that is gone.
    StopListeningToSaves();
    if (auto* pSaves = dynamic_cast<oCQ1SavesSceneContext*>(m_oScene.GetSavesContext()))
        if (oCQ1PlayerProfile* pProfile = pSaves->GetQ1Profile())
            pProfile->GetProgression().Unbind();
    if (oCQ1Game* pGame = dynamic_cast<oCQ1Game*>(GetGame()))
    {
        oCQ1KGameLifeCycle& rLife = pGame->GetLifeCycle();
        if (!oHasCommandLineArg("-cmdline"))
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
    if (m_bInstalled)
    {
        if (oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get())
            pBridge->DeactivateActions();
        oGetQ1FrontEndCalls() = oSQ1FrontEndCalls();
        oGetQ1LegacySceneMirror().Uninstall();
        oRemoveQ1ShadowBridge();
        oUninstallRemasterAssetBridge();
        oUninstallGameLayerFrontEndLinks();
        oUninstallLegacySounds();
        m_bInstalled = false;
    }
    if (oCBasicFModEventGo* pMusic = FindMenuMusic())
        (void)pMusic->Stop(true); // nothing of the music is read after it
    oCModalSystemMessageGs::oSModuleSettings& rMessages = oCModalSystemMessageGs::GetModuleSettings();
    if (rMessages.m_pShownUser == this)
    {
        rMessages.m_pShownUser = nullptr;
        rMessages.m_pfnShown = nullptr;
        rMessages.m_pOwnerScene = nullptr;
        rMessages.m_pParent = nullptr;
    }
    m_oRootLoadingScreen.Unload();
    m_oSavesLoadingScreen.Unload();
    m_oLevelLoadingScreen.Unload();
    // The HUD, its feed and the legacy texts go before the scene stops.
    oQ1LegacyTexts::ReleaseLegacyTexts();
    oQ1SteleFeed::Uninstall();
    oQ1HudFeed::Uninstall();
    if (oCQ1BasicHud::GetCurrent() == &m_oHud)
        oCQ1BasicHud::SetCurrent(nullptr);
    m_oHud.Release();
    if (m_oScene.IsStarted())
        m_oScene.Stop();
    // The save icon's UI level goes back before the scene's levels go: the
    // holder gives its load back to the level manager.
    m_oSaveIconHolder.UnloadWindowDesc();
    m_pSaveIconLabel = nullptr;
    // The root level first, then every level still loaded in the scene.
    if (m_pRootLevel)
    {
        (void)m_oScene.GetLevelManager().UnloadRecord(m_pRootLevel); // a teardown goes on
        m_pRootLevel = nullptr;
    }
    (void)m_oScene.GetLevelManager().UnloadAll(); // a teardown goes on
    m_oScene.Detach();
    if (oCQ1GameScene::GetCurrent() == &m_oScene)
        oCQ1GameScene::SetCurrent(nullptr);
    oCConsolesRootGs::Leave(a_rTime);
}

void oCQ1RootGs::OnChildPushed(const oSTime& a_rTime)
{
    oCConsolesRootGs::OnChildPushed(a_rTime);
    if (dynamic_cast<oCEngagementGs*>(GetChild()))
        m_bEngagementLogoPending = true;
}

void oCQ1RootGs::OnChildPopping(const oSTime& a_rTime)
{
    const bool bEngagement = dynamic_cast<oCEngagementGs*>(GetChild()) != nullptr;
    // The base: its engagement state ends the start-up (OnEngagementClosed,
    // phase 5); after that a child that leaves (the main menu's quit) ends
    // the root.
    oCConsolesRootGs::OnChildPopping(a_rTime);
    if (bEngagement)
        if (oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get())
            pBridge->RebuildActions();
}

void oCQ1RootGs::RestartToEngagement()
{
    oCConsolesRootGs::RestartToEngagement();
    m_eQ1State = oSQ1RootGsState::EngagementRestart;
}

void oCQ1RootGs::OnEngagementClosed()
{
    m_eQ1State = oSQ1RootGsState::SavesLoadNotStarted;
    m_oSavesLoadingScreen.Show(nullptr, false, 0.0f);
}

oCBasicFModEventGo* oCQ1RootGs::FindMenuMusic() const
{
    return dynamic_cast<oCBasicFModEventGo*>(m_oScene.FindGoByName(oCString("MAINMENU")));
}

void oCQ1RootGs::OnRootLevelLoadPoint(void* a_pUser, void*, oCGameLoadingScreen*)
{
    static_cast<oCQ1RootGs*>(a_pUser)->LoadRootLevel();
}

void oCQ1RootGs::LoadRootLevel()
{
    if (!m_pRootLevel)
        m_oScene.GetLevelManager().LoadLevel(oSFixedResourceRefs::RootLevel, m_pRootLevel, true);
    if (oCBasicFModEventGo* pMusic = FindMenuMusic())
    {
        pMusic->Start();
        pMusic->SetParameter("music_sequence", 0.0f);
    }
}

void oCQ1RootGs::OnRootLoadingFinished(void* a_pUser, oCGameLoadingScreen*)
{
    static_cast<oCQ1RootGs*>(a_pUser)->FinishRootLoading();
}

void oCQ1RootGs::FinishRootLoading()
{
    m_eQ1State = oSQ1RootGsState::ReadyForEngage;
    if (m_pRootSettings)
    {
        const oCLocalSentence* aTexts = m_pRootSettings->m_aoSentences;
        SetProfileDisconnectionTexts(SentenceText(aTexts[0]), SentenceText(aTexts[1]));
        SetPadDisconnectionTexts(SentenceText(aTexts[2]), SentenceText(aTexts[3]));
    }
    oCQ1Game* pGame = dynamic_cast<oCQ1Game*>(GetGame());
    if (pGame && !oHasCommandLineArg("-cmdline"))
    {
        // A running legacy game starts again from its game file.
        oCQ1KGameLifeCycle& rLife = pGame->GetLifeCycle();
        rLife.Start(&m_oScene, m_sLegacyRoot.Length() ? m_sLegacyRoot.GetText() : nullptr);
        // The legacy front end waits until a play state runs.
        rLife.SetPaused(true);
    }
    // A level run needs no engagement: the saves load at once.
    if (m_bLevelRun)
    {
        OnEngagementClosed();
        return;
    }
    SetUpEngagementScreens();
    SetReady(true);
}

void oCQ1RootGs::OnSavesLoadPoint(void* a_pUser, void*, oCGameLoadingScreen*)
{
    static_cast<oCQ1RootGs*>(a_pUser)->StartSavesLoad();
}

void oCQ1RootGs::StartSavesLoad()
{
    m_eQ1State = oSQ1RootGsState::SavesLoadWaiting;
    oCQ1SavesSceneContext* pSaves = dynamic_cast<oCQ1SavesSceneContext*>(m_oScene.GetSavesContext());
    if (!pSaves)
        return;
    if (!m_bSavesListening)
    {
        oSubscribeCallback(pSaves->m_vRequestFinished, this, &oSCallback::CallMethod<&oCQ1RootGs::OnSavesEvent, oCQ1RootGs>);
        m_bSavesListening = true;
    }
    // Members a stored file does not hold keep their defaults; a missing
    // file leaves fresh saves.
    pSaves->ResetPlayerProfile();
    pSaves->RestoreSettingsDefaults();
    pSaves->ClearSlots();
    pSaves->LoadAll();
    if (!m_bSavesLoadedOnce)
    {
        // The voices take the settings' language, and the menu music plays
        // on in its second part.
        m_bSavesLoadedOnce = true;
        oCBasicFModEventGo* pMusic = FindMenuMusic();
        if (pMusic && !pMusic->Stop(false))
            pMusic = nullptr; // a voice's end destroyed it
        if (const oCQ1SettingsProfile* pSettings = pSaves->GetQ1Settings())
            pSettings->ApplyVoiceLanguage();
        if (pMusic)
        {
            pMusic->Start();
            pMusic->SetParameter("music_sequence", 1.0f);
        }
    }
    // The achievements reach the platform's service while the state is
    // entered (a loaded profile binds its values again).
    if (oCQ1PlayerProfile* pProfile = pSaves->GetQ1Profile(); pProfile && !pProfile->GetProgression().IsBound())
        pProfile->GetProgression().Bind();
}

void oCQ1RootGs::OnSavesEvent(oSSaveRequest* a_pRequest)
{
    oCQ1SavesSceneContext* pSaves = dynamic_cast<oCQ1SavesSceneContext*>(m_oScene.GetSavesContext());
    if (!pSaves || !a_pRequest)
        return;
    const bool bLoadAll = a_pRequest->m_eKind == oESaveRequestKind::LoadAll;
    const bool bLoad = a_pRequest->m_eKind == oESaveRequestKind::Load;
    if (bLoad && a_pRequest->m_eTarget == oESaveTarget::Settings)
    {
        if (oCQ1SettingsProfile* pSettings = pSaves->GetQ1Settings())
            pSettings->ApplyAll();
        return;
    }
    const bool bSlotZero = bLoad && a_pRequest->m_eTarget == oESaveTarget::Slot && a_pRequest->m_iSlot == 0;
    if (!bLoadAll && !bSlotZero)
        return;
    if (bLoadAll)
    {
        // A settings or profile file that did not read is written afresh.
        if (!pSaves->GetSettingsRecord().m_bOk)
            pSaves->SaveSettings();
        if (!pSaves->GetProfileRecord().m_bOk)
            pSaves->SaveProfile();
        if (oCQ1SettingsProfile* pSettings = pSaves->GetQ1Settings())
            pSettings->ApplyAll();
    }
    if (m_oSavesLoadingScreen.IsActive())
        m_oSavesLoadingScreen.Finish();
    m_eQ1State = oSQ1RootGsState::MainMenu;
    // The main menu comes once, over nothing; a level run plays at once.
    if (!GetChild() && !GetPendingChild())
    {
        oCQ1Game* pGame = dynamic_cast<oCQ1Game*>(GetGame());
        if (m_bLevelRun && pGame && pGame->GetLifeCycle().IsStarted() && pGame->GetLifeCycle().IsAtChosenLevel())
        {
            // The legacy game already plays the chosen level.
            auto* pPlay = oMetaNew<oCQ1PlayGs>();
            pPlay->m_pScene = &m_oScene;
            pPlay->m_bKeepLegacyLevel = true;
            SetPendingChild(pPlay);
        }
        else
        {
            // On the "Menu" layer, as the engagement screen: the desktop
            // itself has no size and would clip the screen away.
            oCQ1MainMenuGs* pMenu = oMetaNew<oCQ1MainMenuGs>();
            pMenu->SetDescription(&m_oScene,
                                  oCResourceRef(oSStringRef("Ui"), oSStringRef("Menus\\MainMenu.level.ot"), nullptr),
                                  GameUiLayer(pGame, EngagementLayerIndex), DesktopRect(pGame));
            pMenu->SetExternalLoad(false);
            SetPendingChild(pMenu);
        }
    }
    StopListeningToSaves();
}

void oCQ1RootGs::ShowPadDisconnection(std::uintptr_t a_uValue)
{
    oCConsolesRootGs::ShowPadDisconnection(a_uValue);
    if (!GetMessageState())
        return;
    PauseMasterBus(true);
    m_bPadMessageShown = true;
}

oCModalSystemMessageGs* oCQ1RootGs::NewDisconnectionMessage()
{
    return oMetaNew<oCQ1ModalSystemMessageGs>();
}

void oCQ1RootGs::OnDisconnectionClosed()
{
    oCConsolesRootGs::OnDisconnectionClosed();
    oTellInputModeListeners();
    // The pad that went may have been the one the icons showed.
    if (oSQ1InputIcons* pIcons = GetInputIcons())
        pIcons->Refresh();
    PauseMasterBus(false);
    m_bPadMessageShown = false;
}

void oCQ1RootGs::ShowSaveIcon(bool a_bShow)
{
    oCUIWindow* pRoot = m_oSaveIconHolder.GetRootWindow();
    if (a_bShow)
    {
        if (pRoot)
            pRoot->SetVisible(true, true);
        m_oSaveIconHolder.Rebuild(DesktopRect(GetGame()));
        m_oSaveIconHolder.BringToFront();
        m_bSaveIconHideRequested = false;
        m_fSaveIconTime = SaveIconMinimumSeconds;
        return;
    }
    if (m_fSaveIconTime != 0.0f)
        m_bSaveIconHideRequested = true;
    else if (pRoot)
        pRoot->SetVisible(false, true);
}

void oCQ1RootGs::Update(const oSTime& a_rTime)
{
    oCConsolesRootGs::Update(a_rTime);
    UpdateInputMode();
}

void oCQ1RootGs::UpdateInputMode()
{
    const bool bPad = AnyKeyDownAndChanged(kuFirstPadKey, kuLastPadKey);
    const oSInputMouse& rMouse = oGetInputMouse();
    const bool bKeyboardMouse = AnyKeyDownAndChanged(kuFirstKeyboardKey, kuLastKeyboardKey) ||
                                AnyKeyDownAndChanged(kuFirstMouseKey, kuLastMouseKey) || rMouse.m_afDelta[0] != 0.0f ||
                                rMouse.m_afDelta[1] != 0.0f;
    const bool bMouseMode = oIsInputMouseMode();
    bool bNewMouseMode = bMouseMode;
    if (bMouseMode && bPad && !m_bPadActive)
        bNewMouseMode = false;
    else if (!bMouseMode && bKeyboardMouse && !m_bKeyboardMouseActive)
        bNewMouseMode = true;
    m_bPadActive = bPad;
    m_bKeyboardMouseActive = bKeyboardMouse;
    oSetCursorHiddenRequest(bNewMouseMode ? 0 : 1);
    if (bNewMouseMode != bMouseMode)
    {
        oSetInputMouseMode(bNewMouseMode);
        oTellInputModeListeners();
        // The icons follow the device in use: the keyboard's set in mouse
        // mode, the active pad's model (or the default pad set) otherwise.
        if (oSQ1InputIcons* pIcons = GetInputIcons())
        {
            pIcons->SetKeyboardActive(bNewMouseMode);
            pIcons->Refresh();
        }
    }
}

void oCQ1RootGs::UpdateFocus()
{
    if (m_bFocusInputPending)
    {
        m_bFocusInputPending = false;
        oGetActiveInputActions().SetModeBits(GameplayInputFlag, m_bFocused);
    }
    if (m_bFocusSoundPending)
    {
        m_bFocusSoundPending = false;
        // The pad-loss message keeps the sound paused until it closes.
        if (!m_bPadMessageShown)
        {
            // The legacy sounds and music through the front end's call.
            if (const oSQ1FrontEndCalls& rCalls = oGetQ1FrontEndCalls(); rCalls.m_pfnPauseAudioEvents)
                rCalls.m_pfnPauseAudioEvents(!m_bFocused);
            PauseMasterBus(!m_bFocused);
        }
    }
    const bool bFocused = oHasApplicationFocus();
    if (bFocused != m_bFocused)
    {
        m_bFocused = bFocused;
        m_bFocusInputPending = true;
        m_bFocusSoundPending = true;
    }
}

void oCQ1RootGs::UpdateStartup(const oSTime& a_rTime)
{
    switch (m_eQ1State)
    {
    case oSQ1RootGsState::RootSettingLoadNotStarted:
        if (GetPhase() == 3)
        {
            m_eQ1State = oSQ1RootGsState::RootSettingLoadStarted;
            m_oRootLoadingScreen.Show(nullptr, false, RootLoadingFadeSeconds);
        }
        break;
    case oSQ1RootGsState::RootSettingLoadStarted:
        m_oRootLoadingScreen.Update(a_rTime.m_fDelta);
        break;
    case oSQ1RootGsState::EngagementRestart:
        m_eQ1State = oSQ1RootGsState::ReadyForEngage;
        SetUpEngagementScreens();
        SetReady(true);
        break;
    case oSQ1RootGsState::SavesLoadNotStarted:
        m_eQ1State = oSQ1RootGsState::SavesLoadStarted;
        break;
    case oSQ1RootGsState::SavesLoadStarted:
        m_oSavesLoadingScreen.Update(a_rTime.m_fDelta);
        break;
    case oSQ1RootGsState::ReadyForEngage:
    case oSQ1RootGsState::SavesLoadWaiting:
    case oSQ1RootGsState::MainMenu:
        break;
    }
}

void oCQ1RootGs::UpdateSaveIcon(float a_fDelta)
{
    if (!(m_fSaveIconTime > 0.0f))
        return;
    m_fSaveIconTime = std::max(m_fSaveIconTime - a_fDelta, 0.0f);
    if (m_fSaveIconTime == 0.0f)
    {
        if (m_bSaveIconHideRequested)
        {
            m_bSaveIconHideRequested = false;
            if (oCUIWindow* pRoot = m_oSaveIconHolder.GetRootWindow())
                pRoot->SetVisible(false, true);
        }
        return;
    }
    // The dots run while the icon's time does.
    if (m_fSaveIconDotsTime >= 0.0f)
    {
        m_fSaveIconDotsTime = std::max(m_fSaveIconDotsTime - a_fDelta, 0.0f);
        if (m_fSaveIconDotsTime == 0.0f && m_pSaveIconLabel)
        {
            static const char* const s_apcDots[3] = {".", "..", "..."};
            m_pSaveIconLabel->SetText(s_apcDots[m_uSaveIconDots % 3]);
            m_uSaveIconDots = (m_uSaveIconDots + 1) % 3;
            m_fSaveIconDotsTime = SaveIconDotsSeconds;
        }
    }
}

void oCQ1RootGs::UpdateEngagementLogo()
{
    if (!m_bEngagementLogoPending)
        return;
    oCEngagementGs* pEngagement = dynamic_cast<oCEngagementGs*>(GetChild());
    if (pEngagement && !pEngagement->GetHolder().GetRootWindow())
        return;
    if (pEngagement)
        oQ1Menu::ShowLocalisedElement(pEngagement->GetHolder().GetRootWindow(), "LOGO");
    m_bEngagementLogoPending = false;
}

void oCQ1RootGs::PostUpdate(const oSTime& a_rTime)
{
    oCConsolesRootGs::PostUpdate(a_rTime);
    UpdateEngagementLogo();
    UpdateFocus();
    UpdateStartup(a_rTime);
    UpdateSaveIcon(a_rTime.m_fDelta);
    m_oScene.Frame(a_rTime);

    oCQ1Game* pGame = dynamic_cast<oCQ1Game*>(GetGame());
    oCQ1LevelFlow& rFlow = oCQ1LevelFlow::Get();
    if (pGame && pGame->GetLifeCycle().IsRunning() && rFlow.GetCurrentScene() == &m_oScene)
    {
        // The engine levels follow the legacy game's level and sector.
        rFlow.FollowLegacyGame(oCQ1KGameLifeCycle::GetLoadedLevel(), oCQ1KGameLifeCycle::GetCurrentSector());
        rFlow.Update(a_rTime.m_fDelta);
    }
    // The HUD feed follows the legacy game's values.
    if (pGame && pGame->GetLifeCycle().IsRunning() && oCQ1BasicHud::GetCurrent() == &m_oHud)
        oQ1HudFeed::RunFrame(a_rTime.m_fTotal, a_rTime.m_fDelta);
    if (m_bInstalled)
        oGetQ1LegacySceneMirror().Apply();
    // The look-switch action switches the look at any time.
    if (oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get(); m_bInstalled && pGame && pBridge)
        pBridge->OnLookSwitchAction(*pGame);
}
