#pragma once

#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"
#include "Tools/LegacyRecords/oGfxGeometryRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// The graphics library's world chunks (0x0B) with their plane-sector (0x0A)
// and world-sector (0x09) chunks, written byte by byte. Counts are taken
// from the records unless set, and the arrays of a world sector are written
// as the record holds them (whatever the world's format says), so trees that
// disagree with their counts or their format are as easy to write as sound
// ones.

struct oSGfxWorldSectorRecord
{
    std::int32_t m_iMaterialBase = 0;
    std::int32_t m_iTriangleCount = oGfxDerivedCount;
    std::int32_t m_iVertexCount = oGfxDerivedCount;
    float m_afInf[3] = {0, 0, 0};
    float m_afSup[3] = {0, 0, 0};
    std::vector<float> m_vVertices;      // 3 per vertex
    std::vector<std::uint32_t> m_vNormals; // packed, one per vertex
    std::vector<std::uint8_t> m_vPreLit;   // 4 per vertex
    std::vector<std::vector<float>> m_vTexCoords; // per set, u and v per vertex
    std::vector<std::array<std::uint16_t, 4>> m_vTriangles; // the four 16-bit words as stored
    std::uint32_t m_uStamp = oCGfxChunkBuilder::DefaultStamp; // of the sector chunk
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> m_vExtensions;
};

// A node of the tree: a plane sector with two children, or a world sector.
struct oSGfxSectorNode
{
    bool m_bPlane = false;
    oSGfxWorldSectorRecord m_oSector;
    std::int32_t m_iType = 0; // 0, 4 or 8
    float m_fValue = 0;
    float m_fLeftValue = 0;
    float m_fRightValue = 0;
    std::vector<oSGfxSectorNode> m_vChildren; // left, right
};

struct oSGfxWorldRecord
{
    float m_afOrigin[3] = {0, 0, 0};
    std::int32_t m_iTriangleCount = oGfxDerivedCount;
    std::int32_t m_iVertexCount = oGfxDerivedCount;
    std::int32_t m_iPlaneSectorCount = oGfxDerivedCount;
    std::int32_t m_iWorldSectorCount = oGfxDerivedCount;
    std::int32_t m_iReserved = 0;
    std::uint32_t m_uFormat = 0x40000002;
    float m_afBoxUpper[3] = {0, 0, 0};
    float m_afBoxLower[3] = {0, 0, 0};
    std::vector<std::int32_t> m_vMaterialIndices;
    std::vector<oSGfxMaterialRecord> m_vMaterials;
    oSGfxSectorNode m_oRoot;
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> m_vExtensions;
};

// A world chunk (0x0B): struct, material list, tree, extension chunk.
void oGfxWriteWorldChunk(oCGfxChunkBuilder& a_rOut, const oSGfxWorldRecord& a_rWorld);
// A plane sector over two world sectors.
oSGfxSectorNode oGfxPlaneNode(std::int32_t a_iType, float a_fValue, float a_fLeft, float a_fRight, oSGfxSectorNode a_oLeft,
                              oSGfxSectorNode a_oRight);
oSGfxSectorNode oGfxWorldSectorNode(const oSGfxWorldSectorRecord& a_rSector);
// A chain of a_iDepth plane sectors, each with a plane (or, at the bottom, a
// world sector) on its left and an empty world sector on its right.
oSGfxSectorNode oGfxDeepTree(std::int32_t a_iDepth);
// A world sector of one triangle (0, 1, 2) of material index 0 on three
// vertices, with a box of the vertices.
oSGfxWorldSectorRecord oGfxOneTriangleSector(float a_fX);

// The sample world "LegacyGfx\Sample.world": one plane sector on x = 0 over
// two one-triangle world sectors; its material list holds one material with
// effect type 5 (texture-coordinate transforms).
inline constexpr char oGfxSampleWorldPath[] = "LegacyGfx\\Sample.world";
oSGfxWorldRecord oGfxSampleWorldRecord();
std::vector<std::uint8_t> oGfxSampleWorld();
