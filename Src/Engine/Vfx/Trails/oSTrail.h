#pragma once

#include "Engine/Vfx/oSTrailPoint.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"

#include <cfloat>
#include <cstdint>

// A node of a trail.
using oSTrailNode = oSTrailPoint;

// One trail: its nodes (oldest first, none or at least two), their box and
// how the ribbon ages and draws. Owned by a trail tank; while released it is
// also linked in the tank's pool.
struct oSTrail
{
    oCTVector<oSTrailNode> m_vNodes;
    oCBox3 m_b3Box = oCBox3::Empty();
    // The life the trail's emitter gives each node; Fetch mode draws u =
    // life / lifeTime.
    float m_fLifeTime = 1.0f;
    // Each frame every node's velocity is scaled by 1 - damping x dt.
    float m_fDamping = 1.0f;
    float m_fAlpha = 1.0f;
    // Seconds since the start; a release sets -1, and from then on it falls
    // by the frame time (-1 - age is the time since the release).
    float m_fAge = 0.0f;
    bool m_bRepeatUv = false;
    float m_fUvRepeatLength = 1.0f;
    bool m_bSmoothDraw = false;
    uint32_t m_uSmoothSubdivisions = 5;
    // 0: no cap.
    uint32_t m_uSmoothMaxPoints = 200;

    // Pool links, kept by the tank.
    oSTrail* m_pPoolNext = nullptr;
    oSTrail* m_pPoolPrev = nullptr;
    bool m_bInPool = false;
};

// The moving head of a trail being emitted: the node the next commit writes
// into the trail, where the trail started and when a new node begins.
class oCTrailEmitPoint : public oSTrailNode
{
public:
    oCTrailEmitPoint() = default;
    // Moves the head; the first position it is given becomes its origin.
    void MoveTo(const oCVec3& a_v3Position)
    {
        if (m_v3Origin.m_fX == FLT_MAX && m_v3Origin.m_fY == FLT_MAX && m_v3Origin.m_fZ == FLT_MAX)
            m_v3Origin = a_v3Position;
        SetPosition(a_v3Position);
    }

    oCVec3 m_v3Origin{FLT_MAX, FLT_MAX, FLT_MAX};
    // Past this distance from the node before the last, the last node is
    // frozen and a new one starts.
    float m_fSegmentLength = 10.0f;
    // A new node with this many present drops the oldest instead.
    uint32_t m_uMaxNodes = 100;
    oSTrail* m_pTrail = nullptr; // owned by the tank
};
