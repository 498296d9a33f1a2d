#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Object data (kind 0) of the switched mechanisms: doors (slide 2, 100;
// swing 2, 98), the telescopic bridge (2, 111), the pressure plate (2, 21)
// and the giant ashtray (2, 37). References are words (oLegacyRef,
// oLegacyNoRef); events 0xFFFF are none.

// The door part: sound list, opened and closed events, opening and closing
// speeds, step count, start step and the flag byte as stored (bit 1 closing
// allowed, bit 3 opening allowed).
struct oSLegacyDoorRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint16_t m_uOpenedEvent = 0xFFFF;
    std::uint16_t m_uClosedEvent = 0xFFFF;
    float m_fOpenSpeed = 1.0f;
    float m_fCloseSpeed = 1.0f;
    std::uint8_t m_uStepCount = 1;
    std::uint8_t m_uStartStep = 0;
    std::uint8_t m_uFlags = 0xA;
};
struct oSLegacySlideDoorRecord
{
    oSLegacyDoorRecord m_oDoor;
    std::uint32_t m_uLinked = oLegacyNoRef;
    std::uint32_t m_uCollision = oLegacyNoRef;
    std::array<float, 3> m_afClosedPos = {};
    std::array<float, 3> m_afOpenOffset = {};
    std::uint8_t m_uVanish = 0;
};
std::vector<std::uint8_t> oLegacySlideDoorData(const oSLegacySlideDoorRecord& a_rDoor);
std::vector<std::uint8_t> oLegacySwingDoorData(const oSLegacyDoorRecord& a_rDoor, std::uint32_t a_uLeafA,
                                               std::uint32_t a_uLeafB);

// The telescopic bridge: segment count in hook flag bits 3-5, bit 2 starts
// retracted. Per segment: slider, ground, flap A, flap B.
struct oSLegacyTeleBridgeRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uExtra = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    float m_fSegmentDelay = 0.0f;
    float m_fRetractSpeed = 1.0f;
    float m_fExtendSpeed = 1.0f;
    float m_fRetractedDepth = 0.0f;
    float m_fExtendedDepth = 1.0f;
    float m_fFoldSpeed = 1.0f;
    float m_fFlapStiffness = 40.0f;
    float m_fFlapDamping = 10.0f;
    std::uint16_t m_uRetractedEvent = 0xFFFF;
    std::uint16_t m_uExtendedEvent = 0xFFFF;
    std::array<std::array<std::uint32_t, 4>, 6> m_aauSegments = MakeNone();

    static constexpr std::array<std::array<std::uint32_t, 4>, 6> MakeNone()
    {
        std::array<std::array<std::uint32_t, 4>, 6> a{};
        for (auto& r : a)
            for (std::uint32_t& u : r)
                u = oLegacyNoRef;
        return a;
    }
};
std::vector<std::uint8_t> oLegacyTeleBridgeData(const oSLegacyTeleBridgeRecord& a_rBridge);

// The pressure plate: hook flag bit 3 locks a completed press, bit 5 the
// active hero presses, bit 7 the presser group's member presses.
struct oSLegacyPressionStoneRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uPresserGroup = oLegacyNoRef;
    std::uint32_t m_uGround = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint16_t m_uPressedEvent = 0xFFFF;
    std::uint16_t m_uReleasedEvent = 0xFFFF;
    float m_fDepth = 0.2f;
    float m_fRiseSpeed = 1.0f;
    float m_fSinkSpeed = 1.0f;
    float m_fMarkerScale = 1.0f;
};
std::vector<std::uint8_t> oLegacyPressionStoneData(const oSLegacyPressionStoneRecord& a_rPlate);

// The giant ashtray: animations (0 closing, 1 opening), sounds, two
// collision objects, the stay-open time and the blocked square's half size.
struct oSLegacyMegaAshtrayRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uAnims = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint32_t m_uCollisionA = oLegacyNoRef;
    std::uint32_t m_uCollisionB = oLegacyNoRef;
    float m_fStayOpenTime = 3.0f;
    float m_fBlockHalfSize = 1.0f;
};
std::vector<std::uint8_t> oLegacyMegaAshtrayData(const oSLegacyMegaAshtrayRecord& a_rAshtray);
