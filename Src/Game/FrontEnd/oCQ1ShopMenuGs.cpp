/*
 * Shows the legacy shop's goods as a scrolling list with a detail panel, and follows that shop
 * instead of keeping a state of its own. Enter loads the level, finds its windows and builds the
 * rows. After that Update passes the money to Follow, which compares the shop's item count, cursor
 * and money with what was last drawn. Player input goes the other way, through two request flags
 * and SelectItem, and shows only once the shop's data has changed. Window handlers can end the
 * menu in the middle of a call, so the list methods return false when it is gone, and callers must
 * then touch no member.
 */
#include "Game/FrontEnd/oCQ1ShopMenuGs.h"

#include "Kernel/Math/oCColor.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIScrollPanel.h"
#include "Engine/UiToolkit/oCUISplitPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oCQ1ShopMenuElementGameUi.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/FrontEnd/oQ1LegacyTexts.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikShop.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"

#include <climits>
#include <cstdint>
#include <limits>
#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1ShopMenuGs, oCQ1ShopMenuGs::ClassId, oCQ1StateMenu, oEMetaRoute::Virtual)

const oCQ1ShopMenuGs::oSKind oCQ1ShopMenuGs::Kinds[KindCount] = {
    {"0_HEALTH", 879, -1},
    {"0_HEALTH", 879, -1},
    {"0_HEALTH", 879, -1},
    {"4_BUCKLER", 220, -1},
    {"4_BUCKLER", 220, -1},
    {"4_BUCKLER", 220, -1},
    {"7_MASSUE_TEMPLATE", 10, 887},
    {"8_MARTEAU_PILON_TEMPLATE", 11, 888},
    {"9_TWISTER_TEMPLATE", 12, 890},
    {"10_TWISTER_FUSION_TEMPLATE", 13, 891},
    {"11_TAUPE_TEMPLATE", 14, 889},
    {"12_WUFFEL_TEMPLATE", 17, 886}};

namespace
{
constexpr std::uint32_t ShopLayerIndex = 0;
// DrawElement computes an index into this order: 0 or 1 for selected or not, plus 2 when the money
// is short. Reordering the names swaps the row colours.
constexpr const char* ShopColourTemplates[4] = {"SELECTED_ENOUGH_MONEY", "UNSELECTED_ENOUGH_MONEY",
                                                "SELECTED_NOT_ENOUGH_MONEY", "UNSELECTED_NOT_ENOUGH_MONEY"};
const oCColor ShopWhite{1.0f, 1.0f, 1.0f, 1.0f};
const oCColor ShopOwnedSelected{0.17f, 0.17f, 0.17f, 1.0f};

// The one registered menu. Enter sets it; Leave and the destructor clear it only while it still
// names their own menu, so a menu registered later is kept.
oCQ1ShopMenuGs*& ActiveShopMenu()
{
    static oCQ1ShopMenuGs* s_pMenu = nullptr;
    return s_pMenu;
}

// Gives null both when the name is not found and when the window has another type, so callers test
// a single pointer.
template <class T>
T* ShopFind(const oCUIWindow* a_pRoot, const char* a_pName)
{
    return dynamic_cast<T*>(oQ1Menu::FindMenuElement(a_pRoot, a_pName));
}

void ShopSetText(oCUILabel* a_pLabel, const oCString& a_rsText)
{
    // An unchanged text is not set again, which keeps repeated refreshes from touching the label.
    if (a_pLabel && a_pLabel->GetText() != a_rsText)
        a_pLabel->SetText(a_rsText.GetText());
}

void ShopShow(oCUIWindow* a_pWindow, bool a_bVisible, bool a_bAtOnce)
{
    // A window already in the wanted state is left alone, so a_bAtOnce matters only when the
    // visibility really changes.
    if (a_pWindow && a_pWindow->IsVisible() != a_bVisible)
        a_pWindow->SetVisible(a_bVisible, a_bAtOnce);
}

// A background is a split picture in the game's levels; a plain picture
// takes the colour as its tint.
void ShopSetColour(oCUIWindow* a_pWindow, const oCColor& a_rColour)
{
    if (auto* pSplit = dynamic_cast<oCUISplitPicture*>(a_pWindow))
        pSplit->m_oColor = a_rColour;
    else if (auto* pPicture = dynamic_cast<oCUIPicture*>(a_pWindow))
        pPicture->m_oTint = a_rColour;
}

// The templates serve as colour swatches: a text part gives its text colour, a picture its colour
// or tint. A missing template, a missing part or another window type gives white.
oCColor ShopColourOf(const oCUIWindow* a_pTemplate, const char* a_pPart, bool a_bText)
{
    const oCUIWindow* pPart = a_pTemplate ? a_pTemplate->FindDescendant(a_pPart) : nullptr;
    if (!pPart)
        return ShopWhite;
    if (a_bText)
        return pPart->m_oTextColor;
    if (const auto* pSplit = dynamic_cast<const oCUISplitPicture*>(pPart))
        return pSplit->m_oColor;
    if (const auto* pPicture = dynamic_cast<const oCUIPicture*>(pPart))
        return pPicture->m_oTint;
    return ShopWhite;
}

// The texture stays the description picture's; the caller only shows it a second time. Without a
// description or picture the result is null, which callers hand on to SetTexture.
void* ShopPictureOf(const oCUIWindow* a_pDescription, const char* a_pName)
{
    const auto* pPicture = a_pDescription ? a_pDescription->FindTypedDescendant<oCUIPicture>(a_pName) : nullptr;
    return pPicture ? pPicture->GetTexture() : nullptr;
}

// Tests all direct children before going deeper, so a near match wins over one nested in an
// earlier sibling. The name of the starting description itself is not tested.
const oC2dElementDesc* ShopFindDesc(const oC2dElementDesc* a_pDesc, const char* a_pName, std::uint32_t a_uDepth)
{
    // Descriptions nest as deep as the windows they build; the bound keeps a
    // malformed level from running the stack out.
    if (!a_pDesc || a_uDepth > 64)
        return nullptr;
    for (const oC2dElementDesc* pChild : a_pDesc->GetChildren())
        if (pChild && pChild->m_sName == a_pName)
            return pChild;
    for (const oC2dElementDesc* pChild : a_pDesc->GetChildren())
        if (const oC2dElementDesc* pFound = ShopFindDesc(pChild, a_pName, a_uDepth + 1))
            return pFound;
    return nullptr;
}

// Click delegate whose first argument is the address of the bool to raise, as given to
// oSCallback::Set. It only raises the flag and does no buying itself.
intptr_t ShopSetFlag(void* a_pFlag, void*)
{
    *static_cast<bool*>(a_pFlag) = true;
    return 0;
}

// The money of the legacy game's current player (false without the
// manager or a player).
bool ShopReadMoney(std::int32_t& a_riMoney)
{
    const auto* pManager = KFindInPages<const CKTorvikGameManager>(&CKYellowPages::GetGameManager);
    const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    if (!pPlayer)
        return false;
    // The unsigned purse is capped before the cast: 3000000000 becomes 2147483647 instead of a
    // negative amount that would make every priced row look too dear. On a false return the
    // caller's value is untouched.
    const std::uint32_t uMax = std::uint32_t(std::numeric_limits<std::int32_t>::max());
    a_riMoney = std::int32_t(pPlayer->m_uMoney > uMax ? uMax : pPlayer->m_uMoney);
    return true;
}
} // namespace

