/*
 * Runs the pause menu as a game state above a level or the map. Enter stops gameplay input, the
 * scene and, outside the map, the game clock, then builds the entries from the loaded window;
 * Leave hands these back and drops the window pointers. Clicks and navigation meet in Press, which
 * closes the menu, queues a sub-menu as the pending child, or pushes a state such as a message box
 * whose answer returns through a static callback. Closing by Start, Cancel or the back prompt is
 * held off until the first navigation update has passed.
 */
#include "Game/FrontEnd/oCQ1PauseMenuGs.h"

#include "Kernel/Math/oCColor.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCGameLayerMapLink.h"
#include "Game/FrontEnd/oCQ1DifficultySelectMenuGs.h"
#include "Game/FrontEnd/oCQ1GameOptionsMenuGs.h"
#include "Game/FrontEnd/oCQ1ModalSystemMessageGs.h"
#include "Game/FrontEnd/oCQ1MainMenuGs.h"
#include "Game/FrontEnd/oCQ1PlayGs.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oCQ1TutorialGs.h"
#include "Game/FrontEnd/oGameLayerFrontEndLinks.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"

#include <cstring>
#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1PauseMenuGs, oCQ1PauseMenuGs::ClassId, oCQ1StateMenu, oEMetaRoute::Virtual)

const char* const oCQ1PauseMenuGs::EntryNames[EntryCount] = {
    "BT_RESUME",     "BT_COMBOS",  "BT_COLLECTION",  "BT_OPTIONS", "BT_DIFFICULTY",
    "BT_GIVE_UP",    "BT_QUIT_TO_MAP", "BT_TUTORIAL", "BT_QUIT"};

namespace
{
constexpr std::uint32_t PauseMenuLayerIndex = 2;
// The combo and collection menus, made by their class identifiers.
constexpr std::uint32_t ComboMenuClassId = 0x1340926D;
constexpr std::uint32_t CollectionMenuClassId = 0x13409350;
// The common text "MenuText_ReturnToMap".
constexpr std::uint32_t ReturnToMapTextKey = 73;
constexpr int PauseMapLevel = 7;
// DrawFocused pairs these with the entry's "BG": dark text while the background is shown, white
// text while it is hidden.
const oCColor PauseFocusedText{0.17f, 0.17f, 0.17f, 1.0f};
const oCColor PauseUnfocusedText{1.0f, 1.0f, 1.0f, 1.0f};
// LayoutButtons walks this list with a fixed count of 3, so its array and loop must change
// together with the names here.
const char* const PauseGroupNames[] = {"NAV_ZONE_SUB_LAYOUT_RESUME", "NAV_ZONE_SUB_LAYOUT_OPTIONS",
                                  "NAV_ZONE_SUB_LAYOUT_QUIT"};

// A mode object alone is not a running challenge: it must also have left StateIdle. Without a mode
// the answer is false.
bool HudFeedChallengeRunning()
{
    const oSQ1GameMode* pMode = oQ1HudFeed::GetGameMode();
    return pMode && pMode->m_iState != oSQ1GameMode::StateIdle;
}

// Does nothing when the running game is not an oCQ1Game, since the cast then gives null.
void LegacyQuitToMap(oCQ1PauseMenuGs* a_pMenu)
{
    if (auto* pGame = dynamic_cast<oCQ1Game*>(a_pMenu->GetGame()))
        pGame->GetLifeCycle().ChangeLegacyLevel(PauseMapLevel, 0);
}

// Builds a state from its registered identifier, so its class need not be included here. An
// unknown identifier gives null, which passes through the callers' dynamic_cast and leaves the
// press without effect. The static_cast checks nothing, so the identifier must name a game state
// class.
oIGameState* PauseNewStateOfClass(std::uint32_t a_uClassId)
{
    oIMetaClass* pClass = oFindMetaClassById(a_uClassId);
    return pClass ? static_cast<oIGameState*>(pClass->CreateInstance()) : nullptr;
}

// The width a button frame needs: its label's insets plus its text width
// (at least the label's smallest width, at most its largest when it has
// one); 0 without a label.
std::int64_t PauseNeededWidth(const oCUIWindow* a_pEntry)
{
    auto* pLabel = a_pEntry ? a_pEntry->FindTypedDescendant<oCUILabel>("LABEL") : nullptr;
    if (!pLabel)
        return 0;
    // Measured before m_iContentWidth is read, because SetupEntries may just have replaced the
    // resume label's text.
    pLabel->UpdateContentSize();
    // The largest width is applied last and wins over the smallest. With a text of 180, limits 100
    // and 150 and insets of 10 on each side, the result is 10 + 150 + 10 = 170; with no largest
    // width it is 200.
    std::int64_t iText = std::max<std::int64_t>(pLabel->m_iContentWidth, pLabel->m_iMinWidth);
    if (pLabel->m_iMaxWidth > 0)
        iText = std::min<std::int64_t>(iText, pLabel->m_iMaxWidth);
    return std::int64_t(pLabel->m_aiSpacings[oCUIWindow::SideLeft]) + iText + pLabel->m_aiSpacings[oCUIWindow::SideRight];
}

// Brings 64-bit sums back to a window size: a negative value becomes 0 and anything above
// INT32_MAX becomes INT32_MAX, so the narrowing cannot wrap.
std::int32_t PauseClamp32(std::int64_t a_iValue)
{
    return std::int32_t(std::clamp<std::int64_t>(a_iValue, 0, INT32_MAX));
}

// The button frames of a group: its children holding a "BUTTON", and those
// of a nested "CENTER_BUTTONS".
template <class F>
void PauseForEachButtonFrame(oCUIWindow* a_pGroup, F&& a_fnVisit)
{
    // A group the window lacks arrives here as null and simply has no frames to visit.
    if (!a_pGroup)
        return;
    for (oCUIWindow* pChild : a_pGroup->GetChildren())
    {
        // The name is tested first, so the "CENTER_BUTTONS" container is opened up and not visited
        // as a frame itself.
        if (pChild->GetName() == "CENTER_BUTTONS")
            PauseForEachButtonFrame(pChild, a_fnVisit);
        else if (pChild->FindChild("BUTTON"))
            a_fnVisit(pChild);
    }
}
} // namespace

