/*
 * Reads and writes three lists of level references in a fixed order, then sorts them in memory.
 */
#include "Engine/World/Levels/oCGameLevelLinks.h"

#include "Kernel/Serialize/oTSerializeVector.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGameLevelLinks, oCGameLevelLinks::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCGameLevelLinks::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Game level links"));
    a_pClass->SetVersion(1, 1);
}

bool oCGameLevelLinks::Serialize(oISerializer& a_rSerializer)
{
    // The first list that fails ends the chain, and the later ones are not touched.
    const bool bOk = oTSerializeVector(a_rSerializer, m_vDependencies, "m_vDependencies")
        && oTSerializeVector(a_rSerializer, m_vSubLevels, "m_vSubLevels")
        && oTSerializeVector(a_rSerializer, m_vThird, "m_vThird");
    // Runs after a failure too. When writing, the output already holds the order the lists had
    // before this call.
    SortLists();
    return bOk;
}

void oCGameLevelLinks::SortLists()
{
    oSortResourceUniqueIds(m_vDependencies);
    oSortResourceUniqueIds(m_vSubLevels);
    oSortResourceUniqueIds(m_vThird);
}
