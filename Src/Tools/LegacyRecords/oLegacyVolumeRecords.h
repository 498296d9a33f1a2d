#pragma once

#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <cstdint>
#include <vector>

// Object data (kind 0) of the legacy bounding volumes and of the collision
// service.

// The volume record: the leaf record, volume flags, kind code, kind mask,
// radius and owner.
struct oSLegacyVolumeRecord
{
    oSLegacyLeafRecord m_oLeaf;
    std::uint8_t m_uFlags = 0;
    std::uint8_t m_uKindCode = 0;
    std::uint16_t m_uKindMask = 0;
    float m_fRadius = 0.0f;
    std::uint32_t m_uOwner = oLegacyNoRef;
};
// Spheres (11, 14), moving spheres (11, 15) and projectile spheres (11, 6).
std::vector<std::uint8_t> oLegacySphereData(const oSLegacyVolumeRecord& a_rVolume);
// Boxes (11, 17) and oriented boxes (11, 18): the half extents follow.
std::vector<std::uint8_t> oLegacyBoxData(const oSLegacyVolumeRecord& a_rVolume, const float (&a_afHalf)[3]);
// Moving boxes (11, 7): the half extents and the displacement follow.
std::vector<std::uint8_t> oLegacyDynamicBoxData(const oSLegacyVolumeRecord& a_rVolume,
                                                const float (&a_afHalf)[3],
                                                const float (&a_afDisplacement)[3]);
// Vertical cylinders (11, 24): the cylinder radius and half height follow.
std::vector<std::uint8_t> oLegacyCylinderData(const oSLegacyVolumeRecord& a_rVolume, float a_fRadius,
                                              float a_fHalfHeight);

constexpr std::uint16_t oLegacyNoPair = 0xFFFF;

// One collision pair: flags (kind in bits 0-1, owner bits 2 and 3, active
// bit 4), the volumes, two owner indices, priority, next on overlap, next
// on miss and group link (pair indices).
struct oSLegacyCollisionPair
{
    std::uint16_t m_uFlags = 0;
    std::uint32_t m_uFirst = oLegacyNoRef;
    std::uint32_t m_uSecond = oLegacyNoRef;
    std::uint16_t m_auOwners[2] = {oLegacyNoPair, oLegacyNoPair};
    std::uint8_t m_uPriority = 0;
    std::uint16_t m_uNextOnOverlap = oLegacyNoPair;
    std::uint16_t m_uNextOnMiss = oLegacyNoPair;
    std::uint16_t m_uGroupLink = oLegacyNoPair;
};

// The collision service (1, 2): group count, used projectile count, the 50
// slots' spheres (missing ones none), the groups' members, owner count,
// pair count, owners, pairs, first inactive and first active pair.
struct oSLegacyCollisionRecord
{
    std::uint8_t m_uUsedProjectiles = 0;
    std::vector<std::uint32_t> m_vSpheres;
    std::vector<std::vector<std::uint32_t>> m_vGroups;
    std::vector<std::uint32_t> m_vOwners;
    std::vector<oSLegacyCollisionPair> m_vPairs;
    std::uint16_t m_uFirstInactive = oLegacyNoPair;
    std::uint16_t m_uFirstActive = oLegacyNoPair;
};
std::vector<std::uint8_t> oLegacyCollisionServiceData(const oSLegacyCollisionRecord& a_rService);

// The references of the 50 pool spheres (11, 6, 0-49), in order.
std::vector<std::uint32_t> oLegacyProjectileSphereRefs();
