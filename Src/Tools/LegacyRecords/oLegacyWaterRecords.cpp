/*
 * Writes the records of water surfaces, water falls, water effects and boats. Each object record
 * opens with the hook data, and the boat's life record opens with the hook-life data instead; the
 * object's own fields follow in fixed order. Three local helpers handle what recurs:
 * length-prefixed names, animators and runs of floats. Float runs carry no length of their own, so
 * array sizes in the structs are part of the layout, and resizing one shifts everything behind it.
 */
#include "Tools/LegacyRecords/oLegacyWaterRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
// The name is stored as a 16-bit length and then its characters, with no terminator: "sea" takes
// five bytes and an empty name just two zero bytes.
void oWaterTexture(oCLegacyRecordBuilder& a_rOut, const std::string& a_rName)
{
    a_rOut.U16(std::uint16_t(a_rName.size()));
    a_rOut.Bytes(a_rName.data(), a_rName.size());
}

void oWaterAnimator(oCLegacyRecordBuilder& a_rOut, const oSLegacyWaterAnimatorRecord& a_rAnim)
{
    a_rOut.U8(a_rAnim.m_uFlags);
    // Bit 0 decides whether the node is present at all. With flags 1 the aux reference follows the
    // flags byte directly; with flags 0 or 2 four node bytes come between them.
    if (!(a_rAnim.m_uFlags & 1))
        a_rOut.U32(a_rAnim.m_uNode);
    a_rOut.U32(a_rAnim.m_uAux);
    oWaterTexture(a_rOut, a_rAnim.m_sTexture);
    a_rOut.F32(a_rAnim.m_fSpeed).F32(a_rAnim.m_fSecond);
}

void oWaterFloats(oCLegacyRecordBuilder& a_rOut, const float* a_pValues, std::size_t a_uCount)
{
    for (std::size_t i = 0; i < a_uCount; ++i)
        a_rOut.F32(a_pValues[i]);
}
} // namespace

std::vector<std::uint8_t> oLegacyWaterData(const oSLegacyWaterRecord& a_rW)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rW.m_oHook));
    o.U32(a_rW.m_uSurfaceNode).U32(a_rW.m_uAux);
    o.F32(a_rW.m_fParam0).F32(a_rW.m_fParam1).F32(a_rW.m_fLayerASpeed).F32(a_rW.m_fLayerBSpeed);
    o.U8(a_rW.m_uScrollDirection).U8(a_rW.m_uNoFresnel).U8(a_rW.m_uLayerAMode).U8(a_rW.m_uLayerBMode);
    oWaterTexture(o, a_rW.m_sTextureA);
    oWaterTexture(o, a_rW.m_sTextureB);
    o.F32(a_rW.m_fLayerBRatio).F32(a_rW.m_fParam2).U8(a_rW.m_uFollowHeight);
    o.F32(a_rW.m_fParam3).F32(a_rW.m_fParam4).F32(a_rW.m_fParam5);
    o.U8(a_rW.m_uReserved).U8(a_rW.m_uAlphaMin).U8(a_rW.m_uAlphaMax);
    o.U8(a_rW.m_uLayerACols).U8(a_rW.m_uLayerARows).U8(a_rW.m_uLayerBCols).U8(a_rW.m_uLayerBRows);
    // The ground list has a 32-bit count, and an empty list is just that zero, with the sector
    // mask right after it.
    o.U32(std::uint32_t(a_rW.m_vGrounds.size()));
    for (std::uint32_t uGround : a_rW.m_vGrounds)
        o.U32(uGround);
    o.U32(a_rW.m_uSectorMask).U8(a_rW.m_uBindLayers);
    // Each animator can differ in length through its flag and texture name, so the second has no
    // fixed offset.
    oWaterAnimator(o, a_rW.m_oAnimA);
    oWaterAnimator(o, a_rW.m_oAnimB);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyWaterFallData(const oSLegacyHookRecord& a_rHook, std::uint32_t a_uFallNode,
                                               float a_fLayerASpeed, float a_fLayerBSpeed)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rHook));
    o.U32(a_uFallNode).F32(a_fLayerASpeed).F32(a_fLayerBSpeed);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyWaterFxData(const oSLegacyWaterFxRecord& a_rF)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rF.m_oHook));
    o.U8(a_rF.m_uWakeCount).U8(a_rF.m_uWakeParticles).U8(a_rF.m_uSplashCount).U8(a_rF.m_uSplashRings);
    o.U32(a_rF.m_uAuxNode).U32(a_rF.m_uParticleNode);
    oWaterTexture(o, a_rF.m_sTexture);
    // m_uSplashCount, not the vector, sets how many references are written. With a count of 3 and
    // two nodes, the third is oLegacyNoRef; with a count of 1, the second node is left out.
    for (std::size_t i = 0; i < a_rF.m_uSplashCount; ++i)
        o.U32(i < a_rF.m_vColumnNodes.size() ? a_rF.m_vColumnNodes[i] : oLegacyNoRef);
    o.U32(a_rF.m_uSplashFxA).U32(a_rF.m_uSplashFxB);
    oWaterFloats(o, a_rF.m_afSplash.data(), a_rF.m_afSplash.size());
    // Ten kinds of three floats make 30 values in a row, all of one kind before the next.
    for (const auto& rKind : a_rF.m_afKinds)
        oWaterFloats(o, rKind.data(), rKind.size());
    oWaterFloats(o, a_rF.m_afTrail.data(), a_rF.m_afTrail.size());
    // The four colours sit together between the trail and kind 8 blocks, not beside the particle
    // kind each belongs to.
    o.U32(a_rF.m_uTrailColour).U32(a_rF.m_uKeptColour).U32(a_rF.m_uKind8Colour).U32(a_rF.m_uKind9Colour);
    oWaterFloats(o, a_rF.m_afKind8.data(), a_rF.m_afKind8.size());
    o.U32(a_rF.m_uLaunchFx);
    oWaterFloats(o, a_rF.m_afKind9.data(), a_rF.m_afKind9.size());
    return o.Take();
}

