/*
 * Chooses the sub-image of each particle, either from a curve over its life or as one fixed random
 * index for a chosen subset of ids. InitParticle gives the subset its index once, and Apply moves
 * the other particles along the curve in every step. Both decide membership with the same id test
 * and settings, which keeps the two from overwriting each other.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorSubImageIndex.h"

#include "Kernel/Math/oSControlPointCurveSampler.h"
#include "Kernel/Math/oRandom.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>
#include <cfloat>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorSubImageIndexSettings,
                            oC3dParticleEffectorSubImageIndexSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorSubImageIndex, oC3dParticleEffectorSubImageIndex::ClassId,
                            oI3dParticleEffector, oEMetaRoute::Virtual)

void oC3dParticleEffectorSubImageIndexSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("SubImage index"));
    a_pClass->SetVersion(1, VersionMinor);
}

oC3dParticleEffectorSubImageIndexSettings::oC3dParticleEffectorSubImageIndexSettings()
{
    const oCVec2 av2Keys[2] = {oCVec2(0.0f, 0.0f), oCVec2(1.0f, 7.0f)};
    m_oIndexOverLife.SetFromPoints(av2Keys, 2);
}

oIMetaClass* oC3dParticleEffectorSubImageIndexSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorSubImageIndex::GetStaticMetaClass();
}

bool oC3dParticleEffectorSubImageIndexSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    if (!oI3dParticleEffectorSetting::Serialize(s))
        return false;
    if (!s.IsWriting() && uMinor <= 2)
    {
        if (!ReadRampAsCurve(s, m_oIndexOverLife))
            return false;
    }
    else if (!m_oIndexOverLife.Serialize(s))
        return false;
    if (!IsFiniteCurve(m_oIndexOverLife))
        return false;
    // The select count and modulo belong to minor 2 but stand before the minor 1 fields in the
    // stream, so the minors cannot be tested in rising order here.
    if (uMinor >= 2 &&
        (!s.SerializeUInt32(&m_uSelectCount, nullptr) || !s.SerializeUInt32(&m_uSelectModulo, nullptr)))
        return false;
    if (uMinor < 1)
        return true;
    // One float in the layout is no longer kept: it is read and discarded, and written as 0.
    // Leaving it out would shift every field after it.
    float fDropped = 0.0f;
    return s.SerializeFloat(&fDropped, nullptr) && s.SerializeUInt32(&m_uFixedIndexMin, nullptr) &&
           s.SerializeUInt32(&m_uFixedIndexMax, nullptr) && s.SerializeBool(&m_bSelect, nullptr);
}

void oC3dParticleEffectorSubImageIndex::InitParticle(oSParticle& a_rParticle)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorSubImageIndexSettings*>(m_pSettings);
    // FLT_MAX marks a particle whose sub-image is not chosen yet, so an index set earlier is kept.
    if (!pSettings || !pSettings->m_bSelect || pSettings->m_uSelectCount == 0 || a_rParticle.m_fSubImage != FLT_MAX ||
        !oParticleInIdSubset(a_rParticle.m_uId, pSettings->m_uSelectCount, pSettings->m_uSelectModulo))
        return;
    const std::uint32_t uFirst = pSettings->m_uFixedIndexMin;
    std::uint32_t uIndex = uFirst;
    if (pSettings->m_uFixedIndexMax > uFirst)
    {
        // Computed in 64 bits: a span of every 32-bit value has 2^32 frames.
        const std::uint64_t uSpan = std::uint64_t(pSettings->m_uFixedIndexMax - uFirst) + 1u;
        // Both limits are included: 4 to 7 gives a span of 4, and a draw of 10 leaves 2, so index
        // 6.
        uIndex = uFirst + std::uint32_t(std::uint64_t(std::uint32_t(oRand())) % uSpan);
    }
    // A fixed index is stored negated, 6 as -6, whereas Apply stores the curve's value as it is.
    // Index 0 becomes -0.0, which compares equal to 0.
    a_rParticle.m_fSubImage = -float(uIndex);
}

void oC3dParticleEffectorSubImageIndex::Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext&)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorSubImageIndexSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    // A select count of 0 means no subset, so every particle then follows the curve.
    const bool bSubset = pSettings->m_bSelect && pSettings->m_uSelectCount != 0;
    const oSControlPointCurveSampler oIndex(pSettings->m_oIndexOverLife);
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        // Without this skip the curve would replace the fixed index in the next step.
        if (bSubset && oParticleInIdSubset(r.m_uId, pSettings->m_uSelectCount, pSettings->m_uSelectModulo))
            continue;
        // The small floor avoids dividing by a lifetime of 0. With 1.5 s left of 2 s the age is
        // 0.25; with no life left it is 1.
        const float fLifeTime = std::max(r.m_fLifeTime, 1e-7f);
        const float fAge = 1.0f - std::clamp(r.m_fLife / fLifeTime, 0.0f, 1.0f);
        r.m_fSubImage = oIndex.Evaluate(fAge).m_fY;
    }
}
