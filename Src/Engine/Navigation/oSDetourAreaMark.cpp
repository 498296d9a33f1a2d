/*
 * Computes the world box of an area mark and serializes its record. World boxes are axis-aligned,
 * so a rotated box can come out larger than the original.
 */
#include "Engine/Navigation/oSDetourAreaMark.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"

// IsAxisAligned compares addresses, so an equal matrix stored elsewhere does not count as this
// identity.
const oCMatrix4& oSDetourAreaMark::SharedIdentity()
{
    static const oCMatrix4 s_m4Identity;
    return s_m4Identity;
}

oCBox3 oSDetourAreaMark::GetWorldBox(const oCBox3& a_rBox, const oCMatrix4& a_rTransform)
{
    const float afMin[3] = {a_rBox.m_v3Min.m_fX, a_rBox.m_v3Min.m_fY, a_rBox.m_v3Min.m_fZ};
    const float afMax[3] = {a_rBox.m_v3Max.m_fX, a_rBox.m_v3Max.m_fY, a_rBox.m_v3Max.m_fZ};
    float afOutMin[3];
    float afOutMax[3];
    for (int i = 0; i < 3; ++i)
    {
        // Starts at the translation, then adds the smaller and larger product of each axis: a
        // factor of -2 on the range 1 to 3 adds -6 to the minimum and -2 to the maximum.
        afOutMin[i] = afOutMax[i] = a_rTransform.At(3, i);
        for (int j = 0; j < 3; ++j)
        {
            const float fA = a_rTransform.At(j, i) * afMin[j];
            const float fB = a_rTransform.At(j, i) * afMax[j];
            afOutMin[i] += fA < fB ? fA : fB;
            afOutMax[i] += fA < fB ? fB : fA;
        }
    }
    return oCBox3(oCVec3(afOutMin[0], afOutMin[1], afOutMin[2]), oCVec3(afOutMax[0], afOutMax[1], afOutMax[2]));
}

bool oSDetourAreaMark::Serialize(oISerializer& a_rSerializer)
{
    std::uint32_t uVersion = SavedVersion;
    if (!a_rSerializer.SerializeUInt32(&uVersion, nullptr) || uVersion > SavedVersion ||
        !oSerializeVec3(a_rSerializer, m_oBox.m_v3Min) || !oSerializeVec3(a_rSerializer, m_oBox.m_v3Max))
        return false;
    // The area type sits before the value although it came with the highest version, so these
    // blocks must keep their order. Fields an older record lacks keep their present values.
    if (uVersion >= 4)
    {
        std::uint32_t uAreaType = static_cast<std::uint32_t>(m_iAreaType);
        if (!a_rSerializer.SerializeUInt32(&uAreaType, nullptr))
            return false;
        m_iAreaType = static_cast<std::int32_t>(uAreaType);
    }
    if (!m_oValue.Serialize(a_rSerializer))
        return false;
    if (uVersion >= 1 && !m_oMask.Serialize(a_rSerializer))
        return false;
    if (uVersion >= 2 && !a_rSerializer.SerializeInt32(&m_iPriority, nullptr))
        return false;
    return uVersion < 3 || a_rSerializer.SerializeBool(&m_bExpandByAgentRadius, nullptr);
}
