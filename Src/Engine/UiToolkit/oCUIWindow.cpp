#include "Engine/UiToolkit/oCUIWindow.h"

#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIPictureButton.h"
#include "Engine/UiToolkit/oIUILayouter.h"
#include "Engine/UiToolkit/oIUIWindowUpdater.h"
#include "Engine/UiToolkit/oUIExtent.h"
#include "Engine/UiToolkit/oUILayouters.h"
#include "Kernel/Diagnostics/oAssertion.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <new>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace
{
constinit oFnUIWindowForget s_pfnUIWindowForget = nullptr;
constinit oSUIWindowManagerCalls s_oUIManagerCalls{};
constinit oSUIWindowResourceCalls s_oUIResourceCalls{};
// Counts changes of any window's rectangle or child list: a parent's hit
// grid is good while the count is the one it was built at.
constinit uint64_t s_uUIGeometryEpoch = 1;
constinit uint32_t s_uUIHitIndexMinChildren = 16;
constinit oSUIWindowInputState s_oUIInputState{};
// Desktop propagations running (a handler of one may start another).
constinit uint32_t s_uUIDesktopWalks = 0;

struct oSUIDesktopWalkCount
{
    oSUIDesktopWalkCount() { ++s_uUIDesktopWalks; }
    ~oSUIDesktopWalkCount() { --s_uUIDesktopWalks; }
    oSUIDesktopWalkCount(const oSUIDesktopWalkCount&) = delete;
    oSUIDesktopWalkCount& operator=(const oSUIDesktopWalkCount&) = delete;
};

// A window linked or moved while a desktop propagation runs (the walks
// running pass over it), guarded by its life.
struct oSUIDesktopDue
{
    oSUIDesktopDue(oCUIWindow* a_pWindow, const oCLifeAnchor& a_rLife) : m_pWindow(a_pWindow), m_oAlive(a_rLife) {}
    oCUIWindow* m_pWindow;
    oCLifeGuard m_oAlive;
};

// The outermost propagation's list of such windows while it runs (made by
// the first one noted), else null.
constinit std::optional<std::deque<oSUIDesktopDue>>* s_pUIDesktopDue = nullptr;

// The child's coordinates of a point given in its parent's client area;
// false when they do not fit in 32 bits (then the point is outside it).
bool ChildPoint(const oCUIWindow& a_rChild, int64_t a_iX, int64_t a_iY, int32_t& a_riX, int32_t& a_riY)
{
    const int64_t iX = a_iX - a_rChild.m_iX, iY = a_iY - a_rChild.m_iY;
    if (iX < INT32_MIN || iX > INT32_MAX || iY < INT32_MIN || iY > INT32_MAX)
        return false;
    a_riX = int32_t(iX);
    a_riY = int32_t(iY);
    return true;
}

// Sums and corners past the 32-bit range are cut to it (rectangles come
// from data).
int32_t ClampToInt32(int64_t a_iValue)
{
    return a_iValue < INT32_MIN ? INT32_MIN : a_iValue > INT32_MAX ? INT32_MAX : int32_t(a_iValue);
}

// Toward zero; NaN gives 0 and values past the range its nearest end.
int32_t oTruncateToInt32(float a_f)
{
    if (!(a_f == a_f))
        return 0;
    if (a_f >= 2147483647.0f)
        return INT32_MAX;
    if (a_f <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(a_f);
}

// A point in a window's coordinates moved into its client area.
int32_t ClientCoordinate(int32_t a_iValue, int32_t a_iInset, int32_t a_iScroll)
{
    const int64_t iValue = int64_t(a_iValue) - a_iInset - a_iScroll;
    return static_cast<int32_t>(iValue < INT32_MIN ? INT32_MIN : iValue > INT32_MAX ? INT32_MAX : iValue);
}

int64_t ParentClientWidth(const oCUIWindow& a_rParent)
{
    return int64_t(a_rParent.m_iWidth) - a_rParent.m_aiSpacings[oCUIWindow::SideLeft] -
           a_rParent.m_aiSpacings[oCUIWindow::SideRight];
}

int64_t ParentClientHeight(const oCUIWindow& a_rParent)
{
    return int64_t(a_rParent.m_iHeight) - a_rParent.m_aiSpacings[oCUIWindow::SideTop] -
           a_rParent.m_aiSpacings[oCUIWindow::SideBottom];
}

// The entry blocks of a thread's finished window walks, for its next ones: a
// frame's drawing and a mouse step walk the same windows every time, where a
// block per walk cost more than the walk. Walks nest (a handler walks again,
// the drawing goes down the tree), so several blocks are kept; a walk takes
// the smallest that fits. The blocks are raw memory: no entry outlives its
// walk.
//
// Trees are also walked while the thread ends (windows owned by statics and
// thread objects close then), after the thread's own objects may have been
// destroyed: so the store has no destructor and stays usable to the end,
// and a closer destroyed with the thread's objects frees what it keeps and
// closes it; a closed store keeps nothing (each walk then allocates).
struct oSUIWalkBlocks
{
    struct oSBlock
    {
        void* m_pMemory;
        uint32_t m_uCapacity;
    };
    static constexpr uint32_t kuKept = 16;

    oSBlock Take(uint32_t a_uCount, size_t a_uEntrySize)
    {
        uint32_t uBest = m_uKept;
        for (uint32_t u = 0; u < m_uKept; ++u)
            if (m_aKept[u].m_uCapacity >= a_uCount &&
                (uBest == m_uKept || m_aKept[u].m_uCapacity < m_aKept[uBest].m_uCapacity))
                uBest = u;
        if (uBest != m_uKept)
        {
            const oSBlock oBlock = m_aKept[uBest];
            m_aKept[uBest] = m_aKept[--m_uKept];
            return oBlock;
        }
        // Room to grow by half, so that a walk that gains a few windows
        // each frame does not allocate each frame.
        const uint32_t uCapacity = a_uCount <= UINT32_MAX / 3 * 2 ? a_uCount + a_uCount / 2 : a_uCount;
        return oSBlock{::operator new(size_t(uCapacity) * a_uEntrySize), uCapacity};
    }

    // Keeps the block, or frees it (a closed store; a full one keeps its
    // largest blocks).
    void GiveBack(const oSBlock& a_rBlock);

    // Frees every kept block and keeps none from now on.
    void Close()
    {
        for (uint32_t u = 0; u < m_uKept; ++u)
            ::operator delete(m_aKept[u].m_pMemory);
        m_uKept = 0;
        m_bClosed = true;
    }

    oSBlock m_aKept[kuKept];
    uint32_t m_uKept;
    bool m_bClosed;
    bool m_bCloserArmed; // the closer stands for this thread
};
static_assert(std::is_trivially_destructible_v<oSUIWalkBlocks>, "the store outlives the thread's objects");

constinit thread_local oSUIWalkBlocks t_oUIWalkBlocks{};

struct oSUIWalkBlocksCloser
{
    ~oSUIWalkBlocksCloser() { t_oUIWalkBlocks.Close(); }
    bool m_bArmed = false;
};

thread_local oSUIWalkBlocksCloser t_oUIWalkBlocksCloser;

void oSUIWalkBlocks::GiveBack(const oSBlock& a_rBlock)
{
    if (m_bClosed)
    {
        ::operator delete(a_rBlock.m_pMemory);
        return;
    }
    if (!m_bCloserArmed)
    {
        // Builds the thread's closer, which frees the blocks at the end.
        t_oUIWalkBlocksCloser.m_bArmed = true;
        m_bCloserArmed = true;
    }
    if (m_uKept < kuKept)
    {
        m_aKept[m_uKept++] = a_rBlock;
        return;
    }
    // Full: the smallest block goes.
    uint32_t uSmallest = 0;
    for (uint32_t u = 1; u < m_uKept; ++u)
        if (m_aKept[u].m_uCapacity < m_aKept[uSmallest].m_uCapacity)
            uSmallest = u;
    if (m_aKept[uSmallest].m_uCapacity >= a_rBlock.m_uCapacity)
    {
        ::operator delete(a_rBlock.m_pMemory);
        return;
    }
    ::operator delete(m_aKept[uSmallest].m_pMemory);
    m_aKept[uSmallest] = a_rBlock;
}
} // namespace

void oCUIWindowWalk::TakeBlock()
{
    const oSUIWalkBlocks::oSBlock oBlock = t_oUIWalkBlocks.Take(m_uCount, sizeof(oSEntry));
    m_pEntries = static_cast<oSEntry*>(oBlock.m_pMemory);
    m_uCapacity = oBlock.m_uCapacity;
}

oCUIWindowWalk::~oCUIWindowWalk()
{
    if (!m_pEntries)
        return;
    for (uint32_t u = 0; u < m_uCount; ++u)
        m_pEntries[u].~oSEntry();
    t_oUIWalkBlocks.GiveBack(oSUIWalkBlocks::oSBlock{m_pEntries, m_uCapacity});
}

oCUIWindowWalk::oCUIWindowWalk(const oCUIWindow& a_rRoot, oEUIWalk a_eOf) : m_oRootAlive(a_rRoot.m_oLife)
{
    if (a_eOf == oEUIWalk::ChildrenLastFirst)
    {
        for (const oCUIWindow* pChild = a_rRoot.GetLastChild(); pChild; pChild = pChild->GetPreviousSibling())
            ++m_uCount;
        if (m_uCount == 0)
            return;
        TakeBlock();
        uint32_t u = 0;
        for (oCUIWindow* pChild = a_rRoot.GetLastChild(); pChild; pChild = pChild->GetPreviousSibling())
        {
            new (&m_pEntries[u]) oSEntry{pChild, u + 1, NotStarted, oCLifeGuard(pChild->m_oPlace)};
            ++u;
        }
        return;
    }
    const bool bSubtree = a_eOf == oEUIWalk::Subtree;
    // Pre-order without recursion (trees from data may be deep): first the
    // count, then the entries, each guarding its window's place.
    const auto fnAfter = [&a_rRoot](const oCUIWindow* a_pWindow)
    {
        while (a_pWindow != &a_rRoot && !a_pWindow->GetNextSibling())
            a_pWindow = a_pWindow->m_pParent;
        return a_pWindow == &a_rRoot ? nullptr : a_pWindow->GetNextSibling();
    };
    const auto fnNext = [&](const oCUIWindow* a_pWindow)
    {
        oCUIWindow* pChild = bSubtree ? a_pWindow->GetFirstChild() : nullptr;
        return pChild ? pChild : fnAfter(a_pWindow);
    };
    for (const oCUIWindow* pWindow = a_rRoot.GetFirstChild(); pWindow; pWindow = fnNext(pWindow))
        ++m_uCount;
    if (m_uCount == 0)
        return;
    TakeBlock();
    // The same order again; an entry's subtree ends when the walk climbs
    // past it (the parents' indices lead back up).
    uint32_t u = 0;
    uint32_t uParent = NotStarted;
    for (oCUIWindow* pWindow = a_rRoot.GetFirstChild(); pWindow;)
    {
        new (&m_pEntries[u]) oSEntry{pWindow, u + 1, uParent, oCLifeGuard(pWindow->m_oPlace)};
        uint32_t uOpen = u++;
        if (bSubtree && pWindow->GetFirstChild())
        {
            uParent = uOpen;
            pWindow = pWindow->GetFirstChild();
            continue;
        }
        while (uOpen != NotStarted && !m_pEntries[uOpen].m_pWindow->GetNextSibling())
        {
            uOpen = m_pEntries[uOpen].m_uParent;
            if (uOpen != NotStarted)
                m_pEntries[uOpen].m_uEnd = u;
        }
        if (uOpen == NotStarted)
            break;
        pWindow = m_pEntries[uOpen].m_pWindow->GetNextSibling();
        uParent = m_pEntries[uOpen].m_uParent;
    }
    oASSERT(u == m_uCount, "the tree changed while a walk took it");
}

bool oCUIWindowWalk::IsInPlace(uint32_t a_uEntry) const
{
    // Its own place and every place above it, short of the root.
    for (uint32_t u = a_uEntry; u != NotStarted; u = m_pEntries[u].m_uParent)
        if (!m_pEntries[u].m_oPlace.IsAlive())
            return false;
    return true;
}

oCUIWindow* oCUIWindowWalk::Current() const
{
    if (!IsRootAlive() || m_uCurrent >= m_uCount || !IsInPlace(m_uCurrent))
        return nullptr;
    return m_pEntries[m_uCurrent].m_pWindow;
}

oCUIWindow* oCUIWindowWalk::Next(bool a_bDescend)
{
    if (!IsRootAlive())
    {
        m_uCurrent = m_uCount;
        return nullptr;
    }
    uint32_t u = 0;
    if (m_uCurrent >= m_uCount)
        u = m_uCurrent == NotStarted ? 0 : m_uCount;
    else if (a_bDescend && IsInPlace(m_uCurrent))
        u = m_uCurrent + 1; // its first child, if it had any (else the same as its end)
    else
        u = m_pEntries[m_uCurrent].m_uEnd;
    while (u < m_uCount && !IsInPlace(u))
        u = m_pEntries[u].m_uEnd;
    m_uCurrent = u;
    return u < m_uCount ? m_pEntries[u].m_pWindow : nullptr;
}

oCUIWindowHold::oCUIWindowHold(const oCUIWindow& a_rWindow)
    : m_rWindow(a_rWindow), m_rTop(TopOf(a_rWindow)), m_oAlive(a_rWindow.m_oLife), m_oTopAlive(m_rTop.m_oLife),
      m_oNoClose(a_rWindow.m_oCloses)
{
}

const oCUIWindow& oCUIWindowHold::TopOf(const oCUIWindow& a_rWindow)
{
    const oCUIWindow* pTop = &a_rWindow;
    while (pTop->m_pParent)
        pTop = pTop->m_pParent;
    return *pTop;
}

bool oCUIWindowHold::Stands() const
{
    return m_oAlive.IsAlive() && m_oTopAlive.IsAlive() && m_oNoClose.IsAlive() && &TopOf(m_rWindow) == &m_rTop;
}

// The grid of a parent's children: their rectangles in list order, and per
// cell of a uniform grid over the rectangles' bounds the children whose
// rectangle meets the cell, in list order. A point (x, y) is in a child's
// rectangle when x - X is in 1..W and y - Y in 1..H, as HitTest has it.
struct oCUIWindow::oSHitIndex
{
    struct oSChild
    {
        // The rectangle (width and height above 0): the points x with
        // x - X in 1..W.
        int32_t m_iX, m_iY, m_iWidth, m_iHeight;
        oCUIWindow* m_pWindow;

        int64_t Right() const { return int64_t(m_iX) + m_iWidth; }
        int64_t Bottom() const { return int64_t(m_iY) + m_iHeight; }
        bool Holds(int64_t a_iX, int64_t a_iY) const
        {
            return uint64_t(a_iX - m_iX - 1) < uint64_t(m_iWidth) && uint64_t(a_iY - m_iY - 1) < uint64_t(m_iHeight);
        }
    };
    // The epoch of the last search without the grid, and of the grid.
    uint64_t m_uSearchedEpoch = 0;
    uint64_t m_uBuiltEpoch = 0;
    bool m_bUsable = false;
    int64_t m_iLeft = 0, m_iTop = 0; // the bounds' corner, outside the first points
    int64_t m_iWidth = 1, m_iHeight = 1;
    uint32_t m_uColumns = 1, m_uRows = 1;
    std::vector<oSChild> m_vChildren;
    std::vector<uint32_t> m_vCellStarts; // per cell, then one past the last
    std::vector<uint32_t> m_vEntries;    // child indices

    double m_dColumnScale = 1.0, m_dRowScale = 1.0; // cells per unit

    // The cell column of a point's x in (left, left + width], clamped. Any
    // non-decreasing function of x would do: children are filed and points
    // looked up through the same one, so a point of a child's rectangle
    // falls in a cell the child is filed in.
    uint32_t Column(int64_t a_iX) const { return Cell(double(a_iX - m_iLeft - 1) * m_dColumnScale, m_uColumns); }
    uint32_t Row(int64_t a_iY) const { return Cell(double(a_iY - m_iTop - 1) * m_dRowScale, m_uRows); }
    static uint32_t Cell(double a_dCell, uint32_t a_uCount)
    {
        return a_dCell < 0.0 ? 0u : a_dCell >= double(a_uCount) ? a_uCount - 1 : uint32_t(a_dCell);
    }

    void Build(const oCUIWindow& a_rParent)
    {
        m_vChildren.clear();
        m_bUsable = false;
        int64_t iLeft = INT64_MAX, iTop = INT64_MAX, iRight = INT64_MIN, iBottom = INT64_MIN;
        int64_t iSumWidth = 0, iSumHeight = 0;
        for (oCUIWindow* pChild : a_rParent.GetChildren())
        {
            // A child of no area is never hit.
            if (pChild->m_iWidth <= 0 || pChild->m_iHeight <= 0)
                continue;
            const oSChild oChild{pChild->m_iX, pChild->m_iY, pChild->m_iWidth, pChild->m_iHeight, pChild};
            m_vChildren.push_back(oChild);
            iLeft = oChild.m_iX < iLeft ? oChild.m_iX : iLeft;
            iTop = oChild.m_iY < iTop ? oChild.m_iY : iTop;
            iRight = oChild.Right() > iRight ? oChild.Right() : iRight;
            iBottom = oChild.Bottom() > iBottom ? oChild.Bottom() : iBottom;
            iSumWidth += pChild->m_iWidth;
            iSumHeight += pChild->m_iHeight;
        }
        const uint32_t uCount = uint32_t(m_vChildren.size());
        m_vCellStarts.assign(2, 0);
        m_vEntries.clear();
        m_uColumns = m_uRows = 1;
        m_iLeft = m_iTop = 0;
        m_iWidth = m_iHeight = 1;
        m_dColumnScale = m_dRowScale = 1.0;
        m_bUsable = true;
        if (uCount == 0)
            return;
        m_iLeft = iLeft;
        m_iTop = iTop;
        m_iWidth = iRight - iLeft;
        m_iHeight = iBottom - iTop;
        // About one cell per average child in each direction, at most 256 by
        // 256 and not many more cells than children.
        const auto Cells = [uCount](int64_t a_iExtent, int64_t a_iSum)
        {
            const int64_t iAverage = a_iSum / int64_t(uCount) > 0 ? a_iSum / int64_t(uCount) : 1;
            const int64_t iCells = a_iExtent / iAverage;
            return uint32_t(iCells < 1 ? 1 : iCells > 256 ? 256 : iCells);
        };
        m_uColumns = Cells(m_iWidth, iSumWidth);
        m_uRows = Cells(m_iHeight, iSumHeight);
        while (uint64_t(m_uColumns) * m_uRows > 4u * uint64_t(uCount) + 16u)
        {
            if (m_uColumns >= m_uRows)
                m_uColumns = (m_uColumns + 1) / 2;
            else
                m_uRows = (m_uRows + 1) / 2;
        }
        // Two passes: the number of entries per cell, then the entries. A
        // grid whose children cover many cells each (large overlapping
        // windows) is not worth it: the search walks the list instead.
        m_dColumnScale = double(m_uColumns) / double(m_iWidth);
        m_dRowScale = double(m_uRows) / double(m_iHeight);
        const uint32_t uCells = m_uColumns * m_uRows;
        m_vCellStarts.assign(uCells + 1, 0);
        uint64_t uEntries = 0;
        for (const oSChild& rChild : m_vChildren)
        {
            const uint32_t uC0 = Column(int64_t(rChild.m_iX) + 1), uC1 = Column(rChild.Right());
            const uint32_t uR0 = Row(int64_t(rChild.m_iY) + 1), uR1 = Row(rChild.Bottom());
            uEntries += uint64_t(uC1 - uC0 + 1) * (uR1 - uR0 + 1);
            if (uEntries > 8u * uint64_t(uCount) + uCells)
            {
                m_bUsable = false;
                return;
            }
            for (uint32_t uR = uR0; uR <= uR1; ++uR)
                for (uint32_t uC = uC0; uC <= uC1; ++uC)
                    ++m_vCellStarts[uR * m_uColumns + uC + 1];
        }
        for (uint32_t i = 0; i < uCells; ++i)
            m_vCellStarts[i + 1] += m_vCellStarts[i];
        m_vEntries.assign(size_t(uEntries), 0);
        std::vector<uint32_t> vFill(m_vCellStarts.begin(), m_vCellStarts.end() - 1);
        for (uint32_t uIndex = 0; uIndex < uCount; ++uIndex)
        {
            const oSChild& rChild = m_vChildren[uIndex];
            const uint32_t uC0 = Column(int64_t(rChild.m_iX) + 1), uC1 = Column(rChild.Right());
            const uint32_t uR0 = Row(int64_t(rChild.m_iY) + 1), uR1 = Row(rChild.Bottom());
            for (uint32_t uR = uR0; uR <= uR1; ++uR)
                for (uint32_t uC = uC0; uC <= uC1; ++uC)
                    m_vEntries[vFill[uR * m_uColumns + uC]++] = uIndex;
        }
    }
};

oFnUIWindowForget oSetUIWindowForget(oFnUIWindowForget a_pfnForget)
{
    const oFnUIWindowForget pfnPrevious = s_pfnUIWindowForget;
    s_pfnUIWindowForget = a_pfnForget;
    return pfnPrevious;
}

void oSetUIWindowManagerCalls(const oSUIWindowManagerCalls* a_pCalls)
{
    s_oUIManagerCalls = a_pCalls ? *a_pCalls : oSUIWindowManagerCalls{};
}

const oSUIWindowManagerCalls& oGetUIWindowManagerCalls() { return s_oUIManagerCalls; }

void oSetUIWindowResourceCalls(const oSUIWindowResourceCalls* a_pCalls)
{
    s_oUIResourceCalls = a_pCalls ? *a_pCalls : oSUIWindowResourceCalls{};
}

const oSUIWindowResourceCalls& oGetUIWindowResourceCalls() { return s_oUIResourceCalls; }

void oSetUIWindowInputState(const oSUIWindowInputState* a_pState)
{
    s_oUIInputState = a_pState ? *a_pState : oSUIWindowInputState{};
}

const oSUIWindowInputState& oGetUIWindowInputState() { return s_oUIInputState; }

oCUIWindow::oCUIWindow() : m_pLayouter(&oGetUILayouters().m_oBoundChildren) {}

oCUIWindow::~oCUIWindow()
{
    BeginDestroy();
    // What the close below runs (layouts, visibility) calls none of this
    // window's delegates: they may be bound to the part of it already gone.
    for (oSCallback* pDelegate :
         {&m_aKeyDelegates[0], &m_aKeyDelegates[1], &m_oResizedDelegate, &m_oMouseDelegate, &m_oDragDropDelegate,
          &m_oFocusDelegate, &m_oCommandDelegate, &m_oTooltipDelegate, &m_oPopupCloseDelegate, &m_oShowHideDelegate,
          &m_oDrawDelegate, &m_oMovedDelegate})
        *pDelegate = oSCallback();
    // A window still in a tree is closed first: no parent keeps a freed child
    // (nor one a close handler destroyed before its Close could unlink it).
    if (m_pParent && !m_bClosing)
        Close();
    if (m_pParent)
        m_pParent->UnlinkChild(this);
    // A window deleted with its parent is forgotten here so that no pointer
    // of the manager outlives it.
    if (s_pfnUIWindowForget)
        s_pfnUIWindowForget(this, true);
    DetachUpdaters();
    UnregisterUpdate();
    StopAnimation();
    BindRenderView(nullptr);
    // The popup lives in another tree: whichever goes first tells the other.
    DropPopup();
    if (m_pPopupOwner && m_pPopupOwner->m_pPopup == this)
        m_pPopupOwner->m_pPopup = nullptr;
    m_pPopupOwner = nullptr;
    // Children are unlinked before they go, so none reaches back here; one
    // whose own destruction runs the handler that destroys this window is
    // only unlinked.
    while (oCUIWindow* pChild = GetFirstChild())
    {
        UnlinkChild(pChild);
        if (!pChild->m_bDestroying)
            delete pChild;
    }
    delete m_pHitIndex;
}

bool oCUIWindow::HasName(const char* a_pName) const
{
    if (!a_pName)
        return false;
    const size_t uLength = std::strlen(a_pName);
    return uLength == m_sName.Length() && std::memcmp(m_sName.GetText(), a_pName, uLength) == 0;
}

oCUIWindow* oCUIWindow::GetRoot() const
{
    if (!m_pParent)
        return nullptr;
    oCUIWindow* pRoot = m_pParent;
    while (pRoot->m_pParent)
        pRoot = pRoot->m_pParent;
    return pRoot;
}

bool oCUIWindow::IsAncestorOf(const oCUIWindow* a_pWindow) const
{
    for (const oCUIWindow* pWindow = a_pWindow ? a_pWindow->m_pParent : nullptr; pWindow; pWindow = pWindow->m_pParent)
        if (pWindow == this)
            return true;
    return false;
}

bool oCUIWindow::IsDescendantOf(const oCUIWindow* a_pWindow) const
{
    return a_pWindow && a_pWindow->IsAncestorOf(this);
}

oCUIDesktop* oCUIWindow::DesktopBelow(const oCUIWindow* a_pParent)
{
    if (!a_pParent)
        return nullptr;
    if (static_cast<const oCUIWindow*>(a_pParent->m_pDesktop) == a_pParent)
        return a_pParent->m_bDestroying ? nullptr : a_pParent->m_pDesktop;
    return a_pParent->m_pDesktop;
}

void oCUIWindow::SetDesktopOfTree(oCUIDesktop* a_pDesktop)
{
    if (s_pUIDesktopDue)
    {
        WalkDesktopOfTree(a_pDesktop);
        return;
    }
    // The outermost propagation: once its walk is over, each window linked
    // or moved meanwhile that lives is walked in full (this window may be
    // gone), first noted first; one noted again meanwhile is walked again.
    std::optional<std::deque<oSUIDesktopDue>> oDue;
    s_pUIDesktopDue = &oDue;
    WalkDesktopOfTree(a_pDesktop);
    if (oDue)
    {
        oSUIDesktopWalkCount oCount;
        std::deque<oSUIDesktopDue>& rdDue = *oDue;
        while (!rdDue.empty())
        {
            const oCLifeGuard& rAlive = rdDue.front().m_oAlive;
            oCUIWindow* pWindow = rAlive.IsAlive() ? rdDue.front().m_pWindow : nullptr;
            rdDue.pop_front();
            if (pWindow)
                pWindow->WalkDesktopOfTree(DesktopBelow(pWindow->m_pParent));
        }
    }
    s_pUIDesktopDue = nullptr;
}

void oCUIWindow::WalkDesktopOfTree(oCUIDesktop* a_pDesktop)
{
    // Pre-order without recursion (trees from data may be deep). This window
    // takes a_pDesktop; each window below takes the desktop its parent has
    // when the walk reaches it (a desktop's children take the desktop, none
    // once it is being destroyed): a walk that a handler's change overtook
    // only ever makes a window agree with its parent. A desktop below keeps
    // itself and its subtree. The outermost walk trusts a window that
    // already agrees to have its subtree agree too and does not descend;
    // one started by a handler descends fully (the walk running may have
    // left windows below partly changed). The change handlers may change
    // the tree; each change sees to the windows it touches:
    // - a window linked (added, or moved to another parent) has its own
    //   propagation from its new parent's desktop; as a window moved within
    //   its parent's list (brought to front, sorted), it left the walks
    //   running or was not in them, so it is also noted, for the outermost
    //   propagation to walk again once its walk is over (see
    //   SetDesktopOfTree);
    // - a window taken out has its own propagation to none (RemoveChild);
    // - the walk ends when this window goes;
    // - a window the walk loses while it lives on in another tree has that
    //   tree finished from its top (see fnFinishLost).
    const auto fnChange = [](oCUIWindow* a_pWindow, oCUIDesktop* a_pTo)
    {
        if (a_pWindow->m_pDesktop == a_pTo || a_pWindow->m_pDesktop == a_pWindow)
            return false;
        oCUIDesktop* pPrevious = a_pWindow->m_pDesktop;
        if (a_pWindow->m_pAnimationDesktop && a_pWindow->m_pAnimationDesktop != a_pTo)
            a_pWindow->StopAnimation();
        a_pWindow->m_pDesktop = a_pTo;
        a_pWindow->OnDesktopChanged(pPrevious);
        return true;
    };
    oSUIDesktopWalkCount oCount;
    oCLifeGuard oAlive(m_oLife);
    const bool bDesktop = m_pDesktop == this;
    const auto fnTop = [](oCUIWindow* a_pWindow)
    {
        while (a_pWindow->m_pParent)
            a_pWindow = a_pWindow->m_pParent;
        return a_pWindow;
    };
    // The window reached lives on but the walk lost it: a move that
    // propagates ran its own walk, but a window being destroyed is only
    // unlinked when its parent goes (or this window, rebuilt in its storage,
    // ends the walk) and keeps the windows below it the walk had not reached
    // yet. Its tree is finished from the top, which is on no desktop then (a
    // window being destroyed is never added). A tree on a desktop, or the
    // tree of this walk, had its own walk, or this one goes on.
    const auto fnFinishLost = [&](oCUIWindow* a_pWindow)
    {
        oCUIWindow* pTop = fnTop(a_pWindow);
        if (pTop->m_pDesktop != pTop && (!oAlive.IsAlive() || pTop != fnTop(this)))
            pTop->SetDesktopOfTree(nullptr);
    };
    const bool bPrune = s_uUIDesktopWalks == 1;
    if (bPrune && !bDesktop && m_pDesktop == a_pDesktop)
        return;
    // Built first: windows the root's handler links wait (they are noted).
    oCUIWindowWalk oWalk(*this, oEUIWalk::Subtree);
    if (!bDesktop)
        fnChange(this, a_pDesktop);
    if (!oAlive.IsAlive())
        return;
    bool bDescend = false;
    for (oCUIWindow* pWindow = oWalk.Next(false); pWindow; pWindow = oWalk.Next(bDescend))
    {
        oCLifeGuard oWindowAlive(pWindow->m_oLife);
        // The walk gives a window only while it is in its place: under the
        // parent it had.
        const bool bWindowChanged = fnChange(pWindow, DesktopBelow(pWindow->m_pParent));
        // Current() is null once the handler took the window away (or a
        // window above it).
        const oCUIWindow* pCurrent = oWalk.Current();
        if (!pCurrent && oWindowAlive.IsAlive())
            fnFinishLost(pWindow);
        bDescend = pCurrent && pCurrent->m_pDesktop != pCurrent && (bWindowChanged || !bPrune);
    }
}

void oCUIWindow::NoteDesktopDue()
{
    if (!s_pUIDesktopDue)
        return;
    if (!*s_pUIDesktopDue)
        s_pUIDesktopDue->emplace();
    (*s_pUIDesktopDue)->emplace_back(this, m_oLife);
}

void oCUIWindow::UnlinkChild(oCUIWindow* a_pChild)
{
    // Walks that hold it (and what lies below it) pass over it from now on.
    a_pChild->m_oPlace.Invalidate();
    s_uUIGeometryEpoch++;
    oCUIWindow* pNext = a_pChild->GetNextSibling();
    oCUIWindow* pPrev = a_pChild->m_pPrevSibling;
    if (pPrev)
        pPrev->m_pNextSibling = a_pChild->m_pNextSibling;
    else
        m_pFirstChild = a_pChild->m_pNextSibling;
    if (pNext)
        pNext->m_pPrevSibling = pPrev;
    else
        m_pLastChild = pPrev;
    a_pChild->m_pNextSibling = nullptr;
    a_pChild->m_pPrevSibling = nullptr;
    a_pChild->m_pOwningList = nullptr;
    a_pChild->m_pParent = nullptr;
    --m_uChildCount;
}

bool oCUIWindow::AddChild(oCUIWindow* a_pChild)
{
    // A window without children is nobody's ancestor: the walk up the tree
    // (as long as the tree is deep) is needed only for one that has some.
    if (!a_pChild || a_pChild == this || a_pChild->m_bDestroying || m_bDestroying ||
        (a_pChild->m_uChildCount != 0 && a_pChild->IsAncestorOf(this)))
        return false;
    oCLifeGuard oAlive(m_oLife), oChildAlive(a_pChild->m_oLife);
    if (a_pChild->m_pParent)
    {
        // The old parent's notices may take either window, or place the
        // child elsewhere or above this one: their choice stands.
        a_pChild->m_pParent->RemoveChild(a_pChild);
        if (!oAlive.IsAlive() || !oChildAlive.IsAlive() || a_pChild->m_pParent || a_pChild->IsAncestorOf(this))
            return false;
    }
    s_uUIGeometryEpoch++;
    a_pChild->m_uAnchors = 0;
    a_pChild->m_pOwningList = this;
    a_pChild->m_pPrevSibling = m_pLastChild;
    a_pChild->m_pNextSibling = EndOfList();
    if (m_pLastChild)
        m_pLastChild->m_pNextSibling = a_pChild;
    else
        m_pFirstChild = a_pChild;
    m_pLastChild = a_pChild;
    ++m_uChildCount;
    a_pChild->m_pParent = this;
    a_pChild->NoteDesktopDue();
    // From here the child is added; each handler may take this window or the
    // child (then the rest is not told), or move the child away (then the
    // notices that speak of it as this window's child stop).
    const auto fnChildStays = [&] { return oChildAlive.IsAlive() && a_pChild->m_pParent == this; };
    a_pChild->SetDesktopOfTree(m_pDesktop);
    if (!oAlive.IsAlive())
        return true;
    if (m_pParent)
    {
        m_pParent->OnSubtreeChanged();
        if (!oAlive.IsAlive())
            return true;
    }
    if (!TellChildrenSiblingsChanged() || !fnChildStays())
        return true;
    a_pChild->UpdateContentSize();
    if (!oAlive.IsAlive() || !fnChildStays())
        return true;

    if (m_pDesktop == this && s_oUIManagerCalls.m_pfnGetTopModal)
    {
        oCUIWindow* pModal = s_oUIManagerCalls.m_pfnGetTopModal();
        if (pModal && pModal != a_pChild && !a_pChild->m_bModalExempt)
        {
            a_pChild->m_bBlocked = true;
            if (pModal->m_pParent)
                pModal->BringToFront();
        }
    }
    OnChildAdded(a_pChild);
    if (!oAlive.IsAlive() || !fnChildStays())
        return true;
    a_pChild->OnParentChanged();
    return true;
}

bool oCUIWindow::RemoveChild(oCUIWindow* a_pChild)
{
    if (!a_pChild || a_pChild->m_pParent != this || a_pChild->m_pOwningList != this)
        return false;
    const bool bChildVisible = a_pChild->IsVisible();
    UnlinkChild(a_pChild);
    // Each handler may take this window or the child; a child that found a
    // new parent meanwhile keeps that tree's desktop.
    oCLifeGuard oAlive(m_oLife), oChildAlive(a_pChild->m_oLife);
    a_pChild->OnParentChanged();
    if (oAlive.IsAlive() && m_pParent)
        m_pParent->OnSubtreeChanged();
    if (oAlive.IsAlive())
        (void)TellChildrenSiblingsChanged(); // the child's leaving goes on
    // The child leaves the desktop even when this window went meanwhile;
    // when a handler of a propagation removed it, its subtree may be partly
    // changed whatever its own desktop is.
    if (oChildAlive.IsAlive() && !a_pChild->m_pParent && a_pChild->m_pDesktop != a_pChild &&
        (a_pChild->m_pDesktop || s_uUIDesktopWalks != 0))
        a_pChild->SetDesktopOfTree(nullptr);
    if (!oAlive.IsAlive())
        return true;
    if (IsVisible() && bChildVisible && m_pLayouter != &oGetUILayouters().m_oNull)
        RequestLayout();
    return true;
}

bool oCUIWindow::TellChildrenSiblingsChanged()
{
    oCUIWindowWalk oWalk(*this);
    for (oCUIWindow* pChild = oWalk.Next(false); pChild; pChild = oWalk.Next(false))
        pChild->OnSiblingsChanged();
    return oWalk.IsRootAlive();
}

void oCUIWindow::BringToFront()
{
    oCUIWindow* pParent = m_pParent;
    if (!pParent || pParent->m_uChildCount < 2 || pParent->m_pLastChild == this)
        return;
    pParent->UnlinkChild(this);
    s_uUIGeometryEpoch++;
    m_pParent = pParent;
    m_pOwningList = pParent;
    m_pPrevSibling = pParent->m_pLastChild;
    m_pNextSibling = EndOfList();
    pParent->m_pLastChild->m_pNextSibling = this;
    pParent->m_pLastChild = this;
    ++pParent->m_uChildCount;
    NoteDesktopDue();
}

void oCUIWindow::DeleteAllChildren()
{
    bool bVisibleGone = false;
    oCLifeGuard oAlive(m_oLife);
    while (oCUIWindow* pChild = GetFirstChild())
    {
        bVisibleGone = bVisibleGone || pChild->IsVisible();
        UnlinkChild(pChild);
        // A close handler may destroy the child itself, or this window; a
        // child being destroyed already is only unlinked.
        oCLifeGuard oChildAlive(pChild->m_oLife);
        if (!pChild->m_bDestroying)
            pChild->Close();
        if (oChildAlive.IsAlive() && !pChild->m_bDestroying)
            delete pChild;
        if (!oAlive.IsAlive())
            return;
    }
    if (bVisibleGone && m_pLayouter != &oGetUILayouters().m_oNull)
        RequestLayout();
}

void oCUIWindow::Close()
{
    if (m_bClosing)
        return;
    // A window closing is forgotten by the manager: a dispatch that goes on
    // with it would name it again (its holds no longer stand).
    m_bClosing = true;
    m_oCloses.Invalidate();
    // Every step may run handlers that destroy this window: then the close
    // is over (its destructor did the rest).
    oCLifeGuard oAlive(m_oLife);
    OnClose();
    if (!oAlive.IsAlive())
        return;
    DropPopup();
    if (!oAlive.IsAlive())
        return;
    if (s_pfnUIWindowForget)
        s_pfnUIWindowForget(this, false);
    DeleteAllChildren();
    if (!oAlive.IsAlive())
        return;
    DetachUpdaters();
    StopAnimation();
    if (m_pParent)
    {
        m_pParent->RemoveChild(this);
        if (!oAlive.IsAlive())
            return;
    }
    UnregisterUpdate();
    BindRenderView(nullptr);
    m_bClosing = false;
    m_bClosed = true;
    m_oCloses.Invalidate();
}

void oCUIWindow::DetachUpdaters()
{
    // A detach takes the updater off the head (and may delete it).
    while (m_pUpdaters)
        m_pUpdaters->Detach();
}

void oCUIWindow::CloseAndDelete()
{
    oCLifeGuard oAlive(m_oLife);
    Close();
    if (oAlive.IsAlive())
        delete this;
}

void oCUIWindow::DeleteLater()
{
    oCLifeGuard oAlive(m_oLife);
    Close();
    if (!oAlive.IsAlive())
        return;
    if (s_oUIManagerCalls.m_pfnQueueDelete)
        s_oUIManagerCalls.m_pfnQueueDelete(this);
    else
        delete this;
}

// --- Typed creation and font -------------------------------------------------

oCUILabel* oCUIWindow::AddLabel(const char* a_pText, bool a_bDrawFrame)
{
    oCUILabel* pLabel = CreateChild<oCUILabel>();
    if (a_pText && *a_pText)
    {
        pLabel->SetText(a_pText);
        pLabel->UpdateContentSize();
    }
    pLabel->SetDrawFrame(a_bDrawFrame);
    return pLabel;
}

oCUIPicture* oCUIWindow::AddPicture(void* a_pTexture)
{
    oCUIPicture* pPicture = CreateChild<oCUIPicture>();
    pPicture->SetTexture(a_pTexture);
    int32_t iWidth = 0, iHeight = 0;
    if (a_pTexture && s_oUIResourceCalls.m_pfnGetTextureSize &&
        s_oUIResourceCalls.m_pfnGetTextureSize(a_pTexture, iWidth, iHeight))
    {
        pPicture->SetSize(iWidth, iHeight);
        pPicture->SetMinSize(iWidth, iHeight);
        pPicture->ApplyContentSize();
    }
    return pPicture;
}

oCUIPictureButton* oCUIWindow::AddPictureButton(void* a_pTexture)
{
    oCUIPictureButton* pButton = CreateChild<oCUIPictureButton>();
    pButton->SetPicture(a_pTexture);
    int32_t iWidth = 0, iHeight = 0;
    if (a_pTexture && s_oUIResourceCalls.m_pfnGetTextureSize &&
        s_oUIResourceCalls.m_pfnGetTextureSize(a_pTexture, iWidth, iHeight))
    {
        pButton->SetSize(iWidth, iHeight);
        pButton->SetMinSize(iWidth, iHeight);
        pButton->ApplyContentSize();
    }
    return pButton;
}

void* oCUIWindow::GetFont() const
{
    for (const oCUIWindow* pWindow = this; pWindow; pWindow = pWindow->m_pParent)
        if (pWindow->m_pFont)
            return pWindow->m_pFont;
    return nullptr;
}

// --- Lookup ------------------------------------------------------------------

oCUIWindow* oCUIWindow::FindChild(const char* a_pName) const
{
    for (oCUIWindow* pChild : GetChildren())
        if (pChild->HasName(a_pName))
            return pChild;
    return nullptr;
}

oCUIWindow* oCUIWindow::FindDescendant(const char* a_pName) const
{
    // Each level asks its direct children before descending: an explicit
    // stack of windows whose subtrees are still to be searched keeps the
    // order of the recursive definition without recursion.
    if (oCUIWindow* pFound = FindChild(a_pName))
        return pFound;
    oCUIWindow* pChild = GetFirstChild();
    while (pChild)
    {
        if (oCUIWindow* pFound = pChild->FindChild(a_pName))
            return pFound;
        if (pChild->GetFirstChild())
        {
            pChild = pChild->GetFirstChild();
            continue;
        }
        while (pChild && !pChild->GetNextSibling())
        {
            pChild = pChild->m_pParent;
            if (pChild == this)
                return nullptr;
        }
        pChild = pChild ? pChild->GetNextSibling() : nullptr;
    }
    return nullptr;
}

oCUIWindow* oCUIWindow::FindByPath(const char* a_pPath) const
{
    if (!a_pPath)
        return nullptr;
    const oCUIWindow* pWindow = this;
    oCString sComponent;
    for (const char* pStart = a_pPath;;)
    {
        const char* pColon = std::strchr(pStart, ':');
        if (!pColon)
            return pWindow->FindDescendant(pStart);
        sComponent.AssignCStr("");
        for (const char* p = pStart; p != pColon; ++p)
            sComponent.AppendChar(*p);
        pWindow = pWindow->FindDescendant(sComponent.GetText());
        if (!pWindow)
            return nullptr;
        pStart = pColon + 1;
    }
}

oCUIWindow* oCUIWindow::FindChildWithUserData(const char* a_pName, const void* a_pUserData) const
{
    for (oCUIWindow* pChild : GetChildren())
        if (pChild->m_pUserData == a_pUserData && pChild->HasName(a_pName))
            return pChild;
    return nullptr;
}

bool oCUIWindow::VisitDescendants(oFnUIVisitor a_pfnVisitor, void* a_pContext) const
{
    oCUIWindowWalk oWalk(*this, oEUIWalk::Subtree);
    bool bDescend = false;
    for (oCUIWindow* pWindow = oWalk.Next(false); pWindow; pWindow = oWalk.Next(bDescend))
    {
        const oEUIVisit eVisit = a_pfnVisitor(pWindow, a_pContext);
        if (!oWalk.IsRootAlive() || (eVisit != oEUIVisit::Enter && eVisit != oEUIVisit::Skip))
            return true;
        bDescend = eVisit == oEUIVisit::Enter;
    }
    return false;
}

// --- Geometry ----------------------------------------------------------------

void oCUIWindow::SetPosition(int32_t a_iX, int32_t a_iY)
{
    s_uUIGeometryEpoch++;
    m_iX = m_oPrevRect.m_iX = a_iX;
    m_iY = m_oPrevRect.m_iY = a_iY;
}

void oCUIWindow::SetSizeNoNotify(int32_t a_iWidth, int32_t a_iHeight)
{
    s_uUIGeometryEpoch++;
    m_iWidth = a_iWidth;
    m_iHeight = a_iHeight;
}

void oCUIWindow::SetSize(int32_t a_iWidth, int32_t a_iHeight)
{
    m_bAutoWidth = m_bAutoHeight = false;
    if (a_iWidth == m_iWidth && a_iHeight == m_iHeight)
        return;
    const oSUIRect oOld = GetRect();
    s_uUIGeometryEpoch++;
    m_iWidth = a_iWidth;
    m_iHeight = a_iHeight;
    OnRectChanged(oOld);
}

void oCUIWindow::SetWidth(int32_t a_iWidth)
{
    m_bAutoWidth = false;
    if (a_iWidth == m_iWidth)
        return;
    const oSUIRect oOld = GetRect();
    s_uUIGeometryEpoch++;
    m_iWidth = a_iWidth;
    OnRectChanged(oOld);
}

void oCUIWindow::SetHeight(int32_t a_iHeight)
{
    m_bAutoHeight = false;
    if (a_iHeight == m_iHeight)
        return;
    const oSUIRect oOld = GetRect();
    s_uUIGeometryEpoch++;
    m_iHeight = a_iHeight;
    OnRectChanged(oOld);
}

void oCUIWindow::SetMinSize(int32_t a_iWidth, int32_t a_iHeight)
{
    m_iMinWidth = a_iWidth;
    m_iMinHeight = a_iHeight;
    ApplyContentSize();
}

void oCUIWindow::SetContentSize(int32_t a_iWidth, int32_t a_iHeight)
{
    if (a_iWidth == m_iContentWidth && a_iHeight == m_iContentHeight)
        return;
    m_iContentWidth = a_iWidth;
    m_iContentHeight = a_iHeight;
    ApplyContentSize();
}

void oCUIWindow::SetInsets(int32_t a_iHorizontal, int32_t a_iVertical)
{
    SetInsets(a_iHorizontal, a_iHorizontal, a_iVertical, a_iVertical);
}

void oCUIWindow::SetInsets(int32_t a_iLeft, int32_t a_iRight, int32_t a_iTop, int32_t a_iBottom)
{
    m_aiSpacings[SideLeft] = a_iLeft;
    m_aiSpacings[SideRight] = a_iRight;
    m_aiSpacings[SideTop] = a_iTop;
    m_aiSpacings[SideBottom] = a_iBottom;
}

void oCUIWindow::SetMargins(int32_t a_iAll)
{
    for (int32_t& riMargin : m_aiMargins)
        riMargin = a_iAll;
}

void oCUIWindow::SetMargins(int32_t a_iLeft, int32_t a_iRight)
{
    m_aiMargins[SideLeft] = a_iLeft;
    m_aiMargins[SideRight] = a_iRight;
    m_aiMargins[SideTop] = m_aiMargins[SideBottom] = 0;
}

void oCUIWindow::SetAnchors(uint32_t a_uAnchors)
{
    m_uAnchors = a_uAnchors & AnchorsFill;
    if (((m_uAnchors >> 2) & 3u) == AnchorStretch)
        m_bAutoWidth = false;
    if ((m_uAnchors & 3u) == AnchorStretch)
        m_bAutoHeight = false;
}

void oCUIWindow::SetLayouter(const oIUILayouter* a_pLayouter)
{
    m_pLayouter = a_pLayouter ? a_pLayouter : &oGetUILayouters().m_oNull;
}

void oCUIWindow::GetClampedContentSize(int32_t& a_riWidth, int32_t& a_riHeight) const
{
    a_riWidth = m_iMinWidth > m_iContentWidth ? m_iMinWidth : m_iContentWidth;
    if (m_iMaxWidth > 0 && a_riWidth > m_iMaxWidth)
        a_riWidth = m_iMaxWidth;
    a_riHeight = m_iMinHeight > m_iContentHeight ? m_iMinHeight : m_iContentHeight;
    if (m_iMaxHeight > 0 && a_riHeight > m_iMaxHeight)
        a_riHeight = m_iMaxHeight;
}

void oCUIWindow::GetContentFrameSize(int32_t& a_riWidth, int32_t& a_riHeight) const
{
    int32_t iWidth = 0, iHeight = 0;
    GetClampedContentSize(iWidth, iHeight);
    a_riWidth = oUIClamp32(int64_t(iWidth) + m_aiSpacings[SideLeft] + m_aiSpacings[SideRight]);
    a_riHeight = oUIClamp32(int64_t(iHeight) + m_aiSpacings[SideTop] + m_aiSpacings[SideBottom]);
}

void oCUIWindow::GetPreferredSize(int32_t& a_riWidth, int32_t& a_riHeight) const
{
    int64_t iWidth = m_iWidth, iHeight = m_iHeight;
    if (m_bAutoWidth || m_bAutoHeight)
    {
        int32_t iContentWidth = 0, iContentHeight = 0;
        m_pLayouter->Measure(iContentWidth, iContentHeight, *this);
        if (m_bAutoWidth)
            iWidth = int64_t(iContentWidth) + m_aiSpacings[SideLeft] + m_aiSpacings[SideRight];
        if (m_bAutoHeight)
            iHeight = int64_t(iContentHeight) + m_aiSpacings[SideTop] + m_aiSpacings[SideBottom];
    }
    int32_t iClampedWidth = 0, iClampedHeight = 0;
    GetClampedContentSize(iClampedWidth, iClampedHeight);
    a_riWidth = oUIClamp32(iWidth > iClampedWidth ? iWidth : iClampedWidth);
    a_riHeight = oUIClamp32(iHeight > iClampedHeight ? iHeight : iClampedHeight);
}

void oCUIWindow::ApplyAnchors(uint32_t a_uAnchors, bool a_bStore)
{
    const oCUIWindow* pParent = m_pParent;
    if (!pParent)
        return;
    const oSUIRect oEntry = GetRect();
    s_uUIGeometryEpoch++;
    const uint32_t uVertical = a_uAnchors & 3u;
    const uint32_t uHorizontal = (a_uAnchors >> 2) & 3u;
    const int64_t iTop = int64_t(m_aiMargins[SideTop]) + pParent->m_aiSpacings[SideTop];
    const int64_t iLeft = int64_t(m_aiMargins[SideLeft]) + pParent->m_aiSpacings[SideLeft];
    // The size changes run handlers, which may take this window or move it.
    oCLifeGuard oAlive(m_oLife);
    const auto fnStays = [&] { return oAlive.IsAlive() && m_pParent == pParent; };
    if (uVertical == AnchorStretch)
        SetHeight(oUIClamp32(ParentClientHeight(*pParent) - m_aiMargins[SideBottom] - m_aiMargins[SideTop]));
    if (!fnStays())
        return;
    if (uVertical == AnchorStart || uVertical == AnchorStretch)
        m_iY = oUIClamp32(iTop);
    else if (uVertical == AnchorEnd)
        m_iY = oUIClamp32(int64_t(pParent->m_iHeight) - m_iHeight - pParent->m_aiSpacings[SideBottom] -
                          m_aiMargins[SideBottom]);
    if (uHorizontal == AnchorStretch)
        SetWidth(oUIClamp32(ParentClientWidth(*pParent) - m_aiMargins[SideRight] - m_aiMargins[SideLeft]));
    if (!fnStays())
        return;
    if (uHorizontal == AnchorStart || uHorizontal == AnchorStretch)
        m_iX = oUIClamp32(iLeft);
    else if (uHorizontal == AnchorEnd)
        m_iX = oUIClamp32(int64_t(pParent->m_iWidth) - m_iWidth - pParent->m_aiSpacings[SideRight] -
                          m_aiMargins[SideRight]);
    m_oPrevRect.m_iX = m_iX;
    m_oPrevRect.m_iY = m_iY;
    OnRectChanged(oEntry);
    if (a_bStore && oAlive.IsAlive())
    {
        if (uHorizontal == AnchorStretch)
            m_bAutoWidth = false;
        if (uVertical == AnchorStretch)
            m_bAutoHeight = false;
        m_uAnchors = a_uAnchors & AnchorsFill;
    }
}

void oCUIWindow::ClampToParent(bool a_bResize)
{
    const oCUIWindow* pParent = m_pParent;
    if (!pParent)
        return;
    const int64_t iRight = int64_t(pParent->m_iWidth) - m_aiMargins[SideRight];
    const int64_t iBottom = int64_t(pParent->m_iHeight) - m_aiMargins[SideBottom];
    const auto Clamp = [](int64_t a_iPos, int64_t a_iMargin, int64_t a_iEnd, int64_t a_iSize)
    {
        if (a_iPos <= a_iMargin)
            return a_iMargin;
        const int64_t iLimit = a_iEnd - a_iSize > a_iMargin ? a_iEnd - a_iSize : a_iMargin;
        return a_iPos < iLimit ? a_iPos : iLimit;
    };
    s_uUIGeometryEpoch++;
    m_iX = oUIClamp32(Clamp(m_iX, m_aiMargins[SideLeft], iRight, m_iWidth));
    m_iY = oUIClamp32(Clamp(m_iY, m_aiMargins[SideTop], iBottom, m_iHeight));
    if (a_bResize)
    {
        oCLifeGuard oAlive(m_oLife);
        if (m_iWidth > iRight - m_iX)
            SetWidth(oUIClamp32(iRight - m_iX));
        if (oAlive.IsAlive() && m_pParent == pParent && m_iHeight > iBottom - m_iY)
            SetHeight(oUIClamp32(iBottom - m_iY));
    }
}

void oCUIWindow::CenterInParent()
{
    const oCUIWindow* pParent = m_pParent;
    if (!pParent)
        return;
    s_uUIGeometryEpoch++;
    m_iX = m_oPrevRect.m_iX = oUIClamp32((ParentClientWidth(*pParent) - m_iWidth) / 2);
    m_iY = m_oPrevRect.m_iY = oUIClamp32((ParentClientHeight(*pParent) - m_iHeight) / 2);
}

void oCUIWindow::CenterHorizontally()
{
    const oCUIWindow* pParent = m_pParent;
    if (!pParent)
        return;
    const oSUIRect oOld = GetRect();
    s_uUIGeometryEpoch++;
    m_iX = oUIClamp32(pParent->m_aiSpacings[SideLeft] + (ParentClientWidth(*pParent) - m_iWidth) / 2);
    OnRectChanged(oOld);
}

void oCUIWindow::CenterVertically()
{
    const oCUIWindow* pParent = m_pParent;
    if (!pParent)
        return;
    const oSUIRect oOld = GetRect();
    s_uUIGeometryEpoch++;
    m_iY = oUIClamp32(pParent->m_aiSpacings[SideTop] + (ParentClientHeight(*pParent) - m_iHeight) / 2);
    OnRectChanged(oOld);
}

void oCUIWindow::AlignRight()
{
    const oCUIWindow* pParent = m_pParent;
    if (!pParent)
        return;
    const oSUIRect oOld = GetRect();
    s_uUIGeometryEpoch++;
    m_iX = oUIClamp32(int64_t(pParent->m_iWidth) - m_iWidth - pParent->m_aiSpacings[SideRight] - m_aiMargins[SideRight]);
    OnRectChanged(oOld);
}

void oCUIWindow::AlignLeft()
{
    const oCUIWindow* pParent = m_pParent;
    if (!pParent)
        return;
    const oSUIRect oOld = GetRect();
    s_uUIGeometryEpoch++;
    m_iX = oUIClamp32(int64_t(pParent->m_aiSpacings[SideLeft]) + m_aiMargins[SideLeft]);
    OnRectChanged(oOld);
}

void oCUIWindow::AlignTop()
{
    const oCUIWindow* pParent = m_pParent;
    if (!pParent)
        return;
    const oSUIRect oOld = GetRect();
    s_uUIGeometryEpoch++;
    m_iY = oUIClamp32(int64_t(pParent->m_aiSpacings[SideTop]) + m_aiMargins[SideTop]);
    OnRectChanged(oOld);
}

void oCUIWindow::FillParent(bool a_bAnchor)
{
    const oCUIWindow* pParent = m_pParent;
    if (!pParent)
        return;
    SetPosition(0, 0);
    oCLifeGuard oAlive(m_oLife);
    SetSize(oUIClamp32(ParentClientWidth(*pParent)), oUIClamp32(ParentClientHeight(*pParent)));
    if (a_bAnchor && oAlive.IsAlive())
    {
        m_bAutoWidth = m_bAutoHeight = false;
        m_uAnchors = AnchorsFill;
    }
}

void oCUIWindow::StretchToParentWidth(bool, int32_t)
{
    const oCUIWindow* pParent = m_pParent;
    if (!pParent)
        return;
    s_uUIGeometryEpoch++;
    m_iX = m_oPrevRect.m_iX = 0;
    SetWidth(oUIClamp32(ParentClientWidth(*pParent)));
}

void oCUIWindow::StretchToParentHeight(bool a_bStore, int32_t a_iMargin)
{
    const oCUIWindow* pParent = m_pParent;
    if (!pParent)
        return;
    s_uUIGeometryEpoch++;
    m_iY = m_oPrevRect.m_iY = a_iMargin;
    oCLifeGuard oAlive(m_oLife);
    SetHeight(oUIClamp32(ParentClientHeight(*pParent) - 2 * int64_t(a_iMargin)));
    if (a_bStore && oAlive.IsAlive())
    {
        m_uAnchors = (m_uAnchors & ~3u) | AnchorStretch;
        if (((m_uAnchors >> 2) & 3u) == AnchorStretch)
            m_bAutoWidth = false;
    }
}

void oCUIWindow::FitAspect(float a_fRatio)
{
    const oCUIWindow* pParent = m_pParent;
    // The guard is on what the division needs: a finite ratio above 0 and a
    // client height above 0 (a 0 height would give an infinite ratio).
    if (!pParent || !(a_fRatio > 0.0f) || !std::isfinite(a_fRatio))
        return;
    const int64_t iClientWidth = ParentClientWidth(*pParent);
    const int64_t iClientHeight = ParentClientHeight(*pParent);
    if (iClientHeight <= 0 || iClientWidth < 0)
        return;
    const double dRatio = a_fRatio;
    const double dClient = double(iClientWidth) / double(iClientHeight);
    oCLifeGuard oAlive(m_oLife);
    if (dRatio > dClient)
        SetSize(oUIClamp32(iClientWidth), oUIClamp32(int64_t(double(iClientWidth) / dRatio)));
    else
    {
        const double dWidth = double(iClientHeight) * dRatio;
        SetSize(dWidth >= double(INT32_MAX) ? INT32_MAX : int32_t(dWidth), oUIClamp32(iClientHeight));
    }
    if (oAlive.IsAlive())
        CenterInParent();
}

void oCUIWindow::FitOwnAspect()
{
    if (m_iHeight > 0)
        FitAspect(float(m_iWidth) / float(m_iHeight));
}

void oCUIWindow::GetRootPosition(int32_t& a_riX, int32_t& a_riY) const
{
    int64_t iX = m_iX, iY = m_iY;
    for (const oCUIWindow* pAncestor = m_pParent; pAncestor; pAncestor = pAncestor->m_pParent)
    {
        iX += int64_t(pAncestor->m_iX) + pAncestor->m_aiSpacings[SideLeft] + pAncestor->m_iScrollX;
        iY += int64_t(pAncestor->m_iY) + pAncestor->m_aiSpacings[SideTop] + pAncestor->m_iScrollY;
    }
    a_riX = oUIClamp32(iX);
    a_riY = oUIClamp32(iY);
}

oSUIRect oCUIWindow::GetBoundsOfVisibleSubtree() const
{
    int64_t iLeft = m_iX, iTop = m_iY;
    int64_t iRight = int64_t(m_iX) + m_iWidth, iBottom = int64_t(m_iY) + m_iHeight;
    for (const oCUIWindow* pChild : GetChildren())
    {
        if (!pChild->IsVisible())
            continue;
        const oSUIRect oChild = pChild->GetBoundsOfVisibleSubtree();
        const int64_t iChildLeft = int64_t(oChild.m_iX) + m_iX, iChildTop = int64_t(oChild.m_iY) + m_iY;
        iLeft = iChildLeft < iLeft ? iChildLeft : iLeft;
        iTop = iChildTop < iTop ? iChildTop : iTop;
        iRight = iChildLeft + oChild.m_iWidth > iRight ? iChildLeft + oChild.m_iWidth : iRight;
        iBottom = iChildTop + oChild.m_iHeight > iBottom ? iChildTop + oChild.m_iHeight : iBottom;
    }
    return oSUIRect{oUIClamp32(iLeft), oUIClamp32(iTop), oUIClamp32(iRight - iLeft), oUIClamp32(iBottom - iTop)};
}

int32_t oCUIWindow::GetInnerWidth() const
{
    const int64_t iWidth = ParentClientWidth(*this);
    return iWidth < 0 ? 0 : oUIClamp32(iWidth);
}

int32_t oCUIWindow::GetInnerHeight() const
{
    const int64_t iHeight = ParentClientHeight(*this);
    return iHeight < 0 ? 0 : oUIClamp32(iHeight);
}

// --- Layout ------------------------------------------------------------------

void oCUIWindow::RequestLayout()
{
    if (m_bLayoutSuspended)
        return;
    for (const oCUIWindow* pAncestor = m_pParent; pAncestor && pAncestor->m_pParent; pAncestor = pAncestor->m_pParent)
        if (pAncestor->m_bLayoutSuspended)
            return;
    // Layouts run handlers (resized delegates, rectangle changes of the
    // children): a window they destroy ends the climb.
    oCLifeGuard oAlive(m_oLife);
    Layout(true);
    if (!oAlive.IsAlive())
        return;
    m_oPrevRect = GetRect();
    for (oCUIWindow* pAncestor = m_pParent; pAncestor; pAncestor = pAncestor->m_pParent)
    {
        oCLifeGuard oAncestorAlive(pAncestor->m_oLife);
        pAncestor->Layout(true);
        if (!oAncestorAlive.IsAlive() || pAncestor->m_bLayoutSuspended ||
            !(pAncestor->m_bAutoWidth || pAncestor->m_bAutoHeight))
            break;
    }
}

void oCUIWindow::Layout(bool a_bAllowAutoSize)
{
    if (m_bLayoutSuspended || m_bClosing)
        return;
    // OnBeforeLayout and the children's rectangle changes run handlers.
    oCLifeGuard oAlive(m_oLife);
    OnBeforeLayout();
    if (!oAlive.IsAlive())
        return;
    if (a_bAllowAutoSize && (m_bAutoWidth || m_bAutoHeight))
    {
        const oSUIRect oOld = GetRect();
        int32_t iContentWidth = 0, iContentHeight = 0;
        m_pLayouter->Measure(iContentWidth, iContentHeight, *this);
        if (m_bAutoWidth)
            m_iWidth = oUIClamp32(int64_t(m_aiSpacings[SideLeft]) + m_aiSpacings[SideRight] + iContentWidth);
        if (m_bAutoHeight)
            m_iHeight = oUIClamp32(int64_t(m_aiSpacings[SideTop]) + m_aiSpacings[SideBottom] + iContentHeight);
        m_pLayouter->Arrange(*this);
        s_uUIGeometryEpoch++;
        if (oAlive.IsAlive() && (m_iWidth != oOld.m_iWidth || m_iHeight != oOld.m_iHeight))
        {
            oSUIRect oPrevious = m_oPrevRect;
            m_oResizedDelegate.Invoke(&oPrevious);
        }
        return;
    }
    m_pLayouter->Arrange(*this);
    s_uUIGeometryEpoch++;
}

void oCUIWindow::ApplyContentSize()
{
    s_uUIGeometryEpoch++;
    int32_t iWidth = 0, iHeight = 0;
    GetClampedContentSize(iWidth, iHeight);
    const oSUIRect oOld = GetRect();
    if (m_bAutoWidth)
        m_iWidth = oUIClamp32(int64_t(m_aiSpacings[SideLeft]) + m_aiSpacings[SideRight] + iWidth);
    if (m_bAutoHeight)
        m_iHeight = oUIClamp32(int64_t(m_aiSpacings[SideTop]) + m_aiSpacings[SideBottom] + iHeight);
    OnRectChanged(oOld);
}

void oCUIWindow::ResumeLayout()
{
    if (!m_bLayoutSuspended)
        return;
    m_bLayoutSuspended = false;
    UpdateContentSize();
    RequestLayout();
}

void oCUIWindow::SortChildrenByName()
{
    if (m_uChildCount >= 2)
    {
        s_uUIGeometryEpoch++;
        // Insertion sort over the list: each child is moved back past every
        // earlier child whose name sorts after its own (stable).
        const auto Less = [](const oCUIWindow* a_pA, const oCUIWindow* a_pB)
        {
            const uint32_t uA = a_pA->m_sName.Length(), uB = a_pB->m_sName.Length();
            const int iOrder = std::memcmp(a_pA->m_sName.GetText(), a_pB->m_sName.GetText(), uA < uB ? uA : uB);
            return iOrder != 0 ? iOrder < 0 : uA < uB;
        };
        oCUIWindow* pSorted = GetFirstChild(); // the last child of the sorted front
        while (oCUIWindow* pChild = pSorted->GetNextSibling())
        {
            if (!Less(pChild, pSorted))
            {
                pSorted = pChild;
                continue;
            }
            oCUIWindow* pBefore = pSorted;
            while (pBefore->m_pPrevSibling && Less(pChild, pBefore->m_pPrevSibling))
                pBefore = pBefore->m_pPrevSibling;
            // Unlink (it is not the first) and insert before pBefore: a walk
            // running meanwhile (a handler sorted) takes it as moved.
            pChild->m_oPlace.Invalidate();
            pChild->NoteDesktopDue();
            pSorted->m_pNextSibling = pChild->m_pNextSibling;
            if (oCUIWindow* pNext = pChild->GetNextSibling())
                pNext->m_pPrevSibling = pSorted;
            else
                m_pLastChild = pSorted;
            pChild->m_pPrevSibling = pBefore->m_pPrevSibling;
            pChild->m_pNextSibling = pBefore;
            if (pBefore->m_pPrevSibling)
                pBefore->m_pPrevSibling->m_pNextSibling = pChild;
            else
                m_pFirstChild = pChild;
            pBefore->m_pPrevSibling = pChild;
        }
    }
    RequestLayout();
}

// --- Visibility and flags ----------------------------------------------------

void oCUIWindow::SetVisible(bool a_bVisible, bool a_bImmediately)
{
    if (a_bVisible != IsVisible() || a_bImmediately)
    {
        bool bCancelled = false;
        if (a_bVisible != IsVisible() && m_oShowHideDelegate.IsSet())
        {
            oSUIShowHideEvent oEvent{this, false, a_bVisible};
            oCLifeGuard oAlive(m_oLife);
            m_oShowHideDelegate.Invoke(&oEvent);
            if (!oAlive.IsAlive())
                return;
            bCancelled = oEvent.m_bCancel;
        }
        if (!bCancelled)
        {
            if (!a_bVisible)
                m_uFlags &= ~FlagHovered;
            m_fFadeTime = 0.0f;
            const float fTarget = a_bVisible ? m_fFullAlpha : 0.0f;
            if (a_bImmediately)
            {
                m_fFadeStartAlpha = m_fAlpha = fTarget;
                UnregisterUpdate();
            }
            else
            {
                m_fFadeStartAlpha = m_fAlpha;
                if (m_fFadeDuration == 0.0f)
                    m_fAlpha = fTarget;
                else
                    RegisterUpdate();
            }
            if (a_bVisible != IsVisible())
            {
                m_uFlags = a_bVisible ? (m_uFlags | FlagVisible) : (m_uFlags & ~FlagVisible);
                // The notices may destroy this window: the change ends there.
                oCLifeGuard oAlive(m_oLife);
                OnVisibilityChanged();
                if (!oAlive.IsAlive())
                    return;
                struct oSVisit
                {
                    static oEUIVisit Visit(oCUIWindow* a_pWindow, void*)
                    {
                        if (!a_pWindow->IsVisible())
                            return oEUIVisit::Skip;
                        a_pWindow->OnVisibilityChanged();
                        return oEUIVisit::Enter;
                    }
                };
                VisitDescendants(&oSVisit::Visit, nullptr);
                if (!oAlive.IsAlive())
                    return;
                RequestLayout();
                if (!oAlive.IsAlive())
                    return;
            }
        }
    }
    oCLifeGuard oAlive(m_oLife);
    if (!IsVisible() && GetTooltipOwner() == this)
        ClosePopup();
    // The popup-close handler may have taken this window.
    if (oAlive.IsAlive() && !IsVisible() && HasFocus() && m_pDesktop && m_pDesktop != this)
        SetFocus(m_pDesktop);
}

void oCUIWindow::SetFullAlpha(float a_fAlpha)
{
    m_fFullAlpha = a_fAlpha;
    if (IsVisible())
        m_fAlpha = a_fAlpha;
}

float oCUIWindow::GetEffectiveAlpha() const
{
    float fAlpha = m_fAlpha;
    for (const oCUIWindow* pWindow = m_pParent; pWindow; pWindow = pWindow->m_pParent)
        fAlpha *= pWindow->m_fAlpha;
    return fAlpha;
}

void oCUIWindow::ResetFade()
{
    UnregisterUpdate();
    m_fAlpha = m_fFadeStartAlpha = IsVisible() ? m_fFullAlpha : 0.0f;
    m_fFadeTime = 0.0f;
}

void oCUIWindow::UpdateWindow(const oSTime& a_rTime)
{
    if (m_fFadeDuration == 0.0f)
        return;
    m_fFadeTime += a_rTime.m_fDelta;
    if (m_fFadeTime >= m_fFadeDuration)
    {
        m_fFadeTime = m_fFadeDuration;
        m_fAlpha = IsVisible() ? m_fFullAlpha : 0.0f;
        UnregisterUpdate();
        if (!IsVisible() && GetTooltipOwner() == this)
            ClosePopup();
        return;
    }
    const float fProgress = m_fFadeTime / m_fFadeDuration;
    if (IsVisible() && m_fAlpha < m_fFullAlpha)
        m_fAlpha = (m_fFullAlpha - m_fFadeStartAlpha) * fProgress + m_fFadeStartAlpha;
    else if (!IsVisible() && m_fAlpha > 0.0f)
        m_fAlpha = m_fFadeStartAlpha - m_fFadeStartAlpha * fProgress;
    // NaN ends at 0.
    m_fAlpha = m_fAlpha > m_fFullAlpha ? m_fFullAlpha : m_fAlpha > 0.0f ? m_fAlpha : 0.0f;
}

void oCUIWindow::PlayAnimation(const oIUIWindowAnimation* a_pAnimation, bool a_bLoop)
{
    StopAnimation();
    const float fDuration = a_pAnimation ? a_pAnimation->GetAnimationDuration() : 0.0f;
    if (!(fDuration > 0.0f) || !m_pDesktop)
        return;
    m_pPlayedAnimation = a_pAnimation;
    m_fAnimationTime = 0.0f;
    m_fAnimationDuration = fDuration;
    m_bAnimationLoops = a_bLoop;
    m_pAnimationDesktop = m_pDesktop;
    m_pAnimationDesktop->Register(oSCallback::Bind<&oCUIWindow::StepAnimation>(this));
}

void oCUIWindow::StopAnimation()
{
    m_pPlayedAnimation = nullptr;
    if (!m_pAnimationDesktop)
        return;
    oCUIDesktop* pDesktop = m_pAnimationDesktop;
    m_pAnimationDesktop = nullptr;
    pDesktop->Unregister(oSCallback::Bind<&oCUIWindow::StepAnimation>(this));
}

void oCUIWindow::StepAnimation(const oSTime& a_rTime)
{
    if (!m_pPlayedAnimation)
        return;
    m_fAnimationTime += a_rTime.m_fDelta;
    if (m_bAnimationLoops)
    {
        // A long frame may pass several periods; not a number starts again.
        if (!(m_fAnimationTime >= 0.0f))
            m_fAnimationTime = 0.0f;
        else if (m_fAnimationTime > m_fAnimationDuration)
            m_fAnimationTime = std::fmod(m_fAnimationTime, m_fAnimationDuration);
        return;
    }
    if (m_fAnimationTime >= m_fAnimationDuration)
    {
        m_fAnimationTime = m_fAnimationDuration;
        StopAnimation();
        OnAnimationEnd();
    }
}

oSUITransform oCUIWindow::GetAnimationTransform(float a_fX, float a_fY, float a_fWidth, float a_fHeight) const
{
    if (m_pPlayedAnimation)
        return m_pPlayedAnimation->EvaluateAt(m_fAnimationTime / m_fAnimationDuration, a_fX, a_fY, a_fWidth, a_fHeight);
    if (m_pFadeAnimation)
    {
        float fT = m_fFullAlpha > 0.0f ? m_fAlpha / m_fFullAlpha : 1.0f;
        fT = fT > 1.0f ? 1.0f : fT > 0.0f ? fT : 0.0f;
        return m_pFadeAnimation->EvaluateAt(fT, a_fX, a_fY, a_fWidth, a_fHeight);
    }
    return oSUITransform();
}

void oCUIWindow::RegisterUpdate()
{
    if (m_pUpdateList || !m_pDesktop)
        return;
    m_pUpdateList = m_pDesktop;
    m_pUpdateList->Register(oSCallback::Bind<&oCUIWindow::UpdateWindow>(this));
}

void oCUIWindow::UnregisterUpdate()
{
    if (!m_pUpdateList)
        return;
    oCUIDesktop* pList = m_pUpdateList;
    m_pUpdateList = nullptr;
    pList->Unregister(oSCallback::Bind<&oCUIWindow::UpdateWindow>(this));
}

void oCUIWindow::RegisterExtraUpdate(const oSCallback& a_rDelegate)
{
    if (!m_pDesktop)
        return;
    m_pDesktop->Register(a_rDelegate);
    m_bExtraUpdates = true;
}

void oCUIWindow::UnregisterExtraUpdate(const oSCallback& a_rDelegate)
{
    if (m_pDesktop)
        m_pDesktop->Unregister(a_rDelegate);
    m_bExtraUpdates = false;
}

void oCUIWindow::SetTakesMouse(bool a_bTakes)
{
    m_uFlags = a_bTakes ? (m_uFlags | FlagTakesMouse) : (m_uFlags & ~FlagTakesMouse);
}

bool oCUIWindow::IsShownInTree() const
{
    for (const oCUIWindow* pWindow = this; pWindow; pWindow = pWindow->m_pParent)
        if (!pWindow->IsVisible())
            return false;
    return true;
}

bool oCUIWindow::IsEnabledInTree() const
{
    for (const oCUIWindow* pWindow = this; pWindow; pWindow = pWindow->m_pParent)
        if (!pWindow->IsEnabled())
            return false;
    return true;
}

bool oCUIWindow::IsInputEnabledInTree() const
{
    for (const oCUIWindow* pWindow = this; pWindow; pWindow = pWindow->m_pParent)
        if (pWindow->m_bBlocked)
            return false;
    return true;
}

// --- Virtual operations ------------------------------------------------------

void oCUIWindow::OnKey(oSUIKeyEvent&) {}

void oCUIWindow::UpdateContentSize() {}

void oCUIWindow::OnChildAdded(oCUIWindow*)
{
    if (IsVisible() && m_pLayouter != &oGetUILayouters().m_oNull)
        RequestLayout();
}

void oCUIWindow::OnParentChanged() { ResetFade(); }

void oCUIWindow::OnDesktopChanged(oCUIDesktop*) { ResetFade(); }

void oCUIWindow::OnVisibilityChanged() {}

void oCUIWindow::OnClose() {}

void oCUIWindow::SetText(const char* a_pText)
{
    m_sText.AssignCStr(a_pText ? a_pText : "");
    if (typeid(*this) != typeid(oCUIWindow))
        return;
    const int32_t iInset = m_sText.Length() != 0 ? kiTitleInset : kiDefaultInset;
    if (iInset != m_aiSpacings[SideTop])
    {
        m_aiSpacings[SideTop] = iInset;
        RequestLayout();
    }
}

void oCUIWindow::SetEnabled(bool a_bEnabled)
{
    m_uFlags = a_bEnabled ? (m_uFlags | FlagEnabled) : (m_uFlags & ~FlagEnabled);
}

bool oCUIWindow::HitTest(int32_t a_iX, int32_t a_iY) const
{
    return a_iX > 0 && a_iX <= m_iWidth && a_iY > 0 && a_iY <= m_iHeight;
}

void oCUIWindow::NoteGeometryChanged() { s_uUIGeometryEpoch++; }

uint32_t oCUIWindow::SetHitIndexMinChildren(uint32_t a_uCount)
{
    const uint32_t uPrevious = s_uUIHitIndexMinChildren;
    s_uUIHitIndexMinChildren = a_uCount;
    return uPrevious;
}

oCUIWindow* oCUIWindow::FindChildAt(int64_t& a_riX, int64_t& a_riY, bool a_bIncludeAll)
{
    // A child is asked with its own coordinates. A point whose coordinates
    // in the child do not fit in 32 bits is outside its rectangle (a size is
    // at most INT32_MAX); cut to 32 bits, it would look inside one that
    // reaches the end of the range.
    const auto Ask = [&](oCUIWindow* a_pChild)
    {
        if (!a_pChild->IsVisible() || !(a_bIncludeAll || a_pChild->TakesMouse()))
            return false;
        const int64_t iX = a_riX - a_pChild->m_iX, iY = a_riY - a_pChild->m_iY;
        if (iX < INT32_MIN || iX > INT32_MAX || iY < INT32_MIN || iY > INT32_MAX)
            return false;
        const int32_t iChildX = int32_t(iX), iChildY = int32_t(iY);
        if (!a_pChild->HitTest(iChildX, iChildY))
            return false;
        a_riX = iChildX;
        a_riY = iChildY;
        return true;
    };
    if (m_uChildCount >= s_uUIHitIndexMinChildren && m_uChildCount != 0)
    {
        if (!m_pHitIndex)
            m_pHitIndex = new oSHitIndex;
        oSHitIndex& rIndex = *m_pHitIndex;
        // The first search after a change walks the list; the second builds
        // the grid, which serves until the next change.
        if (rIndex.m_uBuiltEpoch != s_uUIGeometryEpoch && rIndex.m_uSearchedEpoch == s_uUIGeometryEpoch)
        {
            rIndex.Build(*this);
            rIndex.m_uBuiltEpoch = s_uUIGeometryEpoch;
        }
        if (rIndex.m_uBuiltEpoch == s_uUIGeometryEpoch && rIndex.m_bUsable)
        {
            // A point outside the children's bounds is in none of them
            // (their coordinates are exact here, as HitTest's are for any
            // point that can be in a rectangle).
            if (rIndex.m_vChildren.empty() || a_riX <= rIndex.m_iLeft || a_riX > rIndex.m_iLeft + rIndex.m_iWidth ||
                a_riY <= rIndex.m_iTop || a_riY > rIndex.m_iTop + rIndex.m_iHeight)
                return nullptr;
            const uint32_t uCell = rIndex.Row(a_riY) * rIndex.m_uColumns + rIndex.Column(a_riX);
            for (uint32_t i = rIndex.m_vCellStarts[uCell]; i < rIndex.m_vCellStarts[uCell + 1]; ++i)
            {
                const oSHitIndex::oSChild& rChild = rIndex.m_vChildren[rIndex.m_vEntries[i]];
                if (rChild.Holds(a_riX, a_riY) && Ask(rChild.m_pWindow))
                    return rChild.m_pWindow;
            }
            return nullptr;
        }
        rIndex.m_uSearchedEpoch = s_uUIGeometryEpoch;
    }
    for (oCUIWindow* pChild : GetChildren())
        if (Ask(pChild))
            return pChild;
    return nullptr;
}

oCUIWindow* oCUIWindow::FindWindowAt(int32_t a_iX, int32_t a_iY, bool a_bIncludeAll)
{
    if (!HitTest(a_iX, a_iY))
        return nullptr;
    // Down the tree without recursion (trees come from screen files): a
    // child that contains the point always yields a window, itself at least,
    // so the first one found is the one to descend into.
    oCUIWindow* pFound = this;
    int64_t iX = a_iX, iY = a_iY;
    while (oCUIWindow* pHit = pFound->FindChildAt(iX, iY, a_bIncludeAll))
        pFound = pHit;
    return pFound;
}

void oCUIWindow::RouteDrag(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse, oSUIDragData& a_rDrag)
{
    const oSUIWindowInputState& rState = s_oUIInputState;
    const auto fnHasItems = [&rState, &a_rDrag]
    { return rState.m_pfnDragHasItems && rState.m_pfnDragHasItems(&a_rDrag); };
    if (!IsVisible() || !IsEnabled() || m_bBlocked || !fnHasItems())
        return;
    // A handler that took this window away ends the route; one that changed
    // the children leaves the route to those still here.
    oCUIWindowHold oHold(*this);
    oSUIDragEvent oEvent;
    oEvent.m_pWindow = this;
    oEvent.m_iX = a_iX;
    oEvent.m_iY = a_iY;
    oEvent.m_pPayload = &a_rDrag;
    oEvent.m_bDrop = a_rMouse.m_aButtons[oSUIMouseState::Left].m_bReleased;
    OnDragDrop(oEvent);
    if (!oHold.Stands())
        return;
    if (oEvent.m_bAccepted && rState.m_pfnSetDragAccepted)
        rState.m_pfnSetDragAccepted(&a_rDrag, true, &oEvent.m_sDescription);
    oCUIWindowWalk oWalk(*this);
    for (oCUIWindow* pChild = oWalk.Next(); pChild && fnHasItems(); pChild = oWalk.Next())
    {
        int32_t iX = 0, iY = 0;
        if (!pChild->IsVisible() || !pChild->IsEnabled() || pChild->m_bBlocked || !pChild->TakesMouse() ||
            !ChildPoint(*pChild, a_iX, a_iY, iX, iY) || !pChild->HitTest(iX, iY))
            continue;
        pChild->RouteDrag(ClientCoordinate(iX, pChild->m_aiSpacings[SideLeft], pChild->m_iScrollX),
                          ClientCoordinate(iY, pChild->m_aiSpacings[SideTop], pChild->m_iScrollY), a_rMouse, a_rDrag);
        if (!oHold.Stands())
            return;
    }
}

void oCUIWindow::DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse)
{
    if (!IsVisible())
        return;
    // A handler that took this window away ends the dispatch, and so does
    // one that took the child the point fell on (no window below it gets
    // the point); other changes leave it to the windows still here.
    oCUIWindowHold oHold(*this);
    oSUIMouseEvent oEvent;
    oEvent.m_pWindow = this;
    oEvent.m_iX = a_iX;
    oEvent.m_iY = a_iY;
    oEvent.m_oMouse = a_rMouse;
    m_oMouseDelegate.Invoke(&oEvent);
    if (!oHold.Stands())
        return;
    OnMouseButton(oEvent);
    if (!oHold.Stands())
        return;

    oCUIWindow* pTaker = nullptr;
    oCUIWindowWalk oWalk(*this, oEUIWalk::ChildrenLastFirst);
    for (oCUIWindow* pChild = oWalk.Next(); pChild; pChild = oWalk.Next())
    {
        if (!pChild->IsVisible())
            continue;
        int32_t iX = 0, iY = 0;
        if (!pTaker && ChildPoint(*pChild, a_iX, a_iY, iX, iY) && pChild->HitTest(iX, iY))
        {
            pChild->DispatchMouse(ClientCoordinate(iX, pChild->m_aiSpacings[SideLeft], pChild->m_iScrollX),
                                  ClientCoordinate(iY, pChild->m_aiSpacings[SideTop], pChild->m_iScrollY),
                                  a_rMouse);
            if (!oHold.Stands() || !oWalk.Current())
                return;
            if (pChild->TakesMouse())
                pTaker = pChild;
        }
        else if (pChild->IsHovered())
        {
            pChild->OnMouseLeave();
            if (!oHold.Stands())
                return;
        }
    }

    const oSUIWindowInputState& rState = s_oUIInputState;
    oCUIWindow* pCandidate = rState.m_ppCapture && *rState.m_ppCapture ? *rState.m_ppCapture
                             : rState.m_ppHovered                      ? *rState.m_ppHovered
                                                                       : nullptr;
    if (TakesMouse() && (pCandidate == nullptr || pCandidate == this))
    {
        if (rState.m_ppHovered)
            *rState.m_ppHovered = this;
        const bool bPressed = a_rMouse.m_aButtons[oSUIMouseState::Left].m_bPressed ||
                              a_rMouse.m_aButtons[oSUIMouseState::Right].m_bPressed ||
                              a_rMouse.m_aButtons[oSUIMouseState::Middle].m_bPressed;
        if (bPressed && rState.m_ppPressed && *rState.m_ppPressed == nullptr && (m_uFlags & FlagFocusOnClick) != 0)
        {
            SetFocus(this);
            if (!oHold.Stands())
                return;
            *rState.m_ppPressed = this;
        }
    }
    m_uFlags |= FlagHovered;
    if (!pTaker && GetTooltipOwner() != this && TakesMouse())
    {
        if (IsInputEnabledInTree())
            ShowTooltip(ClampToInt32(int64_t(a_iX) + 15), ClampToInt32(int64_t(a_iY) + 15));
        else
            ClosePopup();
        if (!oHold.Stands())
            return;
    }
    if (a_rMouse.m_aButtons[oSUIMouseState::Left].m_bDown || a_rMouse.m_aButtons[oSUIMouseState::Right].m_bDown ||
        a_rMouse.m_aButtons[oSUIMouseState::Middle].m_bDown)
        ClosePopup();
}

