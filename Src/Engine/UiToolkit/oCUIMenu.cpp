/*
 * Runs a popup menu: a list of rows with section headers, a typed filter, sub-menus and a scroll
 * area. PopupAt puts it on the desktop and makes it modal; mouse and keys then move the highlight
 * through SetHighlight, and OpenSubMenu, Run or CloseAll act on it. Size, hit test and drawing all
 * count rows by Matches and GetLineHeight and have to stay in step. Handlers may remove rows or
 * delete the menu, which is why Run and Close watch a life guard and Run reports whether the menu
 * still stands.
 */
#include "Engine/UiToolkit/oCUIMenu.h"

#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIHighlightWindow.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oSUIKeyEvent.h"
#include "Engine/UiToolkit/oUIShellCalls.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
// Works byte by byte, so the length stays that of the text. The cast to unsigned char is needed
// because std::toupper is undefined for negative values, which a plain char may hold.
std::string MenuUpper(const char* a_pText, size_t a_uLength)
{
    std::string sUpper(a_pText, a_uLength);
    for (char& c : sUpper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return sUpper;
}

// Gives 0 for an empty text, a missing or failed measure call, or a width that is not positive and
// finite, so one such row cannot spoil the widest width in UpdateSize. The cap is tested before
// the cast, as a float outside the range of int32_t has no defined conversion.
int32_t MenuTextWidth(const void* a_pFont, const oCString& a_rsText)
{
    const oSUILabelTextCalls& rText = oGetUILabelTextCalls();
    float fWidth = 0.0f, fHeight = 0.0f;
    if (a_rsText.Length() == 0 || !rText.m_pfnMeasure ||
        !rText.m_pfnMeasure(a_pFont, a_rsText.GetText(), 1.0f, nullptr, fWidth, fHeight) || !std::isfinite(fWidth) ||
        fWidth <= 0.0f)
        return 0;
    return fWidth < 1.0e9f ? static_cast<int32_t>(fWidth) : 1000000000;
}

int32_t MenuClampToInt(int64_t a_iValue)
{
    return a_iValue < INT32_MIN ? INT32_MIN : a_iValue > INT32_MAX ? INT32_MAX : static_cast<int32_t>(a_iValue);
}
} // namespace

oCUIMenu::oCUIMenu()
{
    SetVisible(false, true);
    m_aiSpacings[SideRight] += 15;
    m_fFadeDuration = 0.2f;
    m_oScrollArea.m_pOwner = this;
}

oCUIMenu::~oCUIMenu()
{
    // A menu deleted before any close told its callbacks tells them now, so
    // that what they let go (a context menu's groups and targets) is not
    // lost. A menu that goes with its close told them then. They are called
    // in place: one whose user a callback destroyed (its entry removed then)
    // is not called, one added meanwhile is.
    if (m_bDeleteOnClose && m_voClosedCallbacks.m_aEntries.Count() != 0)
        (void)oCallAllReentrant(m_voClosedCallbacks, nullptr); // a teardown goes on
    // The parent holds plain pointers to this menu, in its rows and as the open sub-menu; both are
    // cleared so that neither dangles.
    if (m_pParentMenu)
    {
        for (oSUIMenuItem* pRow : m_pParentMenu->m_vpRows)
            if (pRow->m_pSubMenu == this)
                pRow->m_pSubMenu = nullptr;
        if (m_pParentMenu->m_pOpenSubMenu == this)
            m_pParentMenu->m_pOpenSubMenu = nullptr;
    }
    // A sub-menu's deletion tells its own callbacks, which may add, remove
    // or destroy rows here: each row is taken out, in order, before its
    // sub-menu goes.
    while (m_vpRows.Count() != 0)
    {
        oSUIMenuItem* pRow = m_vpRows[0];
        m_vpRows.RemoveAt(0);
        if (oCUIMenu* pSubMenu = pRow->m_pSubMenu)
        {
            pRow->m_pSubMenu = nullptr;
            // Without a parent, the sub-menu's destructor does not walk the rows being torn down
            // here.
            pSubMenu->m_pParentMenu = nullptr;
            // A sub-menu in a tree belongs to it; one queued goes with the queue.
            if (!pSubMenu->GetParent() && !pSubMenu->m_bClosingQueued)
                delete pSubMenu;
        }
        delete pRow;
    }
}

// --- Rows -------------------------------------------------------------------

oSUIMenuItem* oCUIMenu::AddItem(const char* a_pText)
{
    oSUIMenuItem* pRow = new oSUIMenuItem;
    pRow->m_sText.AssignCStr(a_pText ? a_pText : "");
    m_vpRows.Add(pRow);
    return pRow;
}

oSUIMenuItem* oCUIMenu::AddItemByPath(const char* a_pText)
{
    // "File/Recent/Docs|a.txt" finds or adds the row File, then Recent in its sub-menu, and hands
    // "Docs|a.txt" to AddItemBySection in Recent's sub-menu. Names are compared with case and the
    // first match is taken. An empty part is a name like any other, so a leading slash leads to a
    // row with empty text.
    const char* pText = a_pText ? a_pText : "";
    oCUIMenu* pMenu = this;
    // Each part but the last names a row holding a sub-menu; the loop walks
    // the text once, so its length bounds the depth.
    for (;;)
    {
        const char* pSlash = std::strchr(pText, '/');
        if (!pSlash)
            return pMenu->AddItemBySection(pText);
        const size_t uPart = static_cast<size_t>(pSlash - pText);
        oSUIMenuItem* pFound = nullptr;
        for (oSUIMenuItem* pRow : pMenu->m_vpRows)
            if (pRow->m_sText.Length() == uPart && std::memcmp(pRow->m_sText.GetText(), pText, uPart) == 0)
            {
                pFound = pRow;
                break;
            }
        if (!pFound)
        {
            pFound = pMenu->AddItem(std::string(pText, uPart).c_str());
        }
        if (!pFound->m_pSubMenu)
            pMenu->CreateSubMenu(pFound);
        pMenu = pFound->m_pSubMenu;
        pText = pSlash + 1;
    }
}

