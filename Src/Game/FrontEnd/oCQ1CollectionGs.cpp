/*
 * Runs the collection menu, with one category for choosing the heroes' skins and one for the
 * picture gallery. Enter binds the windows by name and selects category 0; UpdateWithActions then
 * shows the panel of the current category and lets SkinInput or GalleryInput handle the actions.
 * Skin choices wait in m_aiSelectedSkins and reach the running game through OnApplySkins and the
 * hooks of GetLegacySkins. The gallery panel is drawn from this class's own fields, while stepping
 * and buying go to the legacy gallery and its dialog. The menu registers itself as the active one
 * from Enter to Leave.
 */
#include "Game/FrontEnd/oCQ1CollectionGs.h"

#include "Kernel/Math/oCColor.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUISplitPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCGameLayerGalleryDialog.h"
#include "Game/FrontEnd/oCQ1ModalSystemMessageGs.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oGameLayerFrontEndLinks.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceGallery.h"

#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1CollectionGs, oCQ1CollectionGs::ClassId, oCQ1StateMenu, oEMetaRoute::Virtual)

namespace
{
constexpr std::uint32_t CollectionLayerIndex = 2;
const oCColor CollectionBlack{0.0f, 0.0f, 0.0f, 1.0f};
const oCColor CollectionWhite{1.0f, 1.0f, 1.0f, 1.0f};
const oCColor CollectionSelectedLabel{0.17f, 0.17f, 0.17f, 1.0f};
constexpr const char* CollectionHeroFrames[oCQ1CollectionGs::HeroCount] = {"TORVIK_SKIN_FRAME", "GRUMBO_SKIN_FRAME"};
constexpr const char* CollectionHeroNavigables[oCQ1CollectionGs::HeroCount] = {"TORVIK_NAVIGABLE",
                                                                               "GRUMBO_NAVIGABLE"};

// Holds the pointer behind GetActive. It is returned by reference so that Enter, Leave and the
// destructor write to the same static.
oCQ1CollectionGs*& ActiveCollection()
{
    static oCQ1CollectionGs* s_pMenu = nullptr;
    return s_pMenu;
}

template <class T>
T* CollectionFind(const oCUIWindow* a_pRoot, const char* a_pName)
{
    return dynamic_cast<T*>(oQ1Menu::FindMenuElement(a_pRoot, a_pName));
}

// Runs at every update for many windows, so SetVisible is called only when the state differs. A
// null window, one the menu does not have, is ignored.
void CollectionShow(oCUIWindow* a_pWindow, bool a_bVisible)
{
    if (a_pWindow && a_pWindow->IsVisible() != a_bVisible)
        a_pWindow->SetVisible(a_bVisible, true);
}

// Compares first, since the labels are refreshed at every update and an unchanged text need not be
// set again.
void CollectionSetText(oCUILabel* a_pLabel, const oCString& a_rsText)
{
    if (a_pLabel && a_pLabel->GetText() != a_rsText)
        a_pLabel->SetText(a_rsText.GetText());
}

// The suffix follows the number directly: 62 with "%" reads 62%.
void CollectionSetNumber(oCUILabel* a_pLabel, std::int64_t a_iValue, const char* a_pSuffix = "")
{
    CollectionSetText(a_pLabel, oCString((std::to_string(a_iValue) + a_pSuffix).c_str()));
}

// A label's text colour, a background's tint (split picture or picture).
void CollectionSetLabelColour(oCUILabel* a_pLabel, const oCColor& a_rColour)
{
    if (a_pLabel)
        a_pLabel->SetTextColor(a_rColour);
}

// The two picture classes keep their colour in different members, so the type is tested at run
// time. A null window or one of another type fails both casts and stays as it is.
void CollectionSetBackgroundColour(oCUIWindow* a_pWindow, const oCColor& a_rColour)
{
    if (auto* pSplit = dynamic_cast<oCUISplitPicture*>(a_pWindow))
        pSplit->m_oColor = a_rColour;
    else if (auto* pPicture = dynamic_cast<oCUIPicture*>(a_pWindow))
        pPicture->m_oTint = a_rColour;
}

// Default read hook. One word carries the skins of both heroes, two bits each with hero 0 lowest:
// 6 (binary 0110) means skin 2 for hero 0 and skin 1 for hero 1.
std::uint32_t CollectionReadRunningSkins(void*)
{
    return oQ1LegacyInterface::GetCurrent().m_uSkinWord;
}

// Default write hook. Unlike the read hook, which returns both heroes packed together, it takes
// one hero and a plain skin index.
void CollectionWriteRunningSkin(void*, std::int32_t a_iHero, std::int32_t a_iSkin)
{
    oQ1LegacyInterface::WriteHeroSkin(a_iHero, a_iSkin);
}

// Gives null when there is no current gallery or it is of another class; StepPicture then does
// nothing.
CKHkInterfaceGallery* CollectionGallery()
{
    return dynamic_cast<CKHkInterfaceGallery*>(oGetGameLayerGalleryDialog().GetCurrentGallery());
}
} // namespace

