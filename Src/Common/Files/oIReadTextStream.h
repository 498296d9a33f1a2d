#pragma once

#include "Common/Kernel/oSStringRef.h"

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
    // A name for messages; "<Unbknown Text Stream>" unless a stream knows better.
    virtual oSStringRef Name();

    // Copies this reader's lines into a_rTo (oCopyTextLines).
    bool CopyTo(oIWriteTextStream& a_rTo);
};
