/*
 * Lets the player pick a difficulty from the children of one frame and writes the pick to the
 * scene and to save slot 0. A child's position in the frame is its difficulty value, and it also
 * selects the template for its focused look. Button delegates lead to Focus, which moves the
 * highlight, and Choose, which stores the value. Choose does not close the menu itself: it either
 * leaves a pending flag for UpdateNavigation or starts a fade whose countdown in Update ends in
 * Confirm. Enter must settle the start entry before the entries are set up, drawn and focused, as
 * all three steps read it.
 */
#include "Game/FrontEnd/oCQ1DifficultySelectMenuGs.h"

#include "Kernel/Math/oCColor.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCQ1GameSaveSlot.h"
#include "Game/FrontEnd/oCQ1PlayerProfile.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oCQ1SavesSceneContext.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1DifficultySelectMenuGs, oCQ1DifficultySelectMenuGs::ClassId, oCQ1StateMenu,
                            oEMetaRoute::Virtual)

const char* const oCQ1DifficultySelectMenuGs::TemplateNames[EntryCount] = {
    "titleFrameEasySelected", "titleFrameNormalSelected", "titleFrameHardSelected", "titleFrameExtremeSelected"};

namespace
{
constexpr std::uint32_t DifficultyMenuLayerIndex = 2;
const oCColor UnfocusedBackground{0.0f, 0.0f, 0.0f, 0.6f};
const oCColor UnfocusedTitle{1.0f, 1.0f, 1.0f, 1.0f};

// Accepts a null entry, so lookups can be chained on a template or entry that was not found.
oCUIWindow* Part(const oCUIWindow* a_pEntry, const char* a_pName)
{
    return a_pEntry ? a_pEntry->FindDescendant(a_pName) : nullptr;
}

void SetTint(oCUIWindow* a_pWindow, const oCColor& a_rColor)
{
    if (auto* pPicture = dynamic_cast<oCUIPicture*>(a_pWindow))
        pPicture->m_oTint = a_rColor;
}

// The default covers a missing template as well as an element that is not a picture, since the
// cast gives null in both cases.
oCColor TintOf(const oCUIWindow* a_pWindow, const oCColor& a_rDefault)
{
    const auto* pPicture = dynamic_cast<const oCUIPicture*>(a_pWindow);
    if (!pPicture)
        return a_rDefault;
    return pPicture->m_oTint;
}

void FadeVisible(oCUIWindow* a_pWindow, bool a_bVisible)
{
    if (a_pWindow)
        a_pWindow->SetVisible(a_bVisible, false);
}
} // namespace

// The range check also turns the -1 of EntryOfButton into null, which is how Choose and Focus
// ignore an unknown button.
oCUIWindow* oCQ1DifficultySelectMenuGs::GetEntry(std::int32_t a_iEntry) const
{
    return a_iEntry >= 0 && a_iEntry < EntryCount ? m_apEntries[a_iEntry] : nullptr;
}

// Any missing link, from the scene to the saves context to the profile, counts as locked.
bool oCQ1DifficultySelectMenuGs::IsExtremeUnlocked() const
{
    const auto* pSaves = m_pScene ? dynamic_cast<const oCQ1SavesSceneContext*>(m_pScene->GetSavesContext()) : nullptr;
    const oCQ1PlayerProfile* pProfile = pSaves ? pSaves->GetQ1Profile() : nullptr;
    return pProfile && pProfile->m_bExtremeUnlocked;
}

