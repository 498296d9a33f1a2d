/*
 * Runs the tutorial screen over the windows of one UI level. Enter loads the level, records its
 * pages by category and page index, and shows the first one; Update then hands the navigation
 * actions to UpdateNavigation, which pages through one category or, in browse mode, leaves the
 * choice to the page buttons. Both ways of changing page go through Transition, and the current
 * category and page index are the state they share. The mode and the pop-up's category have to be
 * set before Enter, which reads them to decide what to build. Leave unhooks the buttons and drops
 * the pointers into the level.
 */
#include "Game/FrontEnd/oCQ1TutorialGs.h"

#include "Kernel/Math/oCColor.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Ui/Game/oC2dElementAnim.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUISplitPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCQ1BasicHud.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"

#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1TutorialGs, oCQ1TutorialGs::ClassId, oCQ1StateMenu, oEMetaRoute::Virtual)

namespace
{
constexpr std::uint32_t TutorialLayerIndex = 2;
// The HUD's effect window "TUTO_SHOW".
constexpr std::uint32_t TutorialShowEffect = 10;
// A selected page button has a dark label on a white "BG", the others a white label on a black
// one. The red label is for hovering only.
const oCColor TutorialSelectedLabel{0.17f, 0.17f, 0.17f, 1.0f};
const oCColor TutorialWhite{1.0f, 1.0f, 1.0f, 1.0f};
const oCColor TutorialBlack{0.0f, 0.0f, 0.0f, 1.0f};
const oCColor TutorialHoveredLabel{0.97f, 0.17f, 0.17f, 1.0f};

// Each picture class keeps its colour in a member of its own. A null window, or one of another
// class, fails both casts and is left as it is.
void TutorialSetColour(oCUIWindow* a_pWindow, const oCColor& a_rColour)
{
    if (auto* pSplit = dynamic_cast<oCUISplitPicture*>(a_pWindow))
        pSplit->m_oColor = a_rColour;
    else if (auto* pPicture = dynamic_cast<oCUIPicture*>(a_pWindow))
        pPicture->m_oTint = a_rColour;
}

// Finds a description by name below the given one, which is not itself tested. The start is depth
// 0, so children are read down to descriptions at depth 64.
const oC2dElementDesc* TutorialFindDesc(const oC2dElementDesc* a_pDesc, const char* a_pName, std::uint32_t a_uDepth)
{
    // Descriptions nest as deep as the windows they build; the bound keeps a
    // malformed level from running the stack out.
    if (!a_pDesc || a_uDepth > 64)
        return nullptr;
    // All direct children are compared before any of them is entered, so a direct child wins over
    // a deeper one of the same name, even one under an earlier sibling.
    for (const oC2dElementDesc* pChild : a_pDesc->GetChildren())
        if (pChild && pChild->m_sName == a_pName)
            return pChild;
    for (const oC2dElementDesc* pChild : a_pDesc->GetChildren())
        if (const oC2dElementDesc* pFound = TutorialFindDesc(pChild, a_pName, a_uDepth + 1))
            return pFound;
    return nullptr;
}
} // namespace

oCQ1TutorialGs::~oCQ1TutorialGs() = default;

// Has to run before Enter. A negative page turns into a huge category number (-1 becomes
// 4294967295), which BindPages finds out of range, so the pop-up closes at its first navigation
// update.
void oCQ1TutorialGs::SetTutorialPage(std::int32_t a_iPage)
{
    // Only the pop-up opening names a category: a pop-up reports nothing
    // and shows over the game without the menu background.
    m_uCategory = std::uint32_t(a_iPage);
    m_bBrowseMode = false;
    m_bUseResultCallback = false;
    m_bShowMainBackground = false;
}

// Zero for a category that does not exist. The other methods rely on this: a page index below the
// count proves that the category index is valid too, so one test covers both.
std::uint32_t oCQ1TutorialGs::GetPageCount(std::uint32_t a_uCategory) const
{
    return a_uCategory < m_vCategories.Count() ? m_vCategories[a_uCategory].m_vPages.Count() : 0;
}

oCUIWindow* oCQ1TutorialGs::GetPageWindow(std::uint32_t a_uCategory, std::uint32_t a_uPage) const
{
    return a_uPage < GetPageCount(a_uCategory) ? m_vCategories[a_uCategory].m_vPages[a_uPage].m_pWindow : nullptr;
}

