#include "Engine/World/Scene/oCGameCallScheduleStep.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

bool oCGameCallScheduleStep::Queue(float a_fDue, oFnInvoke a_pfnInvoke, void* a_pCall, const void* a_pArgs,
                                   std::uint32_t a_uArgBytes)
{
    if (std::isnan(a_fDue) || (std::isinf(a_fDue) && a_fDue > 0.0f))
        return false;
    oSGameCallQueueEntry oNode;
    oNode.m_fDue = a_fDue;
    oNode.m_uOrder = m_uNextOrder++;
    oNode.m_pfnInvoke = a_pfnInvoke;
    oNode.m_pCall = a_pCall;
    if (a_pArgs && a_uArgBytes)
        std::memcpy(oNode.m_au8Args, a_pArgs, a_uArgBytes < ArgBytes ? a_uArgBytes : ArgBytes);
    // The new entry has the highest order: it runs before the stack's top
    // exactly when it is due no later.
    if (m_vStack.IsEmpty() || a_fDue <= m_vStack.Last().m_fDue)
    {
        m_vStack.Add(oNode);
        return true;
    }
    m_vNodes.Add(oNode);
    SiftUp(m_vNodes.Count() - 1);
    return true;
}

// Both sifts move a hole instead of swapping: the moving entry is copied
// out once and written once at its place, each level in between costs one
// entry copy (entries are 80 bytes; a swap costs three).
void oCGameCallScheduleStep::SiftUp(std::uint32_t a_uAt)
{
    if (a_uAt == 0)
        return;
    const oSGameCallQueueEntry oMoving = m_vNodes[a_uAt];
    while (a_uAt > 0)
    {
        const std::uint32_t uParent = (a_uAt - 1) / 2;
        if (!RunsBefore(oMoving, m_vNodes[uParent]))
            break;
        m_vNodes[a_uAt] = m_vNodes[uParent];
        a_uAt = uParent;
    }
    m_vNodes[a_uAt] = oMoving;
}

void oCGameCallScheduleStep::SiftDown(std::uint32_t a_uAt)
{
    const std::uint32_t uCount = m_vNodes.Count();
    if (2 * a_uAt + 1 >= uCount)
        return;
    const oSGameCallQueueEntry oMoving = m_vNodes[a_uAt];
    for (;;)
    {
        const std::uint32_t uLeft = 2 * a_uAt + 1;
        if (uLeft >= uCount)
            break;
        std::uint32_t uFirst = uLeft;
        if (uLeft + 1 < uCount && RunsBefore(m_vNodes[uLeft + 1], m_vNodes[uLeft]))
            uFirst = uLeft + 1;
        if (!RunsBefore(m_vNodes[uFirst], oMoving))
            break;
        m_vNodes[a_uAt] = m_vNodes[uFirst];
        a_uAt = uFirst;
    }
    m_vNodes[a_uAt] = oMoving;
}

void oCGameCallScheduleStep::PopFront(oSGameCallQueueEntry& a_rOut)
{
    a_rOut = m_vNodes[0];
    const std::uint32_t uLast = m_vNodes.Count() - 1;
    if (uLast != 0)
        m_vNodes[0] = m_vNodes[uLast];
    m_vNodes.SetCount(uLast); // plain entries; the storage is kept for the next ones
    if (!m_vNodes.IsEmpty())
        SiftDown(0);
}

const oCGameCallScheduleStep::oSGameCallQueueEntry* oCGameCallScheduleStep::Front() const
{
    if (m_vStack.IsEmpty())
        return m_vNodes.IsEmpty() ? nullptr : &m_vNodes[0];
    if (m_vNodes.IsEmpty() || RunsBefore(m_vStack.Last(), m_vNodes[0]))
        return &m_vStack.Last();
    return &m_vNodes[0];
}

void oCGameCallScheduleStep::TakeFront(oSGameCallQueueEntry& a_rOut)
{
    if (!m_vStack.IsEmpty() && Front() == &m_vStack.Last())
    {
        a_rOut = m_vStack.Last();
        m_vStack.SetCount(m_vStack.Count() - 1); // plain entries; the storage is kept
        return;
    }
    PopFront(a_rOut);
}

void oCGameCallScheduleStep::Run(const oSTime& a_rTime)
{
    // A call may destroy the step (also building another in its storage):
    // nothing of it is read after that call.
    const oCLifeGuard oAlive(m_oLife);
    std::uint32_t uRun = 0;
    for (const oSGameCallQueueEntry* pFront = Front(); pFront && pFront->m_fDue <= a_rTime.m_fTotal; pFront = Front())
    {
        if (uRun == MaxCallsPerRun)
        {
            ++m_uCutRuns;
            std::fprintf(stderr,
                         "Game calls: %u calls ran in one frame (a cycle of calls without delay?); "
                         "%u due calls wait for the next frame\n",
                         uRun, GetQueuedCount());
            return;
        }
        // The entry leaves the queue before its call runs: the call may
        // queue entries or remove calls, and the copy keeps its arguments.
        oSGameCallQueueEntry oNode;
        TakeFront(oNode);
        ++uRun;
        if (oNode.m_pfnInvoke)
            oNode.m_pfnInvoke(oNode.m_pCall, oNode.m_au8Args);
        if (!oAlive.IsAlive())
            return;
    }
}

void oCGameCallScheduleStep::RemoveCallsOf(const void* a_pCall)
{
    // The stack stays sorted when entries leave it in place.
    std::uint32_t uKeptOnStack = 0;
    for (std::uint32_t i = 0; i < m_vStack.Count(); ++i)
        if (m_vStack[i].m_pCall != a_pCall)
            m_vStack[uKeptOnStack++] = m_vStack[i];
    m_vStack.SetCount(uKeptOnStack);
    std::uint32_t uKept = 0;
    for (std::uint32_t i = 0; i < m_vNodes.Count(); ++i)
        if (m_vNodes[i].m_pCall != a_pCall)
            m_vNodes[uKept++] = m_vNodes[i];
    if (uKept == m_vNodes.Count())
        return;
    m_vNodes.SetCount(uKept);
    for (std::uint32_t i = uKept / 2; i-- > 0;)
        SiftDown(i);
}

std::uint32_t oCGameCallScheduleStep::CountCallsOf(const void* a_pCall) const
{
    std::uint32_t uCount = 0;
    for (const oSGameCallQueueEntry& rNode : m_vNodes)
        if (rNode.m_pCall == a_pCall)
            ++uCount;
    for (const oSGameCallQueueEntry& rNode : m_vStack)
        if (rNode.m_pCall == a_pCall)
            ++uCount;
    return uCount;
}
