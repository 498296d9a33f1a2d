/*
 * Runs the front end's first screen as two faces of one 2D menu, a blinking prompt and a list of
 * buttons, and ends with the game manager's routine for stopping the credits. Enter picks the face
 * from FlagMainMenuAsked, and UpdateScreen then tells them apart each frame by whether the prompt
 * is shown. Both faces drive the single fader m_oFader, so a change of face has to set it up
 * again. Validate turns the selected button into calls on the game manager or a value in
 * m_u8NextScreen, which a later UpdateScreen acts on. Enter must run before Leave, because Leave
 * writes back the colours Enter captured.
 */
#include "Legacy/Gameplay/Interface/CKHkInterfaceMain.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Gameplay/Interface/KInterfaceLinks.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/IKButton2d.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

namespace
{
// A namespace-scope object, so its constructor runs during static initialisation; no other code
// here refers to it by name.
const CKTClassRegistration<CKHkInterfaceMain> s_oMainRegistration(2, CKHkInterfaceMain::ClassId);

// The level the credits are not stopped in.
constexpr int MainCreditsKeptLevel = 9;
} // namespace

int CKHkInterfaceMain::DeclareSave(int a_iKind)
{
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    CKHkInterfaceBase::DeclareSave(a_iKind);
    if (m_pTitleSounds)
        m_pTitleSounds->DeclareSave(a_iKind);
    // The casts give the braced list one element type, without which the range-for does not
    // compile. Null members are skipped.
    for (IKNode2d* pNode : {m_pDecorA, m_pDecorB, static_cast<IKNode2d*>(m_pLoadGameButton),
                            static_cast<IKNode2d*>(m_pOptionsButton), static_cast<IKNode2d*>(m_pNewGameButton),
                            static_cast<IKNode2d*>(m_pCreditsButton), m_pDecorC, m_pDecorD, m_pPromptText,
                            m_pStartTextA, m_pStartTextB})
        if (pNode)
            pNode->DeclareSave(a_iKind);
    return 1;
}

int CKHkInterfaceMain::Save(IKFile* a_pFile, int a_iKind)
{
    // The base part goes first, and Load reads it first too. Kinds other than KSaveLevel add
    // nothing of this class after it.
    CKHkInterfaceBase::Save(a_pFile, a_iKind);
    if (a_iKind != KSaveLevel)
        return 1;
    // This order is the record's layout: a reference moved here must move in Load as well, or
    // later fields are read into the wrong members. DeclareSave walks the nodes in a different
    // order, which does not affect the record.
    for (IKBaseClass* pObject :
         {static_cast<IKBaseClass*>(m_pTitleSounds), static_cast<IKBaseClass*>(m_pDecorA),
          static_cast<IKBaseClass*>(m_pDecorB), static_cast<IKBaseClass*>(m_pNewGameButton),
          static_cast<IKBaseClass*>(m_pLoadGameButton), static_cast<IKBaseClass*>(m_pOptionsButton),
          static_cast<IKBaseClass*>(m_pCreditsButton), static_cast<IKBaseClass*>(m_pDecorC),
          static_cast<IKBaseClass*>(m_pDecorD), static_cast<IKBaseClass*>(m_pPromptText)})
        WriteRef(a_pFile, pObject);
    WriteRaw(a_pFile, m_fPromptBlinkSpeed);
    WriteRaw(a_pFile, m_fSelectionPulseSpeed);
    WriteRef(a_pFile, m_pStartTextA);
    WriteRef(a_pFile, m_pStartTextB);
    WriteRef(a_pFile, m_pQuitButton);
    WriteRaw(a_pFile, m_u32QuitTextId);
    return 1;
}

int CKHkInterfaceMain::Load(IKFile* a_pFile, int a_iKind)
{
    if (!CKHkInterfaceBase::Load(a_pFile, a_iKind))
        return 0;
    // Set before the kind test so that each successful base load leaves the id in place;
    // UpdateScreen compares m_u8NextScreen with it to detect a request.
    m_u8ScreenId = ScreenMain;
    if (a_iKind != KSaveLevel)
        return 1;
    // The && chain reads strictly left to right and stops at the first failure. Members after the
    // failing one then keep their earlier values, and the load returns 0.
    return ReadRef(a_pFile, m_pTitleSounds) && ReadRef(a_pFile, m_pDecorA) && ReadRef(a_pFile, m_pDecorB)
                   && ReadRef(a_pFile, m_pNewGameButton) && ReadRef(a_pFile, m_pLoadGameButton)
                   && ReadRef(a_pFile, m_pOptionsButton) && ReadRef(a_pFile, m_pCreditsButton)
                   && ReadRef(a_pFile, m_pDecorC) && ReadRef(a_pFile, m_pDecorD) && ReadRef(a_pFile, m_pPromptText)
                   && ReadRaw(a_pFile, m_fPromptBlinkSpeed) && ReadRaw(a_pFile, m_fSelectionPulseSpeed)
                   && ReadRef(a_pFile, m_pStartTextA) && ReadRef(a_pFile, m_pStartTextB)
                   && ReadRef(a_pFile, m_pQuitButton) && ReadRaw(a_pFile, m_u32QuitTextId)
               ? 1
               : 0;
}