oSUIMenuItem* oCUIMenu::AddItemBySection(const char* a_pText)
{
    const char* pText = a_pText ? a_pText : "";
    // Only the first bar splits: "a|b|c" puts the row "b|c" under the header "a". Without a bar
    // the row goes to the end of the menu, whatever section stands there.
    const char* pBar = std::strchr(pText, '|');
    if (!pBar)
        return AddItem(pText);
    const size_t uSection = static_cast<size_t>(pBar - pText);
    uint32_t uHeader = m_vpRows.Count();
    for (uint32_t i = 0; i < m_vpRows.Count(); ++i)
    {
        const oSUIMenuItem& rRow = *m_vpRows[i];
        if (rRow.m_bHeader && rRow.m_sText.Length() == uSection &&
            std::memcmp(rRow.m_sText.GetText(), pText, uSection) == 0)
        {
            uHeader = i;
            break;
        }
    }
    // uHeader still at the count means no such header was found. The new one is appended at
    // exactly that index, so uHeader is right in both cases.
    if (uHeader == m_vpRows.Count())
        AddItem(std::string(pText, uSection).c_str())->m_bHeader = true;
    // The row goes to the end of its section: with Edit (header), Cut, View (header), Zoom, the
    // text "Edit|Copy" inserts at index 2, after Cut.
    uint32_t uAt = uHeader + 1;
    while (uAt < m_vpRows.Count() && !m_vpRows[uAt]->m_bHeader)
        ++uAt;
    oSUIMenuItem* pRow = new oSUIMenuItem;
    pRow->m_sText.AssignCStr(pBar + 1);
    m_vpRows.Insert(uAt, pRow);
    return pRow;
}

// If the existing row is not in this menu the new one is appended, so the menu takes ownership
// either way.
void oCUIMenu::InsertRowAfter(oSUIMenuItem* a_pRow, const oSUIMenuItem* a_pExisting)
{
    uint32_t uIndex = 0;
    if (m_vpRows.Find(const_cast<oSUIMenuItem*>(a_pExisting), &uIndex))
        m_vpRows.Insert(uIndex + 1, a_pRow);
    else
        m_vpRows.Add(a_pRow);
}

void oCUIMenu::InsertRowBefore(oSUIMenuItem* a_pRow, const oSUIMenuItem* a_pExisting)
{
    uint32_t uIndex = 0;
    if (m_vpRows.Find(const_cast<oSUIMenuItem*>(a_pExisting), &uIndex))
        m_vpRows.Insert(uIndex, a_pRow);
    else
        m_vpRows.Add(a_pRow);
}

// The sub-menu shares this menu's user data and hangs on the row. The row's pointer is simply
// overwritten, so call this for a row that has no sub-menu yet, as AddItemByPath does.
oCUIMenu* oCUIMenu::CreateSubMenu(oSUIMenuItem* a_pRow)
{
    oCUIMenu* pSubMenu = new oCUIMenu;
    pSubMenu->m_pUserData = m_pUserData;
    pSubMenu->m_pParentMenu = this;
    a_pRow->m_pSubMenu = pSubMenu;
    return pSubMenu;
}

void oCUIMenu::SortRows()
{
    std::stable_sort(m_vpRows.begin(), m_vpRows.end(), [](const oSUIMenuItem* a_pA, const oSUIMenuItem* a_pB) {
        return std::strcmp(a_pA->m_sText.GetText(), a_pB->m_sText.GetText()) < 0;
    });
}

// Pointer and life guard are set as a pair: the guard on the row's m_oPlace tells whether the row
// at that address is still the one chosen. Null clears both.
void oCUIMenu::SetChosen(oSUIMenuItem* a_pRow)
{
    m_oChosenLife.reset();
    m_pChosen = a_pRow;
    if (a_pRow)
        m_oChosenLife.emplace(a_pRow->m_oPlace);
}

void oCUIMenu::ClearRows()
{
    // Chosen row, highlight and open sub-menu are reset first, since the closes in the loop run
    // handlers that may look at them.
    SetChosen(nullptr);
    m_iHighlight = -1;
    m_dHighlightTime = 0.0;
    m_pOpenSubMenu = nullptr;
    while (m_vpRows.Count() != 0)
    {
        oSUIMenuItem* pRow = m_vpRows[m_vpRows.Count() - 1];
        m_vpRows.RemoveAt(m_vpRows.Count() - 1);
        if (oCUIMenu* pSubMenu = pRow->m_pSubMenu)
        {
            // Cut from its parent, the sub-menu's Close does not go on to close this menu.
            pSubMenu->m_pParentMenu = nullptr;
            // The sub-menu's close and deletion handlers may delete this
            // menu: the rows left went with it.
            oCLifeGuard oAlive(GetLifeAnchor());
            if (!pSubMenu->m_bClosingQueued)
                pSubMenu->CloseAndDelete();
            if (!oAlive.IsAlive())
            {
                delete pRow;
                return;
            }
        }
        delete pRow;
    }
}

void oCUIMenu::RemoveRow(oSUIMenuItem* a_pRow)
{
    uint32_t uIndex = 0;
    if (!a_pRow || !m_vpRows.Find(a_pRow, &uIndex))
        return;
    m_vpRows.RemoveAt(uIndex);
    // A row of the menu: its address is its identity while the chosen one
    // stands.
    if (GetChosen() == a_pRow)
        SetChosen(nullptr);
    // Keeps the highlight on the same row: with 3 highlighted, removing 1 makes it 2, removing 3
    // makes it -1 and removing 5 changes nothing.
    if (m_iHighlight >= int32_t(uIndex))
        m_iHighlight = m_iHighlight == int32_t(uIndex) ? -1 : m_iHighlight - 1;
    if (oCUIMenu* pSubMenu = a_pRow->m_pSubMenu)
    {
        if (m_pOpenSubMenu == pSubMenu)
            m_pOpenSubMenu = nullptr;
        pSubMenu->m_pParentMenu = nullptr;
        if (!pSubMenu->m_bClosingQueued)
            pSubMenu->CloseAndDelete();
    }
    // Only the local pointer is used after the sub-menu's close, whose handlers may have deleted
    // this menu.
    delete a_pRow;
}

