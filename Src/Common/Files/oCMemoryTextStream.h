#pragma once

#include "Common/Files/oIReadTextStream.h"
#include "Common/Files/oIWriteTextStream.h"
#include "Kernel/Text/oCTString.h"

#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A text stream on a string in memory: written text is appended to Text; a
// reader fills Text and sets ReadPos to 0. Final: readers that hold one call
// its line reading directly.
class oCMemoryTextStream final : public oIWriteTextStream, public oIReadTextStream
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
    // ReadWholeLine without the virtual call, for readers that hold the
    // memory stream itself; with a_ppMark, also gives the first a_cMark in
    // the line's text (null when there is none).
    int ReadLineInPlace(const char** a_ppText, char a_cMark = 0, const char** a_ppMark = nullptr);
    // Scans "%02x" at ReadPos and moves ReadPos 2 on (never past the end),
    // read or not.
    bool ReadHex(int* a_piValue) override;
    bool IsEof() override { return ReadPos < 0 || uint32_t(ReadPos) >= Text.Length(); }
    uint64_t BytesLeft() override { return IsEof() ? 0 : Text.Length() - uint32_t(ReadPos); }

    oCString Text;
    int32_t ReadPos = 0;
};

// Bytes that end or cut a whole line: '\n', '\r' and the zero byte.
inline bool oIsLineBreak(char a_c)
{
    return a_c == '\n' || a_c == '\r' || a_c == 0;
}

inline int oCMemoryTextStream::ReadLineInPlace(const char** a_ppText, char a_cMark, const char** a_ppMark)
{
    // The lines of oCFileTextStream::ReadWholeLine, so that a reader gets the
    // same lines from the same bytes in memory or in a file: a line runs to
    // its line feed; a carriage return or a zero byte cuts its text there
    // (the rest of the line is dropped); empty lines are returned. One scan
    // finds the first of the three (and the mark before it); only a cut line
    // looks on for its feed.
    const char* pText = Text.GetText();
    const uint32_t uLength = Text.Length();
    const uint32_t uStart = ReadPos < 0 ? uLength : uint32_t(ReadPos);
    const char* pStart = pText + uStart;
    const char* pEnd = pText + uLength;
    const char* p = pStart;
    const char* pMark = nullptr;
#if defined(__SSE2__)
    // Sixteen bytes at a time while sixteen are left in the text.
    const __m128i vFeed = _mm_set1_epi8('\n');
    const __m128i vReturn = _mm_set1_epi8('\r');
    const __m128i vZero = _mm_setzero_si128();
    const __m128i vMark = _mm_set1_epi8(a_cMark);
    for (; pEnd - p >= 16; p += 16)
    {
        const __m128i vBytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i vBreaks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(vBytes, vFeed), _mm_cmpeq_epi8(vBytes, vReturn)),
                                             _mm_cmpeq_epi8(vBytes, vZero));
        const uint32_t uBreaks = uint32_t(_mm_movemask_epi8(vBreaks));
        if (!pMark)
        {
            // A mark at or after the break is not in the line.
            uint32_t uMarks = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(vBytes, vMark)));
            if (uBreaks)
                uMarks &= (uBreaks & (0u - uBreaks)) - 1u;
            if (uMarks)
                pMark = p + std::countr_zero(uMarks);
        }
        if (uBreaks)
        {
            p += std::countr_zero(uBreaks);
            break;
        }
    }
#endif
    // The rest bytewise (nothing when the break is found).
    for (; p < pEnd && !oIsLineBreak(*p); ++p)
        if (!pMark && *p == a_cMark)
            pMark = p;
    const char* pFeed = p;
    if (p < pEnd && *p != '\n')
    {
        const void* pFound = std::memchr(p, '\n', std::size_t(pEnd - p));
        pFeed = pFound ? static_cast<const char*>(pFound) : pEnd;
    }
    *a_ppText = pStart;
    if (a_ppMark)
        *a_ppMark = pMark;
    ReadPos = int32_t(pFeed < pEnd ? uint32_t(pFeed - pText) + 1 : uLength);
    return int(p - pStart);
}