/*
 * Turns the rows of the title window into pending child states and drives two loading screens from
 * the menu's update. Clicks and validated selections meet in Press, which opens a further menu
 * that answers through a static callback, or goes to Launch, where the play state is created. A
 * state that is asked to close stays on the stack for a while, so m_bLaunchPending carries a
 * launch across frames until Update finds no child left. The launch flags must be set before
 * Launch, which copies them into the play state. The loading screens call back into the menu from
 * inside their own Update and Finish, so the pending flag can change during those calls. Element
 * pointers are valid from Enter to Leave.
 */
#include "Game/FrontEnd/oCQ1MainMenuGs.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Text/oUtf8.h"
#include "Kernel/Time/oIClock.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Game/Saves/oCSavesSceneContext.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Game/FrontEnd/oCQ1DifficultySelectMenuGs.h"
#include "Game/FrontEnd/oCQ1GameCreditsGs.h"
#include "Game/FrontEnd/oCQ1GameSaveSlot.h"
#include "Game/FrontEnd/oCQ1GameOptionsMenuGs.h"
#include "Game/FrontEnd/oCQ1ModalSystemMessageGs.h"
#include "Game/FrontEnd/oCQ1PlayGs.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oCQ1SaveMenuGs.h"
#include "Game/FrontEnd/oCQ1SavesSceneContext.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oQ1LevelPaths.h"

#include <climits>
#include <cmath>
#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1MainMenuGs, oCQ1MainMenuGs::ClassId, oCGameMainMenuGs, oEMetaRoute::Virtual)

const char* const oCQ1MainMenuGs::ButtonNames[ButtonCount] = {
    "MAIN_BT_CONTINUE", "MAIN_BT_NEW", "MAIN_BT_LOAD", "MAIN_BT_CHAPTERS",
    "MAIN_BT_SETTINGS", "MAIN_BT_CREDIT", "MAIN_BT_QUIT"};

namespace
{
// EnabledColor and UnselectedColor are equal, so a row that SelectButton leaves looks the same as
// one SetButtonEnabled has just enabled. Changing one alone would make the two differ.
const oCColor EnabledColor{1.0f, 1.0f, 1.0f, 1.0f};
const oCColor DisabledColor{0.5f, 0.5f, 0.5f, 1.0f};
const oCColor SelectedColor{0.17f, 0.17f, 0.17f, 1.0f};
const oCColor UnselectedColor{1.0f, 1.0f, 1.0f, 1.0f};

constexpr std::uint32_t MenuOptionsClassId = 0x0F81160A;

// Creates a state from its registered class id, so the class itself need not be named here. Null
// when no class has the id. The cast is unchecked: the id must belong to a class derived from
// oIGameState. The caller owns the result until it hands it to SetPendingChild.
oIGameState* NewMenuSubState(std::uint32_t a_uClassId)
{
    oIMetaClass* pClass = oFindMetaClassById(a_uClassId);
    return pClass ? static_cast<oIGameState*>(pClass->CreateInstance()) : nullptr;
}

// Accepts a null frame, so callers can pass m_pSelectedFrame or a row that was not found without
// testing first. A "LABEL" element of another type also gives null.
oCUILabel* FrameLabel(oCUIWindow* a_pFrame)
{
    return a_pFrame ? dynamic_cast<oCUILabel*>(a_pFrame->FindDescendant("LABEL")) : nullptr;
}

// Callers add widths in 64 bits and narrow them here, so a sum cannot wrap: -5 becomes 0 and
// 3000000000 becomes 2147483647.
std::int32_t ClampWidth(std::int64_t a_iWidth)
{
    return std::int32_t(a_iWidth < 0 ? 0 : (a_iWidth < INT32_MAX ? a_iWidth : INT32_MAX));
}

// The label's left inset, text width and right inset; false when there is
// no label or its text cannot be measured (no text services, no font). The
// text width is rounded up: a box a fraction narrower than the text would
// break it into lines.
bool LabelFitWidth(const oCUILabel* a_pLabel, std::int32_t& a_riWidth)
{
    const oSUILabelTextCalls& rCalls = oGetUILabelTextCalls();
    if (!a_pLabel || !rCalls.m_pfnMeasure)
        return false;
    // Must outlive pText, which may point into it until the measuring call is done.
    oCString sWide;
    if (!a_pLabel->m_wsText.IsEmpty())
        oWideToUtf8(sWide, a_pLabel->m_wsText);
    // The wide text wins when the label has one; otherwise the label's ordinary text is measured.
    const char* pText = a_pLabel->m_wsText.IsEmpty() ? a_pLabel->GetText().GetText() : sWide.GetText();
    float fWidth = 0.0f, fHeight = 0.0f;
    // An empty text is not measured and is no failure: the width stays 0 and the result is the two
    // insets alone.
    if (pText && *pText &&
        !rCalls.m_pfnMeasure(a_pLabel->GetFont(), pText, a_pLabel->m_fScale, a_pLabel->m_pCharFilter, fWidth, fHeight))
        return false;
    // A width that is not finite or not positive counts as 0, since converting such a double to an
    // integer could be undefined. 100.2 becomes 101; with insets of 8 and 8 the result is 117.
    const double dText = std::isfinite(fWidth) && fWidth > 0.0f ? std::ceil(double(fWidth)) : 0.0;
    a_riWidth = ClampWidth(std::int64_t(a_pLabel->m_aiSpacings[oCUIWindow::SideLeft]) +
                           std::int64_t(dText < 2147483647.0 ? dText : 2147483647.0) +
                           a_pLabel->m_aiSpacings[oCUIWindow::SideRight]);
    return true;
}

// The frame and its button as wide as the label's text, about the frame's
// centre; the label and the button span the frame. Nothing when the text
// cannot be measured.
void FitFrameToLabel(oCUIWindow* a_pFrame, oCUIWindow* a_pButton)
{
    oCUILabel* pLabel = FrameLabel(a_pFrame);
    std::int32_t iWidth = 0;
    if (!LabelFitWidth(pLabel, iWidth))
        return;
    // Twice the centre minus the new width, halved, keeps the centre in place. A frame at x 100,
    // 200 wide, with a label needing 120, gets (200 + 200 - 120) / 2 = 140 and so spans 140 to
    // 260, still centred on 200. The 64-bit sum is clamped before it is narrowed.
    const std::int64_t iLeft = (2 * std::int64_t(a_pFrame->m_iX) + a_pFrame->m_iWidth - iWidth) / 2;
    a_pFrame->SetPosition(std::int32_t(iLeft < INT32_MIN ? INT32_MIN : (iLeft > INT32_MAX ? INT32_MAX : iLeft)),
                          a_pFrame->m_iY);
    a_pFrame->SetWidth(iWidth);
    // Read after SetWidth, so that the label and the button get the inner width of the resized
    // frame.
    const std::int32_t iInner = a_pFrame->GetInnerWidth();
    // FindDescendant may return an element nested deeper. Position 0 and the frame's inner width
    // are meant for a direct child, so a part with another parent is left alone.
    for (oCUIWindow* pPart : {static_cast<oCUIWindow*>(pLabel), a_pButton})
        if (pPart && pPart->GetParent() == a_pFrame)
        {
            pPart->SetPosition(0, pPart->m_iY);
            pPart->SetWidth(iInner);
        }
    a_pFrame->Layout(false);
}
} // namespace