// --- Filter and size --------------------------------------------------------

bool oCUIMenu::Matches(const oSUIMenuItem& a_rRow) const
{
    // Headers pass every filter, so sections keep their titles even when no row below them
    // matches.
    if (m_sFilter.Length() == 0 || a_rRow.m_bHeader)
        return true;
    const std::string sText = MenuUpper(a_rRow.m_sText.GetText(), a_rRow.m_sText.Length());
    const std::string sFilter = MenuUpper(m_sFilter.GetText(), m_sFilter.Length());
    size_t uAt = 0;
    // Every word of the filter has to occur somewhere in the text, in any order and regardless of
    // case: "fi op" matches "Open File". The test uEnd > uAt skips the empty words that leading or
    // doubled spaces make.
    while (uAt < sFilter.size())
    {
        const size_t uEnd = sFilter.find(' ', uAt) == std::string::npos ? sFilter.size() : sFilter.find(' ', uAt);
        if (uEnd > uAt && sText.find(sFilter.substr(uAt, uEnd - uAt)) == std::string::npos)
            return false;
        uAt = uEnd + 1;
    }
    return true;
}

void oCUIMenu::SetFilter(const char* a_pFilter)
{
    m_sFilter.AssignCStr(a_pFilter ? a_pFilter : "");
    m_iScrollX = m_iScrollY = 0;
    LayoutAfterFilter();
}

// The result lies between 1 and 1000000. Callers lean on the lower bound: DispatchMouse divides by
// it.
int32_t oCUIMenu::GetLineHeight() const
{
    const oSUILabelTextCalls& rText = oGetUILabelTextCalls();
    const float fHeight = rText.m_pfnGetLineHeight ? rText.m_pfnGetLineHeight(GetFont()) : 0.0f;
    // A font without line height still gives every row a pixel.
    if (!std::isfinite(fHeight) || fHeight < 1.0f)
        return 1;
    return fHeight < 1.0e6f ? static_cast<int32_t>(fHeight) : 1000000;
}

// Counts only rows the filter lets through, after one line for the filter itself, and leaves the
// scroll offset to the caller. With a line of 20, a filter and rows A, B, C of which B does not
// match, C gives 40 and B gives -1. An index outside the rows gives -1 too, so callers can pass
// m_iHighlight unchecked.
int32_t oCUIMenu::GetRowY(int32_t a_iIndex) const
{
    if (a_iIndex < 0 || uint32_t(a_iIndex) >= m_vpRows.Count() || !Matches(*m_vpRows[uint32_t(a_iIndex)]))
        return -1;
    const int64_t iLine = GetLineHeight();
    int64_t iY = m_sFilter.Length() != 0 ? iLine : 0;
    for (int32_t i = 0; i < a_iIndex; ++i)
        if (Matches(*m_vpRows[uint32_t(i)]))
            iY += iLine;
    return MenuClampToInt(iY);
}

// With a line of 20, three shown rows, a widest text of 80 and its indent of 10, the width is 80 +
// 10 + 20 + 15 = 125. Under a filter the height is 4 * 20 = 80, while the scroll area counts the
// rows alone, 60. The line added to the width leaves room for the square arrow that Draw puts at
// the right.
void oCUIMenu::UpdateSize()
{
    const int64_t iLine = GetLineHeight();
    int64_t iWidest = 0, iShown = 0;
    for (const oSUIMenuItem* pRow : m_vpRows)
    {
        if (!Matches(*pRow))
            continue;
        ++iShown;
        const int64_t iWidth = int64_t(MenuTextWidth(GetFont(), pRow->m_sText)) + pRow->m_iIndent + iLine;
        iWidest = iWidth > iWidest ? iWidth : iWidest;
    }
    const int32_t iWidth = MenuClampToInt(iWidest + 15);
    const int32_t iHeight = MenuClampToInt((iShown + (m_sFilter.Length() != 0 ? 1 : 0)) * iLine);
    // The area clamps the offset by the rows before the next draw measures
    // them again.
    m_oScrollArea.m_iContentHeight = MenuClampToInt(iShown * iLine);
    if (iWidth != m_iContentWidth || iHeight != m_iContentHeight)
    {
        m_iContentWidth = iWidth;
        m_iContentHeight = iHeight;
        ApplyContentSize();
    }
}

// m_iHighlight indexes all rows, not the shown ones, so it survives a filter change while its row
// still matches. Otherwise the first shown row that can run takes it, which lets Return work right
// after typing; if there is none, it goes to -1.
void oCUIMenu::LayoutAfterFilter()
{
    UpdateSize();
    ShowTooltipText(0, 0, "");
    if (m_iHighlight >= 0 && uint32_t(m_iHighlight) < m_vpRows.Count() && Matches(*m_vpRows[uint32_t(m_iHighlight)]))
        return;
    int32_t iFirst = -1;
    for (uint32_t i = 0; i < m_vpRows.Count(); ++i)
        if (Matches(*m_vpRows[i]) && !m_vpRows[i]->m_bHeader && !m_vpRows[i]->m_bDisabled)
        {
            iFirst = int32_t(i);
            break;
        }
    SetHighlight(iFirst);
}