int CKHkInterfaceMain::Prepare(int a_iKind)
{
    (void)a_iKind;
    HideMenu();
    return 1;
}

void CKHkInterfaceMain::ShowDecorations(bool a_bShow)
{
    for (IKNode2d* pNode : {m_pDecorA, m_pDecorB, m_pDecorC, m_pDecorD})
        a_bShow ? ShowNode(pNode) : HideNode(pNode);
}

void CKHkInterfaceMain::ShowStartTexts(bool a_bShow)
{
    for (IKNode2d* pNode : {m_pStartTextA, m_pStartTextB})
        a_bShow ? ShowNode(pNode) : HideNode(pNode);
}

// Takes the fader over for the selection pulse, starting at the selected colour and heading for
// the text colour. Both colours come from Enter, so it must have captured them first. A null menu
// only skips the selection.
void CKHkInterfaceMain::StartPulse(CContainer2d* a_pMenu)
{
    m_oFader.m_uTarget = m_u32TextColor;
    m_oFader.m_uCurrent = m_u32SelectedColor;
    m_oFader.m_fSpeed = m_fSelectionPulseSpeed;
    if (a_pMenu)
        a_pMenu->SelectAt(0);
    SetSelectedColour(m_pLoadGameButton, m_oFader.m_uCurrent);
}

// Leaves the prompt alone: callers hide it themselves, and must, since UpdateScreen treats a shown
// prompt as the title face.
void CKHkInterfaceMain::ShowMenuState(CContainer2d* a_pMenu)
{
    for (IKNode2d* pNode : {static_cast<IKNode2d*>(m_pOptionsButton), static_cast<IKNode2d*>(m_pLoadGameButton),
                            static_cast<IKNode2d*>(m_pCreditsButton), static_cast<IKNode2d*>(m_pNewGameButton)})
        ShowNode(pNode);
    ShowDecorations(true);
    ShowNode(m_pQuitButton);
    ShowStartTexts(false);
    (void)a_pMenu;
}

void CKHkInterfaceMain::Enter()
{
    if (m_i32MenuIndex == -1)
        return;
    CKTorvikGameManager* pManager = GetGameManager();
    // Without a manager the flags count as 0, which leads to the button face with the ordinary
    // blink target.
    const std::uint32_t uFlags = pManager ? pManager->m_u32GameFlags : 0;
    FetchInputMap();
    EnableInputGroup(MenuGroup, true);
    EnableInputGroup(GameplayGroup, true);
    // Captured before the pulse or blink changes them. One button stands for the others: Leave
    // applies these two colours to the options, load-game and new-game buttons alike.
    m_u32SelectedColor = GetSelectedColour(m_pNewGameButton);
    m_u32TextColor = GetTextColour(m_pOptionsButton);
    m_u32PromptColor = GetTextColour(m_pPromptText);
    m_oFader.m_uCurrent = GetTextColour(m_pPromptText);
    m_oFader.m_fSpeed = m_fPromptBlinkSpeed;
    // The ordinary target is the prompt's own colour with alpha 0, so only the alpha fades:
    // 0xFF804020 heads for 0x00804020. With the bonus already given, the target is BonusBlinkLow
    // instead.
    m_oFader.m_uTarget =
        uFlags & CKTorvikGameManager::FlagUnlockAll ? BonusBlinkLow : m_u32PromptColor & ~AlphaMask;
    m_u8NextScreen = ScreenMain;
    CContainer2d* pMenu = GetMenu();
    if (pMenu)
        pMenu->EnableWrap();
    // The title face: the menu is shown but its buttons are hidden. SwitchInputGroups is not
    // called here; UpdateTitle does that when the start action arrives.
    if (uFlags & CKTorvikGameManager::FlagMainMenuAsked)
    {
        ShowMenu();
        ShowNode(m_pPromptText);
        for (IKNode2d* pNode : {static_cast<IKNode2d*>(m_pCreditsButton), static_cast<IKNode2d*>(m_pOptionsButton),
                                static_cast<IKNode2d*>(m_pLoadGameButton), static_cast<IKNode2d*>(m_pNewGameButton)})
            HideNode(pNode);
        ShowDecorations(false);
        ShowStartTexts(false);
        HideNode(m_pQuitButton);
        return;
    }
    SwitchInputGroups(true);
    HideNode(m_pPromptText);
    ShowMenuState(pMenu);
    ShowMenu();
    StartPulse(pMenu);
}

