/*
 * Stores the enable switch shared by serialisable calls and leaves it alone when the stored class
 * version predates it.
 */
#include "Common/Files/oISerializableCall0.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_ABSTRACT(oISerializableCall0, oISerializableCall0::ClassId, oISerializable, oEMetaRoute::Virtual)

void oISerializableCall0::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 1);
    oCreateMetaAttribute<bool, oISerializableCall0>(5234, "m_bEnable", oMETA_OFFSETOF(oISerializableCall0, m_bEnable));
}

bool oISerializableCall0::Serialize(oISerializer& a_rSerializer)
{
    // Data of minor 0 has no such field, so reading one would consume whatever follows. Writing
    // stores it regardless.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
        return true;
    return a_rSerializer.SerializeBool(&m_bEnable, nullptr);
}
