#include "Common/Files/oCObjectFileLoader.h"

#include "Common/Reflection/oMetaRegistry.h"

bool oCObjectFileLoader::Process(oISerializable* a_pRoot, const char* a_pName)
{
    oUpdateMetaRegistry();
    BeginLoad(a_pRoot);
    // An object read before the root may destroy it (a reference hands the
    // root out): the root is not read then, the load fails.
    if (!a_pRoot || !HasStream() || !ReadTables() || !IsRootAlive() || !ReadObject(a_pRoot, a_pName) ||
        !IsRootAlive())
    {
        FailLoad();
        return false;
    }
    // A hook that destroyed the loader ends the load here: nothing of it is
    // touched again. One that destroyed the root fails it.
    if (!RunPostLoad())
        return false;
    if (!IsRootAlive())
    {
        FailLoad();
        return false;
    }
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
        // An object destroyed before its turn leaves its data unread: the
        // load fails.
        if (!IsTableObjectAlive(i) || !ReadObject(m_vpObjects[i], ""))
            return false;
    }
    SetReadingTableObject(NoTableObject);
    return true;
}