// Covers a menu destroyed without Leave: the listener holds a raw pointer to this object and has
// to go with it. The rows are owned here, but their windows belong to the menu's tree, so only the
// row objects are deleted.
oCQ1ShopMenuGs::~oCQ1ShopMenuGs()
{
    if (m_bListening)
        oQ1HudFeed::GetShopNotificationListeners().Remove(oQ1HudFeed::oSListener{this, &OnShopClosed});
    for (oCQ1ShopMenuElementGameUi* pElement : m_vpElements)
        delete pElement;
    if (ActiveShopMenu() == this)
        ActiveShopMenu() = nullptr;
}

oCQ1ShopMenuGs* oCQ1ShopMenuGs::GetActive()
{
    return ActiveShopMenu();
}

// The shop's own count is capped at ItemCount, which bounds the index GetShopKind uses. Without a
// shop the count is 0, so GetShopKind returns -1 before it reads the pointer.
std::int32_t oCQ1ShopMenuGs::GetShopCount() const
{
    if (!m_pShop)
        return 0;
    const std::int32_t iCount = m_pShop->m_u8ItemCount;
    return iCount < CKHkTorvikShop::ItemCount ? iCount : CKHkTorvikShop::ItemCount;
}

std::int32_t oCQ1ShopMenuGs::GetShopKind(std::int32_t a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < GetShopCount() ? m_pShop->m_ai8Items[a_iIndex] : -1;
}

// The kind has to fit both this menu's table and the shop's price table. The -1 for anything else
// is drawn as an empty price.
std::int32_t oCQ1ShopMenuGs::GetKindPrice(std::int32_t a_iKind) const
{
    return m_pShop && a_iKind >= 0 && a_iKind < KindCount && a_iKind < CKHkTorvikShop::ItemCount
               ? m_pShop->m_aiPrices[a_iKind]
               : -1;
}

// a_pUser is the menu registered together with this function in Enter; the notification's other
// arguments are not needed to close.
void oCQ1ShopMenuGs::OnShopClosed(void* a_pUser, std::int32_t, std::int32_t, const void*)
{
    static_cast<oCQ1ShopMenuGs*>(a_pUser)->RequestClose();
}

// Keeps the legacy bridge and the engine's action list in step: the gameplay and menu bits are
// always set to opposite values. Enter and Leave call it, and so do the child callbacks, so a
// state on top gets gameplay input back.
void oCQ1ShopMenuGs::SetShopInput(bool a_bOn)
{
    if (oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get())
        pBridge->m_bShopMode = a_bOn;
    oSInputActionList& rInput = oGetActiveInputActions();
    rInput.SetModeBits(GameplayInputFlag, !a_bOn);
    rInput.SetModeBits(MenuInputFlag, a_bOn);
}

