#include "Tools/LegacyRecords/oLegacySampleWater.h"

#include "Tools/LegacyRecords/oGfxGeometryRecords.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <string>

namespace
{
// Where a node record keeps its first child (after the 75-byte leaf), and
// the life service's record its first bundle.
constexpr std::size_t SampleWaterFirstChild = 75;
constexpr std::size_t SampleWaterNextLeaf = 71;
constexpr std::size_t SampleWaterFirstBundle = 0;
constexpr std::uint32_t SampleWaterSplashes = 4;

// The reference the next object of a class of the level gets.
std::uint32_t SampleWaterNext(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uCategory, std::uint16_t a_uClassId)
{
    std::uint32_t uCount = 0;
    for (const oSLegacyClassRecords& r : a_rLevel)
        if (r.m_uCategory == a_uCategory && r.m_uClassId == a_uClassId)
            uCount = std::uint32_t(r.m_vObjects.size());
    return oLegacyRef(a_uCategory, a_uClassId, uCount);
}

// The record a reference names, or null.
std::vector<std::uint8_t>* SampleWaterRecord(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uRef)
{
    return oLegacyClassObject(a_rLevel, std::uint8_t(a_uRef & 0x3F), std::uint16_t((a_uRef >> 6) & 0x7FF), a_uRef >> 17);
}

// Object i after a first reference of the same class.
constexpr std::uint32_t SampleWaterAfter(std::uint32_t a_uFirst, std::uint32_t a_uIndex)
{
    return a_uFirst + (a_uIndex << 17);
}
} // namespace

oSLegacyWaterRecord oLegacySampleWaterSurface(std::uint32_t a_uRiver, std::uint32_t a_uGround, std::uint32_t a_uLife)
{
    oSLegacyWaterRecord o;
    o.m_oHook = {oLegacyNoRef, 0, a_uLife, a_uRiver};
    o.m_uSurfaceNode = a_uRiver;
    o.m_fLayerASpeed = 0.5f;
    o.m_fLayerBSpeed = 0.5f;
    o.m_fLayerBRatio = 0.25f;
    o.m_uAlphaMin = 80;
    o.m_uAlphaMax = 230;
    o.m_vGrounds = {a_uGround};
    o.m_uSectorMask = 0x3;
    o.m_uBindLayers = 1;
    return o;
}

oSLegacyWaterFxRecord oLegacySampleWaterFx(std::uint32_t a_uRiver, std::uint32_t a_uParticles, std::uint32_t a_uFirstColumn,
                                           std::uint32_t a_uLife)
{
    oSLegacyWaterFxRecord o;
    o.m_oHook = {oLegacyNoRef, 0, a_uLife, a_uRiver};
    o.m_uWakeCount = 4;
    o.m_uWakeParticles = 16;
    o.m_uSplashCount = SampleWaterSplashes;
    o.m_uSplashRings = 3;
    o.m_uParticleNode = a_uParticles;
    for (std::uint32_t i = 0; i < SampleWaterSplashes; ++i)
        o.m_vColumnNodes.push_back(SampleWaterAfter(a_uFirstColumn, i));
    // A splash lasts 1.2 x strength; rings every 0.15 (20% jitter) live 0.8,
    // grow from 0.3 to 1.5; the column rises a third of its 0.9 s from 0.2
    // to 1.2 high.
    o.m_afSplash = {1.2f, 0.15f, 0.2f, 0.8f, 0.1f, 0.3f, 1.5f, 0.6f, 0.1f, 0.9f, 0.2f, 1.2f, 0.3f, 0.6f, 0.33f};
    for (auto& rKind : o.m_afKinds)
        rKind = {0.08f, 0.25f, 1.0f};
    o.m_afTrail = {1.2f, 0.2f, 0.4f, 1.4f, 0.5f, 0.05f, 0.5f, 0.2f};
    o.m_uTrailColour = 0xB0E8F4FFu;
    o.m_uKeptColour = 0xFFFFFFFFu;
    o.m_uKind8Colour = 0xA0FFFFFFu;
    o.m_uKind9Colour = 0x80C0E0FFu;
    o.m_afKind8 = {0.6f, 0.2f, 0.3f, 0.9f, 0.4f, 0.1f, 0.0f, 0.0f};
    o.m_afKind9 = {0.8f, 0.2f, 0.5f, 1.0f, 0.5f, 0.1f, 0.0f, 0.0f};
    return o;
}