// Both hooks are replaceable function pointers and may be null: SetupEntries then takes it that no
// challenge runs, and an accepted quit to the map only closes the menu.
bool (*oCQ1PauseMenuGs::s_pfnChallengeRunning)() = &HudFeedChallengeRunning;
void (*oCQ1PauseMenuGs::s_pfnQuitToMap)(oCQ1PauseMenuGs*) = &LegacyQuitToMap;

// Accepts EntryCount, which EntryOfButton returns for an unknown button, and answers null for it,
// so callers need no range check of their own.
oCUIWindow* oCQ1PauseMenuGs::GetEntry(EEntry a_eEntry) const
{
    return a_eEntry >= 0 && a_eEntry < EntryCount ? m_apEntries[a_eEntry] : nullptr;
}

oCUIGameButton* oCQ1PauseMenuGs::GetButton(EEntry a_eEntry) const
{
    return a_eEntry >= 0 && a_eEntry < EntryCount ? m_apButtons[a_eEntry] : nullptr;
}

bool oCQ1PauseMenuGs::IsEntryShown(EEntry a_eEntry) const
{
    return a_eEntry >= 0 && a_eEntry < EntryCount && m_abShown[a_eEntry];
}

void oCQ1PauseMenuGs::Enter(const oSTime& a_rTime)
{
    oIGame* pGame = GetGame();
    // The description is set before the base Enter, and the window tree is looked up only after
    // it.
    oQ1Menu::LoadMenuDesc(*this, pGame, PauseMenuLayerIndex, "Menus\\PauseMenu.level.ot");
    oCQ1StateMenu::Enter(a_rTime);
    m_bResult = false;
    SetCursorMode(0);
    // Cleared before any button is bound, so a click on the resume entry that comes ahead of the
    // first navigation update finds it false and leaves the menu open.
    m_bStarted = false;
    m_bBackPressed = false;
    // No gameplay input under the menu.
    oSInputActionList& rInput = oGetActiveInputActions();
    if (rInput.m_uModeMask & oCQ1RootGs::GameplayInputFlag)
        rInput.SetModeBits(oCQ1RootGs::GameplayInputFlag, false);
    if (m_pGameScene && !m_pGameScene->IsPaused())
        m_pGameScene->SetPaused(true);
    // Remembers whether this menu stopped the clock. Leave restarts the clock only in that case,
    // so opening from the map leaves it alone both ways.
    m_bPausedClock = false;
    if (!m_bFromMap)
        if (auto* pQ1Game = dynamic_cast<oCQ1Game*>(pGame))
        {
            pQ1Game->GetLifeCycle().SetPaused(true);
            m_bPausedClock = true;
        }
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    // Built for the kinematic variant too; m_bKinematic only decides which of the two frames is
    // made visible.
    BuildStandardFrame();
    if (oCUIWindow* pStandard = oQ1Menu::FindMenuElement(pRoot, "STANDARD_FRAME"); pStandard && !m_bKinematic)
        pStandard->SetVisible(true, true);
    if (oCUIWindow* pKinematic = oQ1Menu::FindMenuElement(pRoot, "KINEMATIC_FRAME"); pKinematic && m_bKinematic)
        pKinematic->SetVisible(true, true);
    oQ1Menu::SetupTitleFrame(m_pTitleFrame, pRoot, true);
    // Leave clears this flag under the same test, so m_bFromMap must keep its value while the menu
    // is open.
    if (m_bFromMap)
        oQ1HudFeed::GetFlags().m_bMapPause = true;
}

