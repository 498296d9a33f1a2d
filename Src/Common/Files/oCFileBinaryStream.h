#pragma once

#include "Common/Files/oIReadBinaryStream.h"
#include "Common/Files/oIWriteBinaryStream.h"

#include <cstdint>
#include <cstdio>

class oCMemoryBinaryStream;

// A binary stream on a file, opened for reading or for writing. Closed by
// Close or the destructor. One thread at a time.
class oCFileBinaryStream : public oIWriteBinaryStream, public oIReadBinaryStream
{
public:
    oCFileBinaryStream() = default;
    oCFileBinaryStream(const oCFileBinaryStream&) = delete;
    oCFileBinaryStream& operator=(const oCFileBinaryStream&) = delete;
    ~oCFileBinaryStream() override { Close(); }

    // Closes any open file and opens a_pPath {Existing, Read, Begin, binary}.
    bool Open(const char* a_pPath);
    // Closes any open file and opens a_pPath {Any, Write, Begin, binary},
    // truncating an existing file.
    bool Create(const char* a_pPath);
    void Close();
    bool IsOpen() const { return File != nullptr; }
    bool CanWrite() const { return File && State != 0; }
    bool CanRead() const { return File && State != 1; }
    bool OpenReader(const char* a_pPath, oIReadBinaryStream** a_ppOut);
    bool CreateWriter(const char* a_pPath, oIWriteBinaryStream** a_ppOut);

    // Fills a_rTarget.Bytes with the whole file (a size of 0 empties it and
    // releases its buffer); its positions are not changed. False when the size
    // cannot be had or the read fails.
    bool ReadAll(oCMemoryBinaryStream& a_rTarget);
    // The file size, or -1.
    int64_t Size();
    // Absolute seek; the C runtime's result (0 on success).
    int Seek(int32_t a_iOffset);
    // Reads up to a_uSize bytes; false only when nothing was read and the file
    // is not at its end.
    bool ReadSome(void* a_pData, uint32_t a_uSize, uint32_t* a_puCount);

    int Write(const void* a_pData, uint32_t a_uSize) override;
    bool Read(void* a_pData, uint32_t a_uSize) override;
    // The file's size less the read position; UINT64_MAX when unknown.
    uint64_t BytesLeft() override;
    bool IsEof() override;
    void Rewind() override;

    FILE* File = nullptr;
    int32_t State = 3; // 0 reading, 1 writing, 3 closed
};