void oLegacyAddSampleWater(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    const std::uint32_t uCrate = oLegacyRef(11, 3, 0);
    if (!oLegacyClassObject(a_rLevel, 11, 3))
        return;
    // The river goes last among the crate's children: its link goes into
    // the record whose next leaf is none (the crate's first child without
    // children).
    std::uint32_t uLast = uCrate;
    std::size_t uLink = SampleWaterFirstChild;
    for (int iSteps = 0; iSteps < 1000; ++iSteps)
    {
        const std::vector<std::uint8_t>* pLast = SampleWaterRecord(a_rLevel, uLast);
        const std::uint32_t uChild = pLast ? oLegacyRecordWord(*pLast, uLink) : oLegacyNoRef;
        if (uChild == oLegacyNoRef || !SampleWaterRecord(a_rLevel, uChild))
            break;
        uLast = uChild;
        uLink = SampleWaterNextLeaf;
    }

    // The river's node (its first child the pool's particle node, added
    // next) and its ground.
    oSLegacyGeometryRecord oShape;
    oShape.m_vAtomics = {oGfxSampleAtomic()};
    oShape.m_sName = oGfxSampleAtomicPath;
    const std::uint32_t uRiverShape = oLegacyAddClassObject(a_rLevel, 10, 2, 2, oLegacyGeometryData(oShape));
    const std::uint32_t uRiver = SampleWaterNext(a_rLevel, 11, 3);
    const std::uint32_t uParticles = SampleWaterAfter(uRiver, 1);
    const std::uint32_t uFirstColumn = SampleWaterAfter(uRiver, 2);
    oSLegacyLeafRecord oRiverLeaf;
    oRiverLeaf.m_uParent = uCrate;
    oRiverLeaf.m_oMatrix.m_afPosition[1] = -3.0f;
    oRiverLeaf.m_oMatrix.m_uFlags = 3;
    oLegacyAddClassObject(a_rLevel, 11, 3, 2, oLegacyNodeData(oRiverLeaf, uParticles, uRiverShape, "River"));
    oLegacySetRecordWord(*SampleWaterRecord(a_rLevel, uLast), uLink, uRiver);
    oSLegacyMesh oWater = oLegacyFlatGround(-5.0f, -5.0f, 5.0f, 5.0f, 0.0f);
    oWater.m_uGroundFlags = 1u << 1;
    oWater.m_uNode = uRiver;
    const std::uint32_t uGround = oLegacyAddClassObject(a_rLevel, 12, 19, 1, oLegacyDynamicGroundData(oWater));

    // The pool's particle node (a tank of instances: matrix, colour,
    // rectangle) and its columns, under the river.
    oSLegacyGeometryRecord oTank;
    oTank.m_uFlags = 0x80;
    const float afSphere[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    oTank.m_vBlock = oLegacyParticleBlock(0x08 | 0x02 | 0x80, 0, 128, afSphere, {});
    oTank.m_sName = "RiverFx";
    const std::uint32_t uTank = oLegacyAddClassObject(a_rLevel, 10, 1, 2, oLegacyGeometryData(oTank));
    oSLegacyLeafRecord oChild;
    oChild.m_uParent = uRiver;
    oChild.m_uNext = uFirstColumn;
    oLegacyAddClassObject(a_rLevel, 11, 3, 2, oLegacyNodeData(oChild, oLegacyNoRef, uTank, "RiverFx"));
    for (std::uint32_t i = 0; i < SampleWaterSplashes; ++i)
    {
        oChild.m_uNext = i + 1 < SampleWaterSplashes ? SampleWaterAfter(uFirstColumn, i + 1) : oLegacyNoRef;
        const std::uint32_t uColumnShape = oLegacyAddClassObject(a_rLevel, 10, 2, 2, oLegacyGeometryData(oShape));
        oLegacyAddClassObject(a_rLevel, 11, 3, 2,
                              oLegacyNodeData(oChild, oLegacyNoRef, uColumnShape, "Splash" + std::to_string(i)));
    }

    // The hooks, their lives and the bundle that carries them.
    const std::uint32_t uWaterLife = SampleWaterNext(a_rLevel, 3, 115);
    const std::uint32_t uFxLife = SampleWaterNext(a_rLevel, 3, 120);
    const std::uint32_t uWater =
        oLegacyAddClassObject(a_rLevel, 2, 173, 1, oLegacyWaterData(oLegacySampleWaterSurface(uRiver, uGround, uWaterLife)));
    const std::uint32_t uFx = oLegacyAddClassObject(
        a_rLevel, 2, 180, 1, oLegacyWaterFxData(oLegacySampleWaterFx(uRiver, uParticles, uFirstColumn, uFxLife)));
    // The boat: its own node after the river's columns, a 100-unit line
    // along the river (+z) under a flagged path, the sample's markers 0 and
    // 2 as its exits, the pool's wakes; its life follows the pool's.
    oSLegacyLeafRecord oBoatLeaf;
    oBoatLeaf.m_uParent = uCrate;
    oBoatLeaf.m_oMatrix.m_afPosition[1] = -3.0f;
    oBoatLeaf.m_oMatrix.m_uFlags = 3;
    const std::uint32_t uBoatNode = SampleWaterNext(a_rLevel, 11, 3);
    oLegacyAddClassObject(a_rLevel, 11, 3, 2, oLegacyNodeData(oBoatLeaf, oLegacyNoRef, oLegacyNoRef, "Boat"));
    oLegacySetRecordWord(*SampleWaterRecord(a_rLevel, uRiver), SampleWaterNextLeaf, uBoatNode);
    const std::uint32_t uLine =
        oLegacyAddClassObject(a_rLevel, 12, 30, 1, oLegacyLineData({{0.0f, -3.0f, -50.0f}, {0.0f, -3.0f, 50.0f}}));
    const std::uint32_t uPath = oLegacyAddClassObject(a_rLevel, 12, 23, 1, oLegacyFlaggedPathData(uLine, 0.0f, {}));
    const std::uint32_t uBoatLife = SampleWaterNext(a_rLevel, 3, 55);
    oSLegacyBoatRecord oBoat;
    oBoat.m_oHook = {oLegacyNoRef, 0, uBoatLife, uBoatNode};
    oBoat.m_uPath = uPath;
    oBoat.m_uWakePool = uFx;
    oBoat.m_fWaterHeight = -3.0f;
    oBoat.m_iExitA = 0;
    oBoat.m_iExitB = 2;
    oBoat.m_fRespawnA = 50.0f;
    const std::uint32_t uBoat = oLegacyAddClassObject(a_rLevel, 2, 39, 1, oLegacyBoatData(oBoat));
    oLegacyAddClassObject(a_rLevel, 3, 115, 1, oLegacyHookLifeData(uWater, uFxLife, 0));
    oLegacyAddClassObject(a_rLevel, 3, 120, 1, oLegacyHookLifeData(uFx, uBoatLife, 0));
    oLegacyAddClassObject(a_rLevel, 3, 55, 1, oLegacyBoatLifeData(uBoat, oLegacyNoRef, 0, uBoat));
    std::vector<std::uint8_t>* pLifeService = oLegacyClassObject(a_rLevel, 1, 1);
    const std::uint32_t uOldFirst = pLifeService ? oLegacyRecordWord(*pLifeService, SampleWaterFirstBundle) : oLegacyNoRef;
    const std::uint32_t uBundle =
        oLegacyAddClassObject(a_rLevel, 12, 3, 1, oLegacyBundleData(uOldFirst, 100, oLegacyNoRef, uWaterLife, oLegacyNoRef));
    if (pLifeService)
        oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), SampleWaterFirstBundle, uBundle);
}