void oCQ1ShopMenuGs::Enter(const oSTime& a_rTime)
{
    oIGame* pGame = GetGame();
    oQ1Menu::LoadMenuDesc(*this, pGame, ShopLayerIndex, "Menus\\ShopMenuUiDesc.level.ot");
    SetShopInput(true);
    // The flag keeps the registration single; Leave and the destructor remove it with the same
    // pair of pointer and function.
    if (!m_bListening)
        oQ1HudFeed::GetShopNotificationListeners().Add(oQ1HudFeed::oSListener{this, &OnShopClosed});
    m_bListening = true;
    SetCursorMode(CursorHide);
    oCQ1StateMenu::Enter(a_rTime);
    m_bResult = false;
    ActiveShopMenu() = this;
    // The first Update that is allowed to run only sets this flag, so following the shop starts
    // one update later.
    m_bStarted = false;
    // While this is set, selecting a row plays no animation and the right panel appears at once.
    // It is cleared only at the end of Enter.
    m_bBuilding = true;
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    m_oPrompts.Init(ShopFind<oCUIWindow>(pRoot, "BOTTOM_FRAME"));
    m_oPrompts.BindBack(&CKHkTorvikShop::s_bCancelRequest);
    if (m_oPrompts.m_pSelectButton)
    {
        oSCallback oDelegate;
        // The select prompt raises the shop's buy request, as the back prompt raises its cancel
        // request. The list changes only when Follow later sees another item count.
        oDelegate.Set(&CKHkTorvikShop::s_bBuyRequest, &ShopSetFlag);
        m_oPrompts.m_pSelectButton->AddClickDelegate(oDelegate);
    }
    FindWindows();
    // Has to come before BuildList, because FillElement compares each price with m_iMoney to
    // choose the row's colours. If no money can be read, the member keeps its value.
    ShopReadMoney(m_iMoney);
    ShopShow(m_pListPanel, true, true);
    ShopShow(m_pListZone, true, false);
    // A template in the loaded level wins; the attached one is used only when the level has none.
    m_pElementTemplate = ShopFindDesc(m_oHolder.GetRootDesc(), "SHOP_ELEMENT_TEMPLATE", 0);
    if (!m_pElementTemplate)
        m_pElementTemplate = m_pAttachedTemplate;
    // The template's built window gives the row height; else the first row.
    const oCUIWindow* pTemplateWindow = oQ1Menu::FindMenuElement(pRoot, "SHOP_ELEMENT_TEMPLATE");
    m_iRowHeight = pTemplateWindow ? pTemplateWindow->m_iHeight : 0;
    m_iItemCount = GetShopCount();
    // False means that a window handler ended the menu during the build, so the rest of Enter must
    // not touch it.
    if (!BuildList())
        return;
    if (oCUIWindow* pContent = oQ1Menu::FindMenuElement(pRoot, "CONTENT_FRAME"))
    {
        // Hiding at once and then showing without the at-once flag makes this a real change from
        // hidden to visible, even if the level was built with the content visible.
        pContent->SetVisible(false, true);
        pContent->SetVisible(true, false);
    }
    m_bBuilding = false;
}

// Runs before anything is drawn, as the drawing methods work from these pointers. They are
// borrowed from the loaded level and Leave drops them again. A window the level lacks is skipped
// where it would be drawn.
void oCQ1ShopMenuGs::FindWindows()
{
    const oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    for (std::int32_t i = 0; i < 4; ++i)
        m_apColourTemplates[i] = oQ1Menu::FindMenuElement(oQ1Menu::FindMenuElement(pRoot, "SHOP_FRAME_TEMPLATE"),
                                                          ShopColourTemplates[i]);
    m_pDescriptionList = oQ1Menu::FindMenuElement(pRoot, "DESCRIPTION_LIST");
    m_pRightFrame = oQ1Menu::FindMenuElement(pRoot, "RIGHT_FRAME");
    m_pPricePanel = oQ1Menu::FindMenuElement(m_pRightFrame, "PRICE_PANEL");
    m_pOwnedPanel = oQ1Menu::FindMenuElement(m_pRightFrame, "OWNED_PANEL");
    m_pDescCombo = oQ1Menu::FindMenuElement(m_pRightFrame, "DESC_COMBO");
    m_pDescObject = oQ1Menu::FindMenuElement(m_pRightFrame, "DESC_OBJECT");
    m_pPriceLabel = ShopFind<oCUILabel>(m_pRightFrame, "PRICE_LABEL");
    m_pPriceCurrentLabel = ShopFind<oCUILabel>(m_pRightFrame, "PRICE_CURRENT_LABEL");
    m_pPriceSlashLabel = ShopFind<oCUILabel>(m_pRightFrame, "PRICE_SLASH_LABEL");
    m_pTitleLabel = ShopFind<oCUILabel>(m_pRightFrame, "TITLE_LABEL");
    // Both description panels hold a label of the same name, so each is searched under its own
    // panel; a search from the right frame could not tell them apart.
    m_pComboDescLabel = ShopFind<oCUILabel>(m_pDescCombo, "DESC_LABEL");
    m_pObjectDescLabel = ShopFind<oCUILabel>(m_pDescObject, "DESC_LABEL");
    m_pLargePicture = ShopFind<oCUIPicture>(m_pRightFrame, "LARGE_PICTURE");
    m_pComboPicture = ShopFind<oCUIPicture>(m_pRightFrame, "COMBO_PICTURE");
    m_pComboInput = ShopFind<oCUILabel>(m_pRightFrame, "COMBO_INPUT");
    m_pListPanel = oQ1Menu::FindMenuElement(oQ1Menu::FindMenuElement(pRoot, "LEFT_CONTENT_FRAME"), "ITEMS_LIST_FRAME");
    m_pListZone = ShopFind<oCUINavigableZone>(m_pListPanel, "NAVIGATION_ZONE");
    // The list panel seen as a scroll panel. When it is another type this is null, and the list
    // works without scrolling.
    m_pScrollPanel = dynamic_cast<oCUIScrollPanel*>(m_pListPanel);
    // Input glyphs in the combo's input text show as icons.
    if (m_pComboInput)
        m_pComboInput->m_pCharFilter = &m_oTextHooks;
}

