#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Object data (kind 0) of the lifts, rolling stones, light pillars and
// bumpers, after their hook records. References are words (oLegacyRef,
// oLegacyNoRef).

// The lift (2, 47): squad, ground, a kept reference, column and platform
// nodes, sounds; low and high heights, spring constant and damping, sink
// speed; the zone {max x, y, z, min x, y, z}; six events (down, up, board,
// leave, wait, restart).
struct oSLegacyLifterRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uSquad = oLegacyNoRef;
    std::uint32_t m_uGround = oLegacyNoRef;
    std::uint32_t m_uKept = oLegacyNoRef;
    std::uint32_t m_uColumn = oLegacyNoRef;
    std::uint32_t m_uPlatform = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    float m_fLowHeight = 0.0f;
    float m_fHighHeight = 2.0f;
    float m_fSpringK = 20.0f;
    float m_fSpringDamping = 6.0f;
    float m_fSinkSpeed = 1.0f;
    std::array<float, 6> m_afZone = {};
    std::array<std::uint16_t, 6> m_auEvents = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
};
std::vector<std::uint8_t> oLegacyLifterData(const oSLegacyLifterRecord& a_rLifter);

// The rolling stone (2, 126): path, body, debris kind, sounds, companion;
// slope factor, drag, start speed, maximum speed, stop speed, radius, start
// distance, debris speed; contact kind (32 bits); break event (16 bits).
struct oSLegacyRollingStoneRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uPath = oLegacyNoRef;
    std::uint32_t m_uBody = oLegacyNoRef;
    std::uint32_t m_uDebris = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint32_t m_uCompanion = oLegacyNoRef;
    float m_fSlopeFactor = 0.0f;
    float m_fDrag = 0.0f;
    float m_fStartSpeed = 1.0f;
    float m_fMaxSpeed = 10.0f;
    float m_fStopSpeed = 0.0f;
    float m_fRadius = 1.0f;
    float m_fStartDistance = 0.0f;
    float m_fDebrisSpeed = 3.0f;
    std::uint32_t m_uContactKind = 0;
    std::uint16_t m_uBreakEvent = 0xFFFF;
};
std::vector<std::uint8_t> oLegacyRollingStoneData(const oSLegacyRollingStoneRecord& a_rStone);

// The bumper (2, 160): bounce data, mover, animations, sounds, body, a spare
// reference; bounce event (16 bits); minimum speed, bounce speed, bounce
// factor; bumper flags (8 bits).
struct oSLegacyBumperRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uBounceData = oLegacyNoRef;
    std::uint32_t m_uMover = oLegacyNoRef;
    std::uint32_t m_uAnims = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint32_t m_uBody = oLegacyNoRef;
    std::uint32_t m_uSpare = oLegacyNoRef;
    std::uint16_t m_uBounceEvent = 0xFFFF;
    float m_fMinSpeed = 1.0f;
    float m_fBounceSpeed = 4.0f;
    float m_fBounceFactor = 1.5f;
    std::uint8_t m_uFlags = 0xC0;
};
std::vector<std::uint8_t> oLegacyBumperData(const oSLegacyBumperRecord& a_rBumper);