void oCUIWindow::OnMouseLeave()
{
    m_uFlags &= ~FlagHovered;
    oCUIWindowHold oHold(*this);
    oCUIWindowWalk oWalk(*this);
    for (oCUIWindow* pChild = oWalk.Next(); pChild; pChild = oWalk.Next())
    {
        if (!pChild->IsHovered())
            continue;
        pChild->OnMouseLeave();
        if (!oHold.Stands())
            return;
    }
    DropPopup();
    oCUIWindow* const pLabel = AttachTooltipLabel();
    if (!GetTooltipOwner())
    {
        if (pLabel)
            pLabel->SetVisible(false, false);
        return;
    }
    if (m_oPopupCloseDelegate.IsSet())
    {
        oSUIPopupCloseEvent oEvent;
        oEvent.m_pWindow = this;
        m_oPopupCloseDelegate.Invoke(&oEvent);
        if (!oHold.Stands())
            return;
        if (m_pPopup)
            SetPopup(nullptr);
        else if (pLabel)
            pLabel->SetVisible(false, true);
        return;
    }
    // Also while it still fades in (alpha 0 on the frame it was shown): a
    // label left visible would go on fading in for no owner.
    if (pLabel && (pLabel->m_fAlpha > 0.0f || pLabel->IsVisible()))
        pLabel->SetVisible(false, true);
    SetTooltipOwner(nullptr);
}

