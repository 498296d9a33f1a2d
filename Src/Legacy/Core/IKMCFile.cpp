/*
 * Cuts a stream of bytes into checked blocks on a raw card file and joins them again. One buffer,
 * m_pBlock, holds the block being worked on: Read and Write copy through it and go on to the next
 * block at its end, while SeekData exchanges it for another. A writer that leaves the growing tail
 * parks it in m_pTail until it returns or Finish puts it into the image. m_aHeader carries the
 * block count and data length in memory until Close, which runs Finish before the raw file is
 * closed.
 */
#include "Legacy/Core/IKMCFile.h"

#include "Legacy/Core/CFileIOManager.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CMCManager.h"

#include <cstring>
#include <limits>

namespace
{
// The four bytes beyond the payload hold the CRC, so ReadBlock fetches both in one read and
// WriteBlock appends it in place.
constexpr int s_iMcBufferSize = IKMCFile::BlockPayload + 4;

// Put together from single bytes, so the result does not depend on the host's byte order: 4D 43 53
// 56 gives 0x5653434D, the magic.
std::uint32_t McReadWord(const std::uint8_t* a_pBytes)
{
    return std::uint32_t(a_pBytes[0]) | std::uint32_t(a_pBytes[1]) << 8 | std::uint32_t(a_pBytes[2]) << 16
           | std::uint32_t(a_pBytes[3]) << 24;
}

void McWriteWord(std::uint8_t* a_pBytes, std::uint32_t a_uWord)
{
    for (int i = 0; i < 4; ++i)
        a_pBytes[i] = std::uint8_t(a_uWord >> (8 * i));
}
} // namespace

IKMCFile::IKMCFile()
{
    if (CFileIOManager* pManager = oGetLegacyFileIOManager())
        m_pCardManager = pManager->GetCardManager();
    m_pTail = new std::uint8_t[s_iMcBufferSize]();
    m_pBlock = new std::uint8_t[s_iMcBufferSize]();
    // A virtual call in a constructor runs this class's version; a subclass's override is not
    // reached here.
    InitCrcTable();
}

// Frees the buffers only. The raw operations belong to the subclass, whose part is already
// destroyed here, so a written image has to be closed earlier.
IKMCFile::~IKMCFile()
{
    delete[] m_pTail;
    delete[] m_pBlock;
}

// Entry i is what the byte i leaves in the register after eight shifts. For i = 1 the bit reaches
// the top after seven shifts and the eighth gives 0x04C11DB7.
void IKMCFile::InitCrcTable()
{
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        std::uint32_t uValue = i << 24;
        for (int iBit = 0; iBit < 8; ++iBit)
            uValue = (uValue & 0x80000000u) ? (uValue << 1) ^ 0x04C11DB7u : uValue << 1;
        m_aCrcTable[i] = uValue;
    }
}

// A count of 0 gives 0, the complement of the preset, so an empty block is stored as eight zero
// bytes.
std::uint32_t IKMCFile::ComputeCrc(const void* a_pBytes, std::uint32_t a_uCount) const
{
    const std::uint8_t* pBytes = static_cast<const std::uint8_t*>(a_pBytes);
    std::uint32_t uCrc = 0xFFFFFFFFu;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        uCrc = (uCrc << 8) ^ m_aCrcTable[(uCrc >> 24) ^ pBytes[i]];
    return ~uCrc;
}

// Skips the header, the blocks before and the block's own length word: data offset 600 is byte 74
// of block 2, so 12 + 2 * 271 + 4 + 74 = 632.
std::int64_t IKMCFile::DataPosToDevice(std::uint32_t a_uDataOffset) const
{
    return HeaderSize + std::int64_t(BlockSize) * (a_uDataOffset / BlockPayload) + 4 + a_uDataOffset % BlockPayload;
}

