/*
 * Files nodes into the quad tree and answers one-off spatial queries on it. The four queries share
 * one path: a traverser on the stack gets its shape, Attach ties it to this tree, Traverse appends
 * the hits to the caller's array, and Detach unties it. Detach must come last, because an attached
 * traverser counts as an item of the tree and this one dies when the method returns.
 */
#include "Engine/Entities/Perception/oCGlobalPositioningNodeRoot.h"

#include "Engine/Entities/Perception/oCGpnShapeTraversers.h"

void oCGlobalPositioningNodeRoot::AddNode(oSGpnNode* a_pNode)
{
    // The footprint is refreshed before Insert, which files the node by it; a stale box could put
    // the node in the wrong cell.
    a_pNode->UpdateBox();
    a_pNode->m_bActive = true;
    Insert(a_pNode);
}

void oCGlobalPositioningNodeRoot::QueryAll(oCGpnNodeArray& a_rvpResults)
{
    oCGpnTraverser oTraverser;
    oTraverser.Attach(this);
    oTraverser.Traverse(a_rvpResults);
    oTraverser.Detach();
}

void oCGlobalPositioningNodeRoot::QueryAroundPosition(oCGpnNodeArray& a_rvpResults, const oCVec3& a_v3Position,
                                                      float a_fMinRadius, float a_fMaxRadius, bool a_bIgnoreRadius)
{
    oCGpnAroundPosTraverser oTraverser;
    oTraverser.SetPosition(a_v3Position);
    // A minimum of zero or less makes the test a plain disc instead of a ring; the maximum also
    // sizes the query box.
    oTraverser.m_fMinRadius = a_fMinRadius;
    oTraverser.m_fMaxRadius = a_fMaxRadius;
    oTraverser.m_bIgnoreRadius = a_bIgnoreRadius;
    oTraverser.Attach(this);
    oTraverser.Traverse(a_rvpResults);
    oTraverser.Detach();
}

void oCGlobalPositioningNodeRoot::QueryInLine(oCGpnNodeArray& a_rvpResults, const oCVec3& a_v3Start,
                                              const oCVec3& a_v3End, float a_fWidth, bool a_bIgnoreRadius)
{
    oCGpnInLineTraverser oTraverser;
    oTraverser.SetPosition(a_v3Start);
    oTraverser.m_v3End = a_v3End;
    oTraverser.m_fWidth = a_fWidth;
    oTraverser.m_bIgnoreRadius = a_bIgnoreRadius;
    oTraverser.Attach(this);
    oTraverser.Traverse(a_rvpResults);
    oTraverser.Detach();
}

void oCGlobalPositioningNodeRoot::QueryInCone(oCGpnNodeArray& a_rvpResults, const oCVec3& a_v3Position,
                                              const oCVec3& a_v3Direction, float a_fMinDistance,
                                              float a_fMaxDistance, float a_fHalfAngle, bool a_bIgnoreRadius)
{
    oCGpnInConeTraverser oTraverser;
    oTraverser.SetPosition(a_v3Position);
    // The frame of a node facing the direction from the position.
    oSGpnNode oFrame;
    // Both flags are raised so that the frame comes from position and direction together; the cone
    // test reads row 2 of it as its axis.
    oFrame.m_bHasPosition = oFrame.m_bHasDirection = true;
    oFrame.m_v3Position = a_v3Position;
    oFrame.m_v3Direction = a_v3Direction;
    oFrame.GetTransform(oTraverser.m_m4Frame);
    oTraverser.m_fMinDistance = a_fMinDistance;
    oTraverser.m_fMaxDistance = a_fMaxDistance;
    oTraverser.m_fHalfAngle = a_fHalfAngle;
    oTraverser.m_bIgnoreRadius = a_bIgnoreRadius;
    oTraverser.Attach(this);
    oTraverser.Traverse(a_rvpResults);
    oTraverser.Detach();
}