const oC2dElementAnim* oCQ1TutorialGs::GetPageTransition(std::uint32_t a_uCategory, std::uint32_t a_uPage) const
{
    return a_uPage < GetPageCount(a_uCategory) ? m_vCategories[a_uCategory].m_vPages[a_uPage].m_pTransition : nullptr;
}

// The steps depend on each other: BindPages fills the categories that BuildPageButtons counts,
// BuildPageButtons picks the category and page of browse mode, and ShowPages and SetupPrompts read
// that choice.
void oCQ1TutorialGs::Enter(const oSTime& a_rTime)
{
    oIGame* pGame = GetGame();
    oQ1Menu::LoadMenuDesc(*this, pGame, TutorialLayerIndex, "Menus\\TutorialUiDesc.level.ot");
    SetCursorMode(0);
    oCQ1StateMenu::Enter(a_rTime);
    // OnChildPopped closes the tutorial when this is true, so a result left from an earlier
    // showing must not survive.
    m_bResult = false;
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    m_pShowIn = oC2dElementAnimMgr::Get().FindAnim(oCString("Popup_Show_In"));
    m_pShowOut = oC2dElementAnimMgr::Get().FindAnim(oCString("Popup_Show_Out"));
    m_pCenterFrame = oQ1Menu::FindMenuElement(pRoot, "CENTER_FRAME");
    m_pCategoryFrame = oQ1Menu::FindMenuElement(pRoot, "CATEG_FRAME");
    // The category frame belongs to browse mode and stays hidden in a pop-up.
    SetFrameVisible(m_pCategoryFrame, m_bBrowseMode, true);
    BindPages();
    if (m_bBrowseMode)
        BuildPageButtons();
    else if (oCQ1BasicHud* pHud = oCQ1BasicHud::GetCurrent(); pHud && pHud->IsBound())
    {
        // Stopped first so that the effect starts over if it is still running from an earlier
        // pop-up.
        pHud->StopEffect(TutorialShowEffect);
        pHud->PlayEffect(TutorialShowEffect);
    }
    ShowPages();
    if (oCUIWindow* pBackground = oQ1Menu::FindMenuElement(pRoot, "MAIN_BG"))
    {
        if (m_bShowMainBackground)
            oQ1Menu::ApplyMenuBackground(pBackground, m_rBackground);
        else
            pBackground->SetVisible(false, true);
    }
    SetFrameVisible(oQ1Menu::FindMenuElement(pRoot, "BLACK"), false, true);
    oQ1Menu::SetupTitleFrame(m_pTitleFrame, pRoot, true);
    SetupPrompts();
    oQ1HudFeed::GetFlags().m_bTutorialShown = true;
}

// Rebuilds the page table from the children of the centre frame. A window's place among its
// siblings is its index, so the order in the level decides which category number and which page
// button lead to it.
void oCQ1TutorialGs::BindPages()
{
    m_vCategories.Clear();
    // Stays false when the level has no centre frame, which makes a pop-up close at once instead
    // of showing nothing.
    m_bCategoryFound = false;
    if (!m_pCenterFrame)
        return;
    for (oCUIWindow* pCategory : m_pCenterFrame->GetChildren())
    {
        oSCategory oCategory;
        oCategory.m_pWindow = pCategory;
        for (oCUIWindow* pPage : pCategory->GetChildren())
        {
            oSPage oPage;
            oPage.m_pWindow = pPage;
            oCategory.m_vPages.Add(oPage);
            // All the description labels share the one hook object, a member of this state, and
            // keep a pointer to it. It has to live as long as the labels can draw. A page may lack
            // some of the three.
            for (const char* pName : {"DESC_1", "DESC_2", "DESC_3"})
                if (auto* pLabel = dynamic_cast<oCUILabel*>(oQ1Menu::FindMenuElement(pPage, pName)))
                    pLabel->m_pCharFilter = &m_oTextHooks;
        }
        m_vCategories.Add(std::move(oCategory));
    }
    // With three categories, 0 to 2 are found and 3 is not.
    m_bCategoryFound = m_uCategory < m_vCategories.Count();
}

