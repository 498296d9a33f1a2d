#pragma once

#include "Common/Files/oIReadBinaryStream.h"
#include "Common/Files/oIWriteBinaryStream.h"
#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// The unread part of a memory stream.
struct oSByteRange
{
    uint32_t Count = 0;
    const uint8_t* Data = nullptr;
};

// A binary stream on a byte vector in memory: writes land at WritePos and
// grow the vector as needed; reads come from ReadPos and never pass its count.
// Callers may take or replace Bytes.
class oCMemoryBinaryStream : public oIWriteBinaryStream, public oIReadBinaryStream
{
public:
    // Fails when a_uPos is beyond the count.
    bool SetWritePos(uint32_t a_uPos);
    // Move a position by a signed delta; fail (position unchanged) when the
    // result would be below 0 or beyond the count. SeekRead also fails at the end.
    bool SeekWrite(int64_t a_iDelta);
    bool SeekRead(int64_t a_iDelta);
    // Sets the read position without a check (reads check it).
    void SetReadPos(uint32_t a_uPos) { ReadPos = a_uPos; }
    // {count - ReadPos, first unread byte}, or {0, null} when nothing is left.
    oSByteRange Remaining() const;
    // Both positions to 0; the count becomes a_uCount with an exact-fit
    // buffer (0 frees it), new bytes zero. Returns the data pointer.
    uint8_t* Resize(uint32_t a_uCount);
    // Frees the buffer and resets both positions.
    void Clear();
    // Fills Bytes with the file at a_pPath (oCFileBinaryStream::ReadAll); the
    // file is closed before returning.
    bool LoadFile(const char* a_pPath);

    // Size 0: 0. Otherwise copies the block at WritePos (growing the vector,
    // new bytes zero) and returns a_uSize; -1 when the vector would pass 4 GiB.
    int Write(const void* a_pData, uint32_t a_uSize) override;
    // False at the end or when fewer than a_uSize bytes are left.
    bool Read(void* a_pData, uint32_t a_uSize) override;
    bool IsEof() override { return ReadPos >= Bytes.Count(); }
    uint64_t BytesLeft() override { return ReadPos < Bytes.Count() ? Bytes.Count() - ReadPos : 0; }
    void Rewind() override { ReadPos = 0; }

    oCTVector<uint8_t> Bytes;
    uint32_t ReadPos = 0;
    uint32_t WritePos = 0;
};