bool oCUIMenu::IsRunnable(int32_t a_iIndex) const
{
    return a_iIndex >= 0 && uint32_t(a_iIndex) < m_vpRows.Count() && !m_vpRows[uint32_t(a_iIndex)]->m_bHeader &&
           !m_vpRows[uint32_t(a_iIndex)]->m_bDisabled;
}

// --- Highlight, sub-menus, running and closing ------------------------------

void oCUIMenu::ShowRowTooltip(int32_t a_iIndex)
{
    const int32_t iY = GetRowY(a_iIndex);
    if (iY < 0 || m_vpRows[uint32_t(a_iIndex)]->m_sSecondText.Length() == 0)
    {
        ShowTooltipText(0, 0, "");
        return;
    }
    ShowTooltipText(m_iWidth, MenuClampToInt(int64_t(iY) + m_iScrollY),
                    m_vpRows[uint32_t(a_iIndex)]->m_sSecondText.GetText());
}

// An index outside the rows or a disabled row becomes -1, while a header leaves the old highlight
// standing. m_dHighlightTime starts the delay after which DispatchMouse opens a sub-menu, and 0
// means that no delay is running. A change closes the open sub-menu, as that belongs to the row
// just left.
void oCUIMenu::SetHighlight(int32_t a_iIndex)
{
    if (a_iIndex == m_iHighlight)
        return;
    int32_t iIndex = a_iIndex < 0 || uint32_t(a_iIndex) >= m_vpRows.Count() ? -1 : a_iIndex;
    ShowRowTooltip(iIndex);
    double dTime = oGetUITime();
    if (iIndex >= 0)
    {
        const oSUIMenuItem& rRow = *m_vpRows[uint32_t(iIndex)];
        if (rRow.m_bHeader)
            return;
        if (rRow.m_bDisabled)
            iIndex = -1;
    }
    if (iIndex < 0)
        dTime = 0.0;
    m_iHighlight = iIndex;
    m_dHighlightTime = dTime;
    if (m_pOpenSubMenu)
        CloseSubMenu();
}

void oCUIMenu::PushModal(bool a_bAtMouse)
{
    const oSUIShellCalls& rCalls = oGetUIShellCalls();
    if (rCalls.m_pfnPushModal && m_pDesktop)
    {
        rCalls.m_pfnPushModal(this, m_pDesktop, a_bAtMouse);
        return;
    }
    // Without a manager: shown and focused in place.
    m_bModal = true;
    SetVisible(true, false);
    SetFocus(this);
}

void oCUIMenu::PopModal()
{
    const oSUIShellCalls& rCalls = oGetUIShellCalls();
    if (rCalls.m_pfnPopModal)
        rCalls.m_pfnPopModal(this);
    else
        SetVisible(false, true);
    m_bModal = false;
}

void oCUIMenu::CloseSubMenu()
{
    // The pointer is cleared before anything is called, so a nested call finds nothing open and
    // returns. The sub-menu first closes its own, so a chain folds up from the deepest menu, and
    // the focus then comes back here. None of this goes through Close and its handlers.
    oCUIMenu* pSubMenu = m_pOpenSubMenu;
    if (!pSubMenu)
        return;
    m_pOpenSubMenu = nullptr;
    pSubMenu->CloseSubMenu();
    pSubMenu->PopModal();
    SetFocus(this);
}

// Moves the sub-menu off this menu. With this menu at x 200 and 200 wide, the span to keep clear
// is 210 to 380, and a sub-menu 150 wide at x 350 overlaps it. A parent 600 wide has room on the
// right (600 >= 150 + 210 + 170), so x is mirrored about 380 to 410; in one 500 wide it goes left,
// to 210 - 150 = 60. With room on neither side it stays.
void oCUIMenu::PlaceClear(oCUIMenu* a_pSubMenu) const
{
    a_pSubMenu->ClampToParent(false);
    const int64_t iLeft = int64_t(m_iX) + 10, iWidth = int64_t(m_iWidth) - 30;
    const int64_t iRight = iLeft + iWidth;
    int64_t iX = a_pSubMenu->m_iX;
    const int64_t iSubWidth = a_pSubMenu->m_iWidth;
    const bool bOverlaps = (iLeft <= iX && iX <= iRight) || (iX < iLeft && iX + iSubWidth >= iRight);
    if (bOverlaps)
    {
        const int64_t iParentWidth = a_pSubMenu->GetParent() ? a_pSubMenu->GetParent()->m_iWidth : 0;
        if (iParentWidth >= iSubWidth + iLeft + iWidth)
            iX = 2 * iRight - iX;
        else if (iLeft >= iSubWidth)
            iX = iLeft - iSubWidth;
        a_pSubMenu->SetPosition(MenuClampToInt(iX), a_pSubMenu->m_iY);
        a_pSubMenu->ClampToParent(false);
    }
}

void oCUIMenu::OpenSubMenu(bool a_bFade)
{
    if (m_iHighlight < 0 || uint32_t(m_iHighlight) >= m_vpRows.Count())
        return;
    oCUIMenu* pSubMenu = m_vpRows[uint32_t(m_iHighlight)]->m_pSubMenu;
    if (!pSubMenu)
    {
        CloseSubMenu();
        return;
    }
    const int32_t iRowY = GetRowY(m_iHighlight);
    if (pSubMenu == m_pOpenSubMenu || iRowY < 0 || !m_pDesktop)
        return;
    CloseSubMenu();
    m_pOpenSubMenu = pSubMenu;
    pSubMenu->m_pParentMenu = this;
    if (pSubMenu->m_bModal)
        pSubMenu->PopModal();
    if (pSubMenu->GetParent() != m_pDesktop)
        m_pDesktop->AddChild(pSubMenu);
    pSubMenu->SetPosition(MenuClampToInt(int64_t(m_iX) + m_iWidth - m_aiSpacings[SideRight]),
                          MenuClampToInt(int64_t(m_iY) + m_aiSpacings[SideTop] + iRowY));
    // Sized before PlaceClear, whose overlap test needs the sub-menu's width.
    pSubMenu->UpdateSize();
    PlaceClear(pSubMenu);
    pSubMenu->PushModal(false);
    if (!a_bFade)
        pSubMenu->SetVisible(true, true);
    pSubMenu->m_bBlocked = false;
    m_bBlocked = false;
}

