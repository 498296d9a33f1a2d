#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Object data (kind 0) of the level's characters and scenery: each record
// begins with the hook record (oLegacyHookData) the caller gives.

// A walking character (2, 196).
struct oSLegacyWalkingCharacterRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint8_t m_uBoneIndex = 0;
    // Word 1 walk speed, 2 turn speed, 3 ground offset, 4 side step, 6 and
    // 7 the ground probe's tolerances.
    std::array<float, 8> m_afTuning = {0.0f, 1.0f, 3.14159265f, 0.0f, 0.5f, 0.0f, 1.0f, 0.5f};
    std::array<float, 3> m_afHome = {};
    std::uint32_t m_uAnimations = oLegacyNoRef;
    std::uint32_t m_uPath = oLegacyNoRef;
    std::uint32_t m_uNodeFx = oLegacyNoRef;
    std::uint32_t m_uSound = oLegacyNoRef;
    std::array<std::uint32_t, 3> m_auAvoidanceWords = {};
    float m_fAvoidanceRadius = 0.5f;
    std::uint8_t m_uReturning = 0;
    std::uint8_t m_uRepeating = 0;
    std::uint8_t m_uGround = 0;
};
std::vector<std::uint8_t> oLegacyWalkingCharacterData(const oSLegacyWalkingCharacterRecord& a_rRecord);
