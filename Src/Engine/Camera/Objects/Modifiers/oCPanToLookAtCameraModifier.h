#pragma once

#include "Engine/Camera/Objects/Modifiers/oCCameraModifier.h"

#include "Kernel/Math/oCVec3.h"

// Slides the whole camera so that its target moves towards the look-at
// point by the weight (eye and target move together).
class oCPanToLookAtCameraModifier : public oCCameraModifier
{
    oMETA_CLASS_DECLARE(oCPanToLookAtCameraModifier);

public:
    static constexpr std::uint32_t ClassId = 0x06E22F0F;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    void Apply(const oSTime& a_rTime, oCCamera& a_rCamera, float a_fWeight) override;

    oCVec3 m_v3LookAt{0.0f, 0.0f, 0.0f};
};
