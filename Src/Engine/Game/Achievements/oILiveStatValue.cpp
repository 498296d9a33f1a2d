/*
 * Stores a running statistic as its bare number. Name and identifier are not written, so a value
 * read back keeps those it was constructed with.
 */
#include "Engine/Game/Achievements/oILiveStatValue.h"

#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_ABSTRACT(oILiveStatValue, oILiveStatValue::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLiveStatUInt, oCLiveStatUInt::ClassId, oILiveStatValue, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLiveStatFloat, oCLiveStatFloat::ClassId, oILiveStatValue, oEMetaRoute::Virtual)

bool oILiveStatValue::Serialize(oISerializer&)
{
    // Success with nothing stored, so the derived classes can chain this call with && and go on to
    // their own number.
    return true;
}

bool oCLiveStatUInt::Serialize(oISerializer& a_rSerializer)
{
    return oILiveStatValue::Serialize(a_rSerializer) && a_rSerializer.SerializeUInt32(&m_uValue, nullptr);
}

bool oCLiveStatFloat::Serialize(oISerializer& a_rSerializer)
{
    return oILiveStatValue::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_fValue, nullptr);
}