std::vector<std::uint8_t> oLegacyBoatData(const oSLegacyBoatRecord& a_rB)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rB.m_oHook));
    oWaterFloats(o, a_rB.m_afHull.data(), a_rB.m_afHull.size());
    o.U8(a_rB.m_uPilotedFirst);
    oWaterFloats(o, a_rB.m_afRide.data(), a_rB.m_afRide.size());
    // The literal lengths here and in the throttle loop must match the array sizes in
    // oSLegacyBoatRecord.
    oWaterFloats(o, a_rB.m_afGearSpeed.data(), 3);
    oWaterFloats(o, a_rB.m_afGearAccel.data(), 3);
    // Written gear by gear: the four values of the first gear, then those of the second and third,
    // 12 floats in all.
    for (const auto& rGear : a_rB.m_aGearThrottle)
        oWaterFloats(o, rGear.data(), 4);
    o.F32(a_rB.m_fCrashCooldown).U32(a_rB.m_uWallMask);
    o.U32(a_rB.m_uAux).U32(a_rB.m_uHullNode).U32(a_rB.m_uDeckGround);
    for (std::uint32_t u : a_rB.m_auSeats)
        o.U32(u);
    o.U32(a_rB.m_uPath).F32(a_rB.m_fMarkerSpan).U32(a_rB.m_uMarkerCount).U8(a_rB.m_uMarkers);
    // The table always fills 64 slots whatever m_uMarkerCount says; that count is written as given
    // and not checked against m_vMarkerNodes.
    for (std::size_t i = 0; i < 64; ++i)
        o.U32(i < a_rB.m_vMarkerNodes.size() ? a_rB.m_vMarkerNodes[i] : oLegacyNoRef);
    o.U32(a_rB.m_uHullAnims).U32(a_rB.m_uCrewAnims).F32(a_rB.m_fJumpSpeed).F32(a_rB.m_fReserved2).U8(a_rB.m_uPiloted);
    o.F32(a_rB.m_fJumpPitch).F32(a_rB.m_fLandingKick).U32(a_rB.m_uCrewNode).U8(a_rB.m_uFreeSteer);
    o.F32(a_rB.m_fWaterHeight).F32(a_rB.m_fLandingSteerDelay).U32(a_rB.m_uWakePool);
    // An override replaces the count only. With the four default strengths and m_iWakeCount 2, the
    // record states 2 and all four floats still follow, pushing the event fields after them.
    o.U32(a_rB.m_iWakeCount >= 0 ? std::uint32_t(a_rB.m_iWakeCount) : std::uint32_t(a_rB.m_vWakeStrengths.size()));
    oWaterFloats(o, a_rB.m_vWakeStrengths.data(), a_rB.m_vWakeStrengths.size());
    o.U16(a_rB.m_uStartEvent).U16(a_rB.m_uEndEvent).U32(a_rB.m_uSprayEmitter).U32(a_rB.m_uSplashFx);
    o.I32(a_rB.m_iExitA).I32(a_rB.m_iExitB);
    for (std::uint32_t u : a_rB.m_auFx)
        o.U32(u);
    o.F32(a_rB.m_fPushStrength).F32(a_rB.m_fPushLift).U32(a_rB.m_uSounds).F32(a_rB.m_fRespawnA).F32(a_rB.m_fRespawnB);
    return o.Take();
}

// Only the boat reference is added to the generic life record, so it is always the last field.
std::vector<std::uint8_t> oLegacyBoatLifeData(std::uint32_t a_uHook, std::uint32_t a_uNextLife, std::uint32_t a_uFlags,
                                              std::uint32_t a_uBoat)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookLifeData(a_uHook, a_uNextLife, a_uFlags));
    o.U32(a_uBoat);
    return o.Take();
}