// The reference can be written through, so the hooks can be replaced. They are static and
// therefore shared by all instances of the menu. A null read hook counts as a word of 0, and with
// a null write hook nothing is written.
oCQ1CollectionGs::oSLegacySkins& oCQ1CollectionGs::GetLegacySkins()
{
    static oSLegacySkins s_oSkins{nullptr, &CollectionReadRunningSkins, &CollectionWriteRunningSkin};
    return s_oSkins;
}

// Skin 0 starts out unlocked for every hero, so choosing it is not what makes OnApplySkins refuse.
oCQ1CollectionGs::oCQ1CollectionGs()
{
    for (oSSkin(&rHero)[SkinCount] : m_aSkins)
        rHero[0].m_bUnlocked = true;
}

// The test keeps a menu that is being destroyed from unregistering another one that has entered
// since.
oCQ1CollectionGs::~oCQ1CollectionGs()
{
    if (ActiveCollection() == this)
        ActiveCollection() = nullptr;
}

oCQ1CollectionGs* oCQ1CollectionGs::GetActive()
{
    return ActiveCollection();
}

oCUIWindow* oCQ1CollectionGs::FindElement(const char* a_pName)
{
    return oQ1Menu::FindMenuElement(m_oHolder.GetRootWindow(), a_pName);
}

// Without a read hook the word is 0, which stands for skin 0 on both heroes.
std::uint32_t oCQ1CollectionGs::ReadLegacySkins() const
{
    const oSLegacySkins& rSkins = GetLegacySkins();
    return rSkins.m_pfnRead ? rSkins.m_pfnRead(rSkins.m_pUser) : 0;
}

void oCQ1CollectionGs::Enter(const oSTime& a_rTime)
{
    oIGame* pGame = GetGame();
    oQ1Menu::LoadMenuDesc(*this, pGame, CollectionLayerIndex, "Menus\\CollectionMenu.level.ot");
    SetCursorMode(CursorHide);
    oCQ1StateMenu::Enter(a_rTime);
    m_bResult = false;
    ActiveCollection() = this;
    // The order matters: SetupCategories colours, focuses and connects the windows that
    // BindElements finds.
    BindElements();
    SetupCategories();
    // SetupCategories selects category 0, so this puts the input into skin mode, whatever was set
    // before.
    SetGalleryMode(m_iCategory == 1);
    if (m_bShowMainBackground)
        oQ1Menu::ShowMenuBackground(m_oHolder.GetRootWindow(), "MAIN_BG", m_rBackground);
}

void oCQ1CollectionGs::BindElements()
{
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    m_pFixFrame = oQ1Menu::FindMenuElement(pRoot, "FIX_FRAME");
    m_pCategoriesZone = CollectionFind<oCUINavigableZone>(m_pFixFrame, "CATEGORIES_FRAME");
    static constexpr const char* apCategories[2] = {"CATEG_0_BUTTON", "CATEG_1_BUTTON"};
    for (std::int32_t i = 0; i < 2; ++i)
    {
        oSCategory& rCategory = m_aCategories[i];
        // The part names below are the same in both categories, so they are searched under the
        // category's own window and not from the root.
        rCategory.m_pWindow = CollectionFind<oCUINavigable>(m_pCategoriesZone, apCategories[i]);
        rCategory.m_pLabel = CollectionFind<oCUILabel>(rCategory.m_pWindow, "LABEL");
        rCategory.m_pBackground = oQ1Menu::FindMenuElement(rCategory.m_pWindow, "BG");
        rCategory.m_pShadow = oQ1Menu::FindMenuElement(rCategory.m_pWindow, "BG_SHADOW");
        rCategory.m_pButton = CollectionFind<oCUIGameButton>(rCategory.m_pWindow, "BUTTON");
    }
    m_pSkinZone = CollectionFind<oCUINavigableZone>(m_pFixFrame, "SKIN_PANEL");
    m_pGalleryPanel = oQ1Menu::FindMenuElement(m_pFixFrame, "GALERIE_PANEL");
    // The prompts.
    m_pSkinBottom = oQ1Menu::FindMenuElement(pRoot, "BOTTOM_FRAME_SKIN");
    m_pGalleryBottom = oQ1Menu::FindMenuElement(pRoot, "BOTTOM_FRAME_GALLERY");
    // The categories have separate prompt bars. Their back buttons share OnBack, but select
    // applies the skins in one and starts a purchase in the other.
    m_oSkinPrompts.Init(m_pSkinBottom);
    m_oGalleryPrompts.Init(m_pGalleryBottom);
    for (oSQ1InputPrompts* pPrompts : {&m_oSkinPrompts, &m_oGalleryPrompts})
        if (pPrompts->m_pBackButton)
            pPrompts->m_pBackButton->AddClickDelegate(oSCallback::Bind<&oCQ1CollectionGs::OnBack>(this));
    if (m_oSkinPrompts.m_pSelectButton)
        m_oSkinPrompts.m_pSelectButton->AddClickDelegate(oSCallback::Bind<&oCQ1CollectionGs::OnApplySkins>(this));
    if (m_oGalleryPrompts.m_pSelectButton)
        m_oGalleryPrompts.m_pSelectButton->AddClickDelegate(oSCallback::Bind<&oCQ1CollectionGs::OnBuyPicture>(this));
    BindSkinPanel();
    BindGallery();
}

