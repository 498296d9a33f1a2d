#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Object data (kind 0) of the legacy sound classes: sound dictionaries
// (9, 3), the sound-object table (9, 4) and the sound manager's level record
// (0, 3).

constexpr std::uint32_t oLegacyNoSound = 0xFDFFFFFFu;

struct oSLegacySoundEntryRecord
{
    std::uint32_t m_uRef = 0;
    float m_afRange[2] = {1.0f, 10.0f};
    std::uint8_t m_uFlags = 0; // bit 1 loop, bit 2 3D
    std::string m_sName;
    int m_iNameLength = -0x10000; // a stored length other than the name's
    std::uint32_t m_uTrailA = 0;
    std::uint16_t m_uTrailB = 0;
    std::uint32_t m_uTrailC = 0;
    std::uint8_t m_auTrailD[3] = {};
    std::int64_t m_iFinalRef = -1; // the reference stored after the entry (m_uRef unless set)
};
// A dictionary: its byte (0xFD: no content, nothing follows), the entry
// count (the entries' unless given), the entries and, when asked, a
// trailing 0x809 library chunk of a_uChunkBytes bytes.
std::vector<std::uint8_t> oLegacySoundDictionaryData(std::uint8_t a_uDictionary,
                                                     const std::vector<oSLegacySoundEntryRecord>& a_rEntries,
                                                     std::int64_t a_iCount = -1, bool a_bTrailingChunk = false,
                                                     std::uint32_t a_uChunkBytes = 8);

struct oSLegacySoundObjectRecord
{
    std::uint8_t m_uPresent = 1;
    std::uint32_t m_uRef = oLegacyNoSound;
    std::uint32_t m_uFlags = 0; // bit 3 ambient, bit 4 attached
    std::uint32_t m_uAttached = oLegacyNoRef; // with flag bit 4
    float m_afPosition[3] = {};
    float m_fGain = 1.0f;
    float m_fVolume = 1.0f;
    float m_afStart[2] = {};
    float m_afZone[6] = {15.0f, 15.0f, 15.0f, -15.0f, -15.0f, -15.0f};
    std::uint8_t m_uLoop = 0;
};
// The table: the count (the objects' unless given), then per object its
// present byte and, when it is 1, the object.
std::vector<std::uint8_t> oLegacySoundTableData(const std::vector<oSLegacySoundObjectRecord>& a_rObjects,
                                                std::int64_t a_iCount = -1);

struct oSLegacySoundStreamName
{
    std::string m_sName;
    std::uint32_t m_uValue = 0;
};
struct oSLegacySoundManagerRecord
{
    std::vector<std::uint32_t> m_vDictionaries; // references
    std::uint32_t m_uTable = oLegacyNoRef;
    std::uint8_t m_uFollowCamera = 1;
    std::uint8_t m_uAttachKind = 0;
    std::uint32_t m_uAttached = oLegacyNoRef; // follow-camera 0, attach kind 1
    float m_afListener[2] = {};
    // Each zone's twelve values in record order (stored in the order 5, 4,
    // 11, 10, 12, 6, 7, 8, 9, 1, 2, 3).
    std::vector<std::array<float, 12>> m_vZones;
    std::uint32_t m_uZoneValue = 0;
    std::vector<oSLegacySoundStreamName> m_vStreams;
    std::int64_t m_iStreamCount = -1; // the streams' unless given
    float m_fDuckLevel = 0.3f;
    float m_fDuckTime = 1.5f;
    std::uint32_t m_uKept = 0;
};
std::vector<std::uint8_t> oLegacySoundManagerData(const oSLegacySoundManagerRecord& a_rManager);
