/*
 * Implements the sector-buffered file's device access on a C stream. Open picks the stream mode,
 * measures the file and resets the sector buffer; ReadAt and WriteAt then move raw bytes at
 * absolute offsets, and Close flushes before it lets the stream go. Without an open stream, reads
 * and writes return 0.
 */
#include "Legacy/Core/CSBufferTest.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oOpenFileHandle.h"
#include "Platform/Files/oPlatformFile.h"

#include <limits>

CSBufferTest::~CSBufferTest()
{
    if (m_pFile)
        std::fclose(m_pFile);
}

bool CSBufferTest::Open(const char* a_pPath, int a_iMode, int a_iSize)
{
    (void)a_iSize;
    if (m_pFile)
        Close();
    if (!a_pPath)
        return false;
    // "rb+" and "rt+" alone would fail on a missing file, so the writing modes also switch the
    // disposition to OpenAlways, which creates it.
    const char* pMode = nullptr;
    oEPlatformDisposition eDisposition = oEPlatformDisposition::OpenExisting;
    bool bWrite = false;
    switch (a_iMode)
    {
    case 0: pMode = "rb"; break;
    case 4: pMode = "rt"; break;
    case 1:
    case 2: pMode = "rb+"; break;
    case 5:
    case 6: pMode = "rt+"; break;
    default: return false;
    }
    if (a_iMode != 0 && a_iMode != 4)
    {
        eDisposition = oEPlatformDisposition::OpenAlways;
        bWrite = true;
    }
    oCString sPath;
    oToSystemPath(a_pPath, sPath);
    m_pFile = oPlatformOpenFile(sPath.GetText(), eDisposition, true, bWrite, pMode);
    if (!m_pFile)
        return false;
    // The size is found by seeking to the end. A 5000-byte file gives 5000; an empty file, a
    // failed ftell (-1) or a size beyond int gives 0.
    std::fseek(m_pFile, 0, SEEK_END);
    const long iSize = std::ftell(m_pFile);
    std::fseek(m_pFile, 0, SEEK_SET);
    m_iOpenSize = iSize > 0 && iSize <= std::numeric_limits<int>::max() ? int(iSize) : 0;
    DropSector();
    SetFileSize(m_iOpenSize);
    return true;
}

bool CSBufferTest::Exists(const char* a_pPath)
{
    std::FILE* pProbe = nullptr;
    if (!a_pPath || !oOpenFileHandle(&pProbe, a_pPath, oFileModeReadBinary))
        return false;
    std::fclose(pProbe);
    return true;
}

int CSBufferTest::Close()
{
    if (!m_pFile)
        return 0;
    // Flush must run while m_pFile is set, because WriteAt returns 0 without a stream.
    Flush();
    std::fclose(m_pFile);
    m_pFile = nullptr;
    DropSector();
    SetFileSize(0);
    return 0;
}

int CSBufferTest::WriteAt(const void* a_pBuffer, int a_iFileOffset, int a_iCount)
{
    if (!m_pFile || a_iCount <= 0 || std::fseek(m_pFile, a_iFileOffset, SEEK_SET) != 0)
        return 0;
    return int(std::fwrite(a_pBuffer, 1, std::size_t(a_iCount), m_pFile));
}

int CSBufferTest::ReadAt(void* a_pBuffer, int a_iFileOffset, int a_iCount)
{
    // Seeking before each transfer also meets the C rule that an update stream needs repositioning
    // between a write and a read.
    if (!m_pFile || a_iCount <= 0 || std::fseek(m_pFile, a_iFileOffset, SEEK_SET) != 0)
        return 0;
    return int(std::fread(a_pBuffer, 1, std::size_t(a_iCount), m_pFile));
}