// Binds the windows of both heroes, then takes the choice from the running skins. A choice that
// was not applied on an earlier visit is therefore forgotten.
void oCQ1CollectionGs::BindSkinPanel()
{
    static constexpr const char* apSkins[SkinCount] = {"SKIN_0", "SKIN_1", "SKIN_2", "SKIN_3"};
    for (std::int32_t h = 0; h < HeroCount; ++h)
    {
        oSHero& rHero = m_aHeroes[h];
        rHero = oSHero();
        rHero.m_pFrame = oQ1Menu::FindMenuElement(m_pSkinZone, CollectionHeroFrames[h]);
        rHero.m_pNavigable = CollectionFind<oCUINavigable>(rHero.m_pFrame, CollectionHeroNavigables[h]);
        for (std::int32_t k = 0; k < SkinCount; ++k)
        {
            oSSkinWindows& rSkin = rHero.m_aSkins[k];
            // The same child names occur in every skin window and again in the laurel frame, so
            // the lookups start from the particular window.
            rSkin.m_pWindow = oQ1Menu::FindMenuElement(rHero.m_pFrame, apSkins[k]);
            rSkin.m_pAvailable = CollectionFind<oCUIPicture>(rSkin.m_pWindow, "PREVIEW_AVAILABLE");
            rSkin.m_pNotAvailable = CollectionFind<oCUIPicture>(rSkin.m_pWindow, "PREVIEW_NOT_AVAILABLE");
            rSkin.m_pTitle = CollectionFind<oCUILabel>(rSkin.m_pWindow, "TITLE");
            rSkin.m_pTitleBackground = oQ1Menu::FindMenuElement(rSkin.m_pWindow, "TITLE_BG");
        }
        rHero.m_pLaurelFrame = oQ1Menu::FindMenuElement(rHero.m_pFrame, "LAUREL_FRAME");
        rHero.m_pLaurelTitle = CollectionFind<oCUILabel>(rHero.m_pLaurelFrame, "TITLE");
        rHero.m_pLaurelTitleBackground = oQ1Menu::FindMenuElement(rHero.m_pLaurelFrame, "TITLE_BG");
        rHero.m_pLaurelsFound = CollectionFind<oCUILabel>(rHero.m_pLaurelFrame, "LAUREL_FOUND_NB");
        rHero.m_pLaurelsMax = CollectionFind<oCUILabel>(rHero.m_pLaurelFrame, "LAUREL_FOUND_MAX");
        if (rHero.m_pNavigable)
            rHero.m_pNavigable->SetEnabled(true);
        rHero.m_pMainButton = CollectionFind<oCUIGameButton>(rHero.m_pFrame, "MAIN_BUTTON");
        if (rHero.m_pMainButton)
        {
            rHero.m_pMainButton->SetEnabled(true);
            rHero.m_pMainButton->AddFocusDelegate(oSCallback::Bind<&oCQ1CollectionGs::OnMainButtonHovered>(this));
        }
        // The lower arrow pages back, the upper one forward.
        oSQ1SideIndicators& rIndicators = rHero.m_oIndicators;
        // The names are set before Init so that it can find the arrows by them. In this menu left
        // stands for down and right for up.
        rIndicators.m_sLeftIndicatorName = oCString("DOWN_INDICATOR");
        rIndicators.m_sRightIndicatorName = oCString("UP_INDICATOR");
        rIndicators.m_sLeftShadowName = oCString("DOWN_INDICATOR_SHADOW");
        rIndicators.m_sRightShadowName = oCString("UP_INDICATOR_SHADOW");
        rIndicators.Init(rHero.m_pFrame, SkinCount, false);
        for (oCUIGameButton* pButton : {rIndicators.m_pLeftButton, rIndicators.m_pRightButton})
            if (pButton)
            {
                pButton->SetEnabled(true);
                // The arrows of both heroes share this delegate; OnSkinStepPressed tells them
                // apart by pointer.
                pButton->AddClickDelegate(oSCallback::Bind<&oCQ1CollectionGs::OnSkinStepPressed>(this));
            }
    }
    const std::uint32_t uSkins = ReadLegacySkins();
    if (m_pSkinZone)
    {
        m_pSkinZone->ResolveLinks();
        m_pSkinZone->FocusFirst(m_aHeroes[0].m_pNavigable);
    }
    m_iSelectedHero = 0;
    // Unpacks two bits per hero: 9 (binary 1001) gives skin 1 to hero 0 and skin 2 to hero 1. The
    // mask keeps the value within 0 to 3, so it can index the skins without a further check.
    for (std::int32_t h = 0; h < HeroCount; ++h)
        m_aiSelectedSkins[h] = std::int32_t((uSkins >> (2 * h)) & 3u);
    // Has to follow the loop above, because SetHeroSelected colours the title of the skin chosen
    // at that moment. Drawing hero 1 unselected and hero 0 selected matches m_iSelectedHero, set
    // to 0 just before.
    SetHeroSelected(1, false);
    SetHeroSelected(0, true);
    for (std::int32_t h = 0; h < HeroCount; ++h)
        m_aHeroes[h].m_oIndicators.Update(std::uint32_t(m_aiSelectedSkins[h]));
}