// With slot 0 empty and another slot used, "Continue" is off, "Load" is on and "New" is preferred.
// With slot 0 used, "Load" is on whatever the second argument says, so the two buttons cannot
// contradict each other.
oCQ1MainMenuGs::oSButtonStates oCQ1MainMenuGs::ButtonStatesFor(bool a_bSlot0Used, bool a_bAnySlotUsed)
{
    oSButtonStates oStates;
    oStates.m_bContinueEnabled = a_bSlot0Used;
    oStates.m_bLoadEnabled = a_bSlot0Used || a_bAnySlotUsed;
    oStates.m_ePreferred = a_bSlot0Used ? Continue : New;
    return oStates;
}

void oCQ1MainMenuGs::Enter(const oSTime& a_rTime)
{
    m_pRootState = oQ1Menu::FindRootState(GetGame());
    // Without a root state the current scene still supplies the save slots; only the credits then
    // have nothing to open from, as Press needs m_pRootState for them.
    m_pScene = m_pRootState ? &m_pRootState->GetScene() : oCQ1GameScene::GetCurrent();
    oCGameMainMenuGs::Enter(a_rTime);
    SetCursorMode(0);
    // Cleared before RefreshButtons runs below, which would otherwise recolour the label of a
    // frame from an earlier window.
    m_pSelectedFrame = nullptr;
    m_bLaunchPending = false;
    m_bLaunchLoad = m_bLaunchContinue = false;
    m_oFirstLevelDesc.Clear();
    m_oSecondLevelDesc.Clear();
    SetUpLoadingScreens();
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    m_pMenuZone = dynamic_cast<oCUINavigableZone*>(oQ1Menu::FindMenuElement(pRoot, "MENU"));
    if (m_pMenuZone)
        m_pMenuZone->SetMargins(0);
    oQ1Menu::ShowLocalisedElement(m_oHolder.GetRootWindow(), "LOGO");
    // Has to come before the layout below: SetupButton fits the rows to their labels and hides the
    // chapters, and the layout places the rows that are still visible.
    for (std::uint32_t i = 0; i < ButtonCount; ++i)
        SetupButton(static_cast<EButton>(i), i != Chapters);
    // A hidden row (the chapters) leaves no gap: the shown rows stand one
    // under the other at their heights, centred in the zone.
    oQ1Menu::LayoutVisibleChildrenVertically(m_pMenuZone, 0, false);
    m_pButtons = oQ1Menu::FindMenuElement(pRoot, "BUTTONS");
    m_pSelector = oQ1Menu::FindMenuElement(pRoot, "SELECTOR");
    m_pProfileElement = oQ1Menu::FindMenuElement(pRoot, "XBOX_PROFILE");
    m_pNameLabel = oQ1Menu::FindMenuElement(pRoot, "NAME");
    m_pNameShadowLabel = oQ1Menu::FindMenuElement(pRoot, "NAME_SHADOW");
    m_pVersionLabel = oQ1Menu::FindMenuElement(pRoot, "VERSION");
    // Hidden on each entry, even if it was showing when the menu was last left; the key
    // combination in Update brings it back.
    if (m_pVersionLabel)
        m_pVersionLabel->SetVisible(false, true);
    if (m_pMenuZone)
        m_pMenuZone->ResolveLinks();
    RefreshButtons(true);
    oQ1Menu::SetFrontEndMusicParameter("music_sequence", 1.0f);
    ReplayShow();
}