// The way back from DataPosToDevice: 632 gives 600. A position in a length word counts as the
// block's first byte, one in a CRC as the end of its payload, one in the header as 0.
std::int64_t IKMCFile::DevicePosToData(std::int64_t a_iImageOffset) const
{
    if (a_iImageOffset < HeaderSize)
        return 0;
    const std::int64_t iBlock = (a_iImageOffset - HeaderSize) / BlockSize;
    std::int64_t iWithin = (a_iImageOffset - HeaderSize) % BlockSize - 4;
    iWithin = iWithin < 0 ? 0 : iWithin > BlockPayload ? BlockPayload : iWithin;
    return iBlock * BlockPayload + iWithin;
}

// The position of the length word: 554 for data offset 600.
std::int64_t IKMCFile::BlockStartToDevice(std::uint32_t a_uDataOffset) const
{
    return HeaderSize + std::int64_t(BlockSize) * (a_uDataOffset / BlockPayload);
}

std::int64_t IKMCFile::DeviceToBlockStart(std::int64_t a_iImageOffset) const
{
    return a_iImageOffset < HeaderSize ? 0 : (a_iImageOffset - HeaderSize) / BlockSize * BlockPayload;
}

void IKMCFile::ResetState()
{
    m_uPosition = 0;
    m_iBlockOffset = 0;
    m_iBlockLength = 0;
    m_iTailLength = 0;
    m_bTailSaved = false;
}

bool IKMCFile::OpenDevice(const char* a_pName, int a_iMode, int a_iSize)
{
    switch (a_iMode)
    {
    case 0:
    case 4: m_iMcAccess = 1; break;
    case 1:
    case 5: m_iMcAccess = 2; break;
    case 2:
    case 6: m_iMcAccess = 3; break;
    default: m_iMcAccess = 0; return false;
    }
    if (!RawOpen(a_pName, m_iMcAccess, a_iSize))
    {
        m_iMcAccess = 0;
        return false;
    }
    ResetState();
    std::uint8_t aHeader[HeaderSize] = {};
    auto WriteHeader = [&]()
    {
        // For a new image m_aHeader is still all zero, magic included. Only Finish stores the
        // magic, so an image that was never finished is refused when it is opened for reading.
        for (int i = 0; i < 3; ++i)
            McWriteWord(aHeader + 4 * i, m_aHeader[i]);
        return RawWrite(aHeader, HeaderSize) == HeaderSize;
    };
    bool bCheck = true;
    if (m_iMcAccess == 2)
    {
        bCheck = false;
        if (!WriteHeader())
        {
            DeviceClose();
            m_iMcAccess = 0;
            return false;
        }
    }
    else
    {
        const int iRead = RawRead(aHeader, HeaderSize);
        // Only read and write access takes a short header as no image yet. The seek undoes what
        // the read moved; after the header the raw position is 12, the first block's start.
        if (iRead != HeaderSize && m_iMcAccess == 3)
        {
            bCheck = false;
            std::memset(aHeader, 0, sizeof aHeader);
            if (RawSeek(0, 0) != 0 || !WriteHeader())
            {
                DeviceClose();
                m_iMcAccess = 0;
                return false;
            }
        }
    }
    if (bCheck)
    {
        if (McReadWord(aHeader) != Magic)
        {
            DeviceClose();
            m_iMcAccess = 0;
            return false;
        }
        for (int i = 0; i < 3; ++i)
            m_aHeader[i] = McReadWord(aHeader + 4 * i);
    }
    return true;
}

bool IKMCFile::Exists(const char* a_pPath)
{
    (void)a_pPath;
    return false;
}