void oCQ1DifficultySelectMenuGs::Enter(const oSTime& a_rTime)
{
    oIGame* pGame = GetGame();
    oCQ1RootGs* pRootState = oQ1Menu::FindRootState(pGame);
    // Without a root state the menu falls back to the current scene, which may be null; later uses
    // of m_pScene therefore test it.
    m_pScene = pRootState ? &pRootState->GetScene() : oCQ1GameScene::GetCurrent();
    // A window already attached is kept, so the level is loaded only when there is none.
    if (!m_oHolder.GetRootWindow() && pGame && m_pScene)
    {
        oCUIWindow* pLayer = oQ1Menu::MenuLayer(pGame, DifficultyMenuLayerIndex);
        const oCIntRect oRect = oQ1Menu::MenuScreenRect(pGame);
        LoadWindowDesc(m_pScene, oCResourceRef(oSStringRef("Ui"), oSStringRef("Menus\\DifficultySelectMenu.level.ot"), nullptr),
                       pLayer, oRect);
    }
    SetCursorMode(0);
    oCQ1StateMenu::Enter(a_rTime);
    // Clears what an earlier opening may have left, above all a running close countdown, which
    // would otherwise confirm by itself.
    m_bResult = false;
    m_bClosing = false;
    m_fCloseDelay = 0.0f;
    m_bBackPressed = false;
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    m_pEntries = oQ1Menu::FindMenuElement(pRoot, "DIFFICULTIES_FRAME");
    if (m_pEntries)
    {
        // Hidden first so that the following show starts from a hidden frame; a frame already
        // visible would have nothing to change.
        m_pEntries->SetVisible(false, true);
        m_pEntries->SetVisible(true, false);
    }
    // Entry 1 is the default. Otherwise the scene's difficulty is used, clamped because it becomes
    // an array index: a value of -1 starts on entry 0.
    m_iStartEntry = 1;
    if (!m_bStartOnNormal && m_pScene)
        m_iStartEntry = std::clamp(m_pScene->GetDifficulty(), 0, EntryCount - 1);
    if (m_bShowMainBackground)
    {
        oQ1Menu::ShowMenuBackground(pRoot, "MAIN_BG", m_rBackground);
    }
    SetupEntries();
    m_oPrompts.Init(pRoot);
    if (m_oPrompts.m_pSelectButton)
        m_oPrompts.m_pSelectButton->AddClickDelegate(oSCallback::Bind<&oCQ1DifficultySelectMenuGs::OnSelectPressed>(this));
    if (m_oPrompts.m_pBackButton)
        m_oPrompts.m_pBackButton->AddClickDelegate(oSCallback::Bind<&oCQ1DifficultySelectMenuGs::OnBackPressed>(this));
    oQ1Menu::SetupTitleFrame(m_pTitleFrame, pRoot, true);
    // Set before the zone is focused, so a focus callback for the start entry finds nothing to
    // change. The loop draws the unfocused entries too, so none keeps the look it had in the
    // level.
    m_iFocused = m_iStartEntry;
    for (std::int32_t i = 0; i < EntryCount; ++i)
        DrawFocused(i, i == m_iFocused);
    FocusZoneOnStart();
    m_bApplyPending = false;
}

// Does nothing when the frame is not a navigable zone; UpdateNavigation handles that case
// separately.
void oCQ1DifficultySelectMenuGs::FocusZoneOnStart()
{
    auto* pZone = dynamic_cast<oCUINavigableZone*>(m_pEntries);
    if (!pZone)
        return;
    pZone->ResolveLinks();
    // The zone's navigable for the start entry: the entry itself or one
    // inside it; else the zone's first.
    const oCUIWindow* pStart = GetEntry(m_iStartEntry);
    oCUINavigable* pPreferred = nullptr;
    // Walks up from each navigable until it reaches the start entry, so a button nested inside the
    // entry counts as that entry. The first match wins, and a missing start entry leaves the
    // choice to FocusFirst.
    for (oCUINavigable* pElement : pZone->GetNavigables())
        for (const oCUIWindow* pWindow = pElement; !pPreferred && pStart && pWindow; pWindow = pWindow->GetParent())
            if (pWindow == pStart)
                pPreferred = pElement;
    pZone->FocusFirst(pPreferred);
}

