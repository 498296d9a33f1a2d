/*
 * Keeps a tree of text items under a built-in root and shows it as rows of equal height, with
 * selection, expansion, filtering, mouse and key handling, and drawing. One depth-first walker
 * drives searching, counting, collecting, flag updates and drawing, so display order is the same
 * throughout. Changes to what shows go through Relayout, which measures the rows again unless
 * layout is suspended. Draw stores the column boundaries that HitTest later reads, and HitTest
 * supplies the item and region DispatchMouse acts on. Relayout and Notify can run handlers that
 * delete items or the view itself, so walks finish and members are written before they are called.
 */
#include "Engine/UiToolkit/oCUITreeView.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Engine/UiToolkit/oCUIScrollPanel.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oSUIKeyEvent.h"
#include "Engine/UiToolkit/oSUIMouseState.h"
#include "Engine/UiToolkit/oUILayouters.h"
#include "Engine/UiToolkit/oUIShellCalls.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCUITreeView, oCUITreeView::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

namespace
{
// Shared by all tree views, not kept per view. While it is null, MatchesFilter rejects the items
// whose type it would have to check.
oIMetaClass* s_pTreeTypeQueryClass = nullptr;

enum : uint32_t
{
    TreeFlag1 = 1,
    TreeFlag2 = 2,
    TreeFlag3 = 3,
};

// Positions and heights are computed in 64 bits and narrowed here last. 3,000,000 rows of 1,000
// pixels make 3,000,000,000, which becomes 2,147,483,647 instead of wrapping to a negative number.
int32_t TreeClampToInt(int64_t a_iValue)
{
    return a_iValue < INT32_MIN ? INT32_MIN : a_iValue > INT32_MAX ? INT32_MAX : static_cast<int32_t>(a_iValue);
}

// Returns a reference, so the flag setters both test and write through it. A value other than the
// first two constants selects the third flag.
bool& TreeFlag(oSUITreeItem& a_rItem, uint32_t a_uFlag)
{
    return a_uFlag == TreeFlag1 ? a_rItem.m_bFlag1 : a_uFlag == TreeFlag2 ? a_rItem.m_bFlag2 : a_rItem.m_bFlag3;
}

// The "C" locale's upper case, inline: the filter runs over every item.
char TreeUpper(char a_c)
{
    return a_c >= 'a' && a_c <= 'z' ? static_cast<char>(a_c - ('a' - 'A')) : a_c;
}

// a_uWord must be at least 1, since the first letter is read before the loop; MatchesFilter skips
// empty words for this reason. The lengths bound the search, so neither text needs a terminator.
// With "Big Red Box" and "red", the first letter fits at i = 4 and k runs to 3, a match.
bool TreeContainsNoCase(const char* a_pText, size_t a_uText, const char* a_pWord, size_t a_uWord)
{
    // The lengths are unsigned, so the comparison is made directly and no difference is taken that
    // could wrap.
    if (a_uWord > a_uText)
        return false;
    const char cFirst = TreeUpper(a_pWord[0]);
    for (size_t i = 0; i + a_uWord <= a_uText; ++i)
    {
        if (TreeUpper(a_pText[i]) != cFirst)
            continue;
        size_t k = 1;
        while (k < a_uWord && TreeUpper(a_pText[i + k]) == TreeUpper(a_pWord[k]))
            ++k;
        if (k == a_uWord)
            return true;
    }
    return false;
}

// Gives 0 by 0 for a null texture, a size call that is not set, a failed call or a negative size,
// so callers can add and centre with the result unchecked.
void TreeTextureSize(void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight)
{
    a_riWidth = a_riHeight = 0;
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    if (!a_pTexture || !rCalls.m_pfnGetTextureSize || !rCalls.m_pfnGetTextureSize(a_pTexture, a_riWidth, a_riHeight) ||
        a_riWidth < 0 || a_riHeight < 0)
        a_riWidth = a_riHeight = 0;
}

// A depth-first walk below (and from) a start item in display order that
// keeps its own stack of child positions, so a step costs no search among
// the siblings; it never leaves the start item's branch.
struct oSTreeWalk
{
    // A null start item makes a walk that is over at once, which lets the Find methods take null
    // and return null.
    explicit oSTreeWalk(oSUITreeItem* a_pStart) : m_pItem(a_pStart) {}
    // To the next item, into the current item's children when a_bDescend.
    void Next(bool a_bDescend)
    {
        // A leaf falls through to the climb below even when a_bDescend is true, so callers may
        // pass true without looking for children.
        if (a_bDescend && m_pItem->m_vpChildren.Count() != 0)
        {
            m_vStack.push_back({m_pItem, 0});
            m_pItem = m_pItem->m_vpChildren[0];
            return;
        }
        // Climbs until some ancestor has a further child. Leaving the last child of A pops A and
        // goes on with A's next sibling; once the stack is empty the start item's branch is done
        // and m_pItem becomes null.
        while (!m_vStack.empty())
        {
            std::pair<oSUITreeItem*, uint32_t>& rTop = m_vStack.back();
            if (rTop.second + 1 < rTop.first->m_vpChildren.Count())
            {
                m_pItem = rTop.first->m_vpChildren[++rTop.second];
                return;
            }
            m_vStack.pop_back();
        }
        m_pItem = nullptr;
    }
    oSUITreeItem* m_pItem;
    // Pairs of a parent and the index of its child on the current path. They are raw pointers and
    // positions: deleting items, or reordering the children of a parent already entered, breaks a
    // walk under way.
    std::vector<std::pair<oSUITreeItem*, uint32_t>> m_vStack;
};
} // namespace

// Deletes what lies below a_pTop but not a_pTop itself, which matters for the root, a member of
// the view. a_pForget may be null when no view pointers need clearing.
void oCUITreeView::DeleteBranch(oSUITreeItem* a_pTop, oCUITreeView* a_pForget)
{
    // Children first, without recursion (a deep tree must not run the stack
    // out), each step going on from where the last deletion left.
    oSUITreeItem* pItem = a_pTop;
    while (a_pTop->m_vpChildren.Count() != 0)
    {
        // Going down by the last child means the leaf reached is the last entry of its parent, so
        // removing that entry takes out the right pointer and shifts no siblings.
        while (pItem->m_vpChildren.Count() != 0)
            pItem = pItem->m_vpChildren[pItem->m_vpChildren.Count() - 1];
        oSUITreeItem* pParent = pItem->m_pParent;
        pParent->m_vpChildren.RemoveAt(pParent->m_vpChildren.Count() - 1);
        // The view drops its pointers before the delete, while the item still exists.
        if (a_pForget)
            a_pForget->Forget(pItem);
        delete pItem;
        pItem = pParent;
    }
}

// Searches the parent's list, so the cost grows with the number of siblings. The root, having no
// parent, gives -1.
int32_t oSUITreeItem::IndexInParent() const
{
    if (!m_pParent)
        return -1;
    uint32_t uIndex = 0;
    return m_pParent->m_vpChildren.Find(const_cast<oSUITreeItem*>(this), &uIndex) ? int32_t(uIndex) : -1;
}

