#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/GameManager/KGameLanguage.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"

namespace
{
const CKTClassRegistration<CKTorvikGameManager> s_oTorvikGameManagerRegistration(12, 51);

CKInput* TorvikInput()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? dynamic_cast<CKInput*>(pPages->GetInputModule()) : nullptr;
}

void TorvikEnableInput(int a_iGroup, bool a_bOn)
{
    if (CKInput* pInput = TorvikInput())
        pInput->SetMappingEnabled(a_iGroup, a_bOn ? 1 : 0);
}
} // namespace

CKTorvikGameManager::CKTorvikGameManager()
{
    static const KStateEntry s_aTorvikStates[StateCount] = {
        {&CKTorvikGameManager::FrontEndState, 0},
        {&CKTorvikGameManager::LevelState, 0},
        {&CKTorvikGameManager::PauseState, 0},
        {&CKTorvikGameManager::MapState, 0},
    };
    m_States.m_pOwner = this;
    m_States.m_pEntries = s_aTorvikStates;
    m_States.m_uCount = StateCount;
    m_States.m_uCurrent = KStateTable::NoState;
}

CKTorvikGameManager::~CKTorvikGameManager() = default;

int CKTorvikGameManager::FrontEndState(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<CKTorvikGameManager*>(a_pOwner)->OnFrontEnd(a_iPhase, a_iArgument);
}

int CKTorvikGameManager::LevelState(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<CKTorvikGameManager*>(a_pOwner)->OnLevel(a_iPhase, a_iArgument);
}

int CKTorvikGameManager::PauseState(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<CKTorvikGameManager*>(a_pOwner)->OnPause(a_iPhase, a_iArgument);
}

int CKTorvikGameManager::MapState(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<CKTorvikGameManager*>(a_pOwner)->OnMap(a_iPhase, a_iArgument);
}

int CKTorvikGameManager::OnFrontEnd(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == KStateTable::PhaseEnter)
    {
        TorvikEnableInput(0, true);
        TorvikEnableInput(1, true);
        if (GetGameFlag(FlagOpeningFirst))
            RequestScreen(ScreenOpening);
        else if (GetGameFlag(FlagChapterSelectRun) || GetGameFlag(FlagToChapterSelect))
            RequestScreen(ScreenChapterSelect);
        else
            RequestScreen(ScreenMainMenu);
    }
    return ModeFrontEnd;
}

int CKTorvikGameManager::OnLevel(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == KStateTable::PhaseEnter)
    {
        RequestScreen(ScreenInGame);
        TorvikEnableInput(0, true);
        TorvikEnableInput(1, false);
    }
    else if (a_iPhase == KStateTable::PhaseUpdate)
        UpdateLevel();
    return ModeLevel;
}

int CKTorvikGameManager::OnPause(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == KStateTable::PhaseEnter)
    {
        RequestScreen(ScreenPause);
        if (m_pCurrentScreen)
            PauseLoop();
    }
    else if (a_iPhase == KStateTable::PhaseLeave && a_iArgument == ModeLevel)
        ResumeLoop();
    return ModePause;
}

int CKTorvikGameManager::OnMap(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == KStateTable::PhaseEnter)
    {
        TorvikEnableInput(0, true);
        TorvikEnableInput(1, true);
    }
    return ModeMap;
}

void CKTorvikGameManager::SetMode(int a_iMode)
{
    if (a_iMode < 0 || a_iMode >= StateCount || m_States.m_uCurrent == std::uint8_t(a_iMode))
        return;
    m_u32Mode = (m_u32Mode & ~3u) | std::uint32_t(a_iMode);
    SetStateWithCallbacks(m_States, std::uint8_t(a_iMode));
}

void CKTorvikGameManager::UpdateStates()
{
    if (m_States.m_uCurrent == KStateTable::NoState)
    {
        m_u32GameFlags &= ~(FlagLevelStart | FlagInGameShown);
        m_u32Mode &= ~3u;
        SetStateWithCallbacks(m_States, ModeFrontEnd);
        return;
    }
    const int iNext = m_States.Call(m_States.m_uCurrent, KStateTable::PhaseUpdate, 0);
    if (iNext != m_States.m_uCurrent)
        SetMode(iNext);
}

