/*
 * Writes the base records of hooks, lives and groups as plain runs of words, and message actions
 * as nested lists flattened level by level. For message actions, each level's counts come before
 * the next level's items, and the totals gathered on the way decide whether a further level is
 * written.
 */
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyHookData(const oSLegacyHookRecord& a_rHook)
{
    oCLegacyRecordBuilder o;
    o.U32(a_rHook.m_uNextHook).U32(a_rHook.m_uFlags).U32(a_rHook.m_uLife).U32(a_rHook.m_uNode);
    return o.Take();
}

// Hook lives and group lives are both three words but differ in order: the hook comes before the
// next life here, while a group life puts the next life first. All arguments share one type, so a
// swap still compiles.
std::vector<std::uint8_t> oLegacyHookLifeData(std::uint32_t a_uHook, std::uint32_t a_uNextLife, std::uint32_t a_uFlags)
{
    oCLegacyRecordBuilder o;
    o.U32(a_uHook).U32(a_uNextLife).U32(a_uFlags);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyGroupLifeData(std::uint32_t a_uNextLife, std::uint32_t a_uGroup, std::uint32_t a_uFlags)
{
    oCLegacyRecordBuilder o;
    o.U32(a_uNextLife).U32(a_uGroup).U32(a_uFlags);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyGroupData(const oSLegacyGroupRecord& a_rGroup)
{
    oCLegacyRecordBuilder o;
    o.U32(a_rGroup.m_uNextGroup).U32(a_rGroup.m_uParent).U32(a_rGroup.m_uSecondGroup).U32(a_rGroup.m_uBundle);
    o.U32(a_rGroup.m_uFlags).U32(a_rGroup.m_uFirstChild).U32(a_rGroup.m_uFirstHook);
    return o.Take();
}

// Goes through the same nesting once per level, so children lie in the order of their parents'
// counts. Two states, the first with one entry holding one response without parameters, write 2,
// then 1 and 0, then the message and 1, then the code and 0, and end there.
std::vector<std::uint8_t> oLegacyMsgActionData(const std::vector<oSLegacyMsgState>& a_rStates)
{
    oCLegacyRecordBuilder o;
    o.U32(std::uint32_t(a_rStates.size()));
    std::size_t uEntries = 0, uResponses = 0, uParameters = 0;
    for (const oSLegacyMsgState& rState : a_rStates)
    {
        o.U8(std::uint8_t(rState.size()));
        uEntries += rState.size();
    }
    // The test is on the sum over all states, so a single state with entries is enough to go on;
    // states without entries then add nothing to the later tables. An empty list leaves just the
    // word 0.
    if (a_rStates.empty() || uEntries == 0)
        return o.Take();
    for (const oSLegacyMsgState& rState : a_rStates)
        for (const oSLegacyMsgEntry& rEntry : rState)
        {
            o.U32(rEntry.m_uMessage).U8(std::uint8_t(rEntry.m_vResponses.size()));
            uResponses += rEntry.m_vResponses.size();
        }
    if (uResponses == 0)
        return o.Take();
    for (const oSLegacyMsgState& rState : a_rStates)
        for (const oSLegacyMsgEntry& rEntry : rState)
            for (const oSLegacyMsgResponse& rResponse : rEntry.m_vResponses)
            {
                o.U8(rResponse.m_uCode).U8(std::uint8_t(rResponse.m_vParameters.size()));
                uParameters += rResponse.m_vParameters.size();
            }
    if (uParameters == 0)
        return o.Take();
    for (const oSLegacyMsgState& rState : a_rStates)
        for (const oSLegacyMsgEntry& rEntry : rState)
            for (const oSLegacyMsgResponse& rResponse : rEntry.m_vResponses)
                for (const oSLegacyMsgParameter& rParameter : rResponse.m_vParameters)
                    o.U32(rParameter.m_uType).U32(rParameter.m_uValue);
    return o.Take();
}