// The order of steps matters. SetupEntries settles which entries are visible and what their labels
// say, LayoutButtons measures and stacks the result, and only then are the links resolved and the
// first focus given.
void oCQ1PauseMenuGs::BuildStandardFrame()
{
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    oCUIWindow* pStandard = oQ1Menu::FindMenuElement(pRoot, "STANDARD_FRAME");
    m_pMenu = dynamic_cast<oCUINavigableZone*>(oQ1Menu::FindMenuElement(pStandard, "MENU"));
    m_pCenterButtons = oQ1Menu::FindMenuElement(pStandard, "CENTER_BUTTONS");
    // The groups are shown before the layout, which stacks the menu's visible children.
    for (const char* pGroup : PauseGroupNames)
        if (oCUIWindow* pWindow = oQ1Menu::FindMenuElement(m_pMenu, pGroup))
            pWindow->SetVisible(true, true);
    SetupEntries();
    m_oPrompts.Init(oQ1Menu::FindMenuElement(pRoot, "BOTTOM_FRAME"));
    // The prompt receives the flag's address. UpdateNavigation polls and clears the flag, so a
    // back click closes the menu from the update and not from inside the click.
    m_oPrompts.BindBack(&m_bBackPressed);
    if (m_oPrompts.m_pSelectButton)
        m_oPrompts.m_pSelectButton->AddClickDelegate(oSCallback::Bind<&oCQ1PauseMenuGs::OnSelectPressed>(this));
    LayoutButtons();
    if (m_pMenu)
        m_pMenu->ResolveLinks();
    // The resume entry takes the first focus.
    if (auto* pZone = m_pMenu)
    {
        oCUINavigable* pPreferred = nullptr;
        // Climbs from each navigable through its parents, so one nested anywhere inside the resume
        // entry matches. The first match stays, because the inner loop no longer runs once
        // pPreferred is set. A missing resume entry is null and equals no window, so FocusFirst
        // then receives null.
        for (oCUINavigable* pNavigable : pZone->GetNavigables())
            for (const oCUIWindow* pWindow = pNavigable; !pPreferred && pWindow; pWindow = pWindow->GetParent())
                if (pWindow == m_apEntries[Resume] || pWindow == m_apButtons[Resume])
                    pPreferred = pNavigable;
        pZone->FocusFirst(pPreferred);
    }
    if (m_bShowMainBackground)
        oQ1Menu::ApplyMenuBackground(oQ1Menu::FindMenuElement(pRoot, "MAIN_BG"), m_rBackground);
    if (oCUIWindow* pCenter = oQ1Menu::FindMenuElement(pStandard, "CENTER_FRAME"))
    {
        // Hiding first makes the next call a real change from hidden to visible, even if the frame
        // was already showing.
        pCenter->SetVisible(false, true);
        pCenter->SetVisible(true, false);
    }
    // Centres vertically and keeps x: in a parent 600 high, a block 240 high goes to (600 - 240) /
    // 2 = 180.
    if (m_pCenterButtons)
        if (const oCUIWindow* pParent = m_pCenterButtons->GetParent())
            m_pCenterButtons->SetPosition(m_pCenterButtons->m_iX, (pParent->m_iHeight - m_pCenterButtons->m_iHeight) / 2);
}