// Returns false only if a handler deleted the menu; the caller must then not touch it again, not
// even to close it. With no row highlighted there is nothing to run and the answer is true.
bool oCUIMenu::Run()
{
    if (m_iHighlight < 0 || uint32_t(m_iHighlight) >= m_vpRows.Count())
        return true;
    oSUIMenuItem* pRow = m_vpRows[uint32_t(m_iHighlight)];
    // A handler that rebuilds the row in its storage leaves another row
    // there: the chosen one is told by its life, not by its address.
    SetChosen(pRow);
    if (m_pDesktop)
    {
        int32_t iRootX = 0, iRootY = 0;
        GetRootPosition(iRootX, iRootY);
        const int32_t iRowY = GetRowY(m_iHighlight);
        oCUIHighlightWindow::HighlightRect(
            m_pDesktop, FLT_MAX, MenuClampToInt(int64_t(iRootX) + m_aiSpacings[SideLeft]),
            MenuClampToInt(int64_t(iRootY) + m_aiSpacings[SideTop] + (iRowY > 0 ? iRowY : 0)), m_iWidth,
            GetLineHeight());
    }
    // The row's handlers are called in place, those there when the run
    // starts: one removed before its call is not called, one added waits for
    // the next run. A handler that takes the row away (removes, clears or
    // rebuilds the rows) ends the run: the rest are not called, as their
    // event names the row; one that deletes the menu ends it too.
    oSUIMenuChosenEvent oEvent;
    oEvent.m_oClose.m_pWindow = this;
    oEvent.m_pRow = pRow;
    oCLifeGuard oAlive(GetLifeAnchor());
    (void)oCallAll(pRow->m_voChosenHandlers, &oEvent); // the row gone: the run was made
    return oAlive.IsAlive();
}

// Closes upwards as well: open sub-menus are popped, the closed handlers run, the parent closes,
// and only then are this menu's callbacks told. In a chain the handlers thus run from this menu
// outwards, but the callbacks from the outermost menu inwards. a_bRunHandlers governs
// m_voClosedHandlers alone; the callbacks do not depend on it.
void oCUIMenu::Close(bool a_bRunHandlers)
{
    CloseSubMenu();
    if (m_bModal)
        PopModal();
    SetVisible(false, false);
    if (a_bRunHandlers)
    {
        // Called in place, those there when the close starts: one removed
        // before its call is not called, one added waits for the next close.
        // A handler that deleted the menu ends the close.
        oSUIPopupCloseEvent oEvent;
        oEvent.m_pWindow = this;
        oCLifeGuard oAlive(GetLifeAnchor());
        if (!oCallAll(m_voClosedHandlers, &oEvent) || !oAlive.IsAlive())
            return;
    }
    m_iHighlight = -1;
    m_dHighlightTime = 0.0;
    oCUIMenu* pParent = m_pParentMenu;
    // The close calls a vector of its own, which the menu points to while
    // both live: a callback that unsubscribes another through the menu takes
    // it out of this pass too. A menu that goes with its close tells its
    // callbacks once: a second close before the deletion (or the deletion)
    // tells none.
    oSClosingPass oPass;
    oPass.m_oCallbacks = m_voClosedCallbacks;
    if (m_bDeleteOnClose)
        m_voClosedCallbacks = oSCallbackVector();
    // A callback may close the menu again, so passes form a stack in which each points to the one
    // outside it. They are locals of Close, hence the outer pointer is put back when a pass ends.
    oPass.m_pOuter = m_pClosingPass;
    m_pClosingPass = &oPass;
    m_pOwner = nullptr;
    // A manager deletes the menu later; without one the deletion waits for
    // the callbacks, so that they can still reach the menu. A parent that
    // goes meanwhile leaves a queued sub-menu alone.
    bool bDeleteAfter = false;
    if (m_bDeleteOnClose && !m_bClosingQueued)
    {
        // Set before the deletion is asked for; the destructor, ClearRows and RemoveRow read it
        // and leave a queued menu alone.
        m_bClosingQueued = true;
        if (oGetUIWindowManagerCalls().m_pfnQueueDelete)
            DeleteLater();
        else
            bDeleteAfter = true;
    }
    oCLifeGuard oAlive(GetLifeAnchor());
    if (pParent)
        pParent->Close(true);
    // A menu gone meanwhile still tells its callbacks; only the menu's
    // pointer to the pass went with it.
    if (!oCallAllReentrant(oPass.m_oCallbacks, nullptr) || !oAlive.IsAlive())
        return;
    m_pClosingPass = oPass.m_pOuter;
    if (bDeleteAfter)
        DeleteLater();
}

void oCUIMenu::UnsubscribeClosedCallback(void* a_pObject, oFnCallback a_pfnFunction, intptr_t a_iOffset)
{
    // The member vector serves later closes, the passes those running now. Taken out of one alone,
    // the callback could still be called for an object that is gone.
    oUnsubscribeCallback(m_voClosedCallbacks, a_pObject, a_pfnFunction, a_iOffset);
    for (oSClosingPass* pPass = m_pClosingPass; pPass; pPass = pPass->m_pOuter)
        oUnsubscribeCallback(pPass->m_oCallbacks, a_pObject, a_pfnFunction, a_iOffset);
}

void oCUIMenu::CloseAll()
{
    oCUIMenu* pTop = this;
    // Parents are set by opening: a chain no longer than the menus that exist.
    for (uint32_t uDepth = 0; pTop->m_pParentMenu && uDepth < 4096; ++uDepth)
        pTop = pTop->m_pParentMenu;
    pTop->Close(true);
}

