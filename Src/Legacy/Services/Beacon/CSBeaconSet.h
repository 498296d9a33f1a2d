#pragma once

#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>
#include <vector>

class IKBaseClass;
class IKFile;

// The standard beacon record (8 bytes): position in tenths of a unit and a
// parameter word (kinds 26, 27 and 28 keep two 3-bit initial states in bits
// 0-2 and 3-5).
struct CSBeacon
{
    static constexpr float PositionUnit = 0.1f;
    std::int16_t m_aiPosition[3] = {};
    std::uint16_t m_uParameter = 0;
};
static_assert(sizeof(CSBeacon) == 8);

// What a client holds of a beacon: its record and a word that alone names
// it: bits 0-5 the sector, 6-15 the kluster within the sector, 16-23 the
// kind slot, 24-31 the beacon within its set (255: before the first).
struct CSBeaconHandle
{
    static constexpr std::uint32_t BeforeFirst = 255;

    std::uint8_t* m_pRecord = nullptr;
    std::uint32_t m_uWord = 0;

    // A word naming the set's place, beacon index 255.
    static std::uint32_t Set(int a_iSector, int a_iKluster, int a_iKindSlot)
    {
        return (std::uint32_t(a_iSector) & 63u) | (std::uint32_t(a_iKluster) & 1023u) << 6
               | (std::uint32_t(a_iKindSlot) & 255u) << 16 | BeforeFirst << 24;
    }
    static int SectorOf(std::uint32_t a_uWord) { return int(a_uWord & 63u); }
    static int KlusterOf(std::uint32_t a_uWord) { return int((a_uWord >> 6) & 1023u); }
    static int KindSlotOf(std::uint32_t a_uWord) { return int((a_uWord >> 16) & 255u); }
    static int BeaconOf(std::uint32_t a_uWord) { return int(a_uWord >> 24); }
};

// A packed run of bits, least significant first within each byte. Reads
// past its end answer 0 and writes past it change nothing.
struct CSBeaconBits
{
    std::vector<std::uint8_t> m_vBytes;
    std::uint32_t m_uCount = 0;

    // ceil(n / 8) bytes, cleared.
    void Make(std::uint32_t a_uCount)
    {
        m_vBytes.assign((std::size_t(a_uCount) + 7) / 8, 0);
        m_uCount = a_uCount;
    }
    void Free()
    {
        std::vector<std::uint8_t>().swap(m_vBytes);
        m_uCount = 0;
    }
    bool TestBit(std::uint32_t a_uPosition) const
    {
        return a_uPosition < m_uCount && ((m_vBytes[a_uPosition >> 3] >> (a_uPosition & 7)) & 1u) != 0;
    }
    void WriteBit(std::uint32_t a_uPosition, bool a_bValue)
    {
        if (a_uPosition >= m_uCount)
            return;
        std::uint8_t& ru = m_vBytes[a_uPosition >> 3];
        const std::uint8_t uMask = std::uint8_t(1u << (a_uPosition & 7));
        ru = a_bValue ? std::uint8_t(ru | uMask) : std::uint8_t(ru & ~uMask);
    }
    // A value of up to 32 bits, bit 0 from the lowest position.
    std::uint32_t ReadBits(std::uint32_t a_uPosition, std::uint32_t a_uLength) const
    {
        const std::uint32_t uLength = a_uLength < 32 ? a_uLength : 32;
        const std::uint32_t uFirst = a_uPosition >> 3;
        const std::uint32_t uShift = a_uPosition & 7u;
        const std::uint32_t uBytes = (uShift + uLength + 7) >> 3;
        // Within the run, the bytes that hold the value at once (at most
        // five).
        if (uLength != 0 && a_uPosition < m_uCount && uLength <= m_uCount - a_uPosition
            && std::size_t(uFirst) + uBytes <= m_vBytes.size())
        {
            std::uint64_t uWord = 0;
            if (uShift + uLength <= 16 && std::size_t(uFirst) + 2 <= m_vBytes.size())
                uWord = std::uint64_t(m_vBytes[uFirst]) | std::uint64_t(m_vBytes[uFirst + 1]) << 8;
            else
                for (std::uint32_t i = 0; i < uBytes; ++i)
                    uWord |= std::uint64_t(m_vBytes[uFirst + i]) << (8 * i);
            return std::uint32_t((uWord >> uShift) & ((std::uint64_t(1) << uLength) - 1));
        }
        std::uint32_t uValue = 0;
        for (std::uint32_t i = 0; i < uLength; ++i)
            if (TestBit(a_uPosition + i))
                uValue |= 1u << i;
        return uValue;
    }
    // Bits 0-2 of the value at the position.
    void WriteBits3(std::uint32_t a_uValue, std::uint32_t a_uPosition)
    {
        for (std::uint32_t i = 0; i < 3; ++i)
            WriteBit(a_uPosition + i, ((a_uValue >> i) & 1u) != 0);
    }
    // Bit by bit, from the source position to this buffer's position.
    void CopyBits(std::uint32_t a_uPosition, std::uint32_t a_uLength, const CSBeaconBits& a_rSource,
                  std::uint32_t a_uSourcePosition)
    {
        for (std::uint32_t i = 0; i < a_uLength; ++i)
            WriteBit(a_uPosition + i, a_rSource.TestBit(a_uSourcePosition + i));
    }
};