// Finds each entry's window and button and decides whether it is offered. In a level with a
// challenge running only the collection is hidden; on the map without a challenge, giving up and
// quitting to the map are hidden. The challenge is asked about once, so the entries do not follow
// one that ends while the menu is open.
void oCQ1PauseMenuGs::SetupEntries()
{
    const bool bChallenge = s_pfnChallengeRunning && s_pfnChallengeRunning();
    // The index serves both as an EEntry value and as a position in EntryNames, so the names must
    // stay in the order of the enum.
    for (std::int32_t i = 0; i < EntryCount; ++i)
    {
        m_apEntries[i] = oQ1Menu::FindMenuElement(m_pMenu, EntryNames[i]);
        m_apButtons[i] = m_apEntries[i] ? m_apEntries[i]->FindTypedDescendant<oCUIGameButton>("BUTTON") : nullptr;
        bool bShown = true;
        if (i == Collection)
            bShown = m_bFromMap;
        else if (i == GiveUp)
            bShown = bChallenge;
        else if (i == QuitToMap)
            bShown = !m_bFromMap;
        // Recorded before the window is checked: the flag tells whether the rules offer the entry,
        // not whether the window contains it.
        m_abShown[i] = bShown;
        oCUIWindow* pEntry = m_apEntries[i];
        if (!pEntry)
            continue;
        if (!bShown)
        {
            // Out of the navigation: hidden and disabled (with its button
            // for the two that act on a press).
            pEntry->SetVisible(false, false);
            pEntry->SetEnabled(false);
            if ((i == GiveUp || i == QuitToMap) && m_apButtons[i])
                m_apButtons[i]->SetEnabled(false);
            // Skips the delegates, so a hidden entry's button does not report to this menu; Press
            // tests m_abShown as well.
            continue;
        }
        pEntry->SetVisible(true, true);
        pEntry->SetEnabled(true);
        if (oCUIGameButton* pButton = m_apButtons[i])
        {
            pButton->SetEnabled(true);
            pButton->AddClickDelegate(oSCallback::Bind<&oCQ1PauseMenuGs::OnEntryPressed>(this));
            pButton->AddFocusDelegate(oSCallback::Bind<&oCQ1PauseMenuGs::OnEntryFocused>(this));
        }
        DrawFocused(EEntry(i), false);
    }
    // On the map, resuming means going back to it, so the entry says so. The text must be in place
    // before LayoutButtons measures the labels.
    if (m_bFromMap)
        if (auto* pLabel = m_apEntries[Resume] ? m_apEntries[Resume]->FindTypedDescendant<oCUILabel>("LABEL") : nullptr)
            if (auto* pGame = dynamic_cast<oCQ1Game*>(GetGame()))
                pLabel->SetText(pGame->GetCommonText(ReturnToMapTextKey).GetText());
    // Set directly because Focus returns early when m_eFocused is already Resume, which would
    // leave the entry drawn unfocused by the loop above.
    m_eFocused = Resume;
    DrawFocused(Resume, true);
}

