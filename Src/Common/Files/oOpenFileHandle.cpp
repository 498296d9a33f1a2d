/*
 * Opens files through the platform layer and wraps the C stream calls that work on the result.
 * oOpenFileHandle turns the mode into a C mode string and a platform disposition, converts the
 * path and hands back the stream. The other functions keep no state of their own: position,
 * end-of-file flag and error flag live in the FILE, so the outcome of a read or seek shows in
 * later calls on the same stream. Null streams are tolerated throughout.
 */
#include "Common/Files/oOpenFileHandle.h"

#include "Common/Files/oFileSystem.h"
#include "Platform/Files/oPlatformFile.h"

#include <sys/stat.h>

bool oOpenFileHandle(FILE** a_ppOut, const char* a_pPath, const oSFileOpenMode& a_oMode)
{
    if (!a_ppOut)
        return false;
    *a_ppOut = nullptr;
    const char* pMode = oFileModeString(a_oMode);
    if (!a_pPath || !pMode)
        return false;

    // Position End counts here whatever the access, so an appending writer takes the opening
    // dispositions; any other writer gets CreateAlways, even under Existing.
    const bool bReadOrAppend = a_oMode.Access == oEFileAccess::Read || a_oMode.Position == oEFilePosition::End;
    oEPlatformDisposition eDisposition = oEPlatformDisposition::CreateAlways;
    switch (a_oMode.Creation)
    {
    case oEFileCreation::New: eDisposition = oEPlatformDisposition::CreateNew; break;
    case oEFileCreation::Existing:
        eDisposition = bReadOrAppend ? oEPlatformDisposition::OpenExisting : oEPlatformDisposition::CreateAlways;
        break;
    case oEFileCreation::Any:
        eDisposition = bReadOrAppend ? oEPlatformDisposition::OpenAlways : oEPlatformDisposition::CreateAlways;
        break;
    }

    oCString sPath;
    oToSystemPath(a_pPath, sPath);
    *a_ppOut = oPlatformOpenFile(sPath.GetText(), eDisposition, a_oMode.Access != oEFileAccess::Write,
                                 a_oMode.Access != oEFileAccess::Read, pMode);
    return *a_ppOut != nullptr;
}

bool oReadFileLine(FILE** a_ppFile, char* a_pBuffer, int a_iCapacity, bool* a_pbAtEof)
{
    if (a_pbAtEof)
        *a_pbAtEof = false;
    if (a_iCapacity == 0)
        return true;
    if (a_iCapacity < 0 || !a_pBuffer || !a_ppFile || !*a_ppFile)
        return false;
    FILE* pFile = *a_ppFile;
    int iStored = 0;
    for (;;)
    {
        // Tested before the read, so no byte is consumed and lost. With capacity 4, "abc\n" yields
        // "abc" and false, and the next call yields "\n" and true.
        if (iStored == a_iCapacity - 1)
        {
            a_pBuffer[iStored] = 0;
            return false; // line too long; the rest stays in the file
        }
        int iByte = std::fgetc(pFile);
        if (iByte == EOF)
        {
            a_pBuffer[iStored] = 0;
            // EOF without the end-of-file flag is a read error: the bytes stored so far stay
            // terminated in the buffer, but the line is refused.
            if (!std::feof(pFile))
                return false;
            if (a_pbAtEof)
                *a_pbAtEof = true;
            return iStored > 0;
        }
        a_pBuffer[iStored++] = char(iByte);
        if (iByte == '\n')
        {
            a_pBuffer[iStored] = 0;
            return true;
        }
    }
}

bool oGetFileSize(FILE** a_ppFile, uint32_t* a_puSize)
{
    uint32_t uSize = 0;
    if (a_ppFile && *a_ppFile)
    {
        FILE* pFile = *a_ppFile;
        struct stat oSt;
        int iFd = ::fileno(pFile);
        if (iFd >= 0 && ::fstat(iFd, &oSt) == 0)
            uSize = uint32_t(oSt.st_size);
        else
        {
            // The position is taken first so that measuring leaves the caller's place in the file
            // unchanged.
            long iPosition = std::ftell(pFile);
            if (iPosition >= 0 && std::fseek(pFile, 0, SEEK_END) == 0)
            {
                long iEnd = std::ftell(pFile);
                uSize = iEnd > 0 ? uint32_t(iEnd) : 0;
                std::fseek(pFile, iPosition, SEEK_SET);
            }
        }
    }
    if (a_puSize)
        *a_puSize = uSize;
    return true;
}

bool oFileRewind(FILE* a_pFile)
{
    return a_pFile && std::fseek(a_pFile, 0, SEEK_SET) == 0;
}

int oFileSeek(FILE* a_pFile, int32_t a_iOffset)
{
    return a_pFile ? std::fseek(a_pFile, a_iOffset, SEEK_SET) : -1;
}

bool oFileAtEnd(FILE* a_pFile)
{
    return !a_pFile || std::feof(a_pFile) != 0;
}

bool oFileTell(FILE* a_pFile, int32_t* a_piPosition)
{
    long iPosition = a_pFile ? std::ftell(a_pFile) : -1;
    if (iPosition < 0 || iPosition > INT32_MAX)
        return false;
    if (a_piPosition)
        *a_piPosition = int32_t(iPosition);
    return true;
}

bool oFileWriteBlock(FILE* a_pFile, const void* a_pData, uint32_t a_uSize)
{
    // fwrite returns 0 for a zero size, which the test below would take for a failure.
    if (a_uSize == 0)
        return true;
    return a_pFile && a_pData && std::fwrite(a_pData, a_uSize, 1, a_pFile) == 1;
}

bool oFileReadSome(FILE* a_pFile, void* a_pData, uint32_t a_uSize, uint32_t* a_puCount)
{
    // Items of one byte make the result a byte count, so a short read is reported exactly.
    size_t uRead = (a_pFile && a_pData && a_uSize) ? std::fread(a_pData, 1, a_uSize, a_pFile) : 0;
    if (a_puCount)
        *a_puCount = uint32_t(uRead);
    // A null stream counts as at its end, giving true with a count of 0.
    return uRead > 0 || oFileAtEnd(a_pFile);
}

bool oFileReadExact(FILE* a_pFile, void* a_pData, uint32_t a_uSize, bool* a_pbMetEnd)
{
    size_t uRead = (a_pFile && a_pData && a_uSize) ? std::fread(a_pData, 1, a_uSize, a_pFile) : 0;
    // Reading exactly the last bytes does not raise the flag; only an attempt to read beyond them
    // does.
    if (a_pbMetEnd)
        *a_pbMetEnd = oFileAtEnd(a_pFile);
    return uRead == a_uSize;
}

uint64_t oFileBytesLeft(FILE* a_pFile)
{
    if (!a_pFile)
        return UINT64_MAX;
    struct stat oStat;
    const int iFd = ::fileno(a_pFile);
    const long iPosition = std::ftell(a_pFile);
    if (iFd < 0 || iPosition < 0 || ::fstat(iFd, &oStat) != 0 || !S_ISREG(oStat.st_mode))
        return UINT64_MAX;
    // A seek can leave the position past the end; comparing first keeps a negative difference from
    // becoming a huge unsigned count. Size 100 at position 40 gives 60, at position 120 gives 0.
    return oStat.st_size > iPosition ? uint64_t(oStat.st_size - iPosition) : 0;
}
