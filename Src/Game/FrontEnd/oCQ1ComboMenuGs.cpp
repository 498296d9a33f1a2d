/*
 * Runs a read-only menu of combos: it binds the windows of a loaded level, follows the focus from
 * combo to combo and fills a detail panel for the current one. Enter loads the level before
 * binding anything, because each lookup searches the loaded window tree. A button's focus delegate
 * leads to OnComboFocused, which only changes the highlight and m_iCurrent; the panel and the
 * locks are refreshed from that index and m_abUnlocked on each update that is allowed to run. The
 * open menu is published through one static pointer, which Leave and the destructor clear.
 */
#include "Game/FrontEnd/oCQ1ComboMenuGs.h"

#include "Kernel/Math/oCColor.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUISplitPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oQ1LegacyTexts.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1ComboMenuGs, oCQ1ComboMenuGs::ClassId, oCQ1StateMenu, oEMetaRoute::Virtual)

const oCQ1ComboMenuGs::oSCombo oCQ1ComboMenuGs::Combos[ComboCount] = {
    {"COMBO_0_0", "0_MASSUE_TEMPLATE", 10, 887},          {"COMBO_0_1", "1_MARTEAU_PILON_TEMPLATE", 11, 888},
    {"COMBO_1_0", "2_TWISTER_TEMPLATE", 12, 890},         {"COMBO_1_1", "3_TWISTER_FUSION_TEMPLATE", 13, 891},
    {"COMBO_2_0", "4_TAUPE_TEMPLATE", 14, 889},           {"COMBO_2_1", "5_WUFFEL_TEMPLATE", 17, 886}};

namespace
{
constexpr std::uint32_t ComboMenuLayerIndex = 2;
const oCColor ComboFocusedBackground{1.0f, 1.0f, 1.0f, 1.0f};
const oCColor ComboUnfocusedBackground{1.0f, 1.0f, 1.0f, 0.0f};

// Returned by reference, so the same accessor reads the pointer and assigns it. There is one slot:
// a second menu entering replaces the first.
oCQ1ComboMenuGs*& ActiveComboMenu()
{
    static oCQ1ComboMenuGs* s_pMenu = nullptr;
    return s_pMenu;
}

// A background is a split picture in the game's levels; a plain picture
// takes the colour as its tint.
void ComboSetBackgroundColour(oCUIWindow* a_pWindow, const oCColor& a_rColour)
{
    // The cast of a null window gives null, so a missing background is skipped here and callers
    // need no check of their own.
    if (auto* pSplit = dynamic_cast<oCUISplitPicture*>(a_pWindow))
        pSplit->m_oColor = a_rColour;
    else if (auto* pPicture = dynamic_cast<oCUIPicture*>(a_pWindow))
        pPicture->m_oTint = a_rColour;
}

// Touches the window only when its state differs. ShowLocks and ShowCurrentCombo call this on
// every navigation update, so an unconditional SetVisible would be repeated each time.
void ComboShow(oCUIWindow* a_pWindow, bool a_bVisible)
{
    if (a_pWindow && a_pWindow->IsVisible() != a_bVisible)
        a_pWindow->SetVisible(a_bVisible, true);
}

// Null when the name is not found and also when the element has another type, so a level with a
// mismatched element leaves that pointer null instead of wrongly typed.
template <class T>
T* ComboFind(const oCUIWindow* a_pRoot, const char* a_pName)
{
    return dynamic_cast<T*>(oQ1Menu::FindMenuElement(a_pRoot, a_pName));
}
} // namespace

oCQ1ComboMenuGs::~oCQ1ComboMenuGs()
{
    // Another menu may have become the active one since; its registration must survive this one's
    // destruction.
    if (ActiveComboMenu() == this)
        ActiveComboMenu() = nullptr;
}

oCQ1ComboMenuGs* oCQ1ComboMenuGs::GetActive()
{
    return ActiveComboMenu();
}

// The flags are independent of the windows, so they can be written before Enter or after Leave.
// Neither of those resets them, and the locks follow at the next refresh.
void oCQ1ComboMenuGs::SetUnlocked(std::int32_t a_iCombo, bool a_bUnlocked)
{
    if (a_iCombo >= 0 && a_iCombo < ComboCount)
        m_abUnlocked[a_iCombo] = a_bUnlocked;
}

bool oCQ1ComboMenuGs::IsUnlocked(std::int32_t a_iCombo) const
{
    return a_iCombo >= 0 && a_iCombo < ComboCount && m_abUnlocked[a_iCombo];
}

