#pragma once

#include "Kernel/Math/oCColor.h"
#include "Engine/Camera/Objects/Modifiers/oCCameraModifier.h"

// Imposes a distance fog on the frame camera. The record's fog flag becomes
// the modifier's whatever the weight; while the modifier's fog is on, the
// record's near, far and colour blend towards the modifier's by the weight
// (off: they are left as they are). Later fog modifiers in the walk decide
// after earlier ones.
class oCFogCameraModifier : public oCCameraModifier
{
    oMETA_CLASS_DECLARE(oCFogCameraModifier);

public:
    static constexpr std::uint32_t ClassId = 0x0C09DECC;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    void Apply(const oSTime& a_rTime, oCCamera& a_rCamera, float a_fWeight) override;

    float m_fFogNear = 0.0f; // world units: where the fog starts
    float m_fFogFar = 0.0f;  // world units: where it is full
    oCColor m_cFogColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bFogEnabled = true;
};
