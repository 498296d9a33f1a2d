#pragma once

#include "Kernel/Math/oCVec3.h"

struct oSGpnNode;

// Another agent as one agent's solver sees it: the velocity cone from the
// apex (shifted by half the two velocities for an agent that avoids too)
// along the horizontal direction towards it, the cone's full opening, the
// other agent's (shifted) position, their distance and radius sum, and the
// side this agent passes on (-1 or +1).
class oCRVOObstacle
{
public:
    oCRVOObstacle() = default;
    oCRVOObstacle(const oCRVOObstacle&) = default;
    oCRVOObstacle& operator=(const oCRVOObstacle&) = default;
    virtual ~oCRVOObstacle() = default;

    const oSGpnNode* m_pAgent = nullptr;
    oCVec3 m_v3Apex;
    oCVec3 m_v3Direction;
    oCVec3 m_v3SideAxis;
    float m_fConeAngle = 0.0f;
    oCVec3 m_v3OtherPosition;
    float m_fDistance = 0.0f;
    float m_fRadiusSum = 0.0f;
    float m_fSideSign = 1.0f;
};
