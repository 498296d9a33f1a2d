#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Engine/Camera/Objects/Modifiers/oCCameraModifier.h"

// Shifts the whole camera (eye and target) by a world-space offset scaled
// by the weight; the view direction and distance stay. Made only through
// its class identifier.
class oCDecalCameraModifier : public oCCameraModifier
{
    oMETA_CLASS_DECLARE(oCDecalCameraModifier);

public:
    static constexpr std::uint32_t ClassId = 0x06E8498E;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    void Apply(const oSTime& a_rTime, oCCamera& a_rCamera, float a_fWeight) override;

    oCVec3 m_v3Offset{0.0f, 0.0f, 0.0f}; // world units
};
