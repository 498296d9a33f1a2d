// Fuzzes a tree view and the context menus it opens with hostile handlers:
// the bytes choose a sequence of operations (items made and deleted, expand
// and collapse, ancestors opened, selections, filters, mouse presses and
// releases with Shift and Ctrl, keys, draws, a context menu filled with
// commands of several objects, its rows chosen, closed) and, for every
// handler the view or a menu calls (the selection command, the column and
// context delegates, resize notices, the commands of a context menu row),
// what it does: nothing, delete an item's branch, add items, select again,
// expand again, open a context menu, close or delete the open menu, delete
// the view, or delete the view's parent. Under AddressSanitizer a walk that
// keeps an item, a view or a menu group a handler freed fails; after every
// operation the items are checked (parent links, depths, selection made of
// live items).
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIMenu.h"
#include "Engine/UiToolkit/oCUITreeView.h"
#include "oUIFuzzNullDrawer.h"
#include "Engine/UiToolkit/oSUIKeyEvent.h"
#include "Engine/UiToolkit/oSUIMouseState.h"
#include "Engine/UiToolkit/oUIContextMenu.h"
#include "Engine/UiToolkit/oUIShellCalls.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
void TreeFuzzCheckAt(bool a_bCondition, int a_iLine)
{
    if (a_bCondition)
        return;
    std::fprintf(stderr, "oUITreeViewHandlersFuzz: check on line %d failed\n", a_iLine);
    std::abort();
}
#define TreeFuzzCheck(a_bCondition) TreeFuzzCheckAt((a_bCondition), __LINE__)

class oCFuzzTree;

// The input and the state every handler reaches.
struct oSTreeFuzz
{
    const uint8_t* m_pData = nullptr;
    size_t m_uSize = 0;
    size_t m_uAt = 0;
    oCUIDesktop* m_pDesktop = nullptr;
    oCUIWindow* m_pHolder = nullptr; // the view's parent (null once deleted)
    oCFuzzTree* m_pTree = nullptr;   // null once deleted
    // The open context menu, while it lives.
    oCUIMenu* m_pMenu = nullptr;
    std::unique_ptr<oCLifeGuard> m_pMenuAlive;
    bool m_bShift = false;
    bool m_bCtrl = false;
    uint32_t m_uDepth = 0;   // nested handler actions
    uint32_t m_uBudget = 0;  // handler actions left for this input
    uint32_t m_uCreated = 0; // items made for this input
    uint32_t m_uMenus = 0;   // context menus made for this input
    int m_aiObjects[4] = {}; // the objects the commands come from

    uint8_t Byte() { return m_uAt < m_uSize ? m_pData[m_uAt++] : 0; }
    oCUIMenu* LiveMenu() const { return m_pMenuAlive && m_pMenuAlive->IsAlive() ? m_pMenu : nullptr; }
};
oSTreeFuzz* s_pFuzz = nullptr;

bool FuzzKeyHeld(uint32_t a_uKey)
{
    return (a_uKey == oUIKey_Shift && s_pFuzz->m_bShift) || (a_uKey == oUIKey_Ctrl && s_pFuzz->m_bCtrl);
}
float FuzzLineHeight(const void*)
{
    return 10.0f;
}
// As the window manager does: a window that goes holds neither the focus
// nor the capture.
oCUIWindow** s_ppFocus = nullptr;
oCUIWindow** s_ppCapture = nullptr;
void FuzzForgetWindow(oCUIWindow* a_pWindow, bool)
{
    if (*s_ppFocus == a_pWindow)
        *s_ppFocus = nullptr;
    if (*s_ppCapture == a_pWindow)
        *s_ppCapture = nullptr;
}

// Every item of the view in display order, the root first.
std::vector<oSUITreeItem*> AllItems(oCUITreeView& a_rTree)
{
    std::vector<oSUITreeItem*> vpItems{a_rTree.GetRoot()};
    for (size_t i = 0; i < vpItems.size(); ++i)
        for (oSUITreeItem* pChild : vpItems[i]->m_vpChildren)
            vpItems.push_back(pChild);
    return vpItems;
}

oSUITreeItem* PickItem(oCUITreeView& a_rTree, uint8_t a_uIndex)
{
    const std::vector<oSUITreeItem*> vpItems = AllItems(a_rTree);
    return vpItems[a_uIndex % vpItems.size()];
}