// Works in passes: find the widest need, give that width to the menu, groups, frames, labels and
// buttons, fit each background to its own text, then stack everything vertically. It runs again
// after a child closes, so it measures from text and insets and not from widths it set itself.
void oCQ1PauseMenuGs::LayoutButtons()
{
    if (!m_pMenu)
        return;
    oCUIWindow* apGroups[3] = {};
    std::int64_t iWidth = 0;
    for (int i = 0; i < 3; ++i)
    {
        apGroups[i] = oQ1Menu::FindMenuElement(m_pMenu, PauseGroupNames[i]);
        // Visibility is not tested here, so a hidden entry with a long label widens the menu as
        // well.
        PauseForEachButtonFrame(apGroups[i], [&](oCUIWindow* a_pEntry) { iWidth = std::max(iWidth, PauseNeededWidth(a_pEntry)); });
    }
    const std::int32_t iW = PauseClamp32(iWidth);
    m_pMenu->SetWidth(iW);
    for (oCUIWindow* pGroup : apGroups)
        if (pGroup)
            pGroup->SetWidth(iW);
    if (oCUIWindow* pCenter = m_pMenu->GetParent() ? oQ1Menu::FindMenuElement(m_oHolder.GetRootWindow(), "CENTER_FRAME")
                                                   : nullptr)
    {
        // The frame grows or shrinks around its old centre, with the menu's x as margin on both
        // sides. At x 100 and width 400 the centre is 300; a button width of 440 and a menu x of
        // 30 give a frame of 500 at x 50. A repeated call finds 50 + 250 = 300 again, so the frame
        // does not drift.
        const std::int64_t iCentre = std::int64_t(pCenter->m_iX) + pCenter->m_iWidth / 2;
        const std::int32_t iFrame = PauseClamp32(std::int64_t(iW) + 2 * std::int64_t(m_pMenu->m_iX));
        pCenter->SetWidth(iFrame);
        pCenter->SetPosition(std::int32_t(iCentre - iFrame / 2), pCenter->m_iY);
        if (oCUIWindow* pBg = oQ1Menu::FindMenuElement(pCenter, "CENTER_BG"))
            pBg->SetWidth(iFrame);
    }
    for (oCUIWindow* pGroup : apGroups)
        PauseForEachButtonFrame(pGroup, [&](oCUIWindow* a_pEntry) {
            a_pEntry->SetWidth(iW);
            auto* pLabel = a_pEntry->FindTypedDescendant<oCUILabel>("LABEL");
            if (pLabel)
                pLabel->SetWidth(iW);
            if (oCUIGameButton* pButton = a_pEntry->FindTypedDescendant<oCUIGameButton>("BUTTON"))
                pButton->SetWidth(iW);
            if (oCUIWindow* pBg = a_pEntry->FindDescendant("BG"))
            {
                // The background hugs its own text while the button keeps the common width. With a
                // common width of 300, a need of 180 and a margin of 12, it becomes 180 + 24 = 204
                // wide and sits at (300 - 204) / 2 = 48.
                std::int64_t iBg = PauseNeededWidth(a_pEntry);
                if (pLabel)
                    iBg = std::min<std::int64_t>(iBg, pLabel->m_iWidth);
                // Its own horizontal margin on both sides (not its place,
                // which the centring below changes).
                iBg += 2 * std::int64_t(pBg->m_aiSpacings[oCUIWindow::SideLeft]);
                pBg->SetWidth(PauseClamp32(iBg));
                pBg->SetPosition(std::int32_t((std::int64_t(iW) - pBg->m_iWidth) / 2), pBg->m_iY);
            }
        });
    // The spacing from the quit entry's text height.
    std::int32_t iSpacing = -1;
    // Without a quit entry or its label, the spacing stays at -1 and is passed on like that.
    if (oCUIWindow* pQuit = m_apEntries[Quit])
        if (auto* pLabel = pQuit->FindTypedDescendant<oCUILabel>("LABEL"))
        {
            pLabel->UpdateContentSize();
            const std::int64_t iHeight = std::int64_t(pLabel->m_aiSpacings[oCUIWindow::SideTop]) +
                                         pLabel->m_aiSpacings[oCUIWindow::SideBottom] + pLabel->GetTextHeight();
            // Three tenths of the label's full height, rounded down: insets of 6 and 6 with a text
            // height of 28 give 40 and a spacing of 12. The product is formed in 64 bits, so it
            // cannot overflow before the division.
            iSpacing = std::int32_t(std::clamp<std::int64_t>(iHeight, 0, INT32_MAX) * 3 / 10);
        }
    // The groups are arranged before the menu, so the menu stacks groups whose contents are
    // already in place.
    for (oCUIWindow* pGroup : apGroups)
        oQ1Menu::LayoutVisibleChildrenVertically(pGroup, iSpacing, true);
    oQ1Menu::LayoutVisibleChildrenVertically(m_pMenu, -1, false);
}

// Switches background and text colour together, as either alone would put the text colour on the
// wrong backdrop. Only gaining the focus plays the animation. A missing entry is ignored.
void oCQ1PauseMenuGs::DrawFocused(EEntry a_eEntry, bool a_bFocused)
{
    oCUIWindow* pEntry = GetEntry(a_eEntry);
    if (!pEntry)
        return;
    if (oCUIWindow* pBg = pEntry->FindDescendant("BG"))
        pBg->SetVisible(a_bFocused, false);
    if (oCUIWindow* pLabel = pEntry->FindDescendant("LABEL"))
        pLabel->SetTextColor(a_bFocused ? PauseFocusedText : PauseUnfocusedText);
    if (a_bFocused)
        oQ1Menu::PlayElementAnim(pEntry, "Bouncy");
}

// Maps a clicked or focused button back to its entry. Missing buttons are null in m_apButtons, so
// a null argument is refused explicitly or it would match one of them. EntryCount means no match,
// and Press and Focus both ignore it.
oCQ1PauseMenuGs::EEntry oCQ1PauseMenuGs::EntryOfButton(const oCUIGameButton* a_pButton) const
{
    for (std::int32_t i = 0; i < EntryCount; ++i)
        if (a_pButton && m_apButtons[i] == a_pButton)
            return EEntry(i);
    return EntryCount;
}