// Makes one button per page, counted through all categories in order, and starts on the first page
// of the first category. m_vpButtonWindows and m_vpButtons run in parallel: the same index in both
// means the same button.
void oCQ1TutorialGs::BuildPageButtons()
{
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    m_pButtonZone = dynamic_cast<oCUINavigableZone*>(oQ1Menu::FindMenuElement(pRoot, "CATEGORIES_FRAME"));
    m_pButtonTemplate = TutorialFindDesc(m_oHolder.GetRootDesc(), "CATEG_BUTTON_TEMPLATE", 0);
    std::uint32_t uPages = 0;
    for (const oSCategory& rCategory : m_vCategories)
        uPages += rCategory.m_vPages.Count();
    m_uCategory = 0;
    m_uPage = 0;
    m_bCategoryFound = !m_vCategories.IsEmpty();
    // No pages, no buttons (the width is divided by the page count).
    if (!m_pButtonZone || !m_pButtonTemplate || uPages == 0)
        return;
    // Whole division: a zone 1000 wide with 7 pages gives buttons of 142, which cover 994 and
    // leave 6 free at the right.
    const std::int32_t iWidth = m_pButtonZone->m_iWidth / std::int32_t(uPages);
    // The screen the level was laid out against (its text sizes follow it).
    const oCUIWindow* pScreenWindow = m_oHolder.GetRootWindow();
    const oCIntRect oScreen(0, 0, pScreenWindow->m_iWidth, pScreenWindow->m_iHeight);
    for (std::uint32_t i = 0; i < uPages; ++i)
    {
        oCUIWindow* pWindow = const_cast<oC2dElementDesc*>(m_pButtonTemplate)->Build(m_pButtonZone, oScreen);
        if (!pWindow)
            continue;
        pWindow->SetWidth(iWidth);
        // The product is taken in 64 bits because i is unsigned and would turn the signed width
        // unsigned. With a width of 142, button 3 stands at 426.
        pWindow->SetPosition(std::int32_t(std::int64_t(iWidth) * i), pWindow->m_iY);
        if (auto* pLabel = pWindow->FindTypedDescendant<oCUILabel>("LABEL"))
        {
            pLabel->SetWidth(iWidth);
            // The labels count from 0, so the first page's button reads "0".
            pLabel->SetText(std::to_string(i).c_str());
        }
        auto* pButton = pWindow->FindTypedDescendant<oCUIGameButton>("BUTTON");
        if (pButton)
        {
            pButton->SetWidth(iWidth);
            pButton->AddClickDelegate(oSCallback::Bind<&oCQ1TutorialGs::OnPageButtonPressed>(this));
            pButton->AddStandardListener(oSCallback::Bind<&oCQ1TutorialGs::OnPageButtonNormal>(this));
            pButton->SetMouseEnterDelegate(oSCallback::Bind<&oCQ1TutorialGs::OnPageButtonHovered>(this));
            pButton->SetEnabled(true);
        }
        // Centres the background in the button: with a width of 142 and a background of 100 it
        // stands at 71 - 50 = 21.
        if (oCUIWindow* pBg = pWindow->FindDescendant("BG"))
            pBg->SetPosition(iWidth / 2 - pBg->m_iWidth / 2, pBg->m_iY);
        pWindow->SetEnabled(true);
        pWindow->SetVisible(true, true);
        SetButtonSelected(pWindow, false);
        m_vpButtonWindows.Add(pWindow);
        // Added even when null, so that both lists keep the same length and order.
        m_vpButtons.Add(pButton);
    }
    if (m_vpButtonWindows.IsEmpty())
        return;
    SetButtonSelected(m_vpButtonWindows[0], true);
    m_pSelectedButton = m_vpButtonWindows[0];
    m_pButtonZone->ResolveLinks();
    m_pButtonZone->LinkRow();
    // The navigable to focus is the one that is the first button's window or lies inside it, found
    // by walking up the parents of each. If there is none, FocusFirst gets null.
    oCUINavigable* pPreferred = nullptr;
    for (oCUINavigable* pNavigable : m_pButtonZone->GetNavigables())
        for (const oCUIWindow* pWindow = pNavigable; !pPreferred && pWindow; pWindow = pWindow->GetParent())
            if (pWindow == m_vpButtonWindows[0])
                pPreferred = pNavigable;
    m_pButtonZone->FocusFirst(pPreferred);
    // Comes after FocusFirst, since it starts from the navigable that has the focus.
    m_oLeftRight.Init(m_pButtonZone->GetFocus(), m_oHolder.GetRootWindow());
}

