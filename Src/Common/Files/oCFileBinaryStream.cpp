#include "Common/Files/oCFileBinaryStream.h"

#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oOpenFileHandle.h"

#include <sys/stat.h>

bool oCFileBinaryStream::Open(const char* a_pPath)
{
    Close();
    if (!oOpenFileHandle(&File, a_pPath, oFileModeReadBinary))
        return false;
    State = 0;
    return true;
}

bool oCFileBinaryStream::Create(const char* a_pPath)
{
    Close();
    if (!oOpenFileHandle(&File, a_pPath, oSFileOpenMode(oEFileCreation::Any, oEFileAccess::Write, true)))
        return false;
    State = 1;
    return true;
}

void oCFileBinaryStream::Close()
{
    if (File)
        std::fclose(File);
    File = nullptr;
    State = 3;
}

bool oCFileBinaryStream::OpenReader(const char* a_pPath, oIReadBinaryStream** a_ppOut)
{
    bool bOk = Open(a_pPath);
    if (bOk && a_ppOut)
        *a_ppOut = this;
    return bOk;
}

bool oCFileBinaryStream::CreateWriter(const char* a_pPath, oIWriteBinaryStream** a_ppOut)
{
    bool bOk = Create(a_pPath);
    if (bOk && a_ppOut)
        *a_ppOut = this;
    return bOk;
}

bool oCFileBinaryStream::ReadAll(oCMemoryBinaryStream& a_rTarget)
{
    int64_t iSize = Size();
    if (iSize < 0 || iSize > int64_t(UINT32_MAX))
        return false;
    if (iSize == 0)
    {
        a_rTarget.Bytes.Clear();
        return true;
    }
    a_rTarget.Bytes.Resize(uint32_t(iSize));
    return Read(a_rTarget.Bytes.Data(), uint32_t(iSize));
}

int64_t oCFileBinaryStream::Size()
{
    if (!File)
        return -1;
    struct stat oSt;
    int iFd = ::fileno(File);
    if (iFd < 0 || ::fstat(iFd, &oSt) != 0)
        return -1;
    return oSt.st_size;
}

int oCFileBinaryStream::Seek(int32_t a_iOffset)
{
    return oFileSeek(File, a_iOffset);
}

bool oCFileBinaryStream::ReadSome(void* a_pData, uint32_t a_uSize, uint32_t* a_puCount)
{
    return oFileReadSome(File, a_pData, a_uSize, a_puCount);
}

int oCFileBinaryStream::Write(const void* a_pData, uint32_t a_uSize)
{
    if (a_uSize == 0)
        return 0;
    if (!File || !a_pData || a_uSize > uint32_t(INT32_MAX) || std::fwrite(a_pData, a_uSize, 1, File) != 1)
        return -1;
    return int(a_uSize);
}

bool oCFileBinaryStream::Read(void* a_pData, uint32_t a_uSize)
{
    if (a_uSize == 0)
        return true;
    return File && a_pData && std::fread(a_pData, a_uSize, 1, File) == 1;
}

bool oCFileBinaryStream::IsEof()
{
    return !File || std::feof(File) != 0;
}

void oCFileBinaryStream::Rewind()
{
    oFileRewind(File);
}

uint64_t oCFileBinaryStream::BytesLeft()
{
    return oFileBytesLeft(File);
}