void oCUITreeView::SetTypeQueryMetaClass(oIMetaClass* a_pClass)
{
    s_pTreeTypeQueryClass = a_pClass;
}

oIMetaClass* oCUITreeView::GetTypeQueryMetaClass()
{
    return s_pTreeTypeQueryClass;
}

oCUITreeView::oCUITreeView()
{
    // Child windows are not arranged by a layouter; the view works out its own content size in
    // UpdateContentSize.
    SetLayouter(&oGetUILayouters().m_oNull);
    m_oRoot.m_sText.AssignCStr("Root");
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    // Without a texture lookup the images are not set here; Draw tests the pointer before it draws
    // an expander.
    if (rCalls.m_pfnFindTexture)
    {
        m_pCollapsedImage = rCalls.m_pfnFindTexture("Editor/Icon/open-close-open.png");
        m_pExpandedImage = rCalls.m_pfnFindTexture("Editor/Icon/open-close-close.png");
    }
}

// The root's children were allocated by CreateItem and belong to the tree, so they are deleted
// here. The pointers into the tree are cleared first, which is why DeleteBranch needs no view to
// update.
oCUITreeView::~oCUITreeView()
{
    m_vpSelection.Clear();
    m_pHoverItem = m_pDropTarget = nullptr;
    DeleteBranch(&m_oRoot, nullptr);
}

// --- Layout -----------------------------------------------------------------

int32_t oCUITreeView::GetLineHeight() const
{
    const oSUILabelTextCalls& rText = oGetUILabelTextCalls();
    const float fHeight = rText.m_pfnGetLineHeight ? rText.m_pfnGetLineHeight(GetFont()) : 0.0f;
    // A font without line height still gives every row a pixel.
    if (!std::isfinite(fHeight) || fHeight < 1.0f)
        return 1;
    return fHeight < 1.0e6f ? static_cast<int32_t>(fHeight) : 1000000;
}

// While layout is suspended the call does nothing and is not remembered; whoever suspends it has
// to call again afterwards, as FindOrCreatePath does.
void oCUITreeView::Relayout()
{
    if (!m_bLayoutSuspended)
        UpdateContentSize();
}

void oCUITreeView::UpdateContentSize()
{
    uint64_t uShown = 0;
    const bool bFiltered = IsFiltered();
    // Counts by the same rules as CollectShown: a filter opens collapsed items too, and the root
    // counts only when it is shown. The two must change together, or the content height no longer
    // fits the row numbers.
    for (oSTreeWalk oWalk(&m_oRoot); oSUITreeItem* p = oWalk.m_pItem; oWalk.Next(bFiltered || oWalk.m_pItem->m_bExpanded))
        if ((p != &m_oRoot || m_bShowRoot) && (!bFiltered || IsItemShown(p)))
            ++uShown;
    // With no row to show, the previous content size stays as it is.
    if (uShown == 0)
        return;
    const int32_t iHeight = TreeClampToInt(int64_t(uShown) * GetLineHeight());
    // Applying the size only when it differs spares the resize notices for changes that leave the
    // row count alone.
    if (m_iContentWidth != kiContentWidth || m_iContentHeight != iHeight)
    {
        m_iContentWidth = kiContentWidth;
        m_iContentHeight = iHeight;
        ApplyContentSize();
    }
}

// Raises the command event that tells listeners about a selection. Handlers may change the tree or
// delete the view, so callers make it their last use of members.
void oCUITreeView::Notify()
{
    oSUICommandEvent oEvent;
    oEvent.m_pSender = this;
    oEvent.m_bCommitted = true;
    RaiseCommand(oEvent);
}

// --- Items ------------------------------------------------------------------

oSUITreeItem* oCUITreeView::CreateItem(oSUITreeItem* a_pParent, const char* a_pText, bool a_bExpanded)
{
    if (!a_pParent)
        return nullptr;
    oSUITreeItem* pItem = new oSUITreeItem;
    pItem->m_bExpanded = a_bExpanded;
    pItem->m_uDepth = a_pParent->m_uDepth + 1;
    pItem->m_pParent = a_pParent;
    if (a_pText && a_pText[0] != 0)
        pItem->m_sText.AssignCStr(a_pText);
    a_pParent->m_vpChildren.Add(pItem);
    // Below a collapsed parent the new item adds no row, so the walk over the tree is saved.
    if (a_pParent->m_bExpanded)
        Relayout();
    return pItem;
}

// Walks the path one part at a time below a_pParent, reusing children with the same text and
// making the rest. For "Mesh/Rock", a new "Mesh" is created expanded and gets the icon, then
// "Rock" is created collapsed without it and returned. A null path counts as one empty part, and
// "Mesh/" ends in a child with empty text.
oSUITreeItem* oCUITreeView::FindOrCreatePath(oSUITreeItem* a_pParent, const char* a_pPath, const char* a_pIconPath)
{
    if (!a_pParent)
        return nullptr;
    const char* pPath = a_pPath ? a_pPath : "";
    oSUITreeItem* pParent = a_pParent;
    // Every item made relays the view out, a walk of the whole tree: a path
    // of n new parts would cost n walks. The view is measured once at the end
    // instead, when a part landed where it shows.
    const bool bWasSuspended = m_bLayoutSuspended;
    m_bLayoutSuspended = true;
    bool bRelayout = false;
    oSUITreeItem* pFound = nullptr;
    // Each turn consumes one part of the text: its length bounds the loop.
    for (;;)
    {
        const char* pSlash = std::strchr(pPath, '/');
        const size_t uPart = pSlash ? size_t(pSlash - pPath) : std::strlen(pPath);
        pFound = nullptr;
        // Children that carry user data are passed over even if their text fits, so a path does
        // not land on an item that stands for an object. The comparison is exact, case included.
        for (oSUITreeItem* pChild : pParent->m_vpChildren)
            if (!pChild->m_pUserData && pChild->m_sText.Length() == uPart &&
                std::memcmp(pChild->m_sText.GetText(), pPath, uPart) == 0)
            {
                pFound = pChild;
                break;
            }
        if (!pFound)
        {
            bRelayout = bRelayout || pParent->m_bExpanded;
            // The part is not zero-terminated inside the path, so a terminated copy is made for
            // CreateItem.
            pFound = CreateItem(pParent, std::string(pPath, uPart).c_str(), pSlash != nullptr);
            if (pSlash)
                pFound->SetIcon(a_pIconPath);
        }
        if (!pSlash)
            break;
        pParent = pFound;
        pPath = pSlash + 1;
    }
    // Puts back the earlier value instead of false, so a caller that had suspended layout itself
    // keeps it suspended.
    m_bLayoutSuspended = bWasSuspended;
    if (bRelayout)
        Relayout();
    return pFound;
}

