/*
 * Packs the fields of effect objects and of the sky node into byte arrays, one value after another
 * in the order of the calls. The bytes carry no field names, so a changed order or width moves
 * everything behind it. The sky grid takes another path: a geometry record is built in memory,
 * embedded in an atomic record and then written as a chunk.
 */
#include "Tools/LegacyRecords/oLegacyFxObjectRecords.h"

#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"
#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyLightningFxData(std::uint32_t a_uNode, std::uint32_t a_uAnimation, bool a_bLevelData)
{
    oCLegacyRecordBuilder o;
    o.U32(a_uNode);
    if (a_bLevelData)
        o.U32(a_uAnimation);
    return o.Take();
}

std::vector<std::uint8_t> oLegacySkyData(const oSLegacySkyRecord& a_rSky)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyNodeData(a_rSky.m_oLeaf, a_rSky.m_uFirstChild, a_rSky.m_uGeometry, a_rSky.m_sName));
    o.F32(a_rSky.m_fDistanceFactor).F32(a_rSky.m_fDriftSpeed).F32(a_rSky.m_fLayerRatio).F32(a_rSky.m_fHorizonFactor);
    o.F32(a_rSky.m_fStoredValue).Bytes(a_rSky.m_auColour, 4).U8(a_rSky.m_uGridSize);
    return o.Take();
}

oSGfxGeometryRecord oGfxSkyGridGeometry(int a_iSize)
{
    // A negative size becomes 0; otherwise its square would be positive and give a grid with
    // vertices but no triangles.
    const int iSize = a_iSize < 0 ? 0 : a_iSize;
    oSGfxGeometryRecord g;
    g.m_uFormat = 0x02 | 0x08 | 0x80 | (2u << 16); // positions, pre-lit colours, two texture-coordinate sets
    g.m_iVertexCount = iSize * iSize;
    g.m_vPreLit.assign(std::size_t(iSize * iSize) * 4, 255);
    // The two sets match the 2 in the upper half of the format word.
    g.m_vTexCoords.assign(2, std::vector<float>(std::size_t(iSize * iSize) * 2, 0.0f));
    for (int iRow = 0; iRow + 1 < iSize; ++iRow)
        for (int iColumn = 0; iColumn + 1 < iSize; ++iColumn)
        {
            // Indices are 16 bits, so the size may be at most 256. With size 3, row 0 and column 1
            // give u = 1 and uBelow = 4, hence the triangles (1, 2, 4) and (2, 5, 4).
            const auto u = std::uint16_t(iRow * iSize + iColumn);
            const auto uBelow = std::uint16_t(u + iSize);
            g.m_vTriangles.push_back({{u, std::uint16_t(u + 1), uBelow}, 0});
            g.m_vTriangles.push_back({{std::uint16_t(u + 1), std::uint16_t(uBelow + 1), uBelow}, 0});
        }
    oSGfxMorphTargetRecord oTarget;
    oTarget.m_vVertices.assign(std::size_t(iSize * iSize) * 3, 0.0f);
    oTarget.m_afSphere[3] = 1.0f;
    g.m_vTargets = {oTarget};
    g.m_vMaterialIndices = {-1};
    g.m_vMaterials = {oSGfxMaterialRecord{}};
    return g;
}

std::vector<std::uint8_t> oGfxSkyGridAtomic(int a_iSize)
{
    oSGfxAtomicRecord oAtomic;
    oAtomic.m_bEmbedGeometry = true;
    oAtomic.m_oGeometry = oGfxSkyGridGeometry(a_iSize);
    oCGfxChunkBuilder oOut;
    oGfxWriteAtomicChunk(oOut, oAtomic);
    return oOut.Bytes();
}

std::vector<std::uint8_t> oLegacyExplosionFxData(std::uint32_t a_uFireball, std::uint32_t a_uShock,
                                                 std::uint32_t a_uParticles, bool a_bLevelData)
{
    oCLegacyRecordBuilder o;
    o.U32(a_uFireball);
    if (a_bLevelData)
        o.U32(a_uShock).U32(a_uParticles);
    return o.Take();
}