void CKTorvikGameManager::UpdateLevel() {}

void CKTorvikGameManager::RequestScreen(int a_iScreen)
{
    (void)a_iScreen;
}

void CKTorvikGameManager::Update(IKTime* a_pTime)
{
    UpdateBase(a_pTime);
    m_pTime = a_pTime;
    UpdateStates();
}

int CKTorvikGameManager::OnMessage(int a_iMessage, void* a_pParameter)
{
    if ((a_iMessage >> 8) != 0x53)
        return IKGameManager::OnMessage(a_iMessage, a_pParameter);
    return 1;
}

void CKTorvikGameManager::Start() {}

void CKTorvikGameManager::Restart() {}

void CKTorvikGameManager::Stop() {}

int CKTorvikGameManager::Init()
{
    const int iResult = InitBase();
    m_States.m_uCurrent = KStateTable::NoState;
    InitRecords();
    return iResult;
}

void CKTorvikGameManager::Shutdown()
{
    ShutdownBase();
    m_States.m_uCurrent = KStateTable::NoState;
    m_pFrontEndGroup = nullptr;
    m_pCurrentScreen = nullptr;
    m_pSoundList = nullptr;
}

int CKTorvikGameManager::StartGame()
{
    return StartGameBase(KPickStartLanguage());
}

int CKTorvikGameManager::GetCurrentLanguage() const
{
    return KCurrentLanguage();
}

void CKTorvikGameManager::SelectNextLevel() {}

void CKTorvikGameManager::NewGame()
{
    NewGameBase();
}

void CKTorvikGameManager::OpenLoadSave(bool a_bFlag)
{
    SetGameFlag(FlagLoadSaveArg, a_bFlag);
    RequestScreen(ScreenLoadSave);
    UpdateFade();
}

std::uint8_t CKTorvikGameManager::GetChosenSlot(bool a_bFlag, int* a_piSlot)
{
    (void)a_bFlag;
    if (a_piSlot)
        *a_piSlot = m_i32ChosenSlot;
    return GetGameFlag(FlagSlotChoiceOpen) ? 1 : 0;
}

void CKTorvikGameManager::BackToPreviousScreen(bool a_bFlag)
{
    (void)a_bFlag;
}

std::uint32_t CKTorvikGameManager::GetPlayerClass() const
{
    return CKTorvikPlayer::ClassWord;
}

IKGrpLeader* CKTorvikGameManager::GetHeroesGroup() const
{
    return dynamic_cast<IKGrpLeader*>(GetLevelObject(1));
}

CKTorvikPlayer* CKTorvikGameManager::GetCurrentPlayer() const
{
    return dynamic_cast<CKTorvikPlayer*>(GetPlayer(0));
}

KV3d CKTorvikGameManager::GetRespawnPoint() const
{
    IKGrpLeader* pHeroes = GetHeroesGroup();
    return pHeroes ? pHeroes->GetLeaderPosition() : KV3d();
}

int CKTorvikGameManager::GetChosenOutfit(int a_iWhich) const
{
    return GetHeroSkin(a_iWhich);
}

void CKTorvikGameManager::FadeTo(std::uint32_t a_uColour)
{
    (void)a_uColour;
}

void CKTorvikGameManager::FadeOutIn(std::uint32_t a_uColour)
{
    (void)a_uColour;
}

void CKTorvikGameManager::UpdateFade() {}

void CKTorvikGameManager::HideForPause() {}

void CKTorvikGameManager::RestoreAfterPause() {}

void CKTorvikGameManager::HideForCinematic() {}

void CKTorvikGameManager::ShowAfterCinematic() {}

void CKTorvikGameManager::FinishLevel(int a_iLevel)
{
    (void)a_iLevel;
}

void CKTorvikGameManager::CopyChapterValues() {}

void CKTorvikGameManager::PlaceHeroes() {}

void CKTorvikGameManager::PlaceCamera(IKBaseClass* a_pHeroNode)
{
    (void)a_pHeroNode;
}

bool CKTorvikGameManager::IsStartLevelInChapter(int a_iChapter) const
{
    (void)a_iChapter;
    return false;
}

void CKTorvikGameManager::ResetLevelServices() {}

void CKTorvikGameManager::ClearPlayerLevelState() {}