// The start item is tested too, and the first match in display order wins, whether or not it is
// expanded into view. A null a_pData finds the first item without user data.
oSUITreeItem* oCUITreeView::FindByUserData(oSUITreeItem* a_pItem, const void* a_pData) const
{
    for (oSTreeWalk oWalk(a_pItem); oSUITreeItem* p = oWalk.m_pItem; oWalk.Next(true))
        if (p->m_pUserData == a_pData)
            return p;
    return nullptr;
}

// The value and both member pointers must all agree; items for different members of the same
// object are thus told apart.
oSUITreeItem* oCUITreeView::FindBySubject(oSUITreeItem* a_pItem, const oCRecSubject& a_rSubject) const
{
    for (oSTreeWalk oWalk(a_pItem); oSUITreeItem* p = oWalk.m_pItem; oWalk.Next(true))
        if (p->m_oSubject.m_oValue.GetValue() == a_rSubject.m_oValue.GetValue() &&
            p->m_oSubject.m_pDisplayedMember == a_rSubject.m_pDisplayedMember &&
            p->m_oSubject.m_pAccessMember == a_rSubject.m_pAccessMember)
            return p;
    return nullptr;
}

// The path starts with the root's own text, for example "Root/Mesh/Rock". FindOrCreatePath expects
// a path relative to its parent instead, without that first part. A null item gives an empty
// string.
oCString oCUITreeView::GetPath(const oSUITreeItem* a_pItem) const
{
    std::vector<const oSUITreeItem*> vpChain;
    for (const oSUITreeItem* p = a_pItem; p; p = p->m_pParent)
        vpChain.push_back(p);
    std::string sPath;
    // The chain was gathered from the item upwards, so it is read backwards; index 0 is the item
    // itself and takes no slash after it.
    for (size_t i = vpChain.size(); i-- > 0;)
    {
        sPath.append(vpChain[i]->m_sText.GetText(), vpChain[i]->m_sText.Length());
        if (i != 0)
            sPath += '/';
    }
    oCString sOut;
    sOut.AssignCStr(sPath.c_str());
    return sOut;
}

// The item itself is included: one with two leaf children gives 3. Collapsed branches count as
// well.
uint32_t oCUITreeView::CountItems(const oSUITreeItem* a_pItem) const
{
    if (!a_pItem)
        return 0;
    uint32_t uCount = 0;
    oSUITreeItem* pTop = const_cast<oSUITreeItem*>(a_pItem);
    for (oSTreeWalk oWalk(pTop); oSUITreeItem* p = oWalk.m_pItem; oWalk.Next(true))
        ++uCount;
    return uCount;
}

// Appends to a_rvOut without clearing it. The start item is left out by the step before the loop,
// and a header that is left out still has its children collected.
void oCUITreeView::CollectItems(oSUITreeItem* a_pItem, oCTVector<oSUITreeItem*>& a_rvOut, bool a_bWithHeaders) const
{
    if (!a_pItem)
        return;
    oSTreeWalk oWalk(a_pItem);
    oWalk.Next(true);
    for (; oSUITreeItem* p = oWalk.m_pItem; oWalk.Next(true))
        if (a_bWithHeaders || !p->m_bHeader)
            a_rvOut.Add(p);
}

// Orders by byte value, so "Zoo" comes before "apple"; items with equal text keep their order. The
// number of rows does not change, so no relayout is made.
void oCUITreeView::SortChildren(oSUITreeItem* a_pItem, bool a_bRecursive)
{
    if (!a_pItem)
        return;
    const auto Sort = [](oSUITreeItem* a_p) {
        std::stable_sort(a_p->m_vpChildren.begin(), a_p->m_vpChildren.end(),
                         [](const oSUITreeItem* a_pA, const oSUITreeItem* a_pB) {
                             return std::strcmp(a_pA->m_sText.GetText(), a_pB->m_sText.GetText()) < 0;
                         });
    };
    if (!a_bRecursive)
    {
        Sort(a_pItem);
        return;
    }
    // Sorting an item's children before the walk reaches them keeps the walk
    // in step with the new order.
    for (oSTreeWalk oWalk(a_pItem); oSUITreeItem* p = oWalk.m_pItem; oWalk.Next(true))
        Sort(p);
}

// Clears the three places where the view holds pointers to items. A new member that points to an
// item must be cleared here too, or it dangles after DeleteBranch.
void oCUITreeView::Forget(oSUITreeItem* a_pItem)
{
    m_vpSelection.Remove(a_pItem);
    if (m_pHoverItem == a_pItem)
        m_pHoverItem = nullptr;
    if (m_pDropTarget == a_pItem)
        m_pDropTarget = nullptr;
}

// The item itself stays, now without children. The relayout comes after the whole branch is gone,
// so its walk meets no deleted item.
void oCUITreeView::DeleteChildren(oSUITreeItem* a_pItem)
{
    if (!a_pItem)
        return;
    DeleteBranch(a_pItem, this);
    Relayout();
}

// --- Expansion --------------------------------------------------------------

bool oCUITreeView::SetExpandedFlags(oSUITreeItem* a_pItem, bool a_bExpanded, bool a_bRecursive)
{
    bool bChanged = false;
    for (oSTreeWalk oWalk(a_pItem); oSUITreeItem* p = oWalk.m_pItem; oWalk.Next(true))
    {
        bChanged = bChanged || p->m_bExpanded != a_bExpanded;
        p->m_bExpanded = a_bExpanded;
        if (!a_bRecursive)
            break;
    }
    return bChanged;
}

void oCUITreeView::SetExpanded(oSUITreeItem* a_pItem, bool a_bExpanded, bool a_bRecursive)
{
    // One relayout once the walk is over: its resize notices may delete
    // items the walk would still step on.
    if (a_pItem && SetExpandedFlags(a_pItem, a_bExpanded, a_bRecursive))
        Relayout();
}

// The item must not be null. Nothing may use the item or the view's members after this call, as
// the relayout comes last.
void oCUITreeView::ToggleExpansion(oSUITreeItem* a_pItem)
{
    a_pItem->m_bExpanded = !a_pItem->m_bExpanded;
    Relayout();
}

// Goes on to the root even past an ancestor that is already open, since one higher up may still be
// collapsed. The item's own flag is not touched.
bool oCUITreeView::OpenAncestorFlags(oSUITreeItem* a_pItem)
{
    bool bChanged = false;
    for (oSUITreeItem* p = a_pItem ? a_pItem->m_pParent : nullptr; p; p = p->m_pParent)
    {
        bChanged = bChanged || !p->m_bExpanded;
        p->m_bExpanded = true;
    }
    return bChanged;
}

void oCUITreeView::ExpandAncestors(oSUITreeItem* a_pItem)
{
    // The relayout (and its resize notices) after the walk up, as above.
    if (OpenAncestorFlags(a_pItem))
        Relayout();
}

