/*
 * Shows a statistics panel over the world map and turns a pause key into the pause menu. Enter
 * loads the window, makes this selector the active one, swaps gameplay input for map input, then
 * binds and fills two panels, one for the Rome level and one for the other levels. The public
 * values are written from outside, and updates copy them into the bound panel while the selector
 * is not hidden, so the labels and icons need no change events. The map's end arrives through a
 * listener and requests the close. Leave undoes what Enter registered, and the destructor does so
 * when Leave has not run.
 */
#include "Game/FrontEnd/oCQ1LevelSelectorGs.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/Game/Texts/oCLocalSentence.h"
#include "Game/FrontEnd/oCQ1PauseMenuGs.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oCQ1RootSettingsGo.h"
#include "Game/World/oCQ1StelesProgression.h"
#include "Game/World/oQ1LookTransition.h"

#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1LevelSelectorGs, oCQ1LevelSelectorGs::ClassId, oCQ1StateMenu, oEMetaRoute::Virtual)

namespace
{
constexpr std::uint32_t SelectorLayerIndex = 2;
// Indexed by the medal value the steles return: 0 shows CHALLENGE_UNDISCOVERED, 1 bronze, 2 silver
// and 3 gold. The order must stay in step with those values.
constexpr const char* SelectorMedalNames[oCQ1LevelSelectorGs::MedalCount] = {"CHALLENGE_UNDISCOVERED", "CUP_BRONZE",
                                                                             "CUP_SILVER", "CUP_GOLD"};

// Returns the one shared slot by reference so that callers can assign it. Enter overwrites it,
// while Leave and the destructor clear it only if it still points at them, so an older selector
// cannot unregister a newer one.
oCQ1LevelSelectorGs*& ActiveSelector()
{
    static oCQ1LevelSelectorGs* s_pSelector = nullptr;
    return s_pSelector;
}

// Touches the window only when its state differs, because UpdatePanels asks for the same
// visibility again on every update. A null window, for an element that was not found, is skipped.
void SelectorShow(oCUIWindow* a_pWindow, bool a_bVisible, bool a_bAtOnce)
{
    if (a_pWindow && a_pWindow->IsVisible() != a_bVisible)
        a_pWindow->SetVisible(a_bVisible, a_bAtOnce);
}

// Compares first, so refilling the panel on every update sets a label only when its text has
// changed.
void SelectorSetText(oCUILabel* a_pLabel, const oCString& a_rsText)
{
    if (a_pLabel && a_pLabel->GetText() != a_rsText)
        a_pLabel->SetText(a_rsText.GetText());
}

void SelectorSetNumber(oCUILabel* a_pLabel, std::int32_t a_iValue)
{
    SelectorSetText(a_pLabel, oCString(std::to_string(a_iValue).c_str()));
}

oCUILabel* SelectorLabel(const oCUIWindow* a_pRoot, const char* a_pName)
{
    return dynamic_cast<oCUILabel*>(oQ1Menu::FindMenuElement(a_pRoot, a_pName));
}

// Hides a panel at once; a focus inside it is handed back.
void SelectorHideAtOnce(oCUIWindow* a_pPanel)
{
    if (!a_pPanel)
        return;
    if (a_pPanel->HasFocusWithin())
        oCUIWindow::ClearFocus();
    SelectorShow(a_pPanel, false, true);
}
} // namespace

// Covers a selector destroyed without Leave: the listener holds a raw pointer to it, and a map end
// arriving later would call into freed memory. After Leave m_bEntered is false and the removal is
// skipped.
oCQ1LevelSelectorGs::~oCQ1LevelSelectorGs()
{
    if (ActiveSelector() == this)
        ActiveSelector() = nullptr;
    if (m_bEntered)
        oQ1HudFeed::GetLevelSelectorClosedListeners().Remove(oQ1HudFeed::oSListener{this, &OnMapEnd});
}

oCQ1LevelSelectorGs* oCQ1LevelSelectorGs::GetActive()
{
    return ActiveSelector();
}

// Static so that it fits the listener list; the selector comes back through the user pointer, and
// the event's other values are ignored.
void oCQ1LevelSelectorGs::OnMapEnd(void* a_pUser, std::int32_t, std::int32_t, const void*)
{
    static_cast<oCQ1LevelSelectorGs*>(a_pUser)->RequestClose();
}