void oCUIMenu::PopupAt(oCUIDesktop* a_pDesktop, oCUIWindow* a_pOwner)
{
    if (!a_pDesktop)
        return;
    if (GetParent() != a_pDesktop)
        a_pDesktop->AddChild(this);
    m_pOwner = a_pOwner;
    int32_t iRootX = 0, iRootY = 0;
    a_pDesktop->GetRootPosition(iRootX, iRootY);
    // A float beyond the range of int32_t has no defined conversion, so far values stick to a
    // limit and one that is not finite becomes 0.
    const auto ToInt = [](float a_f) {
        return std::isfinite(a_f) ? a_f < -2.0e9f ? INT32_MIN : a_f > 2.0e9f ? INT32_MAX : static_cast<int32_t>(a_f) : 0;
    };
    SetPosition(ToInt(a_pDesktop->m_afMousePosition[0]), ToInt(a_pDesktop->m_afMousePosition[1]));
    if (m_iHighlight < 0 && m_vpRows.Count() != 0)
        SetHighlight(0);
    // The size has to be known before the menu is clamped to the desktop, and the position before
    // it is shown.
    UpdateSize();
    ClampToParent(false);
    PushModal(true);
}

// --- Events -----------------------------------------------------------------

void oCUIMenu::OnParentChanged()
{
    if (!m_pParent)
    {
        oCUIWindow::OnParentChanged();
        return;
    }
    // Sub-menus, down the rows, join the same desktop (the depth is bounded
    // by the menus that exist: a sub-menu already there is not walked again).
    // The tree's handlers may add, remove or destroy rows or delete this
    // menu: a row gone is passed over, one added waits.
    (void)oWalkLifeGuarded(
        m_vpRows.Data(), m_vpRows.Count(), GetLifeAnchor(),
        [](oSUIMenuItem& a_rRow) -> const oCLifeAnchor& { return a_rRow.m_oPlace; },
        [this](oSUIMenuItem& a_rRow) {
            if (a_rRow.m_pSubMenu && m_pDesktop && a_rRow.m_pSubMenu->GetParent() != m_pDesktop)
                m_pDesktop->AddChild(a_rRow.m_pSubMenu);
        }); // the last step: nothing follows
}

void oCUIMenu::OnVisibilityChanged()
{
    if (IsVisible())
    {
        // Rows may have changed while the menu was hidden, so the size is taken anew. The chosen
        // row is forgotten at the next showing, not at the close, so it can still be asked for
        // once the menu has closed.
        UpdateSize();
        SetChosen(nullptr);
    }
}

void oCUIMenu::OnFocusLost(oCUIWindow* a_pNewFocus)
{
    oCUIWindow::OnFocusLost(a_pNewFocus);
    if (!IsVisible())
        return;
    // The focus going into a sub-menu of one of the rows keeps the menu.
    for (const oSUIMenuItem* pRow : m_vpRows)
        if (pRow->m_pSubMenu && pRow->m_pSubMenu == a_pNewFocus)
            return;
    if (m_pParentMenu)
    {
        if (a_pNewFocus == m_pParentMenu)
            return;
        // The parent is read and this menu hidden before the parent closes: a further focus loss
        // reported during that close stops at the visibility test above.
        oCUIMenu* pParent = m_pParentMenu;
        SetVisible(false, true);
        pParent->Close(true);
        return;
    }
    Close(true);
}

// The order matters: the scroll bar gets the mouse first, then the base class, and only if the
// menu outlives that and is still shown do wheel, highlight, click and delayed sub-menu follow.
void oCUIMenu::DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse)
{
    // The wheel is the menu's own (whole lines), not the area's.
    oSUIMouseState oBarMouse = a_rMouse;
    oBarMouse.m_iWheel = 0;
    if (m_oScrollArea.HandleMouse(a_iX, a_iY, oBarMouse))
        return;
    oCUIWindowHold oHold(*this);
    oCUIWindow::DispatchMouse(a_iX, a_iY, a_rMouse);
    if (!oHold.Stands() || !IsVisible())
        return;
    const int64_t iLine = GetLineHeight();
    if (a_rMouse.m_iWheel != 0)
    {
        int64_t iShown = 0;
        for (const oSUIMenuItem* pRow : m_vpRows)
            iShown += Matches(*pRow) ? 1 : 0;
        const int64_t iClient = int64_t(m_iHeight) - m_aiSpacings[SideTop] - m_aiSpacings[SideBottom];
        const int64_t iOverflow = iClient - iLine * iShown;
        // A quarter of what does not fit, in whole lines from 1 to 12. With a line of 20, 30 rows
        // and a client height of 400 the overflow is -200, so -200 / -4 / 20 gives 2 lines, a step
        // of 40, and the offset is held between -200 and 0.
        const int64_t iLines = std::clamp<int64_t>(iOverflow / -4 / iLine, 1, 12);
        const int64_t iStep = iLine * iLines;
        // Rows that fit do not scroll.
        const int64_t iLowest = iOverflow < 0 ? iOverflow : 0;
        if (a_rMouse.m_iWheel < 0)
        {
            m_iScrollY = MenuClampToInt(std::max<int64_t>(int64_t(m_iScrollY) - iStep, iLowest));
            // Shifting the remembered mouse makes the test below see a move, so the highlight is
            // looked up again although the mouse stands still.
            m_iLastMouseY = MenuClampToInt(int64_t(m_iLastMouseY) - iLine);
        }
        else
        {
            m_iScrollY = MenuClampToInt(std::min<int64_t>(int64_t(m_iScrollY) + iStep, 0));
            m_iLastMouseY = MenuClampToInt(int64_t(m_iLastMouseY) + iLine);
        }
    }
    if (a_iX != m_iLastMouseX || a_iY != m_iLastMouseY)
    {
        m_iLastMouseX = a_iX;
        m_iLastMouseY = a_iY;
        // Finds the first shown row whose bottom lies below the mouse: with a line of 20 and no
        // filter, y 45 passes the bottoms 20 and 40 and stops at 60, the third shown row. Below
        // the last row the highlight stays.
        int64_t iBottom = m_sFilter.Length() != 0 ? iLine : 0;
        for (uint32_t i = 0; i < m_vpRows.Count(); ++i)
        {
            if (!Matches(*m_vpRows[i]))
                continue;
            iBottom += iLine;
            if (iBottom > a_iY)
            {
                SetHighlight(int32_t(i));
                break;
            }
        }
    }
    const oSUIMouseButton& rLeft = a_rMouse.m_aButtons[oSUIMouseState::Left];
    if (rLeft.m_bPressed)
    {
        m_bPressed = true;
        return;
    }
    // A release counts only after a press seen here, so a button pressed elsewhere and let go over
    // the menu chooses nothing. A row with a sub-menu opens it and keeps the menu; otherwise the
    // whole chain closes, even where no row could run.
    if (rLeft.m_bReleased && m_bPressed)
    {
        m_bPressed = false;
        if (IsRunnable(m_iHighlight))
        {
            if (m_vpRows[uint32_t(m_iHighlight)]->m_pSubMenu)
            {
                OpenSubMenu(false);
                return;
            }
            if (!Run())
                return;
        }
        CloseAll();
        return;
    }
    if (m_dHighlightTime != 0.0 && oGetUITime() - m_dHighlightTime > kdSubMenuDelay && IsRunnable(m_iHighlight) &&
        m_vpRows[uint32_t(m_iHighlight)]->m_pSubMenu)
    {
        OpenSubMenu(true);
        // Zero stops the clock, so the delay opens a sub-menu once per highlight.
        m_dHighlightTime = 0.0;
    }
}

