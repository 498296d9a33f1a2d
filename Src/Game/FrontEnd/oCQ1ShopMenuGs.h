#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Render/Gl/oCUiTextHooks.h"
#include "Game/FrontEnd/oCQ1StateMenu.h"
#include "Game/FrontEnd/oCQ1TextDrawRectModifier.h"
#include "Game/FrontEnd/oCQ1TextPostDrawer.h"
#include "Game/FrontEnd/oSQ1InputPrompts.h"

#include <cstdint>

class CKHkTorvikShop;
class oC2dElementDesc;
class oCQ1ShopMenuElementGameUi;
class oCUIGameButton;
class oCUILabel;
class oCUINavigable;
class oCUINavigableZone;
class oCUIPicture;
class oCUIScrollPanel;
class oCUIWindow;

// The screen of the legacy merchant's shop: a list of the goods on the
// left (one row per item of the legacy shop, named "ELEM_<i>"), the
// selected item's pictures, description and price against the player's
// money on the right, and the back and select prompts at the bottom. The
// legacy shop keeps the goods, the prices, the selection and the rules and
// reads the keys itself (the shop input of the legacy bridge is on while
// the menu shows and is not covered); the menu follows it every frame, asks
// it to select the row the pointer takes, posts the prompts' buy and cancel
// requests, and closes when the legacy shop's close reaches the shop
// notification list.
//
// Every figure is the legacy shop's: kinds 0-11 have a description, a row
// name and a price (any other kind shows none), the right panel's title is
// the shop's own text of kinds 0-13, a selection past the list changes
// nothing, a count that falls by one removes the selected row, any other
// change rebuilds the list, and an empty list shows no selection and hides
// the right panel.
class oCQ1ShopMenuGs : public oCQ1StateMenu
{
    oMETA_CLASS_DECLARE(oCQ1ShopMenuGs);

public:
    static constexpr std::uint32_t ClassId = 0x118D81A6;
    static constexpr std::int32_t KindCount = 12;
    static constexpr std::int32_t FirstComboKind = 6;
    static constexpr std::uint32_t GameplayInputFlag = 0x4;
    static constexpr std::uint32_t MenuInputFlag = 0x10;

    // A kind's row of the description table.
    struct oSKind
    {
        const char* m_pDescription;
        std::int32_t m_iNameText;
        // -1 for objects.
        std::int32_t m_iComboInputText;
    };
    static const oSKind Kinds[KindCount];

    oGAME_STATE_VIRTUALS()

    oCQ1ShopMenuGs() = default;
    ~oCQ1ShopMenuGs() override;
    oCQ1ShopMenuGs& operator=(const oCQ1ShopMenuGs&) = delete;

