/*
 * Writes a world chunk from a tree of plane nodes and sector leaves, and builds trees to feed it.
 * The world's struct comes before the tree but holds its totals, so the tree is walked twice: once
 * to count, once to write. Both walks recurse, so stack use grows with the tree's depth. Counts
 * set in a record replace the derived ones, which lets headers disagree with their arrays.
 */
#include "Tools/LegacyRecords/oGfxWorldRecords.h"

#include <utility>

namespace
{
struct SGfxTreeCounts
{
    std::int32_t m_iPlanes = 0;
    std::int32_t m_iSectors = 0;
    std::int32_t m_iTriangles = 0;
    std::int32_t m_iVertices = 0;
};

std::int32_t oGfxSectorTriangles(const oSGfxWorldSectorRecord& a_rSector)
{
    // The marker is the lowest 32-bit value, so 0 and -1 remain usable as forced counts.
    return a_rSector.m_iTriangleCount != oGfxDerivedCount ? a_rSector.m_iTriangleCount
                                                          : std::int32_t(a_rSector.m_vTriangles.size());
}
std::int32_t oGfxSectorVertices(const oSGfxWorldSectorRecord& a_rSector)
{
    return a_rSector.m_iVertexCount != oGfxDerivedCount ? a_rSector.m_iVertexCount
                                                        : std::int32_t(a_rSector.m_vVertices.size() / 3);
}

void oGfxCountTree(const oSGfxSectorNode& a_rNode, SGfxTreeCounts& a_rCounts)
{
    if (!a_rNode.m_bPlane)
    {
        ++a_rCounts.m_iSectors;
        // Sums what the sector's header will say, not its array sizes, so a forced sector count
        // also reaches the world's derived totals.
        a_rCounts.m_iTriangles += oGfxSectorTriangles(a_rNode.m_oSector);
        a_rCounts.m_iVertices += oGfxSectorVertices(a_rNode.m_oSector);
        return;
    }
    ++a_rCounts.m_iPlanes;
    for (const oSGfxSectorNode& rChild : a_rNode.m_vChildren)
        oGfxCountTree(rChild, a_rCounts);
}

void oGfxWriteNode(oCGfxChunkBuilder& a_rOut, const oSGfxSectorNode& a_rNode)
{
    if (!a_rNode.m_bPlane)
    {
        const oSGfxWorldSectorRecord& s = a_rNode.m_oSector;
        a_rOut.Begin(0x09, s.m_uStamp).Begin(0x01, s.m_uStamp);
        a_rOut.I32(s.m_iMaterialBase).I32(oGfxSectorTriangles(s)).I32(oGfxSectorVertices(s));
        for (float f : s.m_afInf)
            a_rOut.F32(f);
        for (float f : s.m_afSup)
            a_rOut.F32(f);
        a_rOut.I32(0).I32(0);
        for (float f : s.m_vVertices)
            a_rOut.F32(f);
        for (std::uint32_t u : s.m_vNormals)
            a_rOut.U32(u);
        a_rOut.Raw(s.m_vPreLit.data(), s.m_vPreLit.size());
        // Each set is written whole before the next begins; sets are not interleaved per vertex.
        for (const std::vector<float>& vSet : s.m_vTexCoords)
            for (float f : vSet)
                a_rOut.F32(f);
        for (const std::array<std::uint16_t, 4>& t : s.m_vTriangles)
            a_rOut.Raw(t.data(), 8);
        a_rOut.End().Extension(s.m_vExtensions).End();
        return;
    }
    // Tells the reader which chunk kind to expect on each side: 1 for a sector (0x09), 0 for a
    // plane (0x0A). A missing child also gives 0.
    const bool bLeftWorld = a_rNode.m_vChildren.size() > 0 && !a_rNode.m_vChildren[0].m_bPlane;
    const bool bRightWorld = a_rNode.m_vChildren.size() > 1 && !a_rNode.m_vChildren[1].m_bPlane;
    a_rOut.Begin(0x0A).Begin(0x01);
    a_rOut.I32(a_rNode.m_iType).F32(a_rNode.m_fValue).I32(bLeftWorld ? 1 : 0).I32(bRightWorld ? 1 : 0);
    // This End closes only the struct; the plane chunk stays open so that the children nest inside
    // it, left first.
    a_rOut.F32(a_rNode.m_fLeftValue).F32(a_rNode.m_fRightValue).End();
    for (const oSGfxSectorNode& rChild : a_rNode.m_vChildren)
        oGfxWriteNode(a_rOut, rChild);
    a_rOut.End();
}
} // namespace

