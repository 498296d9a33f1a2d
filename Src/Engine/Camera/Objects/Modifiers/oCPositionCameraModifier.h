#pragma once

#include "Engine/Camera/Objects/Modifiers/oCCameraModifier.h"

#include "Kernel/Math/oCVec3.h"

// Blends the whole camera towards its eye, target, up and vertical field of
// view (degrees): at weight 1 it puts them, below it moves each that part of
// the way (the up component-wise, not normalised again). The sink of camera
// game objects and camera components.
class oCPositionCameraModifier : public oCCameraModifier
{
    oMETA_CLASS_DECLARE(oCPositionCameraModifier);

public:
    static constexpr std::uint32_t ClassId = 0x06E6646F;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    void Apply(const oSTime& a_rTime, oCCamera& a_rCamera, float a_fWeight) override;

    void SetEye(const oCVec3& a_v3Eye) { m_v3Eye = a_v3Eye; }
    void SetTarget(const oCVec3& a_v3Target) { m_v3Target = a_v3Target; }
    // The eye, target, up and field of view of the record.
    void SetFromCamera(const oCCamera& a_rCamera);

    oCVec3 m_v3Eye{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3Target{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3Up{0.0f, 1.0f, 0.0f};
    float m_fFieldOfView = 70.0f;
};