// --- Tooltips and popups -----------------------------------------------------

void oCUIWindow::NotifyMoved(int64_t a_iValue)
{
    // The subtree is taken before the first handler runs: a window that
    // any of them adds, this one's included, waits for the next notice.
    oCLifeGuard oAlive(m_oLife);
    oCUIWindowWalk oWalk(*this, oEUIWalk::Subtree);
    OnMoved(a_iValue);
    if (!oAlive.IsAlive())
        return;
    for (oCUIWindow* pWindow = oWalk.Next(true); pWindow; pWindow = oWalk.Next(true))
        pWindow->OnMoved(a_iValue);
}

void oCUIWindow::OnMoved(int64_t a_iValue)
{
    oSUIMovedEvent oEvent;
    oEvent.m_pWindow = this;
    oEvent.m_iValue = a_iValue;
    m_oMovedDelegate.Invoke(&oEvent);
}

bool oCUIWindow::RaiseCommand(oSUICommandEvent& a_rEvent)
{
    if (!m_oCommandDelegate.IsSet())
        return false;
    m_oCommandDelegate.Invoke(&a_rEvent);
    return true;
}

oCUIWindow* oCUIWindow::GetTooltipOwner()
{
    return s_oUIInputState.m_ppTooltipOwner ? *s_oUIInputState.m_ppTooltipOwner : nullptr;
}

