/*
 * Builds the object data of particle, trail and fog box nodes, and the skeleton, emitter and
 * vertex chunks for such nodes. The node functions begin with the common node record and append
 * their own fields; trails and fog boxes end right after it when m_bLevelData is off. Both atomic
 * functions fill a geometry record and let FxNodeAtomic wrap it, with the emitter added as an
 * extension. Several counts come from the record rather than from the vectors, so a written count
 * and the data behind it can differ.
 */
#include "Tools/LegacyRecords/oLegacyFxNodeRecords.h"

#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"
#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"
#include "Tools/LegacyRecords/oGfxAnimRecords.h"
#include "Tools/LegacyRecords/oGfxGeometryRecords.h"
#include "Tools/LegacyRecords/oGfxParticleRecords.h"

namespace
{
// Writes exactly a_uCount vectors whatever the list holds: 2 vectors with a count of 64 are
// followed by 62 zero vectors, and vectors past the count are dropped.
void FxNodeVectors(oCLegacyRecordBuilder& a_rOut, const std::vector<oSLegacyFxVector>& a_rVectors, std::size_t a_uCount)
{
    for (std::size_t i = 0; i < a_uCount; ++i)
    {
        const oSLegacyFxVector v = i < a_rVectors.size() ? a_rVectors[i] : oSLegacyFxVector{};
        a_rOut.F32(v[0]).F32(v[1]).F32(v[2]);
    }
}

// An atomic chunk with its geometry embedded and the extensions given.
std::vector<std::uint8_t> FxNodeAtomic(const oSGfxGeometryRecord& a_rGeometry,
                                       std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> a_vExtensions)
{
    oSGfxAtomicRecord oAtomic;
    oAtomic.m_bEmbedGeometry = true;
    oAtomic.m_oGeometry = a_rGeometry;
    oAtomic.m_vExtensions = std::move(a_vExtensions);
    oCGfxChunkBuilder oOut;
    oGfxWriteAtomicChunk(oOut, oAtomic);
    return oOut.Bytes();
}

// A 16-bit length followed by the characters, with no terminator; an empty name is just the length
// 0.
void FxNodeName(oCLegacyRecordBuilder& a_rOut, const std::string& a_rName)
{
    a_rOut.U16(std::uint16_t(a_rName.size()));
    a_rOut.Bytes(a_rName.data(), a_rName.size());
}
} // namespace

std::vector<std::uint8_t> oLegacyFxChainSkeleton(std::int32_t a_iBones)
{
    oCGfxChunkBuilder oOut;
    oOut.Begin(0x0E).Begin(1).I32(a_iBones);
    for (std::int32_t i = 0; i < a_iBones; ++i)
    {
        // Three identity axis rows, then the position, which is relative to the parent: each bone
        // but the root adds 1 to the height, so bone 2 ends up 2 units above the root.
        const float afRows[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, i == 0 ? 0.0f : 1.0f, 0};
        for (float f : afRows)
            oOut.F32(f);
        // The parent's index; the root gets -1, which stands for no parent.
        oOut.I32(i - 1).U32(3);
    }
    // Closes the inner chunk with the count and frames. The extensions must come after it but
    // still inside the outer chunk, one per bone in frame order.
    oOut.End();
    // Each bone is the first child of the one before; the last ends the list.
    std::vector<oSGfxHierarchyNodeRecord> vNodes;
    // With 3 bones the last values are 0, 0, 1.
    for (std::int32_t i = 0; i < a_iBones; ++i)
        vNodes.push_back({i, i, i + 1 == a_iBones ? 1 : 0});
    for (std::int32_t i = 0; i < a_iBones; ++i)
        oOut.Extension({{0x11E, i == 0 ? oGfxHierarchyFrameData(0, vNodes, 0x7000) : oGfxHierarchyFrameData(i)}});
    oOut.End();
    return oOut.Bytes();
}

