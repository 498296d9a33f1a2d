#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Scene/Klusters/ICollisionMesh.h"

#include <cstdint>

// The records the collision meshes and the collision service's world
// queries exchange with their callers. Contacts on walls and on dynamic
// grounds are in the mesh's frame; ICollisionMesh::GetLocalToWorld takes
// them to the world.

// Ground probe tolerances: below the surface by up to tolerance 1 is
// state 1, by up to tolerance 2 state 2. With the all-grounds flag, grounds
// marked to be skipped by probes are probed too.
struct CSGroundThresholds
{
    float m_fTolerance1 = 0.0f;
    float m_fTolerance2 = 0.0f;
    std::uint8_t m_uAllGrounds = 0;
};

// A ground contact. States: 0 on or above the surface, 1 below it within
// tolerance 1, 2 below it within tolerance 2, 3 not probed this frame, 4 no
// ground. The probe interval lets the gameplay probe run only every
// interval + 1 calls.
struct CSGroundContact
{
    static constexpr int OnSurface = 0;
    static constexpr int Below = 1;
    static constexpr int FarBelow = 2;
    static constexpr int NotProbed = 3;
    static constexpr int NoGround = 4;

    ICollisionMesh* m_pMesh = nullptr;
    const KMeshTriangle* m_pTriangle = nullptr;
    KV3d m_vNormal;
    std::int32_t m_iState = NoGround;
    KV3d m_vPoint;
    float m_fDistance = 0.0f;
    std::uint8_t m_uProbeInterval = 0;
    std::uint8_t m_uCountdown = 0;
    std::uint8_t m_uSector = 0;

    void Copy(const CSGroundContact& a_rOther) { *this = a_rOther; }
    // A segment hit on a ground as a contact: state 1 at distance 0, the
    // point origin + fraction x direction (in the node frame for a dynamic
    // ground), the triangle's normal.
    void SetFromSegmentHit(const KSegment& a_rSegment, const CSSegmentHit& a_rHit);
};

// A sphere moving from the origin by the motion; with the two-sided flag a
// wall may be approached from its back.
struct CSSphereSweep
{
    KV3d m_vOrigin;
    KV3d m_vMotion;
    float m_fRadius = 0.0f;
    std::uint8_t m_uTwoSided = 0;
};

// A wall contact. States: 0 touching (the end point on the mover's side
// within the radius), 1 penetrating (beyond the surface within the radius,
// or in two-sided mode crossed), 2 swept through (crossed, the end point
// farther than the radius), 3 none.
struct CSWallContact
{
    static constexpr int Touching = 0;
    static constexpr int Penetrating = 1;
    static constexpr int SweptThrough = 2;
    static constexpr int None = 3;

    ICollisionMesh* m_pMesh = nullptr;
    const KMeshTriangle* m_pTriangle = nullptr;
    KV3d m_vNormal;
    std::int32_t m_iState = None;
    std::int32_t m_iBackSide = 0;
    KV3d m_vPoint;
    float m_fDistance = 0.0f;
    float m_fFraction = 0.0f;

    // No mesh, no triangle, state 3, front side.
    void Reset()
    {
        m_pMesh = nullptr;
        m_pTriangle = nullptr;
        m_iState = None;
        m_iBackSide = 0;
    }
};

// A gathered border (fifteen 32-bit words). Records of the edge gathering
// start at the start point moved out by the radius along the normal; those
// of the edge-line gathering at the plain start, and leave the end, plain
// start and normal words unwritten.
struct CSEdgeRecord
{
    static constexpr std::uint32_t KindEdge = 0;
    static constexpr std::uint32_t KindWall = 1;

    float m_fStartX, m_fStartZ;
    float m_fDirectionX, m_fDirectionZ;
    float m_fEndX, m_fEndZ;
    float m_fPlainStartX, m_fPlainStartZ;
    float m_fEndY, m_fStartY;
    float m_fEndExtrusion, m_fStartExtrusion;
    float m_fNormalX, m_fNormalZ;
    std::uint32_t m_uKind;

    bool IsWall() const { return (m_uKind & 0xFF) == KindWall; }
};
static_assert(sizeof(CSEdgeRecord) == 60);

// The result of the cylinder tests: the horizontal push to apply, the
// horizontal contact normal, the gaps to the touched border (top of the
// wall minus the feet; feet minus the wall's bottom or the edge's height).
// Flags: bit 0 the border is a wall, bit 1 a second border shortened the
// slide.
struct CSCylinderContact
{
    static constexpr std::uint8_t FlagWall = 1;
    static constexpr std::uint8_t FlagShortened = 2;

    KV3d m_vPush;
    KV3d m_vNormal;
    float m_fTopGap = 0.0f;
    float m_fBottomGap = 0.0f;
    std::uint8_t m_uFlags = 0;
};

// The first border line a motion crosses.
struct CSEdgeCrossing
{
    KV3d m_vEdgeStart;
    KV3d m_vEdgeDirection;
    KV3d m_vEdgeNormal;
    float m_fFraction = 0.0f;
    float m_fEdgePosition = 0.0f;
    float m_fTopGap = 0.0f;
    float m_fBottomGap = 0.0f;
    std::uint8_t m_uFlags = 0;
};