void oCUIWindow::SetTooltipOwner(oCUIWindow* a_pOwner)
{
    if (s_oUIInputState.m_ppTooltipOwner)
        *s_oUIInputState.m_ppTooltipOwner = a_pOwner;
}

oCUIWindow* oCUIWindow::AttachTooltipLabel() const
{
    oCUIWindow* pLabel = s_oUIInputState.m_ppTooltipLabel ? *s_oUIInputState.m_ppTooltipLabel : nullptr;
    // Only moved when it has another parent: a move changes the tree and
    // ends the mouse step that asked.
    if (pLabel && m_pDesktop && pLabel != m_pDesktop && pLabel->m_pParent != m_pDesktop &&
        !pLabel->IsAncestorOf(m_pDesktop))
        m_pDesktop->AddChild(pLabel);
    return pLabel;
}

void oCUIWindow::SetPopup(oCUIWindow* a_pPopup)
{
    if (m_pPopup && m_pPopup->m_pPopupOwner == this)
        m_pPopup->m_pPopupOwner = nullptr;
    m_pPopup = a_pPopup;
    if (a_pPopup)
    {
        // A window is the popup of one owner at most.
        if (a_pPopup->m_pPopupOwner && a_pPopup->m_pPopupOwner != this)
            a_pPopup->m_pPopupOwner->m_pPopup = nullptr;
        a_pPopup->m_pPopupOwner = this;
    }
}

