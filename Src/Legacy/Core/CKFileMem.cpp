/*
 * Serves file operations from the bytes of a memory record, with one cursor shared by reads,
 * writes and seeks. Opening on a record puts the cursor at 0, and the data operations test for an
 * attached record first, so a closed file fails instead of touching memory. The used size kept in
 * the record acts as the end of file. Write is where this code raises it, and PutString and
 * VPrintf send their text through Write.
 */
#include "Legacy/Core/CKFileMem.h"

#include "Legacy/Core/CFileInMem.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

bool CKFileMem::Open(const char* a_pPath, int a_iMode, int a_iSize)
{
    (void)a_pPath;
    (void)a_iMode;
    (void)a_iSize;
    return false;
}

bool CKFileMem::Open(CFileInMem* a_pRecord, int a_iMode, int a_iSize)
{
    (void)a_iMode;
    (void)a_iSize;
    if (!a_pRecord || !a_pRecord->m_pData)
        return false;
    m_pMemRecord = a_pRecord;
    m_iMemPosition = 0;
    return true;
}

bool CKFileMem::Exists(const char* a_pPath)
{
    (void)a_pPath;
    return false;
}

int CKFileMem::Close()
{
    m_pMemRecord = nullptr;
    m_iMemPosition = 0;
    return 0;
}

int CKFileMem::GetSize()
{
    return m_pMemRecord ? m_pMemRecord->m_iUsed : IKFile::GetSize();
}

int CKFileMem::Read(void* a_pBuffer, int a_iCount)
{
    if (a_iCount <= 0)
        return 0;
    // The sum is made in 64 bits, since a large count added to the position could overflow an int
    // and slip past the test. With 5 bytes left, a request for 8 copies nothing and leaves the
    // cursor where it was.
    if (!m_pMemRecord || !a_pBuffer || std::int64_t(m_iMemPosition) + a_iCount > m_pMemRecord->m_iUsed)
    {
        MarkShortRead();
        return 0;
    }
    std::memcpy(a_pBuffer, m_pMemRecord->m_pData + m_iMemPosition, std::size_t(a_iCount));
    m_iMemPosition += a_iCount;
    return a_iCount;
}

int CKFileMem::Write(const void* a_pBuffer, int a_iCount)
{
    if (a_iCount <= 0 || !m_pMemRecord || !a_pBuffer)
        return 0;
    const std::int64_t iEnd = std::int64_t(m_iMemPosition) + a_iCount;
    if (iEnd > std::numeric_limits<int>::max())
        return 0;
    // Room must exist up to the end of the write before the copy. A refusal leaves cursor, data
    // and used size as they were.
    if (iEnd > m_pMemRecord->m_iCapacity && !m_pMemRecord->Reserve(int(iEnd)))
        return 0;
    std::memcpy(m_pMemRecord->m_pData + m_iMemPosition, a_pBuffer, std::size_t(a_iCount));
    m_iMemPosition = int(iEnd);
    // Overwriting inside the used part keeps its size: 4 bytes written at position 2 of 10 end at
    // 6, and the used size stays 10.
    if (m_iMemPosition > m_pMemRecord->m_iUsed)
        m_pMemRecord->m_iUsed = m_iMemPosition;
    return a_iCount;
}

int CKFileMem::Seek(int a_iOffset, int a_iOrigin)
{
    if (!m_pMemRecord)
        return 1;
    std::int64_t iTarget = 0;
    switch (a_iOrigin)
    {
    case 0: iTarget = a_iOffset; break;
    case 1: iTarget = std::int64_t(m_iMemPosition) + a_iOffset; break;
    // The offset counts back from the end, the opposite sign to fseek: offset 4 on 100 used bytes
    // gives 96, and a negative offset is refused.
    case 2: iTarget = std::int64_t(m_pMemRecord->m_iUsed) - a_iOffset; break;
    default: return 1;
    }
    if (iTarget < 0 || iTarget > m_pMemRecord->m_iUsed)
        return 1;
    m_iMemPosition = int(iTarget);
    return 0;
}

char* CKFileMem::GetString(char* a_pBuffer, int a_iSize)
{
    if (!m_pMemRecord || !a_pBuffer || a_iSize <= 0 || m_iMemPosition >= m_pMemRecord->m_iUsed)
        return nullptr;
    int iStored = 0;
    // One place is kept for the terminator, so a size of 1 yields an empty string and does not
    // move the cursor.
    while (iStored < a_iSize - 1 && m_iMemPosition < m_pMemRecord->m_iUsed)
    {
        const char cByte = char(m_pMemRecord->m_pData[m_iMemPosition++]);
        a_pBuffer[iStored++] = cByte;
        if (cByte == '\n')
            break;
    }
    a_pBuffer[iStored] = 0;
    return a_pBuffer;
}

int CKFileMem::PutString(const char* a_pText)
{
    if (a_pText)
    {
        const std::size_t uLength = std::strlen(a_pText);
        if (uLength <= std::size_t(std::numeric_limits<int>::max()))
            Write(a_pText, int(uLength));
    }
    return 0;
}

int CKFileMem::VPrintf(const char* a_pFormat, va_list a_Args)
{
    if (!a_pFormat)
        return 0;
    // Measuring uses up an argument list, so it runs on a copy and a_Args stays fresh for the real
    // formatting below.
    va_list oCopy;
    va_copy(oCopy, a_Args);
    const int iLength = std::vsnprintf(nullptr, 0, a_pFormat, oCopy);
    va_end(oCopy);
    if (iLength <= 0)
        return iLength < 0 ? -1 : 0;
    std::vector<char> vText(std::size_t(iLength) + 1);
    std::vsnprintf(vText.data(), vText.size(), a_pFormat, a_Args);
    return Write(vText.data(), iLength);
}

bool CKFileMem::IsEof()
{
    return !m_pMemRecord || m_iMemPosition >= m_pMemRecord->m_iUsed;
}