void oCQ1MainMenuGs::Leave(const oSTime& a_rTime)
{
    for (std::uint32_t i = 0; i < ButtonCount; ++i)
    {
        if (m_apButtons[i])
        {
            m_apButtons[i]->RemoveClickDelegate(oSCallback::Bind<&oCQ1MainMenuGs::OnButtonClicked>(this));
            m_apButtons[i]->RemoveHoveredListener(oSCallback::Bind<&oCQ1MainMenuGs::OnButtonFocused>(this));
        }
        m_apButtons[i] = nullptr;
        m_apFrames[i] = nullptr;
    }
    // These point into the holder's window tree and are not owned here. They are dropped before
    // the base class leaves; the null tests in the other methods then make late calls do nothing
    // to them.
    m_pSelector = m_pButtons = m_pSelectedFrame = nullptr;
    m_pProfileElement = m_pNameLabel = m_pNameShadowLabel = m_pVersionLabel = nullptr;
    m_pMenuZone = nullptr;
    oCGameMainMenuGs::Leave(a_rTime);
    m_oLaunchLoadingScreen.Unload();
    m_oCloseLoadingScreen.Unload();
}

// Runs on each Enter because Leave unloads both screens, which puts them back to their constructed
// state, callbacks and options included.
void oCQ1MainMenuGs::SetUpLoadingScreens()
{
    // Over everything the menu opens, the play state's HUD included: the
    // root state's loading layer.
    oIGame* pGame = GetGame();
    const auto* pQ1Game = dynamic_cast<const oCQ1Game*>(pGame);
    oCUIWindow* pParent = pQ1Game ? pQ1Game->GetUiLayer(oCQ1RootGs::PopupLayerIndex) : nullptr;
    // A screen without its description still runs its callbacks.
    m_oLaunchLoadingScreen.Setup(pParent, "Menus\\LoadingScreen.level.ot", pGame);
    // The three callbacks run in the order step, start, end. The step asks the open states to
    // close, the start creates the play state, and the end hides the menu's window.
    m_oLaunchLoadingScreen.m_oStartCallback = {this, &oCQ1MainMenuGs::OnLaunchLoadPointCall};
    m_oLaunchLoadingScreen.m_oEndCallback = {this, &oCQ1MainMenuGs::OnLaunchFinishedCall};
    m_oLaunchLoadingScreen.m_oStepCallback = {this, &oCQ1MainMenuGs::OnLaunchStep};
    // Splits the launch over several updates: the first shown update calls OnLaunchStep in place
    // of the load point, and that call holds the screen until the states above have gone.
    m_oLaunchLoadingScreen.m_bUseStepCallback = true;
    // Keeps the window fully opaque after Finish, so the play state starts behind it and
    // UpdateFadeOut reveals it gradually. The close screen does not use this and fades out by
    // itself.
    m_oLaunchLoadingScreen.m_bKeepAfterFinish = true;
    m_oLaunchLoadingScreen.m_bAllowFinish = true;
    m_oCloseLoadingScreen.Setup(pParent, "Menus\\LoadingScreen.level.ot", pGame);
    // Nothing is loaded while closing, so the load point has no work; the effect comes from the
    // end callback, which closes the states.
    m_oCloseLoadingScreen.m_oStartCallback = {};
    m_oCloseLoadingScreen.m_oEndCallback = {this, &oCQ1MainMenuGs::OnCloseFinishedCall};
}

void oCQ1MainMenuGs::UpdateLoadingScreens(float a_fDelta)
{
    if (m_oCloseLoadingScreen.IsActive())
    {
        // The states may have closed before the screen was fully shown. Finishing then still calls
        // OnCloseScreenFinished, which finds no child and does nothing.
        if (!HasSubState())
            m_oCloseLoadingScreen.Finish();
        else
            m_oCloseLoadingScreen.Update(CloseScreenDelta());
    }
    // An active launch screen advances towards its load point; one that has finished is faded
    // instead. Both use the game's frame time, unlike the close screen above.
    if (m_oLaunchLoadingScreen.IsActive())
        m_oLaunchLoadingScreen.Update(a_fDelta);
    else
        m_oLaunchLoadingScreen.UpdateFadeOut(a_fDelta);
}