    // Loads "Menus\ShopMenuUiDesc.level.ot" (unless a window is attached),
    // turns the shop input on, listens to the shop notification, binds the
    // prompts and the panels, reads the money and builds the list.
    void Enter(const oSTime& a_rTime) override;
    // Undoes Enter's steps.
    void Leave(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;
    // Covered: the window fades out and the shop input goes; back when the
    // state above closes.
    void OnChildPushed(const oSTime& a_rTime) override;
    void OnChildPopped(const oSTime& a_rTime) override;

    // Update's steps after the first frame: the goods bought, the
    // selection, and the money (when a_bHasMoney) against the last seen.
    // False when a handler run by the list's rebuild, or by the focus moved
    // to the selection, ended the menu.
    [[nodiscard]] bool Follow(bool a_bHasMoney, std::int32_t a_iMoney);

    // The legacy shop shown (null: an empty list).
    CKHkTorvikShop* m_pShop = nullptr;
    // The row description of a menu whose tree was attached rather than
    // loaded (a loaded level's "SHOP_ELEMENT_TEMPLATE" comes first).
    const oC2dElementDesc* m_pAttachedTemplate = nullptr;

    // The legacy shop's figures, bounded by its tables: the item count (at
    // most 12), the kind of entry i (-1 past the list) and the price of a
    // kind (-1 outside 0-11).
    std::int32_t GetShopCount() const;
    std::int32_t GetShopKind(std::int32_t a_iIndex) const;
    std::int32_t GetKindPrice(std::int32_t a_iKind) const;

    const oCTVector<oCQ1ShopMenuElementGameUi*>& GetElements() const { return m_vpElements; }
    const oCQ1ShopMenuElementGameUi* GetSelectedElement() const { return m_pSelectedElement; }
    std::int32_t GetItemCount() const { return m_iItemCount; }
    std::int32_t GetMoney() const { return m_iMoney; }
    oCUINavigableZone* GetListZone() const { return m_pListZone; }
    oCUIScrollPanel* GetScrollPanel() const { return m_pScrollPanel; }
    const oCUiTextHooks& GetTextHooks() const { return m_oTextHooks; }
    const oSQ1InputPrompts& GetPrompts() const { return m_oPrompts; }

    // The open shop menu (null: none).
    static oCQ1ShopMenuGs* GetActive();

private:
    // The hooks the combo-input label draws its text with: the post-drawer
    // draws through the drawer of the label being drawn.
    class oCTextHooks : public oCUiTextHooks
    {
    public:
        oCTextHooks(oCQ1TextDrawRectModifier* a_pModifier, oCQ1TextPostDrawer* a_pPostDrawer)
            : oCUiTextHooks(a_pModifier, a_pPostDrawer), m_pQ1PostDrawer(a_pPostDrawer)
        {
        }
        void BeginDraw(oIUIDrawer& a_rDrawer) const override { m_pQ1PostDrawer->SetDrawer(&a_rDrawer); }

    private:
        oCQ1TextPostDrawer* m_pQ1PostDrawer;
    };

    // The list panel scrolled to show the selected row.
    void ScrollToSelection();
    static void OnShopClosed(void* a_pUser, std::int32_t a_iValue, std::int32_t a_iFlag, const void* a_pData);
    void OnRowFocused(oCUIGameButton* a_pButton);
    void SetShopInput(bool a_bOn);
    void FindWindows();
    // False when a handler ended the menu (nothing of it is touched then).
    [[nodiscard]] bool BuildList();
    [[nodiscard]] bool ClearList();
    void FillElement(oCQ1ShopMenuElementGameUi& a_rElement, std::int32_t a_iIndex);
    void DrawElement(oCQ1ShopMenuElementGameUi& a_rElement, bool a_bSelected);
    void FitList();
    // Selects the row of the legacy cursor and moves the zone's focus to it;
    // false when a focus handler ended the menu (nothing of it is touched
    // then).
    [[nodiscard]] bool RefreshSelection();
    void FillRightPanel(const oCQ1ShopMenuElementGameUi& a_rElement);
    [[nodiscard]] bool RemoveSelectedElement();
    oCUIWindow* FindDescription(std::int32_t a_iKind) const;
    oCQ1ShopMenuElementGameUi* ElementAt(std::int32_t a_iIndex) const;

    oCTVector<oCQ1ShopMenuElementGameUi*> m_vpElements;
    // A row of the list or null: a row leaving the list stops being the
    // selection before its leaving calls out.
    oCQ1ShopMenuElementGameUi* m_pSelectedElement = nullptr;
    // Counts the builds of the list, so that a build can tell that a handler
    // of its clear built the list meanwhile.
    std::uint32_t m_uBuilds = 0;
    // Ends with the menu: a clear of the list learns through it that a
    // handler ended the menu.
    oCLifeAnchor m_oLife;
    std::int32_t m_iRowHeight = 0;
    oCUIWindow* m_pRightFrame = nullptr;
    oCUIWindow* m_pPricePanel = nullptr;
    oCUIWindow* m_pOwnedPanel = nullptr;
    oCUIWindow* m_pDescCombo = nullptr;
    oCUIWindow* m_pDescObject = nullptr;
    oCUILabel* m_pPriceLabel = nullptr;
    oCUILabel* m_pPriceCurrentLabel = nullptr;
    oCUILabel* m_pPriceSlashLabel = nullptr;
    oCUILabel* m_pTitleLabel = nullptr;
    oCUILabel* m_pComboDescLabel = nullptr;
    oCUILabel* m_pObjectDescLabel = nullptr;
    oCUIPicture* m_pLargePicture = nullptr;
    oCUIPicture* m_pComboPicture = nullptr;
    oCUILabel* m_pComboInput = nullptr;
    oCUIWindow* m_pListPanel = nullptr;
    oCUINavigableZone* m_pListZone = nullptr;
    const oC2dElementDesc* m_pElementTemplate = nullptr;
    oSQ1InputPrompts m_oPrompts;
    oCUIWindow* m_pDescriptionList = nullptr;
    // The four colour templates: selected or not, enough money or not.
    oCUIWindow* m_apColourTemplates[4] = {};
    oCQ1TextDrawRectModifier m_oTextRectModifier;
    oCQ1TextPostDrawer m_oTextPostDrawer;
    oCTextHooks m_oTextHooks{&m_oTextRectModifier, &m_oTextPostDrawer};
    // "ITEMS_LIST_FRAME" when it is a scroll panel (the rows then scroll in
    // its layer); null otherwise.
    oCUIScrollPanel* m_pScrollPanel = nullptr;
    bool m_bStarted = false;
    bool m_bBuilding = false;
    bool m_bListening = false;
    std::int32_t m_iItemCount = 0;
    std::int32_t m_iMoney = 0;
};