void oCUIWindow::DropPopup()
{
    oCUIWindow* pPopup = m_pPopup;
    if (!pPopup)
        return;
    SetPopup(nullptr);
    pPopup->SetVisible(false, true);
    if (GetTooltipOwner() == pPopup)
        pPopup->ClosePopup();
    if (s_oUIManagerCalls.m_pfnQueueDelete)
        s_oUIManagerCalls.m_pfnQueueDelete(pPopup);
    else
        pPopup->CloseAndDelete();
}

void oCUIWindow::SetTooltip(const char* a_pText)
{
    const char* pText = a_pText ? a_pText : "";
    if (std::strcmp(m_sTooltip.GetText(), pText) == 0)
        return;
    m_sTooltip.AssignCStr(pText);
    if (GetTooltipOwner() == this)
        ClosePopup();
}

oCUIWindow* oCUIWindow::ShowTooltip(int32_t a_iX, int32_t a_iY)
{
    if (m_oTooltipDelegate.IsSet())
    {
        oSUITooltipQuery oQuery;
        oQuery.m_pWindow = this;
        oCUIWindowHold oHold(*this);
        m_oTooltipDelegate.Invoke(&oQuery);
        // A handler that took this window away ends it: the popup it gave
        // is not taken.
        if (!oHold.Stands())
            return nullptr;
        if (oQuery.m_pPopup && m_pPopup && oQuery.m_pPopup != m_pPopup)
        {
            oCLifeGuard oPopupAlive(oQuery.m_pPopup->m_oLife);
            ClosePopup();
            if (!oHold.Stands() || !oPopupAlive.IsAlive())
                return nullptr;
        }
        SetPopup(oQuery.m_pPopup != this ? oQuery.m_pPopup : nullptr);
        if (m_pPopup)
        {
            m_pPopup->SetFadeDuration(0.5f);
            m_pPopup->SetTakesMouse(false);
        }
        if (oQuery.m_bHandled)
            return m_pPopup;
    }
    oCUIWindow* pShown = nullptr;
    if (m_pPopup)
    {
        m_pPopup->SetPosition(a_iX, a_iY);
        m_pPopup->SetVisible(true, false);
        m_pPopup->BringToFront();
        pShown = m_pPopup;
    }
    else if (!m_sTooltip.IsEmpty())
    {
        if (oCUIWindow* pLabel = AttachTooltipLabel())
        {
            pLabel->SetFont(GetFont());
            pLabel->SetText(m_sTooltip.GetText());
            pLabel->UpdateContentSize();
            int32_t iWidth = 0, iHeight = 0;
            pLabel->GetContentFrameSize(iWidth, iHeight);
            pLabel->SetSize(iWidth, iHeight);
            pLabel->SetTextColor(oCColor(0.0f, 0.0f, 1.0f, 1.0f));
            PlaceTooltip(pLabel, a_iX, a_iY);
            pShown = pLabel;
        }
    }
    SetTooltipOwner(this);
    return pShown;
}