std::vector<std::uint8_t> oLegacyFxEmitterAtomic(std::int32_t a_iRoom, const std::vector<oSLegacyFxVector>& a_vPoints,
                                                 std::int32_t a_iTank)
{
    oSGfxStdEmitterValues oValues;
    oValues.m_iTankCapacity = a_iTank;
    oValues.m_fGap = 0.1f;
    oValues.m_iPerEmission = 1;
    oValues.m_fSpeed = 1.0f;
    oValues.m_fLifetime = 1.0f;
    oValues.m_afDirectionCentre[1] = 1.0f;
    std::vector<std::uint8_t> vData = oGfxStandardEmitterData(oValues);
    oCGfxChunkBuilder oRest;
    for (int i = 0; i < 16; ++i)
        oRest.F32(255.0f);
    // The tank shows in three places that must agree: these words, the property entry below and
    // the 0x20 class flag. Each is left out when a_iTank is 0.
    if (a_iTank > 0)
        oRest.U32(0xFFFFFFFFu).U32(0xFFFFFFFFu).U32(2).U32(2).U32(1);
    // The point list: count, directions and random choice words, then the
    // points and the directions, each behind its present word.
    oRest.U32(std::uint32_t(a_vPoints.size())).U32(1).U32(0).U32(1);
    for (const oSLegacyFxVector& v : a_vPoints)
        oRest.F32(v[0]).F32(v[1]).F32(v[2]);
    // The present word of the directions; one direction per point must follow it.
    oRest.U32(1);
    for (std::size_t i = 0; i < a_vPoints.size(); ++i)
        oRest.F32(0.0f).F32(1.0f).F32(0.0f);
    vData.insert(vData.end(), oRest.Bytes().begin(), oRest.Bytes().end());
    // Pairs of property id and size in bytes. The 64 matches the 16 floats written above.
    std::vector<oSGfxPropertyRecord> vEmitter = {{0, 40}, {1, 172}, {2, 64}};
    if (a_iTank > 0)
        vEmitter.push_back({6, 52});
    // Sized for the room, not for the points in use: 24 bytes per point hold a position and a
    // direction of 3 floats each, so room for 10 points gives 264.
    vEmitter.push_back({0x1000006, 24 + 24 * a_iRoom});
    const std::vector<oSGfxPropertyRecord> vParticle = {{0, 16}, {6, 12}, {1, 12}, {2, 32}};
    const std::uint32_t uClassFlags = 0x10000u | 0x03u | (a_iTank > 0 ? 0x20u : 0u);
    // The emitter table's key is computed from its entries, so it has to be taken after the last
    // entry is added.
    oSGfxEmitterRecord oEmitter{uClassFlags, 0x7F, 0x46, 16, true, {oGfxPropertyTableKey(vParticle), vParticle},
                                {oGfxPropertyTableKey(vEmitter), vEmitter}, vData};
    oSGfxGeometryRecord oEmpty;
    // Even the geometry without vertices carries one default morph target.
    oEmpty.m_vTargets = {oSGfxMorphTargetRecord{}};
    return FxNodeAtomic(oEmpty, {{0x130, oGfxEmitterChunk({oEmitter})}});
}