bool oCQ1MainMenuGs::HasSubState() const
{
    return GetChild() != nullptr;
}

// Walks from the state directly above the menu to the top. It only asks: the states can still be
// there when it returns, which is why Update polls HasSubState before launching.
void oCQ1MainMenuGs::CloseSubStates()
{
    for (oIGameState* pAbove = GetChild(); pAbove; pAbove = pAbove->GetChild())
        pAbove->RequestClose();
}

// Called once by the launch screen when its show delay has passed. Clearing m_bAllowFinish keeps
// the screen up, and Update sets it again when no child is left. Without the hold the load point
// could come while the difficulty menu is still open.
void oCQ1MainMenuGs::OnLaunchClosing()
{
    m_bLaunchPending = true;
    CloseSubStates();
    m_oLaunchLoadingScreen.m_bAllowFinish = false;
}

void oCQ1MainMenuGs::OnLaunchLoadPoint()
{
    Launch();
}

void oCQ1MainMenuGs::OnLaunchLoadingFinished()
{
    m_bLaunchPending = false;
    // The window was made visible again when the difficulty menu popped, so it is hidden here
    // before the launch screen fades. Focus inside it is cleared first, so no hidden button keeps
    // it. OnChildPopped shows the window again.
    if (oCUIWindow* pScreen = m_oHolder.GetRootWindow())
    {
        if (pScreen->HasFocusWithin())
            oCUIWindow::ClearFocus();
        pScreen->SetVisible(false, true);
    }
}

void oCQ1MainMenuGs::OnCloseScreenFinished()
{
    CloseSubStates();
}

void oCQ1MainMenuGs::CloseSubStatesBehindScreen()
{
    if (!HasSubState() || m_oCloseLoadingScreen.IsActive())
        return;
    // Taken before Show, so the first CloseScreenDelta measures from this moment. A time left from
    // an earlier closing would give a first step of the full 0.1 s.
    m_iCloseScreenClock = oGetClock().NowMicroseconds();
    m_oCloseLoadingScreen.Show(nullptr, false, CloseFadeSeconds);
}

float oCQ1MainMenuGs::CloseScreenDelta()
{
    // The game's clock stands still under the pause menu that the close
    // screen covers: the screen runs on the kernel's clock, 0.1 s a frame at
    // most.
    const std::int64_t iNow = oGetClock().NowMicroseconds();
    // A clock that did not advance gives 0, never a negative step. 16000 microseconds give 0.016
    // s, while a stall of 250000 is cut to 0.1 s so the fade does not jump.
    const std::int64_t iElapsed = iNow > m_iCloseScreenClock ? iNow - m_iCloseScreenClock : 0;
    m_iCloseScreenClock = iNow;
    return iElapsed < 100000 ? float(iElapsed) * 1e-6f : 0.1f;
}

oCQ1MainMenuGs* oCQ1MainMenuGs::FindBelow(const oIGameState* a_pState)
{
    // The search starts at the parent, so a menu passed in does not find itself. A null state
    // gives null.
    for (oIGameState* pState = a_pState ? a_pState->GetParent() : nullptr; pState; pState = pState->GetParent())
        if (auto* pMenu = dynamic_cast<oCQ1MainMenuGs*>(pState))
            return pMenu;
    return nullptr;
}

void oCQ1MainMenuGs::OnLaunchStep(void* a_pMenu, float)
{
    static_cast<oCQ1MainMenuGs*>(a_pMenu)->OnLaunchClosing();
}

void oCQ1MainMenuGs::OnLaunchLoadPointCall(void* a_pMenu, void*, oCGameLoadingScreen*)
{
    static_cast<oCQ1MainMenuGs*>(a_pMenu)->OnLaunchLoadPoint();
}

void oCQ1MainMenuGs::OnLaunchFinishedCall(void* a_pMenu, oCGameLoadingScreen*)
{
    static_cast<oCQ1MainMenuGs*>(a_pMenu)->OnLaunchLoadingFinished();
}

void oCQ1MainMenuGs::OnCloseFinishedCall(void* a_pMenu, oCGameLoadingScreen*)
{
    static_cast<oCQ1MainMenuGs*>(a_pMenu)->OnCloseScreenFinished();
}

