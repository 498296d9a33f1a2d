#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Object data (kind 0) of the water hooks: the water surface (2, 173), the
// water fall (2, 185) and the water-effects pool (2, 180), each after its
// hook record. Their lives (3, 115; 3, 125; 3, 120) are plain hook-life
// records (oLegacyHookLifeData). Textures are by name ("" for none).

struct oSLegacyWaterAnimatorRecord
{
    std::uint8_t m_uFlags = 1; // bit 0: disabled (then no node is written)
    std::uint32_t m_uNode = oLegacyNoRef;
    std::uint32_t m_uAux = oLegacyNoRef;
    std::string m_sTexture;
    float m_fSpeed = 0.0f;
    float m_fSecond = 0.0f;
};

struct oSLegacyWaterRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uSurfaceNode = oLegacyNoRef;
    std::uint32_t m_uAux = oLegacyNoRef;
    float m_fParam0 = 0.0f, m_fParam1 = 0.0f;
    float m_fLayerASpeed = 0.0f, m_fLayerBSpeed = 0.0f;
    std::uint8_t m_uScrollDirection = 0, m_uNoFresnel = 0, m_uLayerAMode = 0, m_uLayerBMode = 0;
    std::string m_sTextureA, m_sTextureB;
    float m_fLayerBRatio = 0.0f, m_fParam2 = 0.0f;
    std::uint8_t m_uFollowHeight = 0;
    float m_fParam3 = 0.0f, m_fParam4 = 0.0f, m_fParam5 = 0.0f;
    std::uint8_t m_uReserved = 0, m_uAlphaMin = 0, m_uAlphaMax = 255;
    std::uint8_t m_uLayerACols = 1, m_uLayerARows = 1, m_uLayerBCols = 1, m_uLayerBRows = 1;
    std::vector<std::uint32_t> m_vGrounds;
    std::uint32_t m_uSectorMask = 0xFFFFFFFFu;
    std::uint8_t m_uBindLayers = 0;
    oSLegacyWaterAnimatorRecord m_oAnimA, m_oAnimB;
};
std::vector<std::uint8_t> oLegacyWaterData(const oSLegacyWaterRecord& a_rWater);

std::vector<std::uint8_t> oLegacyWaterFallData(const oSLegacyHookRecord& a_rHook, std::uint32_t a_uFallNode,
                                               float a_fLayerASpeed, float a_fLayerBSpeed);

// One particle kind of the wakes: lifetime, jitter, start and end scale,
// fade start, position jitter, stretch, shift.
using oLegacyWaterParticleKind = std::array<float, 8>;

struct oSLegacyWaterFxRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint8_t m_uWakeCount = 0, m_uWakeParticles = 0, m_uSplashCount = 0, m_uSplashRings = 0;
    std::uint32_t m_uAuxNode = oLegacyNoRef;
    std::uint32_t m_uParticleNode = oLegacyNoRef;
    std::string m_sTexture;
    // One column node per splash (m_uSplashCount of them).
    std::vector<std::uint32_t> m_vColumnNodes;
    std::uint32_t m_uSplashFxA = oLegacyNoRef, m_uSplashFxB = oLegacyNoRef;
    // Duration, ring interval and its jitter, ring lifetime and its jitter,
    // ring start and end scale, ring fade start, ring jitter, column
    // lifetime, start and end height, rise and sink widening, rise fraction.
    std::array<float, 15> m_afSplash{};
    // Per wake kind: interval, jitter, speed factor.
    std::array<std::array<float, 3>, 10> m_afKinds{};
    oLegacyWaterParticleKind m_afTrail{};
    std::uint32_t m_uTrailColour = 0, m_uKeptColour = 0, m_uKind8Colour = 0, m_uKind9Colour = 0;
    oLegacyWaterParticleKind m_afKind8{};
    std::uint32_t m_uLaunchFx = oLegacyNoRef;
    oLegacyWaterParticleKind m_afKind9{};
};
std::vector<std::uint8_t> oLegacyWaterFxData(const oSLegacyWaterFxRecord& a_rFx);

