#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Common/Reflection/oCRecSubject.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oSUIItem.h"

#include <cstdint>

class oIMetaClass;

// An item of a tree view: the shared item record, then its place in the
// tree. Its parent owns it; the tree view owns the root.
struct oSUITreeItem : oSUIItem
{
    // The position among the parent's children, -1 without parent.
    int32_t IndexInParent() const;
    // Copies the subject's binding (value, aspect, context, members, index).
    void Bind(const oCRecSubject& a_rSubject) { m_oSubject = a_rSubject; }

    bool m_bExpanded = true;
    // An item with either of the first two flags false cannot stay selected;
    // the third has no effect inside the view.
    bool m_bFlag1 = true;
    bool m_bFlag2 = true;
    bool m_bFlag3 = false;
    uint32_t m_uDepth = 0;
    oSUITreeItem* m_pParent = nullptr;
    oCTVector<oSUITreeItem*> m_vpChildren; // owned, in display order
    // Per column, the row (0 to 2) of the state-image table drawn.
    int32_t m_aiColumnState[4] = {};
    oCRecSubject m_oSubject;
    int32_t m_iReserved = 0;
};

// What the item-click delegate receives: the view, the item and the column
// whose image was clicked.
struct oSUITreeItemClickEvent
{
    oCUIWindow* m_pWindow = nullptr;
    oSUITreeItem* m_pItem = nullptr;
    int32_t m_iColumn = 0;
};

// What the context delegate receives on a right release over the view.
struct oSUITreeContextEvent
{
    oCUIWindow* m_pWindow = nullptr;
};

// One entry of a saved expansion state.
struct oSUITreeExpansion
{
    void* m_pUserData = nullptr;
    oCString m_sPath;
};

// The toolkit's hierarchical list: items under a built-in root drawn as
// indented rows (expander, up to four columns of state images, icon, text),
// filtered by words (a flat list of the matches), selected by mouse and keys
// (Ctrl toggles, Shift takes a range from the last selected item), expanded
// and collapsed, with a drop-target marker the owner sets while dragging.
// Selection changes raise the window's command (RaiseCommand) with the view
// as sender. Keys act when they go up.
class oCUITreeView : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUITreeView);