void oCUITreeView::ExpandAncestors(const oCTVector<oSUITreeItem*>& a_rvItems)
{
    bool bChanged = false;
    // The call stands left of the || on purpose: the other way round, the first change would stop
    // the remaining items from being opened.
    for (oSUITreeItem* pItem : a_rvItems)
        bChanged = OpenAncestorFlags(pItem) || bChanged;
    if (bChanged)
        Relayout();
}

// Appends an entry for each expanded item reached through expanded ones. An expanded item below a
// collapsed one is not recorded, and a shown root records nothing at all.
void oCUITreeView::SaveExpansion(oCTVector<oSUITreeExpansion>& a_rvOut) const
{
    if (m_bShowRoot)
        return;
    oSUITreeItem* pRoot = const_cast<oSUITreeItem*>(&m_oRoot);
    for (oSTreeWalk oWalk(pRoot); oSUITreeItem* p = oWalk.m_pItem; oWalk.Next(oWalk.m_pItem->m_bExpanded))
        if (p->m_bExpanded)
        {
            oSUITreeExpansion oEntry;
            oEntry.m_pUserData = p->m_pUserData;
            oEntry.m_sPath = GetPath(p);
            a_rvOut.Add(oEntry);
        }
}

// Makes the tree match a list from SaveExpansion: listed items open, others close. An empty list
// closes everything below the root, and the root itself ends up open either way.
void oCUITreeView::RestoreExpansion(const oCTVector<oSUITreeExpansion>& a_rvSaved)
{
    if (a_rvSaved.Count() == 0)
    {
        for (oSTreeWalk oWalk(&m_oRoot); oSUITreeItem* p = oWalk.m_pItem; oWalk.Next(true))
            p->m_bExpanded = false;
    }
    else
    {
        m_oRoot.m_bExpanded = true;
        // Expanded items are entered; a collapsed one closes its whole branch.
        oSTreeWalk oWalk(&m_oRoot);
        oWalk.Next(true);
        while (oSUITreeItem* p = oWalk.m_pItem)
        {
            bool bExpanded = false;
            oCString sPath;
            if (!p->m_pUserData)
                sPath = GetPath(p);
            for (const oSUITreeExpansion& rEntry : a_rvSaved)
            {
                // Items with user data are recognised by that pointer, so they are found even
                // after a change of text. The others go by full path, which means siblings with
                // equal text and no user data open together.
                if (p->m_pUserData ? rEntry.m_pUserData == p->m_pUserData
                                   : rEntry.m_sPath.Length() == sPath.Length() &&
                                         std::memcmp(rEntry.m_sPath.GetText(), sPath.GetText(), sPath.Length()) == 0)
                {
                    bExpanded = true;
                    break;
                }
            }
            // The inner walk includes the item itself. Since its whole branch is now closed, the
            // outer walk does not enter it and goes to the next sibling.
            if (!bExpanded)
                for (oSTreeWalk oBranch(p); oSUITreeItem* q = oBranch.m_pItem; oBranch.Next(true))
                    q->m_bExpanded = false;
            else
                p->m_bExpanded = true;
            oWalk.Next(bExpanded);
        }
    }
    m_oRoot.m_bExpanded = true;
    Relayout();
}

// --- Selection --------------------------------------------------------------

bool oCUITreeView::IsSelected(const oSUITreeItem* a_pItem) const
{
    return a_pItem && m_vpSelection.Find(const_cast<oSUITreeItem*>(a_pItem));
}

// Replaces the selection; a null item empties it. A hidden root is refused without a change or a
// notice, which OnKey relies on when Up or Left steps to a parent.
void oCUITreeView::Select(oSUITreeItem* a_pItem, bool a_bNotify)
{
    if (a_pItem == &m_oRoot && !m_bShowRoot)
        return;
    m_vpSelection.Clear();
    if (a_pItem)
        m_vpSelection.Add(a_pItem);
    if (a_bNotify)
        Notify();
}

// Raises no notice; the mouse handling does that itself. An item added here becomes the last
// entry, the one a Shift click measures its range from.
void oCUITreeView::ToggleSelection(oSUITreeItem* a_pItem)
{
    if (!a_pItem)
        return;
    if (!m_vpSelection.Remove(a_pItem))
        m_vpSelection.Add(a_pItem);
}

void oCUITreeView::ClearSelection()
{
    m_vpSelection.Clear();
    Notify();
}

// Takes the list as it is, headers and disabled items included, and keeps its order.
void oCUITreeView::SetSelection(const oCTVector<oSUITreeItem*>& a_rvItems, bool a_bNotify)
{
    m_vpSelection = a_rvItems;
    if (a_bNotify)
        Notify();
}

// Climbs only while the flag differs, so it stops at the first ancestor that has the value
// already. Setting it on a leaf whose parent lacks it and whose grandparent has it changes the
// leaf and its parent. Clearing the first or second flag also deselects the items changed; the
// third does not affect the selection.
void oCUITreeView::SetFlagUpward(oSUITreeItem* a_pItem, bool a_bValue, uint32_t a_uFlag)
{
    for (oSUITreeItem* p = a_pItem; p && TreeFlag(*p, a_uFlag) != a_bValue; p = p->m_pParent)
    {
        TreeFlag(*p, a_uFlag) = a_bValue;
        if (!a_bValue && a_uFlag != TreeFlag3)
            m_vpSelection.Remove(p);
    }
    if (a_uFlag == TreeFlag1)
        Relayout();
}

// Unlike the upward form, this covers the whole branch and does not stop at items that already
// have the value, so their selection is cleared as well.
void oCUITreeView::SetFlagRecursive(oSUITreeItem* a_pItem, bool a_bValue, uint32_t a_uFlag)
{
    if (!a_pItem)
        return;
    for (oSTreeWalk oWalk(a_pItem); oSUITreeItem* p = oWalk.m_pItem; oWalk.Next(true))
    {
        TreeFlag(*p, a_uFlag) = a_bValue;
        if (!a_bValue && a_uFlag != TreeFlag3)
            m_vpSelection.Remove(p);
    }
    if (a_uFlag == TreeFlag1)
        Relayout();
}

void oCUITreeView::SetFlag1Upward(oSUITreeItem* a_pItem, bool a_bValue)
{
    SetFlagUpward(a_pItem, a_bValue, TreeFlag1);
}
void oCUITreeView::SetFlag1Recursive(oSUITreeItem* a_pItem, bool a_bValue)
{
    SetFlagRecursive(a_pItem, a_bValue, TreeFlag1);
}
void oCUITreeView::SetFlag2Upward(oSUITreeItem* a_pItem, bool a_bValue)
{
    SetFlagUpward(a_pItem, a_bValue, TreeFlag2);
}
void oCUITreeView::SetFlag2Recursive(oSUITreeItem* a_pItem, bool a_bValue)
{
    SetFlagRecursive(a_pItem, a_bValue, TreeFlag2);
}
void oCUITreeView::SetFlag3Upward(oSUITreeItem* a_pItem, bool a_bValue)
{
    SetFlagUpward(a_pItem, a_bValue, TreeFlag3);
}
void oCUITreeView::SetFlag3Recursive(oSUITreeItem* a_pItem, bool a_bValue)
{
    SetFlagRecursive(a_pItem, a_bValue, TreeFlag3);
}

