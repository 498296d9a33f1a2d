#pragma once

#include "Engine/Camera/Objects/Modifiers/oCCameraModifier.h"

// Moves the eye along the view so the eye-to-target distance is multiplied
// by the zoom factor at full weight (1 changes nothing, 0.5 halves it, above
// 1 moves back). Eye and target closer than 1e-7 are left alone; the cached
// distance is not rewritten.
class oCZoomCameraModifier : public oCCameraModifier
{
    oMETA_CLASS_DECLARE(oCZoomCameraModifier);

public:
    static constexpr std::uint32_t ClassId = 0x115FA237;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    void Apply(const oSTime& a_rTime, oCCamera& a_rCamera, float a_fWeight) override;

    float m_fZoomFactor = 1.0f;
};
