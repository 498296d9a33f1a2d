#include "Common/Files/oCGameObjectVectorSerializable.h"

#include "Common/Files/oTSerializeVector.h"

bool oCGameObjectVectorSerializable::Serialize(oISerializer& a_rSerializer)
{
    return oTSerializeVector(a_rSerializer, m_vpObjects, "m_vpObjects");
}
