/*
 * Serialises the level records of the world map group and of the clue man. Each starts with the
 * bytes of its base record, group or hook, and then appends its own fields in a fixed order.
 * Arrays go out without a count, so their lengths and element types are part of the layout; of the
 * fields added here only the dialogue tables carry counts.
 */
#include "Tools/LegacyRecords/oLegacyMapRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
// The element type picks the written width at compile time. Floats need their own branch, since
// the integer cast would turn 1.5 into 1; a signed 32-bit -1 comes out as 0xFFFFFFFF, the same
// word as oLegacyNoRef.
template<class T, std::size_t N>
void MapRecordWords(oCLegacyRecordBuilder& a_rOut, const std::array<T, N>& a_rWords)
{
    for (const T& r : a_rWords)
    {
        if constexpr (sizeof(T) == 1)
            a_rOut.U8(std::uint8_t(r));
        else if constexpr (sizeof(T) == 2)
            a_rOut.U16(std::uint16_t(r));
        else if constexpr (std::is_floating_point_v<T>)
            a_rOut.F32(r);
        else
            a_rOut.U32(std::uint32_t(r));
    }
}

// An empty table is still written, as a zero count.
void ClueRecordLines(oCLegacyRecordBuilder& a_rOut, const std::vector<oSLegacyClueLine>& a_rLines)
{
    a_rOut.U16(std::uint16_t(a_rLines.size()));
    for (const oSLegacyClueLine& r : a_rLines)
        a_rOut.U8(r.m_uAnimation).U32(r.m_uTrack).F32(r.m_fFade).F32(r.m_fLineTime);
}
} // namespace

oSLegacyMapRecord::oSLegacyMapRecord()
{
    // A zero word would be a reference to object 0 of class 0 in category 0, so unset entries need
    // the explicit none. The four arrays of six share one type, which lets one loop fill them.
    for (auto* pArray : {&m_auMonuments, &m_auMonumentAnimations, &m_auEffects, &m_auTexts})
        pArray->fill(oLegacyNoRef);
    m_auMarkers.fill(oLegacyNoRef);
    m_auMenuItems.fill(oLegacyNoRef);
    m_auCounters.fill(oLegacyNoRef);
}

std::vector<std::uint8_t> oLegacyMapData(const oSLegacyMapRecord& a_rMap)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyGroupData(a_rMap.m_oGroup));
    MapRecordWords(o, a_rMap.m_auFigures);
    MapRecordWords(o, a_rMap.m_auMarkers);
    MapRecordWords(o, a_rMap.m_auMonuments);
    MapRecordWords(o, a_rMap.m_auArrows);
    MapRecordWords(o, a_rMap.m_auAnimations);
    MapRecordWords(o, a_rMap.m_auMonumentAnimations);
    o.U32(a_rMap.m_uSounds).U32(a_rMap.m_uPath).U32(a_rMap.m_uCameraTrack);
    MapRecordWords(o, a_rMap.m_auEffects);
    MapRecordWords(o, a_rMap.m_auMenuItems);
    MapRecordWords(o, a_rMap.m_auTexts);
    MapRecordWords(o, a_rMap.m_auCounters);
    MapRecordWords(o, a_rMap.m_auSpares);
    MapRecordWords(o, a_rMap.m_aiScreens);
    MapRecordWords(o, a_rMap.m_aiSequences);
    MapRecordWords(o, a_rMap.m_auVariables);
    // Sixteen zero bytes that no field sets; they keep the tuning floats at their offset.
    for (int i = 0; i < 16; ++i)
        o.U8(0);
    MapRecordWords(o, a_rMap.m_afTuning);
    MapRecordWords(o, a_rMap.m_afMonumentTargets);
    o.U32(a_rMap.m_uCounterText);
    for (int i = 0; i < 8; ++i)
        o.U8(0);
    MapRecordWords(o, a_rMap.m_auLocationValues);
    MapRecordWords(o, a_rMap.m_auCameras);
    MapRecordWords(o, a_rMap.m_afTransitionTimes);
    MapRecordWords(o, a_rMap.m_auTransitionBytes);
    MapRecordWords(o, a_rMap.m_auExtras);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyClueManData(const oSLegacyClueManRecord& a_rClue)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rClue.m_oHook));
    o.U8(a_rClue.m_uFlags).U8(a_rClue.m_uState).F32(a_rClue.m_fNearRadius).F32(a_rClue.m_fTalkDelay).F32(
        a_rClue.m_fWalkSpeed);
    MapRecordWords(o, a_rClue.m_auSequences);
    ClueRecordLines(o, a_rClue.m_vTalk);
    ClueRecordLines(o, a_rClue.m_vNotYet);
    ClueRecordLines(o, a_rClue.m_vSuccess);
    o.U32(a_rClue.m_uTarget);
    MapRecordWords(o, a_rClue.m_auVariables);
    MapRecordWords(o, a_rClue.m_auEvents);
    o.U8(a_rClue.m_uEventLine);
    MapRecordWords(o, a_rClue.m_auRewardKinds);
    MapRecordWords(o, a_rClue.m_auRewardAmounts);
    MapRecordWords(o, a_rClue.m_auBeaconHooks);
    o.U8(a_rClue.m_uRewardLine).U32(a_rClue.m_uPicture).U32(a_rClue.m_uText);
    for (const oSLegacyCluePlace& r : a_rClue.m_aPlaces)
    {
        MapRecordWords(o, r.m_afPosition);
        MapRecordWords(o, r.m_afFacing);
        MapRecordWords(o, r.m_afWalkTarget);
    }
    // The stand points are not kept with their places: the order is A of place 0, A of place 1,
    // then B of place 0, B of place 1.
    for (int iPoint = 0; iPoint < 2; ++iPoint)
        for (const oSLegacyCluePlace& r : a_rClue.m_aPlaces)
            MapRecordWords(o, iPoint == 0 ? r.m_afStandA : r.m_afStandB);
    o.F32(a_rClue.m_fTalkRadius);
    MapRecordWords(o, a_rClue.m_afTalkCentre);
    o.U32(a_rClue.m_uFinalWord);
    return o.Take();
}