// One kind's beacons in one kluster: a run of records in the sector's data
// arena and their state bits in the sector's live bits. Query results are
// threaded through the sets' own next links and keys.
//
// Record: beacon count (32 bits), bytes per beacon, state bits per beacon,
// owner parameter, sector index (1 byte each), kluster index (32 bits),
// kind slot (1 byte), bit offset (16 bits); for a count above 0 the owner
// (object reference), 4 bytes skipped, and the beacon data, which the owner
// reads on message 0x1001 into the set's piece of the data arena.
struct CSBeaconSet
{
    CSBeaconSet* m_pNext = nullptr;
    // The next link as the last query wrote it: ended when a query links
    // the set again (Link), when its record is read into it and with the
    // set (its arena freed), so that a walk of a result list standing on
    // the set learns that the list it walks is no longer there
    // (KWalkBeaconSets).
    oCLifeAnchor m_oLink;
    std::uint32_t m_uKey = 0;
    std::uint8_t* m_pData = nullptr;
    std::uint32_t m_uCount = 0;
    std::uint8_t m_uBytesPerBeacon = 0;
    std::uint8_t m_uStateBits = 0;
    std::uint8_t m_uOwnerParameter = 0;
    std::uint8_t m_uSector = 0;
    std::uint32_t m_uKluster = 0;
    std::uint8_t m_uKindSlot = 0;
    std::uint16_t m_uBitOffset = 0;

    // A query threads the set into its result list.
    void Link(CSBeaconSet* a_pNext)
    {
        m_oLink.Invalidate();
        m_pNext = a_pNext;
    }
    int GetSector() const { return m_uSector & 63; }
    int GetKluster() const { return int(m_uKluster & 1023u); }
    // The first record, this set's place and beacon index 255.
    void BeginIteration(CSBeaconHandle& a_rHandle) const
    {
        a_rHandle.m_pRecord = m_pData;
        a_rHandle.m_uWord = CSBeaconHandle::Set(GetSector(), GetKluster(), m_uKindSlot);
    }
    // The word of the set's first beacon; the beacon at walk step n has the
    // word WordAt(n) and, in a set with data, the record at m_pData plus n
    // times the bytes per beacon, as Next answers them.
    std::uint32_t FirstWord() const
    {
        return CSBeaconHandle::Set(GetSector(), GetKluster(), m_uKindSlot) & 0x00FFFFFFu;
    }
    static std::uint32_t WordAt(std::uint32_t a_uFirstWord, std::uint32_t a_uStep)
    {
        return a_uFirstWord | (a_uStep & 255u) << 24;
    }
    // Steps to the next beacon: answers its word and record, then moves the
    // handle's record on by the bytes per beacon.
    std::uint32_t Next(CSBeaconHandle& a_rHandle, std::uint8_t** a_ppData) const
    {
        const std::uint32_t uIndex = ((a_rHandle.m_uWord >> 24) + 1) & 255u;
        a_rHandle.m_uWord = (a_rHandle.m_uWord & 0x00FFFFFFu) | uIndex << 24;
        if (a_ppData)
            *a_ppData = a_rHandle.m_pRecord;
        if (a_rHandle.m_pRecord)
            a_rHandle.m_pRecord += m_uBytesPerBeacon;
        return a_rHandle.m_uWord;
    }
    // The position of the first state bit of a beacon (16 bits, wrapping).
    std::uint32_t StatePosition(int a_iBeacon) const
    {
        return (std::uint32_t(m_uBitOffset) + std::uint32_t(a_iBeacon) * m_uStateBits) & 0xFFFFu;
    }
};

