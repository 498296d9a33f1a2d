#include "Common/Files/oCGameObjectVectorSerializable.h"

#include "Common/Kernel/Serialize/oTSerializeVector.h"

bool oCGameObjectVectorSerializable::Serialize(oISerializer& a_rSerializer)
{
    return oTSerializeVector(a_rSerializer, m_vpObjects, "m_vpObjects");
}
