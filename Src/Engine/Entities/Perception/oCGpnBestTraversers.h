#pragma once

#include "Engine/Entities/Perception/oIGpnTraverser.h"

// The nearest node by X-Z distance less its radius (the radius always
// counts). Box: position +- maximum distance when that is above 1e-7,
// otherwise the whole world. A node must be nearer than the maximum
// distance (so the default of -1 finds nothing); ties keep the node
// visited first.
class oCClosestGpnTraverser : public oCBestGpnTraverser
{
public:
    void UpdateBounds() override;
    void Reset() override;
    void Visit(oSGpnNode& a_rNode) override;

    float m_fMaxDistance = -1.0f;
    float m_fBestDistance = -1.0f;
};

// The node that best faces the facing direction from the position: a score
// of angle closeness times the angle weight plus distance closeness times
// the distance weight. A term whose maximum (angle or distance) is at or
// below 1e-7 scores 0. Nodes at the position, and every node when the
// facing has no length, are rejected; a node needs a score above 0, and
// ties keep the node visited first. Box as for the closest traverser.
class oCBestFacingGpnTraverser : public oCBestGpnTraverser
{
public:
    void UpdateBounds() override;
    void Reset() override;
    void Visit(oSGpnNode& a_rNode) override;
    // The score of a node that passes the geometry; false when rejected.
    bool Score(const oSGpnNode& a_rNode, float& a_rfScore) const;

    oCVec3 m_v3Facing{0.0f, 0.0f, 0.0f};
    float m_fMaxDistance = 1.0f;
    float m_fMaxAngle = 3.1415927f;
    float m_fDistanceWeight = 1.0f;
    float m_fAngleWeight = 1.0f;
    float m_fBestScore = 0.0f;
};
