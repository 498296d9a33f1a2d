#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include <cstdint>

// A scene's wind (class 0x1196BADB): direction (consumers normalise it),
// force, frequency and whether it blows; neutral until something writes
// it. Not stored. Main thread only.
class oCWeatherSceneContext : public oIGameSceneContext
{
    oMETA_CLASS_DECLARE(oCWeatherSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0x1196BADB;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    // Back to no wind.
    void Reset()
    {
        m_v3WindDirection = oCVec3(0.0f, 0.0f, 0.0f);
        m_fWindForce = 0.0f;
        m_fWindFrequency = 0.0f;
        m_bWindEnabled = false;
    }

    oCVec3 m_v3WindDirection{0.0f, 0.0f, 0.0f};
    float m_fWindForce = 0.0f;
    float m_fWindFrequency = 0.0f;
    bool m_bWindEnabled = false;
};

// The weather context of the scene (the exact class), or null.
oCWeatherSceneContext* oFindWeatherContext(const oIGameScene* a_pScene);