// A direct child is preferred over a deeper window of the same name. Several kinds share one
// description, for example 0 to 2 all use "0_HEALTH".
oCUIWindow* oCQ1ShopMenuGs::FindDescription(std::int32_t a_iKind) const
{
    if (a_iKind < 0 || a_iKind >= KindCount || !m_pDescriptionList)
        return nullptr;
    if (oCUIWindow* pChild = m_pDescriptionList->FindChild(Kinds[a_iKind].m_pDescription))
        return pChild;
    return m_pDescriptionList->FindDescendant(Kinds[a_iKind].m_pDescription);
}

oCQ1ShopMenuElementGameUi* oCQ1ShopMenuGs::ElementAt(std::int32_t a_iIndex) const
{
    return a_iIndex >= 0 && std::uint32_t(a_iIndex) < m_vpElements.Count() ? m_vpElements[std::uint32_t(a_iIndex)]
                                                                          : nullptr;
}

// Drops all rows and makes one per shop item, then selects the row under the shop's cursor.
// Returns false once the menu has ended.
bool oCQ1ShopMenuGs::BuildList()
{
    // Numbers this build so that a nested one can be noticed: if this build is 5 and a handler
    // starts another during the clear, the counter reads 6 afterwards and this build adds no rows.
    const std::uint32_t uBuild = ++m_uBuilds;
    if (!ClearList())
        return false;
    // A handler of the clear built the list again (the goods changed once
    // more): its rows are the list's, from the count it read; they are not
    // built twice. Only the selection its clear's end dropped is found again.
    if (m_uBuilds != uBuild)
        return RefreshSelection();
    // Without a zone or a template the list stays empty, and the refresh then hides the right
    // panel.
    if (!m_pListZone || !m_pElementTemplate)
        return RefreshSelection();
    // The rows are laid out in the zone at the size of the panel's view.
    if (const oCUIWindow* pView = m_pScrollPanel ? m_pScrollPanel->GetMaskLayer() : m_pListPanel)
        m_pListZone->SetSize(pView->m_iWidth, pView->m_iHeight);
    const oCUIWindow* pScreenWindow = m_oHolder.GetRootWindow();
    const oCIntRect oScreen(0, 0, pScreenWindow ? pScreenWindow->m_iWidth : 0,
                            pScreenWindow ? pScreenWindow->m_iHeight : 0);
    for (std::int32_t i = 0; i < m_iItemCount; ++i)
    {
        // A failed build ends the loop with fewer rows than m_iItemCount. Follow compares the two
        // numbers before it removes a single row, so such a list is rebuilt in full instead.
        oCUIWindow* pWindow = const_cast<oC2dElementDesc*>(m_pElementTemplate)->Build(m_pListZone, oScreen);
        if (!pWindow)
            break;
        // Taken from the first row built when the level has no template window; later rows and
        // FitList use the same value.
        if (m_iRowHeight <= 0)
            m_iRowHeight = pWindow->m_iHeight;
        pWindow->SetVisible(true, true);
        // Rows are stacked by index: with a height of 60, row 2 lies at 120. RemoveSelectedElement
        // relies on this even spacing when it moves rows up.
        pWindow->SetPosition(pWindow->m_iX, i * m_iRowHeight);
        auto* pElement = new oCQ1ShopMenuElementGameUi;
        pElement->FindWindows(pWindow);
        m_vpElements.Add(pElement);
        FillElement(*pElement, i);
        if (pElement->m_pButton)
        {
            pElement->m_pButton->SetEnabled(true);
            pElement->m_pButton->AddFocusDelegate(oSCallback::Bind<&oCQ1ShopMenuGs::OnRowFocused>(this));
        }
        if (auto* pNavigable = dynamic_cast<oCUINavigable*>(pWindow))
            m_pListZone->AddNavigable(pNavigable);
    }
    // The links are made after the loop, when the zone holds every row.
    m_pListZone->ResolveLinks();
    m_pListZone->LinkColumn();
    FitList();
    m_pSelectedElement = nullptr;
    return RefreshSelection();
}