oCUIWindow* oCQ1ComboMenuGs::GetComboWindow(std::int32_t a_iCombo) const
{
    return a_iCombo >= 0 && a_iCombo < ComboCount ? m_aCombos[a_iCombo].m_pWindow : nullptr;
}

oCUIWindow* oCQ1ComboMenuGs::GetComboPart(std::int32_t a_iCombo, const char* a_pPart) const
{
    // The index is checked before m_aCombos is read, and the null name before strcmp, which needs
    // a valid string.
    if (a_iCombo < 0 || a_iCombo >= ComboCount || !a_pPart)
        return nullptr;
    const oSComboWindows& rCombo = m_aCombos[a_iCombo];
    if (!std::strcmp(a_pPart, "PICTURE"))
        return rCombo.m_pPicture;
    if (!std::strcmp(a_pPart, "BACKGROUND"))
        return rCombo.m_pBackground;
    if (!std::strcmp(a_pPart, "BUTTON"))
        return rCombo.m_pButton;
    if (!std::strcmp(a_pPart, "PICTURE_LOCK"))
        return rCombo.m_pLock;
    return nullptr;
}

// The order matters: the level is loaded first, BindElements resolves the windows, and
// SetupCombos, the text filter and the templates then use what was found. The menu shows and never
// chooses, so the result starts false and stays so.
void oCQ1ComboMenuGs::Enter(const oSTime& a_rTime)
{
    oIGame* pGame = GetGame();
    oQ1Menu::LoadMenuDesc(*this, pGame, ComboMenuLayerIndex, "Menus\\ComboMenu.level.ot");
    SetCursorMode(CursorShow);
    oCQ1StateMenu::Enter(a_rTime);
    m_bResult = false;
    ActiveComboMenu() = this;
    BindElements();
    SetupCombos();
    // The label keeps a plain pointer to a member of this menu, so Leave has to take it back
    // before the menu can go away.
    if (m_pComboInput)
        m_pComboInput->m_pCharFilter = &m_oTextHooks;
    BindTemplates();
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    if (m_bShowMainBackground)
        oQ1Menu::ShowMenuBackground(pRoot, "MAIN_BG", m_rBackground);
    oQ1Menu::ReplayWindow(m_pMiddleFrame);
}

void oCQ1ComboMenuGs::BindElements()
{
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    m_pZone = ComboFind<oCUINavigableZone>(pRoot, "LEFT_FRAME");
    // The parts have the same names in each combo, so they are searched inside that combo's own
    // window; a search from the root could not tell one "PICTURE" from another. Combos[i] also
    // fixes the index used by m_aCombos and m_abUnlocked, so reordering the table changes which
    // flag unlocks which picture.
    for (std::int32_t i = 0; i < ComboCount; ++i)
    {
        oSComboWindows& rCombo = m_aCombos[i];
        rCombo.m_pWindow = oQ1Menu::FindMenuElement(m_pZone, Combos[i].m_pWindow);
        rCombo.m_pPicture = ComboFind<oCUIPicture>(rCombo.m_pWindow, "PICTURE");
        rCombo.m_pBackground = oQ1Menu::FindMenuElement(rCombo.m_pWindow, "BACKGROUND");
        rCombo.m_pButton = ComboFind<oCUIGameButton>(rCombo.m_pWindow, "BUTTON");
        rCombo.m_pLock = oQ1Menu::FindMenuElement(rCombo.m_pWindow, "PICTURE_LOCK");
    }
    m_pRightFrame = oQ1Menu::FindMenuElement(pRoot, "RIGHT_FRAME");
    m_pComboPicture = ComboFind<oCUIPicture>(m_pRightFrame, "COMBO_PICTURE");
    m_pComboTitle = ComboFind<oCUILabel>(m_pRightFrame, "COMBO_TITLE");
    m_pComboInput = ComboFind<oCUILabel>(m_pRightFrame, "COMBO_INPUT");
    m_pComboDesc = ComboFind<oCUILabel>(m_pRightFrame, "COMBO_DESC");
    m_pComboIcon = ComboFind<oCUIPicture>(m_pRightFrame, "COMBO_ICON");
    m_pDescUnlock = oQ1Menu::FindMenuElement(m_pRightFrame, "DESC_UNLOCK");
    m_pDescLock = oQ1Menu::FindMenuElement(m_pRightFrame, "DESC_LOCK");
    m_pComboPictureLock = oQ1Menu::FindMenuElement(m_pRightFrame, "COMBO_PICTURE_LOCK");
    m_pComboIconLock = oQ1Menu::FindMenuElement(m_pRightFrame, "COMBO_ICON_LOCK");
    m_pMiddleFrame = oQ1Menu::FindMenuElement(pRoot, "MIDDLE_FRAME");
}

