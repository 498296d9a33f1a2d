#pragma once

#include "Kernel/Math/oCVec3.h"

#include <cstdint>

// A solid described by kind and sizes, as level objects hand it to the
// physics world: only the sizes of its kind are read.
struct oSVolumeShape
{
    enum EKind : std::int32_t
    {
        Box = 0,
        Sphere = 1,
        Cylinder = 2,
        Cone = 3,
        Capsule = 4,
    };

    std::int32_t m_iKind = Box;
    oCVec3 m_v3BoxHalfExtents{0.5f, 0.5f, 0.5f};
    float m_fSphereRadius = 0.5f;
    float m_fCylinderRadius = 0.5f;
    float m_fCylinderHalfHeight = 0.5f;
    float m_fConeHalfHeight = 0.5f;
    float m_fConeHalfAngle = 0.5f;
    float m_fCapsuleRadius = 0.5f;
    float m_fCapsuleHeight = 1.0f;
};