// An unreadable block and an intact empty one both return 0; the CRC flag tells them apart.
int IKMCFile::ReadBlock(std::uint8_t* a_pBuffer, bool* a_pbCrcMatches)
{
    if (a_pbCrcMatches)
        *a_pbCrcMatches = false;
    std::uint8_t aLength[4];
    if (RawRead(aLength, 4) != 4)
        return 0;
    const std::uint32_t uLength = McReadWord(aLength);
    // The length is checked before the payload is read, since the buffer has no room for more than
    // 263 bytes and the CRC.
    if (uLength > std::uint32_t(BlockPayload) || RawRead(a_pBuffer, int(uLength) + 4) != int(uLength) + 4)
        return 0;
    if (a_pbCrcMatches)
        *a_pbCrcMatches = McReadWord(a_pBuffer + uLength) == ComputeCrc(a_pBuffer, uLength);
    m_iBlockOffset = 0;
    return int(uLength);
}

int IKMCFile::WriteBlock(std::uint8_t* a_pBuffer, int a_iCount)
{
    McWriteWord(a_pBuffer + a_iCount, ComputeCrc(a_pBuffer, std::uint32_t(a_iCount)));
    std::uint8_t aLength[4];
    McWriteWord(aLength, std::uint32_t(a_iCount));
    if (RawWrite(aLength, 4) != 4 || RawWrite(a_pBuffer, a_iCount + 4) != a_iCount + 4)
        return 0;
    // Write has moved the position past a block it filled, so a new one is counted: position 263
    // gives 1 against a count of 0. Rewriting an earlier block leaves the count alone.
    if (m_aHeader[1] < m_uPosition / BlockPayload)
        ++m_aHeader[1];
    return a_iCount;
}

bool IKMCFile::LoadNextBlock(std::uint32_t a_uBlock)
{
    bool bMatch = false;
    const int iLength = ReadBlock(m_pBlock, &bMatch);
    if (!bMatch || iLength == 0)
        return false;
    // A block whose length is not the one the header gives it (263, or the
    // rest of the data for the tail) is damaged too: positions past its end
    // would point outside it.
    const std::uint64_t uFull = std::uint64_t(m_aHeader[1]) * BlockPayload;
    // With 2 full blocks and 600 bytes of data, blocks 0 and 1 must hold 263 bytes and block 2
    // exactly 74; block 3 gets a value no length can equal.
    const std::uint64_t uExpected = a_uBlock < m_aHeader[1]                           ? std::uint64_t(BlockPayload)
                                    : a_uBlock == m_aHeader[1] && m_aHeader[2] >= uFull ? m_aHeader[2] - uFull
                                                                                        : ~std::uint64_t(0);
    if (std::uint64_t(iLength) != uExpected)
        return false;
    m_iBlockLength = iLength;
    return true;
}

// Leaves the raw position behind the block, so a caller that will write the block back has to seek
// to its start again.
bool IKMCFile::LoadBlockAt(std::uint32_t a_uBlock)
{
    if (RawSeek(BlockStartToDevice(a_uBlock * std::uint32_t(BlockPayload)), 0) != 0)
        return false;
    return LoadNextBlock(a_uBlock);
}

bool IKMCFile::TakeTailBlock()
{
    // The parked tail may hold bytes the image does not have yet, so it comes before the image's
    // copy.
    if (m_bTailSaved)
    {
        std::memcpy(m_pBlock, m_pTail, std::size_t(m_iTailLength));
        m_iBlockLength = m_iTailLength;
        return true;
    }
    m_iBlockLength = 0;
    // An image opened with its data holds its tail only in the image: read
    // it, or writing on would start the tail afresh and lose its bytes.
    if (m_aHeader[2] <= m_aHeader[1] * std::uint32_t(BlockPayload))
        return true;
    if (!LoadBlockAt(m_aHeader[1]))
        return false;
    m_bTailSaved = true;
    return true;
}