void oCQ1CollectionGs::BindGallery()
{
    m_pLeftButton = CollectionFind<oCUIGameButton>(m_pGalleryPanel, "LEFT_BUTTON");
    m_pRightButton = CollectionFind<oCUIGameButton>(m_pGalleryPanel, "RIGHT_BUTTON");
    if (m_pLeftButton)
        m_pLeftButton->AddClickDelegate(oSCallback::Bind<&oCQ1CollectionGs::OnPreviousPicture>(this));
    if (m_pRightButton)
        m_pRightButton->AddClickDelegate(oSCallback::Bind<&oCQ1CollectionGs::OnNextPicture>(this));
}

// The selected category has a dark label on white with a shadow, the other a white label on black
// without one.
void oCQ1CollectionGs::SetCategoryColours(const oSCategory& a_rCategory, bool a_bSelected)
{
    CollectionSetLabelColour(a_rCategory.m_pLabel, a_bSelected ? CollectionSelectedLabel : CollectionWhite);
    CollectionSetBackgroundColour(a_rCategory.m_pBackground, a_bSelected ? CollectionWhite : CollectionBlack);
    CollectionShow(a_rCategory.m_pShadow, a_bSelected);
}

// The menu opens on the first category each time, as m_iCategory is reset here and not kept from
// the last visit.
void oCQ1CollectionGs::SetupCategories()
{
    for (oSCategory& rCategory : m_aCategories)
    {
        if (rCategory.m_pWindow)
            rCategory.m_pWindow->SetEnabled(true);
        if (rCategory.m_pButton)
        {
            rCategory.m_pButton->SetEnabled(true);
            rCategory.m_pButton->AddClickDelegate(oSCallback::Bind<&oCQ1CollectionGs::OnCategoryPressed>(this));
        }
    }
    m_iCategory = 0;
    m_pCurrentCategory = &m_aCategories[0];
    if (m_pCategoriesZone)
    {
        m_pCategoriesZone->ResolveLinks();
        m_pCategoriesZone->FocusFirst(m_aCategories[0].m_pWindow);
    }
    SetCategoryColours(m_aCategories[0], true);
    SetCategoryColours(m_aCategories[1], false);
    // Comes last because it is given the focused element, which FocusFirst has just set.
    m_oCategoryInputs.Init(m_pCategoriesZone ? m_pCategoriesZone->GetFocus() : nullptr, m_oHolder.GetRootWindow());
}

// The mode lives in two places that have to agree: the legacy input bridge, when there is one, and
// the mode bits of the active input actions. Both exist apart from this menu, so the mode stays
// set until it is cleared, which Leave does.
void oCQ1CollectionGs::SetGalleryMode(bool a_bGallery)
{
    if (oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get())
        pBridge->m_bCollectionMode = a_bGallery;
    oGetActiveInputActions().SetModeBits(GalleryInputFlag, a_bGallery);
}

// Finds the category by its button. The null test keeps a null argument from matching a category
// whose button was not found. Pressing the current category changes nothing but still plays the
// feedback.
void oCQ1CollectionGs::OnCategoryPressed(oCUIGameButton* a_pButton)
{
    for (std::int32_t i = 0; i < 2; ++i)
    {
        const oSCategory& rCategory = m_aCategories[i];
        if (!a_pButton || rCategory.m_pButton != a_pButton)
            continue;
        // The old category loses its colours while m_pCurrentCategory still points to it; the
        // pointer and index move on afterwards.
        if (&rCategory != m_pCurrentCategory)
        {
            if (m_pCurrentCategory)
                SetCategoryColours(*m_pCurrentCategory, false);
            SetCategoryColours(rCategory, true);
            m_oCategoryInputs.Update(m_pCategoriesZone ? m_pCategoriesZone->GetFocus() : nullptr);
            m_pCurrentCategory = &rCategory;
            m_iCategory = i;
            SetGalleryMode(i == 1);
        }
        oQ1Menu::PlayNavigationFeedback(1);
        return;
    }
}

void oCQ1CollectionGs::Update(const oSTime& a_rTime)
{
    oCQ1StateMenu::Update(a_rTime);
    if (!MayUpdate())
        return;
    // The bridge is read here and not in UpdateWithActions, so that method can be run with any set
    // of actions.
    UpdateWithActions(oQ1Menu::oSNavigationActions::FromBridge());
}

