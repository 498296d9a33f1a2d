#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Object data (kind 0) of the legacy beacon service (1, 11) and of beacon
// klusters (12, 73).

struct oSLegacyBeaconKind
{
    std::uint8_t m_uSlot = 0;
    std::uint8_t m_uKindId = 0;
    std::uint8_t m_uKeepsState = 0;
    std::uint32_t m_uOwner = 0xFFFFFFFFu;
    std::array<std::uint8_t, 2> m_auSpare = {};
};

// A sector's record: the sizes of the arenas its klusters are carved from,
// its live state bits (the bit count and ceil(count / 8) bytes, padded with
// zeros when shorter) and its klusters by index (object references).
struct oSLegacyBeaconSector
{
    std::uint32_t m_uSetCount = 0;
    std::uint32_t m_uTableBytes = 0;
    std::uint32_t m_uDataBytes = 0;
    std::uint32_t m_uBitCount = 0;
    std::vector<std::uint8_t> m_vBits;
    std::vector<std::uint32_t> m_vKlusters;
};

struct oSLegacyBeaconServiceRecord
{
    std::uint8_t m_uMinimumCycle = 0;
    std::vector<oSLegacyBeaconKind> m_vKinds;
    // In sector order; written from the last sector to the first.
    std::vector<oSLegacyBeaconSector> m_vSectors;
};
std::vector<std::uint8_t> oLegacyBeaconServiceData(const oSLegacyBeaconServiceRecord& a_rService);

// A set of beacons: for a count above 0 the owner reference, the skipped
// word and the beacon data (count * bytes per beacon bytes, which the owner
// reads) follow.
struct oSLegacyBeaconSetRecord
{
    std::uint32_t m_uCount = 0;
    std::uint8_t m_uBytesPerBeacon = 8;
    std::uint8_t m_uStateBits = 0;
    std::uint8_t m_uOwnerParameter = 0;
    std::uint8_t m_uSector = 0;
    std::uint32_t m_uKluster = 0;
    std::uint8_t m_uKindSlot = 0;
    std::uint16_t m_uBitOffset = 0;
    std::uint32_t m_uOwner = 0xFFFFFFFFu;
    std::uint32_t m_uSkipped = 0;
    std::vector<std::uint8_t> m_vData;
};

// Standard 8-byte beacon records: positions in tenths of a unit and the
// parameter word.
struct oSLegacyBeacon
{
    std::array<std::int16_t, 3> m_aiPosition = {};
    std::uint16_t m_uParameter = 0;
};
std::vector<std::uint8_t> oLegacyBeaconRecords(const std::vector<oSLegacyBeacon>& a_rBeacons);

// A kluster: one entry per kind slot (a set, or none); the set count
// written is the number of sets unless given.
struct oSLegacyBeaconKlusterRecord
{
    std::uint32_t m_uNext = 0xFFFFFFFFu;
    std::array<float, 3> m_afCentre = {};
    float m_fRadius = 1.0f;
    float m_fSpare = 0.0f;
    std::vector<std::optional<oSLegacyBeaconSetRecord>> m_vSlots;
    std::optional<std::uint16_t> m_uSetCount;
};
std::vector<std::uint8_t> oLegacyBeaconKlusterData(const oSLegacyBeaconKlusterRecord& a_rKluster);

// The arena sizes a sector's record declares for these klusters.
void oLegacyBeaconSizeSector(oSLegacyBeaconSector& a_rSector,
                             const std::vector<oSLegacyBeaconKlusterRecord>& a_rKlusters);
