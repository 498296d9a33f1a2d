/*
 * Serves reads and writes at any position through one buffered sector, with the transfers
 * themselves left to the subclass. Read and Write split a request at sector borders; LoadSector
 * brings in the sector a piece needs and first flushes the one it replaces. The position, the file
 * size and the dirty mark are shared by them all, so the size must be right before a flush
 * measures its sector. The text calls and Exists report failure.
 */
#include "Legacy/Core/IKSBufferFile.h"

#include <cstring>
#include <limits>

IKSBufferFile::IKSBufferFile()
{
    m_pSector = new std::uint8_t[SectorSize]();
}

IKSBufferFile::~IKSBufferFile()
{
    // Unsaved bytes are not written here: the subclass with its WriteAt is already destroyed, so
    // Flush must run earlier.
    delete[] m_pSector;
}

bool IKSBufferFile::Exists(const char* a_pPath)
{
    (void)a_pPath;
    return false;
}

void IKSBufferFile::DropSector()
{
    // Index -1 matches no sector, so the next buffered access reads afresh; unsaved bytes are
    // discarded and the file size stays.
    m_iSectorIndex = -1;
    m_iSectorOffset = SectorSize;
    m_bDirty = false;
    m_iPosition = 0;
}

int IKSBufferFile::SectorBytes(int a_iSector) const
{
    // With a file of 2500 bytes, sector 2 holds 2500 - 2048 = 452 bytes and sector 3 holds 0.
    const std::int64_t iLeft = std::int64_t(m_iFileSize) - std::int64_t(a_iSector) * SectorSize;
    return iLeft <= 0 ? 0 : iLeft < SectorSize ? int(iLeft) : SectorSize;
}

int IKSBufferFile::Flush()
{
    if (!m_bDirty || m_iSectorIndex < 0)
        return 0;
    // Only the part inside the file is written, so a partly filled last sector does not pad the
    // file to a multiple of 1024.
    const int iBytes = SectorBytes(m_iSectorIndex);
    m_bDirty = false;
    return WriteAt(m_pSector, m_iSectorIndex * SectorSize, iBytes) == iBytes ? 0 : -1;
}

bool IKSBufferFile::LoadSector(int a_iSector)
{
    if (m_iSectorIndex == a_iSector)
        return true;
    if (Flush() != 0)
        return false;
    std::memset(m_pSector, 0, SectorSize);
    const int iBytes = SectorBytes(a_iSector);
    // The old contents are gone by now; without this a failed read would leave the buffer passing
    // for the former sector.
    m_iSectorIndex = -1;
    if (iBytes > 0 && ReadAt(m_pSector, a_iSector * SectorSize, iBytes) != iBytes)
        return false;
    m_iSectorIndex = a_iSector;
    return true;
}

int IKSBufferFile::Read(void* a_pBuffer, int a_iCount)
{
    if (!a_pBuffer || a_iCount <= 0)
        return 0;
    // Keeps the count asked for, before the cut at the file's end, because NoteRead takes both it
    // and the bytes delivered.
    const int iWanted = a_iCount;
    if (a_iCount > m_iFileSize - m_iPosition)
        a_iCount = m_iFileSize - m_iPosition;
    std::uint8_t* pOut = static_cast<std::uint8_t*>(a_pBuffer);
    int iDone = 0;
    while (iDone < a_iCount)
    {
        const int iSector = m_iPosition / SectorSize, iOffset = m_iPosition % SectorSize;
        const int iLeft = a_iCount - iDone;
        // A sector already in the buffer may hold newer bytes than the file, so it is copied from
        // there. Reading 2500 bytes from position 1024 into an aligned buffer, with neither sector
        // 1 nor 2 buffered, takes both directly and the last 452 bytes through the buffer.
        if (iOffset == 0 && iLeft >= SectorSize && reinterpret_cast<std::uintptr_t>(pOut + iDone) % TransferAlignment == 0
            && m_iSectorIndex != iSector)
        {
            if (ReadAt(pOut + iDone, iSector * SectorSize, SectorSize) != SectorSize)
                break;
            iDone += SectorSize;
            m_iPosition += SectorSize;
            continue;
        }
        if (!LoadSector(iSector))
            break;
        int iChunk = SectorBytes(iSector) - iOffset;
        if (iChunk > iLeft)
            iChunk = iLeft;
        std::memcpy(pOut + iDone, m_pSector + iOffset, std::size_t(iChunk));
        iDone += iChunk;
        m_iPosition += iChunk;
        m_iSectorOffset = m_iPosition - iSector * SectorSize;
    }
    NoteRead(iWanted, iDone);
    return iDone;
}

