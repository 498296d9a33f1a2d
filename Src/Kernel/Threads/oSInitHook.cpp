#include "Kernel/Threads/oSInitHook.h"

namespace
{
// Constant-initialised: hooks of static initialisers that run before this
// file's own dynamic initialisation find a valid (not yet initialised) list.
constinit oSInitHookList g_oInitHooks;

const oCTNodeList<oSInitHook, 0> g_oNoHooks;
} // namespace

void oNullInitHook(bool)
{
}

oSInitHook::oSInitHook(oFnInitHook a_pfnHook, uint32_t a_uPriority, int)
    : oSInitHook(g_oInitHooks, a_pfnHook, a_uPriority)
{
}

oSInitHook::oSInitHook(oSInitHookList& a_rList, oFnInitHook a_pfnHook, uint32_t a_uPriority)
    : m_pfnHook(a_pfnHook), m_uPriority(a_uPriority), m_bStarted(false), m_pOwner(&a_rList)
{
    a_rList.Register(*this);
}

oSInitHook::~oSInitHook()
{
    if (m_pList)
        m_pOwner->Unregister(*this);
}

oSInitHookList::~oSInitHookList()
{
    if (!m_bInitialised)
        return;
    // Every hook still here leaves: a pass standing on one of them goes on
    // from the first hook it has not reached, which it learns from the list's
    // life first; the hook's own destruction later finds no list.
    while (m_oHooks.m_uCount != 0)
    {
        oSInitHook* pHook = oPopListNodeFront(m_oHooks);
        pHook->m_oPlace.Invalidate();
        pHook->m_pOwner = nullptr;
    }
    m_bInitialised = false;
}

void oSInitHookList::Register(oSInitHook& a_rHook)
{
    if (!m_bInitialised)
    {
        m_oHooks.Reset();
        m_bInitialised = true;
    }
    oPushListNodeFront(m_oHooks, &a_rHook);
    a_rHook.m_uReached = 0;
    if (m_bRunning)
    {
        oUnlinkListNode(m_oHooks, &a_rHook);
        InsertSorted(m_oHooks, &a_rHook);
        // Behind the running pass when its neighbour on the pass's way on
        // was reached already (all the pass reached lies on one side).
        const oSInitHook* pBeyond = m_bStarting ? a_rHook.m_pNext : a_rHook.m_pPrevious;
        if (pBeyond != nullptr && pBeyond != oListEnd<oSInitHook>() && pBeyond->m_uReached == m_uPass)
            a_rHook.m_uReached = m_uPass;
    }
}

void oSInitHookList::Unregister(oSInitHook& a_rHook)
{
    a_rHook.m_oPlace.Invalidate();
    oUnlinkListNode(m_oHooks, &a_rHook);
    if (m_oHooks.m_uCount == 0)
        m_bInitialised = false;
}

void oSInitHookList::InsertSorted(oCTNodeList<oSInitHook, 0>& a_rList, oSInitHook* a_pHook)
{
    oSInitHook* pAt = a_rList.m_uCount ? a_rList.m_pFirst : oListEnd<oSInitHook>();
    while (pAt != oListEnd<oSInitHook>() && pAt->m_uPriority > a_pHook->m_uPriority)
        pAt = pAt->m_pNext;
    oInsertListNodeBefore(a_rList, a_pHook, pAt);
}

void oSInitHookList::Sort()
{
    if (!m_bInitialised || m_oHooks.m_uCount < 2)
        return;
    // The list holds the hooks newest first; inserting each before the first
    // hook of lower or equal priority puts equal priorities oldest first.
    oCTNodeList<oSInitHook, 0> oSorted;
    while (m_oHooks.m_uCount != 0)
        InsertSorted(oSorted, oPopListNodeFront(m_oHooks));
    oSpliceListNodes(m_oHooks, oSorted);
}

