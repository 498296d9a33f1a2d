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

// An animated character (2, 97): flag bits 0 shadow, 1 collision volume, 2
// wanders (in the hook record).
struct oSLegacyAnimatedCharacterRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uAnimations = oLegacyNoRef;
    std::uint32_t m_uShadow = oLegacyNoRef;
    std::uint32_t m_uCollision = oLegacyNoRef;
    // Right, up, at, position; the right row's fourth word is the matrix
    // flags.
    std::array<float, 12> m_afPlacement = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::uint32_t m_uPlacementFlags = 3;
    std::array<float, 3> m_afZoneCentre = {};
    std::array<float, 3> m_afZoneHalfSize = {1.0f, 1.0f, 1.0f};
    std::array<float, 3> m_afWanted = {0.0f, 0.0f, 1.0f};
    std::array<float, 3> m_afCurrent = {0.0f, 0.0f, 1.0f};
    float m_fTurnRate = 1.0f;
    float m_fArriveTolerance = 0.2f;
    float m_fSpeed = 1.0f;
    float m_fPull = 0.5f;
    float m_fMinTurnDot = -1.0f;
    std::uint8_t m_uSector = 0;
};
std::vector<std::uint8_t> oLegacyAnimatedCharacterData(const oSLegacyAnimatedCharacterRecord& a_rRecord);

// A movable character (2, 208): the hook record, then the tuning unless
// m_bTuning is false.
struct oSLegacyMovableCharacterRecord
{
    oSLegacyHookRecord m_oHook;
    bool m_bTuning = true;
    std::uint8_t m_uFlags = 0x3;
    std::uint32_t m_uAnimations = oLegacyNoRef;
    std::array<float, 3> m_afHome = {};
    float m_fSpeed = 1.0f;
    float m_fTurnSpeed = 3.14159265f;
    float m_fWalkMin = 1.0f;
    float m_fWalkMax = 3.0f;
    float m_fHeadingSpread = 0.785398f;
    float m_fStopChance = 0.25f;
    float m_fStopMin = 1.0f;
    float m_fStopMax = 2.0f;
};
std::vector<std::uint8_t> oLegacyMovableCharacterData(const oSLegacyMovableCharacterRecord& a_rRecord);

// The background (2, 209): the hook record, then the follow factor unless
// it is negative (the record then ends with the hook's).
std::vector<std::uint8_t> oLegacyBackGroundData(const oSLegacyHookRecord& a_rHook, float a_fFollow = -1.0f);
// A sky life (3, 112): the hook life record and the two colours.
std::vector<std::uint8_t> oLegacySkyLifeData(std::uint32_t a_uHook, std::uint32_t a_uNextLife, std::uint32_t a_uFlags,
                                             std::uint32_t a_uColourA, std::uint32_t a_uColourB);
