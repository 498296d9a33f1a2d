/*
 * Builds the byte records of collision volumes and of the service that ties them together. Every
 * volume function first writes the same leaf and volume prefix through a shared helper, then adds
 * the sizes its shape needs; a sphere adds none. The service record mixes fixed slots, counted
 * lists and pair links, with some counts written well before their data.
 */
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

#include <algorithm>

namespace
{
void CollisionRecordsVolume(oCLegacyRecordBuilder& a_rOut, const oSLegacyVolumeRecord& a_rVolume)
{
    a_rOut.Bytes(oLegacyLeafData(a_rVolume.m_oLeaf));
    a_rOut.U8(a_rVolume.m_uFlags)
        .U8(a_rVolume.m_uKindCode)
        .U16(a_rVolume.m_uKindMask)
        .F32(a_rVolume.m_fRadius);
    a_rOut.U32(a_rVolume.m_uOwner);
}

// Taking a reference to an array of exactly three floats makes the compiler reject arrays of
// another length.
void CollisionRecordsVector(oCLegacyRecordBuilder& a_rOut, const float (&a_af)[3])
{
    a_rOut.F32(a_af[0]).F32(a_af[1]).F32(a_af[2]);
}
} // namespace

std::vector<std::uint8_t> oLegacySphereData(const oSLegacyVolumeRecord& a_rVolume)
{
    oCLegacyRecordBuilder o;
    CollisionRecordsVolume(o, a_rVolume);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyBoxData(const oSLegacyVolumeRecord& a_rVolume, const float (&a_afHalf)[3])
{
    oCLegacyRecordBuilder o;
    CollisionRecordsVolume(o, a_rVolume);
    CollisionRecordsVector(o, a_afHalf);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyDynamicBoxData(const oSLegacyVolumeRecord& a_rVolume,
                                                const float (&a_afHalf)[3],
                                                const float (&a_afDisplacement)[3])
{
    oCLegacyRecordBuilder o;
    CollisionRecordsVolume(o, a_rVolume);
    CollisionRecordsVector(o, a_afHalf);
    CollisionRecordsVector(o, a_afDisplacement);
    return o.Take();
}

// a_fRadius is written in addition to the m_fRadius in the volume prefix; neither is derived from
// the other here, so the caller must set both.
std::vector<std::uint8_t> oLegacyCylinderData(const oSLegacyVolumeRecord& a_rVolume, float a_fRadius,
                                              float a_fHalfHeight)
{
    oCLegacyRecordBuilder o;
    CollisionRecordsVolume(o, a_rVolume);
    o.F32(a_fRadius).F32(a_fHalfHeight);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyCollisionServiceData(const oSLegacyCollisionRecord& a_rService)
{
    oCLegacyRecordBuilder o;
    // The group count stands at the front, but the groups themselves come only after the sphere
    // slots.
    o.U16(std::uint16_t(a_rService.m_vGroups.size())).U8(a_rService.m_uUsedProjectiles);
    // This block is always 50 references, or 200 bytes, and has no count. With three spheres,
    // slots 3 to 49 get oLegacyNoRef; entries past the fiftieth are not written.
    for (std::size_t i = 0; i < 50; ++i)
        o.U32(i < a_rService.m_vSpheres.size() ? a_rService.m_vSpheres[i] : oLegacyNoRef);
    for (const std::vector<std::uint32_t>& rGroup : a_rService.m_vGroups)
    {
        // Each group carries its own size in one byte, so a group can state at most 255 members.
        o.U8(std::uint8_t(rGroup.size()));
        for (std::uint32_t uMember : rGroup)
            o.U32(uMember);
    }
    // Both counts precede both lists, so the pairs start only after all the owners.
    o.U16(std::uint16_t(a_rService.m_vOwners.size())).U16(std::uint16_t(a_rService.m_vPairs.size()));
    for (std::uint32_t uOwner : a_rService.m_vOwners)
        o.U32(uOwner);
    for (const oSLegacyCollisionPair& r : a_rService.m_vPairs)
    {
        // A pair takes 21 bytes: 15 in this chain and 6 for the three links below. The links are
        // 16-bit pair indices, so reordering m_vPairs means renumbering them.
        o.U16(r.m_uFlags)
            .U32(r.m_uFirst)
            .U32(r.m_uSecond)
            .U16(r.m_auOwners[0])
            .U16(r.m_auOwners[1])
            .U8(r.m_uPriority);
        o.U16(r.m_uNextOnOverlap).U16(r.m_uNextOnMiss).U16(r.m_uGroupLink);
    }
    o.U16(a_rService.m_uFirstInactive).U16(a_rService.m_uFirstActive);
    return o.Take();
}

std::vector<std::uint32_t> oLegacyProjectileSphereRefs()
{
    // The 50 matches the slot count in oLegacyCollisionServiceData, so the result can be used as
    // m_vSpheres and fills every slot.
    std::vector<std::uint32_t> v(50);
    for (std::uint32_t i = 0; i < 50; ++i)
        v[i] = oLegacyRef(11, 6, i);
    return v;
}