void oCQ1ComboMenuGs::SetupCombos()
{
    for (std::int32_t i = 0; i < ComboCount; ++i)
    {
        oSComboWindows& rCombo = m_aCombos[i];
        if (rCombo.m_pWindow)
            rCombo.m_pWindow->SetEnabled(true);
        if (rCombo.m_pButton)
        {
            rCombo.m_pButton->SetEnabled(true);
            rCombo.m_pButton->AddFocusDelegate(oSCallback::Bind<&oCQ1ComboMenuGs::OnButtonFocused>(this));
        }
        ComboShow(rCombo.m_pLock, !m_abUnlocked[i]);
    }
    // Set before the zone takes its focus: OnComboFocused ignores the combo that is already
    // current, so focusing combo 0 paints nothing. That is why its background is coloured
    // explicitly at the end.
    m_iCurrent = 0;
    if (m_pZone)
    {
        m_pZone->ResolveLinks();
        // Combo 0's navigable: its window or one inside it; else the
        // zone's first.
        oCUINavigable* pPreferred = nullptr;
        // Climbs from each navigable towards the root until it meets combo 0's window. If the
        // navigable is the button inside "COMBO_0_0", the first step does not match and a later
        // parent does. Once one is found the inner loop no longer runs, so the first match wins;
        // with no match FocusFirst gets null.
        for (oCUINavigable* pNavigable : m_pZone->GetNavigables())
            for (const oCUIWindow* pWindow = pNavigable; !pPreferred && pWindow; pWindow = pWindow->GetParent())
                if (pWindow == m_aCombos[0].m_pWindow)
                    pPreferred = pNavigable;
        m_pZone->FocusFirst(pPreferred);
    }
    ComboSetBackgroundColour(m_aCombos[0].m_pBackground, ComboFocusedBackground);
}

void oCQ1ComboMenuGs::BindTemplates()
{
    // The templates only supply data: ShowCurrentCombo copies the description and large picture
    // out of them. A template missing from the level leaves both pointers null.
    const oCUIWindow* pTemplates = oQ1Menu::FindMenuElement(m_oHolder.GetRootWindow(), "COMBO_MENU_TEMPLATE");
    for (std::int32_t i = 0; i < ComboCount; ++i)
    {
        const oCUIWindow* pTemplate = oQ1Menu::FindMenuElement(pTemplates, Combos[i].m_pTemplate);
        m_aCombos[i].m_pTemplateDesc = ComboFind<oCUILabel>(pTemplate, "DESC_LABEL");
        m_aCombos[i].m_pTemplatePicture = ComboFind<oCUIPicture>(pTemplate, "LARGE_PICTURE");
    }
}

void oCQ1ComboMenuGs::OnButtonFocused(oCUIGameButton* a_pButton)
{
    // Combos without a button hold null, so without the test on a_pButton a null argument would
    // match the first of them.
    for (std::int32_t i = 0; i < ComboCount; ++i)
        if (a_pButton && m_aCombos[i].m_pButton == a_pButton)
        {
            OnComboFocused(i);
            return;
        }
}

void oCQ1ComboMenuGs::OnComboFocused(std::int32_t a_iCombo)
{
    if (a_iCombo < 0 || a_iCombo >= ComboCount || a_iCombo == m_iCurrent)
        return;
    // The old background is cleared while m_iCurrent still holds the old index; assigning the new
    // index first would leave two combos highlighted.
    ComboSetBackgroundColour(m_aCombos[m_iCurrent].m_pBackground, ComboUnfocusedBackground);
    ComboSetBackgroundColour(m_aCombos[a_iCombo].m_pBackground, ComboFocusedBackground);
    m_iCurrent = a_iCombo;
}

void oCQ1ComboMenuGs::ShowLocks()
{
    for (std::int32_t i = 0; i < ComboCount; ++i)
        ComboShow(m_aCombos[i].m_pLock, !m_abUnlocked[i]);
}

