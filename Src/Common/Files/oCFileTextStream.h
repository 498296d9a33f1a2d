#pragma once

#include "Common/Files/oIReadTextStream.h"
#include "Common/Files/oIWriteTextStream.h"

#include <cstdint>
#include <cstdio>

// A text stream on a file, opened for reading or for writing. Files are in
// text mode: lines are written with "\r\n" and "\r\n" is read back as "\n".
// Closed by Close or the destructor. One thread at a time.
class oCFileTextStream : public oIWriteTextStream, public oIReadTextStream
{
public:
    oCFileTextStream() = default;
    oCFileTextStream(const oCFileTextStream&) = delete;
    oCFileTextStream& operator=(const oCFileTextStream&) = delete;
    ~oCFileTextStream() override { Close(); }

    // Closes any open file and opens a_pPath {Existing, Read, Begin, text}.
    bool Open(const char* a_pPath);
    // Closes any open file and opens a_pPath {Any, Write, Begin, text},
    // truncating an existing file.
    bool Create(const char* a_pPath);
    void Close();
    bool IsOpen() const { return File != nullptr; }
    bool CanWrite() const { return File && State != 0; }
    bool CanRead() const { return File && State != 1; }
    // Open or Create, then hands out the matching interface of this object.
    bool OpenReader(const char* a_pPath, oIReadTextStream** a_ppOut);
    bool CreateWriter(const char* a_pPath, oIWriteTextStream** a_ppOut);

    // Writes the line's bytes and a line feed; true when both were complete.
    bool WriteLine(oSStringRef a_Line) override;
    // True when more than 0 characters were written.
    bool Printf(const char* a_pFormat, ...) override __attribute__((format(printf, 2, 3)));
    // Always true on an open stream.
    bool VPrintf(const char* a_pFormat, va_list a_Args) override;

    // The next line without its line end (cut at the first '\r', '\n' or zero
    // byte) and its length. 0 for an empty line and at the end of the file
    // (tell them apart with IsEof); -1 on a read error and for a line of more
    // than capacity - 2 characters (the rest of it stays unread).
    int ReadLine(char* a_pBuffer, int a_iCapacity) override;
    // As ReadLine without a length limit (0 at the end of the file).
    int ReadWholeLine(const char** a_ppText, oCString& a_rBuffer) override;
    bool ReadHex(int* a_piValue) override;
    // The file's size less the read position; UINT64_MAX when unknown.
    uint64_t BytesLeft() override;
    bool IsEof() override;

    FILE* File = nullptr;
    int32_t State = 3; // 0 reading, 1 writing, 3 closed
};
