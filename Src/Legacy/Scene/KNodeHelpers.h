#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"

struct GfxAnimation;
class CSGMovable;

// Node-frame helpers of the gameplay code (beside those of CSGMovable.h).
// Each writes the node frame's local matrix, clears its type bits (identity
// and orthonormal) unless it says otherwise, marks the frame dirty, and does
// nothing for a null node or a node without a frame.

// The position row of the local matrix.
void SetNodePosition(CSGMovable* a_pNode, float a_fX, float a_fY, float a_fZ);
// The rotation part becomes a pure scale (sx, sy, sz on the diagonal); the
// position is kept.
void SetNodeScale(CSGMovable* a_pNode, float a_fScaleX, float a_fScaleY, float a_fScaleZ);
// The rotation part becomes s times the identity; the position is kept.
void SetNodeUniformScale(CSGMovable* a_pNode, float a_fScale);
// Turns the node about its own axes as RotateNodeFrame does (degrees, the
// axis normalised), then puts back the position it had.
void RotateNodeKeepPosition(CSGMovable* a_pNode, float a_fDegrees, const GfxVector3& a_rAxis);
// Points the node along a_rForward: when |up x forward|^2 is at least 0.0175,
// right = normalise(up x forward), up = forward x right, at = forward, and the
// matrix is marked orthonormal (flags 3); otherwise nothing changes (forward
// and up nearly parallel, or either zero). The position is kept.
void FaceDirection(CSGMovable* a_pNode, const GfxVector3& a_rForward, const GfxVector3& a_rUp);
// Turns the node to an absolute angle (degrees) about the axis: its rotation
// is replaced, its position kept (SetNodeRotation).
void OrientNodeTowards(CSGMovable* a_pNode, float a_fDegrees, const GfxVector3& a_rAxis);
// Puts an animation on an animated node (CAnimatedNode) at a time, without
// blending; nothing for another node.
void SetNodeAnimTime(CSGMovable* a_pNode, float a_fTime, GfxAnimation* a_pAnimation);
