/*
 * Writes the object data of the hearth, torch, water jet, wind and helmet cage. Each starts with
 * the bytes of its hook record and goes on with its own fields in a fixed order. Arrays are
 * written whole and without a count, so their lengths in the structs are part of the layout.
 */
#include "Tools/LegacyRecords/oLegacyFireRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyHearthData(const oSLegacyHearthRecord& a_rHearth)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rHearth.m_oHook)).U32(a_rHearth.m_uSounds).U32(a_rHearth.m_uFireNode);
    for (std::uint16_t u : a_rHearth.m_auEvents)
        o.U16(u);
    o.F32(a_rHearth.m_fOfferRadius).F32(a_rHearth.m_fMarkerSize);
    for (float f : a_rHearth.m_afFlameOffset)
        o.F32(f);
    for (float f : a_rHearth.m_afKept)
        o.F32(f);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyTorchData(const oSLegacyTorchRecord& a_rTorch)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rTorch.m_oHook)).U32(a_rTorch.m_uSounds).U32(a_rTorch.m_uFlameHolder);
    o.F32(a_rTorch.m_fLevelTime).F32(a_rTorch.m_fPickupRadius).F32(a_rTorch.m_fMarkerSize);
    o.F32(a_rTorch.m_fFlySpeed).F32(a_rTorch.m_fFlySpin).U8(a_rTorch.m_uFlags);
    // All 16 slots go out as floats, slots 3, 7, 11 and 15 (flags and pads) included; their
    // default 0.0f has the same bits as an integer 0.
    for (float f : a_rTorch.m_afRestMatrix)
        o.F32(f);
    for (std::uint16_t u : a_rTorch.m_auEvents)
        o.U16(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyWaterJetData(const oSLegacyWaterJetRecord& a_rJet)
{
    oCLegacyRecordBuilder o;
    // The references come from the save image function, so a change to their order or number there
    // changes both the object data and the image.
    o.Bytes(oLegacyHookData(a_rJet.m_oHook)).Bytes(oLegacyWaterJetImage(a_rJet)).U8(a_rJet.m_uStartsOn);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyWaterJetImage(const oSLegacyWaterJetRecord& a_rJet)
{
    oCLegacyRecordBuilder o;
    o.U32(a_rJet.m_uSounds).U32(a_rJet.m_uZone);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyWindData(const oSLegacyWindRecord& a_rWind)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rWind.m_oHook)).U32(a_rWind.m_uSounds).U32(a_rWind.m_uEffectA).U32(a_rWind.m_uEffectB);
    o.F32(a_rWind.m_fStartTime).F32(a_rWind.m_fCalmTime).F32(a_rWind.m_fGustATime).F32(a_rWind.m_fGustBTime);
    for (float f : a_rWind.m_afWind)
        o.F32(f);
    for (std::uint16_t u : a_rWind.m_auSpare)
        o.U16(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyHelmetCageData(const oSLegacyHelmetCageRecord& a_rCage)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rCage.m_oHook));
    for (std::uint32_t u : a_rCage.m_auRefs)
        o.U32(u);
    // The order of this braced list is the order in the record: the two sway values, then intact
    // before broken for damping, stiffness and carry, then the push and the kept float. The walls
    // follow the floats, apart from the other references.
    for (float f : {a_rCage.m_fSwayAmplitude, a_rCage.m_fSwaySpeed, a_rCage.m_fDamping, a_rCage.m_fDampingBroken,
                    a_rCage.m_fStiffness, a_rCage.m_fStiffnessBroken, a_rCage.m_fCarry, a_rCage.m_fCarryBroken,
                    a_rCage.m_fHitPush, a_rCage.m_fKept})
        o.F32(f);
    o.U32(a_rCage.m_uWall).U32(a_rCage.m_uBrokenWall);
    return o.Take();
}