// Sets the two input modes in opposite directions, so gameplay and map input are never both on
// after this call.
void oCQ1LevelSelectorGs::SetMapInput(bool a_bOn)
{
    if (oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get())
        pBridge->m_bLevelSelectorMode = a_bOn;
    oSInputActionList& rInput = oGetActiveInputActions();
    rInput.SetModeBits(GameplayInputFlag, !a_bOn);
    rInput.SetModeBits(MapInputFlag, a_bOn);
}

void oCQ1LevelSelectorGs::Enter(const oSTime& a_rTime)
{
    oIGame* pGame = GetGame();
    oCQ1RootGs* pRootState = pGame ? oQ1Menu::FindRootState(pGame) : nullptr;
    // A scene given by the opener is kept. It has to be settled before the window is loaded, since
    // the load below is skipped without one.
    if (!m_pGameScene)
        m_pGameScene = pRootState ? &pRootState->GetScene() : oCQ1GameScene::GetCurrent();
    // A root window that is already there is kept, so entering again does not load a second one.
    if (!m_oHolder.GetRootWindow() && pGame && m_pGameScene)
    {
        oCUIWindow* pLayer = oQ1Menu::MenuLayer(pGame, SelectorLayerIndex);
        const oCIntRect oRect = oQ1Menu::MenuScreenRect(pGame);
        LoadWindowDesc(m_pGameScene,
                       oCResourceRef(oSStringRef("Ui"), oSStringRef("Menus\\LevelSelectorMenu.level.ot"), nullptr),
                       pLayer, oRect);
    }
    SetCursorMode(CursorShow);
    oCQ1StateMenu::Enter(a_rTime);
    m_bResult = false;
    ActiveSelector() = this;
    // Guarded so that a second Enter without a Leave between does not add the listener twice.
    if (!m_bEntered)
        oQ1HudFeed::GetLevelSelectorClosedListeners().Add(oQ1HudFeed::oSListener{this, &OnMapEnd});
    m_bEntered = true;
    SetMapInput(true);
    // Must come before FillPanel, which writes through the pointers stored here.
    FindPanels();
    FillPanel();
    m_bLookSwitched = false;
    if (oGetQ1LookTransition().m_bOriginalLookAsked)
        if (auto* pQ1Game = dynamic_cast<oCQ1Game*>(pGame))
        {
            pQ1Game->ToggleLook(true);
            // Remembers that the look was toggled here, so that Leave toggles it back only in that
            // case.
            m_bLookSwitched = true;
        }
}

void oCQ1LevelSelectorGs::BindPanel(oSPanel& a_rPanel)
{
    const oCUIWindow* pPanel = a_rPanel.m_pPanel;
    const oCUIWindow* pTitleFrame = oQ1Menu::FindMenuElement(pPanel, "TITLE_FRAME");
    const oCUIWindow* pTitle = oQ1Menu::FindMenuElement(pTitleFrame, "TITLE");
    // The TITLE label sits inside a window that is also called TITLE, hence the two lookups below
    // the frame.
    a_rPanel.m_pTitle = SelectorLabel(pTitle, "TITLE");
    a_rPanel.m_pStep = SelectorLabel(pTitleFrame, "NO_STEP");
    a_rPanel.m_pLaurelsFound = SelectorLabel(pPanel, "LAUREL_FOUND_NB");
    a_rPanel.m_pLaurelsMax = SelectorLabel(pPanel, "LAUREL_FOUND_MAX");
    const oCUIWindow* pChallenges = oQ1Menu::FindMenuElement(pPanel, "CHALLENGE_FRAME");
    static constexpr const char* apNames[ChallengeCount] = {"CHALLENGE_1", "CHALLENGE_2", "CHALLENGE_3"};
    for (std::int32_t i = 0; i < ChallengeCount; ++i)
    {
        a_rPanel.m_apChallenges[i] = oQ1Menu::FindMenuElement(pChallenges, apNames[i]);
        a_rPanel.m_apChallengeTitles[i] = SelectorLabel(a_rPanel.m_apChallenges[i], "CHALLENGE_TITLE");
    }
    a_rPanel.m_pNotification = oQ1Menu::FindMenuElement(pPanel, "NOTIFICATION");
}