// The state values of one set's beacons, read from the live bits as
// CSBeaconBits::ReadBits at the beacon's StatePosition plus an offset
// would: straight from the bytes where every position of the set lies
// within the bits without wrapping at 16 bits, through ReadBits otherwise.
// Null bits read 0.
class CSBeaconStateReader
{
public:
    CSBeaconStateReader(const CSBeaconSet& a_rSet, const CSBeaconBits* a_pBits)
        : m_rSet(a_rSet), m_pBits(a_pBits), m_uFirst(a_rSet.m_uBitOffset), m_uStride(a_rSet.m_uStateBits),
          m_uCount(a_rSet.m_uCount)
    {
        const std::uint64_t uEnd = std::uint64_t(m_uFirst) + std::uint64_t(m_uCount) * m_uStride;
        if (a_pBits && uEnd <= 0x10000u && uEnd <= a_pBits->m_uCount
            && (uEnd + 7) / 8 <= a_pBits->m_vBytes.size())
            m_pBytes = a_pBits->m_vBytes.data();
    }
    // The value of a_uLength bits (1-8) at a_uOffset within the beacon's
    // state bits.
    std::uint32_t Read(std::uint32_t a_uBeacon, std::uint32_t a_uOffset, std::uint32_t a_uLength) const
    {
        if (m_pBytes && a_uOffset + a_uLength <= m_uStride && a_uBeacon < m_uCount)
        {
            const std::uint32_t uPosition = m_uFirst + a_uBeacon * m_uStride + a_uOffset;
            const std::uint32_t uShift = uPosition & 7u;
            std::uint32_t uWord = m_pBytes[uPosition >> 3];
            // A value that runs into the next byte has its bits there.
            if (uShift + a_uLength > 8)
                uWord |= std::uint32_t(m_pBytes[(uPosition >> 3) + 1]) << 8;
            return (uWord >> uShift) & ((1u << a_uLength) - 1u);
        }
        if (!m_pBits)
            return 0;
        return m_pBits->ReadBits((m_rSet.StatePosition(int(a_uBeacon)) + a_uOffset) & 0xFFFFu, a_uLength);
    }

private:
    const CSBeaconSet& m_rSet;
    const CSBeaconBits* m_pBits;
    const std::uint8_t* m_pBytes = nullptr;
    // The set's bit offset, state bits per beacon and count as it stood.
    std::uint32_t m_uFirst;
    std::uint32_t m_uStride;
    std::uint32_t m_uCount;
};

// The parameter of message 0x1001 (read the set's beacon data from the
// file) and 0x1000 (write it).
struct CSBeaconDataMessage
{
    IKFile* m_pFile = nullptr;
    CSBeaconSet* m_pSet = nullptr;
    std::uint32_t m_uCount = 0;
    CSBeaconHandle m_oHandle;
    std::uint8_t m_uOwnerParameter = 0;
};
