#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Engine/Camera/Objects/Modifiers/oCCameraModifier.h"

// Offsets and turns the camera relative to its current view, scaled by the
// weight: a move along the view's right, down and forward axes (eye and
// target together), a turn of the view about the world X then Y axes around
// the eye, a roll of the up about the view, and a field-of-view offset
// (degrees). Camera shakes fill it every frame.
class oCTransformCameraModifier : public oCCameraModifier
{
    oMETA_CLASS_DECLARE(oCTransformCameraModifier);

public:
    static constexpr std::uint32_t ClassId = 0x10943AFD;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    void Apply(const oSTime& a_rTime, oCCamera& a_rCamera, float a_fWeight) override;

    float m_fMoveX = 0.0f;
    float m_fMoveY = 0.0f;
    float m_fMoveZ = 0.0f;
    float m_fRollX = 0.0f; // radians
    float m_fRollY = 0.0f;
    float m_fRollZ = 0.0f;
    float m_fFieldOfViewOffset = 0.0f; // degrees
};

// The unit view direction of a record, (0, 0, 1) when eye and target are
// closer than the square root of 1e-7.
oCVec3 oCameraViewDirection(const oCCamera& a_rCamera);
// The up a roll of a_fAngle radians about the unit view direction gives:
// cos · V − sin · S with S the unit of up × forward and V of forward × S.
// An up parallel to the view takes the record's true up in its place, and
// (0, 0, 1) when that is parallel too, so the result is always a unit vector.
oCVec3 oCameraRolledUp(const oCCamera& a_rCamera, const oCVec3& a_v3Forward, float a_fAngle);
