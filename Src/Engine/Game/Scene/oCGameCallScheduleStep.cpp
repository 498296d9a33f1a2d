/*
 * Keeps delayed calls sorted by due time and runs the due ones from the front.
 */
#include "Engine/Game/Scene/oCGameCallScheduleStep.h"

void oCGameCallScheduleStep::Queue(const oSNode& a_rNode)
{
    std::uint32_t uAt = 0;
    while (uAt < m_vNodes.Count() && m_vNodes[uAt].m_fDue < a_rNode.m_fDue)
        ++uAt;
    m_vNodes.Insert(uAt, a_rNode);
}

void oCGameCallScheduleStep::Run(const oSTime& a_rTime)
{
    while (!m_vNodes.IsEmpty() && m_vNodes[0].m_fDue <= a_rTime.m_fTotal)
    {
        // Copied and removed before the call, which may itself queue or remove nodes and so shift
        // the list.
        const oSNode oNode = m_vNodes[0];
        m_vNodes.RemoveAt(0);
        if (oNode.m_pfnInvoke)
            oNode.m_pfnInvoke(oNode.m_pCall, oNode.m_au32Args);
    }
}

void oCGameCallScheduleStep::RemoveCallsOf(const void* a_pCall)
{
    // Walked backwards so that a removal does not shift nodes still to be looked at.
    for (std::uint32_t i = m_vNodes.Count(); i-- > 0;)
        if (m_vNodes[i].m_pCall == a_pCall)
            m_vNodes.RemoveAt(i);
}