// Brings every window to its starting state without a fade: page 0 of the current category is
// shown and every other page hidden.
void oCQ1TutorialGs::ShowPages()
{
    if (m_pCenterFrame)
        oQ1Menu::ReplayWindow(m_pCenterFrame);
    for (std::uint32_t c = 0; c < m_vCategories.Count(); ++c)
    {
        oSCategory& rCategory = m_vCategories[c];
        // In browse mode all category windows stay visible, because a page button may lead into
        // another category and Transition changes page windows only.
        SetFrameVisible(rCategory.m_pWindow, c == m_uCategory || m_bBrowseMode, true);
        for (std::uint32_t p = 0; p < rCategory.m_vPages.Count(); ++p)
            SetFrameVisible(rCategory.m_vPages[p].m_pWindow, c == m_uCategory && p == 0, true);
    }
}

// Sets the prompts for the first page. In a pop-up, a category of several pages shows the select
// prompt of "MAIN_BUTTON", a category of exactly one page that of "END_BUTTON". Browse mode shows
// neither.
void oCQ1TutorialGs::SetupPrompts()
{
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    m_oPagePrompts = oSQ1InputPrompts();
    m_oEndPrompts = oSQ1InputPrompts();
    m_oPagePrompts.Init(oQ1Menu::FindMenuElement(pRoot, "MAIN_BUTTON"));
    m_oEndPrompts.Init(oQ1Menu::FindMenuElement(pRoot, "END_BUTTON"));
    const std::uint32_t uPages = GetPageCount(m_uCategory);
    // Page 0 has nothing to go back to, so the back prompt shows there only when
    // m_bBackPromptAllowed is set. PreviousPage applies the same rule on returning to it.
    SetFrameVisible(m_oPagePrompts.m_pBackFrame, m_bBackPromptAllowed, true);
    SetFrameVisible(m_oPagePrompts.m_pSelectFrame, uPages > 1 && !m_bBrowseMode, true);
    SetFrameVisible(m_oEndPrompts.m_pSelectFrame, uPages == 1 && !m_bBrowseMode, true);
}

// Accepts null, so callers can pass on the result of a lookup without testing that the level has
// the frame.
void oCQ1TutorialGs::SetFrameVisible(oCUIWindow* a_pFrame, bool a_bVisible, bool a_bImmediate)
{
    if (a_pFrame)
        a_pFrame->SetVisible(a_bVisible, a_bImmediate);
}

// Moves one page in or out. An index outside the table is ignored, and a null animation still
// changes the visibility, so a missing animation costs the effect but not the page change.
void oCQ1TutorialGs::Transition(std::uint32_t a_uCategory, std::uint32_t a_uPage, const oC2dElementAnim* a_pAnim,
                                bool a_bShown)
{
    if (a_uPage >= GetPageCount(a_uCategory))
        return;
    oSPage& rPage = m_vCategories[a_uCategory].m_vPages[a_uPage];
    // Recorded before the window is tested, so GetPageTransition answers for a page without a
    // window as well.
    rPage.m_pTransition = a_pAnim;
    if (!rPage.m_pWindow)
        return;
    if (a_pAnim)
        rPage.m_pWindow->PlayAnimation(a_pAnim, false);
    rPage.m_pWindow->SetVisible(a_bShown, false);
}

// With three pages, going from 0 to 1 keeps the select prompt, going from 1 to 2 swaps it for the
// end prompt, and the next call finds 3 >= 3 and sets the result. A category with no pages or one
// sets it on the first call.
void oCQ1TutorialGs::NextPage()
{
    const std::uint32_t uPages = GetPageCount(m_uCategory);
    const std::uint32_t uNext = m_uPage + 1;
    if (uNext >= uPages)
    {
        SetResult(true);
        return;
    }
    Transition(m_uCategory, m_uPage, m_pShowOut, false);
    Transition(m_uCategory, uNext, m_pShowIn, true);
    m_uPage = uNext;
    const bool bLast = uNext + 1 == uPages;
    SetFrameVisible(m_oPagePrompts.m_pBackFrame, true, false);
    SetFrameVisible(m_oPagePrompts.m_pSelectFrame, !bLast, false);
    SetFrameVisible(m_oEndPrompts.m_pSelectFrame, bLast, false);
}