public:
    static constexpr uint32_t kuClassId = 0x0143E180;
    static constexpr int32_t kiInvalidPos = 2147483647;
    static constexpr int32_t kiContentWidth = 300;
    enum : int32_t
    {
        DropAbove = 0,
        DropBelow = 1,
        DropInto = 2,
    };
    enum : int32_t
    {
        RegionExpander = 0,
        RegionText = 5,
    };

    oCUITreeView();
    ~oCUITreeView() override;
    oMETA_CLASS_VIRTUALS()

    void OnKey(oSUIKeyEvent& a_rEvent) override;
    // Relayout: 300 wide, one line per shown row; nothing without rows.
    void UpdateContentSize() override;
    void DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse) override;
    void Draw(oIUIDrawer& a_rDrawer) override;

    // The meta class the filter's type test asks bound values about (the
    // UI manager's latest type-query meta class; null: bound items deeper
    // than the filter depth never pass).
    static void SetTypeQueryMetaClass(oIMetaClass* a_pClass);
    static oIMetaClass* GetTypeQueryMetaClass();

    // --- Items ------------------------------------------------------------
    // Appended to the parent's children (null parent: none made).
    oSUITreeItem* CreateItem(oSUITreeItem* a_pParent, const char* a_pText, bool a_bExpanded);
    oSUITreeItem* CreateItem(const char* a_pText, bool a_bExpanded) { return CreateItem(&m_oRoot, a_pText, a_bExpanded); }
    // "a/b/c": "a" and "b" found (text equal, no user data) or created
    // expanded with the icon; "c" found or created collapsed.
    oSUITreeItem* FindOrCreatePath(oSUITreeItem* a_pParent, const char* a_pPath, const char* a_pIconPath);
    oSUITreeItem* FindOrCreatePath(const char* a_pPath, const char* a_pIconPath)
    {
        return FindOrCreatePath(&m_oRoot, a_pPath, a_pIconPath);
    }
    // Depth-first from the item (itself included), the first match.
    oSUITreeItem* FindByUserData(oSUITreeItem* a_pItem, const void* a_pData) const;
    // The bound object and both members compared.
    oSUITreeItem* FindBySubject(oSUITreeItem* a_pItem, const oCRecSubject& a_rSubject) const;
    // The texts from the root down to the item, joined by "/".
    oCString GetPath(const oSUITreeItem* a_pItem) const;
    uint32_t CountItems(const oSUITreeItem* a_pItem) const;
    void CollectItems(oSUITreeItem* a_pItem, oCTVector<oSUITreeItem*>& a_rvOut, bool a_bWithHeaders) const;
    // By text, byte-wise (C string order).
    void SortChildren(oSUITreeItem* a_pItem, bool a_bRecursive);
    // Deletes every descendant; the selection, hover item and drop target
    // let them go.
    void DeleteChildren(oSUITreeItem* a_pItem);
    void Clear() { DeleteChildren(&m_oRoot); }

    // --- Expansion --------------------------------------------------------
    void SetExpanded(oSUITreeItem* a_pItem, bool a_bExpanded, bool a_bRecursive);
    void ExpandAncestors(oSUITreeItem* a_pItem);
    void ExpandAncestors(const oCTVector<oSUITreeItem*>& a_rvItems);
    // {user data, path} of every expanded item reached from the root;
    // nothing while the root shows.
    void SaveExpansion(oCTVector<oSUITreeExpansion>& a_rvOut) const;
    void RestoreExpansion(const oCTVector<oSUITreeExpansion>& a_rvSaved);

    // --- Selection --------------------------------------------------------
    void Select(oSUITreeItem* a_pItem, bool a_bNotify);
    void ToggleSelection(oSUITreeItem* a_pItem);
    void ClearSelection();
    void SetSelection(const oCTVector<oSUITreeItem*>& a_rvItems, bool a_bNotify);
    bool IsSelected(const oSUITreeItem* a_pItem) const;
    const oCTVector<oSUITreeItem*>& GetSelection() const { return m_vpSelection; }
    // Flag setters: up the ancestors (stopping at the first that has the
    // value already) or down through every descendant. An item made false
    // by flag 1 or 2 leaves the selection; the flag-1 setters relayout.
    void SetFlag1Upward(oSUITreeItem* a_pItem, bool a_bValue);
    void SetFlag1Recursive(oSUITreeItem* a_pItem, bool a_bValue);
    void SetFlag2Upward(oSUITreeItem* a_pItem, bool a_bValue);
    void SetFlag2Recursive(oSUITreeItem* a_pItem, bool a_bValue);
    void SetFlag3Upward(oSUITreeItem* a_pItem, bool a_bValue);
    void SetFlag3Recursive(oSUITreeItem* a_pItem, bool a_bValue);
    // Every item with children takes the OR of its children's flags.
    void RecomputeFlags();
    // Leaves with flag 1 or 2 false leave the selection; notifies.
    void PruneSelection();

    // --- Filter, rows and hit tests ---------------------------------------
    void SetFilter(const char* a_pText, uint32_t a_uDepth);
    bool IsFiltered() const { return m_sFilter.Length() != 0; }
    bool IsItemShown(const oSUITreeItem* a_pItem) const;
    bool MatchesFilter(const oSUITreeItem* a_pItem) const;
    oSUITreeItem* NextShownSibling(const oSUITreeItem* a_pItem) const;
    oSUITreeItem* PrevShownSibling(const oSUITreeItem* a_pItem) const;
    // The shown item whose row holds y (client coordinates) and the region
    // of x (0 expander, 1 to 4 columns, 5 text); it becomes the hover item.
    oSUITreeItem* HitTest(int32_t a_iX, int32_t a_iY, int32_t& a_riRegion);
    // The row's indented position in client coordinates, or
    // (kiInvalidPos, kiInvalidPos) when it does not show.
    void GetItemPos(const oSUITreeItem* a_pItem, int32_t& a_riX, int32_t& a_riY) const;
    // Has the scroll panel holding the view bring the row into view.
    void EnsureVisible(const oSUITreeItem* a_pItem);
    // The old texture is let go, the new one kept (handles of the render
    // side, not owned).
    void SetStateImage(uint32_t a_uColumn, uint32_t a_uState, void* a_pTexture);
    int32_t GetColumnState(const oSUITreeItem* a_pItem, uint32_t a_uColumn) const;
    // The font's line height, at least 1.
    int32_t GetLineHeight() const;
    // The shown rows in display order.
    void CollectShown(oCTVector<oSUITreeItem*>& a_rvOut) const;

    oSUITreeItem* GetRoot() { return &m_oRoot; }
    bool GetShowRoot() const { return m_bShowRoot; }
    void SetShowRoot(bool a_bShow) { m_bShowRoot = a_bShow; }
    oSUITreeItem* GetHoverItem() const { return m_pHoverItem; }
    void SetHoverItem(oSUITreeItem* a_pItem) { m_pHoverItem = a_pItem; }
    const int32_t* GetColumnEdges() const { return m_aiColumnEdge; }

    oSCallback m_oItemClickDelegate;
    oSCallback m_oContextDelegate;
    oCString m_sFilter;
    uint32_t m_uFilterDepth = 0xFFFFFFFFu;
    void* m_pCollapsedImage = nullptr;
    void* m_pExpandedImage = nullptr;
    int32_t m_iIndent = 15;
    bool m_bDrawFrame = true;
    bool m_bShowIcons = true;
    bool m_bMultiSelect = true;
    oSUITreeItem* m_pDropTarget = nullptr;
    int32_t m_eDropPos = DropAbove;

private:
    void Relayout();
    void Notify();
    void Forget(oSUITreeItem* a_pItem);
    static void DeleteBranch(oSUITreeItem* a_pTop, oCUITreeView* a_pForget);
    void SetFlagUpward(oSUITreeItem* a_pItem, bool a_bValue, uint32_t a_uFlag);
    void SetFlagRecursive(oSUITreeItem* a_pItem, bool a_bValue, uint32_t a_uFlag);
    void ToggleExpansion(oSUITreeItem* a_pItem);
    // The expansion flags alone (no relayout): true when one changed.
    bool SetExpandedFlags(oSUITreeItem* a_pItem, bool a_bExpanded, bool a_bRecursive);
    bool OpenAncestorFlags(oSUITreeItem* a_pItem);
    void StateImageSize(uint32_t a_uColumn, int32_t& a_riWidth, int32_t& a_riHeight) const;

    oSUITreeItem m_oRoot;
    oCTVector<oSUITreeItem*> m_vpSelection;
    bool m_bShowRoot = false;
    void* m_apStateImages[3][4] = {};
    int32_t m_aiColumnEdge[6] = {-1, -1, -1, -1, -1, -1};
    bool m_bKeepOnRelease = false;
    oSUITreeItem* m_pHoverItem = nullptr;
};