void oCQ1MainMenuGs::SetupButton(EButton a_eButton, bool a_bEnabled)
{
    oCUIWindow* pFrame = oQ1Menu::FindMenuElement(m_oHolder.GetRootWindow(), ButtonNames[a_eButton]);
    m_apFrames[a_eButton] = pFrame;
    m_apButtons[a_eButton] = pFrame ? dynamic_cast<oCUIGameButton*>(pFrame->FindDescendant("BUTTON")) : nullptr;
    if (pFrame)
        FitFrameToLabel(pFrame, m_apButtons[a_eButton]);
    // Here a disabled button is hidden as well. RefreshButtons later disables through
    // SetButtonEnabled alone, so "Continue" without a save stays in its place, greyed.
    SetButtonEnabled(a_eButton, a_bEnabled);
    if (pFrame)
        pFrame->SetVisible(a_bEnabled, true);
    if (m_apButtons[a_eButton])
    {
        m_apButtons[a_eButton]->SetVisible(a_bEnabled, true);
        m_apButtons[a_eButton]->AddClickDelegate(oSCallback::Bind<&oCQ1MainMenuGs::OnButtonClicked>(this));
        m_apButtons[a_eButton]->AddFocusDelegate(oSCallback::Bind<&oCQ1MainMenuGs::OnButtonFocused>(this));
    }
}

void oCQ1MainMenuGs::SetButtonEnabled(EButton a_eButton, bool a_bEnabled)
{
    oCUIWindow* pFrame = m_apFrames[a_eButton];
    if (!pFrame)
        return;
    if (oCUILabel* pLabel = FrameLabel(pFrame))
        pLabel->SetTextColor(a_bEnabled ? EnabledColor : DisabledColor);
    // The frame's flag is the one that Press and RefreshButtons test; the button inside gets the
    // same value, so the two must be changed together.
    pFrame->SetEnabled(a_bEnabled);
    if (m_apButtons[a_eButton])
        m_apButtons[a_eButton]->SetEnabled(a_bEnabled);
}

void oCQ1MainMenuGs::RefreshButtons(bool a_bInitial)
{
    oCUIWindow* pPrevious = m_pSelectedFrame;
    // Deselecting must come before the buttons are enabled or disabled, because it paints the old
    // label white. Done later, it would wipe the grey of a button that has just been disabled. The
    // previous frame is saved first, since this call clears it.
    SelectButton(nullptr);
    const oCSavesSceneContext* pSaves = m_pScene ? m_pScene->GetSavesContext() : nullptr;
    const bool bSlot0 = pSaves && pSaves->IsSlotOk(0);
    const oSButtonStates oStates = ButtonStatesFor(bSlot0, pSaves && pSaves->HasAnySlot());
    SetButtonEnabled(Continue, oStates.m_bContinueEnabled);
    SetButtonEnabled(Load, oStates.m_bLoadEnabled);
    // On return from a child the player's earlier row is kept. If nothing was selected before,
    // pSelect is null and nothing becomes selected.
    oCUIWindow* pSelect = a_bInitial ? m_apFrames[oStates.m_ePreferred] : pPrevious;
    // A selection whose button went disabled falls to the preferred one.
    if (pSelect && !pSelect->IsEnabled())
        pSelect = m_apFrames[oStates.m_ePreferred];
    SelectButton(pSelect);
    // Done after the selection, so the focus callback for the same frame finds it already selected
    // and does not play its animation twice.
    if (a_bInitial)
        FocusZoneOn(pSelect);
}

void oCQ1MainMenuGs::FocusZoneOn(const oCUIWindow* a_pFrame)
{
    if (!m_pMenuZone || m_pMenuZone->GetNavigables().Count() == 0)
        return;
    // The zone's navigable for the frame: the frame itself or one inside it;
    // else the first.
    oCUINavigable* pPreferred = nullptr;
    // Climbs from each navigable through its parents until it meets the frame, and the first match
    // ends the search. A "BUTTON" nested inside the frame is found this way.
    for (oCUINavigable* pElement : m_pMenuZone->GetNavigables())
        for (const oCUIWindow* pWindow = pElement; !pPreferred && a_pFrame && pWindow; pWindow = pWindow->GetParent())
            if (pWindow == a_pFrame)
                pPreferred = pElement;
    m_pMenuZone->FocusFirst(pPreferred);
}

void oCQ1MainMenuGs::OnButtonFocused(oCUIGameButton* a_pButton)
{
    // The test against m_pSelectedFrame stops a repeated focus on the same row from restarting the
    // "Bouncy" animation.
    for (std::uint32_t i = 0; i < ButtonCount; ++i)
        if (m_apButtons[i] && m_apButtons[i] == a_pButton && m_apFrames[i] != m_pSelectedFrame)
            SelectButton(m_apFrames[i]);
}