void CKHkInterfaceMain::Leave()
{
    if (m_i32MenuIndex == -1)
        return;
    // Undoes whatever point the pulse had reached, so the next Enter captures the resting colours
    // and not a half-faded one.
    for (IKButton2d* pButton : {m_pOptionsButton, m_pLoadGameButton, m_pNewGameButton})
    {
        SetSelectedColour(pButton, m_u32SelectedColor);
        SetTextColour(pButton, m_u32TextColor);
    }
    SetTextColour(m_pPromptText, m_u32PromptColor);
    ShowStartTexts(false);
    HideMenu();
}

void CKHkInterfaceMain::UpdateScreen(IKTime* a_pTime)
{
    if (m_i32MenuIndex == -1)
        return;
    // UpdateTitle and Validate use the manager without a test of their own and rely on this
    // return.
    CKTorvikGameManager* pManager = GetGameManager();
    if (!pManager)
        return;
    // 1. While the credits run only the back action counts.
    if (pManager->m_u8StateFlags & CKTorvikGameManager::StateCredits)
    {
        if (IsPressed(ActionBack))
            pManager->StopCredits();
        // Leaving here also holds back a screen request: one stored in m_u8NextScreen waits until
        // StateCredits is cleared.
        return;
    }
    // 2. A requested screen once no fade runs (2 only hides the menu).
    if (!(pManager->m_u32GameFlags & CKTorvikGameManager::FlagFade) && m_u8NextScreen != m_u8ScreenId)
    {
        HideMenu();
        if (m_u8NextScreen != ScreenLoadSave)
            SendGoTo(m_u8NextScreen);
    }
    CContainer2d* pMenu = GetMenu();
    if (IsShown(m_pPromptText))
        UpdateTitle(a_pTime);
    else
        UpdateMenu(pMenu);
    // 5. The selected button's colour pulse.
    IKButton2d* pSelected = pMenu ? pMenu->GetSelectedChild() : nullptr;
    if (!pSelected)
        return;
    // Runs after the face's own update, so a selection changed in this frame is coloured at once.
    // On reaching one end, the target flips to the other, between the text and selected colours.
    SetSelectedColour(pSelected, MoveColorTowards(m_oFader, FrameDelta(a_pTime)));
    if (m_oFader.m_uCurrent == m_oFader.m_uTarget)
        m_oFader.m_uTarget = m_oFader.m_uTarget == m_u32TextColor ? m_u32SelectedColor : m_u32TextColor;
}

void CKHkInterfaceMain::UpdateTitle(IKTime* a_pTime)
{
    CKTorvikGameManager* pManager = GetGameManager();
    const CKInputDico* pHeroMap = FindInputMap(HeroMapName, 0);
    // Start is tested first, so when both actions arrive in one frame the bonus is not given.
    if (ActionState(pHeroMap, HeroActionStart) != 0)
    {
        // The title's scene gives way to the menu's.
        if (pManager->m_pFrontEndScene && pManager->m_pFrontEndScene->IsRunning())
            pManager->m_pFrontEndScene->Stop();
        if (pManager->m_pFrontEndSceneAlt && !pManager->m_pFrontEndSceneAlt->IsRunning())
            pManager->m_pFrontEndSceneAlt->Start();
        PlayFrontEndSound(1);
        SwitchInputGroups(true);
        HideNode(m_pPromptText);
        ShowNode(m_pOptionsButton);
        // With the flag cleared, the next Enter goes straight to the buttons. Validate sets it
        // again when a game starts, which brings the title back.
        pManager->m_u32GameFlags &= ~CKTorvikGameManager::FlagMainMenuAsked;
        ShowMenuState(GetMenu());
        StartPulse(GetMenu());
    }
    else if (ActionState(pHeroMap, HeroActionBonus) == BonusPressed
             && !(pManager->m_u32GameFlags & CKTorvikGameManager::FlagUnlockAll))
    {
        PlayTitleJingle();
        pManager->m_u32GameFlags |= CKTorvikGameManager::FlagUnlockAll;
        m_oFader.m_uTarget = BonusBlinkHigh;
    }
    // The prompt blinks: its alpha goes to the target's, which then turns.
    SetTextColour(m_pPromptText, MoveColorTowards(m_oFader, FrameDelta(a_pTime)));
    // Flips the target's alpha between 0 and 255 and keeps its colour: 0x000000FF is below
    // AlphaMask and becomes 0xFF0000FF, which in turn becomes 0x000000FF. The comparison relies on
    // targets having alpha 0 or 255.
    if (m_oFader.m_uCurrent == m_oFader.m_uTarget)
        m_oFader.m_uTarget = (m_oFader.m_uTarget & ~AlphaMask) | (m_oFader.m_uTarget < AlphaMask ? AlphaMask : 0u);
}