// Gives each parent the OR of its children's flags while leaves keep their own. One leaf with the
// first flag set therefore sets it on all its ancestors. Selection and layout are not touched.
void oCUITreeView::RecomputeFlags()
{
    // Post-order: children before their parent.
    std::vector<oSUITreeItem*> vpOrder;
    for (oSTreeWalk oWalk(&m_oRoot); oSUITreeItem* p = oWalk.m_pItem; oWalk.Next(true))
        vpOrder.push_back(p);
    // The walk lists parents before children, so reading it backwards has the children settled
    // first: Root, A, A1, B is handled as B, A1, A, Root.
    for (size_t i = vpOrder.size(); i-- > 0;)
    {
        oSUITreeItem& rItem = *vpOrder[i];
        if (rItem.m_vpChildren.Count() == 0)
            continue;
        bool b1 = false, b2 = false, b3 = false;
        for (const oSUITreeItem* pChild : rItem.m_vpChildren)
        {
            b1 = b1 || pChild->m_bFlag1;
            b2 = b2 || pChild->m_bFlag2;
            b3 = b3 || pChild->m_bFlag3;
        }
        rItem.m_bFlag1 = b1;
        rItem.m_bFlag2 = b2;
        rItem.m_bFlag3 = b3;
    }
}

// Drops selected leaves that lack the first or the second flag; items with children stay. The
// notice is raised even if nothing was dropped.
void oCUITreeView::PruneSelection()
{
    // Runs backwards so that RemoveAt shifts only entries already looked at.
    for (uint32_t i = m_vpSelection.Count(); i-- > 0;)
    {
        const oSUITreeItem* pItem = m_vpSelection[i];
        if (pItem->m_vpChildren.Count() == 0 && (!pItem->m_bFlag1 || !pItem->m_bFlag2))
            m_vpSelection.RemoveAt(i);
    }
    Notify();
}

// --- Filter and rows --------------------------------------------------------

void oCUITreeView::SetFilter(const char* a_pText, uint32_t a_uDepth)
{
    m_sFilter.AssignCStr(a_pText ? a_pText : "");
    m_uFilterDepth = a_uDepth;
    Relayout();
}

bool oCUITreeView::MatchesFilter(const oSUITreeItem* a_pItem) const
{
    const oCVariant& rValue = a_pItem->m_oSubject.m_oValue;
    // This check applies even when the filter text is empty. With a filter depth of 2, an item
    // with a value at depth 3 must be of the query class, while one at depth 2 goes straight to
    // the text.
    if (rValue.HasValue() && m_uFilterDepth < a_pItem->m_uDepth)
    {
        oIMetaType* pType = rValue.GetType();
        if (!pType || !s_pTreeTypeQueryClass || !pType->IsKindOf(s_pTreeTypeQueryClass))
            return false;
    }
    if (m_sFilter.Length() == 0)
        return true;
    // Every word of the filter (split at spaces) must occur in the text, any
    // case; compared in place, as this runs for every item of every frame.
    const char* pFilter = m_sFilter.GetText();
    const size_t uFilter = m_sFilter.Length();
    const char* pText = a_pItem->m_sText.GetText();
    const size_t uText = a_pItem->m_sText.Length();
    size_t uAt = 0;
    while (uAt < uFilter)
    {
        size_t uEnd = uAt;
        while (uEnd < uFilter && pFilter[uEnd] != ' ')
            ++uEnd;
        // Two spaces in a row give an empty word, which is skipped. The filter "ro wall" accepts
        // "Wall_Rock": both words occur, and their order does not matter.
        if (uEnd > uAt && !TreeContainsNoCase(pText, uText, pFilter + uAt, uEnd - uAt))
            return false;
        uAt = uEnd + 1;
    }
    return true;
}

// Looks at the root setting and the filter only. Whether a collapsed ancestor hides the item is
// decided by the walks, not here.
bool oCUITreeView::IsItemShown(const oSUITreeItem* a_pItem) const
{
    return a_pItem && (m_bShowRoot || a_pItem != &m_oRoot) && MatchesFilter(a_pItem);
}

// The root and null have no siblings and give null. Siblings rejected by the filter are stepped
// over.
oSUITreeItem* oCUITreeView::NextShownSibling(const oSUITreeItem* a_pItem) const
{
    const int32_t iIndex = a_pItem ? a_pItem->IndexInParent() : -1;
    if (iIndex < 0)
        return nullptr;
    const oCTVector<oSUITreeItem*>& rvSiblings = a_pItem->m_pParent->m_vpChildren;
    for (uint32_t i = uint32_t(iIndex) + 1; i < rvSiblings.Count(); ++i)
        if (IsItemShown(rvSiblings[i]))
            return rvSiblings[i];
    return nullptr;
}

oSUITreeItem* oCUITreeView::PrevShownSibling(const oSUITreeItem* a_pItem) const
{
    const int32_t iIndex = a_pItem ? a_pItem->IndexInParent() : -1;
    if (iIndex < 0)
        return nullptr;
    const oCTVector<oSUITreeItem*>& rvSiblings = a_pItem->m_pParent->m_vpChildren;
    for (uint32_t i = uint32_t(iIndex); i-- > 0;)
        if (IsItemShown(rvSiblings[i]))
            return rvSiblings[i];
    return nullptr;
}

// Lists the rows from top to bottom, so an index in the list is a row number for HitTest and
// GetItemPos. Appends to a_rvOut, which callers pass in empty.
void oCUITreeView::CollectShown(oCTVector<oSUITreeItem*>& a_rvOut) const
{
    oSUITreeItem* pRoot = const_cast<oSUITreeItem*>(&m_oRoot);
    const bool bFiltered = IsFiltered();
    // A filter walks into collapsed items as well, so a match deep in a closed branch still
    // becomes a row.
    for (oSTreeWalk oWalk(pRoot); oSUITreeItem* p = oWalk.m_pItem; oWalk.Next(bFiltered || oWalk.m_pItem->m_bExpanded))
    {
        if (p == pRoot && !m_bShowRoot)
            continue;
        // Without filter every walked item is a row.
        if (!bFiltered || IsItemShown(p))
            a_rvOut.Add(p);
    }
}

