#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"

class oCBeamGraphic3dObject;

// What a beam effect hands its emitters and effectors at the start and at
// every update: the frame's two time words, the effect's graphic object,
// the node's world matrix and the effect's target (both owned by the
// effect, valid for the call).
struct oSBeamUpdateContext
{
    float m_fDeltaTime = 0.0f;
    float m_fTotalTime = 0.0f;
    oCBeamGraphic3dObject* m_pGraphicObject = nullptr;
    const oCMatrix4* m_pWorldTransform = nullptr;
    const oCVec3* m_pTargetPosition = nullptr;
};
