#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

class oCUIEdit;
class oCUIMenu;

// One choice of a drop-down (in memory only).
struct oSUIDropDownItem
{
    oCString m_sText;
    oCColor m_oTextColor{0.0f, 0.0f, 0.0f, 1.0f};
    oCString m_sTooltip;
    // A texture handle of the render side, or null; not owned.
    void* m_pPicture = nullptr;
    oCColor m_oPictureColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_iIndent = 0;
    int32_t m_iValue = 0;
    bool m_bEnabled = true;
};

// A choice box: the selected item's text (and picture) with an arrow at the
// right end. A left press opens the items as a popup menu below the box;
// choosing a row selects its item. Up and Down select the neighbour items
// on a key press. An editable box embeds an edit so that a value can be
// typed instead. Only enabled items are selected by the user; no selection
// ever indexes outside the items.
class oCUIDropDown : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIDropDown);

public:
    static constexpr uint32_t kuClassId = 5760;
    static constexpr int32_t kiNoSelection = -16;

    // Insets and margins of 1; looks the arrow up.
    oCUIDropDown();
    ~oCUIDropDown() override;
    oMETA_CLASS_VIRTUALS()

    void OnKey(oSUIKeyEvent& a_rEvent) override;
    void UpdateContentSize() override;
    // The window's, then the embedded edit's.
    void SetText(const char* a_pText) override;
    void DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse) override;
    void Draw(oIUIDrawer& a_rDrawer) override;

    // Each returns the index of the first new item.
    int32_t AddItems(const oCTVector<oSUIDropDownItem>& a_rItems);
    int32_t AddItem(const oSUIDropDownItem& a_rTemplate, int32_t a_iValue);
    int32_t AddItem(const oSUIDropDownItem& a_rItem);
    int32_t AddItem(const char* a_pText, int32_t a_iValue, void* a_pPicture, int32_t a_iIndent,
                    const char* a_pTooltip);
    // The value's decimal text.
    int32_t AddItem(int32_t a_iValue, void* a_pPicture, int32_t a_iIndent, const char* a_pTooltip);
    void Clear();
    void ClearSelection();
    // An enabled item: selected, shown and raised committed.
    void Select(int32_t a_iIndex);
    // Without a command; a text or value no item has leaves the selection.
    void SelectByText(const char* a_pText);
    void SelectIndex(int32_t a_iIndex);
    void SelectByValue(int32_t a_iValue);
    int32_t FindByText(const char* a_pText) const;
    bool HasText(const char* a_pText) const { return FindByText(a_pText) >= 0; }
    // By text (byte order), the selection kept on the item of the same value.
    void SortItems();
    void SetEditable(bool a_bEditable);

    int32_t GetSelectedIndex() const { return m_iSelected; }
    bool IsOpen() const { return m_bOpen; }
    uint32_t GetItemCount() const { return m_vItems.Count(); }
    const oSUIDropDownItem& GetItem(uint32_t a_uIndex) const { return m_vItems[a_uIndex]; }
    oSUIDropDownItem& GetItem(uint32_t a_uIndex) { return m_vItems[a_uIndex]; }
    oCUIEdit* GetEdit() const { return m_pEdit; }
    oCUIMenu* GetMenu() const { return m_pMenu; }

    // Called with an oSUIPopupCloseEvent before the list opens.
    oSCallback m_oOpeningDelegate;
    // A texture handle of the render side, or null; not owned.
    void* m_pArrow = nullptr;

private:
    bool IsItem(int32_t a_iIndex) const { return a_iIndex >= 0 && uint32_t(a_iIndex) < m_vItems.Count(); }
    // The tooltip of the item, or its text.
    void TakeTooltipOf(int32_t a_iIndex);
    void OpenList();
    static intptr_t RowChosen(void* a_pBox, void* a_pEvent);
    static intptr_t ListClosed(void* a_pBox, void* a_pEvent);
    static intptr_t ListGone(void* a_pBox, void* a_pEvent);
    static intptr_t EditCommand(void* a_pBox, void* a_pEvent);
    static intptr_t EditDraw(void* a_pBox, void* a_pEvent);

    int32_t m_iSelected = kiNoSelection;
    bool m_bOpen = false;
    oCTVector<oSUIDropDownItem> m_vItems;
    bool m_bEditable = false;
    oCUIEdit* m_pEdit = nullptr;
    // The open list, or null.
    oCUIMenu* m_pMenu = nullptr;
};
