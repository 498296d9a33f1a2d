#pragma once

#include "Engine/Camera/Objects/Modifiers/oCCameraModifier.h"

// Blends the camera's near and far planes towards its own by the weight.
// Its planes start at 0: owners set them before adding it.
class oCNearFarCameraModifier : public oCCameraModifier
{
    oMETA_CLASS_DECLARE(oCNearFarCameraModifier);

public:
    static constexpr std::uint32_t ClassId = 0x0A5013B5;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    void Apply(const oSTime& a_rTime, oCCamera& a_rCamera, float a_fWeight) override;

    float m_fNear = 0.0f;
    float m_fFar = 0.0f;
};