std::vector<std::uint8_t> oLegacyParticlesData(const oSLegacyParticlesRecord& a_rParticles)
{
    const oSLegacyParticlesRecord& r = a_rParticles;
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyNodeData(r.m_oLeaf, r.m_uFirstChild, r.m_uGeometry, r.m_sNodeName));
    o.U8(r.m_uPointCount).U8(r.m_uStoredByte).U32(r.m_uStoredWord);
    o.Bytes(r.m_auExcludedBones.data(), r.m_auExcludedBones.size());
    FxNodeName(o, r.m_sFxName);
    o.Bytes(r.m_auParameters.data(), r.m_auParameters.size());
    FxNodeName(o, r.m_sSecondText);
    o.U8(r.m_uSecondByte).U32(r.m_uFxNumber).I32(r.m_iKind);
    // The kind decides what follows its word; any value other than 1, 2 or 3 adds nothing.
    if (r.m_iKind == 1)
        o.U32(r.m_auKindValues[0]).U32(r.m_auKindValues[1]).U32(r.m_auKindValues[2]);
    else if (r.m_iKind == 2)
        o.U32(r.m_auKindValues[0]);
    else if (r.m_iKind == 3)
    {
        for (int i = 0; i < 16; ++i)
            o.U8(0);
        o.U8(r.m_uPointSetCount).U32(r.m_uDirectionsPresent).U32(0).U32(0).U32(0);
        // Both lists always fill 64 places, whatever the point count and the directions word say,
        // so the size of this part does not depend on them.
        FxNodeVectors(o, r.m_vLocalPoints, 64);
        FxNodeVectors(o, r.m_vLocalDirections, 64);
    }
    // Each of the three optional blocks is led by a byte of 0 or 1, which is written even when the
    // block is absent. The contents are fixed patterns, not taken from the record.
    o.U8(r.m_bBlock12 ? 1 : 0);
    if (r.m_bBlock12)
        for (int i = 0; i < 16; ++i)
            o.U8(std::uint8_t(i));
    o.U8(r.m_bBlock13 ? 1 : 0);
    if (r.m_bBlock13)
        o.U32(13).U32(14);
    o.U8(r.m_bBlock14 ? 1 : 0);
    if (r.m_bBlock14)
        for (int i = 0; i < 8; ++i)
            o.U8(std::uint8_t(0x40 + i));
    return o.Take();
}

std::vector<std::uint8_t> oLegacyTrailData(const oSLegacyTrailRecord& a_rTrail)
{
    const oSLegacyTrailRecord& r = a_rTrail;
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyNodeData(r.m_oLeaf, r.m_uFirstChild, r.m_uGeometry, r.m_sNodeName));
    if (!r.m_bLevelData)
        return o.Take();
    o.U32(r.m_uStoredWord).U32(r.m_uHistory).U32(r.m_uVertices);
    // A count of 0 or more is written as given; a negative one means the real size. With 2 strips,
    // -1 writes 2 while 5 writes 5, and 2 strips follow in both cases.
    o.U32(r.m_iStripCount >= 0 ? std::uint32_t(r.m_iStripCount) : std::uint32_t(r.m_vStrips.size()));
    for (const oSLegacyTrailStrip& rStrip : r.m_vStrips)
        o.U8(rStrip.m_uBoneA).U8(rStrip.m_uBoneB).U32(rStrip.m_uColour);
    FxNodeName(o, r.m_sFxName);
    o.U32(r.m_uLinked).U8(r.m_uStoredByte);
    return o.Take();
}

// Each vertex takes 4 colour bytes and 3 position floats, so 4 vertices give 16 bytes and 12
// floats. a_iVertices must not be negative, since it becomes an unsigned size.
std::vector<std::uint8_t> oLegacyFxVertexAtomic(std::int32_t a_iVertices)
{
    oSGfxGeometryRecord oGeometry;
    oGeometry.m_uFormat = 0x0A; // positions, pre-lit
    oGeometry.m_iVertexCount = a_iVertices;
    oGeometry.m_vPreLit.assign(std::size_t(4 * a_iVertices), 0xFF);
    oSGfxMorphTargetRecord oTarget;
    oTarget.m_afSphere[3] = 1.0f;
    oTarget.m_vVertices.assign(std::size_t(3 * a_iVertices), 0.0f);
    oGeometry.m_vTargets = {oTarget};
    return FxNodeAtomic(oGeometry, {});
}