int IKMCFile::Read(void* a_pBuffer, int a_iCount)
{
    if (!a_pBuffer || a_iCount <= 0)
        return 0;
    std::uint8_t* pOut = static_cast<std::uint8_t*>(a_pBuffer);
    int iLeft = a_iCount;
    while (iLeft > 0)
    {
        if (m_iBlockLength == 0 || m_iBlockOffset == m_iBlockLength)
        {
            // Loads from wherever the raw position stands, which works because blocks follow each
            // other without gaps. Reading 30 bytes at 250 takes 13 from block 0 and 17 from block
            // 1.
            if (!LoadNextBlock(m_uPosition / BlockPayload))
            {
                // Chunks copied before the failure stay in the caller's buffer and the position
                // stays advanced, although the result is 0.
                MarkShortRead();
                return 0;
            }
        }
        if (m_iBlockOffset > m_iBlockLength)
        {
            MarkShortRead();
            return 0;
        }
        const int iAvailable = m_iBlockLength - m_iBlockOffset;
        const int iChunk = iLeft < iAvailable ? iLeft : iAvailable;
        std::memcpy(pOut, m_pBlock + m_iBlockOffset, std::size_t(iChunk));
        pOut += iChunk;
        iLeft -= iChunk;
        m_iBlockOffset += iChunk;
        m_uPosition += std::uint32_t(iChunk);
    }
    return a_iCount;
}

int IKMCFile::Write(const void* a_pBuffer, int a_iCount)
{
    if (!a_pBuffer || a_iCount <= 0 || !IsWritable())
        return 0;
    // Tell and GetSize answer an int, so the data may not grow beyond its range.
    if (std::uint64_t(m_uPosition) + std::uint64_t(a_iCount) > std::numeric_limits<std::int32_t>::max())
        return 0;
    if (m_iBlockLength == 0)
    {
        // Nothing loaded yet (just opened): the block under the position is
        // taken from the image first, so that bytes around the written ones
        // are kept.
        const std::uint32_t uBlock = m_uPosition / BlockPayload;
        const std::int64_t iStart = BlockStartToDevice(m_uPosition);
        if (uBlock < m_aHeader[1] && (!LoadBlockAt(uBlock) || RawSeek(iStart, 0) != 0))
            return 0;
        if (uBlock == m_aHeader[1] && (!TakeTailBlock() || RawSeek(iStart, 0) != 0))
            return 0;
    }
    const std::uint8_t* pIn = static_cast<const std::uint8_t*>(a_pBuffer);
    int iLeft = a_iCount;
    for (;;)
    {
        const int iRoom = BlockPayload - m_iBlockOffset;
        // Strictly less: a block filled to exactly 263 bytes is written out below, which keeps the
        // tail at 262 bytes or fewer.
        if (iLeft < iRoom)
        {
            std::memcpy(m_pBlock + m_iBlockOffset, pIn, std::size_t(iLeft));
            m_iBlockOffset += iLeft;
            // Overwriting inside a longer block keeps its length; only bytes past its end extend
            // it.
            if (m_iBlockLength < m_iBlockOffset)
                m_iBlockLength = m_iBlockOffset;
            m_uPosition += std::uint32_t(iLeft);
            break;
        }
        std::memcpy(m_pBlock + m_iBlockOffset, pIn, std::size_t(iRoom));
        pIn += iRoom;
        iLeft -= iRoom;
        // Has to come before WriteBlock, which compares the position with the block count to see
        // whether the block is new.
        m_uPosition += std::uint32_t(iRoom);
        m_iBlockLength = BlockPayload;
        if (WriteBlock(m_pBlock, BlockPayload) != BlockPayload)
            return 0;
        m_iBlockOffset = 0;
        const std::uint32_t uNext = m_uPosition / BlockPayload;
        if (uNext < m_aHeader[1])
        {
            // An existing block is rewritten in place.
            const std::int64_t iStart = BlockStartToDevice(m_uPosition);
            // Loading moves the raw position past the block; the second seek returns to its start,
            // where the changed block will be written.
            if (RawSeek(iStart, 0) != 0 || !LoadNextBlock(uNext) || RawSeek(iStart, 0) != 0)
                return 0;
        }
        else if (uNext == m_aHeader[1])
        {
            if (!TakeTailBlock() || RawSeek(BlockStartToDevice(m_uPosition), 0) != 0)
                return 0;
        }
        else
            m_iBlockLength = 0;
    }
    // Only the tail changes the data length. Writing 300 bytes to a new image fills block 0 and
    // leaves 37 in the tail: 37 + 263 * 1 = 300.
    if (m_uPosition / BlockPayload == m_aHeader[1])
    {
        m_bTailSaved = m_iBlockLength != 0;
        m_aHeader[2] = std::uint32_t(m_iBlockLength) + std::uint32_t(BlockPayload) * m_aHeader[1];
    }
    return a_iCount;
}