// Returns false when the menu ended on the way. BuildList, Leave and their callers then have to
// return without using any member.
bool oCQ1ShopMenuGs::ClearList()
{
    // A row's leaving moves the zone's focus and closes its window, whose
    // handlers (a row's focus delegate, OnRowFocused, reads the list) run
    // here: each row is taken out of the list before it goes, so the list
    // holds only rows still there. A row a handler removed is passed over,
    // rows added meanwhile (a rebuild) stay, and a handler that ends the menu
    // ends the clear. The selection goes with its row, before the row's
    // leaving calls out: it never names a row that left the list.
    const bool bAlive = oWalkLifeGuarded(
        m_vpElements.Data(), m_vpElements.Count(), m_oLife,
        [](oCQ1ShopMenuElementGameUi& a_rElement) -> const oCLifeAnchor& { return a_rElement.m_oPlace; },
        [this](oCQ1ShopMenuElementGameUi& a_rElement) -> bool {
            // Guarded, so still in the list: its address is its identity.
            (void)m_vpElements.Remove(&a_rElement);
            if (m_pSelectedElement == &a_rElement)
                m_pSelectedElement = nullptr;
            // A guard for this one row, since removing it from the zone may run handlers that end
            // the menu.
            oCLifeGuard oAlive(m_oLife);
            if (a_rElement.m_pButton)
                a_rElement.m_pButton->RemoveHoveredListener(oSCallback::Bind<&oCQ1ShopMenuGs::OnRowFocused>(this));
            if (m_pListZone)
                if (auto* pNavigable = dynamic_cast<oCUINavigable*>(a_rElement.m_pRootWindow))
                    m_pListZone->RemoveNavigable(pNavigable);
            // A menu that went took its tree, the row's windows with it.
            if (oAlive.IsAlive() && a_rElement.m_pRootWindow)
                a_rElement.m_pRootWindow->CloseAndDelete();
            // Tells the walk whether to go on. The row is deleted in either case, because it has
            // already left the list and nothing else would free it.
            const bool bGoOn = oAlive.IsAlive();
            delete &a_rElement;
            return bGoOn;
        });
    if (!bAlive)
        return false;
    // A rebuild started by a handler may have selected one of its own rows; BuildList looks that
    // selection up again afterwards.
    m_pSelectedElement = nullptr;
    return true;
}

// Copies the shop's entry at a_iIndex into the row. Price and affordability are stored before
// DrawElement, which chooses the colours from them.
void oCQ1ShopMenuGs::FillElement(oCQ1ShopMenuElementGameUi& a_rElement, std::int32_t a_iIndex)
{
    const std::int32_t iKind = GetShopKind(a_iIndex);
    a_rElement.m_iKind = iKind;
    if (a_rElement.m_pRootWindow)
        a_rElement.m_pRootWindow->SetName(("ELEM_" + std::to_string(a_iIndex)).c_str());
    // An unknown kind has the price -1: its text is empty, and the row counts as affordable
    // because any money from 0 up is at least -1.
    a_rElement.m_iPrice = GetKindPrice(iKind);
    ShopSetText(a_rElement.m_pPrice,
                a_rElement.m_iPrice >= 0 ? oCString(std::to_string(a_rElement.m_iPrice).c_str()) : oCString());
    const bool bKnown = iKind >= 0 && iKind < KindCount;
    ShopSetText(a_rElement.m_pTitle, bKnown ? oQ1LegacyTexts::GetLegacyText(Kinds[iKind].m_iNameText) : oCString());
    if (a_rElement.m_pSmallPicture)
        a_rElement.m_pSmallPicture->SetTexture(ShopPictureOf(FindDescription(iKind), "SMALL_PICTURE"));
    a_rElement.m_iIndex = a_iIndex;
    a_rElement.m_bEnoughMoney = m_iMoney >= a_rElement.m_iPrice;
    DrawElement(a_rElement, false);
}

void oCQ1ShopMenuGs::DrawElement(oCQ1ShopMenuElementGameUi& a_rElement, bool a_bSelected)
{
    a_rElement.m_bSelected = a_bSelected;
    // For example, a selected row that costs too much gives 0 + 2 = 2,
    // "SELECTED_NOT_ENOUGH_MONEY".
    const oCUIWindow* pTemplate = m_apColourTemplates[(a_bSelected ? 0 : 1) + (a_rElement.m_bEnoughMoney ? 0 : 2)];
    if (a_rElement.m_pTitle)
        a_rElement.m_pTitle->SetTextColor(ShopColourOf(pTemplate, "TITLE_LABEL", true));
    if (a_rElement.m_pPrice)
        a_rElement.m_pPrice->SetTextColor(ShopColourOf(pTemplate, "PRICE_LABEL", true));
    ShopSetColour(a_rElement.m_pMainBg, ShopColourOf(pTemplate, "MAIN_BG", false));
    ShopSetColour(a_rElement.m_pOwnedIcon, a_bSelected ? ShopOwnedSelected : ShopWhite);
    // This plays on each redraw of the selected row after the build, so also when Follow recolours
    // the rows for a new amount of money.
    if (a_bSelected && !m_bBuilding)
        oQ1Menu::PlayElementAnim(a_rElement.m_pRootWindow, "Bouncy");
}