std::vector<std::uint8_t> oLegacyFogBoxData(const oSLegacyFogBoxRecord& a_rFogBox)
{
    const oSLegacyFogBoxRecord& r = a_rFogBox;
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyNodeData(r.m_oLeaf, r.m_uFirstChild, r.m_uGeometry, r.m_sNodeName));
    if (!r.m_bLevelData)
        return o.Take();
    // The given box count can differ from the matrices; the second word written is their real
    // number, which tells how many follow.
    const std::uint32_t uBoxes = r.m_iBoxCount >= 0 ? std::uint32_t(r.m_iBoxCount) : std::uint32_t(r.m_vBoxPositions.size());
    o.U32(uBoxes).U32(std::uint32_t(r.m_vBoxPositions.size()));
    for (const oSLegacyFxVector& v : r.m_vBoxPositions)
    {
        // Right, flags word, up, pad, at, pad, position, pad.
        o.F32(1).F32(0).F32(0).U32(0x20003).F32(0).F32(1).F32(0).U32(0).F32(0).F32(0).F32(1).U32(0);
        o.F32(v[0]).F32(v[1]).F32(v[2]).U32(0);
    }
    FxNodeName(o, r.m_sTexture);
    o.U8(r.m_uDistribution).U8(r.m_uBlend).U8(r.m_auGrid[0]).U8(r.m_auGrid[1]).U8(r.m_auGrid[2]);
    o.U32(r.m_uPerBox);
    // Builds on the box count as written: 3 positions with m_iBoxCount at 5 and 20 per box give
    // 100, not 60. The length of m_vSprites plays no part.
    o.U32(r.m_iSpriteCount >= 0 ? std::uint32_t(r.m_iSpriteCount) : uBoxes * r.m_uPerBox);
    o.F32(r.m_fStoredFloat).F32(r.m_afExtent[0]).F32(r.m_afExtent[1]).F32(r.m_afExtent[2]).F32(r.m_fFramePeriod);
    o.U32(std::uint32_t(r.m_iTexRectCount));
    // The count rules, not the list: 4 rectangles under the default 72 are followed by 68 zero
    // pairs. A negative count writes its wrapped 32-bit word and no rectangles.
    for (std::int64_t i = 0; i < r.m_iTexRectCount; ++i)
    {
        const std::array<float, 2> a = std::size_t(i) < r.m_vTexRects.size() ? r.m_vTexRects[std::size_t(i)] : std::array<float, 2>{};
        o.F32(a[0]).F32(a[1]);
    }
    o.U8(r.m_uColumns).U8(r.m_uRows).U32(r.m_uPaletteUsed).U32(std::uint32_t(r.m_iPaletteCount));
    for (std::int64_t i = 0; i < r.m_iPaletteCount; ++i)
    {
        // Missing entries take the struct's defaults, a duration of 1 and two white colours,
        // rather than zeros as for the rectangles.
        const oSLegacyFogPaletteEntry e = std::size_t(i) < r.m_vPalette.size() ? r.m_vPalette[std::size_t(i)] : oSLegacyFogPaletteEntry{};
        o.F32(e.m_fDuration).F32(e.m_fJitter).U32(e.m_uColourA).U32(e.m_uColourB);
    }
    // The distribution changes both the content and its place: sprite records come before the two
    // speeds, while for distribution 1 the angles and then the angular speeds come after them. The
    // lists go out whole, without a count of their own.
    if (r.m_uDistribution != 1)
        for (const oSLegacyFogSprite& rSprite : r.m_vSprites)
            o.F32(rSprite.m_afTarget[0]).F32(rSprite.m_afTarget[1]).F32(rSprite.m_afTarget[2]).F32(rSprite.m_afPosition[0])
                .F32(rSprite.m_afPosition[1]).F32(rSprite.m_afPosition[2]).F32(rSprite.m_fSpeed);
    o.F32(r.m_fSpeedBase).F32(r.m_fSpeedJitter);
    if (r.m_uDistribution == 1)
    {
        for (float f : r.m_vAngles)
            o.F32(f);
        for (float f : r.m_vAngularSpeeds)
            o.F32(f);
    }
    o.U32(r.m_auStored[0]).U32(r.m_auStored[1]);
    o.F32(r.m_fRotationSpeed).F32(r.m_fMaxIntensity).F32(r.m_fTargetIntensity).F32(r.m_fIntensitySpeed).F32(r.m_fIntensity);
    o.F32(r.m_afSpriteSize[0]).F32(r.m_afSpriteSize[1]).F32(r.m_fRadius);
    FxNodeName(o, r.m_sFxName);
    return o.Take();
}