void oCQ1LevelSelectorGs::FindPanels()
{
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    // Both panels start again from null pointers, so nothing survives from a window tree bound
    // earlier.
    m_oRomePanel = oSPanel();
    m_oPanel = oSPanel();
    m_oRomePanel.m_pPanel = oQ1Menu::FindMenuElement(pRoot, "LEVELSTATS_FRAME_ROME");
    m_oPanel.m_pPanel = oQ1Menu::FindMenuElement(pRoot, "LEVELSTATS_FRAME");
    BindPanel(m_oRomePanel);
    BindPanel(m_oPanel);
    SelectorShow(m_oRomePanel.m_pPanel, m_bRomeLevel && !m_bHidden, true);
    SelectorShow(m_oPanel.m_pPanel, !m_bRomeLevel && !m_bHidden, true);
    m_pBound = m_bRomeLevel ? &m_oRomePanel : &m_oPanel;
    m_pPauseInput = oQ1Menu::FindMenuElement(pRoot, "MENU_PAUSE_INPUT");
    // Counts the current level as already shown, or the first update could take it for a change
    // and hide the panels.
    m_iShownLevelIndex = m_iLevelIndex;
}

void oCQ1LevelSelectorGs::FillPanel()
{
    const oSPanel& rPanel = m_pBound ? *m_pBound : m_oPanel;
    SelectorSetText(rPanel.m_pTitle, m_sLevelName);
    SelectorSetNumber(rPanel.m_pStep, m_iStep);
    SelectorSetNumber(rPanel.m_pLaurelsFound, m_iLaurelsFound);
    SelectorSetNumber(rPanel.m_pLaurelsMax, m_iLaurelsAvailable);
    const oIGame* pGame = GetGame();
    const oCQ1RootGs* pRootState = pGame ? oQ1Menu::FindRootState(pGame) : nullptr;
    const oCQ1RootSettingsGo* pSettings = pRootState ? pRootState->GetRootSettings() : nullptr;
    const oCQ1StelesProgression* pSteles = m_pGameScene ? &m_pGameScene->GetSteles() : nullptr;
    // The level index is 0 to 5; the settings and the steles count levels
    // from 1.
    const std::int32_t iLevel = m_iLevelIndex >= 0 && m_iLevelIndex <= RomeLevel ? m_iLevelIndex + 1 : -1;
    // Rome's panel has two challenges to fill, the other three. As for iLevel, an index of 5 gives
    // 6, while 6 or a negative index gives -1, for which no medal is looked up and 0 is used.
    const std::int32_t iCount = m_bRomeLevel ? 2 : 3;
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        oCUIWindow* pChallenge = rPanel.m_apChallenges[i];
        const oCLocalSentence* pName = pSettings ? pSettings->GetLevelChallengeName(iLevel, i) : nullptr;
        SelectorSetText(rPanel.m_apChallengeTitles[i], pName ? oCString(pName->GetText()) : oCString());
        // A medal past gold shows as undiscovered.
        std::uint32_t uMedal = pSteles && iLevel > 0 ? pSteles->GetMedal(std::uint32_t(iLevel), std::uint32_t(i)) : 0;
        if (uMedal >= std::uint32_t(MedalCount))
            uMedal = 0;
        // Exactly one medal is asked to show: with uMedal 2, CUP_SILVER appears and the other
        // three are hidden.
        for (std::int32_t m = 0; m < MedalCount; ++m)
            SelectorShow(oQ1Menu::FindMenuElement(pChallenge, SelectorMedalNames[m]), std::uint32_t(m) == uMedal, false);
        const bool bAttack = pSettings && pSettings->IsMarkedLevelChallenge(iLevel, i);
        SelectorShow(oQ1Menu::FindMenuElement(pChallenge, "ICON_ATTACK"), bAttack, false);
        SelectorShow(oQ1Menu::FindMenuElement(pChallenge, "ICON_PARKOUR"), !bAttack, false);
    }
    SelectorShow(m_pPauseInput, m_bNotification, false);
    // Both panels get the notification state, so it is already right when the selector switches
    // from one to the other.
    SelectorShow(m_oPanel.m_pNotification, m_bNotification, false);
    SelectorShow(m_oRomePanel.m_pNotification, m_bNotification, false);
}