void oCQ1CollectionGs::UpdateWithActions(const oQ1Menu::oSNavigationActions& a_rActions)
{
    using oActions = oQ1Menu::oSNavigationActions;
    // One panel and its prompt bar are visible at a time. The category is read before the paging
    // further down, so a change made there is drawn at the next update.
    CollectionShow(m_pSkinZone, m_iCategory == 0);
    CollectionShow(m_pSkinBottom, m_iCategory == 0);
    CollectionShow(m_pGalleryPanel, m_iCategory == 1);
    CollectionShow(m_pGalleryBottom, m_iCategory == 1);
    if (m_iCategory == 0)
    {
        // Input goes before drawing, so a skin stepped now is already visible in this update.
        SkinInput(a_rActions);
        ShowSkins();
    }
    else
    {
        GalleryInput(a_rActions);
        ShowGallery();
    }
    oQ1Menu::UpdateCategoryPaging(m_pCategoriesZone ? m_pCategoriesZone->GetFocus() : nullptr, 0, &m_oCategoryInputs,
                                  a_rActions);
    // Ends like OnBack: the result stays false and the menu asks to close. Consuming the action
    // first keeps a later reader of the same actions from seeing it again.
    if (a_rActions.Fired(oActions::Cancel))
    {
        a_rActions.Consume(oActions::Cancel);
        m_bResult = false;
        RequestClose();
    }
}

void oCQ1CollectionGs::SkinInput(const oQ1Menu::oSNavigationActions& a_rActions)
{
    using oActions = oQ1Menu::oSNavigationActions;
    oQ1Menu::UpdateMenuNavigation(m_pSkinZone ? m_pSkinZone->GetFocus() : nullptr, oQ1Menu::MoveFeedback, false,
                                  a_rActions);
    // The focus decides the hero (the pointer reaches it through the main
    // buttons' hover).
    for (std::int32_t h = 0; h < HeroCount && m_pSkinZone; ++h)
        if (m_aHeroes[h].m_pNavigable && m_pSkinZone->GetFocus() == m_aHeroes[h].m_pNavigable)
            OnHeroFocused(h);
    // Up and Down page the skins of the selected hero, so they are read after the loop above has
    // settled which hero that is. They are consumed because the category paging gets the same
    // actions afterwards.
    if (a_rActions.Fired(oActions::Up))
    {
        a_rActions.Consume(oActions::Up);
        StepSkin(true);
    }
    if (a_rActions.Fired(oActions::Down))
    {
        a_rActions.Consume(oActions::Down);
        StepSkin(false);
    }
    // Applies the choice of both heroes, not just the selected one. The feedback plays even when
    // OnApplySkins finds nothing to change.
    if (a_rActions.Fired(oActions::Validate))
    {
        a_rActions.Consume(oActions::Validate);
        OnApplySkins(m_oSkinPrompts.m_pSelectButton);
        oQ1Menu::PlayNavigationFeedback(2);
    }
}

// Looks at the arrows of the selected hero; a press on the other hero's arrow matches neither
// pointer and is ignored. The right button is the upper arrow, hence a step forward.
void oCQ1CollectionGs::OnSkinStepPressed(oCUIGameButton* a_pButton)
{
    const oSQ1SideIndicators& rIndicators = m_aHeroes[m_iSelectedHero].m_oIndicators;
    if (a_pButton && a_pButton == rIndicators.m_pRightButton)
        StepSkin(true);
    else if (a_pButton && a_pButton == rIndicators.m_pLeftButton)
        StepSkin(false);
}

// Moves one skin within 0 to 3, without wrapping: up from 2 gives 3, and another up leaves 3 and
// plays no sound. The indicators are updated either way.
void oCQ1CollectionGs::StepSkin(bool a_bUp)
{
    std::int32_t& riSkin = m_aiSelectedSkins[m_iSelectedHero];
    const std::int32_t iBefore = riSkin;
    if (a_bUp ? riSkin <= 2 : riSkin > 0)
    {
        // The selected look is taken off while riSkin still names the old skin and put on once it
        // names the new one. Changing riSkin first would leave the old title in its selected
        // colours.
        SetHeroSelected(m_iSelectedHero, false);
        riSkin += a_bUp ? 1 : -1;
        SetHeroSelected(m_iSelectedHero, true);
    }
    m_aHeroes[m_iSelectedHero].m_oIndicators.Update(std::uint32_t(riSkin));
    if (riSkin != iBefore)
        oQ1Menu::PlayNavigationFeedback(1);
}

void oCQ1CollectionGs::OnMainButtonHovered(oCUIGameButton* a_pButton)
{
    for (std::int32_t h = 0; h < HeroCount; ++h)
        if (a_pButton && m_aHeroes[h].m_pMainButton == a_pButton)
            OnHeroFocused(h);
}