void oCQ1DifficultySelectMenuGs::SetupEntries()
{
    // Cleared up front, so a missing frame or one with too few children leaves null instead of
    // pointers from an earlier opening.
    for (std::int32_t i = 0; i < EntryCount; ++i)
        m_apEntries[i] = nullptr, m_apButtons[i] = nullptr;
    if (!m_pEntries)
        return;
    std::int32_t iEntry = 0;
    // The child order in the level is the difficulty order: the first child becomes 0, the second
    // 1. A child without a button still takes a number, and children beyond EntryCount are
    // ignored. Adding or moving a child in the frame thus shifts what the entries after it mean.
    for (oCUIWindow* pEntry : m_pEntries->GetChildren())
    {
        if (iEntry >= EntryCount)
            break;
        m_apEntries[iEntry] = pEntry;
        pEntry->SetEnabled(true);
        if (auto* pButton = dynamic_cast<oCUIGameButton*>(Part(pEntry, "BUTTON")))
        {
            m_apButtons[iEntry] = pButton;
            pButton->SetEnabled(true);
            pButton->AddClickDelegate(oSCallback::Bind<&oCQ1DifficultySelectMenuGs::OnEntryPressed>(this));
            pButton->AddFocusDelegate(oSCallback::Bind<&oCQ1DifficultySelectMenuGs::OnEntryFocused>(this));
        }
        if (iEntry == m_iStartEntry && !m_bStartOnNormal)
            FadeVisible(Part(pEntry, "BG_DESC_SELECTED"), true);
        ++iEntry;
    }
    // GetEntry also checks the range of m_iLockableEntry, which makes the direct index into
    // m_apButtons below valid.
    oCUIWindow* pLockable = GetEntry(m_iLockableEntry);
    if (!pLockable)
        return;
    const bool bUnlocked = IsExtremeUnlocked();
    // Disabling the entry is what blocks the choice, as Choose refuses a disabled one. The two
    // lists of parts then swap the normal look for the locked one, so exactly one set is asked to
    // show.
    pLockable->SetEnabled(bUnlocked);
    if (m_apButtons[m_iLockableEntry])
        m_apButtons[m_iLockableEntry]->SetEnabled(bUnlocked);
    for (const char* pName : {"TITLE_FRAME", "ICON_FRAME", "DESC_LABEL"})
        FadeVisible(Part(pLockable, pName), bUnlocked);
    for (const char* pName : {"TITLE_FRAME_LOCK", "ICON_FRAME_LOCK", "DESC_LABEL_LOCK"})
        FadeVisible(Part(pLockable, pName), !bUnlocked);
}

// The focused colours are read from a template window in the level, not from code. Entry 2, for
// example, takes them from "titleFrameHardSelected"; if that is missing, the background and title
// keep their unfocused colours even with the focus.
void oCQ1DifficultySelectMenuGs::DrawFocused(std::int32_t a_iEntry, bool a_bFocused)
{
    oCUIWindow* pEntry = GetEntry(a_iEntry);
    if (!pEntry)
        return;
    const oCUIWindow* pTemplate = oQ1Menu::FindMenuElement(m_oHolder.GetRootWindow(), TemplateNames[a_iEntry]);
    const oCUIWindow* pBgTemplate = Part(pTemplate, "BG_COLOR_TEMPLATE_SELECTED");
    const oCUIWindow* pTitleTemplate = Part(pTemplate, "TITLE_COLOR_TEMPLATE_SELECTED");
    SetTint(Part(pEntry, "BG"), a_bFocused ? TintOf(pBgTemplate, UnfocusedBackground) : UnfocusedBackground);
    if (oCUIWindow* pTitle = Part(pEntry, "TITLE"))
        pTitle->SetTextColor(a_bFocused && pTitleTemplate ? pTitleTemplate->m_oTextColor : UnfocusedTitle);
    for (const char* pName : {"BG_SHADOW", "ICON_BG"})
        if (oCUIWindow* pPart = Part(pEntry, pName))
            pPart->SetVisible(a_bFocused, true);
    oQ1Menu::PlayElementAnim(pEntry, a_bFocused ? "Selected" : "NoMoreSelected");
}