void oCQ1MainMenuGs::SelectButton(oCUIWindow* a_pFrame)
{
    if (oCUILabel* pPrevious = FrameLabel(m_pSelectedFrame))
        pPrevious->SetTextColor(UnselectedColor);
    m_pSelectedFrame = a_pFrame;
    if (!a_pFrame)
        return;
    if (oCUILabel* pLabel = FrameLabel(a_pFrame))
        pLabel->SetTextColor(SelectedColor);
    if (m_pSelector)
    {
        // As wide as the label's text and twice its picture's margin,
        // centred in its parent's client area, at the frame's height.
        std::int32_t iWidth = 0;
        // When the label cannot be measured, the selector keeps its old width and x and only
        // follows the frame vertically.
        if (LabelFitWidth(FrameLabel(a_pFrame), iWidth))
        {
            const oCUIWindow* pPicture = m_pSelector->FindDescendant("SELECTOR_BACKGROUND");
            const std::int32_t iMargin = pPicture ? pPicture->m_aiMargins[oCUIWindow::SideLeft] : 0;
            // A fitted label width of 180 and a margin of 20 give 220. In a parent 800 wide
            // inside, the selector then stands at x = (800 - 220) / 2 = 290.
            iWidth = ClampWidth(std::int64_t(iWidth) + 2 * std::int64_t(iMargin));
            m_pSelector->SetWidth(iWidth);
            // The children do not follow the selector's width by themselves here, so each is given
            // the new width and the selector's full height.
            for (oCUIWindow* pChild : m_pSelector->GetChildren())
                pChild->SetSize(iWidth, m_pSelector->m_iHeight);
            if (const oCUIWindow* pParent = m_pSelector->GetParent())
                m_pSelector->SetPosition(std::int32_t((std::int64_t(pParent->GetInnerWidth()) - iWidth) / 2),
                                         m_pSelector->m_iY);
        }
        m_pSelector->SetPosition(m_pSelector->m_iX, a_pFrame->GetRect().m_iY);
    }
    oQ1Menu::PlayElementAnim(a_pFrame, "Bouncy");
}

bool oCQ1MainMenuGs::MayPress() const
{
    return MayUpdate();
}

void oCQ1MainMenuGs::OnButtonClicked(oCUIGameButton* a_pButton)
{
    for (std::uint32_t i = 0; i < ButtonCount; ++i)
        if (m_apButtons[i] && m_apButtons[i] == a_pButton)
        {
            SelectButton(m_apFrames[i]);
            Press(static_cast<EButton>(i));
            return;
        }
}

void oCQ1MainMenuGs::Press(EButton a_eButton)
{
    // Refuses a press while a launch waits or another state is already queued, so a quick second
    // press cannot replace the first choice.
    if (!MayPress() || m_bLaunchPending || GetPendingChild())
        return;
    if (m_apFrames[a_eButton] && !m_apFrames[a_eButton]->IsEnabled())
        return;
    switch (a_eButton)
    {
    case Continue:
        // Continue skips the launch loading screen: with nothing open above the menu, Launch
        // queues the play state at once.
        m_bLaunchLoad = false;
        m_bLaunchContinue = true;
        Launch();
        break;
    case New:
    {
        auto* pMenu = oMetaNew<oCQ1DifficultySelectMenuGs>();
        pMenu->m_oResultCallback = {this, &oCQ1MainMenuGs::OnDifficultyResult};
        pMenu->m_bUseResultCallback = true;
        pMenu->m_bShowMainBackground = false;
        SetPendingChild(pMenu);
        break;
    }
    case Quit:
    {
        oIGame* pGame = GetGame();
        if (!pGame)
            break;
        auto* pMessage = oMetaNew<oCQ1ModalSystemMessageGs>();
        pMessage->SetTexts(oSStringRef("PopUp_AskQuitTitle"), oSStringRef("PopUp_AskQuitDesc"), 1);
        pMessage->m_bShowMainBackground = false;
        pMessage->m_oResult.m_pUser = this;
        pMessage->m_oResult.m_pfnResult = &oCQ1MainMenuGs::OnQuitMessageAnswered;
        // Unlike the other menus, the message is pushed through the game. If the push is refused,
        // the message is still owned here and has to be deleted.
        if (!pGame->PushState(pMessage))
            oMetaDelete(pMessage);
        break;
    }
    case Load:
    {
        const oCSavesSceneContext* pSaves = m_pScene ? m_pScene->GetSavesContext() : nullptr;
        auto* pMenu = oMetaNew<oCQ1SaveMenuGs>();
        pMenu->m_oResultCallback = {this, &oCQ1MainMenuGs::OnSaveResult};
        pMenu->m_bUseResultCallback = true;
        pMenu->m_bShowMainBackground = false;
        pMenu->m_bSaveMode = false;
        const std::int32_t iCurrent = pSaves ? pSaves->GetCurrentSlot() : 0;
        // The current slot can be negative, for example -1; the save menu then opens on slot 0
        // instead of a huge unsigned index.
        pMenu->m_uSelectedSlot = iCurrent < 0 ? 0u : std::uint32_t(iCurrent);
        pMenu->m_bAutoSaveAvailable = pSaves && pSaves->IsSlotOk(0);
        oMetaDelete(GetPendingChild());
        SetPendingChild(pMenu);
        break;
    }
    case Settings:
        if (oIGameState* pOptions = NewMenuSubState(MenuOptionsClassId))
        {
            // Over the main menu: the languages offered, no game behind.
            if (auto* pMenu = dynamic_cast<oCQ1GameOptionsMenuGs*>(pOptions))
            {
                pMenu->m_pGameScene = m_pScene;
                pMenu->m_bInGame = false;
                pMenu->m_bOfferLanguages = true;
            }
            oMetaDelete(GetPendingChild());
            SetPendingChild(pOptions);
        }
        break;
    case Credit:
        if (!m_pRootState)
            break;
        if (oIGameState* pCredits =
                oCQ1GameCreditsGs::CreateFor(oCQ1GameCreditsGs::EOwner::MainMenu, GetGame(), &m_pRootState->GetScene()))
        {
            // Started only once the credits state exists, so a failed creation leaves the menu
            // music playing.
            oQ1Menu::StartCreditsMusic();
            oMetaDelete(GetPendingChild());
            SetPendingChild(pCredits);
        }
        break;
    // The chapters button stays disabled.
    case Chapters:
    case ButtonCount:
        break;
    }
}