// The upper bound matters as well as page 0: with a page index outside the category there is
// nothing to step back from.
void oCQ1TutorialGs::PreviousPage()
{
    if (m_uPage == 0 || m_uPage >= GetPageCount(m_uCategory))
        return;
    const std::uint32_t uBack = m_uPage - 1;
    // The animations swap roles going back.
    Transition(m_uCategory, m_uPage, m_pShowIn, false);
    Transition(m_uCategory, uBack, m_pShowOut, true);
    m_uPage = uBack;
    SetFrameVisible(m_oPagePrompts.m_pBackFrame, uBack > 0 || m_bBackPromptAllowed, false);
    // The page returned to has at least one page after it, so the prompt is the one for going on,
    // not the one for ending.
    SetFrameVisible(m_oPagePrompts.m_pSelectFrame, true, false);
    SetFrameVisible(m_oEndPrompts.m_pSelectFrame, false, false);
}

// The index counts for m_vpButtonWindows too. A null button answers -1 and is tested explicitly,
// since the list can hold null entries that it would otherwise match.
std::int32_t oCQ1TutorialGs::ButtonIndex(const oCUIGameButton* a_pButton) const
{
    for (std::uint32_t i = 0; i < m_vpButtons.Count(); ++i)
        if (a_pButton && m_vpButtons[i] == a_pButton)
            return std::int32_t(i);
    return -1;
}

// Sets both colours each time, so it also clears a hover colour left on the label.
void oCQ1TutorialGs::SetButtonSelected(oCUIWindow* a_pButtonWindow, bool a_bSelected)
{
    if (!a_pButtonWindow)
        return;
    if (oCUIWindow* pLabel = a_pButtonWindow->FindDescendant("LABEL"))
        pLabel->SetTextColor(a_bSelected ? TutorialSelectedLabel : TutorialWhite);
    TutorialSetColour(a_pButtonWindow->FindDescendant("BG"), a_bSelected ? TutorialWhite : TutorialBlack);
}

// Turns the button's index, which runs through all categories, into a category and a page within
// it.
void oCQ1TutorialGs::OnPageButtonPressed(oCUIGameButton* a_pButton)
{
    const std::int32_t iIndex = ButtonIndex(a_pButton);
    if (iIndex < 0)
        return;
    SetButtonSelected(m_pSelectedButton, false);
    // Has to come before the search below, which overwrites the category and page that name the
    // page being left. Pressing the selected button again takes its page out and straight back in,
    // so it ends up shown.
    Transition(m_uCategory, m_uPage, m_pShowOut, false);
    m_pSelectedButton = m_vpButtonWindows[std::uint32_t(iIndex)];
    SetButtonSelected(m_pSelectedButton, true);
    std::uint32_t uIndex = std::uint32_t(iIndex);
    for (std::uint32_t c = 0; c < m_vCategories.Count(); ++c)
    {
        const std::uint32_t uPages = m_vCategories[c].m_vPages.Count();
        if (uIndex < uPages)
        {
            Transition(c, uIndex, m_pShowIn, true);
            m_uCategory = c;
            m_uPage = uIndex;
            return;
        }
        // Skips a whole category. With categories of 2 and 3 pages, button 3 is not below 2,
        // becomes 1, and gives category 1, page 1.
        uIndex -= uPages;
    }
}

// Only the label changes. The selected button is left out, as its label colour belongs to its
// white background.
void oCQ1TutorialGs::OnPageButtonHovered(oCUIGameButton* a_pButton)
{
    const std::int32_t iIndex = ButtonIndex(a_pButton);
    if (iIndex < 0 || m_vpButtonWindows[std::uint32_t(iIndex)] == m_pSelectedButton)
        return;
    if (oCUIWindow* pLabel = m_vpButtonWindows[std::uint32_t(iIndex)]->FindDescendant("LABEL"))
        pLabel->SetTextColor(TutorialHoveredLabel);
}

// Undoes the hover colour. The selected button is left out here too, or its label would turn white
// on white.
void oCQ1TutorialGs::OnPageButtonNormal(oCUIGameButton* a_pButton)
{
    const std::int32_t iIndex = ButtonIndex(a_pButton);
    if (iIndex < 0 || m_vpButtonWindows[std::uint32_t(iIndex)] == m_pSelectedButton)
        return;
    if (oCUIWindow* pLabel = m_vpButtonWindows[std::uint32_t(iIndex)]->FindDescendant("LABEL"))
        pLabel->SetTextColor(TutorialWhite);
}

