/*
 * Stores the negate flag of a game test and reads it back, allowing for data stored without it.
 */
#include "Engine/GameObjects/Calls/oIGameTest.h"

#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIGameTest, oIGameTest::ClassId, oISerializable, oEMetaRoute::Virtual)

void oIGameTest::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 1);
    oCreateMetaAttribute<bool, oIGameTest>(8208, "m_bNegate", oMETA_OFFSETOF(oIGameTest, m_bNegate));
}

bool oIGameTest::Serialize(oISerializer& a_rSerializer)
{
    // Data of minor version 0 has no flag: nothing is read and m_bNegate keeps its value.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
        return true;
    return a_rSerializer.SerializeBool(&m_bNegate, nullptr);
}
