/*
 * Discovers what a save must contain by running each object's Serialize against a serializer that
 * ignores plain values and notes only objects and references. Classes and referenced objects go
 * straight into the saver's tables, and Run repeats the walk until no object is pending.
 */
#include "Common/Files/oCDependencyParser.h"

#include "Common/Files/oISerializable.h"

oCDependencyParser::oCDependencyParser(oISerializer& a_rSaver, oISerializable* a_pRoot) : m_rSaver(a_rSaver)
{
    m_pRoot = a_pRoot;
}

bool oCDependencyParser::Run()
{
    if (!m_pRoot)
        return false;
    m_oKnown.reserve(m_rSaver.m_vpObjects.Count() + 64);
    // Objects already in the saver's table count as known, so they are neither added again nor
    // walked.
    for (uint32_t i = 0; i < m_rSaver.m_vpObjects.Count(); ++i)
        m_oKnown.insert(m_rSaver.m_vpObjects[i]);
    m_rSaver.AddClassChain(m_pRoot->GetMetaClass());
    if (!m_pRoot->Serialize(*this))
        return false;
    while (m_vpPending.Count() != 0)
    {
        oISerializable* pObject = m_vpPending[m_vpPending.Count() - 1];
        // Popped before the walk, since Serialize may push new entries.
        m_vpPending.Truncate(m_vpPending.Count() - 1);
        if (!pObject->Serialize(*this))
            return false;
    }
    return true;
}

bool oCDependencyParser::SerializeObject(oISerializable* a_pObject, const char*)
{
    if (!a_pObject)
        return false;
    m_rSaver.AddClassChain(a_pObject->GetMetaClass());
    return a_pObject->Serialize(*this);
}

bool oCDependencyParser::SerializeReference(oISerializable** a_ppObject, const char*)
{
    if (!a_ppObject)
        return false;
    oISerializable* pTarget = *a_ppObject;
    if (!pTarget)
        return true;
    m_rSaver.AddClassChain(pTarget->GetMetaClass());
    // Marked when discovered, not when walked, so a cycle such as A to B to A ends with each
    // listed once.
    if (pTarget == m_pRoot || !m_oKnown.insert(pTarget).second)
        return true;
    m_rSaver.m_vpObjects.Add(pTarget);
    m_vpPending.Add(pTarget);
    return true;
}
