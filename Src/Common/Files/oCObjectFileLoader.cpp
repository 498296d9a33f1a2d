#include "Common/Files/oCObjectFileLoader.h"

#include "Common/Reflection/oMetaRegistry.h"

bool oCObjectFileLoader::Process(oISerializable* a_pRoot, const char* a_pName)
{
    oUpdateMetaRegistry();
    m_pRoot = a_pRoot;
    if (!a_pRoot || !HasStream() || !ReadTables() || !ReadObject(a_pRoot, a_pName))
    {
        FailLoad();
        return false;
    }
    // A hook that destroyed the loader ends the load here: nothing of it is
    // touched again.
    if (!RunPostLoad())
        return false;
    return FinishLoad();
}

bool oCObjectFileLoader::SerializeObject(oISerializable* a_pObject, const char* a_pKey)
{
    return ReadObject(a_pObject, a_pKey);
}

bool oCObjectFileLoader::ReadTableObjects()
{
    for (uint32_t i = 0; i < m_vpObjects.Count(); ++i)
    {
        SetReadingTableObject(i);
        if (!ReadObject(m_vpObjects[i], ""))
            return false;
    }
    SetReadingTableObject(NoTableObject);
    return true;
}
