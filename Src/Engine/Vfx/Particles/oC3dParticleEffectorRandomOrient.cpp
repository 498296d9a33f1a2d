/*
 * Gives particles a random facing by drawing three angles, building a quaternion from them and
 * writing two of its axes into the particle. The settings hold the angle limits and the flag that
 * restricts this to newly emitted particles; the runtime reads them afresh in each Apply. The axes
 * are replaced, not turned further, so whatever orientation an earlier effector left is lost. With
 * the flag off, a particle gets a new, unrelated orientation in every step.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorRandomOrient.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorRandomOrientSettings,
                            oC3dParticleEffectorRandomOrientSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorRandomOrient, oC3dParticleEffectorRandomOrient::ClassId,
                                oI3dParticleEffector, oEMetaRoute::Virtual)

        void oC3dParticleEffectorRandomOrientSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorRandomOrientSettings;
    a_pClass->SetLabel(oSStringRef("Random orientation"));
    a_pClass->SetVersion(1, VersionMinor);
    const oSUnit* pAngle = oSUnit::Find("Angle", "rad");
    oSetMetaFieldUnit(
        oCreateMetaAttribute<oCVec3, C>(0, oSStringRef("m_v3AngleMin"), oMETA_OFFSETOF(C, m_v3AngleMin)),
        pAngle);
    oSetMetaFieldUnit(
        oCreateMetaAttribute<oCVec3, C>(0, oSStringRef("m_v3AngleMax"), oMETA_OFFSETOF(C, m_v3AngleMax)),
        pAngle);
    oCreateMetaAttribute<bool, C>(0, oSStringRef("m_bOnStartOnly"), oMETA_OFFSETOF(C, m_bOnStartOnly));
}

oIMetaClass* oC3dParticleEffectorRandomOrientSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorRandomOrient::GetStaticMetaClass();
}

bool oC3dParticleEffectorRandomOrientSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    if (!oI3dParticleEffectorSetting::Serialize(s) || !SerializeFinite(s, m_v3AngleMin) ||
        !SerializeFinite(s, m_v3AngleMax))
        return false;
    // A minor 0 record has no flag, so m_bOnStartOnly keeps its value, which is true in a new
    // object.
    return uMinor < 1 || s.SerializeBool(&m_bOnStartOnly, nullptr);
}

void oC3dParticleEffectorRandomOrient::Apply(oSParticleStorage& a_rStorage,
                                             const oSParticleUpdateContext& /*a_rContext*/)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorRandomOrientSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    const oCVec3 v3Min = oI3dParticleEffectorSetting::Bounded(pSettings->m_v3AngleMin);
    const oCVec3 v3RawMax = oI3dParticleEffectorSetting::Bounded(pSettings->m_v3AngleMax);
    // The limits are loaded and edited independently, so the maximum may lie below the minimum.
    // Raising it per component keeps each range in order: a minimum of 1 with a maximum of 0.5
    // always turns by 1.
    const oCVec3 v3Max(std::max(v3RawMax.m_fX, v3Min.m_fX), std::max(v3RawMax.m_fY, v3Min.m_fY),
                       std::max(v3RawMax.m_fZ, v3Min.m_fZ));
    const bool bStartOnly = pSettings->m_bOnStartOnly;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        // Skipped particles take no draws, so the number of draws in a step depends on how many
        // particles are new.
        if (bStartOnly && !oParticleJustEmitted(r))
            continue;
        // A quaternion holds the sine and cosine of half the rotation angle, hence the factor 0.5.
        const float fHalfX = DrawBetween(v3Min.m_fX, v3Max.m_fX) * 0.5f;
        const float fHalfY = DrawBetween(v3Min.m_fY, v3Max.m_fY) * 0.5f;
        const float fHalfZ = DrawBetween(v3Min.m_fZ, v3Max.m_fZ) * 0.5f;
        const float sx = std::sin(fHalfX), cx = std::cos(fHalfX);
        const float sy = std::sin(fHalfY), cy = std::cos(fHalfY);
        const float sz = std::sin(fHalfZ), cz = std::cos(fHalfZ);
        // This is the product qz * qy * qx written out, so the X turn acts first and the Z turn
        // last. With all angles 0 it is (0, 0, 0, 1), and the particle gets Z = (-1, 0, 0) and Y =
        // (0, 1, 0).
        oCQuaternion q(cz * cy * sx - sz * sy * cx, cz * sy * cx + sz * cy * sx, sz * cy * cx - cz * sy * sx,
                       cz * cy * cx + sz * sy * sx);
        const float fSquared = q.m_fX * q.m_fX + q.m_fY * q.m_fY + q.m_fZ * q.m_fZ + q.m_fW * q.m_fW;
        // The product has length 1 except for rounding. Scaling it back keeps the axes at unit
        // length, and the test against 0 keeps the division defined.
        if (fSquared != 1.0f && fSquared > 0.0f)
        {
            const float fInverse = 1.0f / std::sqrt(fSquared);
            q = oCQuaternion(q.m_fX * fInverse, q.m_fY * fInverse, q.m_fZ * fInverse, q.m_fW * fInverse);
        }
        r.m_v3AxisZ = oQuaternionAxisX(q) * -1.0f;
        r.m_v3AxisY = oQuaternionAxisY(q);
    }
}