// Returns the item at a point and sets the region within its row. It also stores the result as the
// hover item, null included. With rows of 16 pixels, y = 35 is row 2; a negative y or one below
// the last row hits nothing.
oSUITreeItem* oCUITreeView::HitTest(int32_t a_iX, int32_t a_iY, int32_t& a_riRegion)
{
    a_riRegion = RegionText;
    const int64_t iLine = GetLineHeight();
    const int64_t iY = a_iY;
    oSUITreeItem* pHit = nullptr;
    if (iY >= 0)
    {
        oCTVector<oSUITreeItem*> vpShown;
        CollectShown(vpShown);
        const int64_t iRow = iY / iLine;
        if (iRow < int64_t(vpShown.Count()))
            pHit = vpShown[uint32_t(iRow)];
    }
    m_pHoverItem = pHit;
    if (!pHit)
        return nullptr;
    int32_t iRowX = 0, iRowY = 0;
    GetItemPos(pHit, iRowX, iRowY);
    // Measured from where the row's content begins, so the indent left of it is negative and
    // counts as the expander.
    const int64_t iX = int64_t(a_iX) - (iRowX == kiInvalidPos ? 0 : iRowX);
    if (iX < m_aiColumnEdge[0])
        a_riRegion = RegionExpander;
    else
        for (int32_t k = 0; k < 4; ++k)
            if (iX >= m_aiColumnEdge[k] && iX < m_aiColumnEdge[k + 1])
            {
                a_riRegion = k + 1;
                break;
            }
    return pHit;
}

// Both results are kiInvalidPos for null or an item that is not a row. Without a filter, a hidden
// root, depth 2 and an indent of 16 give level 1 and x = 32. Under a filter rows are flat, so x is
// the indent alone.
void oCUITreeView::GetItemPos(const oSUITreeItem* a_pItem, int32_t& a_riX, int32_t& a_riY) const
{
    a_riX = a_riY = kiInvalidPos;
    if (!a_pItem)
        return;
    // Settles items under a collapsed ancestor by the parent chain, before the costlier list of
    // all rows is built.
    for (const oSUITreeItem* p = a_pItem->m_pParent; p; p = p->m_pParent)
        if (!p->m_bExpanded && !IsFiltered())
            return;
    oCTVector<oSUITreeItem*> vpShown;
    CollectShown(vpShown);
    uint32_t uRow = 0;
    if (!vpShown.Find(const_cast<oSUITreeItem*>(a_pItem), &uRow))
        return;
    const int64_t iLevel = IsFiltered() ? 0 : int64_t(a_pItem->m_uDepth) - (m_bShowRoot ? 0 : 1);
    a_riX = TreeClampToInt(iLevel * m_iIndent + m_iIndent);
    a_riY = TreeClampToInt(int64_t(uRow) * GetLineHeight());
}

// Scrolls the nearest scroll panel above the view until the row can be seen. Does nothing if the
// item has no row or there is no such panel with a scroll layer.
void oCUITreeView::EnsureVisible(const oSUITreeItem* a_pItem)
{
    int32_t iX = 0, iY = 0;
    GetItemPos(a_pItem, iX, iY);
    if (iY == kiInvalidPos)
        return;
    oCUIScrollPanel* pPanel = nullptr;
    for (oCUIWindow* pWindow = GetParent(); pWindow && !pPanel; pWindow = pWindow->GetParent())
        pPanel = dynamic_cast<oCUIScrollPanel*>(pWindow);
    oCUIWindow* pLayer = pPanel ? pPanel->GetScrollLayer() : nullptr;
    if (!pLayer)
        return;
    // The row's top in the client coordinates of the panel's scrolling
    // layer: every position up to the layer and the insets between.
    int64_t iTop = int64_t(iY) + m_aiSpacings[SideTop];
    const oCUIWindow* pWindow = this;
    // Adds each window's offset and the insets of the parents below the layer; the layer's own
    // inset is left out because the result is in its client coordinates. A row at 48 with an inset
    // of 2, in a view at 10 directly on the layer, gives 60.
    for (; pWindow && pWindow != pLayer; pWindow = pWindow->GetParent())
    {
        iTop += pWindow->m_iY;
        if (pWindow->GetParent() && pWindow->GetParent() != pLayer)
            iTop += pWindow->GetParent()->m_aiSpacings[SideTop];
    }
    // If the climb ended without meeting the layer, the sum is not in its coordinates and no
    // scrolling is asked for.
    if (pWindow == pLayer)
        pPanel->EnsureVisible(TreeClampToInt(iTop), TreeClampToInt(iTop + GetLineHeight()));
}

// Images are stored by state first, then column. The image for state 0 also decides whether the
// column takes space and how wide it is, so a column without one is not drawn. Indices out of
// range are ignored.
void oCUITreeView::SetStateImage(uint32_t a_uColumn, uint32_t a_uState, void* a_pTexture)
{
    if (a_uColumn < 4 && a_uState < 3)
        m_apStateImages[a_uState][a_uColumn] = a_pTexture;
}

int32_t oCUITreeView::GetColumnState(const oSUITreeItem* a_pItem, uint32_t a_uColumn) const
{
    return a_pItem && a_uColumn < 4 ? a_pItem->m_aiColumnState[a_uColumn] : 0;
}

void oCUITreeView::StateImageSize(uint32_t a_uColumn, int32_t& a_riWidth, int32_t& a_riHeight) const
{
    TreeTextureSize(m_apStateImages[0][a_uColumn], a_riWidth, a_riHeight);
}

// --- Mouse and keys ---------------------------------------------------------