// SkinInput calls this at every update for the focused hero, so the test for the hero already
// selected is essential: without it the "Bouncy" animation would start over each time.
void oCQ1CollectionGs::OnHeroFocused(std::int32_t a_iHero)
{
    if (!MayUpdate() || a_iHero < 0 || a_iHero >= HeroCount || a_iHero == m_iSelectedHero)
        return;
    SetHeroSelected(m_iSelectedHero, false);
    SetHeroSelected(a_iHero, true);
    m_iSelectedHero = a_iHero;
}

// Colours the laurel title and the title of the currently chosen skin: black on white when
// selected, white on black otherwise. Other skin titles are left alone, so a caller that changes
// the skin has to deselect before and select after.
void oCQ1CollectionGs::SetHeroSelected(std::int32_t a_iHero, bool a_bSelected)
{
    if (a_iHero < 0 || a_iHero >= HeroCount)
        return;
    oSHero& rHero = m_aHeroes[a_iHero];
    const oSSkinWindows& rSkin = rHero.m_aSkins[m_aiSelectedSkins[a_iHero]];
    const oCColor& rBackground = a_bSelected ? CollectionWhite : CollectionBlack;
    const oCColor& rLabel = a_bSelected ? CollectionBlack : CollectionWhite;
    CollectionSetBackgroundColour(rHero.m_pLaurelTitleBackground, rBackground);
    CollectionSetBackgroundColour(rSkin.m_pTitleBackground, rBackground);
    CollectionSetLabelColour(rHero.m_pLaurelTitle, rLabel);
    CollectionSetLabelColour(rSkin.m_pTitle, rLabel);
    if (a_bSelected)
        oQ1Menu::PlayElementAnim(rHero.m_pFrame, "Bouncy");
}

// Brings the windows in line with m_aiSelectedSkins and the unlock flags: for each hero the chosen
// skin's window is shown, with the preview that fits its locked or unlocked state.
void oCQ1CollectionGs::ShowSkins()
{
    for (std::int32_t h = 0; h < HeroCount; ++h)
    {
        oSHero& rHero = m_aHeroes[h];
        const std::int32_t iSelected = m_aiSelectedSkins[h];
        for (std::int32_t k = 0; k < SkinCount; ++k)
        {
            const oSSkinWindows& rSkin = rHero.m_aSkins[k];
            CollectionShow(rSkin.m_pWindow, k == iSelected);
            CollectionShow(rSkin.m_pAvailable, m_aSkins[h][k].m_bUnlocked);
            CollectionShow(rSkin.m_pNotAvailable, !m_aSkins[h][k].m_bUnlocked);
        }
        // Skin 0 needs no laurels, so its frame is hidden and the labels in it keep their last
        // text.
        if (iSelected == 0)
        {
            CollectionShow(rHero.m_pLaurelFrame, false);
            continue;
        }
        CollectionShow(rHero.m_pLaurelFrame, true);
        const oSSkin& rSkin = m_aSkins[h][iSelected];
        // A world outside 0 to 5 has no name.
        CollectionSetText(rHero.m_pLaurelTitle, oQ1HudFeed::GetWorldName(rSkin.m_iWorld));
        CollectionSetNumber(rHero.m_pLaurelsFound, rSkin.m_iLaurelsFound);
        CollectionSetNumber(rHero.m_pLaurelsMax, rSkin.m_iLaurelsNeeded);
    }
}

// Pushes a modal message above this menu. With a_bAnswered the player's answer comes back through
// OnBuyMessageAnswered; otherwise the message merely informs and no result is connected.
void oCQ1CollectionGs::ShowMessage(const char* a_pKey, std::int32_t a_iLayout, bool a_bAnswered)
{
    oIGame* pGame = GetGame();
    if (!pGame)
        return;
    auto* pMessage = oMetaNew<oCQ1ModalSystemMessageGs>();
    pMessage->SetTexts(oSStringRef(""), oSStringRef(a_pKey), a_iLayout);
    pMessage->m_bShowMainBackground = false;
    if (a_bAnswered)
    {
        // The message carries a plain pointer to this menu, so the menu must still exist when the
        // answer arrives.
        pMessage->m_oResult.m_pUser = this;
        pMessage->m_oResult.m_pfnResult = &oCQ1CollectionGs::OnBuyMessageAnswered;
    }
    // A message the game does not accept is still owned here and has to be deleted; an accepted
    // one must not be.
    if (!pGame->PushState(pMessage))
        oMetaDelete(pMessage);
}