std::int32_t oCQ1DifficultySelectMenuGs::EntryOfButton(const oCUIGameButton* a_pButton) const
{
    // Entries without a button are null in the array, so a null argument must not be compared with
    // them.
    for (std::int32_t i = 0; i < EntryCount; ++i)
        if (a_pButton && m_apButtons[i] == a_pButton)
            return i;
    return -1;
}

void oCQ1DifficultySelectMenuGs::OnEntryPressed(oCUIGameButton* a_pButton)
{
    Choose(EntryOfButton(a_pButton));
}

void oCQ1DifficultySelectMenuGs::OnEntryFocused(oCUIGameButton* a_pButton)
{
    Focus(EntryOfButton(a_pButton));
}

void oCQ1DifficultySelectMenuGs::OnSelectPressed(oCUIGameButton*)
{
    Confirm();
}

void oCQ1DifficultySelectMenuGs::OnBackPressed(oCUIGameButton*)
{
    // Closes the state above and the menu; the result stays false.
    m_bResult = false;
    CloseWithStatesAbove();
}

void oCQ1DifficultySelectMenuGs::Focus(std::int32_t a_iEntry)
{
    // An unknown entry leaves the highlight where it is; the old one is only redrawn once the new
    // one is known to exist.
    if (a_iEntry == m_iFocused || !GetEntry(a_iEntry))
        return;
    DrawFocused(m_iFocused, false);
    DrawFocused(a_iEntry, true);
    m_iFocused = a_iEntry;
}

// Refuses the choice while the menu may not update, for a missing or disabled entry, and during
// the closing fade, so a second press cannot change a difficulty already chosen.
void oCQ1DifficultySelectMenuGs::Choose(std::int32_t a_iEntry)
{
    oCUIWindow* pEntry = GetEntry(a_iEntry);
    if (!MayUpdate() || !pEntry || !pEntry->IsEnabled() || m_bClosing)
        return;
    if (m_pScene)
    {
        m_pScene->SetDifficulty(a_iEntry);
        auto* pSaves = dynamic_cast<oCQ1SavesSceneContext*>(m_pScene->GetSavesContext());
        if (oCQ1GameSaveSlot* pSlot = pSaves ? pSaves->GetQ1Slot(0) : nullptr)
        {
            pSlot->m_uDifficulty = std::uint32_t(a_iEntry);
            // Read back from the scene after SetDifficulty. The clamp comes before the cast
            // because a negative value would wrap: -1 would be stored as 4294967295.
            pSlot->m_uLowestDifficulty = std::uint32_t(std::clamp(m_pScene->GetLowestDifficulty(), 0, EntryCount - 1));
        }
    }
    // Only marks the choice; UpdateNavigation turns it into the result, after it has checked for
    // Cancel.
    if (!m_bAnimateChoice)
    {
        m_bApplyPending = true;
        return;
    }
    // The chosen entry plays its animation while the others fade out. From here Update only counts
    // down and handles no input.
    oQ1Menu::PlayElementAnim(pEntry, "ScaleUp");
    for (std::int32_t i = 0; i < EntryCount; ++i)
        if (i != a_iEntry && m_apEntries[i])
        {
            m_apEntries[i]->SetFadeDuration(FadeSeconds);
            m_apEntries[i]->SetVisible(false, false);
        }
    m_bClosing = true;
    m_fCloseDelay = CloseDelaySeconds;
}

// Asks for the closing from the top down: the state two levels above, the one directly above, then
// this menu.
void oCQ1DifficultySelectMenuGs::CloseWithStatesAbove()
{
    if (oIGameState* pChild = GetChild())
    {
        if (oIGameState* pAbove = pChild->GetChild())
            pAbove->RequestClose();
        pChild->RequestClose();
    }
    RequestClose();
}

void oCQ1DifficultySelectMenuGs::Confirm()
{
    m_bResult = true;
    if (m_bUseResultCallback && !m_bResultReported)
    {
        // Set before the call, so a callback that leads back into Confirm does not get the result
        // twice.
        m_bResultReported = true;
        if (m_oResultCallback.IsSet())
            m_oResultCallback.Call(true);
    }
    CloseWithStatesAbove();
}

