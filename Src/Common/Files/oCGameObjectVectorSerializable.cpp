#include "Common/Files/oCGameObjectVectorSerializable.h"

#include "Kernel/Serialize/oTSerializeVector.h"

#include <unordered_set>

bool oCGameObjectVectorSerializable::Serialize(oISerializer& a_rSerializer)
{
    const bool bRead = oTSerializeVector(a_rSerializer, m_vpObjects, "m_vpObjects");
    if (a_rSerializer.IsWriting())
        return bRead;
    // What a failed read handed out goes with the failed load.
    if (!bRead)
    {
        m_vpObjects.Clear();
        return false;
    }
    // The objects handed out at the top must belong to nobody else: the
    // vector takes each of them (once, however often it lists it), so a
    // stored object that another one owns (a plug of a listed node), or the
    // root itself, cannot be listed too and fails the load instead of being
    // destroyed twice by whoever receives the list. An entry that could not
    // be taken is dropped; the rest now go with the vector's receiver.
    std::unordered_set<const oISerializable*> oTaken;
    bool bTaken = true;
    for (uint32_t i = 0; i < m_vpObjects.Count(); ++i)
    {
        oISerializable* pObject = m_vpObjects[i];
        if (!pObject || oTaken.count(pObject) != 0)
            continue;
        if (a_rSerializer.TakeReference(pObject))
            oTaken.insert(pObject);
        else
        {
            bTaken = false;
            for (uint32_t j = i; j < m_vpObjects.Count(); ++j)
                if (m_vpObjects[j] == pObject)
                    m_vpObjects[j] = nullptr;
        }
    }
    return bTaken;
}
