#pragma once

#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

// The terrain game object as far as the engine knows it yet: its class
// identity ("Basic Heightmap"), a default object, no copies. Its terrain
// data, generators and their stored part are not built: it stores and reads
// back the placed object's part only, so the default object it writes
// reloads; a stored height map that holds more (a terrain's part) fails in
// binary, where the object must end after that part, rather than having the
// terrain's data read as what follows it.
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

    // The placed object's part, both ways.
    bool Serialize(oISerializer& a_rSerializer) override;
};
