#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <array>
#include <type_traits>
#include <cstdint>
#include <vector>

// The level records of the world map group and of the clue man.

// The map group's record after the group's (references as object words,
// oLegacyNoRef for none), in record order.
struct oSLegacyMapRecord
{
    oSLegacyGroupRecord m_oGroup;
    std::array<std::uint32_t, 2> m_auFigures{oLegacyNoRef, oLegacyNoRef};
    std::array<std::uint32_t, 21> m_auMarkers{};
    std::array<std::uint32_t, 6> m_auMonuments{};
    std::array<std::uint32_t, 2> m_auArrows{oLegacyNoRef, oLegacyNoRef};
    // Figure A's, figure B's and the markers' animation sets.
    std::array<std::uint32_t, 3> m_auAnimations{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::array<std::uint32_t, 6> m_auMonumentAnimations{};
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint32_t m_uPath = oLegacyNoRef;
    std::uint32_t m_uCameraTrack = oLegacyNoRef;
    std::array<std::uint32_t, 6> m_auEffects{};
    std::array<std::uint32_t, 5> m_auMenuItems{};
    std::array<std::uint32_t, 6> m_auTexts{};
    std::array<std::uint32_t, 3> m_auCounters{};
    std::array<std::uint32_t, 2> m_auSpares{oLegacyNoRef, oLegacyNoRef};
    // Menu, browse, frame and level-start screens (menu indices, -1 none).
    std::array<std::int32_t, 4> m_aiScreens{-1, -1, -1, -1};
    std::array<std::int32_t, 2> m_aiSequences{-1, -1};
    std::array<std::uint32_t, 13> m_auVariables{};
    std::array<float, 8> m_afTuning{};
    std::array<float, 18> m_afMonumentTargets{};
    std::uint32_t m_uCounterText = oLegacyNoRef;
    std::array<std::uint16_t, 27> m_auLocationValues{};
    std::array<std::uint32_t, 2> m_auCameras{oLegacyNoRef, oLegacyNoRef};
    std::array<float, 2> m_afTransitionTimes{};
    std::array<std::uint8_t, 2> m_auTransitionBytes{};
    std::array<std::uint32_t, 4> m_auExtras{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};

    oSLegacyMapRecord();
};
std::vector<std::uint8_t> oLegacyMapData(const oSLegacyMapRecord& a_rMap);

// One line of a clue man's dialogue table.
struct oSLegacyClueLine
{
    std::uint8_t m_uAnimation = 0;
    std::uint32_t m_uTrack = oLegacyNoRef;
    float m_fFade = 0.0f;
    float m_fLineTime = 0.0f;
};
// A clue man's place: position, facing and walk target (x, z), its two
// stand points (x, z).
struct oSLegacyCluePlace
{
    std::array<float, 3> m_afPosition{};
    std::array<float, 2> m_afFacing{0.0f, 1.0f};
    std::array<float, 2> m_afWalkTarget{};
    std::array<float, 2> m_afStandA{};
    std::array<float, 2> m_afStandB{};
};
// The clue man's record after the hook's.
struct oSLegacyClueManRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint8_t m_uFlags = 0;
    std::uint8_t m_uState = 0;
    float m_fNearRadius = 2.0f;
    float m_fTalkDelay = 0.5f;
    float m_fWalkSpeed = 1.5f;
    std::array<std::uint32_t, 3> m_auSequences{};
    std::vector<oSLegacyClueLine> m_vTalk, m_vNotYet, m_vSuccess;
    std::uint32_t m_uTarget = 0;
    std::array<std::uint32_t, 4> m_auVariables{};
    // Reward, line, reset, not-yet and left events.
    std::array<std::uint16_t, 5> m_auEvents{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::uint8_t m_uEventLine = 0;
    std::array<std::uint8_t, 3> m_auRewardKinds{};
    std::array<std::uint8_t, 3> m_auRewardAmounts{};
    std::array<std::uint32_t, 6> m_auBeaconHooks{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef,
                                                 oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint8_t m_uRewardLine = 0;
    std::uint32_t m_uPicture = oLegacyNoRef;
    std::uint32_t m_uText = oLegacyNoRef;
    std::array<oSLegacyCluePlace, 2> m_aPlaces;
    float m_fTalkRadius = 4.0f;
    std::array<float, 3> m_afTalkCentre{};
    std::uint32_t m_uFinalWord = 0;
};
std::vector<std::uint8_t> oLegacyClueManData(const oSLegacyClueManRecord& a_rClue);
