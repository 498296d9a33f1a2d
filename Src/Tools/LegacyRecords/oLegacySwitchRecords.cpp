/*
 * Builds the byte records of the switched mechanisms and their groups. Each function starts with
 * the finished hook or group record and appends its own fields directly behind it, so that shared
 * part must stay first. Members get the hook record and groups the group record. Nothing is
 * checked or converted on the way: references and events are written as given.
 */
#include "Tools/LegacyRecords/oLegacySwitchRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacySpitterData(const oSLegacySpitterRecord& a_rSpitter)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rSpitter.m_oHook)).U32(a_rSpitter.m_uBody).U32(a_rSpitter.m_uMouth);
    o.F32(a_rSpitter.m_fRadius).F32(a_rSpitter.m_fSize).F32(a_rSpitter.m_fSpitOffset).U32(a_rSpitter.m_uBonusKind);
    return o.Take();
}

std::vector<std::uint8_t> oLegacySpitterGroupData(const oSLegacyGroupRecord& a_rGroup, std::uint32_t a_uSounds,
                                                  std::uint32_t a_uSpitFx, float a_fMinInterval, float a_fSpare)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyGroupData(a_rGroup)).U32(a_uSounds).U32(a_uSpitFx).F32(a_fMinInterval).F32(a_fSpare);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyActivatorData(const oSLegacyActivatorRecord& a_rActivator)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rActivator.m_oHook)).U32(a_rActivator.m_uAnim).U32(a_rActivator.m_uSounds);
    o.U32(a_rActivator.m_uButtonWall).U32(a_rActivator.m_uBaseWall).F32(a_rActivator.m_fSize);
    // Events take 16 bits, unlike the 32-bit references before them; the default 0xFFFF fills the
    // whole field.
    o.U16(a_rActivator.m_uPressEvent).U16(a_rActivator.m_uEndEvent);
    return o.Take();
}

// The events are taken as a reference to an array of exactly four, so an array of another length
// does not compile and no count needs storing.
std::vector<std::uint8_t> oLegacyLightData(const oSLegacyHookRecord& a_rHook, std::uint32_t a_uLightGroup,
                                           const std::uint16_t (&a_auEvents)[4])
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rHook)).U32(a_uLightGroup);
    for (std::uint16_t u : a_auEvents)
        o.U16(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyLightGroupData(const oSLegacyGroupRecord& a_rGroup, std::uint32_t a_uShared,
                                                const std::string& a_rTexture)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyGroupData(a_rGroup)).U32(a_uShared);
    // The length comes first, in 16 bits, and no terminator follows. An empty name leaves just the
    // zero length. Names must stay below 65536 characters for the length to match.
    o.U16(std::uint16_t(a_rTexture.size())).Bytes(a_rTexture.data(), a_rTexture.size());
    return o.Take();
}