void oGfxWriteWorldChunk(oCGfxChunkBuilder& a_rOut, const oSGfxWorldRecord& a_rWorld)
{
    SGfxTreeCounts oCounts;
    oGfxCountTree(a_rWorld.m_oRoot, oCounts);
    const auto Pick = [](std::int32_t a_iSet, std::int32_t a_iDerived) { return a_iSet != oGfxDerivedCount ? a_iSet : a_iDerived; };
    a_rOut.Begin(0x0B).Begin(0x01);
    a_rOut.I32(a_rWorld.m_oRoot.m_bPlane ? 0 : 1);
    // The origin is stored negated, so an origin of 0 is written as -0.0f, whose sign bit is set.
    // This matters when comparing bytes.
    for (float f : a_rWorld.m_afOrigin)
        a_rOut.F32(-f);
    a_rOut.I32(Pick(a_rWorld.m_iTriangleCount, oCounts.m_iTriangles)).I32(Pick(a_rWorld.m_iVertexCount, oCounts.m_iVertices));
    a_rOut.I32(Pick(a_rWorld.m_iPlaneSectorCount, oCounts.m_iPlanes)).I32(Pick(a_rWorld.m_iWorldSectorCount, oCounts.m_iSectors));
    a_rOut.I32(a_rWorld.m_iReserved).U32(a_rWorld.m_uFormat);
    // The world's box goes upper corner first, the reverse of the sectors' inf, sup order.
    for (float f : a_rWorld.m_afBoxUpper)
        a_rOut.F32(f);
    for (float f : a_rWorld.m_afBoxLower)
        a_rOut.F32(f);
    a_rOut.End();
    oGfxWriteMaterialListChunk(a_rOut, a_rWorld.m_vMaterialIndices, a_rWorld.m_vMaterials);
    oGfxWriteNode(a_rOut, a_rWorld.m_oRoot);
    a_rOut.Extension(a_rWorld.m_vExtensions).End();
}

oSGfxSectorNode oGfxWorldSectorNode(const oSGfxWorldSectorRecord& a_rSector)
{
    oSGfxSectorNode oNode;
    oNode.m_oSector = a_rSector;
    return oNode;
}

oSGfxSectorNode oGfxPlaneNode(std::int32_t a_iType, float a_fValue, float a_fLeft, float a_fRight, oSGfxSectorNode a_oLeft,
                              oSGfxSectorNode a_oRight)
{
    oSGfxSectorNode oNode;
    oNode.m_bPlane = true;
    oNode.m_iType = a_iType;
    oNode.m_fValue = a_fValue;
    oNode.m_fLeftValue = a_fLeft;
    oNode.m_fRightValue = a_fRight;
    oNode.m_vChildren.push_back(std::move(a_oLeft));
    oNode.m_vChildren.push_back(std::move(a_oRight));
    return oNode;
}

oSGfxSectorNode oGfxDeepTree(std::int32_t a_iDepth)
{
    oSGfxSectorNode oNode = oGfxWorldSectorNode(oSGfxWorldSectorRecord{});
    // Each turn puts the tree so far on the left of a new root, moving it to avoid copying the
    // growing subtree. Depth 3 gives planes -2, -1, 0 from the root down and four empty sectors;
    // depth 0 or less gives a single sector.
    for (std::int32_t i = 0; i < a_iDepth; ++i)
        oNode = oGfxPlaneNode(0, float(-i), float(-i), float(-i), std::move(oNode), oGfxWorldSectorNode(oSGfxWorldSectorRecord{}));
    return oNode;
}

oSGfxWorldSectorRecord oGfxOneTriangleSector(float a_fX)
{
    oSGfxWorldSectorRecord oSector;
    // A right triangle in the plane z = 0; the box set below encloses it exactly in x and y, so
    // the two must change together.
    oSector.m_vVertices = {a_fX, 0, 0, a_fX + 1, 0, 0, a_fX, 1, 0};
    oSector.m_vTriangles = {{0, 1, 2, 0}};
    oSector.m_afInf[0] = a_fX;
    oSector.m_afSup[0] = a_fX + 1;
    oSector.m_afSup[1] = 1;
    return oSector;
}

oSGfxWorldRecord oGfxSampleWorldRecord()
{
    oSGfxWorldRecord oWorld;
    oWorld.m_uFormat = 0x40000002;
    oWorld.m_afBoxLower[0] = -1;
    oWorld.m_afBoxUpper[0] = 1;
    oWorld.m_afBoxUpper[1] = 1;
    oSGfxMaterialRecord oMaterial;
    // Material effects: type 5, slot kinds 5 and 0.
    oCGfxChunkBuilder oEffects;
    oEffects.U32(5).U32(5).U32(0);
    oMaterial.m_vExtensions.push_back({0x120, oEffects.Bytes()});
    oWorld.m_vMaterialIndices = {-1};
    oWorld.m_vMaterials = {oMaterial};
    // The left triangle spans x from -1 to 0 and the right one 0 to 1, so they meet at the plane's
    // value 0 and together fill the world box set above.
    oWorld.m_oRoot = oGfxPlaneNode(0, 0.0f, 0.0f, 0.0f, oGfxWorldSectorNode(oGfxOneTriangleSector(-1.0f)),
                                   oGfxWorldSectorNode(oGfxOneTriangleSector(0.0f)));
    return oWorld;
}

std::vector<std::uint8_t> oGfxSampleWorld()
{
    oCGfxChunkBuilder oOut;
    oGfxWriteWorldChunk(oOut, oGfxSampleWorldRecord());
    return oOut.Bytes();
}