void oCQ1PauseMenuGs::OnEntryPressed(oCUIGameButton* a_pButton)
{
    Press(EntryOfButton(a_pButton));
}

void oCQ1PauseMenuGs::OnEntryFocused(oCUIGameButton* a_pButton)
{
    Focus(EntryOfButton(a_pButton));
}

void oCQ1PauseMenuGs::OnSelectPressed(oCUIGameButton*)
{
    // The select prompt acts on whatever holds the focus, through the navigation helpers, so it
    // does not call Press itself.
    oQ1Menu::ValidateMenuNavigation(m_pMenu ? m_pMenu->GetFocus() : nullptr, oQ1Menu::ValidateFeedback);
}

void oCQ1PauseMenuGs::Focus(EEntry a_eEntry)
{
    // Focus reported again for the same entry stops here, so its animation is not replayed.
    if (!GetEntry(a_eEntry) || a_eEntry == m_eFocused)
        return;
    // The old entry is redrawn while m_eFocused still names it.
    DrawFocused(m_eFocused, false);
    DrawFocused(a_eEntry, true);
    m_eFocused = a_eEntry;
}

// Asks the child to close as well, so that no sub-menu or message stays open above a closing menu.
void oCQ1PauseMenuGs::CloseMenu()
{
    if (oIGameState* pChild = GetChild())
        pChild->RequestClose();
    RequestClose();
}

// Takes ownership of the state: it becomes the pending child or is deleted, so callers must not
// touch it afterwards.
void oCQ1PauseMenuGs::SetNextState(oIGameState* a_pState)
{
    if (!a_pState)
        return;
    if (!MayUpdate())
    {
        oMetaDelete(a_pState);
        return;
    }
    // An earlier state still waiting is deleted and replaced, so of two entries pressed before the
    // child opens, the last one wins.
    oMetaDelete(GetPendingChild());
    SetPendingChild(a_pState);
}

// Opens a one-off question above the menu. The answer comes back through a_pfnResult with this
// menu as a raw user pointer, so the menu must still exist when the question is answered.
void oCQ1PauseMenuGs::PushMessage(const char* a_pTitle, const char* a_pMessage,
                                  void (*a_pfnResult)(void*, oCModalSystemMessageGs*, bool))
{
    oIGame* pGame = GetGame();
    if (!pGame)
        return;
    auto* pMessage = oMetaNew<oCQ1ModalSystemMessageGs>();
    // The texts are the game's pop-up keys, shown in the player's language
    // (a key the common texts do not hold stays as it is).
    const auto Localised = [pGame](const char* a_pKey)
    {
        auto* pQ1Game = dynamic_cast<oCQ1Game*>(pGame);
        // Searches the common texts by key name. When the game is not an oCQ1Game the loop does
        // not run and the key itself is shown; a key whose text is empty falls back the same way.
        for (std::uint32_t i = 0; pQ1Game && i < oCQ1Game::CommonTextCount; ++i)
            if (std::strcmp(oCQ1Game::GetCommonTextKey(i), a_pKey) == 0)
            {
                const oCString sText = pQ1Game->GetCommonText(i);
                return sText.IsEmpty() ? oCString(a_pKey) : sText;
            }
        return oCString(a_pKey);
    };
    // Kept in named locals because the string references passed to SetTexts point into them.
    const oCString sTitle = Localised(a_pTitle);
    const oCString sMessage = Localised(a_pMessage);
    pMessage->SetTexts(oSStringRef(sTitle.GetText()), oSStringRef(sMessage.GetText()), 1);
    pMessage->m_oResult.m_pUser = this;
    pMessage->m_oResult.m_pfnResult = a_pfnResult;
    // A refused push leaves the message with this function, which must then delete it.
    if (!pGame->PushState(pMessage))
        oMetaDelete(pMessage);
}

