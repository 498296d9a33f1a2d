/*
 * Serialises the three turning mechanisms in the same way: hook record first, then references,
 * 16-bit events and finally the float settings. Each function shortens its argument to a local
 * reference, which copies nothing, and returns the builder's bytes.
 */
#include "Tools/LegacyRecords/oLegacyTurningRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyTurnstileData(const oSLegacyTurnstileRecord& a_rTurnstile)
{
    const oSLegacyTurnstileRecord& r = a_rTurnstile;
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(r.m_oHook)).U32(r.m_uKept).U32(r.m_uSounds).U32(r.m_uCollision);
    o.U16(r.m_uPushEvent).U16(r.m_uQuarterEvent).U16(r.m_uStopEvent);
    o.F32(r.m_fPushAmount).F32(r.m_fDecay).F32(r.m_fMarkerSize);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyDrawbridgeData(const oSLegacyDrawbridgeRecord& a_rBridge)
{
    const oSLegacyDrawbridgeRecord& r = a_rBridge;
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(r.m_oHook)).U32(r.m_uKeptA).U32(r.m_uKeptB).U32(r.m_uSounds).U16(r.m_uArrivedEvent);
    // The current angle sits between the two end angles, not before or after them.
    o.F32(r.m_fTurnSpeed).F32(r.m_fAngleA).F32(r.m_fAngle).F32(r.m_fAngleB).F32(r.m_fStep);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyRotaryBeamData(const oSLegacyRotaryBeamRecord& a_rBeam)
{
    const oSLegacyRotaryBeamRecord& r = a_rBeam;
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(r.m_oHook)).U32(r.m_uAnims).U32(r.m_uSounds).U16(r.m_uPushedEvent).U16(r.m_uReleasedEvent);
    // The braces form a list of floats walked from left to right, so this order is the stored
    // order. Every element must be a float, or the list's type cannot be deduced.
    for (float f : {r.m_fReturnDelay, r.m_fHoldTime, r.m_fLagStiffness, r.m_fLagDamping, r.m_fStiffness, r.m_fDamping,
                    r.m_fAngleA, r.m_fAngleB, r.m_fAngleC})
        o.F32(f);
    return o.Take();
}
