#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Scene/oCBasicQuadTree2.h"

#include <cmath>
#include <cstdint>

// The line-of-sight queries over an occluder tree. Each keeps a query box
// filed in the tree (an item of the other list: never visited, never
// counted) so that a query starts from the cell enclosing the box and
// visits exactly the segments whose boxes meet it. Per query: set the
// parameters, UpdateQueryBox, then cast or collect; only while attached.
// A traverser destroyed while attached leaves its tree first.

// Whether a sight segment from the origin along the sight vector is blocked
// by an occluder segment, and where. Results are ray parameters in [0, 1]
// (1: nothing hit). With a spread half-angle above 0, two side rays turned
// by +-spread are cast instead and the sight counts as blocked only when
// both are.
class oCLosRayCastTraverser
{
public:
    oCLosRayCastTraverser();
    oCLosRayCastTraverser(const oCLosRayCastTraverser&) = delete;
    oCLosRayCastTraverser& operator=(const oCLosRayCastTraverser&) = delete;
    ~oCLosRayCastTraverser() { DetachFromTree(); }

    void AttachToTree(oCBasicQuadTree2* a_pTree);
    void DetachFromTree();
    // Box = bounds of the sight segment; re-filed when changed and attached.
    void UpdateQueryBox();
    // Returns whether the sight is blocked: a segment met the ray (with
    // spread: each side ray met one), a sight that ends exactly on a
    // segment included. The hit point is origin + t x sight (the target
    // when nothing blocks).
    bool RayCast(float& a_rfHitX, float& a_rfHitZ);

    // Whether the ray (origin, vector) meets the segment (start, vector):
    // s along the segment must lie in (-1e-6, 1.000001) and t along the ray
    // in (-1e-6, 1.000001); t is written then. A segment parallel to the
    // ray, or a ray of no length, has no crossing to compute and is not hit.
    // Inline: the sight area meets every side ray with many segments.
    static bool IntersectRay(float a_fOx, float a_fOz, float a_fRx, float a_fRz, float a_fSx, float a_fSz,
                             float a_fFx, float a_fFz, float& a_rfT);

    float m_fOriginX = 0.0f, m_fOriginZ = 0.0f;
    float m_fSightX = 0.0f, m_fSightZ = 0.0f;
    float m_fSpread = 0.0f;
    float m_fT = 1.0f, m_fTA = 1.0f, m_fTB = 1.0f;
    float m_fSideAX = 0.0f, m_fSideAZ = 0.0f, m_fSideBX = 0.0f, m_fSideBZ = 0.0f;

private:
    static void OnSegment(void* a_pThis, oCBasicQuadTree2Traverser& a_rTraverser, oSBasicQuadTree2Item& a_rItem);

    oCBasicQuadTree2Traverser m_oTraverser;
    oSBasicQuadTree2Delegate m_oDelegate;
    oSBasicQuadTree2Item m_oItem;
    oCBasicQuadTree2* m_pTree = nullptr;
    bool m_bSpreadCast = false;
    bool m_bHit = false, m_bHitA = false, m_bHitB = false;
};

inline bool oCLosRayCastTraverser::IntersectRay(float a_fOx, float a_fOz, float a_fRx, float a_fRz, float a_fSx,
                                                float a_fSz, float a_fFx, float a_fFz, float& a_rfT)
{
    // Parallel (or no ray): no crossing; dividing would give no finite s.
    const float fDenominator = a_fFx * a_fRz - a_fFz * a_fRx;
    if (fDenominator == 0.0f)
        return false;
    const float s = ((a_fSz - a_fOz) * a_fRx + (a_fOx - a_fSx) * a_fRz) / fDenominator;
    if (!(s > -1e-6f && s < 1.000001f))
        return false;
    // Along X unless the ray barely moves in X; a ray with no Z part at all
    // (then X is not 0, or the denominator would be) still divides by X.
    const bool bAlongX = std::fabs(a_fRx) > 1e-7f || a_fRz == 0.0f;
    const float t = bAlongX ? (a_fFx * s + a_fSx - a_fOx) / a_fRx : (a_fFz * s + a_fSz - a_fOz) / a_fRz;
    if (!(t > -1e-6f && t < 1.000001f))
        return false;
    a_rfT = t;
    return true;
}

// One occluder segment as a collection reports it.
struct oSLosSegment
{
    float m_fStartX = 0.0f, m_fStartZ = 0.0f, m_fVectorX = 0.0f, m_fVectorZ = 0.0f;
};

// The occluder segments whose boxes meet the square of the range around the
// origin.
class oCLosSegmentInRangeTraverser
{
public:
    oCLosSegmentInRangeTraverser();
    oCLosSegmentInRangeTraverser(const oCLosSegmentInRangeTraverser&) = delete;
    oCLosSegmentInRangeTraverser& operator=(const oCLosSegmentInRangeTraverser&) = delete;
    ~oCLosSegmentInRangeTraverser() { DetachFromTree(); }

    void AttachToTree(oCBasicQuadTree2* a_pTree);
    void DetachFromTree();
    void UpdateQueryBox();
    // Appends every segment found (the list is not cleared).
    void Collect(oCTVector<oSLosSegment>& a_rvOut);

    float m_fOriginX = 0.0f, m_fOriginZ = 0.0f;
    float m_fRange = 1.0f;

private:
    static void OnSegment(void* a_pThis, oCBasicQuadTree2Traverser& a_rTraverser, oSBasicQuadTree2Item& a_rItem);

    oCBasicQuadTree2Traverser m_oTraverser;
    oSBasicQuadTree2Delegate m_oDelegate;
    oSBasicQuadTree2Item m_oItem;
    oCBasicQuadTree2* m_pTree = nullptr;
    oCTVector<oSLosSegment>* m_pvOut = nullptr;
};
