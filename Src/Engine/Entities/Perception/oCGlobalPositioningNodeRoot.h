#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Engine/Entities/Perception/oIGpnTraverser.h"
#include "Engine/Scene/oCBasicQuadTree2.h"

// One GPN world: the quad tree (depth 12, split above 8 nodes) of the nodes
// of one GPN Id over the X-Z plane. Its item count holds nodes and attached
// traversers; only nodes split and keep cells. A node outside the bounds
// still descends along the side it lies on and ends in a border cell,
// where queries outside the bounds find it by the same rule. Destroying the
// world collapses its cells and leaves every node and traverser unfiled.
class oCGlobalPositioningNodeRoot : public oCBasicQuadTree2
{
public:
    // Footprint from position and radius, node list, filed at the front of
    // the deepest cell by the centre lines. The node must not be filed.
    void AddNode(oSGpnNode* a_pNode);

    // The convenience queries: a traverser on the stack, attached, run once
    // into the caller's array (appended to), detached.
    void QueryAll(oCGpnNodeArray& a_rvpResults);
    void QueryAroundPosition(oCGpnNodeArray& a_rvpResults, const oCVec3& a_v3Position, float a_fMinRadius,
                             float a_fMaxRadius, bool a_bIgnoreRadius);
    void QueryInLine(oCGpnNodeArray& a_rvpResults, const oCVec3& a_v3Start, const oCVec3& a_v3End, float a_fWidth,
                     bool a_bIgnoreRadius);
    void QueryInCone(oCGpnNodeArray& a_rvpResults, const oCVec3& a_v3Position, const oCVec3& a_v3Direction,
                     float a_fMinDistance, float a_fMaxDistance, float a_fHalfAngle, bool a_bIgnoreRadius);
};
