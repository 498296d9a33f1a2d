/*
 * Flattens the in-game display's object data and its life's members into byte vectors. Both public
 * functions append fields to a local record builder in a fixed order and return what it has
 * gathered; the two helpers at the top append whole arrays. No tags or array counts are written
 * between the fields, so the order of the calls and the array sizes in the structs are the format
 * itself.
 */
#include "Tools/LegacyRecords/oLegacyInGameRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
// Also takes signed arrays: the cast keeps the bit pattern, so an entry of -1 goes out as
// 0xFFFFFFFF. The length N is not written, so resizing an array in the struct moves every field
// after it.
template<class T, std::size_t N>
void InGameRecordRefs(oCLegacyRecordBuilder& a_rOut, const std::array<T, N>& a_rValues)
{
    for (T u : a_rValues)
        a_rOut.U32(std::uint32_t(u));
}

template<std::size_t N>
void InGameRecordFloats(oCLegacyRecordBuilder& a_rOut, const std::array<float, N>& a_rValues)
{
    for (float f : a_rValues)
        a_rOut.F32(f);
}
} // namespace

std::vector<std::uint8_t> oLegacyInterfaceInGameData(const oSLegacyInterfaceInGame& a_rDisplay)
{
    const oSLegacyInterfaceInGame& r = a_rDisplay;
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyInterfaceBaseData(r.m_oBase));
    InGameRecordRefs(o, r.m_auLifeIcons);
    o.U32(r.m_uLifeLossFx).U32(r.m_uMoneyIcon).U32(r.m_uEnergyBar).U32(r.m_uLevelItemIcon);
    o.U32(r.m_uSpinner).U32(r.m_uSpinnerFx).U32(r.m_uPowerFrame).U32(r.m_uPowerFrameFx);
    InGameRecordRefs(o, r.m_auSelectIcons);
    o.U32(r.m_uSelectHalo).U32(r.m_uSelectFx).U32(r.m_uHeroPowerPanel);
    InGameRecordRefs(o, r.m_auHeroPowerFx);
    InGameRecordRefs(o, r.m_auTexts);
    o.U32(r.m_uSounds);
    // These two blocks are signed values, 13 words each, not references.
    InGameRecordRefs(o, r.m_aiTextVars);
    InGameRecordRefs(o, r.m_aiHintValues);
    o.U32(r.m_uKeptA);
    InGameRecordFloats(o, r.m_afGeneral);
    InGameRecordFloats(o, r.m_afHealth);
    InGameRecordFloats(o, r.m_afEnergy);
    InGameRecordFloats(o, r.m_afPower);
    // This count sits between two float blocks and goes out through U8, so it can't be merged into
    // either array.
    o.U8(r.m_uShakeCount);
    InGameRecordFloats(o, r.m_afSpinner);
    InGameRecordFloats(o, r.m_afCounters);
    InGameRecordFloats(o, r.m_afHint);
    InGameRecordFloats(o, r.m_afSelect);
    InGameRecordFloats(o, r.m_afHeroPowers);
    InGameRecordFloats(o, r.m_afLevelItem);
    // These references follow the tuning floats; grouping them with the earlier ones would change
    // the layout.
    o.U32(r.m_uPowerGauge).U32(r.m_uPowerGaugeAnim).U32(r.m_uPowerGauge2).U32(r.m_uPowerGauge2Anim);
    InGameRecordRefs(o, r.m_auBoxes);
    o.U32(r.m_uCollectIcon).U32(r.m_uTimerIcon);
    o.F32(r.m_fCollectWobbleAmplitude).F32(r.m_fCollectWobbleSpeed).U32(r.m_uKeptB);
    o.F32(r.m_fCollectBoxX).F32(r.m_fTimerBoxX);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyTrioInGameLifeData(const oSLegacyTrioInGameLife& a_rLife, bool a_bLevel)
{
    const oSLegacyTrioInGameLife& r = a_rLife;
    oCLegacyRecordBuilder o;
    // Without a_bLevel the hook, next life and flags are ignored and the record starts at
    // m_uSpare.
    if (a_bLevel)
        o.Bytes(oLegacyHookLifeData(r.m_uHook, r.m_uNextLife, r.m_uFlags));
    o.U32(r.m_uSpare).U32(r.m_uHealthIcons);
    InGameRecordFloats(o, r.m_afHealthPos);
    o.U32(r.m_uMoneyIcon);
    InGameRecordFloats(o, r.m_afMoneyIconPos);
    o.U32(r.m_uEnergyMarker);
    InGameRecordFloats(o, r.m_afEnergyPos);
    o.U32(r.m_uMoneyText);
    InGameRecordFloats(o, r.m_afMoneyTextPos);
    o.U32(r.m_uCounterText);
    InGameRecordFloats(o, r.m_afCounterPos);
    InGameRecordFloats(o, r.m_afHealth);
    o.U8(r.m_uHealthShown).U8(r.m_uHealthDirty);
    InGameRecordFloats(o, r.m_afMoney);
    o.U8(r.m_uMoneyShown).U8(r.m_uMoneyDirty);
    o.F32(r.m_fStepInterval).F32(r.m_fStepCountdown);
    // All six step sizes are written, whatever m_uStepIndex holds.
    InGameRecordRefs(o, r.m_auStepSizes);
    o.U32(r.m_uTicksPerSpeed).U32(r.m_uStepIndex).U32(r.m_uTicks).U8(r.m_uKept).U32(r.m_uMoneyMax);
    o.F32(r.m_fBounceSpeed).F32(r.m_fBounceAmplitude).U8(r.m_uBounceDir).U32(r.m_uLastHealth).U32(r.m_uShownMoney);
    return o.Take();
}
