/*
 * Reads and writes whole files in one call, as raw bytes or as text, on C streams opened through
 * oOpenFileHandle. A local closer object owns each stream, so an early return still closes it. The
 * byte writers take the stream back and close it themselves, because the result of fclose is part
 * of their answer. oReplaceFileBytes goes through a temporary file beside the target, while the
 * other writers open the target directly.
 */
#include "Common/Files/oWholeFile.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oOpenFileHandle.h"
#include "Platform/Files/oPlatformFile.h"
#include "Platform/Files/oPlatformFileSystem.h"
#include "Kernel/Text/oUtf8.h"

#include <cstring>
#include <memory>

namespace
{
// Closes the stream when the helper returns.
struct oSFileCloser
{
    FILE* m_pFile = nullptr;
    ~oSFileCloser()
    {
        if (m_pFile)
            std::fclose(m_pFile);
    }
};
} // namespace

bool oReadFileBytes(const char* a_pPath, oCTVector<uint8_t>& a_vBytes)
{
    oSFileCloser oFile;
    if (!oOpenFileHandle(&oFile.m_pFile, a_pPath, oFileModeReadBinary))
        return false;
    uint32_t uSize = 0;
    oGetFileSize(&oFile.m_pFile, &uSize);
    a_vBytes.Resize(uSize);
    // The vector already has size 0 here, so an empty file succeeds without a read.
    if (uSize == 0)
        return true;
    if (std::fread(a_vBytes.Data(), 1, uSize, oFile.m_pFile) != uSize)
    {
        a_vBytes.Clear();
        return false;
    }
    return true;
}

bool oWriteFileBytes(const char* a_pPath, const void* a_pData, uint32_t a_uSize)
{
    oSFileCloser oFile;
    if (!oOpenFileHandle(&oFile.m_pFile, a_pPath, oSFileOpenMode(oEFileCreation::Any, oEFileAccess::Write, true)))
        return false;
    bool bOk = oFileWriteBlock(oFile.m_pFile, a_pData, a_uSize);
    FILE* pFile = oFile.m_pFile;
    // The closer gives up the stream first, or its destructor would close it a second time.
    oFile.m_pFile = nullptr;
    // fclose stands before bOk so that it runs even after a failed block write. It also flushes
    // buffered data, so a write error may show up only here.
    return std::fclose(pFile) == 0 && bOk;
}

bool oReplaceFileBytes(const char* a_pPath, const void* a_pData, uint32_t a_uSize)
{
    oCString sTemp(a_pPath);
    sTemp.Append(oSStringRef(".tmp"));
    bool bWritten = false;
    {
        oSFileCloser oFile;
        if (oOpenFileHandle(&oFile.m_pFile, sTemp.GetText(), oSFileOpenMode(oEFileCreation::Any, oEFileAccess::Write, true)))
        {
            // The flush comes before the rename, so that the final name does not come to stand for
            // data still held in a cache.
            bWritten = oFileWriteBlock(oFile.m_pFile, a_pData, a_uSize) && oPlatformFlushToDisk(oFile.m_pFile);
            FILE* pFile = oFile.m_pFile;
            oFile.m_pFile = nullptr;
            // The stream is closed in either case, and before the rename and the delete below
            // touch the file.
            bWritten = std::fclose(pFile) == 0 && bWritten;
        }
        else
            return false;
    }
    oCString sFrom, sTo;
    oToSystemPath(oSStringRef(sTemp), sFrom);
    oToSystemPath(oSStringRef(a_pPath), sTo);
    if (!bWritten || !oPlatformReplaceFile(sFrom.GetText(), sTo.GetText()))
    {
        oDeleteFile(oSStringRef(sTemp), false);
        return false;
    }
    return true;
}

bool oReadFileText(const char* a_pPath, oCString& a_sText)
{
    oSFileCloser oFile;
    if (!oOpenFileHandle(&oFile.m_pFile, a_pPath, oFileModeReadBinary))
        return false;
    if (std::fseek(oFile.m_pFile, 0, SEEK_END) != 0)
        return false;
    long iSize = std::ftell(oFile.m_pFile);
    // ftell gives -1 on failure; a size above what an oCString may hold is refused before anything
    // is allocated.
    if (iSize < 0 || iSize > long(oCString::MaxCapacity) || std::fseek(oFile.m_pFile, 0, SEEK_SET) != 0)
        return false;
    if (iSize == 0)
    {
        a_sText.Reset();
        return true;
    }
    // The read goes to a side buffer, so a short read leaves a_sText as it was.
    std::unique_ptr<char[]> pBuffer(new char[size_t(iSize) + 1]);
    if (std::fread(pBuffer.get(), 1, size_t(iSize), oFile.m_pFile) != size_t(iSize))
        return false;
    pBuffer[size_t(iSize)] = 0;
    // Copied by length: the text may hold zero bytes.
    char* pText = a_sText.Reserve(uint32_t(iSize));
    std::memcpy(pText, pBuffer.get(), size_t(iSize));
    a_sText.SetLength(uint32_t(iSize));
    return true;
}

bool oWriteFileText(const char* a_pPath, oSStringRef a_Text)
{
    oSFileCloser oFile;
    if (!oOpenFileHandle(&oFile.m_pFile, a_pPath, oSFileOpenMode(oEFileCreation::Any, oEFileAccess::Write, false)))
        return false;
    if (a_Text.Length())
        std::fwrite(a_Text.GetText(), 1, a_Text.Length(), oFile.m_pFile);
    return true;
}

bool oWriteFileWideText(const char* a_pPath, const char16_t* a_pText)
{
    oSFileCloser oFile;
    if (!oOpenFileHandle(&oFile.m_pFile, a_pPath, oSFileOpenMode(oEFileCreation::Any, oEFileAccess::Write, false)))
        return false;
    oCString sText;
    if (!a_pText || !oWideToUtf8(sText, oSWStringRef(a_pText)) || sText.IsEmpty())
        return false;
    // Both sides count UTF-8 bytes, not 16-bit units: a single U+00E9 is one unit but two bytes.
    return std::fwrite(sText.GetText(), 1, sText.Length(), oFile.m_pFile) == sText.Length();
}
