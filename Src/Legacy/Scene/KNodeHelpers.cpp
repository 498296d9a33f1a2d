/*
 * Places, scales, turns and faces scene nodes by writing their frame's local matrix, and puts
 * animations on animated nodes. Scaling and facing edit the matrix here: rows first, then the type
 * bits, then the dirty mark. The position and rotation calls hand over to the shared node
 * functions.
 */
#include "Legacy/Scene/KNodeHelpers.h"

#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"

#include <cmath>

namespace
{
GfxFrame* NodeHelperFrame(CSGMovable* a_pNode)
{
    return a_pNode ? a_pNode->GetFrame() : nullptr;
}

void NodeHelperSetScale(CSGMovable* a_pNode, float a_fX, float a_fY, float a_fZ)
{
    GfxFrame* pFrame = NodeHelperFrame(a_pNode);
    if (!pFrame)
        return;
    GfxMatrix& rModel = pFrame->m_oModel;
    rModel.m_vRight = {a_fX, 0.0f, 0.0f};
    rModel.m_vUp = {0.0f, a_fY, 0.0f};
    rModel.m_vAt = {0.0f, 0.0f, a_fZ};
    // The bits described the matrix before the scale; left set, they would call a scaled basis
    // identity or orthonormal. Scales replace each other: 3 and then 2 leaves 2, not 6.
    rModel.m_uFlags &= ~GfxMatrixTypeMask;
    GfxFrameMarkDirty(pFrame);
}

GfxVector3 NodeHelperCross(const GfxVector3& a_rA, const GfxVector3& a_rB)
{
    return {a_rA.y * a_rB.z - a_rA.z * a_rB.y, a_rA.z * a_rB.x - a_rA.x * a_rB.z, a_rA.x * a_rB.y - a_rA.y * a_rB.x};
}
} // namespace

void SetNodePosition(CSGMovable* a_pNode, float a_fX, float a_fY, float a_fZ)
{
    SetNodeMatrixPosition(a_pNode, GfxVector3{a_fX, a_fY, a_fZ});
}

void SetNodeScale(CSGMovable* a_pNode, float a_fScaleX, float a_fScaleY, float a_fScaleZ)
{
    NodeHelperSetScale(a_pNode, a_fScaleX, a_fScaleY, a_fScaleZ);
}

void SetNodeUniformScale(CSGMovable* a_pNode, float a_fScale)
{
    NodeHelperSetScale(a_pNode, a_fScale, a_fScale, a_fScale);
}

void RotateNodeKeepPosition(CSGMovable* a_pNode, float a_fDegrees, const GfxVector3& a_rAxis)
{
    GfxFrame* pFrame = NodeHelperFrame(a_pNode);
    if (!pFrame)
        return;
    // A copy, not a reference, because the turn rewrites the same matrix.
    const GfxVector3 vPosition = pFrame->m_oModel.m_vPos;
    RotateNodeFrame(a_pNode, a_rAxis, a_fDegrees);
    SetNodeMatrixPosition(a_pNode, vPosition);
}

void FaceDirection(CSGMovable* a_pNode, const GfxVector3& a_rForward, const GfxVector3& a_rUp)
{
    GfxFrame* pFrame = NodeHelperFrame(a_pNode);
    if (!pFrame)
        return;
    const GfxVector3 vCross = NodeHelperCross(a_rUp, a_rForward);
    // For unit vectors this is the squared sine of the angle between them, so 0.0175 refuses
    // anything nearer than about 7.6 degrees to parallel.
    const float fSquared = vCross.x * vCross.x + vCross.y * vCross.y + vCross.z * vCross.z;
    // Also refuses NaN input: the comparison is false.
    if (!(fSquared >= 0.0175f))
        return;
    const float fInverse = 1.0f / std::sqrt(fSquared);
    const GfxVector3 vRight = {vCross.x * fInverse, vCross.y * fInverse, vCross.z * fInverse};
    GfxMatrix& rModel = pFrame->m_oModel;
    rModel.m_vRight = vRight;
    // Up (0, 1, 0) and forward (0, 0, 1) give right (1, 0, 0) and up (0, 1, 0) again. Forward is
    // stored unscaled, so it must have length 1 for the orthonormal mark to hold.
    rModel.m_vUp = NodeHelperCross(a_rForward, vRight);
    rModel.m_vAt = a_rForward;
    rModel.m_uFlags = (rModel.m_uFlags & ~GfxMatrixTypeMask) | GfxMatrixOrthonormal;
    GfxFrameMarkDirty(pFrame);
}

void OrientNodeTowards(CSGMovable* a_pNode, float a_fDegrees, const GfxVector3& a_rAxis)
{
    SetNodeRotation(a_pNode, a_rAxis, a_fDegrees);
}

void SetNodeAnimTime(CSGMovable* a_pNode, float a_fTime, GfxAnimation* a_pAnimation)
{
    // The cast gives null for a null node as well as for another kind of node.
    if (CAnimatedNode* pNode = dynamic_cast<CAnimatedNode*>(a_pNode))
        pNode->SetAnimation(CSAnimationPair{a_pAnimation, nullptr}, a_fTime);
}
