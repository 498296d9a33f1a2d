/*
 * Flattens a machine gun or a catapult group into bytes, starting with the hook or group record
 * that oLegacyHookData or oLegacyGroupData produces. Small helpers inside the gun's function write
 * runs of values of one type. The order of the statements is the order in the data, so regrouping
 * them changes the format.
 */
#include "Tools/LegacyRecords/oLegacyGunRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

#include <initializer_list>
#include <type_traits>

std::vector<std::uint8_t> oLegacyMachinegunData(const oSLegacyMachinegunRecord& a_rGun)
{
    oCLegacyRecordBuilder o;
    const auto Floats = [&o](std::initializer_list<float> a_l) {
        for (float f : a_l)
            o.F32(f);
    };
    const auto Words = [&o](std::initializer_list<std::uint32_t> a_l) {
        for (std::uint32_t u : a_l)
            o.U32(u);
    };
    // Takes arrays of floats and of words alike, picking the branch at compile time. A float sent
    // to U32 would be converted to an integer, 0.5 becoming 0, instead of keeping its bits. The
    // decay is needed because v is a const reference, for which the floating-point test alone is
    // false.
    const auto Array = [&o](const auto& a_r) {
        for (const auto& v : a_r)
        {
            if constexpr (sizeof(v) == 4 && std::is_floating_point_v<std::decay_t<decltype(v)>>)
                o.F32(v);
            else
                o.U32(v);
        }
    };
    o.Bytes(oLegacyHookData(a_rGun.m_oHook));
    Floats({a_rGun.m_fFireInterval, a_rGun.m_fBoltSpeed});
    o.U32(a_rGun.m_uTrack);
    Floats({a_rGun.m_fPosition, a_rGun.m_fStartFraction});
    Array(a_rGun.m_afTrackPoint);
    Floats({a_rGun.m_fMaxSpeed, a_rGun.m_fSteerAccel, a_rGun.m_fMaxYaw, a_rGun.m_fYawSpeed, a_rGun.m_fMaxRecoil,
            a_rGun.m_fRecoilKick, a_rGun.m_fRecoilReturn});
    o.U8(a_rGun.m_uBurstLength).U8(a_rGun.m_uSmokeShots);
    Floats({a_rGun.m_fOverheatPitch, a_rGun.m_fMaxPitchSpeed, a_rGun.m_fPitchAccel, a_rGun.m_fMountRadius,
            a_rGun.m_fLaunchHeight, a_rGun.m_fBarrelLength, a_rGun.m_fRestPitch});
    Words({a_rGun.m_uAnimations, a_rGun.m_uSounds, a_rGun.m_uGunNode, a_rGun.m_uBolt});
    Array(a_rGun.m_afBoltRest);
    Array(a_rGun.m_auFx);
    Array(a_rGun.m_afKept);
    Array(a_rGun.m_auWheels);
    Array(a_rGun.m_afWheelCentre);
    Array(a_rGun.m_afWheelOffset);
    Floats({a_rGun.m_fWheelSize, a_rGun.m_fWheelTurnFactor});
    Array(a_rGun.m_auNodes);
    o.U8(a_rGun.m_uConfig).U16(a_rGun.m_uMountEvent).U16(a_rGun.m_uDismountEvent);
    // Ground B comes before ground A here, and the box maximum before its minimum below.
    Words({a_rGun.m_uGroundB, a_rGun.m_uGroundA, a_rGun.m_uProjectileKind});
    Array(a_rGun.m_afBoxMax);
    Array(a_rGun.m_afBoxMin);
    o.U32(a_rGun.m_uShadowDesc).F32(a_rGun.m_fProbeOffset).U8(a_rGun.m_uMarker);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyCatapultGroupData(const oSLegacyCatapultGroupRecord& a_rGroup)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyGroupData(a_rGroup.m_oGroup)).U32(a_rGroup.m_uCatapultRef);
    return o.Take();
}