void CKHkInterfaceMain::PlayTitleJingle()
{
    KPlayListSoundUnlessPlaying(m_pTitleSounds, 0);
}

void CKHkInterfaceMain::UpdateMenu(CContainer2d* a_pMenu)
{
    // A non-zero result from StepMenu makes the validate action count for nothing in that frame.
    if (!StepMenu(a_pMenu) && IsPressed(ActionValidate))
        Validate(a_pMenu);
}

void CKHkInterfaceMain::Validate(CContainer2d* a_pMenu)
{
    CKTorvikGameManager* pManager = GetGameManager();
    IKButton2d* pSelected = a_pMenu ? a_pMenu->GetSelectedChild() : nullptr;
    PlayFrontEndSound(1);
    if (!pSelected)
        return;
    // Replaces the low four bits and keeps the high four: 0x31 with StartMap (7) gives 0x37. The
    // level must stay within 0 to 15 or it would spill into the kept bits.
    const auto StartSelector = [pManager](std::uint8_t a_uLevel) {
        pManager->m_u8StartSelector = std::uint8_t((pManager->m_u8StartSelector & 0xF0u) | a_uLevel);
    };
    if (pSelected == m_pLoadGameButton)
    {
        // A non-zero result leaves the menu as it was, with no flag set and no level chosen.
        if (KLoadSavedGame(pManager) != 0)
            return;
        pManager->m_u32GameFlags |= CKTorvikGameManager::FlagMainMenuAsked;
        ShowStartTexts(true);
        for (IKNode2d* pNode : {static_cast<IKNode2d*>(m_pNewGameButton), static_cast<IKNode2d*>(m_pLoadGameButton),
                                static_cast<IKNode2d*>(m_pOptionsButton)})
            HideNode(pNode);
        ShowDecorations(false);
        HideNode(m_pCreditsButton);
        const auto* pPlayer = dynamic_cast<const CKTorvikPlayer*>(pManager->GetPlayer(0));
        // Converts the player's whole minutes to seconds, so 90 gives 5400. A missing player, or
        // one of another type, gives 0.
        pManager->m_f32PlayTime = float(pPlayer ? pPlayer->m_uPlayMinutes : 0u) * 60.0f;
        StartSelector(StartMap);
        pManager->SelectNextLevel();
    }
    else if (pSelected == m_pOptionsButton)
    {
        PlayFrontEndSound(1);
        m_u8NextScreen = ScreenOption;
    }
    else if (pSelected == m_pNewGameButton)
    {
        pManager->NewGame();
        pManager->m_u32GameFlags |= CKTorvikGameManager::FlagMainMenuAsked;
        ShowStartTexts(true);
        for (IKNode2d* pNode : {static_cast<IKNode2d*>(m_pNewGameButton), static_cast<IKNode2d*>(m_pLoadGameButton),
                                static_cast<IKNode2d*>(m_pOptionsButton), static_cast<IKNode2d*>(m_pCreditsButton)})
            HideNode(pNode);
        ShowDecorations(false);
        HideNode(m_pQuitButton);
        // The flag is read after NewGame, so its value following that call decides between the map
        // and chapter 1.
        StartSelector(pManager->m_u32GameFlags & CKTorvikGameManager::FlagUnlockAll ? StartMap : StartChapterOne);
        pManager->SelectNextLevel();
        m_u8NextScreen = ScreenNone;
    }
    else if (pSelected == m_pCreditsButton)
    {
        for (IKNode2d* pNode : {static_cast<IKNode2d*>(m_pNewGameButton), static_cast<IKNode2d*>(m_pLoadGameButton),
                                static_cast<IKNode2d*>(m_pOptionsButton), static_cast<IKNode2d*>(m_pCreditsButton)})
            HideNode(pNode);
        ShowDecorations(false);
        HideMenu();
        pManager->StartCredits();
        PlayFrontEndSound(1);
        m_u8NextScreen = NextCredits;
    }
    else if (pSelected == m_pQuitButton)
    {
        // Any answer other than AnswerYes leaves the menu open and unchanged.
        if (AskQuestion(std::int32_t(m_u32QuitTextId)) == AnswerYes)
            pManager->RequestQuit();
    }
}

// Called from UpdateScreen on the back action. Clearing StateCredits is what lets that method get
// past its early return and handle the waiting screen request.
void CKTorvikGameManager::StopCredits()
{
    // In this level the call changes nothing: the credits menu stays, both state bits keep their
    // values and the end event is not set.
    if (GetLevelNumber() == MainCreditsKeptLevel)
        return;
    CKHkInterfaceBase::HideNode(CKHkInterfaceBase::GetMenuAt(m_i32CreditsMenu));
    m_u8StateFlags &= std::uint8_t(~(StateCredits | StateCreditsPageShown));
    KSetEventFlag(m_u16CreditsEndEvent);
}
