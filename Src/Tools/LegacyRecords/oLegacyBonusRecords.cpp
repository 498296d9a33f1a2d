/*
 * Flattens bonus components, bonuses and bonus pools into object data. The component writers start
 * directly with their own values, while the bonus and pool writers first embed the bytes of a hook
 * or group record built elsewhere. Values go out as given, with no range check and nothing
 * derived, so the order of the calls is the whole layout and must change together with whatever
 * reads it.
 */
#include "Tools/LegacyRecords/oLegacyBonusRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyBonusCpntData(const oSLegacyBonusCpntRecord& a_rCpnt)
{
    oCLegacyRecordBuilder o;
    o.F32(a_rCpnt.m_fAttractRange).U32(a_rCpnt.m_uSounds).F32(a_rCpnt.m_fLifetime).F32(a_rCpnt.m_fSpinFreq);
    o.F32(a_rCpnt.m_fBaseHeight).F32(a_rCpnt.m_fBobAmp).F32(a_rCpnt.m_fBobFreq).F32(a_rCpnt.m_fJumpSpeed);
    o.F32(a_rCpnt.m_fAttractAccel).F32(a_rCpnt.m_fAttractSmoothing).F32(a_rCpnt.m_fAttractLaunch);
    o.F32(a_rCpnt.m_fSpare).F32(a_rCpnt.m_fScale).F32(a_rCpnt.m_fRestHeight).U8(a_rCpnt.m_uCollectMode);
    return o.Take();
}

// Takes the last three values as raw words, so a caller can store bit patterns that the float
// overload below would not express. Passing an array selects this overload.
std::vector<std::uint8_t> oLegacyWildBoarCpntData(float a_fAttractRange, std::uint32_t a_uSounds, float a_fLifetime,
                                                  const std::uint32_t (&a_auValues)[3])
{
    oCLegacyRecordBuilder o;
    o.F32(a_fAttractRange).U32(a_uSounds).F32(a_fLifetime);
    for (std::uint32_t u : a_auValues)
        o.U32(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyWildBoarCpntData(float a_fAttractRange, std::uint32_t a_uSounds, float a_fLifetime,
                                                  float a_fRunSpeed, float a_fRunTime, float a_fVolumeOffTime)
{
    oCLegacyRecordBuilder o;
    // The run speed, run time and volume-off time take the places of a_auValues[0], [1] and [2]
    // above.
    o.F32(a_fAttractRange).U32(a_uSounds).F32(a_fLifetime).F32(a_fRunSpeed).F32(a_fRunTime).F32(a_fVolumeOffTime);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyBasicBonusData(const oSLegacyBasicBonusRecord& a_rBonus)
{
    oCLegacyRecordBuilder o;
    // The hook comes first, so a change in its length moves the fields behind it.
    o.Bytes(oLegacyHookData(a_rBonus.m_oHook));
    o.U32(a_rBonus.m_uNextPooled).U32(a_rBonus.m_uPool).U32(a_rBonus.m_uCpnt).U32(a_rBonus.m_uTarget);
    o.F32(a_rBonus.m_fLifetime).F32(a_rBonus.m_fHeight).F32(a_rBonus.m_fAge).F32(a_rBonus.m_fAttractDelay);
    for (float f : a_rBonus.m_afVelocity)
        o.F32(f);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyWildBoarData(const oSLegacyWildBoarRecord& a_rBoar)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rBoar.m_oHook));
    // After m_uNextPooled this layout parts from the basic bonus: it has no pool or target
    // reference, so the two records are not interchangeable.
    o.U32(a_rBoar.m_uNextPooled).U32(a_rBoar.m_uVolume).U32(a_rBoar.m_uAnimSet).U32(a_rBoar.m_uCpnt);
    o.U32(a_rBoar.m_uEffects);
    for (float f : a_rBoar.m_afAvoidVelocity)
        o.F32(f);
    o.F32(a_rBoar.m_fAvoidRadius).U32(a_rBoar.m_uShadowSource);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyBonusPoolData(const oSLegacyBonusPoolRecord& a_rPool)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyGroupData(a_rPool.m_oGroup));
    // The counts and references are independent: m_uMaxPlaced is not compared with what m_uPlaced
    // refers to.
    o.U32(a_rPool.m_uBonusKind).U32(a_rPool.m_uBeaconKind).U32(a_rPool.m_uMaxPlaced);
    o.U32(a_rPool.m_uMoving).U32(a_rPool.m_uPlaced).U32(a_rPool.m_uFree).U32(a_rPool.m_uCpnt);
    o.U32(a_rPool.m_uSparkleFx).U32(a_rPool.m_uPickFx).U32(a_rPool.m_uAltCpnt);
    return o.Take();
}