// Marks the list running in one direction under a pass number of its own,
// and puts back what an outer pass (a hook running a pass) had, also when a
// hook throws; nothing when a hook destroyed the list.
struct oSInitHookList::oSPassScope
{
    oSPassScope(oSInitHookList& a_rList, bool a_bStart)
        : m_rList(a_rList), m_oAlive(a_rList.m_oLife), m_bWasRunning(a_rList.m_bRunning),
          m_bWasStarting(a_rList.m_bStarting), m_uOuterPass(a_rList.m_uPass)
    {
        m_rList.m_bRunning = true;
        m_rList.m_bStarting = a_bStart;
        if (++m_rList.m_uPass == 0)
            m_rList.m_uPass = 1;
    }
    ~oSPassScope()
    {
        if (!m_oAlive.IsAlive())
            return;
        m_rList.m_bRunning = m_bWasRunning;
        m_rList.m_bStarting = m_bWasStarting;
        if (m_bWasRunning)
            m_rList.m_uPass = m_uOuterPass;
    }
    oSPassScope(const oSPassScope&) = delete;
    oSPassScope& operator=(const oSPassScope&) = delete;

    oSInitHookList& m_rList;
    const oCLifeGuard m_oAlive;
    const bool m_bWasRunning;
    const bool m_bWasStarting;
    const uint32_t m_uOuterPass;
};

oSInitHook* oSInitHookList::FirstNotReached() const
{
    if (m_oHooks.m_uCount == 0)
        return m_bStarting ? oListEnd<oSInitHook>() : nullptr;
    oSInitHook* pHook = m_bStarting ? m_oHooks.m_pFirst : m_oHooks.m_pLast;
    while (pHook != nullptr && pHook != oListEnd<oSInitHook>() && pHook->m_uReached == m_uPass)
        pHook = m_bStarting ? pHook->m_pNext : pHook->m_pPrevious;
    return pHook;
}

uint32_t oSInitHookList::Run(bool a_bStart)
{
    if (!m_bInitialised || m_oHooks.m_uCount == 0)
        return 0;
    const oSPassScope oPass(*this, a_bStart);
    const uint32_t uPass = m_uPass;

    // Starting: first to last, ending at the end marker; stopping: last to
    // first, ending at null.
    uint32_t uVisited = 0;
    oSInitHook* pHook = a_bStart ? m_oHooks.m_pFirst : m_oHooks.m_pLast;
    while (pHook != nullptr && pHook != oListEnd<oSInitHook>())
    {
        oSInitHook* const pOn = a_bStart ? pHook->m_pNext : pHook->m_pPrevious;
        if (pHook->m_uReached == uPass || !pHook->HasFunction())
        {
            pHook->m_uReached = uPass;
            pHook = pOn;
            continue;
        }
        pHook->m_uReached = uPass;
        ++uVisited;
        if (pHook->m_bStarted == a_bStart)
        {
            pHook = pOn;
            continue;
        }
        // The function may unregister, destroy or rebuild this hook or
        // others: the pass goes on from the hook's place while it holds it,
        // else with the first hook it has not reached. One that destroyed
        // the list ends the pass.
        const oCLifeGuard oAlive(pHook->m_oLife);
        const oCLifeGuard oPlaced(pHook->m_oPlace);
        pHook->m_pfnHook(a_bStart);
        if (!oPass.m_oAlive.IsAlive())
        {
            if (oAlive.IsAlive())
                pHook->m_bStarted = a_bStart;
            return uVisited;
        }
        if (oAlive.IsAlive())
            pHook->m_bStarted = a_bStart;
        if (oPlaced.IsAlive())
            pHook = a_bStart ? pHook->m_pNext : pHook->m_pPrevious;
        else
            pHook = FirstNotReached();
    }
    return uVisited;
}

const oCTNodeList<oSInitHook, 0>& oSInitHookList::GetHooks() const
{
    return m_bInitialised ? m_oHooks : g_oNoHooks;
}

oSInitHookList& oGetInitHookList()
{
    return g_oInitHooks;
}

void oSortInitHooks()
{
    g_oInitHooks.Sort();
}

uint32_t oRunInitHooks(bool a_bStart)
{
    return g_oInitHooks.Run(a_bStart);
}
