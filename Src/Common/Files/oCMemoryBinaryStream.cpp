#include "Common/Files/oCMemoryBinaryStream.h"

#include "Common/Files/oCFileBinaryStream.h"

#include <cstring>

bool oCMemoryBinaryStream::SetWritePos(uint32_t a_uPos)
{
    if (a_uPos > Bytes.Count())
        return false;
    WritePos = a_uPos;
    return true;
}

bool oCMemoryBinaryStream::SeekWrite(int64_t a_iDelta)
{
    int64_t iPos = int64_t(WritePos) + a_iDelta;
    if (iPos < 0 || iPos > int64_t(Bytes.Count()))
        return false;
    WritePos = uint32_t(iPos);
    return true;
}

bool oCMemoryBinaryStream::SeekRead(int64_t a_iDelta)
{
    int64_t iPos = int64_t(ReadPos) + a_iDelta;
    if (IsEof() || iPos < 0 || iPos > int64_t(Bytes.Count()))
        return false;
    ReadPos = uint32_t(iPos);
    return true;
}

oSByteRange oCMemoryBinaryStream::Remaining() const
{
    oSByteRange oRange;
    if (ReadPos < Bytes.Count())
    {
        oRange.Count = Bytes.Count() - ReadPos;
        oRange.Data = Bytes.Data() + ReadPos;
    }
    return oRange;
}

uint8_t* oCMemoryBinaryStream::Resize(uint32_t a_uCount)
{
    ReadPos = 0;
    WritePos = 0;
    Bytes.Resize(a_uCount);
    return Bytes.Data();
}

void oCMemoryBinaryStream::Clear()
{
    Bytes.Clear();
    ReadPos = 0;
    WritePos = 0;
}

bool oCMemoryBinaryStream::LoadFile(const char* a_pPath)
{
    oCFileBinaryStream oFile;
    return oFile.Open(a_pPath) && oFile.ReadAll(*this);
}

int oCMemoryBinaryStream::Write(const void* a_pData, uint32_t a_uSize)
{
    if (a_uSize == 0)
        return 0;
    const uint64_t uEnd = uint64_t(WritePos) + a_uSize;
    if (!a_pData || uEnd > uint64_t(INT32_MAX) || WritePos > Bytes.Count())
        return -1;
    const uint32_t uOldCount = Bytes.Count();
    if (uEnd > uOldCount)
    {
        Bytes.SetCount(uint32_t(uEnd));
        std::memset(Bytes.Data() + uOldCount, 0, size_t(uEnd - uOldCount));
    }
    std::memcpy(Bytes.Data() + WritePos, a_pData, a_uSize);
    WritePos = uint32_t(uEnd);
    return int(a_uSize);
}

bool oCMemoryBinaryStream::Read(void* a_pData, uint32_t a_uSize)
{
    if (IsEof() || uint64_t(ReadPos) + a_uSize > Bytes.Count())
        return false;
    if (a_uSize)
        std::memcpy(a_pData, Bytes.Data() + ReadPos, a_uSize);
    ReadPos += a_uSize;
    return true;
}
