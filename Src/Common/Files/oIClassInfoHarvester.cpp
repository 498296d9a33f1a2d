/*
 * Walks an object's class chain from its own class upwards, offering each to a harvester; a null
 * object is refused.
 */
#include "Common/Files/oIClassInfoHarvester.h"

#include "Common/Files/oISerializable.h"
#include "Common/Reflection/oIMetaClass.h"

bool oHarvestClassChain(oISerializable* a_pObject, oIClassInfoHarvester& a_rHarvester)
{
    if (!a_pObject)
        return false;
    for (oIMetaClass* pClass = a_pObject->GetMetaClass(); pClass && pClass != oMetaClassNotCreated();
         pClass = pClass->GetBase())
    {
        const std::uint32_t uVersion = pClass->GetVersion();
        // The major sits in the low 16 bits: 0x00010002 is version 2.1.
        if (!a_rHarvester.HarvestClass(pClass->GetNameText(), pClass->GetId(), uVersion & 0xFFFFu, uVersion >> 16))
            return false;
    }
    return true;
}
