#include "Tools/LegacyRecords/oLegacySampleScrews.h"

#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyMecaRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

namespace
{
// The reference the next object of a class of the level gets.
std::uint32_t SampleScrewNext(const std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uCategory,
                              std::uint16_t a_uClassId)
{
    std::uint32_t uCount = 0;
    for (const oSLegacyClassRecords& r : a_rLevel)
        if (r.m_uCategory == a_uCategory && r.m_uClassId == a_uClassId)
            uCount = std::uint32_t(r.m_vObjects.size());
    return oLegacyRef(a_uCategory, a_uClassId, uCount);
}

oSLegacyLeafRecord SampleScrewLeaf(float a_fX, float a_fY, float a_fZ, std::uint32_t a_uParent = oLegacyNoRef)
{
    oSLegacyLeafRecord o;
    o.m_uParent = a_uParent;
    o.m_oMatrix.m_afPosition[0] = a_fX;
    o.m_oMatrix.m_afPosition[1] = a_fY;
    o.m_oMatrix.m_afPosition[2] = a_fZ;
    if (a_fX != 0.0f || a_fY != 0.0f || a_fZ != 0.0f)
        o.m_oMatrix.m_uFlags = 3;
    return o;
}

// The corkscrew beside the level's origin, the crumbly wall across from it.
constexpr float SampleScrewX = -3.0f, SampleScrewZ = 1.0f;
constexpr float SampleWallX = 3.0f, SampleWallZ = -1.0f;
constexpr std::uint8_t SampleScrewsNoSector = 254;
} // namespace

oSLegacyCorkscrewRecord oLegacySampleCorkscrew(std::uint32_t a_uNode, std::uint32_t a_uGround, std::uint32_t a_uLife)
{
    oSLegacyCorkscrewRecord o;
    o.m_oHook = {oLegacyNoRef, 0x4 | 0x8, a_uLife, a_uNode}; // enabled at level start, turning
    o.m_uGround = a_uGround;
    o.m_iMarker = oLegacySampleScrewMarker;
    // Full height 3, steps of 1, least rise 0.5 a second, sinking 1.5 a
    // second, half a radian per unit, the leader detected within 2, rise
    // gain 1.
    o.m_afValues = {3.0f, 1.0f, 0.5f, 1.5f, 0.5f, 2.0f, 1.0f};
    return o;
}

oSLegacyCrumblyZoneRecord oLegacySampleCrumblyWall(std::uint32_t a_uNode, std::uint32_t a_uBroken, std::uint32_t a_uBox,
                                                   std::uint32_t a_uWall, std::uint32_t a_uLife)
{
    oSLegacyCrumblyZoneRecord o;
    // Broken by the second hero (bit 0) or a powder keg (bit 3); the hits
    // needed in bits 23-28; no debris.
    o.m_oHook = {oLegacyNoRef, 0x1 | 0x8 | std::uint32_t(oLegacySampleCrumblyHits) << 23, a_uLife, a_uNode};
    // Sound list, box, intact and broken leaves, wall, debris emitter and
    // effect.
    o.m_auRefs = {oLegacyNoRef, a_uBox, a_uNode, a_uBroken, a_uWall, oLegacyNoRef, oLegacyNoRef};
    return o;
}

void oLegacyAddSampleScrews(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    if (!oLegacyClassObject(a_rLevel, 1, 1))
        return;
    const std::uint32_t uScrewLife = SampleScrewNext(a_rLevel, 3, 59);
    const std::uint32_t uWallLife = uScrewLife + (1u << 17);
    const std::uint32_t uScrew = SampleScrewNext(a_rLevel, 2, 44);
    const std::uint32_t uZone = SampleScrewNext(a_rLevel, 2, 102);
    const std::uint32_t uBundle = SampleScrewNext(a_rLevel, 12, 3);

    // The corkscrew's branch, its step (first child) and the step's ground.
    // The branch is in no scene (nothing gives its frame to the step's): it
    // stays at the origin and the step stands where the screw does.
    const std::uint32_t uBranch = SampleScrewNext(a_rLevel, 11, 9);
    const std::uint32_t uStep =
        oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(SampleScrewLeaf(SampleScrewX, 0.0f, SampleScrewZ, uBranch)));
    oLegacyAddClassObject(a_rLevel, 11, 9, 2, oLegacyBranchData(SampleScrewLeaf(0.0f, 0.0f, 0.0f), uStep));
    oSLegacyMesh oStepGround = oLegacyFlatGround(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f);
    oStepGround.m_uNode = uStep;
    const std::uint32_t uGround = oLegacyAddClassObject(a_rLevel, 12, 19, 1, oLegacyDynamicGroundData(oStepGround));
    oLegacyAddClassObject(a_rLevel, 2, 44, 1, oLegacyCorkscrewData(oLegacySampleCorkscrew(uBranch, uGround, uScrewLife)));

    // The crumbly wall: its intact leaf, its hidden broken one, a box 2
    // wide, 3 high and half a unit deep owned by the wall, and a dynamic
    // wall facing +z on the intact leaf.
    const std::uint32_t uIntact = oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(SampleScrewLeaf(SampleWallX, 0.0f, SampleWallZ)));
    oSLegacyLeafRecord oBrokenLeaf = SampleScrewLeaf(SampleWallX, 0.0f, SampleWallZ);
    oBrokenLeaf.m_uFlags = 0x2;
    const std::uint32_t uBroken = oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oBrokenLeaf));
    oSLegacyVolumeRecord oBox;
    oBox.m_oLeaf = SampleScrewLeaf(SampleWallX, 1.5f, SampleWallZ);
    oBox.m_uFlags = 0x09; // enabled for pairs, active
    oBox.m_fRadius = 1.9f;
    oBox.m_uOwner = uZone;
    const float afHalf[3] = {1.0f, 1.5f, 0.25f};
    const std::uint32_t uBox = oLegacyAddClassObject(a_rLevel, 11, 17, 1, oLegacyBoxData(oBox, afHalf));
    oSLegacyMesh oWall = oLegacyFlatWall(2, SampleWallX, 0.0f, SampleWallZ, 1.0f, 3.0f);
    oWall.m_uNode = uIntact;
    const std::uint32_t uWall = oLegacyAddClassObject(a_rLevel, 12, 21, 1, oLegacyDynamicWallData(oWall));
    oLegacyAddClassObject(a_rLevel, 2, 102, 1,
                          oLegacyCrumblyZoneData(oLegacySampleCrumblyWall(uIntact, uBroken, uBox, uWall, uWallLife)));

    // The two lives in a bundle of their own at the head of the life
    // service's list.
    oLegacyAddClassObject(a_rLevel, 3, 59, 1, oLegacyMecaLifeData(uScrew, uWallLife, SampleScrewsNoSector));
    oLegacyAddClassObject(a_rLevel, 3, 59, 1, oLegacyMecaLifeData(uZone, oLegacyNoRef, SampleScrewsNoSector));
    const std::uint32_t uOldFirst = oLegacyRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0);
    oLegacyAddClassObject(a_rLevel, 12, 3, 1, oLegacyBundleData(uOldFirst, 100, oLegacyNoRef, uScrewLife, oLegacyNoRef));
    oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0, uBundle);
}