void oCUIMenu::OnKey(oSUIKeyEvent& a_rEvent)
{
    if (a_rEvent.m_bHandled)
        return;
    const int32_t iCount = static_cast<int32_t>(m_vpRows.Count());
    // Commands are taken from events that carry no character and have m_bDown false; events with a
    // character go to the filter below.
    if (a_rEvent.m_uChar == 0 && a_rEvent.m_uCharCode == 0 && !a_rEvent.m_bDown)
    {
        switch (a_rEvent.m_uKey)
        {
        case oUIKey_Up:
            a_rEvent.m_bStop = true;
            for (int32_t i = m_iHighlight - 1; m_iHighlight > 0 && i >= 0; --i)
                if (Matches(*m_vpRows[uint32_t(i)]) && !m_vpRows[uint32_t(i)]->m_bHeader)
                {
                    SetHighlight(i);
                    break;
                }
            return;
        case oUIKey_Down:
            a_rEvent.m_bStop = true;
            for (int32_t i = (m_iHighlight < 0 ? -1 : m_iHighlight) + 1; i < iCount; ++i)
                if (Matches(*m_vpRows[uint32_t(i)]) && !m_vpRows[uint32_t(i)]->m_bHeader)
                {
                    SetHighlight(i);
                    break;
                }
            return;
        case oUIKey_Left:
            a_rEvent.m_bStop = true;
            if (m_pParentMenu && m_pParentMenu->m_pOpenSubMenu == this)
                m_pParentMenu->CloseSubMenu();
            return;
        case oUIKey_Right:
            a_rEvent.m_bStop = true;
            if (IsRunnable(m_iHighlight) && m_vpRows[uint32_t(m_iHighlight)]->m_pSubMenu)
                OpenSubMenu(true);
            return;
        case oUIKey_Escape:
            a_rEvent.m_bStop = true;
            CloseAll();
            return;
        case oUIKey_Return:
            a_rEvent.m_bStop = true;
            // CloseAll may run only while the menu exists, which is what Run reports. A row with a
            // sub-menu is run here too, not opened; the Right key opens it.
            if (IsRunnable(m_iHighlight) && Run())
                CloseAll();
            return;
        case oUIKey_Backspace:
            a_rEvent.m_bStop = true;
            if (m_sFilter.Length() != 0)
            {
                if (oUIIsKeyHeld(oUIKey_Ctrl) || oUIIsKeyHeld(oUIKey_Shift))
                    m_sFilter.Reset();
                else
                    m_sFilter.Truncate(m_sFilter.Length() - 1);
                m_iScrollX = m_iScrollY = 0;
                LayoutAfterFilter();
            }
            return;
        default:
            return;
        }
    }
    if (a_rEvent.m_uChar != 0)
    {
        const oSUILabelTextCalls& rText = oGetUILabelTextCalls();
        const float fAdvance = rText.m_pfnGetGlyphAdvance ? rText.m_pfnGetGlyphAdvance(GetFont(), a_rEvent.m_uChar) : 0.0f;
        // A character without width in the menu's font is not added to the filter, and without an
        // advance call typing does not filter at all.
        if (std::isfinite(fAdvance) && fAdvance > 0.0f)
        {
            a_rEvent.m_bStop = true;
            m_sFilter.AppendChar(static_cast<char>(a_rEvent.m_uChar));
            m_iScrollX = m_iScrollY = 0;
            LayoutAfterFilter();
        }
    }
}

// --- Drawing ----------------------------------------------------------------

void oCUIMenu::Render(oIUIDrawer& a_rDrawer)
{
    oCUIWindowHold oHold(*this);
    oCUIWindow::Render(a_rDrawer);
    // The hold is asked first, as the base class's pass may have ended the menu. The bar comes
    // after that pass, so it lies over the rows.
    if (!oHold.Stands() || a_rDrawer.m_aiClipRect[2] < 1 || a_rDrawer.m_aiClipRect[3] < 1 ||
        (m_pRenderView && m_pRenderView != a_rDrawer.m_pRenderView))
        return;
    const int64_t iClient = int64_t(m_iHeight) - m_aiSpacings[SideTop] - m_aiSpacings[SideBottom];
    if (iClient < m_oScrollArea.m_iContentHeight)
        m_oScrollArea.DrawBar(a_rDrawer);
}

