#include "Tools/LegacyRecords/oLegacySampleEffects.h"

#include "Tools/LegacyRecords/oLegacyFxNodeRecords.h"
#include "Tools/LegacyRecords/oLegacyFxRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

namespace
{
// Where a node record keeps its first child (after the 75-byte leaf).
constexpr std::size_t SampleEffectsFirstChild = 75;
} // namespace

void oLegacyAddSampleNodeEffects(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    const std::uint32_t uCrate = oLegacyRef(11, 3, 0);
    const std::uint32_t uWalker = oLegacyRef(11, 21, 0);
    std::vector<std::uint8_t>* pCrate = oLegacyClassObject(a_rLevel, 11, 3);
    std::vector<std::uint8_t>* pWalker = oLegacyClassObject(a_rLevel, 11, 21);
    const std::uint32_t uCrateChild = pCrate ? oLegacyRecordWord(*pCrate, SampleEffectsFirstChild) : oLegacyNoRef;
    const std::uint32_t uWalkerChild = pWalker ? oLegacyRecordWord(*pWalker, SampleEffectsFirstChild) : oLegacyNoRef;

    // The particle node: three points a unit apart above the crate, each with
    // an engine effect of its own.
    oSLegacyGeometryRecord oEmitter;
    oEmitter.m_vAtomics = {oLegacyFxEmitterAtomic(8, {{-1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}})};
    const std::uint32_t uEmitter = oLegacyAddClassObject(a_rLevel, 10, 2, 2, oLegacyGeometryData(oEmitter));
    oSLegacyParticlesRecord oSparks;
    oSparks.m_oLeaf.m_uParent = uCrate;
    oSparks.m_oLeaf.m_uNext = uCrateChild;
    oSparks.m_oLeaf.m_uFlags = 0x18 | (1u << 7); // never culled, active
    oSparks.m_uGeometry = uEmitter;
    oSparks.m_sNodeName = oLegacySampleSparks;
    oSparks.m_sFxName = oLegacySampleSparks;
    oSparks.m_uFxNumber = 1;
    oSparks.m_iKind = 3;
    oSparks.m_uPointSetCount = 3;
    oSparks.m_vLocalPoints = {{-1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
    const std::uint32_t uSparks = oLegacyAddClassObject(a_rLevel, 11, 19, 2, oLegacyParticlesData(oSparks));

    // The fog box: one box about the crate, eight sprites wandering through
    // grey and pale blue.
    const float afSphere[4] = {0.0f, 0.0f, 0.0f, 2.0f};
    oSLegacyGeometryRecord oSprites;
    oSprites.m_uFlags = 0x80;
    oSprites.m_vBlock = oLegacyParticleBlock(0x01 | 0x02, 8, 8, afSphere, {});
    const std::uint32_t uSprites = oLegacyAddClassObject(a_rLevel, 10, 1, 2, oLegacyGeometryData(oSprites));
    oSLegacyFogBoxRecord oMist;
    oMist.m_oLeaf.m_uParent = uCrate;
    oMist.m_oLeaf.m_uNext = uSparks;
    oMist.m_oLeaf.m_uFlags = 0x18 | (1u << 7); // never culled, boxes in the node's space
    oMist.m_uGeometry = uSprites;
    oMist.m_sNodeName = oLegacySampleMist;
    oMist.m_vBoxPositions = {{0.0f, 0.5f, 0.0f}};
    oMist.m_uPerBox = 8;
    oMist.m_vSprites.resize(8);
    oMist.m_afExtent = {1.5f, 0.5f, 1.5f};
    oMist.m_uPaletteUsed = 2;
    oMist.m_vPalette = {{2.0f, 0.25f, 0x60808080u, 0x60A0A0A0u}, {3.0f, 0.25f, 0x40FFC0A0u, 0x60FFE0C0u}};
    oMist.m_fSpeedBase = 0.3f;
    oMist.m_fSpeedJitter = 0.1f;
    oMist.m_sFxName = oLegacySampleMist;
    const std::uint32_t uMist = oLegacyAddClassObject(a_rLevel, 11, 26, 2, oLegacyFogBoxData(oMist));

    // The glow: two halos on the crate's front corners facing -z, fading
    // and shrinking with the viewing angle and flickering.
    oSLegacyGeometryRecord oHalos;
    oHalos.m_uFlags = 0x80;
    oHalos.m_vBlock = oLegacyParticleBlock(0x01 | 0x02 | 0x04 | 0x20, 2, 2, afSphere, {});
    const std::uint32_t uHalos = oLegacyAddClassObject(a_rLevel, 10, 1, 2, oLegacyGeometryData(oHalos));
    oSLegacyGlowRecord oHalo;
    oHalo.m_oLeaf.m_uParent = uCrate;
    oHalo.m_oLeaf.m_uNext = uMist;
    // Never culled; by the viewing angle, one normal a point, size and alpha
    // scaled, points in the node's space, flicker.
    oHalo.m_oLeaf.m_uFlags = 0x18 | (1u << 6) | (1u << 7) | (1u << 8) | (1u << 9) | (1u << 11) | (1u << 12);
    oHalo.m_uGeometry = uHalos;
    oHalo.m_sName = oLegacySampleHalo;
    oHalo.m_fSize = 0.5f;
    oHalo.m_uColour = 0xC080E0FFu;
    oHalo.m_vPoints = {{-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}};
    oHalo.m_vNormals = {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}};
    oHalo.m_fFlickerChance = 0.9f;
    oHalo.m_uFlickerBase = 96;
    oHalo.m_uFlickerRange = 64;
    const std::uint32_t uHalo = oLegacyAddClassObject(a_rLevel, 11, 11, 2, oLegacyGlowData(oHalo));
    if ((pCrate = oLegacyClassObject(a_rLevel, 11, 3)))
        oLegacySetRecordWord(*pCrate, SampleEffectsFirstChild, uHalo);

    // The trail on Walker's bones: two strips, a history of eight pairs.
    if (!pWalker)
        return;
    oSLegacyGeometryRecord oRibbon;
    oRibbon.m_vAtomics = {oLegacyFxVertexAtomic(16)};
    const std::uint32_t uRibbon = oLegacyAddClassObject(a_rLevel, 10, 2, 2, oLegacyGeometryData(oRibbon));
    oSLegacyTrailRecord oSlash;
    oSlash.m_oLeaf.m_uParent = uWalker;
    oSlash.m_oLeaf.m_uNext = uWalkerChild;
    oSlash.m_oLeaf.m_uFlags = 0x18;
    oSlash.m_uGeometry = uRibbon;
    oSlash.m_sNodeName = oLegacySampleSlash;
    oSlash.m_uHistory = 8;
    oSlash.m_uVertices = 8;
    oSlash.m_vStrips = {{0, 2, 0xC0FFFFFFu}, {1, 2, 0xC0FFC080u}};
    oSlash.m_sFxName = oLegacySampleSlash;
    const std::uint32_t uSlash = oLegacyAddClassObject(a_rLevel, 11, 27, 2, oLegacyTrailData(oSlash));
    if ((pWalker = oLegacyClassObject(a_rLevel, 11, 21)))
        oLegacySetRecordWord(*pWalker, SampleEffectsFirstChild, uSlash);
}
