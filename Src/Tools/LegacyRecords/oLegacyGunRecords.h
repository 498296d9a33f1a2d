#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Object data (kind 0) of the war machines: the machine gun (2, 31) after
// its hook record, and the catapult group (4, 54) after its group record.
// The gun's life (3, 21) is a plain hook life (oLegacyHookLifeData), its
// group (4, 10) a plain group (oLegacyGroupData). References are words
// (oLegacyRef, oLegacyNoRef).
struct oSLegacyMachinegunRecord
{
    oSLegacyHookRecord m_oHook;
    float m_fFireInterval = 0.5f;
    float m_fBoltSpeed = 20.0f;
    std::uint32_t m_uTrack = oLegacyNoRef;
    float m_fPosition = 0.0f;
    float m_fStartFraction = 0.0f;
    std::array<float, 3> m_afTrackPoint = {};
    float m_fMaxSpeed = 2.0f;
    float m_fSteerAccel = 255.0f;
    float m_fMaxYaw = 45.0f;
    float m_fYawSpeed = 90.0f;
    float m_fMaxRecoil = 0.2f;
    float m_fRecoilKick = 2.0f;
    float m_fRecoilReturn = 20.0f;
    std::uint8_t m_uBurstLength = 8;
    std::uint8_t m_uSmokeShots = 5;
    float m_fOverheatPitch = 20.0f;
    float m_fMaxPitchSpeed = 40.0f;
    float m_fPitchAccel = 80.0f;
    float m_fMountRadius = 2.0f;
    float m_fLaunchHeight = 0.5f;
    float m_fBarrelLength = 1.0f;
    float m_fRestPitch = 0.0f;
    std::uint32_t m_uAnimations = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint32_t m_uGunNode = oLegacyNoRef;
    std::uint32_t m_uBolt = oLegacyNoRef;
    std::array<float, 3> m_afBoltRest = {};
    // Bolt trail, smoke, muzzle flash.
    std::array<std::uint32_t, 3> m_auFx = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::array<float, 4> m_afKept = {};
    std::array<std::uint32_t, 4> m_auWheels = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::array<float, 3> m_afWheelCentre = {};
    std::array<float, 3> m_afWheelOffset = {};
    float m_fWheelSize = 0.5f;
    float m_fWheelTurnFactor = 1.0f;
    // Bolt parent, then the spots of Torvik, Grumbo and Wuffel.
    std::array<std::uint32_t, 4> m_auNodes = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint8_t m_uConfig = 0;
    std::uint16_t m_uMountEvent = 0xFFFF;
    std::uint16_t m_uDismountEvent = 0xFFFF;
    std::uint32_t m_uGroundB = oLegacyNoRef;
    std::uint32_t m_uGroundA = oLegacyNoRef;
    std::uint32_t m_uProjectileKind = oLegacyNoRef;
    std::array<float, 3> m_afBoxMax = {};
    std::array<float, 3> m_afBoxMin = {};
    std::uint32_t m_uShadowDesc = oLegacyNoRef;
    float m_fProbeOffset = 0.05f;
    std::uint8_t m_uMarker = 0;
};
std::vector<std::uint8_t> oLegacyMachinegunData(const oSLegacyMachinegunRecord& a_rGun);

struct oSLegacyCatapultGroupRecord
{
    oSLegacyGroupRecord m_oGroup;
    std::uint32_t m_uCatapultRef = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyCatapultGroupData(const oSLegacyCatapultGroupRecord& a_rGroup);
