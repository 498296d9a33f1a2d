#pragma once

#include "Common/Kernel/Math/oCSpherical.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

// The editor's spherical test object ("Spherical test"): one point in
// spherical coordinates, (0, 0, 1) at first. Not copyable.
class oCSphericalTestGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCSphericalTestGo);

public:
    static constexpr std::uint32_t ClassId = 958;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCSphericalTestGo() = default;
    oCSphericalTestGo(const oCSphericalTestGo&) = delete;
    oCSphericalTestGo& operator=(const oCSphericalTestGo&) = delete;

    // The placed object's part, then longitude, latitude and radius.
    bool Serialize(oISerializer& a_rSerializer) override;

    oCSpherical m_oVal{0.0f, 0.0f, 1.0f};
};
