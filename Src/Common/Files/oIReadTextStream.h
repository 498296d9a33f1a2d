#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

class oIWriteTextStream;

// Reads text lines. Text streams carry bytes: no character-set conversion.
class oIReadTextStream
{
public:
    virtual ~oIReadTextStream() = default;

    // Reads the next line into a_pBuffer without its line end and returns its
    // length; -1 on failure. See each stream for line ends and long lines.
    virtual int ReadLine(char* a_pBuffer, int a_iCapacity) = 0;
    // Scans one hexadecimal value of at most two digits; true when one was read.
    virtual bool ReadHex(int* a_piValue) = 0;
    virtual bool IsEof() = 0;
    // Reads the next line whatever its length, without its line end, and
    // returns its length (-1 on a read error); *a_ppText points at its
    // characters until the next read, either inside the stream or in
    // a_rBuffer. The line ends are those of ReadLine. The base reads through
    // ReadLine with a buffer of 65000 bytes and fails (-1) on a line that
    // does not fit.
    virtual int ReadWholeLine(const char** a_ppText, oCString& a_rBuffer);
    // A name for messages; "<Unbknown Text Stream>" unless a stream knows better.
    virtual oSStringRef Name();
    // How many bytes are left to read (an upper bound; UINT64_MAX when the
    // stream cannot tell): readers refuse counts the rest cannot hold.
    virtual uint64_t BytesLeft() { return UINT64_MAX; }

    // Copies this reader's lines into a_rTo (oCopyTextLines).
    bool CopyTo(oIWriteTextStream& a_rTo);
};
