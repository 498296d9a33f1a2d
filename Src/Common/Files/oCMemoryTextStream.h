#pragma once

#include "Common/Files/oIReadTextStream.h"
#include "Common/Files/oIWriteTextStream.h"
#include "Common/Kernel/Text/oCTString.h"

#include <cstdint>

// A text stream on a string in memory: written text is appended to Text; a
// reader fills Text and sets ReadPos to 0.
class oCMemoryTextStream : public oIWriteTextStream, public oIReadTextStream
{
public:
    // Append; always true.
    bool WriteLine(oSStringRef a_Line) override;
    bool Printf(const char* a_pFormat, ...) override __attribute__((format(printf, 2, 3)));
    bool VPrintf(const char* a_pFormat, va_list a_Args) override;

    // Copies characters from ReadPos up to a line end ('\n', '\r' or a zero
    // byte) or the end of Text, at most capacity - 1 of them, terminates the
    // copy, then skips every following line-end character (so empty lines are
    // never returned) and returns the count. The rest of a line longer than
    // the buffer stays unread and comes as the next line. -1 for a capacity
    // below 1.
    int ReadLine(char* a_pBuffer, int a_iCapacity) override;
    // A line without a length limit, cut as oCFileTextStream::ReadWholeLine
    // cuts it (unlike ReadLine): up to its line feed, its text ending at the
    // first carriage return or zero byte, empty lines returned. The text is
    // not copied.
    int ReadWholeLine(const char** a_ppText, oCString& a_rBuffer) override;
    // Scans "%02x" at ReadPos and moves ReadPos 2 on (never past the end),
    // read or not.
    bool ReadHex(int* a_piValue) override;
    bool IsEof() override { return ReadPos < 0 || uint32_t(ReadPos) >= Text.Length(); }
    uint64_t BytesLeft() override { return IsEof() ? 0 : Text.Length() - uint32_t(ReadPos); }

    oCString Text;
    int32_t ReadPos = 0;
};
