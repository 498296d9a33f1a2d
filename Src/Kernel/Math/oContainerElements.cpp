#include "Kernel/Math/oContainerElements.h"

#include "Kernel/Serialize/oISerializer.h"

bool oSerializeRampKey(oISerializer& a_rSerializer, oSTRampKey<float>& a_rKey)
{
    return a_rSerializer.SerializeFloat(&a_rKey.m_fX, nullptr) && a_rSerializer.SerializeFloat(&a_rKey.m_Value, nullptr);
}

bool oSerializeRampKey(oISerializer& a_rSerializer, oSTRampKey<oCColor>& a_rKey)
{
    return a_rSerializer.SerializeFloat(&a_rKey.m_fX, nullptr) && oSerializeVec4(a_rSerializer, a_rKey.m_Value);
}

bool oSerializeRampKey(oISerializer& a_rSerializer, oSTRampKey<oCVec2>& a_rKey)
{
    return a_rSerializer.SerializeFloat(&a_rKey.m_fX, nullptr) && oSerializeVec2(a_rSerializer, a_rKey.m_Value);
}
