#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <cstdint>
#include <vector>

// Object data (kind 0) of the projectile service (1, 13) and the
// projectile kinds: scrap (12, 77), ballistic (12, 80) and the heroes'
// bombs (12, 79). References are
// words (oLegacyRef, oLegacyNoRef); every kind ends with one scene node per
// pool entry, the capacity being their count.
std::vector<std::uint8_t> oLegacyProjectileServiceData(const std::vector<std::uint32_t>& a_rKinds);

struct oSLegacyScrapKindRecord
{
    std::uint32_t m_uFlags = 0;
    float m_fGravity = 9.8f;
    float m_fRestitution = 0.5f;
    float m_fLifeBase = 2.0f;
    float m_fSpinSpeed = 6.0f;
    float m_fGroundOffset = 0.1f;
    float m_fLifeSpread = 0.5f;
    std::vector<std::uint32_t> m_vNodes;
};
std::vector<std::uint8_t> oLegacyScrapKindData(const oSLegacyScrapKindRecord& a_rKind);

struct oSLegacyBallisticKindRecord
{
    std::uint32_t m_uFlags = 0;
    float m_fGravity = 9.8f;
    float m_fRestitution = 0.5f;
    float m_fDrag = 0.0f;
    float m_fMaxAge = 5.0f;
    float m_fRadius = 0.25f;
    float m_fFxSpeed = 1.0f;
    float m_fTrailHalfHeight = 0.1f;
    std::uint32_t m_uImpactParticles = oLegacyNoRef;
    std::uint32_t m_uFlightParticles = oLegacyNoRef;
    std::uint32_t m_uTrail = oLegacyNoRef;
    std::uint16_t m_uSphereFlags = 0;
    std::uint8_t m_uSphereKind = 0;
    std::vector<std::uint32_t> m_vNodes;
};
std::vector<std::uint8_t> oLegacyBallisticKindData(const oSLegacyBallisticKindRecord& a_rKind);

struct oSLegacyBombKindRecord
{
    std::uint32_t m_uFlags = 0;
    float m_fGravity = 9.8f;
    float m_fRestitution = 0.5f;
    float m_fDrag = 0.5f;
    float m_fRadius = 0.3f;
    float m_fDustSpeed = 2.0f;
    float m_fFuseTime = 3.0f;
    float m_fValueA = 0.0f;
    float m_fValueB = 0.0f;
    std::uint32_t m_auSparks[4] = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uDust = oLegacyNoRef;
    // The explosion's seven values (floats bit for bit) and its sound list.
    std::uint32_t m_auExplosion[7] = {};
    std::uint32_t m_uExplosionObject = oLegacyNoRef;
    std::uint32_t m_uShadow = oLegacyNoRef;
    std::vector<std::uint32_t> m_vNodes;
};
std::vector<std::uint8_t> oLegacyBombKindData(const oSLegacyBombKindRecord& a_rKind);