// Needed after each change in the number of rows, as the scroll range follows from it: 12 rows of
// 50 make the zone and the scroll layer 600 high. The bar is updated last, from the new layer
// height.
void oCQ1ShopMenuGs::FitList()
{
    if (!m_pListZone)
        return;
    const std::int32_t iHeight = std::int32_t(m_vpElements.Count()) * m_iRowHeight;
    m_pListZone->SetHeight(iHeight);
    m_pListZone->SetEnabled(true);
    if (m_pScrollPanel)
        if (oCUIWindow* pLayer = m_pScrollPanel->GetScrollLayer())
        {
            pLayer->SetHeight(iHeight);
            m_pScrollPanel->UpdateBar();
        }
}

void oCQ1ShopMenuGs::ScrollToSelection()
{
    if (!m_pScrollPanel || !m_pSelectedElement || !m_pSelectedElement->m_pRootWindow)
        return;
    const oCUIWindow* pRow = m_pSelectedElement->m_pRootWindow;
    // A row's position is relative to the zone, so the zone's offset is added: zone at 10 and row
    // at 120 with height 60 give 130 to 190. The sums are 64-bit so they cannot overflow; a range
    // that does not fit 32 bits leaves the view as it is.
    const std::int64_t iTop = std::int64_t(m_pListZone ? m_pListZone->m_iY : 0) + pRow->m_iY;
    const std::int64_t iBottom = iTop + pRow->m_iHeight;
    if (iTop < INT32_MIN || iBottom > INT32_MAX)
        return;
    m_pScrollPanel->EnsureVisible(std::int32_t(iTop), std::int32_t(iBottom));
}

// Makes the row under the shop's cursor the selected one and brings colours, right panel, focus
// and scroll position in line with it. Returns false only if a focus handler ended the menu.
bool oCQ1ShopMenuGs::RefreshSelection()
{
    const std::int32_t iLegacy = m_pShop ? std::int32_t(m_pShop->m_u8Cursor) : -1;
    oCQ1ShopMenuElementGameUi* pNew = ElementAt(iLegacy);
    // A cursor that points at no row leaves the present selection standing.
    if (!pNew && m_pSelectedElement)
        return true;
    if (!pNew)
    {
        // An empty list: nothing selected, no right panel.
        ShopShow(m_pRightFrame, false, true);
        return true;
    }
    if (m_pSelectedElement && m_pSelectedElement != pNew)
        DrawElement(*m_pSelectedElement, false);
    m_pSelectedElement = pNew;
    DrawElement(*pNew, true);
    ShopShow(m_pRightFrame, true, m_bBuilding);
    FillRightPanel(*pNew);
    if (m_pListZone)
        if (auto* pNavigable = dynamic_cast<oCUINavigable*>(pNew->m_pRootWindow))
            if (m_pListZone->GetFocus() != pNavigable)
            {
                // The zone's focus handlers may end the menu, or build the
                // list again (which finds its own selection): only the menu
                // is stood on after.
                oCLifeGuard oAlive(m_oLife);
                m_pListZone->SetFocus(pNavigable, 0);
                if (!oAlive.IsAlive())
                    return false;
            }
    // Works from m_pSelectedElement instead of pNew, which a rebuild inside the focus handlers may
    // have deleted.
    ScrollToSelection();
    if (!m_bBuilding)
        oQ1Menu::PlayElementAnim(m_pRightFrame, "RefreshFrame");
    return true;
}

