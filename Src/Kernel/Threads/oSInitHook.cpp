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

void oSInitHookList::Register(oSInitHook& a_rHook)
{
    if (!m_bInitialised)
    {
        m_oHooks.Reset();
        m_bInitialised = true;
    }
    oPushListNodeFront(m_oHooks, &a_rHook);
    if (m_bRunning)
    {
        oUnlinkListNode(m_oHooks, &a_rHook);
        InsertSorted(m_oHooks, &a_rHook);
    }
}

void oSInitHookList::Unregister(oSInitHook& a_rHook)
{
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

uint32_t oSInitHookList::Run(bool a_bStart)
{
    if (!m_bInitialised || m_oHooks.m_uCount == 0)
        return 0;
    struct oSRunning
    {
        explicit oSRunning(bool& a_rbFlag) : m_rbFlag(a_rbFlag) { m_rbFlag = true; }
        ~oSRunning() { m_rbFlag = false; }
        bool& m_rbFlag;
    } oRunning(m_bRunning);

    uint32_t uVisited = 0;
    if (a_bStart)
    {
        for (oSInitHook* pHook = m_oHooks.m_pFirst; pHook != oListEnd<oSInitHook>(); pHook = pHook->m_pNext)
        {
            if (!pHook->HasFunction())
                continue;
            ++uVisited;
            if (!pHook->m_bStarted)
            {
                pHook->m_pfnHook(true);
                pHook->m_bStarted = true;
            }
        }
    }
    else
    {
        for (oSInitHook* pHook = m_oHooks.m_pLast; pHook != nullptr; pHook = pHook->m_pPrevious)
        {
            if (!pHook->HasFunction())
                continue;
            ++uVisited;
            if (pHook->m_bStarted)
            {
                pHook->m_pfnHook(false);
                pHook->m_bStarted = false;
            }
        }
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
