#pragma once

#include "Engine/Camera/Objects/Modifiers/oCCameraModifier.h"

// Blends the camera's vertical field of view (degrees) towards its own.
class oCFovCameraModifier : public oCCameraModifier
{
    oMETA_CLASS_DECLARE(oCFovCameraModifier);

public:
    static constexpr std::uint32_t ClassId = 0x118059E5;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    void Apply(const oSTime& a_rTime, oCCamera& a_rCamera, float a_fWeight) override;

    float m_fFieldOfView = 70.0f;
};