void oCQ1DifficultySelectMenuGs::Update(const oSTime& a_rTime)
{
    oCQ1StateMenu::Update(a_rTime);
    if (!MayUpdate())
        return;
    if (m_bClosing)
    {
        // Held at zero on the last step: with 0.02 s left and a frame of 0.03 s the delay becomes
        // 0 and the choice is confirmed in that same frame. The flag is cleared first, so this
        // countdown confirms once.
        m_fCloseDelay = std::max(0.0f, m_fCloseDelay - a_rTime.m_fDelta);
        if (m_fCloseDelay <= 0.0f)
        {
            m_bClosing = false;
            Confirm();
        }
        return;
    }
    UpdateNavigation(oQ1Menu::oSNavigationActions::FromBridge());
}

void oCQ1DifficultySelectMenuGs::UpdateNavigation(const oQ1Menu::oSNavigationActions& a_rActions)
{
    using oActions = oQ1Menu::oSNavigationActions;
    // A zone is walked from its focus (none: nothing moves or validates).
    auto* pZone = dynamic_cast<oCUINavigableZone*>(m_pEntries);
    // Three cases: a zone is driven from its focused element, a frame that is itself navigable is
    // used directly, and for any other frame Validate chooses m_iFocused here, as nothing else
    // would handle it.
    auto* pNavigable = pZone ? pZone->GetFocus() : dynamic_cast<oCUINavigable*>(m_pEntries);
    if (pZone || pNavigable)
        oQ1Menu::UpdateMenuNavigation(pNavigable, oQ1Menu::MoveFeedback | oQ1Menu::ValidateFeedback, true, a_rActions);
    else if (a_rActions.Fired(oActions::Validate))
    {
        a_rActions.Consume(oActions::Validate);
        Choose(m_iFocused);
    }
    if (a_rActions.Fired(oActions::Cancel))
    {
        a_rActions.Consume(oActions::Cancel);
        // A press not applied yet is dropped: backing out reports false.
        m_bApplyPending = false;
        m_bResult = false;
        RequestClose();
        return;
    }
    if (!m_bApplyPending)
        return;
    // Cleared before the result is set, so one press is applied once.
    m_bApplyPending = false;
    if (m_bUseResultCallback && m_pEntries)
        m_pEntries->SetEnabled(false);
    SetResult(true);
}

void oCQ1DifficultySelectMenuGs::OnChildPushed(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPushed(a_rTime);
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(false, false);
}

void oCQ1DifficultySelectMenuGs::OnChildPopped(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPopped(a_rTime);
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(true, false);
}

// The delegates are bound to this object, so each is removed with the same method and instance
// while the button pointers are still held. Only then are the pointers reset and the base class
// left.
void oCQ1DifficultySelectMenuGs::Leave(const oSTime& a_rTime)
{
    for (oCUIGameButton* pButton : m_apButtons)
        if (pButton)
        {
            pButton->RemoveClickDelegate(oSCallback::Bind<&oCQ1DifficultySelectMenuGs::OnEntryPressed>(this));
            pButton->RemoveHoveredListener(oSCallback::Bind<&oCQ1DifficultySelectMenuGs::OnEntryFocused>(this));
        }
    if (m_oPrompts.m_pSelectButton)
        m_oPrompts.m_pSelectButton->RemoveClickDelegate(oSCallback::Bind<&oCQ1DifficultySelectMenuGs::OnSelectPressed>(this));
    if (m_oPrompts.m_pBackButton)
        m_oPrompts.m_pBackButton->RemoveClickDelegate(oSCallback::Bind<&oCQ1DifficultySelectMenuGs::OnBackPressed>(this));
    for (std::int32_t i = 0; i < EntryCount; ++i)
        m_apEntries[i] = nullptr, m_apButtons[i] = nullptr;
    // Must follow the removals above, which still need the select and back buttons stored in it.
    m_oPrompts = oSQ1InputPrompts();
    m_pEntries = m_pTitleFrame = nullptr;
    oCQ1StateMenu::Leave(a_rTime);
}
