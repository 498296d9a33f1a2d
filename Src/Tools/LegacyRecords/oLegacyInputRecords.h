#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The legacy input module's configuration record (object (0, 4) of the
// game file, kind 1) and user binding record (kind 6), built from plain
// descriptions. Counts the record carries (mappings, filters, transitions,
// conditions) are computed from the description unless overridden, so that
// tests can write records that do not fit on purpose.

struct oSLegacyInputBinding
{
    std::uint8_t m_uType = 4; // 0 pad, 1 keyboard, 2 mouse, other none
    std::uint8_t m_uEntry = 0;
    std::uint8_t m_uDevice = 0;
};

struct oSLegacyInputAction
{
    std::array<oSLegacyInputBinding, 4> m_aBindings{};
    std::uint8_t m_uFilterKind = 255; // 0 binary, 1 threshold, 2 analog, other none
    // Binary: threshold, low, high, pulse. Analog: threshold.
    std::vector<std::uint8_t> m_vParameters;
    // Threshold: n states, thresholds n - 1, outputs n (the first n - 1
    // written in pairs with the thresholds, the last alone when n > 1).
    std::uint8_t m_uStates = 0;
    std::vector<std::uint8_t> m_vThresholds;
    std::vector<std::uint8_t> m_vOutputs;
    std::uint8_t m_uContinuous = 0;
};

struct oSLegacyComboCondition
{
    std::uint8_t m_uIndex = 0;
    std::uint8_t m_uThreshold = 0;
    float m_fDuration = 0.0f;
};

struct oSLegacyComboStep
{
    std::vector<oSLegacyComboCondition> m_vRequired;
    std::vector<oSLegacyComboCondition> m_vForbidden;
};

struct oSLegacyCombo
{
    float m_fWindow = 0.0f;
    std::vector<oSLegacyComboStep> m_vSteps;
};

struct oSLegacyInputConfig
{
    std::uint8_t m_uPresent = 1;
    std::uint8_t m_uPads = 1;
    std::uint8_t m_uMice = 1;
    std::uint8_t m_uKeyboards = 1;
    std::uint8_t m_uPadOptionA = 0;
    std::uint8_t m_uVibrationAllowed = 1;
    std::uint8_t m_uPadOptionB = 0;
    std::vector<std::string> m_vDictionaries; // names, written as hashes
    std::uint8_t m_uGroups = 0;
    std::vector<oSLegacyInputAction> m_vActions;
    std::uint8_t m_uCombosEnabled = 1;
    std::vector<oSLegacyCombo> m_vCombos;
    // Per dictionary (outer) and group: the cell's action and combo counts.
    std::vector<std::vector<std::pair<std::uint8_t, std::uint8_t>>> m_vCells;
    // Per group: its action indices and its combo indices.
    std::vector<std::vector<std::uint8_t>> m_vGroupActions;
    std::vector<std::vector<std::uint8_t>> m_vGroupCombos;
    // Entry codes; missing ones are written as 0x1000 + entry (pads), 0x2000
    // + entry (mice) and 0x3000 + entry (keyboards).
    std::vector<std::int32_t> m_vPadCodes;
    std::vector<std::int32_t> m_vMouseCodes;
    std::vector<std::int32_t> m_vKeyboardCodes;

    // Overrides of the computed counts (-1: computed).
    int m_iMappingCount = -1;
    int m_iBinaryCount = -1;
    int m_iThresholdCount = -1;
    int m_iAnalogCount = -1;
    int m_iConditionCount = -1;
    int m_iTransitionCount = -1;
};

// A dictionary name's hash: byte i of the name is XORed into byte i mod 4 of
// the word (byte 0 the least significant).
std::uint32_t oLegacyInputNameHash(const std::string& a_rName);
std::vector<std::uint8_t> oLegacyInputConfigData(const oSLegacyInputConfig& a_rConfig);
// The user binding record: per action its device, entry and type (32-bit).
std::vector<std::uint8_t> oLegacyInputBindingsData(const std::vector<oSLegacyInputBinding>& a_rBindings);
// The sample configuration: dictionaries "Torvik Trio", "Camera" and
// "Torvik Trio Interface", two groups (play, menus). "Torvik Trio" holds the
// heroes' 21 slots: analog stick directions (pad entries 0-3, dead zone 16)
// in slots 0-3, the jump as a pulse binary action (keyboard entry 56) in
// slot 4, held buttons (keyboard entries) in slots 5-8, 10, 16, 17, 19 and
// 20, a four-level threshold action (pad entry 1) in slot 9 and actions
// without filter or binding in the rest; "Camera" one action without filter
// or binding, both in the play group. A two-step combo: the jump, then slot
// 9 at level 2 or above within 0.5 s without the camera's action.
// "Torvik Trio Interface" oLegacySampleInterfaceActions actions without
// filter or binding in the menu group (its interface map: up, down, left,
// right, validate, back, each a press the game layer's bridge gives).
inline constexpr std::uint8_t oLegacySampleInterfaceActions = 6;
oSLegacyInputConfig oLegacySampleInputConfig();
