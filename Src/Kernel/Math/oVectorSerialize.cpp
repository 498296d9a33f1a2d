/*
 * Saves and loads small math types as runs of separate 32-bit values, with the same code for both
 * directions because the serializer decides which one applies. The order in which members are
 * passed is the stored layout, so changing it breaks existing data. Each routine stops at the
 * first value that fails, and a failed load can leave the object partly changed.
 */
#include "Kernel/Math/oVectorSerialize.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oCVec4.h"

#include <initializer_list>

namespace
{
// Takes two to four floats; a null pointer marks an unused component and is skipped, storing
// nothing in its place.
bool SerializeFloats(oISerializer& a_rSerializer, float* a_pf0, float* a_pf1, float* a_pf2 = nullptr,
                     float* a_pf3 = nullptr)
{
    for (float* pf : {a_pf0, a_pf1, a_pf2, a_pf3})
        if (pf && !a_rSerializer.SerializeFloat(pf, nullptr))
            return false;
    return true;
}
} // namespace

bool oSerializeVec2(oISerializer& a_rSerializer, oCVec2& a_rv2)
{
    return SerializeFloats(a_rSerializer, &a_rv2.m_fX, &a_rv2.m_fY);
}

bool oSerializeVec3(oISerializer& a_rSerializer, oCVec3& a_rv3)
{
    return SerializeFloats(a_rSerializer, &a_rv3.m_fX, &a_rv3.m_fY, &a_rv3.m_fZ);
}

bool oSerializeVec4(oISerializer& a_rSerializer, oCVec4& a_rv4)
{
    return SerializeFloats(a_rSerializer, &a_rv4.m_fX, &a_rv4.m_fY, &a_rv4.m_fZ, &a_rv4.m_fW);
}

// Red, green, blue and alpha go where the vector overload puts X, Y, Z and W, so the two forms
// share one layout.
bool oSerializeVec4(oISerializer& a_rSerializer, oCColor& a_rColor)
{
    return SerializeFloats(a_rSerializer, &a_rColor.m_fR, &a_rColor.m_fG, &a_rColor.m_fB, &a_rColor.m_fA);
}

bool oSerializeMatrix4(oISerializer& a_rSerializer, oCMatrix4& a_rm4)
{
    // Elements go in array order, each under the same key, so only their position tells them
    // apart.
    for (float& f : a_rm4.m_afValues)
        if (!a_rSerializer.SerializeFloat(&f, "value[]"))
            return false;
    return true;
}

bool oSerializeUInt32Pair(oISerializer& a_rSerializer, oCUInt2& a_ru2)
{
    return a_rSerializer.SerializeUInt32(&a_ru2.m_uX, nullptr) && a_rSerializer.SerializeUInt32(&a_ru2.m_uY, nullptr);
}

bool oSerializeUInt32Triple(oISerializer& a_rSerializer, uint32_t (&a_rau)[3])
{
    return a_rSerializer.SerializeUInt32(&a_rau[0], nullptr) && a_rSerializer.SerializeUInt32(&a_rau[1], nullptr) &&
           a_rSerializer.SerializeUInt32(&a_rau[2], nullptr);
}

// Only the first float carries the key; the other three follow without one. The pointer must
// address at least four floats.
bool oSerializeFloat4(oISerializer& a_rSerializer, float* a_pfValues, const char* a_pKey)
{
    return a_rSerializer.SerializeFloat(&a_pfValues[0], a_pKey) && a_rSerializer.SerializeFloat(&a_pfValues[1], nullptr) &&
           a_rSerializer.SerializeFloat(&a_pfValues[2], nullptr) && a_rSerializer.SerializeFloat(&a_pfValues[3], nullptr);
}

bool oSerializeLeadingZeroUInt32Pair(oISerializer& a_rSerializer, uint32_t& a_ruFirst, uint32_t& a_ruSecond)
{
    // Written as 0. On loading, whatever lands in this local is dropped without a check, so the
    // word only holds its place.
    uint32_t uZero = 0;
    return a_rSerializer.SerializeUInt32(&uZero, nullptr) && a_rSerializer.SerializeUInt32(&a_ruFirst, nullptr) &&
           a_rSerializer.SerializeUInt32(&a_ruSecond, nullptr);
}

bool oSerializeLeadingZeroFloatPair(oISerializer& a_rSerializer, float& a_rfFirst, float& a_rfSecond)
{
    // The leading word is an integer even though the pair after it is floating point.
    uint32_t uZero = 0;
    return a_rSerializer.SerializeUInt32(&uZero, nullptr) && a_rSerializer.SerializeFloat(&a_rfFirst, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rfSecond, nullptr);
}
