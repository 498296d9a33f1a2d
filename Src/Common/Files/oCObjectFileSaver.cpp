/*
 * Runs a dependency pass from the root to fill the class and object tables, then answers at which
 * index a class or an object stands. ObjectIndexOf reads a snapshot, so IndexObjects must run
 * again after the object table changes.
 */
#include "Common/Files/oCObjectFileSaver.h"

bool oCObjectFileSaver::CollectTables(oISerializable* a_pRoot)
{
    m_vClassTable.Clear();
    m_vpObjects.Clear();
    m_oObjectIndex.clear();
    return RunDependencyPass(a_pRoot);
}

void oCObjectFileSaver::IndexObjects()
{
    m_oObjectIndex.clear();
    m_oObjectIndex.reserve(m_vpObjects.Count());
    // emplace keeps the first entry for a key.
    for (uint32_t i = 0; i < m_vpObjects.Count(); ++i)
        m_oObjectIndex.emplace(m_vpObjects[i], i);
}

int32_t oCObjectFileSaver::ClassIndexOf(uint32_t a_uClassId) const
{
    uint32_t uIndex = 0;
    return FindClassEntry(a_uClassId, &uIndex) ? int32_t(uIndex) : -1;
}

bool oCObjectFileSaver::ObjectIndexOf(const oISerializable* a_pObject, uint32_t& a_ruIndex) const
{
    const auto it = m_oObjectIndex.find(a_pObject);
    if (it == m_oObjectIndex.end())
        return false;
    a_ruIndex = it->second;
    return true;
}