// Common end point for entry clicks. The guard turns away hidden entries and EntryCount, so a
// click that matches no button has no effect. Sub-menus go through SetNextState, while the
// tutorial and the questions are pushed on the game directly.
void oCQ1PauseMenuGs::Press(EEntry a_eEntry)
{
    if (!IsEntryShown(a_eEntry))
        return;
    switch (a_eEntry)
    {
    case Resume:
        // False until the first navigation update, so the press that opened the menu cannot close
        // it at once.
        if (m_bStarted)
            CloseMenu();
        break;
    case Combos:
        if (auto* pMenu = dynamic_cast<oCQ1StateMenu*>(PauseNewStateOfClass(ComboMenuClassId)))
        {
            pMenu->m_bShowMainBackground = true;
            SetNextState(pMenu);
        }
        break;
    case Collection:
        // The map's notification (its collection bit) is seen once the
        // collection opens.
        if (auto* pMenu = dynamic_cast<oCQ1StateMenu*>(PauseNewStateOfClass(CollectionMenuClassId)))
        {
            oGetGameLayerMapLink().OnCollectionScreenOpened();
            pMenu->m_bShowMainBackground = true;
            SetNextState(pMenu);
        }
        break;
    case Options:
    {
        auto* pOptions = oMetaNew<oCQ1GameOptionsMenuGs>();
        pOptions->m_pGameScene = m_pGameScene;
        SetNextState(pOptions);
        break;
    }
    case Difficulty:
    {
        auto* pMenu = oMetaNew<oCQ1DifficultySelectMenuGs>();
        pMenu->m_bStartOnNormal = false;
        pMenu->m_bAnimateChoice = true;
        pMenu->m_bShowMainBackground = true;
        SetNextState(pMenu);
        break;
    }
    case GiveUp:
        // The mode's kind decides which ending is called. If the challenge is already gone,
        // nothing is ended and the menu just closes.
        if (const oSQ1GameMode* pMode = oQ1HudFeed::GetGameMode())
        {
            if (pMode->m_bTimeAttack)
                oQ1HudFeed::EndTimeAttack(0);
            else
                oQ1HudFeed::EndParkour(0);
        }
        if (m_bStarted)
            CloseMenu();
        break;
    case QuitToMap:
        if (m_bStarted)
            PushMessage("MenuText_ReturnToMap", "Popup_QuitToMap", &oCQ1PauseMenuGs::OnQuitToMapAnswered);
        break;
    case Tutorial:
    {
        oIGame* pGame = GetGame();
        auto* pTutorial = oMetaNew<oCQ1TutorialGs>();
        pTutorial->m_bUseResultCallback = false;
        pTutorial->m_bShowMainBackground = true;
        pTutorial->m_bBackPromptAllowed = true;
        pTutorial->m_bBrowseMode = true;
        // Pushed directly, so ownership passes on only when the push succeeds; with no game or a
        // refused push, the tutorial is deleted here.
        if (!pGame || !pGame->PushState(pTutorial))
            oMetaDelete(pTutorial);
        break;
    }
    case Quit:
        PushMessage("PopUp_AskQuitTitle", "PopUp_AskQuitDesc", &oCQ1PauseMenuGs::OnQuitAnswered);
        break;
    // Already turned away by the guard at the top; listed so that the switch names the enum's
    // count value too.
    case EntryCount:
        break;
    }
}

void oCQ1PauseMenuGs::OnQuitToMapAnswered(void* a_pUser, oCModalSystemMessageGs*, bool a_bAccepted)
{
    auto* pMenu = static_cast<oCQ1PauseMenuGs*>(a_pUser);
    if (!a_bAccepted || !pMenu)
        return;
    // The menu is still used after this call, which relies on RequestClose asking for the close
    // and not destroying the object on the spot.
    pMenu->CloseMenu();
    if (s_pfnQuitToMap)
        s_pfnQuitToMap(pMenu);
}

// Climbs from the menu to the nearest play state and closes that, which takes the states above it
// along. A refusal changes nothing, and without a play state below, neither does a yes.
void oCQ1PauseMenuGs::OnQuitAnswered(void* a_pUser, oCModalSystemMessageGs*, bool a_bAccepted)
{
    auto* pMenu = static_cast<oCQ1PauseMenuGs*>(a_pUser);
    if (!a_bAccepted || !pMenu)
        return;
    // The play state below and everything above it; under the title menu
    // they close behind its close screen.
    for (oIGameState* pState = pMenu->GetParent(); pState; pState = pState->GetParent())
        if (dynamic_cast<oCQ1PlayGs*>(pState))
        {
            // The title menu does the closing only when the play state is its direct child;
            // otherwise the play state is asked to close itself.
            oCQ1MainMenuGs* pMainMenu = oCQ1MainMenuGs::FindBelow(pState);
            if (pMainMenu && pMainMenu->GetChild() == pState)
                pMainMenu->CloseSubStatesBehindScreen();
            else
                pState->RequestClose();
            return;
        }
}