// Applies the choice as a whole: if either chosen skin is locked, neither is written and the
// "Popup_Unchange" message appears. With hero 0 on an unlocked skin 2 and hero 1 on a locked skin
// 3, hero 0 keeps its running skin too. A choice equal to the running skins ends without a
// message.
void oCQ1CollectionGs::OnApplySkins(oCUIGameButton*)
{
    const std::uint32_t uCurrent = ReadLegacySkins();
    bool bSame = true;
    bool bUnlocked = true;
    for (std::int32_t h = 0; h < HeroCount; ++h)
    {
        // Unpacks the running word as BindSkinPanel does, two bits per hero, so the comparison is
        // with what runs now and not with what ran on entering.
        bSame = bSame && m_aiSelectedSkins[h] == std::int32_t((uCurrent >> (2 * h)) & 3u);
        bUnlocked = bUnlocked && m_aSkins[h][m_aiSelectedSkins[h]].m_bUnlocked;
    }
    if (bSame)
        return;
    if (bUnlocked)
    {
        const oSLegacySkins& rSkins = GetLegacySkins();
        for (std::int32_t h = 0; h < HeroCount; ++h)
            if (rSkins.m_pfnWrite)
                rSkins.m_pfnWrite(rSkins.m_pUser, h, m_aiSelectedSkins[h]);
    }
    ShowMessage(bUnlocked ? "Popup_Change" : "Popup_Unchange", 2, false);
}

// Validate is consumed whether or not a purchase is possible. It goes on when a piece is still
// missing and the laurels cover the price: at a price of 50, 50 laurels are enough and 49 are not.
void oCQ1CollectionGs::GalleryInput(const oQ1Menu::oSNavigationActions& a_rActions)
{
    using oActions = oQ1Menu::oSNavigationActions;
    if (!a_rActions.Fired(oActions::Validate))
        return;
    a_rActions.Consume(oActions::Validate);
    if (m_iPieces < PieceCount && m_uLaurels >= m_uPrice)
        OnBuyPicture(m_oGalleryPrompts.m_pSelectButton);
}

// The purchase dialog is opened before the message goes up, because the answer to that message is
// delivered to the dialog by OnBuyAnswer.
void oCQ1CollectionGs::OnBuyPicture(oCUIGameButton*)
{
    oGetGameLayerGalleryDialog().Open();
    ShowMessage("Popup_Confirmation", 1, true);
    oQ1Menu::PlayNavigationFeedback(2);
}

// Static, so that it can serve as a plain function pointer; a_pUser is the menu that ShowMessage
// stored in the message.
void oCQ1CollectionGs::OnBuyMessageAnswered(void* a_pUser, oCModalSystemMessageGs*, bool a_bAccepted)
{
    if (auto* pMenu = static_cast<oCQ1CollectionGs*>(a_pUser))
        pMenu->OnBuyAnswer(a_bAccepted);
}

void oCQ1CollectionGs::OnBuyAnswer(bool a_bYes)
{
    // The legacy gallery reads the answer from the purchase dialog.
    oGetGameLayerGalleryDialog().Answer(a_bYes);
}

// Changes the index held by the legacy gallery and has it show the picture. It does not write
// m_iPicture, the index ShowGallery draws from.
void oCQ1CollectionGs::StepPicture(bool a_bNext)
{
    CKHkInterfaceGallery* pGallery = CollectionGallery();
    if (!pGallery)
        return;
    pGallery->SetConfirmMode(0);
    const std::int32_t iLast = CKHkInterfaceGallery::PictureCount - 1;
    // A picture index past the last (a save can hold any byte) wraps as the
    // last one does.
    const std::int32_t iPicture = pGallery->m_u8Picture <= iLast ? pGallery->m_u8Picture : iLast;
    // Wraps at both ends. If iLast is 10, next from 10 gives 0 and previous from 0 gives 10; a
    // stored 200 counts as 10, so previous gives 9.
    const std::int32_t iNew = a_bNext ? (iPicture >= iLast ? 0 : iPicture + 1) : (iPicture <= 0 ? iLast : iPicture - 1);
    pGallery->m_u8Picture = std::uint8_t(iNew);
    pGallery->ShowPicture();
}

void oCQ1CollectionGs::OnPreviousPicture(oCUIGameButton*)
{
    StepPicture(false);
}

void oCQ1CollectionGs::OnNextPicture(oCUIGameButton*)
{
    StepPicture(true);
}

