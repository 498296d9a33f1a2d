#pragma once

#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

// The terrain game object as far as the engine knows it yet: its class
// identity ("Basic Heightmap"), a default object, no copies. Its terrain
// data, generators and stored form are not built: reading one from a file
// fails, so a level that holds a height map reports an error rather than
// reading the terrain's data as what follows it.
class oCBasicHeightMapGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCBasicHeightMapGo);

public:
    static constexpr std::uint32_t ClassId = 0x1085D8CA;
    static constexpr std::uint16_t VersionMinor = 10;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicHeightMapGo() = default;
    oCBasicHeightMapGo(const oCBasicHeightMapGo&) = delete;
    oCBasicHeightMapGo& operator=(const oCBasicHeightMapGo&) = delete;

    // Writes the placed object's part; reading fails (the terrain's own
    // part has no reader).
    bool Serialize(oISerializer& a_rSerializer) override;
};
