#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Records of the legacy collision meshes (category 12: plain mesh 14,
// ground 18, dynamic ground 19, wall 20, dynamic wall 21) and mesh klusters
// (12, 66), from plain descriptions. The data size leading each mesh record
// is computed (triangles padded to 4 bytes) unless a test overrides it.

struct oSLegacyMeshEdge
{
    std::uint16_t m_uStart = 0;
    std::uint16_t m_uEnd = 0;
};

struct oSLegacyMeshBorderWall
{
    std::uint16_t m_uStart = 0;
    std::uint16_t m_uEnd = 0;
    float m_fStartExtrusion = 0.0f;
    float m_fEndExtrusion = 0.0f;
};

// A 64-byte matrix: right, up, at, position rows (a word after each).
using oLegacyMatrix = std::array<float, 16>;
oLegacyMatrix oLegacyIdentityMatrix();
// The identity turned so that local +y (a wall's front) faces the given
// world axis: 0 +x, 1 -x, 2 +z, 3 -z; translated by the position.
oLegacyMatrix oLegacyWallFrame(int a_iFacing, float a_fX, float a_fY, float a_fZ);
// The inverse of a rigid matrix (rotation rows orthonormal).
oLegacyMatrix oLegacyRigidInverse(const oLegacyMatrix& a_rMatrix);

struct oSLegacyMesh
{
    std::vector<std::array<float, 3>> m_vVertices;
    std::vector<std::array<std::uint16_t, 3>> m_vTriangles;
    // Empty: the box of the vertices (walls and dynamic meshes: of the
    // vertices taken through the local-to-world matrix).
    bool m_bBox = false;
    oSLegacyBox m_oBox;
    std::uint16_t m_uGroundFlags = 0;
    std::uint16_t m_uStateFlags = 1;
    // Grounds.
    std::vector<oSLegacyMeshEdge> m_vEdges;
    std::vector<oSLegacyMeshBorderWall> m_vBorderWalls;
    float m_fEdgeFloorOffset = 0.0f;
    float m_fReferenceHeight = 0.0f;
    // Walls: local-to-world (its inverse is written as world-to-local).
    oLegacyMatrix m_oToWorld = oLegacyIdentityMatrix();
    // Dynamic meshes: the node and the node-relative matrix (dynamic
    // walls).
    std::uint32_t m_uNode = oLegacyNoRef;
    oLegacyMatrix m_oNodeRelative = oLegacyIdentityMatrix();
    // A data size other than the computed one (0: computed).
    std::uint32_t m_uDataSizeOverride = 0;
};

// The data size of a mesh: (6 x triangles padded to 4) + 12 x vertices
// (+ 4 x edges + 12 x border walls for grounds).
std::uint32_t oLegacyMeshDataSize(const oSLegacyMesh& a_rMesh, bool a_bGround);
std::vector<std::uint8_t> oLegacyCollisionMeshData(const oSLegacyMesh& a_rMesh);
std::vector<std::uint8_t> oLegacyGroundData(const oSLegacyMesh& a_rMesh);
std::vector<std::uint8_t> oLegacyDynamicGroundData(const oSLegacyMesh& a_rMesh);
std::vector<std::uint8_t> oLegacyWallData(const oSLegacyMesh& a_rMesh);
std::vector<std::uint8_t> oLegacyDynamicWallData(const oSLegacyMesh& a_rMesh);

// A kluster: box, the ground, wall and plain-mesh references, the next
// kluster.
std::vector<std::uint8_t> oLegacyMeshKlusterData(const oSLegacyBox& a_rBox, const std::vector<std::uint32_t>& a_rGrounds,
                                                 const std::vector<std::uint32_t>& a_rWalls,
                                                 const std::vector<std::uint32_t>& a_rMeshes,
                                                 std::uint32_t a_uNext = oLegacyNoRef);

// A flat square ground of two triangles at height y over [x0, x1] x [z0,
// z1], with its four border edges (counter-clockwise seen from above, so
// their normals face out).
oSLegacyMesh oLegacyFlatGround(float a_fX0, float a_fZ0, float a_fX1, float a_fZ1, float a_fY);
// A vertical wall of two triangles: local +y faces the given axis (as
// oLegacyWallFrame), spanning [-w, w] x [0, h] in the wall's x and z
// around the position.
oSLegacyMesh oLegacyFlatWall(int a_iFacing, float a_fX, float a_fY, float a_fZ, float a_fHalfWidth, float a_fHeight);
