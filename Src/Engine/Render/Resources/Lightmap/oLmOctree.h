#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

// Segment queries for the light-map baker: a ray record, triangles prepared
// for one-sided segment tests, and a two-level octree answering "is anything
// hit" (any hit, not the nearest).

struct oSLmRayTriangle;

struct oSLmRay
{
    oCVec3 m_v3Origin;
    oCVec3 m_v3Target;
    oCVec3 m_v3Vector;
    // Zero for a segment of zero length.
    oCVec3 m_v3Direction;
    float m_fLength = 0.0f;
    // The face of the sample casting the ray, for the occlusion tester.
    uint32_t m_uSourceFace = 0;
    oCVec3 m_v3Hit;
    float m_fHitT = 0.0f;
    float m_fHitR = 0.0f;
    const oSLmRayTriangle* m_pHitTriangle = nullptr;

    oSLmRay(const oCVec3& a_v3Origin, const oCVec3& a_v3Target, uint32_t a_uSourceFace);
    // Unit normal at the hit, interpolated from the hit triangle's corner
    // normals. Only after a hit.
    oCVec3 HitNormal() const;
};

struct oSLmRayTriangle
{
    oCVec3 m_v3Normal;
    float m_fPlane = 0.0f;
    float m_fCorner0U = 0.0f;
    float m_fCorner0V = 0.0f;
    oCVec3 m_av3CornerNormals[3];
    float m_fM1 = 0.0f;
    float m_fM2 = 0.0f;
    float m_fM3 = 0.0f;
    float m_fM4 = 0.0f;
    int32_t m_iAxisU = 0;
    int32_t m_iAxisV = 0;
    // Empty (min above max) until Setup.
    oCVec3 m_v3BoxMin{1e30f, 1e30f, 1e30f};
    oCVec3 m_v3BoxMax{-1e30f, -1e30f, -1e30f};

    void Setup(const oCVec3& a_v3C0, const oCVec3& a_v3C1, const oCVec3& a_v3C2, const oCVec3& a_v3N0,
               const oCVec3& a_v3N1, const oCVec3& a_v3N2);
    // True when the segment crosses the triangle from its front side to its
    // back side; a segment starting or ending on the plane is not blocked.
    bool Intersect(oSLmRay& a_rRay) const;
};

class oCLmOctreeNode
{
public:
    oCVec3 m_v3BoxMin;
    oCVec3 m_v3BoxMax;
    // Null, or exactly 8 children (x slowest, low half first).
    oCLmOctreeNode* m_pChildren = nullptr;
    // Kept by leaves only.
    oCTVector<oSLmRayTriangle> m_vTriangles;
    // A leaf's triangle planes in blocks of eight: the normals' x, y and z,
    // then the plane offsets, eight floats each (a block's unused places
    // hold a plane no segment crosses). A query tests a block's planes at
    // once; where the segment crosses one of them it runs the rest of the
    // triangle test on the whole block, from m_vfProjections, with the same
    // operations in the same order as oSLmRayTriangle::Intersect. The first
    // triangle hit then gets the plain test, and a leaf without a hit gives
    // the plain test to the last triangle whose plane the segment reached,
    // so the answer and every hit field are those of the plain scan. A leaf
    // without these arrays is scanned plainly.
    oCTVector<float> m_vfPlanes;
    // Per block of eight: corner 0's u and v, m1, m2, m3, m4, and the u axis
    // (0, 1 or 2, as a float; v is the next axis), eight floats each.
    oCTVector<float> m_vfProjections;

    oCLmOctreeNode() = default;
    oCLmOctreeNode(const oCLmOctreeNode&) = delete;
    oCLmOctreeNode& operator=(const oCLmOctreeNode&) = delete;
    ~oCLmOctreeNode() { Clear(); }

    // Builds the root (a_pBoxMin null: the box is the union of the
    // triangles' boxes and the origin) or a child over the given box.
    void Build(const oCTVector<oSLmRayTriangle>& a_rvTriangles, const oCVec3* a_pBoxMin = nullptr,
               const oCVec3* a_pBoxMax = nullptr);
    bool IsBlocked(oSLmRay& a_rRay) const;
    void Clear();
};

// Leaves test their planes on eight lanes where the processor has AVX and
// on four otherwise, with the same answers; true forces four lanes (tests
// check both forms with it).
void oLmForceFourLanePlaneTest(bool a_bForce);

class oILmOcclusionTester
{
public:
    virtual ~oILmOcclusionTester() = default;
    // True when something blocks the segment; may write the ray's hit fields.
    virtual bool IsBlocked(oSLmRay& a_rRay) = 0;
};

// Gathers scene triangles and answers the baker's rays from an octree over
// them. The ray's source face is not used: a sample never blocks itself,
// because a segment starting on a triangle's plane is not blocked by it.
class oCLmOctreeOcclusionTester : public oILmOcclusionTester
{
public:
    oCTVector<oSLmRayTriangle> m_vTriangles;
    oCLmOctreeNode m_oRoot;

    void AddTriangle(const oCVec3& a_v3C0, const oCVec3& a_v3C1, const oCVec3& a_v3C2, const oCVec3& a_v3N0,
                     const oCVec3& a_v3N1, const oCVec3& a_v3N2);
    // Call after the last AddTriangle and before the first query.
    void Build() { m_oRoot.Build(m_vTriangles); }
    bool IsBlocked(oSLmRay& a_rRay) override { return m_oRoot.IsBlocked(a_rRay); }
};
