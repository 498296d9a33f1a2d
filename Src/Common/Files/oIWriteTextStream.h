#pragma once

#include "Kernel/Text/oSStringRef.h"

#include <cstdarg>

class oIReadTextStream;

// Writes text lines. Text streams carry bytes: no character-set conversion.
class oIWriteTextStream
{
public:
    virtual ~oIWriteTextStream() = default;

    // Writes the line and a line feed; true when both were written whole.
    virtual bool WriteLine(oSStringRef a_Line) = 0;
    // printf-style text; see each stream for the result.
    virtual bool Printf(const char* a_pFormat, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual bool VPrintf(const char* a_pFormat, va_list a_Args) = 0;

    // Copies the reader's lines into this writer (oCopyTextLines).
    bool CopyFrom(oIReadTextStream& a_rFrom);
};
