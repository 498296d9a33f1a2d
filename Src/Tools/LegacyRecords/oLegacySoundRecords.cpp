/*
 * Serialises sound dictionaries, the table of sound objects and the manager's level record. Lists
 * are written as a count followed by their items, and several counts and lengths can be overridden
 * so that the stored number differs from the data behind it. Some fields exist just for certain
 * flag or kind values, so the deciding byte or word is written before them.
 */
#include "Tools/LegacyRecords/oLegacySoundRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
// Entry i names the record value stored at place i. The first float stored is value 4, and value 0
// comes tenth. Each index from 0 to 11 must appear once, or a value would be lost or doubled.
constexpr int s_aiSoundZoneStoredOrder[12] = {4, 3, 10, 9, 11, 5, 6, 7, 8, 0, 1, 2};

// The value -0x10000 means "use the name's own length". It lies outside 16 bits, so 0 and even -1
// (stored as 0xFFFF) remain usable as overrides. An override changes the length word alone: "door"
// with 9 stores 9 and still four characters, with no terminator.
void SoundRecordName(oCLegacyRecordBuilder& a_rOut, const std::string& a_rName, int a_iStoredLength)
{
    a_rOut.U16(std::uint16_t(a_iStoredLength != -0x10000 ? a_iStoredLength : int(a_rName.size())));
    a_rOut.Bytes(a_rName.data(), a_rName.size());
}
} // namespace

std::vector<std::uint8_t> oLegacySoundDictionaryData(std::uint8_t a_uDictionary,
                                                     const std::vector<oSLegacySoundEntryRecord>& a_rEntries,
                                                     std::int64_t a_iCount, bool a_bTrailingChunk,
                                                     std::uint32_t a_uChunkBytes)
{
    oCLegacyRecordBuilder o;
    o.U8(a_uDictionary);
    if (a_uDictionary == 0xFD)
        return o.Take();
    // The 64-bit parameter lets any 32-bit count be given, 0xFFFFFFFF included, while negatives
    // still mean "count the entries". The loop ignores the override.
    o.U32(std::uint32_t(a_iCount >= 0 ? a_iCount : std::int64_t(a_rEntries.size())));
    for (const oSLegacySoundEntryRecord& r : a_rEntries)
    {
        o.U32(r.m_uRef).F32(r.m_afRange[0]).F32(r.m_afRange[1]).U8(r.m_uFlags);
        SoundRecordName(o, r.m_sName, r.m_iNameLength);
        o.U32(r.m_uTrailA).U16(r.m_uTrailB).U32(r.m_uTrailC).Bytes(r.m_auTrailD, 3);
        // Zero is a valid override here; negative values repeat m_uRef.
        o.U32(r.m_iFinalRef >= 0 ? std::uint32_t(r.m_iFinalRef) : r.m_uRef);
    }
    if (a_bTrailingChunk)
    {
        // Type, size, version stamp, then the payload.
        o.U32(0x809).U32(a_uChunkBytes).U32(0x37002);
        // The payload counts upwards and wraps after 255; the default size of 8 gives 0 to 7.
        for (std::uint32_t i = 0; i < a_uChunkBytes; ++i)
            o.U8(std::uint8_t(i));
    }
    return o.Take();
}

std::vector<std::uint8_t> oLegacySoundTableData(const std::vector<oSLegacySoundObjectRecord>& a_rObjects,
                                                std::int64_t a_iCount)
{
    oCLegacyRecordBuilder o;
    o.U32(std::uint32_t(a_iCount >= 0 ? a_iCount : std::int64_t(a_rObjects.size())));
    for (const oSLegacySoundObjectRecord& r : a_rObjects)
    {
        o.U8(r.m_uPresent);
        // An object with any other present byte takes one byte in the table but is still included
        // in the default count.
        if (r.m_uPresent != 1)
            continue;
        o.U32(r.m_uRef).U32(r.m_uFlags);
        // Bit 4 swaps three position floats for one reference, so objects differ in length.
        if ((r.m_uFlags & (1u << 4)) != 0)
            o.U32(r.m_uAttached);
        else
            o.F32(r.m_afPosition[0]).F32(r.m_afPosition[1]).F32(r.m_afPosition[2]);
        o.F32(r.m_fGain).F32(r.m_fVolume).F32(r.m_afStart[0]).F32(r.m_afStart[1]);
        for (float f : r.m_afZone)
            o.F32(f);
        o.U8(r.m_uLoop);
    }
    return o.Take();
}

std::vector<std::uint8_t> oLegacySoundManagerData(const oSLegacySoundManagerRecord& a_rManager)
{
    oCLegacyRecordBuilder o;
    o.U32(std::uint32_t(a_rManager.m_vDictionaries.size()));
    for (std::uint32_t u : a_rManager.m_vDictionaries)
        o.U32(u);
    o.U32(a_rManager.m_uTable).U8(a_rManager.m_uFollowCamera).U8(a_rManager.m_uAttachKind);
    // With a non-zero follow byte neither form is written and the listener floats follow at once.
    if (a_rManager.m_uFollowCamera == 0)
    {
        if (a_rManager.m_uAttachKind == 1)
            o.U32(a_rManager.m_uAttached);
        else
            o.U32(0).U32(0).U32(0);
    }
    o.F32(a_rManager.m_afListener[0]).F32(a_rManager.m_afListener[1]);
    o.U32(std::uint32_t(a_rManager.m_vZones.size()));
    for (const std::array<float, 12>& rZone : a_rManager.m_vZones)
        for (int iField : s_aiSoundZoneStoredOrder)
            o.F32(rZone[std::size_t(iField)]);
    o.U32(a_rManager.m_uZoneValue);
    o.U32(std::uint32_t(a_rManager.m_iStreamCount >= 0 ? a_rManager.m_iStreamCount
                                                       : std::int64_t(a_rManager.m_vStreams.size())));
    for (const oSLegacySoundStreamName& r : a_rManager.m_vStreams)
    {
        SoundRecordName(o, r.m_sName, -0x10000);
        o.U32(r.m_uValue);
    }
    o.U32(0).F32(a_rManager.m_fDuckLevel).F32(a_rManager.m_fDuckTime);
    o.U32(0).U32(a_rManager.m_uKept);
    return o.Take();
}
