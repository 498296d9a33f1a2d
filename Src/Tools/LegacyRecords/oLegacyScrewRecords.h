#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Level records of the screw platforms and the crumbly zones (category 2).

// The corkscrew (2, 44): the hook record, ground and sound list, marker
// index, approach and top events, then full height, step, least rise speed,
// sinking speed, turn per unit, detect radius, rise gain.
struct oSLegacyCorkscrewRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uGround = oLegacyNoRef, m_uSounds = oLegacyNoRef;
    std::int32_t m_iMarker = -1;
    std::uint16_t m_uApproachEvent = 0xFFFF, m_uTopEvent = 0xFFFF;
    std::array<float, 7> m_afValues{4.0f, 1.0f, 0.5f, 2.0f, 0.5f, 2.0f, 1.0f};
};
std::vector<std::uint8_t> oLegacyCorkscrewData(const oSLegacyCorkscrewRecord& a_rScrew);

// The corkscrew with exits (2, 207): the hook record, ground and sound list,
// bottom and top marker indices, two kept events, then full height, step,
// least rise speed, sinking speed, turn per unit, detect, ride and arrival
// radii, rise gain.
struct oSLegacyCorkscrew2Record
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uGround = oLegacyNoRef, m_uSounds = oLegacyNoRef;
    std::int32_t m_iMarkerBottom = -1, m_iMarkerTop = -1;
    std::uint16_t m_uEventA = 0xFFFF, m_uEventB = 0xFFFF;
    std::array<float, 9> m_afValues{4.0f, 1.0f, 0.5f, 2.0f, 0.5f, 2.0f, 1.5f, 1.0f, 1.0f};
};
std::vector<std::uint8_t> oLegacyCorkscrew2Data(const oSLegacyCorkscrew2Record& a_rScrew);

// The crumbly zone (2, 102): the hook record, sound list, collision object,
// intact and broken nodes, wall, debris emitter and debris effect, debris
// size, spread and height, path-finding sector, break event.
struct oSLegacyCrumblyZoneRecord
{
    oSLegacyHookRecord m_oHook;
    std::array<std::uint32_t, 7> m_auRefs{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef,
                                          oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    float m_fDebrisSize = 0.5f, m_fDebrisSpread = 1.0f, m_fDebrisHeight = 2.0f;
    std::uint16_t m_uPathSector = 0xFFFF, m_uBreakEvent = 0xFFFF;
};
std::vector<std::uint8_t> oLegacyCrumblyZoneData(const oSLegacyCrumblyZoneRecord& a_rZone);