void OpenContextMenu();
void RunCommand(void* a_pObject, const oSUIPopupDescription& a_rDescription);

class oCFuzzTree : public oCUITreeView
{
public:
    oCFuzzTree()
    {
        m_oCommandDelegate = oSCallback::Bind<&oCFuzzTree::OnCommand>(this);
        m_oItemClickDelegate = oSCallback::Bind<&oCFuzzTree::OnColumn>(this);
        m_oContextDelegate = oSCallback::Bind<&oCFuzzTree::OnContext>(this);
        m_oResizedDelegate = oSCallback::Bind<&oCFuzzTree::OnResized>(this);
    }
    ~oCFuzzTree() override { s_pFuzz->m_pTree = nullptr; }

    void OnCommand(void*) { Act(); }
    void OnColumn(void*) { Act(); }
    void OnContext(void*) { Act(); }
    void OnResized(void*) { Act(); }

    // What a handler does. Nothing of the view is touched afterwards: the
    // handler may have destroyed it.
    void Act()
    {
        oSTreeFuzz& r = *s_pFuzz;
        if (r.m_uBudget == 0 || r.m_uDepth >= 4)
            return;
        --r.m_uBudget;
        ++r.m_uDepth;
        const uint8_t uAction = r.Byte(), uArg = r.Byte();
        switch (uAction % 10)
        {
        case 0:
            break;
        case 1: // an item's branch goes
            DeleteChildren(PickItem(*this, uArg));
            break;
        case 2: // items are added
            if (r.m_uCreated < 64)
            {
                ++r.m_uCreated;
                CreateItem(PickItem(*this, uArg), "n", (uArg & 1) != 0);
            }
            break;
        case 3: // selected again, told again
            Select(PickItem(*this, uArg), true);
            break;
        case 4: // expanded again
            SetExpanded(PickItem(*this, uArg), (uArg & 1) != 0, (uArg & 2) != 0);
            break;
        case 5:
            OpenContextMenu();
            break;
        case 6: // the open menu closes
            if (oCUIMenu* pMenu = r.LiveMenu())
                pMenu->CloseAll();
            break;
        case 7: // the open menu is deleted outright
            if (oCUIMenu* pMenu = r.LiveMenu())
                delete pMenu;
            break;
        case 8:
            delete this;
            break;
        default: // the view's parent goes, the view with it
            if (r.m_pHolder)
            {
                oCUIWindow* pHolder = r.m_pHolder;
                r.m_pHolder = nullptr;
                delete pHolder;
            }
            break;
        }
        --r.m_uDepth;
    }
};

// A command of a context menu row: the handlers' actions, run for each
// object of the row's group.
void RunCommand(void* a_pObject, const oSUIPopupDescription&)
{
    TreeFuzzCheck(a_pObject >= static_cast<void*>(&s_pFuzz->m_aiObjects[0]) &&
                  a_pObject <= static_cast<void*>(&s_pFuzz->m_aiObjects[3]));
    if (oCFuzzTree* pTree = s_pFuzz->m_pTree)
        pTree->Act();
}

// A context menu of up to six commands from four objects: the same command
// of several objects shares a row.
void OpenContextMenu()
{
    oSTreeFuzz& r = *s_pFuzz;
    if (r.m_uMenus >= 16 || !r.m_pDesktop)
        return;
    ++r.m_uMenus;
    static const char* const s_apLabels[] = {"Rename", "Delete", "Tools/Bake", "Edit|Copy"};
    oCTVector<oSUIPopupCategory> vCategories;
    oCTVector<oSUIPopupDescription> vDescriptions;
    _oCPopupMenu oCollected(&vCategories, &vDescriptions, nullptr);
    const uint8_t uCount = r.Byte() % 7;
    for (uint8_t i = 0; i < uCount; ++i)
    {
        const uint8_t uByte = r.Byte();
        oCollected.SetTag(&r.m_aiObjects[uByte & 3]);
        oSUIPopupDescription oDescription;
        const uint32_t uLabel = (uByte >> 2) & 3;
        oDescription.m_sLabel.AssignCStr(s_apLabels[uLabel]);
        oDescription.m_iCommandId = int32_t(uLabel);
        oDescription.m_bMultiSelection = (uByte & 0x40) == 0;
        oDescription.m_pHandlerObject = &r.m_aiObjects[uByte & 3];
        oDescription.m_pfnHandler = &RunCommand;
        oCollected.AddItem(oDescription);
    }
    oSUIContextMenu oContext;
    oContext.Begin();
    oContext.Fill(oCollected);
    oCUIMenu* pMenu = oContext.m_pMenu;
    // The menu opened before is closed first, as a desktop's popups are.
    if (oCUIMenu* pOld = r.LiveMenu())
        pOld->CloseAll();
    r.m_pMenu = pMenu;
    r.m_pMenuAlive = std::make_unique<oCLifeGuard>(pMenu->GetLifeAnchor());
    oContext.Show(r.m_pDesktop, r.m_pTree);
}