void oCUIMenu::Draw(oIUIDrawer& a_rDrawer)
{
    const float fAlpha = GetEffectiveAlpha();
    DrawFrame(*this, fAlpha, a_rDrawer, 0);
    const int64_t iLine = GetLineHeight();
    const int32_t iLeft = m_aiSpacings[SideLeft], iTop = m_aiSpacings[SideTop];
    const int32_t iClientRight = GetClientRight();
    const oSUIWindowResourceCalls& rResources = oGetUIWindowResourceCalls();
    void* pArrow = rResources.m_pfnFindTexture ? rResources.m_pfnFindTexture("Editor/Icon/16-arrow-right.png") : nullptr;
    int64_t iShown = 0;
    for (uint32_t i = 0; i < m_vpRows.Count(); ++i)
    {
        const oSUIMenuItem& rRow = *m_vpRows[i];
        if (!Matches(rRow))
            continue;
        // Rows the filter hides take no place, hence iShown and not i. With a top of 5, a line of
        // 20, a filter and a scroll of -20, the third shown row starts at 5 + 20 + 40 - 20 = 45.
        const int64_t iRowTop = int64_t(iTop) + (m_sFilter.Length() != 0 ? iLine : 0) + iShown * iLine + m_iScrollY;
        ++iShown;
        const int32_t iY = MenuClampToInt(iRowTop);
        const int32_t iX = MenuClampToInt(int64_t(iLeft) + rRow.m_iIndent);
        const int32_t iWidth = MenuClampToInt(int64_t(iClientRight) - iX);
        const int32_t iHeight = static_cast<int32_t>(iLine);
        if (rRow.m_bHeader)
            a_rDrawer.FillRectangle(iX, iY, iWidth, iHeight, oCColor(0.7f, 0.9f, 0.9f, 1.0f));
        else if (int32_t(i) == m_iHighlight)
            a_rDrawer.FillRectangle(iX, iY, iWidth, iHeight, oCColor(0.7f, 0.7f, 1.0f, 1.0f));
        if (rRow.m_pSubMenu && pArrow)
            a_rDrawer.DrawTexture(pArrow, MenuClampToInt(int64_t(iClientRight) - iLine), iY, iHeight, iHeight,
                                  oCColor(1.0f, 1.0f, 1.0f, fAlpha));
        int32_t iTextX = iX;
        if (rRow.m_pIcon)
        {
            a_rDrawer.DrawTexture(rRow.m_pIcon, iX, MenuClampToInt(iRowTop + (iLine - rRow.m_iIconSize) / 2),
                                  rRow.m_iIconSize, rRow.m_iIconSize, rRow.m_oIconColor);
            iTextX = MenuClampToInt(int64_t(iX) + rRow.m_iIconSize + 2);
        }
        const oCColor oText = rRow.m_bDisabled ? oCColor(0.25f, 0.25f, 0.25f, fAlpha)
                                               : oCColor(m_oTextColor.m_fR, m_oTextColor.m_fG, m_oTextColor.m_fB, fAlpha);
        a_rDrawer.DrawTextInBox(rRow.m_sText.GetText(), iTextX, iY, MenuClampToInt(int64_t(iClientRight) - iTextX),
                                iHeight, 0, 1, oText, GetFont(), 1.0f, false, nullptr);
        // The corner mark tells that the row has a tooltip, since ShowRowTooltip shows this same
        // second text.
        if (rRow.m_sSecondText.Length() != 0)
        {
            const int32_t iMarkY = MenuClampToInt(iRowTop + iLine - 2);
            const oCColor oBlue(0.0f, 0.0f, 1.0f, 1.0f);
            a_rDrawer.DrawLineSegment(iTextX, iMarkY, iTextX, iMarkY - 5, 1.0f, oBlue);
            a_rDrawer.DrawLineSegment(iTextX, iMarkY, iTextX + 5, iMarkY, 1.0f, oBlue);
        }
    }
    // Drawn after the rows, so that rows scrolled up pass beneath the filter line.
    if (m_sFilter.Length() != 0)
    {
        const int32_t iWidth = iClientRight - iLeft;
        a_rDrawer.FillRectangle(iLeft, iTop, iWidth, int32_t(iLine), oCColor(1.0f, 1.0f, 0.0f, 1.0f));
        const oCColor oBlack(0.0f, 0.0f, 0.0f, 1.0f);
        const int32_t iBottom = MenuClampToInt(int64_t(iTop) + iLine);
        a_rDrawer.DrawLineSegment(iLeft, iTop, iLeft + iWidth, iTop, 1.0f, oBlack);
        a_rDrawer.DrawLineSegment(iLeft, iBottom, iLeft + iWidth, iBottom, 1.0f, oBlack);
        a_rDrawer.DrawLineSegment(iLeft, iTop, iLeft, iBottom, 1.0f, oBlack);
        a_rDrawer.DrawLineSegment(iLeft + iWidth, iTop, iLeft + iWidth, iBottom, 1.0f, oBlack);
        const std::string sLine = std::string("Filter:") + m_sFilter.GetText();
        a_rDrawer.DrawTextInBox(sLine.c_str(), iLeft, iTop, iWidth, int32_t(iLine), 0, 1,
                                oCColor(0.0f, 0.0f, 1.0f, 1.0f), GetFont(), 1.0f, false, nullptr);
    }
    // Refreshes the extents the scroll area works from, so they fit the rows as just drawn.
    m_oScrollArea.m_iContentWidth = iClientRight - iLeft;
    m_oScrollArea.m_iContentHeight = MenuClampToInt(iShown * iLine);
}