void oCQ1ShopMenuGs::FillRightPanel(const oCQ1ShopMenuElementGameUi& a_rElement)
{
    const std::int32_t iKind = a_rElement.m_iKind;
    const bool bCombo = iKind >= FirstComboKind;
    const oCUIWindow* pDescription = FindDescription(iKind);
    // The shop's own text table of the selected item (kinds 0-13).
    const std::int32_t iText = m_pShop && iKind >= 0 && iKind < CKHkTorvikShop::ItemTextCount
                                   ? m_pShop->m_aiItemTexts[iKind]
                                   : -1;
    ShopSetText(m_pTitleLabel, iText >= 0 ? oQ1LegacyTexts::GetLegacyText(iText) : oCString());
    if (m_pLargePicture)
        m_pLargePicture->SetTexture(ShopPictureOf(pDescription, "LARGE_PICTURE"));
    const auto* pDescLabel = pDescription ? pDescription->FindTypedDescendant<oCUILabel>("DESC_LABEL") : nullptr;
    const oCString sDesc = pDescLabel ? pDescLabel->GetText() : oCString();
    // Both panels get the text, though only the one that suits the kind is shown at the end.
    ShopSetText(m_pComboDescLabel, sDesc);
    ShopSetText(m_pObjectDescLabel, sDesc);
    const std::int32_t iPrice = GetKindPrice(iKind);
    ShopSetText(m_pPriceLabel, iPrice >= 0 ? oCString(std::to_string(iPrice).c_str()) : oCString());
    ShopSetText(m_pPriceCurrentLabel, oCString(std::to_string(m_iMoney).c_str()));
    // Index 2 is the template of a selected row with too little money, so the panel's prices match
    // the row's own.
    const oCColor oPriceColour = a_rElement.m_bEnoughMoney
                                     ? ShopWhite
                                     : ShopColourOf(m_apColourTemplates[2], "PRICE_LABEL", true);
    for (oCUILabel* pLabel : {m_pPriceCurrentLabel, m_pPriceLabel, m_pPriceSlashLabel})
        if (pLabel)
            pLabel->SetTextColor(oPriceColour);
    // The upper bound protects the lookup in Kinds, as bCombo only tests the lower one.
    if (bCombo && iKind < KindCount)
    {
        if (m_pComboPicture)
            m_pComboPicture->SetTexture(ShopPictureOf(pDescription, "COMBO_PICTURE"));
        ShopSetText(m_pComboInput, oQ1LegacyTexts::GetLegacyText(Kinds[iKind].m_iComboInputText));
    }
    ShopShow(m_pPricePanel, true, true);
    ShopShow(m_pOwnedPanel, false, true);
    ShopShow(m_pDescObject, !bCombo, false);
    ShopShow(m_pDescCombo, bCombo, false);
}

// Hands the player's choice to the shop and draws nothing. The row is shown as selected once
// Follow sees the cursor differ from the selected row's index. A button that belongs to no listed
// row is ignored.
void oCQ1ShopMenuGs::OnRowFocused(oCUIGameButton* a_pButton)
{
    if (!a_pButton || !m_pShop)
        return;
    for (const oCQ1ShopMenuElementGameUi* pElement : m_vpElements)
        if (pElement->m_pButton == a_pButton)
        {
            // The focus the menu moves to the legacy selection is no new
            // choice (a selection stops the keeper's answer).
            if (pElement->m_iIndex != std::int32_t(m_pShop->m_u8Cursor))
                m_pShop->SelectItem(pElement->m_iIndex);
            return;
        }
}

// Takes out one bought row without rebuilding the others, on the assumption that the selected item
// is the one sold and the rest keep their order. Returns false if the menu ended.
bool oCQ1ShopMenuGs::RemoveSelectedElement()
{
    oCQ1ShopMenuElementGameUi* pBought = m_pSelectedElement;
    std::uint32_t uAt = 0;
    while (uAt < m_vpElements.Count() && m_vpElements[uAt] != pBought)
        ++uAt;
    // With no selected row in the list there is nothing to take out, so the whole list is built
    // again.
    if (!pBought || uAt == m_vpElements.Count())
        return BuildList();
    // Rows below the bought one take the index, name and place before theirs: with row 2 of 0 to 4
    // gone, rows 3 and 4 become 2 and 3. Their m_iIndex must match the list position, as Follow
    // compares it with the shop's cursor.
    for (std::uint32_t i = uAt + 1; i < m_vpElements.Count(); ++i)
    {
        oCQ1ShopMenuElementGameUi* pElement = m_vpElements[i];
        pElement->m_iIndex = std::int32_t(i) - 1;
        if (pElement->m_pRootWindow)
        {
            pElement->m_pRootWindow->SetName(("ELEM_" + std::to_string(i - 1)).c_str());
            pElement->m_pRootWindow->SetPosition(pElement->m_pRootWindow->m_iX,
                                                 pElement->m_pRootWindow->m_iY - m_iRowHeight);
        }
    }
    // Out of the list, and no longer the selection, before its leaving runs
    // handlers (which read the list and follow the legacy shop); one that
    // ends the menu ends this.
    m_vpElements.RemoveAt(uAt);
    m_pSelectedElement = nullptr;
    oCLifeGuard oAlive(m_oLife);
    if (pBought->m_pButton)
        pBought->m_pButton->RemoveHoveredListener(oSCallback::Bind<&oCQ1ShopMenuGs::OnRowFocused>(this));
    if (m_pListZone)
        if (auto* pNavigable = dynamic_cast<oCUINavigable*>(pBought->m_pRootWindow))
            m_pListZone->RemoveNavigable(pNavigable);
    if (oAlive.IsAlive() && pBought->m_pRootWindow)
        pBought->m_pRootWindow->CloseAndDelete();
    delete pBought;
    if (!oAlive.IsAlive())
        return false;
    if (m_pListZone)
    {
        // The neighbours of the removed row have to be linked to each other for navigation to pass
        // the gap.
        m_pListZone->ResolveLinks();
        m_pListZone->LinkColumn();
    }
    FitList();
    // The first row is the selected one until the legacy shop says other.
    m_pSelectedElement = ElementAt(0);
    if (m_pSelectedElement)
        DrawElement(*m_pSelectedElement, true);
    // Moves the selection from the first row to the one under the shop's cursor, if they differ.
    return RefreshSelection();
}

