#pragma once

#include "Tools/LegacyRecords/oLegacyInterfaceRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Object data (kind 0) of the front end's slot and options screens, each
// after the interface base's record. References are words (oLegacyRef,
// oLegacyNoRef); the kept blocks are written as they stand.

// The load-and-save screen (2, 138).
struct oSLegacyInterfaceLoadSave
{
    oSLegacyInterfaceBase m_oBase;
    std::array<std::uint32_t, 3> m_auExtraNodes{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uTitleText = oLegacyNoRef;
    std::array<std::uint32_t, 5> m_auSlotButtons{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::array<std::uint32_t, 6> m_auDetailNodes{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef,
                                                 oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    // Hidden node A, kept nodes E and F, hidden nodes B and C.
    std::array<std::uint32_t, 5> m_auHiddenNodes{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uKeptA = 0;
    float m_fKeptOffset = 0.0f;
    float m_fPulseSpeed = 1.0f;
    std::array<std::uint32_t, 6> m_auKeptB{};
    std::uint32_t m_uLoadTitleTextId = 0;
    std::array<std::uint32_t, 3> m_auKeptC{};
    std::array<std::uint32_t, 7> m_auTextVarIds{};
    std::uint32_t m_uExtraNodeD = oLegacyNoRef;
    std::uint32_t m_uDetailNodeG = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyInterfaceLoadSaveData(const oSLegacyInterfaceLoadSave& a_rScreen);

// The options screen (2, 133): its nineteen groups in record order.
struct oSLegacyInterfaceOption
{
    oSLegacyInterfaceBase m_oBase;
    // The three volume bars, the language pictures, the language item.
    std::array<std::uint32_t, 5> m_auGroup1{};
    // Sound mode, music, effects, third volume, vibration, defaults items;
    // settings, sound mode, vibration texts; hidden node; help text; kept;
    // kept; accept item; kept.
    std::array<std::uint32_t, 15> m_auGroup2{};
    std::array<std::uint8_t, 36> m_auKeptBlock3{};
    std::array<std::uint32_t, 5> m_auLanguageCodes{};
    // Sound, display and backdrop menu indexes.
    std::array<std::uint32_t, 3> m_auMenuIndexes{};
    // Sound, controls and display page items.
    std::array<std::uint32_t, 3> m_auPageItems{};
    std::array<std::uint32_t, 2> m_auKeptRefs7{};
    std::uint32_t m_uSubPageVarId = 0;
    std::array<std::uint32_t, 15> m_auCompanions{};
    std::array<std::uint32_t, 23> m_auCommandButtons{};
    std::array<std::uint32_t, 23> m_auKeyTexts{};
    std::array<std::uint32_t, 3> m_auControlsMenuIndexes{};
    std::array<std::uint32_t, 3> m_auControlsTabs{};
    // Display-mode item and text.
    std::array<std::uint32_t, 2> m_auDisplayMode{};
    std::array<std::uint32_t, 3> m_auModeVarIds{};
    std::array<std::uint32_t, 3> m_auKeptRefs13{};
    std::uint32_t m_uKeptValue14 = 0;
    // Display-value item and text.
    std::array<std::uint32_t, 2> m_auDial{};
    std::uint32_t m_uDialVarId = 0;
    std::array<std::uint8_t, 8> m_auKeptBlock17{};
    std::uint32_t m_uModeQuestionTextId = 0;
    std::array<std::uint32_t, 2> m_auKeptValues19{};

    // Every reference none.
    oSLegacyInterfaceOption();
};
std::vector<std::uint8_t> oLegacyInterfaceOptionData(const oSLegacyInterfaceOption& a_rScreen);
