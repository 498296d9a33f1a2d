#pragma once

#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

// The editor's position-network finder test ("Gpn Finder Test"), as far as
// levels store it: its query settings and their stored form. Spawning its
// nodes and running the queries is not built yet. Not copyable.
class oCGpnTestGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCGpnTestGo);

public:
    static constexpr std::uint32_t ClassId = 212918515;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGpnTestGo() = default;
    oCGpnTestGo(const oCGpnTestGo&) = delete;
    oCGpnTestGo& operator=(const oCGpnTestGo&) = delete;

    // The placed object's part, then count, radius, spawn radius, query
    // type, the ignore-radius switch, the around radii, the cone angle and
    // the line length.
    bool Serialize(oISerializer& a_rSerializer) override;

    // 0 "GpnAround", 1 "GpnInCone", 2 "GpnInLine", 3 "GpnInOBox",
    // 4 "GpnGetClosest".
    std::int32_t m_iGpnTestId = 0;
    float m_fGpnRadius = 0.5f;
    std::uint32_t m_uGpnCount = 5;
    float m_fGpnSpawnRadius = 10.0f;
    bool m_bIgnoreGpnRadius = false;
    float m_fAroundRadiusMin = 1.0f;
    float m_fAroundRadiusMax = 5.0f;
    float m_fConeAngle = 1.5707964f;
    float m_fLineLength = 10.0f;
};