void oCUIWindow::PlaceTooltip(oCUIWindow* a_pTooltip, int32_t a_iX, int32_t a_iY)
{
    if (!a_pTooltip)
        return;
    a_pTooltip->SetTakesMouse(false);
    int32_t iRootX = 0, iRootY = 0;
    GetRootPosition(iRootX, iRootY);
    a_pTooltip->SetPosition(ClampToInt32(int64_t(a_iX) + iRootX + 5), ClampToInt32(int64_t(a_iY) + iRootY + 5));
    a_pTooltip->ClampToParent(false);
    a_pTooltip->SetVisible(true, false);
}

void oCUIWindow::ShowTooltipText(int32_t a_iX, int32_t a_iY, const char* a_pText)
{
    if (!a_pText || !*a_pText)
    {
        ClosePopup();
        return;
    }
    oCUIWindow* pLabel = AttachTooltipLabel();
    if (!pLabel)
        return;
    pLabel->SetFont(GetFont());
    pLabel->SetText(a_pText);
    pLabel->UpdateContentSize();
    int32_t iWidth = 0, iHeight = 0;
    pLabel->GetContentFrameSize(iWidth, iHeight);
    pLabel->SetSize(iWidth, iHeight);
    pLabel->SetTextColor(oCColor(0.0f, 0.0f, 1.0f, 1.0f));
    PlaceTooltip(pLabel, a_iX, a_iY);
    SetTooltipOwner(this);
}

