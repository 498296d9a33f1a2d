/*
 * Holds the settings of three turning mechanisms together with the functions that turn them into
 * bytes. Each struct begins with the hook record and lists its members in stored order. Defaults
 * make an untouched struct writable: references are oLegacyNoRef and events 0xFFFF.
 */
#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <cstdint>
#include <vector>

// Object data (kind 0) of the mechanisms that turn: the turnstile (2, 45),
// the drawbridge (2, 34) and the rotary beam (2, 57), each after its hook
// record. References are words (oLegacyRef, oLegacyNoRef).
struct oSLegacyTurnstileRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uKept = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint32_t m_uCollision = oLegacyNoRef;
    std::uint16_t m_uPushEvent = 0xFFFF;
    std::uint16_t m_uQuarterEvent = 0xFFFF;
    std::uint16_t m_uStopEvent = 0xFFFF;
    float m_fPushAmount = 6.0f;
    float m_fDecay = 4.0f;
    float m_fMarkerSize = 1.0f;
};
std::vector<std::uint8_t> oLegacyTurnstileData(const oSLegacyTurnstileRecord& a_rTurnstile);

// The default angles form a quarter turn: m_fAngleB is pi/2 and m_fStep pi/8, so four steps lead
// from m_fAngleA to m_fAngleB. The default m_fAngle equals m_fAngleA. Nothing recomputes the step
// when an angle is changed.
struct oSLegacyDrawbridgeRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uKeptA = oLegacyNoRef;
    std::uint32_t m_uKeptB = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint16_t m_uArrivedEvent = 0xFFFF;
    float m_fTurnSpeed = 0.5f;
    float m_fAngleA = 0.0f;
    float m_fAngle = 0.0f;
    float m_fAngleB = 1.5707964f;
    float m_fStep = 0.3926991f;
};
std::vector<std::uint8_t> oLegacyDrawbridgeData(const oSLegacyDrawbridgeRecord& a_rBridge);

struct oSLegacyRotaryBeamRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uAnims = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint16_t m_uPushedEvent = 0xFFFF;
    std::uint16_t m_uReleasedEvent = 0xFFFF;
    float m_fReturnDelay = 3.0f;
    float m_fHoldTime = 1.0f;
    float m_fLagStiffness = 20.0f;
    float m_fLagDamping = 6.0f;
    float m_fStiffness = 40.0f;
    float m_fDamping = 10.0f;
    // By default the three angles are evenly spaced, 1.2 apart; they are stored independently, so
    // changing one leaves the others as they are.
    float m_fAngleA = 0.0f;
    float m_fAngleB = 1.2f;
    float m_fAngleC = 2.4f;
};
std::vector<std::uint8_t> oLegacyRotaryBeamData(const oSLegacyRotaryBeamRecord& a_rBeam);