// Creates the play state now or puts it off. With a child above, it records the wish and returns,
// and Update calls again once the child has gone. OnSaveChosen depends on this, as its answer can
// arrive while the save menu is still open.
void oCQ1MainMenuGs::Launch()
{
    if (GetChild())
    {
        // The play state comes once the states above have closed, without
        // the launch screen.
        if (m_oLaunchLoadingScreen.IsActive())
            m_oLaunchLoadingScreen.Finish();
        // Set after Finish, not before: finishing the screen reports to OnLaunchLoadingFinished,
        // which clears this flag, and the launch would be lost.
        m_bLaunchPending = true;
        return;
    }
    m_bLaunchPending = false;
    // A state that is already queued is kept, and no play state is created over it.
    if (GetPendingChild())
        return;
    auto* pPlay = oMetaNew<oCQ1PlayGs>();
    pPlay->m_pScene = m_pScene;
    pPlay->m_bLaunchLoad = m_bLaunchLoad;
    pPlay->m_bLaunchContinue = m_bLaunchContinue;
    SetPendingChild(pPlay);
}

void oCQ1MainMenuGs::OnDifficultyChosen(bool a_bChosen)
{
    if (!a_bChosen)
        return;
    // Both flags clear is what marks a new game; a value left by an earlier continue or load would
    // start the wrong mode.
    m_bLaunchLoad = m_bLaunchContinue = false;
    // The difficulty menu stays open with its answer under the launch
    // screen, which closes the states above once it is shown (closing) and
    // creates the play state when they have gone (its load point).
    if (m_oLaunchLoadingScreen.IsActive())
        return;
    m_oFirstLevelDesc = MakeSectorLevelPath(1, 0);
    // The screen needs the 0.5 s fade plus 0.1 s, so about 0.6 s pass before OnLaunchStep closes
    // the difficulty menu. The false argument lets the screen finish by itself once its load point
    // has run.
    m_oLaunchLoadingScreen.Show(&m_oFirstLevelDesc, false, LaunchFadeSeconds);
}

void oCQ1MainMenuGs::OnSaveChosen(bool a_bChosen)
{
    if (!a_bChosen)
        return;
    // Sets both flags, not just one, because an earlier choice may have left m_bLaunchContinue on.
    m_bLaunchLoad = true;
    m_bLaunchContinue = false;
    Launch();
}

bool oCQ1MainMenuGs::StartFromChapter(const oCResourceRef& a_rSave)
{
    auto* pSaves = m_pScene ? dynamic_cast<oCQ1SavesSceneContext*>(m_pScene->GetSavesContext()) : nullptr;
    oCQ1GameSaveSlot* pSlot = pSaves ? pSaves->GetQ1Slot(0) : nullptr;
    if (!pSlot)
        return false;
    oCString sPath;
    a_rSave.GetFullPath(sPath);
    oCTVector<std::uint8_t> vBytes;
    // The save is read into a slot of its own: one that cannot be read or
    // loaded starts nothing and leaves slot 0 as it was (a reset slot 0
    // would start a game the player did not choose).
    oCQ1GameSaveSlot oRead;
    // The tests stop at the first failure: an empty path is not opened, unread bytes are not
    // parsed, and a record that parses must still hold valid values.
    if (sPath.IsEmpty() || !oReadFileBytes(sPath.GetText(), vBytes) || !LoadFromBinaryBuffer(vBytes, &oRead) ||
        !oRead.HasValidValues())
    {
        oCString sShown;
        a_rSave.GetDisplayText(sShown);
        std::fprintf(stderr, "Main menu: the chapter save %.200s cannot be loaded; nothing starts\n", sShown.GetText());
        return false;
    }
    if (!pSlot->TakeRecordOf(oRead))
        return false;
    // From here the chapter is an ordinary continue, since slot 0 now holds its record. Launch
    // waits for the chapter selection to close if it is still above the menu.
    m_bLaunchLoad = false;
    m_bLaunchContinue = true;
    Launch();
    return true;
}

