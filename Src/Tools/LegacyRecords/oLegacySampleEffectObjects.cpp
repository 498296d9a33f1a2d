/*
 * Builds a set of effect objects in a level's class records and enters them in the level's effect
 * service. Each effect is built from the inside out, geometry, then node, then instance, because
 * the outer record stores the reference returned for the inner one. The instance references gather
 * in one list whose order must match the pool table, since a pool finds its instances by a first
 * index and a count. A service already present is decoded, extended and written back, while the
 * sky joins no pool.
 */
#include "Tools/LegacyRecords/oLegacySampleEffectObjects.h"

#include "Tools/LegacyRecords/oGfxGeometryRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyFxObjectRecords.h"
#include "Tools/LegacyRecords/oLegacyFxRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <string>
#include <utility>

namespace
{
// Particle formats of the sprite geometries (as the legacy graphics
// library numbers its tank channels).
constexpr std::uint32_t SampleFxQuadFormat = 0x01 | 0x02 | 0x04 | 0x20; // positions, colours, sizes, rotations
constexpr std::uint32_t SampleFxArcFormat = 0x08 | 0x02 | 0x80;         // matrices, colours, texture rectangles

// A class word: identifier x 64 + category.
constexpr std::uint32_t KSampleFxWord(std::uint32_t a_uCategory, std::uint32_t a_uClassId)
{
    // The category has the low six bits to itself, so it must stay below 64: (12, 94) gives 94 x
    // 64 + 12 = 6028.
    return (a_uClassId << 6) | a_uCategory;
}

// Adds a geometry made of one particle block instead of atomics and returns its reference, ready
// to hand to SampleFxNode.
std::uint32_t SampleFxSprites(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uFormat,
                              std::int32_t a_iCapacity)
{
    const float afSphere[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    oSLegacyGeometryRecord oGeometry;
    oGeometry.m_uFlags = 0x80 | 0x10;
    oGeometry.m_vBlock = oLegacyParticleBlock(a_uFormat, 0, a_iCapacity, afSphere, {});
    return oLegacyAddClassObject(a_rLevel, 10, 1, 2, oLegacyGeometryData(oGeometry));
}

// Each call adds a geometry of its own, so nodes built from the same atomic bytes still share
// nothing.
std::uint32_t SampleFxAtomicGeometry(std::vector<oSLegacyClassRecords>& a_rLevel, std::vector<std::uint8_t> a_vAtomic)
{
    oSLegacyGeometryRecord oGeometry;
    oGeometry.m_vAtomics = {std::move(a_vAtomic)};
    return oLegacyAddClassObject(a_rLevel, 10, 1, 2, oLegacyGeometryData(oGeometry));
}

// The pools and instances of an effect service record (as
// oLegacyFxServiceData writes it); what the record lacks stays empty.
oSLegacyFxServiceRecord SampleFxReadService(const std::vector<std::uint8_t>& a_rData)
{
    oSLegacyFxServiceRecord o;
    std::size_t uAt = 0;
    // A count byte leads six bytes a pool (class word, count, first index), then a second count
    // byte leads four bytes an instance. One pool with two instances takes 1 + 6 + 1 + 8 = 16
    // bytes. The loops also stop where the data ends, whatever the counts say.
    const std::size_t uPools = a_rData.empty() ? 0 : a_rData[uAt++];
    for (std::size_t i = 0; i < uPools && uAt + 6 <= a_rData.size(); ++i, uAt += 6)
        o.m_vPools.push_back({oLegacyRecordWord(a_rData, uAt), a_rData[uAt + 4], a_rData[uAt + 5]});
    const std::size_t uInstances = uAt < a_rData.size() ? a_rData[uAt++] : 0;
    for (std::size_t i = 0; i < uInstances && uAt + 4 <= a_rData.size(); ++i, uAt += 4)
        o.m_vInstances.push_back(oLegacyRecordWord(a_rData, uAt));
    return o;
}

// A hidden node of its own over the geometry.
std::uint32_t SampleFxNode(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uGeometry, const char* a_pName)
{
    oSLegacyLeafRecord oLeaf;
    oLeaf.m_uFlags = 0x2;
    return oLegacyAddClassObject(a_rLevel, 11, 3, 2, oLegacyNodeData(oLeaf, oLegacyNoRef, a_uGeometry, a_pName));
}
} // namespace

void oLegacyAddSampleEffectObjects(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    std::vector<std::uint32_t> vInstances;
    for (const char* pName : {"Glint0", "Glint1"})
        vInstances.push_back(oLegacyAddClassObject(
            a_rLevel, 12, 94, 1,
            oLegacyNodeFxData(SampleFxNode(a_rLevel, SampleFxSprites(a_rLevel, SampleFxQuadFormat, 1), pName))));
    vInstances.push_back(oLegacyAddClassObject(
        a_rLevel, 12, 89, 1,
        oLegacyNodeFxData(SampleFxNode(a_rLevel, SampleFxSprites(a_rLevel, SampleFxArcFormat, 30), "Spark"))));

    // The bolt needs an animated node (11, 21), which SampleFxNode does not make, so the same
    // hidden flag is set here by hand.
    oSLegacyAnimatedNodeRecord oBolt;
    oBolt.m_oNode.m_oLeaf.m_uFlags = 0x2;
    oBolt.m_oNode.m_uFirstGeometry = SampleFxAtomicGeometry(a_rLevel, oGfxSampleAtomic());
    oBolt.m_oNode.m_sNodeName = "Bolt";
    const std::uint32_t uBolt = oLegacyAddClassObject(a_rLevel, 11, 21, 2, oLegacyAnimatedNodeData(oBolt));
    const std::uint32_t uAnimation = oLegacyAddClassObject(a_rLevel, 9, 1, 1, oLegacyAnimationDictionaryData({{0, -1}}));
    vInstances.push_back(oLegacyAddClassObject(a_rLevel, 12, 101, 1, oLegacyLightningFxData(uBolt, uAnimation)));

    const std::uint32_t uFireball = SampleFxNode(a_rLevel, SampleFxAtomicGeometry(a_rLevel, oGfxSampleAtomic()), "Fireball");
    const std::uint32_t uShock = SampleFxNode(a_rLevel, SampleFxAtomicGeometry(a_rLevel, oGfxSampleAtomic()), "Shock");
    vInstances.push_back(
        oLegacyAddClassObject(a_rLevel, 12, 105, 1, oLegacyExplosionFxData(uFireball, uShock, oLegacyNoRef)));

    // The pools: each class's run of the instance list, after the pools the
    // level's effect service holds already.
    std::vector<std::uint8_t>* pService = oLegacyClassObject(a_rLevel, 1, 14);
    oSLegacyFxServiceRecord oService = pService ? SampleFxReadService(*pService) : oSLegacyFxServiceRecord{};
    // First indices are single bytes, as is the record's instance count, so the instances already
    // held plus the five new ones must not exceed 255.
    auto uFirst = std::uint8_t(oService.m_vInstances.size());
    // Same order and counts as the pushes into vInstances above. With an empty service the pools
    // start at 0, 2, 3 and 4; with three instances held already, at 3, 5, 6 and 7.
    const std::pair<std::uint32_t, std::uint8_t> aPools[] = {
        {KSampleFxWord(12, 94), 2}, {KSampleFxWord(12, 89), 1}, {KSampleFxWord(12, 101), 1}, {KSampleFxWord(12, 105), 1}};
    for (const auto& [uWord, uCount] : aPools)
    {
        oService.m_vPools.push_back({uWord, uCount, uFirst});
        uFirst = std::uint8_t(uFirst + uCount);
    }
    oService.m_vInstances.insert(oService.m_vInstances.end(), vInstances.begin(), vInstances.end());
    // Nothing has been added to a_rLevel since the lookup, so pService still points at the
    // service's bytes; adding an object in between could move them. Only a new service goes into
    // the run list.
    if (pService)
        *pService = oLegacyFxServiceData(oService);
    else
    {
        oLegacyAddClassObject(a_rLevel, 1, 14, 0, oLegacyFxServiceData(oService));
        oLegacyAddToRunList(a_rLevel, oLegacyRef(1, 14));
    }

    oSLegacySkyRecord oSky;
    // The grid atomic is built with the same size, 4, that m_uGridSize records below; change both
    // together.
    oSky.m_uGeometry = SampleFxAtomicGeometry(a_rLevel, oGfxSkyGridAtomic(4));
    oSky.m_sName = "Sky";
    oSky.m_uGridSize = 4;
    oSky.m_fDriftSpeed = 0.02f;
    oSky.m_fLayerRatio = 2.0f;
    oSky.m_oLeaf.m_uFlags = 0x80; // colour the vertices once
    oSky.m_auColour[0] = 200;
    oSky.m_auColour[1] = 220;
    oLegacyAddClassObject(a_rLevel, 11, 25, 2, oLegacySkyData(oSky));
}