void oCUITreeView::DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse)
{
    // The base call may already bring the view down, so the hold is asked before a member is read.
    oCUIWindowHold oHold(*this);
    oCUIWindow::DispatchMouse(a_iX, a_iY, a_rMouse);
    if (!oHold.Stands() || !IsVisible())
        return;
    // The selection's command handlers, the column delegate and the resize
    // notices of a relayout may delete the view: the context request below
    // is not made for a view that went.
    oCLifeGuard oAlive(GetLifeAnchor());
    int32_t iRegion = RegionText;
    oSUITreeItem* pItem = HitTest(a_iX, a_iY, iRegion);
    const bool bSelected = IsSelected(pItem);
    const bool bShift = oUIIsKeyHeld(oUIKey_Shift);
    const bool bCtrl = oUIIsKeyHeld(oUIKey_Ctrl);
    const oSUIMouseButton& rLeft = a_rMouse.m_aButtons[oSUIMouseState::Left];
    const oSUIMouseButton& rRight = a_rMouse.m_aButtons[oSUIMouseState::Right];
    bool bRelease = rLeft.m_bReleased || rRight.m_bReleased;
    // Swallows the release of a click whose press has just selected the item. Otherwise a Ctrl
    // click would toggle the item on at the press and off again at the release.
    if (bRelease && m_bKeepOnRelease)
    {
        m_bKeepOnRelease = false;
        bRelease = false;
    }
    // An unselected item reacts to the press, a selected one to the release. A press on a selected
    // item therefore leaves a multiple selection intact until the button comes up.
    const bool bActs = bSelected ? bRelease : (rLeft.m_bPressed || rRight.m_bPressed);
    if (bActs)
    {
        m_bKeepOnRelease = false;
        // A click on empty space or a disabled item empties the selection and raises the notice.
        if (!pItem || pItem->m_bDisabled)
            ClearSelection();
        else if (iRegion == RegionText)
        {
            if (bShift && m_vpSelection.Count() != 0 && m_bMultiSelect)
            {
                // The range runs from the item added to the selection last to the one clicked, in
                // display order. Row 5 and a click on row 2 cover rows 2 to 5. What was selected
                // stays, headers and disabled items are left out, and if the anchor is no longer a
                // row nothing is added.
                oSUITreeItem* pAnchor = m_vpSelection[m_vpSelection.Count() - 1];
                oCTVector<oSUITreeItem*> vpShown;
                CollectShown(vpShown);
                uint32_t uAnchor = 0, uHit = 0;
                if (vpShown.Find(pAnchor, &uAnchor) && vpShown.Find(pItem, &uHit))
                {
                    const uint32_t uFirst = std::min(uAnchor, uHit), uLast = std::max(uAnchor, uHit);
                    for (uint32_t i = uFirst; i <= uLast; ++i)
                    {
                        oSUITreeItem* p = vpShown[i];
                        if (!p->m_bHeader && !p->m_bDisabled && !IsSelected(p))
                            m_vpSelection.Add(p);
                    }
                }
                // Set before Notify, because a handler may delete the view and the member with it.
                if (!bSelected)
                    m_bKeepOnRelease = true;
                Notify();
            }
            else if (bCtrl && m_bMultiSelect)
            {
                ToggleSelection(pItem);
                if (!bSelected)
                    m_bKeepOnRelease = true;
                Notify();
            }
            else if (rLeft.m_bPressed || rLeft.m_bReleased)
            {
                if (pItem->m_bHeader)
                    ToggleExpansion(pItem);
                else
                {
                    Select(pItem, false);
                    Notify();
                }
            }
        }
        else if (iRegion >= 1 && iRegion <= 4)
        {
            oSUITreeItemClickEvent oEvent;
            oEvent.m_pWindow = this;
            oEvent.m_pItem = pItem;
            // Regions 1 to 4 are the state columns counted from 1, while the event counts them
            // from 0.
            oEvent.m_iColumn = iRegion - 1;
            m_oItemClickDelegate.Invoke(&oEvent);
        }
        else if (iRegion == RegionExpander)
            ToggleExpansion(pItem);
    }
    // Asked for on release of the right button, even over empty space. The mouse state belongs to
    // the caller, so it can still be read; the members only once the guard says the view lives.
    if (rRight.m_bReleased && oAlive.IsAlive())
    {
        oSUITreeContextEvent oEvent;
        oEvent.m_pWindow = this;
        m_oContextDelegate.Invoke(&oEvent);
    }
}

// Acts when a key is released, not when pressed, and ignores character events. Without a selection
// there is no item to start from, so the event passes on untouched.
void oCUITreeView::OnKey(oSUIKeyEvent& a_rEvent)
{
    if (!IsVisible() || a_rEvent.m_bHandled || a_rEvent.m_uChar != 0 || a_rEvent.m_uCharCode != 0 ||
        a_rEvent.m_bDown || m_vpSelection.Count() == 0)
        return;
    const uint32_t uKey = a_rEvent.m_uKey;
    if (uKey != oUIKey_Up && uKey != oUIKey_Down && uKey != oUIKey_Left && uKey != oUIKey_Right &&
        uKey != oUIKey_Star)
        return;
    a_rEvent.m_bStop = true;
    if (uKey == oUIKey_Star)
    {
        bool bChanged = false;
        // Flags first, relayout afterwards: its notices could change the selection while the loop
        // runs over it.
        for (oSUITreeItem* pItem : m_vpSelection)
            bChanged = SetExpandedFlags(pItem, true, true) || bChanged;
        if (bChanged)
            Relayout();
        return;
    }
    // Up and Down reduce a multiple selection to its first entry and go on from there, while Left
    // and Right keep it and use the last entry.
    if ((uKey == oUIKey_Up || uKey == oUIKey_Down) && m_vpSelection.Count() > 1)
    {
        oSUITreeItem* pFirst = m_vpSelection[0];
        m_vpSelection.Clear();
        m_vpSelection.Add(pFirst);
    }
    oSUITreeItem* pItem = m_vpSelection[m_vpSelection.Count() - 1];
    const bool bOpen = pItem->m_bExpanded && pItem->m_vpChildren.Count() != 0;
    oSUITreeItem* pNext = nullptr;
    switch (uKey)
    {
    // Goes to the nearest shown sibling above, not into that sibling's open branch, and from the
    // first sibling to the parent.
    case oUIKey_Up:
        pNext = PrevShownSibling(pItem);
        if (!pNext)
            pNext = pItem->m_pParent;
        break;
    case oUIKey_Down:
        if (bOpen)
            pNext = pItem->m_vpChildren[0];
        // Without an open child, looks for the next sibling of the item, then of its parent, and
        // so on up. From the last leaf in A this reaches the item after A; at the end of the tree
        // pNext stays null and the selection remains.
        for (const oSUITreeItem* p = pItem; !pNext && p; p = p->m_pParent)
            pNext = NextShownSibling(p);
        break;
    // The first press closes an open item without moving the selection; the next one moves to the
    // parent.
    case oUIKey_Left:
        if (bOpen)
        {
            SetExpanded(pItem, false, false);
            return;
        }
        pNext = pItem->m_pParent;
        break;
    // Opens a collapsed item first and stays on it, even if it is a leaf; once it is expanded, the
    // key moves to its first child.
    case oUIKey_Right:
        if (!pItem->m_bExpanded)
        {
            SetExpanded(pItem, true, false);
            return;
        }
        if (bOpen)
            pNext = pItem->m_vpChildren[0];
        break;
    default:
        break;
    }
    if (pNext)
        Select(pNext, true);
}

// --- Drawing ----------------------------------------------------------------