bool IKMCFile::SeekData(std::int64_t a_iDataOffset)
{
    if (a_iDataOffset < 0 || a_iDataOffset > std::int64_t(m_aHeader[2]))
        return false;
    const std::uint32_t uOffset = std::uint32_t(a_iDataOffset);
    const std::uint32_t uCurrentBlock = m_uPosition / BlockPayload, uTargetBlock = uOffset / BlockPayload;
    if (uCurrentBlock == uTargetBlock)
    {
        // After 263 bytes are read the buffer still holds block 0 while the position is already in
        // block 1, so seeking on to 300 has to load block 1 first.
        if (uOffset > m_uPosition && m_iBlockOffset == m_iBlockLength)
        {
            const std::int64_t iStart = BlockStartToDevice(uOffset);
            if (!LoadNextBlock(uCurrentBlock) || (IsWritable() && RawSeek(iStart, 0) != 0))
                return false;
        }
    }
    else
    {
        if (uCurrentBlock == m_aHeader[1])
        {
            // The tail is parked, not written, because later writes may still extend it.
            if (IsWritable() && m_bTailSaved)
            {
                std::memcpy(m_pTail, m_pBlock, std::size_t(m_iBlockLength));
                m_iTailLength = m_iBlockLength;
            }
            if (!LoadBlockAt(uTargetBlock))
                return false;
        }
        else
        {
            // A block that was never loaded (length 0) is not written back:
            // that would put an empty block over the image's own.
            if (IsWritable() && m_iBlockLength != 0 && WriteBlock(m_pBlock, m_iBlockLength) != m_iBlockLength)
                return false;
            if (IsWritable() && uTargetBlock == m_aHeader[1])
            {
                if (!TakeTailBlock())
                    return false;
            }
            else if (!LoadBlockAt(uTargetBlock))
                return false;
        }
        if (IsWritable() && RawSeek(BlockStartToDevice(uOffset), 0) != 0)
            return false;
    }
    // Set last, so a seek that fails on a block leaves m_uPosition as it was.
    m_uPosition = uOffset;
    m_iBlockOffset = int(uOffset % BlockPayload);
    return true;
}

int IKMCFile::Seek(int a_iOffset, int a_iOrigin)
{
    std::int64_t iTarget = a_iOffset;
    if (a_iOrigin == 1)
        iTarget += m_uPosition;
    else if (a_iOrigin == 2)
        iTarget += m_aHeader[2];
    return SeekData(iTarget) ? 0 : -1;
}

int IKMCFile::Finish()
{
    if (!IsWritable())
        return 0;
    // The tail block is always written (even empty); a full block only when
    // it was loaded.
    const bool bAtTail = m_uPosition / BlockPayload == m_aHeader[1];
    if ((bAtTail || m_iBlockLength != 0) && WriteBlock(m_pBlock, m_iBlockLength) != m_iBlockLength)
        return -1;
    // The position is in a full block, so the tail in memory is the parked one. A tail that was
    // never taken into memory stays in the image as it is.
    if (m_aHeader[1] != m_uPosition / BlockPayload && m_bTailSaved)
    {
        if (RawSeek(BlockStartToDevice(m_aHeader[1] * std::uint32_t(BlockPayload)), 0) != 0
            || WriteBlock(m_pTail, m_iTailLength) != m_iTailLength)
            return -1;
    }
    // The header goes out after the blocks, so its count and length are stored only once the block
    // writes above have succeeded.
    m_aHeader[0] = Magic;
    std::uint8_t aHeader[HeaderSize];
    for (int i = 0; i < 3; ++i)
        McWriteWord(aHeader + 4 * i, m_aHeader[i]);
    if (RawSeek(0, 0) != 0 || RawWrite(aHeader, HeaderSize) != HeaderSize)
        return -1;
    return 0;
}

