/*
 * Reads and writes a content package's stored fields with one chain of serializer calls.
 */
#include "Engine/Game/Achievements/oCAdditionalContent.h"

#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCAdditionalContent, oCAdditionalContent::ClassId, oISerializable, oEMetaRoute::Virtual)

bool oCAdditionalContent::Serialize(oISerializer& a_rSerializer)
{
    // The call order is the stored layout. The chain stops at the first failure, leaving the later
    // fields untouched.
    return a_rSerializer.SerializeUInt32(&m_uPlatformId, nullptr) &&
           a_rSerializer.SerializeUInt64(&m_u64Value, nullptr) && a_rSerializer.SerializeInt32(&m_iValue, nullptr) &&
           a_rSerializer.SerializeString(&m_sText1, nullptr) && a_rSerializer.SerializeString(&m_sText2, nullptr) &&
           a_rSerializer.SerializeString(&m_sFilePath, nullptr) && a_rSerializer.SerializeString(&m_sText4, nullptr);
}
