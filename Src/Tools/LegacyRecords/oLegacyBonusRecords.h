#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <cstdint>
#include <vector>

// Object data (kind 0) of the legacy bonuses: the bonus component (6, 22),
// the wild boar component (6, 25), the basic bonus (2, 114), the bonus pool
// (4, 61, and the wild boar pool 4, 66), the bonus group (4, 48) and its
// life (5, 19). References are words (oLegacyRef, oLegacyNoRef).

struct oSLegacyBonusCpntRecord
{
    float m_fAttractRange = 4.0f;
    std::uint32_t m_uSounds = oLegacyNoRef;
    float m_fLifetime = 0.0f;
    float m_fSpinFreq = 0.5f;
    float m_fBaseHeight = 0.5f;
    float m_fBobAmp = 0.1f;
    float m_fBobFreq = 1.0f;
    float m_fJumpSpeed = 3.0f;
    float m_fAttractAccel = 20.0f;
    float m_fAttractSmoothing = 0.5f;
    float m_fAttractLaunch = 2.0f;
    float m_fSpare = 0.0f;
    float m_fScale = 1.0f;
    float m_fRestHeight = 0.25f;
    std::uint8_t m_uCollectMode = 0;
};
std::vector<std::uint8_t> oLegacyBonusCpntData(const oSLegacyBonusCpntRecord& a_rCpnt);
std::vector<std::uint8_t> oLegacyWildBoarCpntData(float a_fAttractRange, std::uint32_t a_uSounds, float a_fLifetime,
                                                  const std::uint32_t (&a_auValues)[3]);
// The same with the run's speed, time and volume-off time.
std::vector<std::uint8_t> oLegacyWildBoarCpntData(float a_fAttractRange, std::uint32_t a_uSounds, float a_fLifetime,
                                                  float a_fRunSpeed, float a_fRunTime, float a_fVolumeOffTime);

struct oSLegacyBasicBonusRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uNextPooled = oLegacyNoRef;
    std::uint32_t m_uPool = oLegacyNoRef;
    std::uint32_t m_uCpnt = oLegacyNoRef;
    std::uint32_t m_uTarget = oLegacyNoRef;
    float m_fLifetime = 0.0f;
    float m_fHeight = 0.0f;
    float m_fAge = 0.0f;
    float m_fAttractDelay = 0.0f;
    float m_afVelocity[3] = {};
};
std::vector<std::uint8_t> oLegacyBasicBonusData(const oSLegacyBasicBonusRecord& a_rBonus);

// A wild boar's level record: the hook, the next pooled bonus, the volume,
// the animation table, the component, the effects branch, the avoidance
// velocity and radius, the shadow source.
struct oSLegacyWildBoarRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uNextPooled = oLegacyNoRef;
    std::uint32_t m_uVolume = oLegacyNoRef;
    std::uint32_t m_uAnimSet = oLegacyNoRef;
    std::uint32_t m_uCpnt = oLegacyNoRef;
    std::uint32_t m_uEffects = oLegacyNoRef;
    float m_afAvoidVelocity[3] = {};
    float m_fAvoidRadius = 0.5f;
    std::uint32_t m_uShadowSource = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyWildBoarData(const oSLegacyWildBoarRecord& a_rBoar);

struct oSLegacyBonusPoolRecord
{
    oSLegacyGroupRecord m_oGroup;
    std::uint32_t m_uBonusKind = 0;
    std::uint32_t m_uBeaconKind = 0;
    std::uint32_t m_uMaxPlaced = 0;
    std::uint32_t m_uMoving = oLegacyNoRef;
    std::uint32_t m_uPlaced = oLegacyNoRef;
    std::uint32_t m_uFree = oLegacyNoRef;
    std::uint32_t m_uCpnt = oLegacyNoRef;
    std::uint32_t m_uSparkleFx = oLegacyNoRef;
    std::uint32_t m_uPickFx = oLegacyNoRef;
    std::uint32_t m_uAltCpnt = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyBonusPoolData(const oSLegacyBonusPoolRecord& a_rPool);
