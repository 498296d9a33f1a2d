#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// Object data (kind 0) of the legacy hook framework: the base records that
// hooks, hook lives, group lives and groups begin with (a subclass's own
// record follows, appended by the caller), and message actions (12, 24).
// References are words (oLegacyRef, oLegacyNoRef). Bundles: oLegacyBundleData.

struct oSLegacyHookRecord
{
    std::uint32_t m_uNextHook = oLegacyNoRef;
    std::uint32_t m_uFlags = 0;
    std::uint32_t m_uLife = oLegacyNoRef;
    std::uint32_t m_uNode = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyHookData(const oSLegacyHookRecord& a_rHook);

// Hook life: hook, next life, flags. Group life: next life, group, flags.
std::vector<std::uint8_t> oLegacyHookLifeData(std::uint32_t a_uHook, std::uint32_t a_uNextLife, std::uint32_t a_uFlags);
std::vector<std::uint8_t> oLegacyGroupLifeData(std::uint32_t a_uNextLife, std::uint32_t a_uGroup, std::uint32_t a_uFlags);

struct oSLegacyGroupRecord
{
    std::uint32_t m_uNextGroup = oLegacyNoRef;
    std::uint32_t m_uParent = oLegacyNoRef;
    std::uint32_t m_uSecondGroup = oLegacyNoRef;
    std::uint32_t m_uBundle = oLegacyNoRef;
    std::uint32_t m_uFlags = 0;
    std::uint32_t m_uFirstChild = oLegacyNoRef;
    std::uint32_t m_uFirstHook = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyGroupData(const oSLegacyGroupRecord& a_rGroup);

// A message action: per state its entries; per entry the message and its
// responses; per response the code and its parameters (type, value).
struct oSLegacyMsgParameter
{
    std::uint32_t m_uType = 0;
    std::uint32_t m_uValue = 0;
};
struct oSLegacyMsgResponse
{
    std::uint8_t m_uCode = 0;
    std::vector<oSLegacyMsgParameter> m_vParameters;
};
struct oSLegacyMsgEntry
{
    std::uint32_t m_uMessage = 0;
    std::vector<oSLegacyMsgResponse> m_vResponses;
};
using oSLegacyMsgState = std::vector<oSLegacyMsgEntry>;
// The record ends after the first count that is 0, as the reader expects.
std::vector<std::uint8_t> oLegacyMsgActionData(const std::vector<oSLegacyMsgState>& a_rStates);