int IKMCFile::Close()
{
    // Comes before DeviceClose because it still writes through the raw file.
    Finish();
    const int iResult = DeviceClose();
    ResetState();
    // ResetState leaves the header alone, and OpenDevice writes these values into a new image, so
    // old counts must not remain.
    m_aHeader[0] = m_aHeader[1] = m_aHeader[2] = 0;
    m_iMcAccess = 0;
    return iResult;
}

char* IKMCFile::GetString(char* a_pBuffer, int a_iSize)
{
    if (!a_pBuffer || a_iSize <= 0)
        return nullptr;
    for (int i = 0; i < a_iSize; ++i)
    {
        char cByte = 0;
        if (Read(&cByte, 1) != 1)
        {
            a_pBuffer[i < a_iSize ? i : a_iSize - 1] = 0;
            return nullptr;
        }
        a_pBuffer[i] = cByte;
        if (cByte == 0)
            return a_pBuffer;
    }
    // The last byte read gives way to the terminator: "abc" with a size of 3 becomes "ab", and the
    // position has still moved by 3.
    a_pBuffer[a_iSize - 1] = 0;
    return nullptr;
}

int IKMCFile::PutString(const char* a_pText)
{
    if (!a_pText)
        return 0;
    const std::size_t uLength = std::strlen(a_pText) + 1;
    if (uLength > std::size_t(std::numeric_limits<int>::max()))
        return 0;
    return Write(a_pText, int(uLength));
}

int IKMCFile::VPrintf(const char* a_pFormat, va_list a_Args)
{
    (void)a_pFormat;
    (void)a_Args;
    return 0;
}

// Checks the header stored in the image, not m_aHeader, and reads through m_pBlock, so the block
// loaded before is lost.
bool IKMCFile::IsValid()
{
    std::uint8_t aHeader[HeaderSize];
    if (RawSeek(0, 0) != 0 || RawRead(aHeader, HeaderSize) != HeaderSize || McReadWord(aHeader) != Magic)
        return false;
    const std::uint64_t uCount = McReadWord(aHeader + 4), uLength = McReadWord(aHeader + 8);
    // The rest beyond the full blocks must fit a tail: 2 blocks allow 526 to 788 bytes.
    if (uLength < uCount * BlockPayload || uLength > uCount * BlockPayload + BlockPayload - 1)
        return false;
    bool bMatch = false;
    for (std::uint64_t i = 0; i < uCount; ++i)
        if (ReadBlock(m_pBlock, &bMatch) != BlockPayload || !bMatch)
            return false;
    const int iTail = int(uLength - uCount * BlockPayload);
    // The tail is read by hand because ReadBlock's 0 for an empty tail could also mean a failed
    // read.
    std::uint8_t aLength[4];
    if (RawRead(aLength, 4) != 4 || McReadWord(aLength) != std::uint32_t(iTail)
        || RawRead(m_pBlock, iTail + 4) != iTail + 4 || McReadWord(m_pBlock + iTail) != ComputeCrc(m_pBlock, std::uint32_t(iTail)))
        return false;
    // Back to the first block with nothing loaded, so reading starts over.
    std::memset(m_pBlock, 0, s_iMcBufferSize);
    m_uPosition = 0;
    m_iBlockOffset = 0;
    m_iBlockLength = 0;
    if (RawSeek(HeaderSize, 0) != 0)
        return false;
    // Position and target are both 0 here, so this loads nothing; the first Read fetches block 0
    // from raw position 12.
    return SeekData(0);
}