void oCQ1MainMenuGs::OnQuitAnswered(bool a_bQuit)
{
    if (a_bQuit)
        RequestClose();
}

void oCQ1MainMenuGs::OnQuitMessageAnswered(void* a_pUser, oCModalSystemMessageGs*, bool a_bAccepted)
{
    static_cast<oCQ1MainMenuGs*>(a_pUser)->OnQuitAnswered(a_bAccepted);
}

void oCQ1MainMenuGs::OnSaveResult(void* a_pMenu, bool a_bResult)
{
    static_cast<oCQ1MainMenuGs*>(a_pMenu)->OnSaveChosen(a_bResult);
}

void oCQ1MainMenuGs::OnDifficultyResult(void* a_pMenu, bool a_bResult)
{
    static_cast<oCQ1MainMenuGs*>(a_pMenu)->OnDifficultyChosen(a_bResult);
}

void oCQ1MainMenuGs::Update(const oSTime& a_rTime)
{
    oCGameMainMenuGs::Update(a_rTime);
    // Comes before the early returns below, so the screens keep advancing while a launch is
    // pending and while the play state runs above the menu.
    UpdateLoadingScreens(a_rTime.m_fDelta);
    if (m_bLaunchPending)
    {
        // The states above have gone: the held launch screen goes on to its
        // load point at its next update; without it the play state comes now.
        if (!HasSubState())
        {
            if (m_oLaunchLoadingScreen.IsActive())
                m_oLaunchLoadingScreen.m_bAllowFinish = true;
            else
                Launch();
        }
        // Menu input is ignored until the launch is through, so no other button can be pressed
        // meanwhile.
        return;
    }
    // Covers the fade-in, when the screen is already active but OnLaunchStep has not yet set the
    // pending flag.
    if (m_oLaunchLoadingScreen.IsActive())
        return;
    if (!MayUpdate())
        return;
    // With a zone, a press reaches the menu as a click on the focused button. Without one, the
    // selected frame is pressed directly.
    if (m_pMenuZone)
        oQ1Menu::UpdateMenuNavigation(m_pMenuZone->GetFocus(), oQ1Menu::MoveFeedback | oQ1Menu::ValidateFeedback, true);
    else
        ValidateSelection(oQ1Menu::oSNavigationActions::FromBridge());
    if (IsVersionComboPressed() && m_pVersionLabel)
        m_pVersionLabel->SetVisible(!m_pVersionLabel->IsVisible(), true);
}

bool oCQ1MainMenuGs::ValidateSelection(const oQ1Menu::oSNavigationActions& a_rActions)
{
    using oActions = oQ1Menu::oSNavigationActions;
    if (!m_pSelectedFrame || !a_rActions.Fired(oActions::Validate))
        return false;
    for (std::uint32_t i = 0; i < ButtonCount; ++i)
        if (m_apFrames[i] == m_pSelectedFrame)
        {
            // Consumed before Press, so the same input is not used again by whatever the press
            // opens. The result is true even when Press then refuses, for example for a disabled
            // button.
            a_rActions.Consume(oActions::Validate);
            Press(static_cast<EButton>(i));
            return true;
        }
    return false;
}

// The held key must already be down when the other one is pressed, on the keyboard or on the pad.
// As the press counts only when it is new, holding both toggles the label once.
bool oCQ1MainMenuGs::IsVersionComboPressed()
{
    return (oIGame::IsKeyJustPressed(VersionComboKey) && oIGame::IsKeyHeld(VersionComboHeldKey)) ||
           (oIGame::IsKeyJustPressed(VersionComboPadKey) && oIGame::IsKeyHeld(VersionComboHeldPadKey));
}

void oCQ1MainMenuGs::OnChildPushed(const oSTime& a_rTime)
{
    oCGameMainMenuGs::OnChildPushed(a_rTime);
    if (oCUIWindow* pScreen = m_oHolder.GetRootWindow())
        pScreen->SetVisible(false, true);
}

void oCQ1MainMenuGs::OnChildPopped(const oSTime& a_rTime)
{
    oCGameMainMenuGs::OnChildPopped(a_rTime);
    if (oCUIWindow* pScreen = m_oHolder.GetRootWindow())
        pScreen->SetVisible(true, true);
    // Done again because the options menu offers languages, and the logo shown before may no
    // longer match the chosen one.
    oQ1Menu::ShowLocalisedElement(m_oHolder.GetRootWindow(), "LOGO");
    ReplayShow();
    // Play or the save menu may have changed the slots, so "Continue" and "Load" are worked out
    // again. Passing false keeps the row the player had selected.
    RefreshButtons(false);
}

void oCQ1MainMenuGs::ReplayShow()
{
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    oQ1Menu::ReplayMenuElement("BUTTONS", pRoot);
    oQ1Menu::ReplayMenuElement("LOGOS", pRoot);
}
