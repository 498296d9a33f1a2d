#include "Tools/LegacyRecords/oLegacyProjectileRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyProjectileServiceData(const std::vector<std::uint32_t>& a_rKinds)
{
    oCLegacyRecordBuilder o;
    o.U8(std::uint8_t(a_rKinds.size()));
    for (std::uint32_t u : a_rKinds)
        o.U32(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyScrapKindData(const oSLegacyScrapKindRecord& a_rKind)
{
    const oSLegacyScrapKindRecord& r = a_rKind;
    oCLegacyRecordBuilder o;
    o.U8(std::uint8_t(r.m_vNodes.size())).U32(r.m_uFlags);
    o.F32(r.m_fGravity).F32(r.m_fRestitution).F32(r.m_fLifeBase).F32(r.m_fSpinSpeed).F32(r.m_fGroundOffset);
    o.F32(r.m_fLifeSpread);
    for (std::uint32_t u : r.m_vNodes)
        o.U32(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyBallisticKindData(const oSLegacyBallisticKindRecord& a_rKind)
{
    const oSLegacyBallisticKindRecord& r = a_rKind;
    oCLegacyRecordBuilder o;
    o.U8(std::uint8_t(r.m_vNodes.size())).U32(r.m_uFlags);
    o.F32(r.m_fGravity).F32(r.m_fRestitution).F32(r.m_fDrag).F32(r.m_fMaxAge).F32(r.m_fRadius).F32(r.m_fFxSpeed);
    o.F32(r.m_fTrailHalfHeight).U32(r.m_uImpactParticles).U32(r.m_uFlightParticles).U32(r.m_uTrail);
    o.U16(r.m_uSphereFlags).U8(r.m_uSphereKind);
    for (std::uint32_t u : r.m_vNodes)
        o.U32(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyBombKindData(const oSLegacyBombKindRecord& a_rKind)
{
    const oSLegacyBombKindRecord& r = a_rKind;
    oCLegacyRecordBuilder o;
    o.U8(std::uint8_t(r.m_vNodes.size())).U32(r.m_uFlags);
    o.F32(r.m_fGravity).F32(r.m_fRestitution).F32(r.m_fDrag).F32(r.m_fRadius).F32(r.m_fDustSpeed).F32(r.m_fFuseTime);
    o.F32(r.m_fValueA).F32(r.m_fValueB);
    for (std::uint32_t u : r.m_auSparks)
        o.U32(u);
    o.U32(r.m_uDust);
    for (std::uint32_t u : r.m_auExplosion)
        o.U32(u);
    o.U32(r.m_uExplosionObject).U32(r.m_uShadow);
    for (std::uint32_t u : r.m_vNodes)
        o.U32(u);
    return o.Take();
}
