#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <cstdint>
#include <string>
#include <vector>

// Object data (kind 0) of the selectable and switched mechanisms: bonus
// spitters (2, 194) and their group (4, 76), activators (2, 52), lights
// (2, 195) and their group (4, 77). High grass (2, 183) is the hook record
// alone (oLegacyHookData). References are words (oLegacyRef, oLegacyNoRef).

// A spitter: the hook record, body and mouth (leaves), radius, size, spit
// offset and the bonus kind spat for credit.
struct oSLegacySpitterRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uBody = oLegacyNoRef;
    std::uint32_t m_uMouth = oLegacyNoRef;
    float m_fRadius = 10.0f;
    float m_fSize = 1.0f;
    float m_fSpitOffset = 0.5f;
    std::uint32_t m_uBonusKind = 0;
};
std::vector<std::uint8_t> oLegacySpitterData(const oSLegacySpitterRecord& a_rSpitter);
// The spitter group: the group record, the sound list, the spit effect,
// the minimum interval and the spare float.
std::vector<std::uint8_t> oLegacySpitterGroupData(const oSLegacyGroupRecord& a_rGroup, std::uint32_t a_uSounds,
                                                  std::uint32_t a_uSpitFx, float a_fMinInterval, float a_fSpare = 0.0f);

// An activator: the hook record, the animation, the sound list, the button
// and base walls, the marker size, the press and end events.
struct oSLegacyActivatorRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uAnim = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint32_t m_uButtonWall = oLegacyNoRef;
    std::uint32_t m_uBaseWall = oLegacyNoRef;
    float m_fSize = 1.0f;
    std::uint16_t m_uPressEvent = 0xFFFF;
    std::uint16_t m_uEndEvent = 0xFFFF;
};
std::vector<std::uint8_t> oLegacyActivatorData(const oSLegacyActivatorRecord& a_rActivator);

// A light: the hook record, its light group, events A-D.
std::vector<std::uint8_t> oLegacyLightData(const oSLegacyHookRecord& a_rHook, std::uint32_t a_uLightGroup,
                                           const std::uint16_t (&a_auEvents)[4]);
// The light group: the group record, the shared object and the texture's
// name (as the file's texture entry stores it).
std::vector<std::uint8_t> oLegacyLightGroupData(const oSLegacyGroupRecord& a_rGroup, std::uint32_t a_uShared,
                                                const std::string& a_rTexture);
