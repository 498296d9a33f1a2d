#pragma once

#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Records of the Roman kinds (kind 0): the jumping Roman (2, 75) and its
// component (6, 12), and the mobile siege tower (2, 176) and its component
// (6, 26).

struct oSLegacyJumpingRomanRecord
{
    oSLegacyEnemyRecord m_oEnemy;
    oSLegacySeizableRecord m_oSeizable;
    std::uint32_t m_uRefA = oLegacyNoRef;
    std::uint32_t m_uRefB = oLegacyNoRef;
    oSLegacyAttachPoint m_oCarryPoint;
    oSLegacyAttachPoint m_oSecondPoint;
    std::uint32_t m_uAnims = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint32_t m_uStrikeVolume = oLegacyNoRef;
    float m_fProbeUpRest = 0.5f;
    float m_fProbeDownRest = 3.0f;
    std::uint32_t m_uSpare = 0;
    std::uint32_t m_uJumpWord = 0;
};
std::vector<std::uint8_t> oLegacyJumpingRomanData(const oSLegacyJumpingRomanRecord& a_rRoman);

struct oSLegacyJumpingRomanCpntRecord
{
    oSLegacyEnemyCpntRecord m_oBase;
    float m_fStrikeRadius = 0.6f;
    std::uint32_t m_uStrikeBone = 0;
    std::array<float, 3> m_afStrikeOffset = {0.0f, 0.3f, 0.0f};
    // The spare floats as stored (elements 0, 1, 3, 2, 4-7).
    std::array<float, 8> m_afStoredSpare = {};
    float m_fLeapRange = 3.0f;
    float m_fRetreatRange = 6.0f;
    float m_fLeapHeight = 8.0f;
    float m_fLeapSpeed = 12.0f;
    float m_fHiddenTime = 0.8f;
    float m_fLandPause = 1.5f;
    float m_fLandScatter = 1.0f;
    float m_fEngageRange = 7.0f;
};
std::vector<std::uint8_t> oLegacyJumpingRomanCpntData(const oSLegacyJumpingRomanCpntRecord& a_rCpnt);

struct oSLegacyMobileTowerCpntRecord
{
    oSLegacyEnemyCpntRecord m_oBase;
    std::uint8_t m_uSideThreshold = 3;
    // Shock radius and growth, ring length, speed and height, turning rate,
    // raise and lower speeds, acceleration, raised and lowered angles,
    // lowered hold, arm-end and body reaches.
    std::array<float, 14> m_afTuning = {4.0f, 8.0f, 6.0f, 6.0f, 0.3f, 1.5f, 60.0f, 180.0f,
                                        400.0f, 70.0f, 10.0f, 0.6f, 3.0f, 5.0f};
    std::uint8_t m_uVolleys = 3;
    float m_fVolleyPause = 2.0f;
    // Debris count, heavy damage, kill threshold, strong damage, tower flags.
    std::array<std::uint8_t, 5> m_auBytes = {3, 2, 0, 3, 1};
    float m_fSpinRate = 180.0f;
    std::array<std::uint8_t, 3> m_auPieceCodes = {1, 1, 2};
    std::uint8_t m_uSideCode = 2;
};
std::vector<std::uint8_t> oLegacyMobileTowerCpntData(const oSLegacyMobileTowerCpntRecord& a_rCpnt);

struct oSLegacyMobileTowerRecord
{
    oSLegacyEnemyRecord m_oEnemy;
    // Body, arms, arm ends, the six pieces, four effects, the passenger and
    // the two rings.
    std::array<std::uint32_t, 18> m_auNodes;
    std::array<oSLegacyAttachPoint, 5> m_aAttachPoints;
    // Six volumes, five walls, shock and extra volumes, two debris kinds,
    // two animation dictionaries, the sound list and four particle effects.
    std::array<std::uint32_t, 22> m_auParts;
    std::array<std::uint32_t, 7> m_auExplosion = {};
    std::uint32_t m_uExplosionSounds = oLegacyNoRef;

    oSLegacyMobileTowerRecord()
    {
        m_auNodes.fill(oLegacyNoRef);
        m_auParts.fill(oLegacyNoRef);
    }
};
// The hook's record, the tower's own fields, the enemy's record (after its
// hook part) and the squad block and word.
std::vector<std::uint8_t> oLegacyMobileTowerData(const oSLegacyMobileTowerRecord& a_rTower);