void oCQ1ShopMenuGs::Update(const oSTime& a_rTime)
{
    oCQ1StateMenu::Update(a_rTime);
    if (!MayUpdate())
        return;
    if (!m_bStarted)
    {
        m_bStarted = true;
        return;
    }
    // Starts from the last known amount, so a failed read passes on an unchanged value along with
    // false.
    std::int32_t iMoney = m_iMoney;
    const bool bHasMoney = ShopReadMoney(iMoney);
    (void)Follow(bHasMoney, iMoney); // the last step: nothing follows
}

// Checks the count first, then the cursor, then the money, so that cursor and colours are applied
// to the rows that now exist. Returns false once the menu has ended.
bool oCQ1ShopMenuGs::Follow(bool a_bHasMoney, std::int32_t a_iMoney)
{
    const std::int32_t iCount = GetShopCount();
    if (iCount != m_iItemCount)
    {
        // Going from 5 items to 4 with a selected row and all 5 rows built counts as one purchase.
        // Any other change rebuilds the list.
        const bool bOneBought = iCount == m_iItemCount - 1 && m_pSelectedElement
                                && std::int32_t(m_vpElements.Count()) == m_iItemCount;
        // Stored before the list changes, because BuildList makes this many rows.
        m_iItemCount = iCount;
        if (!(bOneBought ? RemoveSelectedElement() : BuildList()))
            return false;
    }
    const std::int32_t iLegacy = m_pShop ? std::int32_t(m_pShop->m_u8Cursor) : -1;
    if (m_pSelectedElement && iLegacy != m_pSelectedElement->m_iIndex && !RefreshSelection())
        return false;
    if (a_bHasMoney && a_iMoney != m_iMoney)
    {
        // Stored first, as the rows and the right panel both work from this member. A purchase can
        // change count and money together, and the rows left are then recoloured here.
        m_iMoney = a_iMoney;
        for (oCQ1ShopMenuElementGameUi* pElement : m_vpElements)
        {
            pElement->m_bEnoughMoney = m_iMoney >= pElement->m_iPrice;
            DrawElement(*pElement, pElement == m_pSelectedElement);
        }
        if (m_pSelectedElement)
            FillRightPanel(*m_pSelectedElement);
    }
    return true;
}

// The menu stays loaded under the child state and is only hidden, with its input given up;
// OnChildPopped undoes both.
void oCQ1ShopMenuGs::OnChildPushed(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPushed(a_rTime);
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(false, false);
    SetShopInput(false);
}

void oCQ1ShopMenuGs::OnChildPopped(const oSTime& a_rTime)
{
    oCQ1StateMenu::OnChildPopped(a_rTime);
    if (oCUIWindow* pRoot = m_oHolder.GetRootWindow())
        pRoot->SetVisible(true, false);
    SetShopInput(true);
}

void oCQ1ShopMenuGs::Leave(const oSTime& a_rTime)
{
    // The filter points to a member of this menu, so the label must not keep it. A filter set by
    // someone else is left in place.
    if (m_pComboInput && m_pComboInput->m_pCharFilter == &m_oTextHooks)
        m_pComboInput->m_pCharFilter = nullptr;
    // Cleared before ClearList, whose handlers may still run the drawing methods; these skip null
    // windows.
    m_pRightFrame = m_pPricePanel = m_pOwnedPanel = m_pDescCombo = m_pDescObject = nullptr;
    m_pPriceLabel = m_pPriceCurrentLabel = m_pPriceSlashLabel = m_pTitleLabel = nullptr;
    m_pComboDescLabel = m_pObjectDescLabel = m_pComboInput = nullptr;
    m_pLargePicture = m_pComboPicture = nullptr;
    // With no shop, OnRowFocused returns at once, so focus moving between the vanishing rows
    // cannot change the shop's cursor.
    m_pShop = nullptr;
    SetShopInput(false);
    if (!ClearList())
        return;
    // Kept until now because ClearList takes the rows out of this zone.
    m_pListZone = nullptr;
    m_pListPanel = nullptr;
    m_pScrollPanel = nullptr;
    m_pElementTemplate = nullptr;
    m_pDescriptionList = nullptr;
    for (oCUIWindow*& rpTemplate : m_apColourTemplates)
        rpTemplate = nullptr;
    m_oPrompts = oSQ1InputPrompts();
    if (m_bListening)
        oQ1HudFeed::GetShopNotificationListeners().Remove(oQ1HudFeed::oSListener{this, &OnShopClosed});
    m_bListening = false;
    const oQ1Menu::oSNavigationActions oActions = oQ1Menu::oSNavigationActions::FromBridge();
    // Uses up the cancel action on the way out, so the press that closed the shop is not left for
    // the next reader.
    oActions.Consume(oQ1Menu::oSNavigationActions::Cancel);
    // The state menu reports the result and unloads the level.
    oCQ1StateMenu::Leave(a_rTime);
    if (ActiveShopMenu() == this)
        ActiveShopMenu() = nullptr;
}