void oCUIWindow::ClosePopup()
{
    DropPopup();
    oCUIWindow* pLabel = s_oUIInputState.m_ppTooltipLabel ? *s_oUIInputState.m_ppTooltipLabel : nullptr;
    if (!GetTooltipOwner())
    {
        if (pLabel)
            pLabel->SetVisible(false, false);
        return;
    }
    if (m_oPopupCloseDelegate.IsSet())
    {
        oSUIPopupCloseEvent oEvent;
        oEvent.m_pWindow = this;
        oCUIWindowHold oHold(*this);
        m_oPopupCloseDelegate.Invoke(&oEvent);
        if (!oHold.Stands())
            return;
        if (oEvent.m_pPopup)
        {
            SetPopup(nullptr);
            return;
        }
        if (pLabel)
        {
            pLabel->SetVisible(false, true);
            if (GetTooltipOwner() == pLabel)
                pLabel->ClosePopup();
        }
        return;
    }
    pLabel = AttachTooltipLabel();
    if (pLabel && (pLabel->m_fAlpha > 0.0f || pLabel->IsVisible()))
        pLabel->SetVisible(false, true);
    SetTooltipOwner(nullptr);
}

void oCUIWindow::HideAndClosePopup()
{
    SetVisible(false, true);
    if (GetTooltipOwner() == this)
        ClosePopup();
}

void oCUIWindow::OnMouseButton(const oSUIMouseEvent& a_rEvent)
{
    const oSUIWindowInputState& rState = s_oUIInputState;
    if (!rState.m_ppDragSource || !rState.m_piPressPosition)
        return;
    const oSUIMouseButton& rLeft = a_rEvent.m_oMouse.m_aButtons[oSUIMouseState::Left];
    if (rLeft.m_bPressed)
    {
        *rState.m_ppDragSource = this;
        rState.m_piPressPosition[0] = a_rEvent.m_iX;
        rState.m_piPressPosition[1] = a_rEvent.m_iY;
    }
    else if (rLeft.m_bDown)
    {
        if (*rState.m_ppDragSource != this)
            return;
        const int64_t iDX = int64_t(a_rEvent.m_iX) - rState.m_piPressPosition[0];
        const int64_t iDY = int64_t(a_rEvent.m_iY) - rState.m_piPressPosition[1];
        if ((iDX < 0 ? -iDX : iDX) + (iDY < 0 ? -iDY : iDY) <= 3)
            return;
        *rState.m_ppDragSource = nullptr;
        oSUIDragEvent oEvent;
        oEvent.m_pWindow = this;
        oEvent.m_iX = a_rEvent.m_iX;
        oEvent.m_iY = a_rEvent.m_iY;
        oEvent.m_pPayload = rState.m_pfnStartDrag ? rState.m_pfnStartDrag() : nullptr;
        oEvent.m_bStarting = true;
        OnDragDrop(oEvent);
        // The payload is the manager's: it outlives a window that went.
        if (oEvent.m_pPayload && rState.m_pfnSetDragAccepted)
            rState.m_pfnSetDragAccepted(oEvent.m_pPayload, oEvent.m_bAccepted, nullptr);
    }
    else if (rLeft.m_bReleased)
        *rState.m_ppDragSource = nullptr;
}

void oCUIWindow::OnDragDrop(oSUIDragEvent& a_rEvent) { m_oDragDropDelegate.Invoke(&a_rEvent); }

void oCUIWindow::OnFocusGained()
{
    oSUIFocusEvent oEvent;
    oEvent.m_pWindow = this;
    oEvent.m_pOther = this;
    oEvent.m_bGained = true;
    m_oFocusDelegate.Invoke(&oEvent);
}

void oCUIWindow::OnFocusLost(oCUIWindow* a_pNewFocus)
{
    oSUIFocusEvent oEvent;
    oEvent.m_pWindow = this;
    oEvent.m_pOther = a_pNewFocus;
    m_oFocusDelegate.Invoke(&oEvent);
}

void oCUIWindow::SetFocus(oCUIWindow* a_pWindow)
{
    oCUIWindow** ppFocus = s_oUIInputState.m_ppFocus;
    if (!ppFocus || *ppFocus == a_pWindow)
        return;
    oCUIWindow* pPrevious = *ppFocus;
    *ppFocus = a_pWindow;
    // The old focus's handler may move the focus again, or close the new
    // one (the manager then forgets it): only a focus still held is told.
    if (pPrevious)
        pPrevious->OnFocusLost(a_pWindow);
    if (a_pWindow && *ppFocus == a_pWindow)
        a_pWindow->OnFocusGained();
}

oCUIWindow* oCUIWindow::GetFocus() { return s_oUIInputState.m_ppFocus ? *s_oUIInputState.m_ppFocus : nullptr; }

namespace
{
// A window's centre in its parent's client area (integer halves).
void NavigationCentre(const oCUIWindow& a_rWindow, int64_t a_iOffsetX, int64_t a_iOffsetY, double& a_rfX,
                      double& a_rfY)
{
    a_rfX = double(a_iOffsetX + a_rWindow.m_iX + a_rWindow.m_iWidth / 2);
    a_rfY = double(a_iOffsetY + a_rWindow.m_iY + a_rWindow.m_iHeight / 2);
}

struct oSNavigationSearch
{
    const oCUIWindow* m_pFrom;
    double m_fRefX, m_fRefY;
    double m_fDirX, m_fDirY;
    oCUIWindow* m_pBest = nullptr;
    double m_fBestDistance = 0.0;

    // The children of a_rParent, whose client area starts at the offset in
    // the level's coordinates; the subtree of each candidate window too.
    void Search(const oCUIWindow& a_rParent, int64_t a_iOffsetX, int64_t a_iOffsetY)
    {
        for (oCUIWindow* pChild : a_rParent.GetChildren())
        {
            if (pChild == m_pFrom || !pChild->IsVisible() || !pChild->IsEnabled() || pChild->m_bBlocked)
                continue;
            if ((pChild->m_uFlags & oCUIWindow::FlagPadNavigable) != 0)
            {
                double fX = 0.0, fY = 0.0;
                NavigationCentre(*pChild, a_iOffsetX, a_iOffsetY, fX, fY);
                const double fVX = fX - m_fRefX, fVY = fY - m_fRefY;
                const double fLength = std::sqrt(fVX * fVX + fVY * fVY);
                // A centre on the reference point has no direction.
                if (fLength > 0.0 && (m_fDirX * fVX + m_fDirY * fVY) / fLength >= 0.7 &&
                    (!m_pBest || fLength < m_fBestDistance))
                {
                    m_pBest = pChild;
                    m_fBestDistance = fLength;
                }
            }
            if (pChild->GetChildCount() != 0)
                Search(*pChild, a_iOffsetX + pChild->m_iX + pChild->m_aiSpacings[oCUIWindow::SideLeft] + pChild->m_iScrollX,
                       a_iOffsetY + pChild->m_iY + pChild->m_aiSpacings[oCUIWindow::SideTop] + pChild->m_iScrollY);
        }
    }
};
} // namespace

oCUIWindow* oCUIWindow::FindTabStop(const oCUIWindow* a_pWindow, bool a_bBackward)
{
    if (!a_pWindow)
        return nullptr;
    const auto fnFirst = [a_bBackward](const oCUIWindow* a_p)
    { return a_bBackward ? a_p->GetLastChild() : a_p->GetFirstChild(); };
    const auto fnNext = [a_bBackward](const oCUIWindow* a_p)
    { return a_bBackward ? a_p->GetPreviousSibling() : a_p->GetNextSibling(); };
    // Depth first without recursion, through the parent links.
    for (oCUIWindow* pWindow = fnFirst(a_pWindow); pWindow;)
    {
        if (pWindow->IsVisible())
        {
            if ((pWindow->m_uFlags & FlagTabStop) != 0)
                return pWindow;
            if (oCUIWindow* pChild = fnFirst(pWindow))
            {
                pWindow = pChild;
                continue;
            }
        }
        while (pWindow && pWindow != a_pWindow && !fnNext(pWindow))
            pWindow = pWindow->GetParent();
        if (!pWindow || pWindow == a_pWindow)
            return nullptr;
        pWindow = fnNext(pWindow);
    }
    return nullptr;
}