void oCQ1PauseMenuGs::Update(const oSTime& a_rTime)
{
    oCQ1StateMenu::Update(a_rTime);
    // Tested after the base update, which may itself have changed whether this state can go on.
    if (!MayUpdate())
        return;
    UpdateNavigation(oQ1Menu::oSNavigationActions::FromBridge());
}

// Takes the actions as a parameter, so it depends on the set it is given and not on the live
// input.
void oCQ1PauseMenuGs::UpdateNavigation(const oQ1Menu::oSNavigationActions& a_rActions)
{
    using oActions = oQ1Menu::oSNavigationActions;
    // The press that opened the menu is still down: the first update only
    // starts it.
    if (!m_bStarted)
    {
        m_bStarted = true;
        // A back click from before the first update is dropped along with that update.
        m_bBackPressed = false;
        return;
    }
    oQ1Menu::UpdateMenuNavigation(m_pMenu ? m_pMenu->GetFocus() : nullptr,
                                  oQ1Menu::MoveFeedback | oQ1Menu::ValidateFeedback, true, a_rActions);
    // The navigation above can press an entry that finishes the menu; stopping here keeps the same
    // update from closing it a second time.
    if (IsFinished())
        return;
    // One chain, so at most one of the three causes closes the menu per update. Start and Cancel
    // are consumed so that the same press is not acted on again by later readers.
    if (a_rActions.Fired(oActions::Start))
    {
        a_rActions.Consume(oActions::Start);
        CloseMenu();
    }
    else if (a_rActions.Fired(oActions::Cancel))
    {
        a_rActions.Consume(oActions::Cancel);
        CloseMenu();
    }
    else if (m_bBackPressed)
    {
        m_bBackPressed = false;
        CloseMenu();
    }
}

void oCQ1PauseMenuGs::OnChildPushed(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPushed(a_rTime);
    // Hides the whole window while a child is open; OnChildPopping shows it again.
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(false, false);
}

void oCQ1PauseMenuGs::OnChildPopping(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPopping(a_rTime);
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(true, false);
}

void oCQ1PauseMenuGs::OnChildPopped(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPopped(a_rTime);
    // Measures the labels afresh, so the widths follow texts that changed while the child was
    // open. The kinematic variant shows another frame and needs no new layout.
    if (!m_bKinematic)
        LayoutButtons();
}

void oCQ1PauseMenuGs::Leave(const oSTime& a_rTime)
{
    oSInputActionList& rInput = oGetActiveInputActions();
    if (!(rInput.m_uModeMask & oCQ1RootGs::GameplayInputFlag))
        rInput.SetModeBits(oCQ1RootGs::GameplayInputFlag, true);
    // A scene that was paused before the menu opened is resumed too.
    if (m_pGameScene && m_pGameScene->IsPaused())
        m_pGameScene->SetPaused(false);
    // Matches Enter: a clock this menu did not stop is left as it is.
    if (m_bPausedClock)
        if (auto* pQ1Game = dynamic_cast<oCQ1Game*>(GetGame()))
            pQ1Game->GetLifeCycle().SetPaused(false);
    m_bPausedClock = false;
    if (m_bFromMap)
        oQ1HudFeed::GetFlags().m_bMapPause = false;
    for (oCUIGameButton* pButton : m_apButtons)
        if (pButton)
        {
            pButton->RemoveClickDelegate(oSCallback::Bind<&oCQ1PauseMenuGs::OnEntryPressed>(this));
            pButton->RemoveHoveredListener(oSCallback::Bind<&oCQ1PauseMenuGs::OnEntryFocused>(this));
        }
    // Must come before m_oPrompts is reset, which forgets the button the delegate sits on.
    if (m_oPrompts.m_pSelectButton)
        m_oPrompts.m_pSelectButton->RemoveClickDelegate(oSCallback::Bind<&oCQ1PauseMenuGs::OnSelectPressed>(this));
    // With these cleared, a late Press finds no shown entry and a late Focus finds no window, so
    // both return early.
    for (std::int32_t i = 0; i < EntryCount; ++i)
        m_apEntries[i] = nullptr, m_apButtons[i] = nullptr, m_abShown[i] = false;
    m_oPrompts = oSQ1InputPrompts();
    m_pMenu = nullptr;
    m_pCenterButtons = m_pTitleFrame = nullptr;
    // Runs last, once the menu no longer holds pointers into the window.
    oCQ1StateMenu::Leave(a_rTime);
}
