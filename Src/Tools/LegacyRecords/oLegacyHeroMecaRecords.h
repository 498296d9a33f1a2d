#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Object data of the heroes' mechanisms.

// The cable car (2, 158): the hook record twice in the level kind (the
// first copy is read and replaced), the path, the floor, the exit marker's index (-1 none),
// nine tuning floats (slope force, friction, motor force, rider pull, swing
// damping, stiffness and limit, minimum slope, swing drag), the flag word,
// the up and forward turn speeds, the acceleration, the start distance,
// the board event (level kind only) and the sounds.
struct oSLegacyTelepherRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uPath = oLegacyNoRef;
    std::uint32_t m_uFloor = oLegacyNoRef;
    std::int32_t m_iExitMarker = -1;
    std::array<float, 9> m_afTuning = {};
    std::uint32_t m_uFlags = 0;
    float m_fUpTurnSpeed = 0.0f;
    float m_fDirTurnSpeed = 0.0f;
    float m_fAcceleration = 0.0f;
    float m_fStartDistance = 0.0f;
    std::uint16_t m_uBoardEvent = 0xFFFF;
    std::uint32_t m_uSounds = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyTelepherData(const oSLegacyTelepherRecord& a_rCar, int a_iKind = 0);