oCUIWindow* oCUIWindow::FocusNext(oCUIWindow* a_pParent, oCUIWindow* a_pCurrent, bool a_bBackward)
{
    oCUIWindow* pFound = nullptr;
    for (; a_pParent && !pFound; a_pCurrent = a_pParent, a_pParent = a_pParent->GetParent())
    {
        bool bAfter = false;
        for (oCUIWindow* pChild = a_bBackward ? a_pParent->GetLastChild() : a_pParent->GetFirstChild(); pChild;
             pChild = a_bBackward ? pChild->GetPreviousSibling() : pChild->GetNextSibling())
        {
            // A hidden sibling's windows are not shown: none takes the focus.
            if (bAfter && pChild->IsVisible() && (pFound = FindTabStop(pChild, a_bBackward)) != nullptr)
                break;
            if (pChild == a_pCurrent && pChild->IsVisible())
                bAfter = true;
        }
    }
    if (pFound && pFound != GetFocus())
        SetFocus(pFound);
    return pFound;
}

oCUIWindow* oCUIWindow::FindNavigationTarget(const oCUIWindow* a_pFrom, float a_fX, float a_fY,
                                             const oCUIWindow* a_pLimit)
{
    if (!a_pFrom || !a_pFrom->GetParent())
        return nullptr;
    oSNavigationSearch oSearch;
    oSearch.m_pFrom = a_pFrom;
    oSearch.m_fDirX = a_fX;
    oSearch.m_fDirY = a_fY;
    NavigationCentre(*a_pFrom, 0, 0, oSearch.m_fRefX, oSearch.m_fRefY);
    for (const oCUIWindow* pLevel = a_pFrom->GetParent(); pLevel; pLevel = pLevel->GetParent())
    {
        oSearch.Search(*pLevel, 0, 0);
        if (oSearch.m_pBest || pLevel == a_pLimit)
            return oSearch.m_pBest;
        // Into the grandparent's client area.
        oSearch.m_fRefX += double(pLevel->m_iX) + pLevel->m_aiSpacings[SideLeft] + pLevel->m_iScrollX;
        oSearch.m_fRefY += double(pLevel->m_iY) + pLevel->m_aiSpacings[SideTop] + pLevel->m_iScrollY;
    }
    return nullptr;
}

oCUIWindow* oCUIWindow::NavigateFocus(float a_fX, float a_fY)
{
    oCUIWindow* pFocus = GetFocus();
    if (!pFocus || !IsAncestorOf(pFocus))
        return nullptr;
    if (a_fX == 0.0f && a_fY == 0.0f)
        return pFocus;
    oCUIWindow* pTarget = FindNavigationTarget(pFocus, a_fX, a_fY, this);
    if (!pTarget)
        return pFocus;
    SetFocus(pTarget);
    return pTarget;
}

oCUIWindow* oCUIWindow::FindFirstNavigable() const
{
    for (oCUIWindow* pChild : GetChildren())
        if (pChild->IsVisible() && (pChild->m_uFlags & FlagPadNavigable) != 0)
            return pChild;
    for (oCUIWindow* pChild : GetChildren())
        if (pChild->IsVisible())
            if (oCUIWindow* pFound = pChild->FindFirstNavigable())
                return pFound;
    return nullptr;
}

bool oCUIWindow::HasFocusWithin() const
{
    const oCUIWindow* pFocus = GetFocus();
    return pFocus && (pFocus == this || IsAncestorOf(pFocus));
}

void oCUIWindow::OnBeforeLayout() {}

void oCUIWindow::OnRectChanged(const oSUIRect& a_rPrevious)
{
    if (m_iWidth == a_rPrevious.m_iWidth && m_iHeight == a_rPrevious.m_iHeight)
        return;
    m_oPrevRect = a_rPrevious;
    oCLifeGuard oAlive(m_oLife);
    if (((m_uAnchors >> 2) & 3u) == AnchorStretch || (m_uAnchors & 3u) == AnchorStretch)
        Layout(true);
    else
        RequestLayout();
    if (!oAlive.IsAlive())
        return;
    oSUIRect oPrevious = a_rPrevious;
    m_oResizedDelegate.Invoke(&oPrevious);
    if (oAlive.IsAlive())
        m_oPrevRect = GetRect();
}

void oCUIWindow::OnSubtreeChanged()
{
    if (m_pParent)
        m_pParent->OnSubtreeChanged();
}

void oCUIWindow::OnSiblingsChanged()
{
    (void)TellChildrenSiblingsChanged(); // nothing follows
}

namespace
{
// The intersection of two {x, y, w, h} rectangles; false when it is empty.
bool IntersectRects(const int32_t a_aiA[4], const int32_t a_aiB[4], int32_t a_aiOut[4])
{
    const int64_t iLeft = a_aiA[0] > a_aiB[0] ? a_aiA[0] : a_aiB[0];
    const int64_t iTop = a_aiA[1] > a_aiB[1] ? a_aiA[1] : a_aiB[1];
    const int64_t iRightA = int64_t(a_aiA[0]) + a_aiA[2], iRightB = int64_t(a_aiB[0]) + a_aiB[2];
    const int64_t iBottomA = int64_t(a_aiA[1]) + a_aiA[3], iBottomB = int64_t(a_aiB[1]) + a_aiB[3];
    const int64_t iRight = iRightA < iRightB ? iRightA : iRightB;
    const int64_t iBottom = iBottomA < iBottomB ? iBottomA : iBottomB;
    a_aiOut[0] = ClampToInt32(iLeft);
    a_aiOut[1] = ClampToInt32(iTop);
    a_aiOut[2] = ClampToInt32(iRight - iLeft > 0 ? iRight - iLeft : 0);
    a_aiOut[3] = ClampToInt32(iBottom - iTop > 0 ? iBottom - iTop : 0);
    return iRight > iLeft && iBottom > iTop;
}
} // namespace

oSUITransform oSUITransform::operator*(const oSUITransform& a_rOther) const
{
    const float* l = m_afValues;
    const float* r = a_rOther.m_afValues;
    oSUITransform oResult;
    oResult.m_afValues[0] = l[0] * r[0] + l[2] * r[1];
    oResult.m_afValues[1] = l[1] * r[0] + l[3] * r[1];
    oResult.m_afValues[2] = l[0] * r[2] + l[2] * r[3];
    oResult.m_afValues[3] = l[1] * r[2] + l[3] * r[3];
    oResult.m_afValues[4] = l[0] * r[4] + l[2] * r[5] + l[4];
    oResult.m_afValues[5] = l[1] * r[4] + l[3] * r[5] + l[5];
    return oResult;
}

oSUITransform oSUITransform::Rotation(float a_fAngle, float a_fX, float a_fY)
{
    const float fCos = std::cos(a_fAngle), fSin = std::sin(a_fAngle);
    oSUITransform oResult;
    oResult.m_afValues[0] = fCos;
    oResult.m_afValues[1] = fSin;
    oResult.m_afValues[2] = -fSin;
    oResult.m_afValues[3] = fCos;
    oResult.m_afValues[4] = a_fX - fCos * a_fX + fSin * a_fY;
    oResult.m_afValues[5] = a_fY - fSin * a_fX - fCos * a_fY;
    return oResult;
}

bool oSUITransform::IsIdentity() const
{
    static const oSUITransform s_oIdentity;
    return std::memcmp(m_afValues, s_oIdentity.m_afValues, sizeof(m_afValues)) == 0;
}

void oCUIWindow::Render(oIUIDrawer& a_rDrawer)
{
    if (a_rDrawer.m_aiClipRect[2] < 1 || a_rDrawer.m_aiClipRect[3] < 1)
        return;
    if (m_pRenderView && m_pRenderView != a_rDrawer.m_pRenderView)
        return;
    a_rDrawer.ApplyClip();
    const oSUITransform oSaved = a_rDrawer.m_oTransform;
    if (m_fAngle != 0.0f)
    {
        const int64_t iCentreX = int64_t(a_rDrawer.m_aiClientOrigin[0]) +
                                 (int64_t(m_iWidth) - m_aiSpacings[SideRight] - m_aiSpacings[SideLeft]) / 2;
        const int64_t iCentreY = int64_t(a_rDrawer.m_aiClientOrigin[1]) +
                                 (int64_t(m_iHeight) - m_aiSpacings[SideBottom] - m_aiSpacings[SideTop]) / 2;
        a_rDrawer.m_oTransform =
            a_rDrawer.m_oTransform * oSUITransform::Rotation(m_fAngle, float(iCentreX), float(iCentreY));
    }
    a_rDrawer.m_oTransform = a_rDrawer.m_oTransform * m_oTransform;
    if (m_pPlayedAnimation || m_pFadeAnimation)
        a_rDrawer.m_oTransform =
            a_rDrawer.m_oTransform * GetAnimationTransform(float(a_rDrawer.m_aiClientOrigin[0] - m_aiSpacings[SideLeft]),
                                                           float(a_rDrawer.m_aiClientOrigin[1] - m_aiSpacings[SideTop]),
                                                           float(m_iWidth), float(m_iHeight));
    a_rDrawer.ApplyTransform();
    const bool bRotated = m_fAngle != 0.0f;
    // A draw handler may change the children or destroy this window: the
    // children still here are drawn, none once this window went.
    oCUIWindowHold oHold(*this);
    if (m_oDrawDelegate.IsSet())
    {
        oSUIDrawEvent oEvent{this, &a_rDrawer};
        m_oDrawDelegate.Invoke(&oEvent);
    }
    else
        Draw(a_rDrawer);
    if (bRotated)
        a_rDrawer.ResetTransform();
    if (!oHold.IsAlive())
    {
        a_rDrawer.m_oTransform = oSaved;
        return;
    }

    const int32_t aiOrigin[2] = {a_rDrawer.m_aiOrigin[0], a_rDrawer.m_aiOrigin[1]};
    a_rDrawer.m_aiOrigin[0] = ClampToInt32(int64_t(aiOrigin[0]) + m_aiSpacings[SideLeft] + m_iScrollX);
    a_rDrawer.m_aiOrigin[1] = ClampToInt32(int64_t(aiOrigin[1]) + m_aiSpacings[SideTop] + m_iScrollY);
    oCUIWindowWalk oWalk(*this);
    for (oCUIWindow* pChild = oWalk.Next(); pChild; pChild = oWalk.Next())
    {
        if (pChild->m_fAlpha <= 0.0f)
            continue;
        const int32_t aiSavedOrigin[2] = {a_rDrawer.m_aiOrigin[0], a_rDrawer.m_aiOrigin[1]};
        const int32_t aiSavedClient[2] = {a_rDrawer.m_aiClientOrigin[0], a_rDrawer.m_aiClientOrigin[1]};
        const int32_t aiArea[4] = {aiSavedClient[0], aiSavedClient[1], m_iWidth, m_iHeight};
        int32_t aiParentArea[4];
        IntersectRects(aiArea, a_rDrawer.m_aiClipRect, aiParentArea);
        a_rDrawer.m_aiOrigin[0] = ClampToInt32(int64_t(aiSavedOrigin[0]) + pChild->m_iX);
        a_rDrawer.m_aiOrigin[1] = ClampToInt32(int64_t(aiSavedOrigin[1]) + pChild->m_iY);
        a_rDrawer.m_aiClientOrigin[0] = ClampToInt32(int64_t(a_rDrawer.m_aiOrigin[0]) + pChild->m_aiSpacings[SideLeft]);
        a_rDrawer.m_aiClientOrigin[1] = ClampToInt32(int64_t(a_rDrawer.m_aiOrigin[1]) + pChild->m_aiSpacings[SideTop]);
        if (m_uFlags & FlagClipChildren)
        {
            const int32_t aiChild[4] = {a_rDrawer.m_aiOrigin[0], a_rDrawer.m_aiOrigin[1], pChild->m_iWidth,
                                        pChild->m_iHeight};
            int32_t aiChildClip[4];
            if (IntersectRects(aiParentArea, aiChild, aiChildClip))
            {
                int32_t aiSavedClip[4];
                std::memcpy(aiSavedClip, a_rDrawer.m_aiClipRect, sizeof(aiSavedClip));
                std::memcpy(a_rDrawer.m_aiClipRect,
                            (pChild->m_uFlags & FlagClipChildren) ? aiChildClip : aiParentArea,
                            sizeof(aiSavedClip));
                pChild->Render(a_rDrawer);
                std::memcpy(a_rDrawer.m_aiClipRect, aiSavedClip, sizeof(aiSavedClip));
            }
        }
        else
            pChild->Render(a_rDrawer);
        a_rDrawer.m_aiOrigin[0] = aiSavedOrigin[0];
        a_rDrawer.m_aiOrigin[1] = aiSavedOrigin[1];
        a_rDrawer.m_aiClientOrigin[0] = aiSavedClient[0];
        a_rDrawer.m_aiClientOrigin[1] = aiSavedClient[1];
    }
    a_rDrawer.m_aiOrigin[0] = aiOrigin[0];
    a_rDrawer.m_aiOrigin[1] = aiOrigin[1];
    a_rDrawer.m_oTransform = oSaved;
}

void oCUIWindow::Draw(oIUIDrawer& a_rDrawer) { DrawFrame(*this, 0.0f, a_rDrawer, 0); }

void oCUIWindow::BindRenderView(oCUIDeferredRenderWindow* a_pView)
{
    if (a_pView == m_pRenderView)
        return;
    if (m_pRenderView)
        m_pRenderView->m_vpBoundWindows.Remove(this);
    m_pRenderView = a_pView;
    if (a_pView)
        a_pView->m_vpBoundWindows.Add(this);
}

void oCUIWindow::DrawFrame(const oCUIWindow& a_rWindow, float a_fAlpha, oIUIDrawer& a_rDrawer, uint32_t a_uRow)
{
    const float fAlpha = a_fAlpha == 0.0f ? a_rWindow.GetEffectiveAlpha() : a_fAlpha;
    const float fScale = a_rDrawer.GetScale();
    const float fOffsetX = a_rDrawer.GetOffsetX(), fOffsetY = a_rDrawer.GetOffsetY();
    const float fLeft = float(a_rDrawer.m_aiOrigin[0]), fTop = float(a_rDrawer.m_aiOrigin[1]);
    const float fRight = float(int64_t(a_rDrawer.m_aiOrigin[0]) + a_rWindow.m_iWidth);
    const float fBottom = float(int64_t(a_rDrawer.m_aiOrigin[1]) + a_rWindow.m_iHeight);
    a_rDrawer.DrawSkinFrame(a_uRow, oTruncateToInt32(fLeft * fScale + fOffsetX), oTruncateToInt32(fTop * fScale + fOffsetY),
                            oTruncateToInt32(fRight * fScale + fOffsetX), oTruncateToInt32(fBottom * fScale + fOffsetY),
                            oCColor(1.0f, 1.0f, 1.0f, fAlpha));
}

void oCUIWindow::OnFileDrop(const oSUIFileDrop&) {}