void oCQ1LevelSelectorGs::Update(const oSTime& a_rTime)
{
    oCQ1StateMenu::Update(a_rTime);
    // Checked before the keys are read, so a back key is not consumed while updates are held off.
    if (!MayUpdate())
        return;
    UpdatePanels(oQ1Menu::ConsumeBackKeys());
}

void oCQ1LevelSelectorGs::UpdatePanels(bool a_bPauseKey)
{
    if (m_bHidden)
    {
        SelectorShow(m_oPanel.m_pPanel, false, false);
        SelectorShow(m_oRomePanel.m_pPanel, false, true);
    }
    else if (m_bRomeLevel)
    {
        // Bound before FillPanel runs below, so the values go to the panel being shown. The other
        // panel vanishes at once, which keeps the two from overlapping during a fade.
        m_pBound = &m_oRomePanel;
        SelectorShow(m_oRomePanel.m_pPanel, true, false);
        SelectorShow(m_oPanel.m_pPanel, false, true);
    }
    else
    {
        m_pBound = &m_oPanel;
        SelectorShow(m_oPanel.m_pPanel, true, false);
        SelectorShow(m_oRomePanel.m_pPanel, false, true);
    }
    // Going from index 2 to 3, for example, hides both panels here, just after the block above
    // asked for one of them. FillPanel then writes the new figures out of sight, and the next
    // update finds the indexes equal and lets the panel appear.
    if (m_iLevelIndex != m_iShownLevelIndex)
    {
        // Both vanish at once; the one in use fades in again next update.
        m_iShownLevelIndex = m_iLevelIndex;
        SelectorHideAtOnce(m_oPanel.m_pPanel);
        SelectorHideAtOnce(m_oRomePanel.m_pPanel);
    }
    if (!m_bHidden)
        FillPanel();
    // A pause key pressed while the selector is hidden was already consumed by Update and is
    // dropped.
    if (!a_bPauseKey || m_bHidden)
        return;
    oIGame* pGame = GetGame();
    if (!pGame)
        return;
    auto* pPause = oMetaNew<oCQ1PauseMenuGs>();
    pPause->m_pGameScene = m_pGameScene;
    pPause->m_bKinematic = false;
    pPause->m_bFromMap = true;
    // A refused push leaves the new state with this method, which has to delete it.
    if (!pGame->PushState(pPause))
        oMetaDelete(pPause);
}

void oCQ1LevelSelectorGs::OnChildPushing(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPushing(a_rTime);
    // Before the state above enters, so that what it sets of the input
    // holds while it shows.
    SetMapInput(false);
}

void oCQ1LevelSelectorGs::OnChildPushed(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPushed(a_rTime);
    // Only the root window is hidden; the panels keep their pointers and contents, so
    // OnChildPopped just has to show the root again.
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(false, false);
}

void oCQ1LevelSelectorGs::OnChildPopped(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPopped(a_rTime);
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(true, false);
    SetMapInput(true);
}

void oCQ1LevelSelectorGs::Leave(const oSTime& a_rTime)
{
    // The pointers into the window tree are dropped before the base unloads that tree.
    m_oPanel = oSPanel();
    m_oRomePanel = oSPanel();
    m_pBound = nullptr;
    m_pPauseInput = nullptr;
    // The state menu reports the result and unloads the level.
    oCQ1StateMenu::Leave(a_rTime);
    if (m_bEntered)
        oQ1HudFeed::GetLevelSelectorClosedListeners().Remove(oQ1HudFeed::oSListener{this, &OnMapEnd});
    m_bEntered = false;
    if (ActiveSelector() == this)
        ActiveSelector() = nullptr;
    SetMapInput(false);
    // The flag decides rather than m_bOriginalLookAsked, which may have changed since Enter.
    if (m_bLookSwitched)
        if (auto* pQ1Game = dynamic_cast<oCQ1Game*>(GetGame()))
            pQ1Game->ToggleLook(true);
    m_bLookSwitched = false;
}
