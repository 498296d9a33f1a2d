/*
 * Serializes a resource database record as a fixed sequence of texts, integers, one pair and a
 * float, stopping at the first failure.
 */
#include "Engine/Resources/oCResourceDbInfo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oVectorSerialize.h"

oMETA_CLASS_DEFINE_CONCRETE(oCResourceDbInfo, oCResourceDbInfo::ClassId, oISerializable, oEMetaRoute::Virtual)

bool oCResourceDbInfo::Serialize(oISerializer& a_rSerializer)
{
    // The pair travels through a local loaded with the current values, so that writing stores
    // them. After a read the local is copied back, and a failure before that leaves both values
    // alone.
    oCUInt2 oPair(m_auValues34[0], m_auValues34[1]);
    if (!a_rSerializer.SerializeString(&m_sText1, "m_sText1") || !a_rSerializer.SerializeString(&m_sText2, "m_sText2")
        || !a_rSerializer.SerializeUInt32(&m_uValue1, "m_uValue1")
        || !a_rSerializer.SerializeUInt32(&m_uValue2, "m_uValue2") || !oSerializeUInt32Pair(a_rSerializer, oPair))
        return false;
    m_auValues34[0] = oPair.m_uX;
    m_auValues34[1] = oPair.m_uY;
    return a_rSerializer.SerializeUInt32(&m_uValue5, "m_uValue5")
        && a_rSerializer.SerializeUInt32(&m_uValue6, "m_uValue6")
        && a_rSerializer.SerializeUInt32(&m_uValue7, "m_uValue7") && a_rSerializer.SerializeFloat(&m_fReal, "m_fReal");
}