// Follows the chain of children up to the topmost state and asks each to close, then this one, so
// that none stays open above a closed tutorial.
void oCQ1TutorialGs::CloseWithStatesAbove()
{
    for (oIGameState* pChild = GetChild(); pChild; pChild = pChild->GetChild())
        pChild->RequestClose();
    RequestClose();
}

// The base class's update runs in any case; the input is read only when MayUpdate allows it.
void oCQ1TutorialGs::Update(const oSTime& a_rTime)
{
    oCQ1StateMenu::Update(a_rTime);
    if (!MayUpdate())
        return;
    UpdateNavigation(oQ1Menu::oSNavigationActions::FromBridge());
}

void oCQ1TutorialGs::UpdateNavigation(const oQ1Menu::oSNavigationActions& a_rActions)
{
    using oActions = oQ1Menu::oSNavigationActions;
    // A pop-up category the level does not have: nothing to show.
    if (!m_bBrowseMode && !m_bCategoryFound)
    {
        // Decided before any input is looked at, so the pop-up closes without waiting for a key.
        SetResult(true);
        return;
    }
    if (m_bBrowseMode)
        oQ1Menu::UpdateCategoryPaging(m_pButtonZone ? m_pButtonZone->GetFocus() : nullptr, oQ1Menu::MoveFeedback,
                                      &m_oLeftRight, a_rActions);
    // Consumed in browse mode too, although nothing is done with it here: there a page is chosen
    // through the click delegates of the buttons.
    if (a_rActions.Fired(oActions::Validate))
    {
        a_rActions.Consume(oActions::Validate);
        if (!m_bBrowseMode)
            NextPage();
    }
    // NextPage may just have ended the tutorial. Without this return, a cancel fired in the same
    // update would still step a page back.
    if (IsFinished())
        return;
    // In a pop-up the action is consumed even on page 0, where PreviousPage does nothing.
    if (a_rActions.Fired(oActions::Cancel))
    {
        a_rActions.Consume(oActions::Cancel);
        if (!m_bBrowseMode)
            PreviousPage();
        else
        {
            // The false result tells closing by cancel apart from reading to the end.
            m_bResult = false;
            CloseWithStatesAbove();
        }
    }
}

// Hides the window while another state lies on top; OnChildPopped shows it again.
void oCQ1TutorialGs::OnChildPushed(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPushed(a_rTime);
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(false, false);
}

void oCQ1TutorialGs::OnChildPopped(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPopped(a_rTime);
    if (m_bResult)
        CloseWithStatesAbove();
    else if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(true, false);
}

// Takes back what Enter and BuildPageButtons set up. The buttons come first, while the list still
// names them.
void oCQ1TutorialGs::Leave(const oSTime& a_rTime)
{
    for (oCUIGameButton* pButton : m_vpButtons)
        if (pButton)
        {
            // Binding the same method to the same object gives the callback that was registered,
            // which is how it is found again. The mouse-enter delegate is a single slot and is
            // overwritten with an empty callback.
            pButton->RemoveClickDelegate(oSCallback::Bind<&oCQ1TutorialGs::OnPageButtonPressed>(this));
            pButton->RemoveStandardListener(oSCallback::Bind<&oCQ1TutorialGs::OnPageButtonNormal>(this));
            pButton->SetMouseEnterDelegate(oSCallback());
        }
    m_vpButtons.Clear();
    m_vpButtonWindows.Clear();
    m_pSelectedButton = nullptr;
    // The page table and the pointers below refer to windows of the level and are dropped before
    // the base class's Leave, so none outlives the level's use.
    m_vCategories.Clear();
    m_pCenterFrame = m_pCategoryFrame = m_pTitleFrame = nullptr;
    m_pButtonZone = nullptr;
    m_pButtonTemplate = nullptr;
    m_oPagePrompts = oSQ1InputPrompts();
    m_oEndPrompts = oSQ1InputPrompts();
    m_oLeftRight = oSQ1LeftRightInputs();
    oCQ1StateMenu::Leave(a_rTime);
    oQ1HudFeed::GetFlags().m_bTutorialShown = false;
}