void oCUITreeView::Draw(oIUIDrawer& a_rDrawer)
{
    const float fAlpha = GetEffectiveAlpha();
    if (m_bDrawFrame)
        DrawFrame(*this, fAlpha, a_rDrawer, 0);
    const int64_t iLine = GetLineHeight();
    const int64_t iLeft = a_rDrawer.m_aiClientOrigin[0], iTop = a_rDrawer.m_aiClientOrigin[1];
    const int64_t iClientWidth = std::max<int64_t>(int64_t(m_iWidth) - m_aiSpacings[SideLeft] - m_aiSpacings[SideRight], 0);
    const int64_t iClipLeft = a_rDrawer.m_aiClipRect[0], iClipTop = a_rDrawer.m_aiClipRect[1];
    // The clip rectangle holds left, top, width and height, so the right and bottom edges are
    // sums.
    const int64_t iClipRight = iClipLeft + a_rDrawer.m_aiClipRect[2], iClipBottom = iClipTop + a_rDrawer.m_aiClipRect[3];
    int32_t iExpW = 0, iExpH = 0;
    TreeTextureSize(m_pExpandedImage, iExpW, iExpH);
    int32_t aiColW[4] = {}, aiColH[4] = {};
    for (uint32_t k = 0; k < 4; ++k)
        StateImageSize(k, aiColW[k], aiColH[k]);
    // The region boundaries do not depend on the row.
    m_aiColumnEdge[0] = 0;
    int32_t iSum = 0;
    for (uint32_t k = 0; k < 4; ++k)
    {
        // A column without an image for state 0 adds no width and ends where it began, as the row
        // loop below also skips it.
        if (m_apStateImages[0][k])
            iSum = TreeClampToInt(int64_t(iSum) + aiColW[k]);
        m_aiColumnEdge[k + 1] = iSum;
    }
    m_aiColumnEdge[5] = iSum;

    const oCColor oWhite(1.0f, 1.0f, 1.0f, 1.0f);
    const bool bFiltered = IsFiltered();
    int64_t iY = iTop;
    oSTreeWalk oWalk(&m_oRoot);
    while (oSUITreeItem* p = oWalk.m_pItem)
    {
        const bool bRow = p != &m_oRoot || m_bShowRoot;
        const bool bShown = bRow && (!bFiltered || IsItemShown(p));
        const int64_t iLevel = bFiltered ? 0 : int64_t(p->m_uDepth) - (m_bShowRoot ? 0 : 1);
        const int64_t iX = iLeft + iLevel * m_iIndent + m_iIndent;
        // Under a filter the walk enters rejected and collapsed items too, since their descendants
        // may match.
        bool bDescend = bFiltered || p->m_bExpanded;
        if (bShown)
        {
            if (iX > iClipRight)
            {
                // Off to the right: the row and its branch take no height.
                oWalk.Next(false);
                continue;
            }
            // Rows only go further down from here, so the rest of the tree needs no visit.
            if (iY > iClipBottom)
                break;
            // Rows wholly above the clip area are not drawn but still add their height; one that
            // is partly inside is drawn whole.
            if (iY + iLine > iClipTop)
            {
                const int32_t iRowX = TreeClampToInt(iX), iRowY = TreeClampToInt(iY);
                const int32_t iRowW = TreeClampToInt(iClientWidth), iRowH = TreeClampToInt(iLine);
                if (p->m_bHeader)
                    a_rDrawer.FillRectangle(iRowX, iRowY, iRowW, iRowH, oCColor(0.7f, 0.9f, 0.9f, 1.0f));
                else if (p->m_oBackColor.m_fA != 0.0f)
                    a_rDrawer.FillRectangle(iRowX, iRowY, iRowW, iRowH, p->m_oBackColor);
                // Drawn after the header and back colours and opaque, so it hides them; images and
                // text come later and stay on top.
                if (IsSelected(p))
                    a_rDrawer.FillRectangle(iRowX, iRowY, iRowW, iRowH, oCColor(0.7f, 0.7f, 1.0f, 1.0f));
                // A line along the top or bottom edge marks a drop beside the item; other
                // positions get a bar at the left with a short tick at mid height. The faint tint
                // over the row is common to all.
                if (p == m_pDropTarget)
                {
                    const oCColor oLine(0.1f, 0.1f, 0.2f, 1.0f);
                    const int32_t iBottom = TreeClampToInt(iY + iLine), iRight = TreeClampToInt(iX + iClientWidth);
                    if (m_eDropPos == DropAbove)
                        a_rDrawer.DrawLineSegment(iRowX, iRowY, iRight, iRowY, 1.0f, oLine);
                    else if (m_eDropPos == DropBelow)
                        a_rDrawer.DrawLineSegment(iRowX, iBottom, iRight, iBottom, 1.0f, oLine);
                    else
                    {
                        const int32_t iMid = TreeClampToInt(iY + iLine / 2);
                        a_rDrawer.DrawLineSegment(iRowX, iRowY, iRowX, iBottom, 1.0f, oLine);
                        a_rDrawer.DrawLineSegment(iRowX, iMid, iRowX + 3, iMid, 1.0f, oLine);
                    }
                    a_rDrawer.FillRectangle(iRowX, iRowY, iRowW, iRowH, oCColor(0.2f, 0.2f, 0.5f, 0.1f));
                }
                // The root has no expander, even when it is shown.
                if (p != &m_oRoot && p->m_vpChildren.Count() != 0)
                {
                    void* pExpander = p->m_bExpanded ? m_pExpandedImage : m_pCollapsedImage;
                    int32_t iW = 0, iH = 0;
                    TreeTextureSize(pExpander, iW, iH);
                    // One indent left of the row's content, which is the strip HitTest reports as
                    // the expander.
                    if (pExpander)
                        a_rDrawer.DrawTexture(pExpander, TreeClampToInt(iX - m_iIndent),
                                              TreeClampToInt(iY + (iLine - iH) / 2), iW, iH, oWhite);
                }
                int64_t iCursor = iX;
                for (uint32_t k = 0; k < 4; ++k)
                {
                    if (!m_apStateImages[0][k])
                        continue;
                    const int32_t iState = p->m_aiColumnState[k];
                    // A state outside 0 to 2, or one without an image, draws nothing, but the
                    // cursor still moves on by the column's width. Later columns thus stay in line
                    // with the edges HitTest uses.
                    void* pImage = iState >= 0 && iState < 3 ? m_apStateImages[iState][k] : nullptr;
                    if (pImage)
                        a_rDrawer.DrawTexture(pImage, TreeClampToInt(iCursor), TreeClampToInt(iY + (iLine - aiColH[k]) / 2),
                                              aiColW[k], aiColH[k], oWhite);
                    iCursor += aiColW[k];
                }
                if (m_bShowIcons && p->m_pIcon)
                {
                    // Icons are drawn at the size of the expander image, whatever their own size,
                    // so the texts of rows with icons line up.
                    a_rDrawer.DrawTexture(p->m_pIcon, TreeClampToInt(iCursor), TreeClampToInt(iY + (iLine - iExpH) / 2),
                                          iExpW, iExpH, p->m_oIconColor);
                    iCursor += int64_t(iExpW) + 1;
                }
                // An alpha of 0 marks the item's colour as not set, and the view's text colour
                // takes its place.
                const oCColor& rText = p->m_oTextColor.m_fA != 0.0f ? p->m_oTextColor : m_oTextColor;
                // The box loses what the images have used up: with a client width of 200, iX at 32
                // and the cursor at 60, 172 pixels remain.
                a_rDrawer.DrawTextInBox(p->m_sText.GetText(), TreeClampToInt(iCursor), iRowY,
                                        TreeClampToInt(iX + iClientWidth - iCursor), iRowH, 0, 1,
                                        oCColor(rText.m_fR, rText.m_fG, rText.m_fB, rText.m_fA * fAlpha), GetFont(),
                                        1.0f, false, nullptr);
            }
            iY += iLine;
        }
        oWalk.Next(bDescend);
    }
}
