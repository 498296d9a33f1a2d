#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

class CKCollisionQueries;
class CKSrvCollision;
class CSGMovable;
class IKTime;

// What the characters and scenery share: their node frame's local matrix,
// the registry's services they ask, the frame time and the turn towards a
// heading.

// The node frame's local matrix; null without a node or a frame.
GfxMatrix* KCharacterModel(CSGMovable* a_pNode);
// Clears the local matrix's identity and orthonormal bits and marks the
// frame dirty (nothing without a frame).
void KCharacterMarkDirty(CSGMovable* a_pNode);
// The legacy time's frame step (0 for another time or none).
float KCharacterFrameTime(const IKTime* a_pTime);
CKCollisionQueries* KCharacterQueries();
CKSrvCollision* KCharacterCollision();

// One step of a turn of a_fStep radians from a_fHeading towards a_fTarget
// (both in [0, 2 pi)): the positive way when the remaining arc that way is
// at most pi, else the negative way; the heading lands on the target when
// the step reaches it and wraps into [0, 2 pi).
float KCharacterTurn(float a_fHeading, float a_fTarget, float a_fStep);

inline KV3d KCharacterKV(const GfxVector3& a_rV)
{
    return {a_rV.x, a_rV.y, a_rV.z};
}
inline GfxVector3 KCharacterGfx(const KV3d& a_rV)
{
    return {a_rV.x, a_rV.y, a_rV.z};
}