void CheckTree(oCUITreeView& a_rTree)
{
    const std::vector<oSUITreeItem*> vpItems = AllItems(a_rTree);
    TreeFuzzCheck(vpItems.size() <= 1 + 8 + 64);
    for (const oSUITreeItem* pItem : vpItems)
        for (const oSUITreeItem* pChild : pItem->m_vpChildren)
        {
            TreeFuzzCheck(pChild->m_pParent == pItem);
            TreeFuzzCheck(pChild->m_uDepth == pItem->m_uDepth + 1);
        }
    for (oSUITreeItem* pSelected : a_rTree.GetSelection())
        TreeFuzzCheck(std::find(vpItems.begin(), vpItems.end(), pSelected) != vpItems.end());
    if (oSUITreeItem* pHover = a_rTree.GetHoverItem())
        TreeFuzzCheck(std::find(vpItems.begin(), vpItems.end(), pHover) != vpItems.end());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oSTreeFuzz oFuzz;
    oFuzz.m_pData = a_pData;
    oFuzz.m_uSize = a_uSize < 4096 ? a_uSize : 4096;
    s_pFuzz = &oFuzz;
    oSUIShellCalls oShell;
    oShell.m_pfnIsKeyHeld = &FuzzKeyHeld;
    oSetUIShellCalls(&oShell);
    oSUILabelTextCalls oText;
    oText.m_pfnGetLineHeight = &FuzzLineHeight;
    oSetUILabelTextCalls(&oText);
    oCUIWindow* pFocus = nullptr;
    oCUIWindow* pCapture = nullptr;
    oSUIWindowInputState oState;
    oState.m_ppFocus = &pFocus;
    oState.m_ppCapture = &pCapture;
    oSetUIWindowInputState(&oState);
    s_ppFocus = &pFocus;
    s_ppCapture = &pCapture;
    const oFnUIWindowForget pfnForget = oSetUIWindowForget(&FuzzForgetWindow);

    oFuzz.m_pDesktop = new oCUIDesktop;
    oFuzz.m_pDesktop->SetSize(640, 360);
    oFuzz.m_pHolder = oFuzz.m_pDesktop->CreateChild<oCUIWindow>();
    oFuzz.m_pHolder->SetSize(400, 300);
    oFuzz.m_pTree = new oCFuzzTree;
    oFuzz.m_pHolder->AddChild(oFuzz.m_pTree);
    oFuzz.m_pTree->SetSize(300, 200);
    oFuzz.m_pTree->SetAutoHeight(true);
    {
        // a (b (b1, b2), c), d, e with b collapsed.
        oCUITreeView& rTree = *oFuzz.m_pTree;
        oSUITreeItem* pA = rTree.CreateItem("a", true);
        oSUITreeItem* pB = rTree.CreateItem(pA, "b", false);
        rTree.CreateItem(pB, "b1", true);
        rTree.CreateItem(pB, "b2", true);
        rTree.CreateItem(pA, "c", true);
        rTree.CreateItem("d", true);
        rTree.CreateItem("e", true);
    }
    // Handlers act from the first operation on (the set-up's notices read no
    // input).
    oFuzz.m_uBudget = 256;
    for (uint32_t uOperation = 0; uOperation < 256 && oFuzz.m_uAt < oFuzz.m_uSize && oFuzz.m_pTree; ++uOperation)
    {
        oCFuzzTree* pTree = oFuzz.m_pTree;
        const uint8_t uOp = oFuzz.Byte(), uArg = oFuzz.Byte();
        oFuzz.m_bShift = (uOp & 0x10) != 0;
        oFuzz.m_bCtrl = (uOp & 0x20) != 0;
        pTree->m_bMultiSelect = (uOp & 0x40) == 0;
        switch (uOp & 0x0F)
        {
        case 0:
            if (oFuzz.m_uCreated < 64)
            {
                ++oFuzz.m_uCreated;
                pTree->CreateItem(PickItem(*pTree, uArg), "x", (uArg & 0x80) != 0);
            }
            break;
        case 1:
            pTree->DeleteChildren(PickItem(*pTree, uArg));
            break;
        case 2:
            pTree->SetExpanded(PickItem(*pTree, uArg), (uArg & 0x40) != 0, (uArg & 0x80) != 0);
            break;
        case 3:
        {
            oCTVector<oSUITreeItem*> vpItems;
            vpItems.Add(PickItem(*pTree, uArg));
            vpItems.Add(PickItem(*pTree, uArg / 7));
            pTree->ExpandAncestors(vpItems);
            break;
        }
        case 4:
            pTree->Select(PickItem(*pTree, uArg), (uArg & 0x80) != 0);
            break;
        case 5:
            pTree->ClearSelection();
            break;
        case 6:
        {
            static const char* const s_apFilters[] = {"", "b", "a c", "x"};
            pTree->SetFilter(s_apFilters[uArg & 3], (uArg & 4) ? 0xFFFFFFFFu : 1u);
            break;
        }
        case 7:
        case 8:
        {
            // A press, a release or both, left or right, over a row; x picks
            // the expander, a column or the text.
            oSUIMouseState oMouse;
            oSUIMouseButton& rButton =
                oMouse.m_aButtons[(uArg & 1) ? oSUIMouseState::Right : oSUIMouseState::Left];
            rButton.m_bPressed = (uArg & 2) != 0;
            rButton.m_bDown = rButton.m_bPressed;
            rButton.m_bReleased = (uArg & 4) != 0;
            const int32_t iX = (uOp & 0x0F) == 7 ? 100 : int32_t(uArg & 0x30);
            pTree->DispatchMouse(iX, int32_t(uArg >> 3) * 10 % 120 + 5, oMouse);
            break;
        }
        case 9:
        {
            static const uint32_t s_auKeys[] = {oUIKey_Up, oUIKey_Down, oUIKey_Left, oUIKey_Right, oUIKey_Star};
            oSUIKeyEvent oEvent;
            oEvent.m_pWindow = pTree;
            oEvent.m_uKey = s_auKeys[uArg % 5];
            pTree->OnKey(oEvent);
            break;
        }
        case 10:
        {
            oCUIFuzzNullDrawer oDrawer;
            oDrawer.m_aiClipRect[2] = 1000;
            oDrawer.m_aiClipRect[3] = 1000;
            pTree->Draw(oDrawer);
            break;
        }
        case 11:
            OpenContextMenu();
            break;
        case 12:
            // A row of the open menu chosen.
            if (oCUIMenu* pMenu = oFuzz.LiveMenu(); pMenu && pMenu->IsVisible() && pMenu->GetRowCount() != 0)
            {
                pMenu->SetHighlight(int32_t(uArg % pMenu->GetRowCount()));
                (void)pMenu->Run(); // the step ends here
            }
            break;
        case 13:
            if (oCUIMenu* pMenu = oFuzz.LiveMenu())
                pMenu->CloseAll();
            break;
        case 14:
            // The flag's relayout may have taken the view.
            pTree->SetFlag1Recursive(PickItem(*pTree, uArg), (uArg & 0x80) != 0);
            if (oFuzz.m_pTree)
                pTree->PruneSelection();
            break;
        default:
        {
            oCTVector<oSUITreeExpansion> vSaved;
            pTree->SaveExpansion(vSaved);
            pTree->RestoreExpansion(vSaved);
            break;
        }
        }
        if (oFuzz.m_pTree)
            CheckTree(*oFuzz.m_pTree);
    }
    // No more handler actions while everything goes.
    oFuzz.m_uBudget = 0;
    if (oCUIMenu* pMenu = oFuzz.LiveMenu())
        pMenu->CloseAll();
    oFuzz.m_pMenuAlive.reset();
    delete oFuzz.m_pDesktop;
    pFocus = pCapture = nullptr;
    oSetUIWindowForget(pfnForget);
    oSetUIWindowInputState(nullptr);
    oSetUILabelTextCalls(nullptr);
    oSetUIShellCalls(nullptr);
    s_pFuzz = nullptr;
    return 0;
}

#undef TreeFuzzCheck
