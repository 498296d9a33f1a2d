#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Object data (kind 0) of the fire mechanisms and of what puts fire out:
// the hearth (2, 33), after its hook record. Their lives are mechanism lives
// (oLegacyMecaLifeData).
// References are words (oLegacyRef, oLegacyNoRef).
struct oSLegacyHearthRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint32_t m_uFireNode = oLegacyNoRef;
    // Lit, burning, signal A, signal B, put out.
    std::array<std::uint16_t, 5> m_auEvents = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    float m_fOfferRadius = 2.0f;
    float m_fMarkerSize = 1.0f;
    std::array<float, 3> m_afFlameOffset = {};
    std::array<float, 3> m_afKept = {};
};
std::vector<std::uint8_t> oLegacyHearthData(const oSLegacyHearthRecord& a_rHearth);

// The torch (2, 32), after its hook record: sound list and flame holder,
// level time, pick-up radius, marker size, fly speed and spin, the flag
// byte, the rest matrix (right, flags, up, pad, at, pad, position, pad: 16
// words) and the picked-up, consumed and out events.
struct oSLegacyTorchRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint32_t m_uFlameHolder = oLegacyNoRef;
    float m_fLevelTime = 10.0f;
    float m_fPickupRadius = 1.5f;
    float m_fMarkerSize = 0.5f;
    float m_fFlySpeed = 2.0f;
    float m_fFlySpin = 360.0f;
    std::uint8_t m_uFlags = 0;
    std::array<float, 16> m_afRestMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    std::array<std::uint16_t, 3> m_auEvents = {0xFFFF, 0xFFFF, 0xFFFF};
};
std::vector<std::uint8_t> oLegacyTorchData(const oSLegacyTorchRecord& a_rTorch);

// The water jet (2, 76), after its hook record: sound list and zone (a box
// volume), and the byte that makes it run from the start. Its save image
// (kind 4) holds the two references alone (oLegacyWaterJetImage).
struct oSLegacyWaterJetRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint32_t m_uZone = oLegacyNoRef;
    std::uint8_t m_uStartsOn = 0;
};
std::vector<std::uint8_t> oLegacyWaterJetData(const oSLegacyWaterJetRecord& a_rJet);
std::vector<std::uint8_t> oLegacyWaterJetImage(const oSLegacyWaterJetRecord& a_rJet);

// The wind (2, 73), after its hook record (flag bits 3-5 the start mode, 6
// put torches out with type 0): sound list, effects A and B, the start,
// calm, gust A and gust B times, the wind vector and two kept words.
struct oSLegacyWindRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint32_t m_uEffectA = oLegacyNoRef;
    std::uint32_t m_uEffectB = oLegacyNoRef;
    float m_fStartTime = 0.0f;
    float m_fCalmTime = 2.0f;
    float m_fGustATime = 3.0f;
    float m_fGustBTime = 1.0f;
    std::array<float, 3> m_afWind = {1.0f, 0.0f, 0.0f};
    std::array<std::uint16_t, 2> m_auSpare = {};
};
std::vector<std::uint8_t> oLegacyWindData(const oSLegacyWindRecord& a_rWind);

// The helmet cage (2, 108), after its hook record (flag bits 0-3 the hits
// it takes, 8-11 its coins, 14-15 the strong hits' multiplier less 1):
// rope, intact and broken cage nodes, top and floor grounds, sound list;
// sway amplitude and speed, damping and stiffness intact and broken, carry
// intact and broken, hit push, a kept float; intact and broken walls.
struct oSLegacyHelmetCageRecord
{
    oSLegacyHookRecord m_oHook;
    std::array<std::uint32_t, 6> m_auRefs = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef,
                                             oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    float m_fSwayAmplitude = 0.1f;
    float m_fSwaySpeed = 1.0f;
    float m_fDamping = 2.0f;
    float m_fDampingBroken = 1.0f;
    float m_fStiffness = 20.0f;
    float m_fStiffnessBroken = 10.0f;
    float m_fCarry = 0.5f;
    float m_fCarryBroken = 0.25f;
    float m_fHitPush = 1.0f;
    float m_fKept = 0.0f;
    std::uint32_t m_uWall = oLegacyNoRef;
    std::uint32_t m_uBrokenWall = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyHelmetCageData(const oSLegacyHelmetCageRecord& a_rCage);