int IKSBufferFile::Write(const void* a_pBuffer, int a_iCount)
{
    if (!a_pBuffer || a_iCount <= 0 || std::int64_t(m_iPosition) + a_iCount > std::numeric_limits<int>::max())
        return 0;
    const std::uint8_t* pIn = static_cast<const std::uint8_t*>(a_pBuffer);
    int iDone = 0;
    while (iDone < a_iCount)
    {
        const int iSector = m_iPosition / SectorSize, iOffset = m_iPosition % SectorSize;
        const int iLeft = a_iCount - iDone;
        if (iOffset == 0 && iLeft >= SectorSize && reinterpret_cast<std::uintptr_t>(pIn + iDone) % TransferAlignment == 0)
        {
            // The buffered copy is about to be outdated. All its bytes are replaced, so dropping
            // unsaved ones loses nothing, while a later flush of them would overwrite the new
            // data.
            if (m_iSectorIndex == iSector)
            {
                m_iSectorIndex = -1;
                m_bDirty = false;
            }
            if (WriteAt(pIn + iDone, iSector * SectorSize, SectorSize) != SectorSize)
                return 0;
            iDone += SectorSize;
            m_iPosition += SectorSize;
        }
        else
        {
            if (!LoadSector(iSector))
                return 0;
            // The full sector is available, not just SectorBytes, since a write may extend the
            // file.
            int iChunk = SectorSize - iOffset;
            if (iChunk > iLeft)
                iChunk = iLeft;
            std::memcpy(m_pSector + iOffset, pIn + iDone, std::size_t(iChunk));
            m_bDirty = true;
            iDone += iChunk;
            m_iPosition += iChunk;
            m_iSectorOffset = m_iPosition - iSector * SectorSize;
        }
        // Done on each pass, because the next LoadSector may flush this sector, and an old size
        // would cut off the bytes just added.
        if (m_iPosition > m_iFileSize)
            m_iFileSize = m_iPosition;
    }
    return iDone;
}

int IKSBufferFile::Seek(int a_iOffset, int a_iOrigin)
{
    std::int64_t iTarget = 0;
    switch (a_iOrigin)
    {
    case 0: iTarget = a_iOffset; break;
    case 1: iTarget = std::int64_t(m_iPosition) + a_iOffset; break;
    // The offset counts backwards here: 10 in a file of 100 bytes leads to position 90.
    case 2: iTarget = std::int64_t(m_iFileSize) - a_iOffset; break;
    default: return -1;
    }
    if (iTarget < 0 || iTarget > m_iFileSize)
        return -1;
    const int iSector = int(iTarget / SectorSize);
    if (m_iSectorIndex >= 0 && iSector != m_iSectorIndex && Flush() != 0)
        return -1;
    m_iPosition = int(iTarget);
    m_iSectorOffset = m_iPosition - iSector * SectorSize;
    return 0;
}

char* IKSBufferFile::GetString(char* a_pBuffer, int a_iSize)
{
    (void)a_pBuffer;
    (void)a_iSize;
    return nullptr;
}

int IKSBufferFile::PutString(const char* a_pText)
{
    (void)a_pText;
    return -1;
}

int IKSBufferFile::VPrintf(const char* a_pFormat, va_list a_Args)
{
    (void)a_pFormat;
    (void)a_Args;
    return -1;
}
