/*
 * Holds a byte buffer on the heap and moves it to and from a length-prefixed record in a file.
 * Reading goes through ReadStored, which checks the header before it touches the buffer and takes
 * storage from Init when there is none. A null m_pData marks a record without data, and
 * m_uNotOwned decides whether the pointer may be freed or replaced.
 */
#include "Legacy/Core/CFileInMem.h"

#include "Legacy/Core/IKFile.h"

#include <cstdlib>
#include <cstring>
#include <limits>

// Pointer and sizes are a snapshot: once the original grows, replaces or frees its buffer, the
// copy's pointer may be stale and must not be used.
CFileInMem::CFileInMem(const CFileInMem& a_rOther)
    : m_pData(a_rOther.m_pData), m_iGranularity(a_rOther.m_iGranularity), m_iCapacity(a_rOther.m_iCapacity),
      m_iUsed(a_rOther.m_iUsed), m_uNotOwned(1)
{
}

CFileInMem::~CFileInMem()
{
    Free();
}

std::int64_t CFileInMem::RoundedCapacity(std::int64_t a_iSize, int a_iGranularity)
{
    std::int64_t iRounded = a_iSize;
    // For size 21 and granularity 10 this gives (21 + 9) / 10 * 10 = 30, while 20 stays 20.
    if (a_iGranularity > 0)
        iRounded = (a_iSize + a_iGranularity - 1) / a_iGranularity * a_iGranularity;
    return iRounded > std::numeric_limits<int>::max() ? -1 : iRounded;
}

bool CFileInMem::Init(int a_iCapacity, int a_iGranularity)
{
    // Must come before m_uNotOwned is cleared, as Free reads it to decide whether the old pointer
    // may be freed.
    Free();
    m_iGranularity = a_iGranularity;
    m_iUsed = 0;
    m_uNotOwned = 0;
    m_iCapacity = a_iCapacity > 10 ? a_iCapacity : 10;
    m_pData = static_cast<std::uint8_t*>(std::calloc(std::size_t(m_iCapacity), 1));
    if (!m_pData)
        m_iCapacity = 0;
    return m_pData != nullptr;
}

bool CFileInMem::Reserve(int a_iSize)
{
    if (a_iSize <= m_iCapacity && m_pData)
        return true;
    if (m_uNotOwned)
        return false;
    const std::int64_t iCapacity = RoundedCapacity(a_iSize, m_iGranularity);
    if (iCapacity < 0)
        return false;
    // At least one byte is asked for, since realloc with size 0 may answer null. The result gets
    // its own pointer because the old block stays valid when growing fails.
    void* pGrown = std::realloc(m_pData, std::size_t(iCapacity > 0 ? iCapacity : 1));
    if (!pGrown)
        return false;
    m_pData = static_cast<std::uint8_t*>(pGrown);
    if (iCapacity > m_iCapacity)
        std::memset(m_pData + m_iCapacity, 0, std::size_t(iCapacity - m_iCapacity));
    m_iCapacity = int(iCapacity);
    return true;
}

void CFileInMem::Free()
{
    if (!m_uNotOwned)
        std::free(m_pData);
    m_pData = nullptr;
}

int CFileInMem::ReadFrom(IKFile* a_pFile, int a_iGranularity)
{
    int iLength = 0;
    return ReadStored(a_pFile, a_iGranularity, &iLength) ? iLength : 0;
}

// Success is answered apart from the length, so that CreateFromFile can tell a stored empty record
// from a failed read.
bool CFileInMem::ReadStored(IKFile* a_pFile, int a_iGranularity, int* a_piLength)
{
    *a_piLength = 0;
    if (!a_pFile)
        return false;
    std::int32_t iLength = 0;
    if (a_pFile->ReadValues(&iLength, 4, 1) != 4 || iLength < 0)
        return false; // -1: no record; below -1: refused
    std::uint8_t uFlag = 0;
    if (a_pFile->ReadValues(&uFlag, 1, 1) != 1)
        return false;
    if (uFlag != 0)
    {
        *a_piLength = iLength;
        return true;
    }
    if (a_pFile->BytesLeft() < iLength)
        return false;

    if (!m_pData)
    {
        if (!Init(iLength, a_iGranularity))
            return false;
    }
    else if (m_iCapacity - m_iUsed < iLength || m_iCapacity < RoundedCapacity(iLength, a_iGranularity))
    {
        if (m_uNotOwned)
        {
            if (m_iCapacity - m_iUsed < iLength)
                return false;
        }
        else
        {
            // Rounded before Free, so a length that rounds past the int range leaves the old
            // content in place.
            const std::int64_t iCapacity = RoundedCapacity(iLength, a_iGranularity);
            if (iCapacity < 0)
                return false;
            Free();
            m_iGranularity = a_iGranularity;
            m_iUsed = 0;
            m_iCapacity = int(iCapacity > 0 ? iCapacity : 0);
            m_pData = static_cast<std::uint8_t*>(std::calloc(std::size_t(iCapacity > 0 ? iCapacity : 1), 1));
            if (!m_pData)
            {
                m_iCapacity = 0;
                return false;
            }
        }
    }
    // A short read leaves m_iUsed alone, so the bytes that did arrive stay outside the used part.
    if (iLength > 0 && a_pFile->Read(m_pData + m_iUsed, iLength) != iLength)
        return false;
    m_iUsed += iLength;
    *a_piLength = iLength;
    return true;
}

int CFileInMem::WriteTo(const CFileInMem* a_pRecord, IKFile* a_pFile)
{
    if (!a_pFile)
        return 0;
    if (!a_pRecord)
    {
        const std::int32_t iNone = -1;
        a_pFile->Write(&iNone, 4);
        return 0;
    }
    if (!a_pRecord->m_pData)
        return -1;
    const std::int32_t iUsed = a_pRecord->m_iUsed;
    const std::uint8_t uFlag = 0;
    a_pFile->Write(&iUsed, 4);
    a_pFile->Write(&uFlag, 1);
    if (iUsed > 0 && a_pFile->Write(a_pRecord->m_pData, iUsed) != iUsed)
        return 0;
    return iUsed;
}

CFileInMem* CFileInMem::CreateFromFile(IKFile* a_pFile, int a_iGranularity)
{
    CFileInMem* pRecord = new CFileInMem();
    int iLength = 0;
    if (!pRecord->ReadStored(a_pFile, a_iGranularity, &iLength))
    {
        delete pRecord;
        return nullptr;
    }
    return pRecord;
}