// Refreshes the whole panel from the fields of this class. The windows are looked up by name on
// every call and not kept, so Leave has nothing to clear for them.
void oCQ1CollectionGs::ShowGallery()
{
    const oCUIWindow* pPanel = m_pGalleryPanel;
    CollectionSetText(CollectionFind<oCUILabel>(pPanel, "PICTURE_NAME_LABEL"), m_sPictureName);
    // Pieces above 4 count as 4; a picture outside 0 to 10 shows none.
    const std::int32_t iPieces = m_iPieces < 0 ? 0 : (m_iPieces > PieceCount ? PieceCount : m_iPieces);
    // Completion switches the panel over: the check icon, the owned panel and the final image
    // replace the puzzle icon, the price and the single pieces.
    const bool bComplete = iPieces == PieceCount;
    // NB_LABEL and NB_MAX_LABEL occur in several frames, so each pair is searched under its own
    // parent.
    const oCUIWindow* pNumber = oQ1Menu::FindMenuElement(pPanel, "PICTURE_NUMBER");
    // The index counts from 0 and the display from 1, so picture 0 reads 1. Widening before the
    // addition keeps the largest index from overflowing.
    CollectionSetNumber(CollectionFind<oCUILabel>(pNumber, "NB_LABEL"), std::int64_t(m_iPicture) + 1);
    CollectionSetNumber(CollectionFind<oCUILabel>(pNumber, "NB_MAX_LABEL"), PictureCount);
    const oCUIWindow* pCompletion = oQ1Menu::FindMenuElement(pPanel, "PICTURE_COMPLETION");
    CollectionSetNumber(CollectionFind<oCUILabel>(pCompletion, "NB_LABEL"), iPieces);
    CollectionSetNumber(CollectionFind<oCUILabel>(pCompletion, "NB_MAX_LABEL"), PieceCount);
    CollectionShow(oQ1Menu::FindMenuElement(pCompletion, "PUZZLE_ICON"), !bComplete);
    CollectionShow(oQ1Menu::FindMenuElement(pCompletion, "CHECK_ICON"), bComplete);
    oCUIWindow* pPrice = oQ1Menu::FindMenuElement(pPanel, "PRICE_PANEL");
    // In this frame the maximum is the price and the other number the laurels owned, for example
    // 30 against 50.
    CollectionSetNumber(CollectionFind<oCUILabel>(pPrice, "NB_MAX_LABEL"), m_uPrice);
    CollectionSetNumber(CollectionFind<oCUILabel>(pPrice, "NB_LABEL"), m_uLaurels);
    CollectionShow(pPrice, !bComplete);
    CollectionShow(oQ1Menu::FindMenuElement(pPanel, "OWNED_PANEL"), bComplete);
    CollectionSetNumber(CollectionFind<oCUILabel>(pPanel, "COMPLETION_LABEL"), m_iCompletion, "%");
    const oCUIWindow* pFrame = oQ1Menu::FindMenuElement(pPanel, "PICTURE_FRAME");
    for (std::int32_t p = 0; p < PictureCount; ++p)
    {
        oCUIWindow* pPicture = oQ1Menu::FindMenuElement(pFrame, ("PICTURE_" + std::to_string(p + 1)).c_str());
        // The picture windows are numbered from 1, so p = 4 is PICTURE_5. The contents of the
        // hidden ones are not refreshed, as they cannot be seen.
        CollectionShow(pPicture, p == m_iPicture);
        if (p != m_iPicture)
            continue;
        // With 3 pieces, windows 1 to 3 are shown and 4 is hidden. With all 4, the single pieces
        // are hidden and PICT_FINAL takes their place.
        for (std::int32_t k = 1; k <= PieceCount; ++k)
            CollectionShow(oQ1Menu::FindMenuElement(pPicture, std::to_string(k).c_str()), !bComplete && k <= iPieces);
        CollectionShow(oQ1Menu::FindMenuElement(pPicture, "PICT_FINAL"), bComplete);
    }
    CollectionSetNumber(CollectionFind<oCUILabel>(pPanel, "COLLECTIBLE_LABEL"), m_uLaurels);
}

void oCQ1CollectionGs::OnBack(oCUIGameButton*)
{
    m_bResult = false;
    RequestClose();
}

// A state above hides the menu, the messages of ShowMessage included. OnChildPopped makes it
// visible again, so the two have to be changed together.
void oCQ1CollectionGs::OnChildPushed(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPushed(a_rTime);
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(false, false);
}

void oCQ1CollectionGs::OnChildPopped(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPopped(a_rTime);
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(true, false);
}

// The records hold pointers into that tree, so they are emptied before the base Leave.
// m_aiSelectedSkins keeps its values, but the next Enter reads them anew.
void oCQ1CollectionGs::Leave(const oSTime& a_rTime)
{
    // The delegates live in the buttons of the tree the state menu unloads.
    for (oSHero& rHero : m_aHeroes)
        rHero = oSHero();
    for (oSCategory& rCategory : m_aCategories)
        rCategory = oSCategory();
    m_oSkinPrompts = oSQ1InputPrompts();
    m_oGalleryPrompts = oSQ1InputPrompts();
    m_oCategoryInputs = oSQ1LeftRightInputs();
    // Grouped by pointer type, since a chained assignment passes on the type of the member to its
    // right.
    m_pFixFrame = m_pGalleryPanel = m_pSkinBottom = m_pGalleryBottom = nullptr;
    m_pCategoriesZone = m_pSkinZone = nullptr;
    m_pLeftButton = m_pRightButton = nullptr;
    m_pCurrentCategory = nullptr;
    oCQ1StateMenu::Leave(a_rTime);
    // The same guard as in the destructor: another menu that has registered since stays
    // registered.
    if (ActiveCollection() == this)
        ActiveCollection() = nullptr;
    // Without this, leaving from the gallery category would keep the gallery mode on in the bridge
    // and the input actions after the menu is gone.
    SetGalleryMode(false);
}