// The boat (2, 39) after its hook record, in file order. Exit markers are
// indices of the marker service's table (-1 for none); the wake strengths
// are written with their count (4 unless a count is given).
struct oSLegacyBoatRecord
{
    oSLegacyHookRecord m_oHook;
    std::array<float, 5> m_afHull{1.0f, 0.2f, 0.3f, 0.2f, 0.5f}; // hull length, draught, max pitch, max roll, pitch lift
    std::uint8_t m_uPilotedFirst = 1;
    // Mass, buoyancy, heave damping, a kept float, sway mass, pitch spring
    // and damping, roll spring and damping, max and soft lateral offset, max
    // steer angle, lateral speed, steer rate, recentre rate.
    std::array<float, 15> m_afRide{2.0f, 40.0f, 4.0f, 0.0f, 1.0f, 20.0f, 4.0f, 20.0f, 4.0f,
                                   4.0f, 3.0f, 0.5f, 2.0f, 1.5f, 1.0f};
    std::array<float, 3> m_afGearSpeed{2.0f, 4.0f, 6.0f};
    std::array<float, 3> m_afGearAccel{1.0f, 2.0f, 3.0f};
    std::array<std::array<float, 4>, 3> m_aGearThrottle{};
    float m_fCrashCooldown = 0.5f;
    std::uint32_t m_uWallMask = 0;
    std::uint32_t m_uAux = oLegacyNoRef, m_uHullNode = oLegacyNoRef, m_uDeckGround = oLegacyNoRef;
    std::array<std::uint32_t, 3> m_auSeats{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uPath = oLegacyNoRef;
    float m_fMarkerSpan = 0.0f;
    std::uint32_t m_uMarkerCount = 0;
    std::uint8_t m_uMarkers = 0;
    std::vector<std::uint32_t> m_vMarkerNodes; // padded with none to 64
    std::uint32_t m_uHullAnims = oLegacyNoRef, m_uCrewAnims = oLegacyNoRef;
    float m_fJumpSpeed = 5.0f, m_fReserved2 = 0.0f;
    std::uint8_t m_uPiloted = 1;
    float m_fJumpPitch = 0.3f, m_fLandingKick = 0.0f;
    std::uint32_t m_uCrewNode = oLegacyNoRef;
    std::uint8_t m_uFreeSteer = 0;
    float m_fWaterHeight = 0.0f, m_fLandingSteerDelay = 0.25f;
    std::uint32_t m_uWakePool = oLegacyNoRef;
    std::vector<float> m_vWakeStrengths{1.0f, 1.0f, 2.0f, 2.0f};
    std::int64_t m_iWakeCount = -1; // a stored count other than the strengths'
    std::uint16_t m_uStartEvent = 0xFFFF, m_uEndEvent = 0xFFFF;
    std::uint32_t m_uSprayEmitter = oLegacyNoRef, m_uSplashFx = oLegacyNoRef;
    std::int32_t m_iExitA = -1, m_iExitB = -1;
    std::array<std::uint32_t, 4> m_auFx{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef}; // landing, wakes A-C
    float m_fPushStrength = 1.0f, m_fPushLift = 0.5f;
    std::uint32_t m_uSounds = oLegacyNoRef;
    float m_fRespawnA = 0.0f, m_fRespawnB = 0.0f;
};
std::vector<std::uint8_t> oLegacyBoatData(const oSLegacyBoatRecord& a_rBoat);
// The boat's life (3, 55): the hook-life record and the boat.
std::vector<std::uint8_t> oLegacyBoatLifeData(std::uint32_t a_uHook, std::uint32_t a_uNextLife, std::uint32_t a_uFlags,
                                              std::uint32_t a_uBoat);
