/*
 * Wraps a C stdio stream behind integer modes and origins. Open must succeed before the transfer
 * calls do anything; with no file open they return failure values instead of touching the stream.
 * The object owns the handle, and closes it on Close, on the next Open or on destruction.
 */
#include "Legacy/Core/CKFile.h"

#include "Common/Files/oOpenFileHandle.h"

#include <limits>

namespace
{
// Modes 0-3 are binary and 4-7 repeat them as text; the low two bits choose read, write, both or
// write at the end. Mode 6 gives 6 & 3 = 2, so both, as text. The range test comes first because a
// negative mode would also mask to a valid choice.
bool CKFileModeOf(int a_iMode, oSFileOpenMode* a_pOut)
{
    if (a_iMode < 0 || a_iMode > 7)
        return false;
    const bool bBinary = a_iMode < 4;
    switch (a_iMode & 3)
    {
    case 0: *a_pOut = oSFileOpenMode(oEFileCreation::Existing, oEFileAccess::Read, bBinary); break;
    case 1: *a_pOut = oSFileOpenMode(oEFileCreation::Existing, oEFileAccess::Write, bBinary); break;
    case 2: *a_pOut = oSFileOpenMode(oEFileCreation::Existing, oEFileAccess::Both, bBinary); break;
    default:
        *a_pOut = oSFileOpenMode(oEFileCreation::Existing, oEFileAccess::Write, oEFilePosition::End, bBinary);
        break;
    }
    return true;
}
} // namespace

CKFile::~CKFile()
{
    if (m_pFile)
        std::fclose(m_pFile);
}

bool CKFile::Open(const char* a_pPath, int a_iMode, int a_iSize)
{
    (void)a_iSize;
    m_pStream = nullptr;
    // The previous file is closed before the new arguments are checked, so a failed Open still
    // leaves it closed.
    if (m_pFile)
    {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    oSFileOpenMode oMode(oEFileCreation::Existing, oEFileAccess::Read, true);
    if (!a_pPath || !CKFileModeOf(a_iMode, &oMode))
        return false;
    return oOpenFileHandle(&m_pFile, a_pPath, oMode);
}

bool CKFile::Exists(const char* a_pPath)
{
    std::FILE* pProbe = nullptr;
    if (!a_pPath || !oOpenFileHandle(&pProbe, a_pPath, oFileModeReadBinary))
        return false;
    std::fclose(pProbe);
    return true;
}

int CKFile::Close()
{
    if (!m_pFile)
        return -1;
    const int iResult = std::fclose(m_pFile);
    // Nulled so that neither the destructor nor a later Open closes the same handle again.
    m_pFile = nullptr;
    return iResult;
}

// All or nothing: asking for 100 bytes with 60 left marks a short read and returns 0, although the
// position has moved and the buffer may be partly filled. A count of zero or less returns 0
// without the mark.
int CKFile::Read(void* a_pBuffer, int a_iCount)
{
    if (a_iCount <= 0)
        return 0;
    if (!m_pFile || !a_pBuffer || std::fread(a_pBuffer, 1, std::size_t(a_iCount), m_pFile) != std::size_t(a_iCount))
    {
        MarkShortRead();
        return 0;
    }
    return a_iCount;
}

// Unlike Read, returns the number of bytes actually written, which can be less than asked.
int CKFile::Write(const void* a_pBuffer, int a_iCount)
{
    if (a_iCount <= 0 || !m_pFile || !a_pBuffer)
        return 0;
    return int(std::fwrite(a_pBuffer, 1, std::size_t(a_iCount), m_pFile));
}

int CKFile::Seek(int a_iOffset, int a_iOrigin)
{
    if (!m_pFile)
        return -1;
    const int iWhence = a_iOrigin == 0 ? SEEK_SET : a_iOrigin == 1 ? SEEK_CUR : a_iOrigin == 2 ? SEEK_END : -1;
    if (iWhence < 0)
        return -1;
    return std::fseek(m_pFile, a_iOffset, iWhence);
}

char* CKFile::GetString(char* a_pBuffer, int a_iSize)
{
    if (!m_pFile || !a_pBuffer || a_iSize <= 0)
        return nullptr;
    return std::fgets(a_pBuffer, a_iSize, m_pFile);
}

int CKFile::PutString(const char* a_pText)
{
    if (m_pFile && a_pText)
        std::fputs(a_pText, m_pFile);
    return 0;
}

int CKFile::VPrintf(const char* a_pFormat, va_list a_Args)
{
    if (!m_pFile || !a_pFormat)
        return -1;
    return std::vfprintf(m_pFile, a_pFormat, a_Args);
}

// True only once a read has tried to pass the end, not on merely reaching it. No open file counts
// as the end, so read loops stop.
bool CKFile::IsEof()
{
    return !m_pFile || std::feof(m_pFile) != 0;
}

int CKFile::Flush()
{
    return m_pFile ? std::fflush(m_pFile) : -1;
}

int CKFile::Tell()
{
    if (!m_pFile)
        return -1;
    const long iPosition = std::ftell(m_pFile);
    // A position that does not fit an int is reported as -1, not truncated.
    return iPosition < 0 || iPosition > std::numeric_limits<int>::max() ? -1 : int(iPosition);
}