// Takes everything from row m_iCurrent. For combo 4 ("COMBO_2_0") the title is legacy text 14 and
// the input text 889, the picture comes from its window on the left, and the description and icon
// from "4_TAUPE_TEMPLATE".
void oCQ1ComboMenuGs::ShowCurrentCombo()
{
    const std::int32_t c = m_iCurrent;
    const oSComboWindows& rCombo = m_aCombos[c];
    if (m_pComboPicture)
        m_pComboPicture->SetTexture(rCombo.m_pPicture ? rCombo.m_pPicture->GetTexture() : nullptr);
    // Sets the text only when it changed, since this runs on every navigation update and the text
    // is usually the same as before.
    const auto SetText = [](oCUILabel* a_pLabel, const oCString& a_rsText) {
        if (a_pLabel && a_pLabel->GetText() != a_rsText)
            a_pLabel->SetText(a_rsText.GetText());
    };
    SetText(m_pComboTitle, oQ1LegacyTexts::GetLegacyText(Combos[c].m_iNameText));
    SetText(m_pComboDesc, rCombo.m_pTemplateDesc ? rCombo.m_pTemplateDesc->GetText() : oCString());
    SetText(m_pComboInput, oQ1LegacyTexts::GetLegacyText(Combos[c].m_iInputText));
    if (m_pComboIcon)
        m_pComboIcon->SetTexture(rCombo.m_pTemplatePicture ? rCombo.m_pTemplatePicture->GetTexture() : nullptr);
    // The two description windows exclude each other, while the lock overlays lie over a picture
    // and icon that are set either way. A combo unlocked while the menu is open therefore switches
    // over at the next refresh.
    const bool bUnlocked = m_abUnlocked[c];
    ComboShow(m_pDescUnlock, bUnlocked);
    ComboShow(m_pDescLock, !bUnlocked);
    ComboShow(m_pComboPictureLock, !bUnlocked);
    ComboShow(m_pComboIconLock, !bUnlocked);
}

void oCQ1ComboMenuGs::Update(const oSTime& a_rTime)
{
    oCQ1StateMenu::Update(a_rTime);
    if (!MayUpdate())
        return;
    UpdateNavigation(oQ1Menu::oSNavigationActions::FromBridge());
}

void oCQ1ComboMenuGs::UpdateNavigation(const oQ1Menu::oSNavigationActions& a_rActions)
{
    using oActions = oQ1Menu::oSNavigationActions;
    // Navigation runs before the refresh, so a focus change it makes is already in m_iCurrent when
    // the panel is filled. Without a zone there is no focus and null is passed.
    oQ1Menu::UpdateMenuNavigation(m_pZone ? m_pZone->GetFocus() : nullptr, oQ1Menu::MoveFeedback, false, a_rActions);
    ShowLocks();
    ShowCurrentCombo();
    if (a_rActions.Fired(oActions::Cancel))
    {
        a_rActions.Consume(oActions::Cancel);
        m_bResult = false;
        RequestClose();
    }
}

void oCQ1ComboMenuGs::OnChildPushed(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPushed(a_rTime);
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(false, false);
}

void oCQ1ComboMenuGs::OnChildPopped(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPopped(a_rTime);
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(true, false);
}

// All window pointers are dropped before the base class unloads the level they point into. The
// unlocked flags are kept.
void oCQ1ComboMenuGs::Leave(const oSTime& a_rTime)
{
    for (oSComboWindows& rCombo : m_aCombos)
    {
        if (rCombo.m_pButton)
            rCombo.m_pButton->RemoveHoveredListener(oSCallback::Bind<&oCQ1ComboMenuGs::OnButtonFocused>(this));
        rCombo = oSComboWindows();
    }
    // Cleared only if it is still this menu's hooks, so a filter set by someone else stays in
    // place.
    if (m_pComboInput && m_pComboInput->m_pCharFilter == &m_oTextHooks)
        m_pComboInput->m_pCharFilter = nullptr;
    m_pZone = nullptr;
    m_pRightFrame = m_pMiddleFrame = nullptr;
    m_pComboPicture = m_pComboIcon = nullptr;
    m_pComboTitle = m_pComboInput = m_pComboDesc = nullptr;
    m_pDescUnlock = m_pDescLock = m_pComboPictureLock = m_pComboIconLock = nullptr;
    // The state menu reports the result and unloads the level.
    oCQ1StateMenu::Leave(a_rTime);
    if (ActiveComboMenu() == this)
        ActiveComboMenu() = nullptr;
}
