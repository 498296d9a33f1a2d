#pragma once

#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

template<typename T>
class oCTString;

// Conversions between UTF-8 texts and engine strings.
//
// Conversion modes, for code points that have no representation in the
// target (above U+00FF in a narrow Latin-1 target, above U+FFFF in a wide
// one: no surrogate pairs are produced):
//   0: stop there;
//   1: write the code point's low bits (8 or 16);
//   2 and 3: skip it;
//   any other value: write that character instead (for instance '?').
// Malformed UTF-8 (overlong forms, encoded surrogates, values above
// U+10FFFF, stray bytes) stops the conversion at the rejected byte.
enum : int8_t
{
    oEUtf8Mode_Stop = 0,
    oEUtf8Mode_LowBits = 1,
    oEUtf8Mode_Skip = 2,
};

// Called with each decoded code point.
typedef void (*oFnCodePoint)(uint32_t a_uCodePoint, void* a_pUserData);

// Calls a_pfn for every complete code point of the zero-terminated text, up
// to a rejected byte. a_riEndOffset is -1 and a_ruFailures 0 when the text is
// well formed; otherwise the text's length in bytes and 1.
void oUtf8ForEachCodePoint(const char* a_pcText, oFnCodePoint a_pfn, void* a_pUserData, int32_t& a_riEndOffset,
                           uint32_t& a_ruFailures);
// The same; returns the failure count (0 or 1).
uint32_t oUtf8ForEachCodePointChecked(const char* a_pcText, oFnCodePoint a_pfn, void* a_pUserData);

// Bytes holding the first a_uCount complete code points (fewer at the end
// of the text or before a malformed sequence).
uint32_t oUtf8ByteLengthOfCodePoints(const char* a_pcText, uint32_t a_uCount);
// Whether code point a_uIndex exists in the string (20: whether it holds
// more than twenty).
bool oUtf8IsValidCodePointIndex(const oCTString<char>& a_rsText, uint32_t a_uIndex = 20);

// Append the decoded text. a_riFirstProblem receives the byte index of the
// first problem (the last byte of the first code point without
// representation, or the rejected byte, which wins) or -1; a_ruProblems
// their count. Return false when the conversion stopped early.
bool oDecodeUtf8Narrow(const char* a_pcText, int8_t a_iMode, int32_t& a_riFirstProblem, uint32_t& a_ruProblems,
                       oCTString<char>& a_rsOut);
bool oDecodeUtf8(const char* a_pcText, int8_t a_iMode, int32_t& a_riFirstProblem, uint32_t& a_ruProblems,
                 oCTString<char16_t>& a_rsOut);
// Appends the decoded text and returns the problem count; a_piFirstProblem
// (when given) receives the first problem. An empty text returns 0 and
// leaves a_piFirstProblem untouched.
uint32_t oAppendUtf8(oCTString<char>& a_rsOut, const char* a_pcText, int8_t a_iMode,
                     int32_t* a_piFirstProblem = nullptr);
uint32_t oAppendUtf8(oCTString<char16_t>& a_rsOut, const char* a_pcText, int8_t a_iMode,
                     int32_t* a_piFirstProblem = nullptr);
// oDecodeUtf8 skipping what has no representation, outputs discarded.
void oDecodeUtf8Skipping(const char* a_pcText, oCTString<char16_t>& a_rsOut);

// Characters the conversions would write. A code point without
// representation counts 0 when skipped, 1 otherwise; mode 0 stops counting
// there. Nothing is counted after malformed input, which is not reported.
uint32_t oMeasureUtf8Narrow(const char* a_pcText, int8_t a_iMode, int32_t& a_riFirstProblem, uint32_t& a_ruProblems);
uint32_t oMeasureUtf8Wide(const char* a_pcText, int8_t a_iMode, int32_t& a_riFirstProblem, uint32_t& a_ruProblems);
// oMeasureUtf8Narrow with '?'.
uint32_t oNarrowLengthOfUtf8(const char* a_pcText);

// Appends a code point up to U+FFFF to a 16-bit text as one unit and answers
// true; a larger one is not appended and the answer is false.
bool oAppendCodePoint(uint32_t a_uCodePoint, oCTString<char16_t>& a_rsOut);
// Appends the UTF-8 bytes of one code point; a surrogate or a value above
// U+10FFFF appends nothing.
void oAppendCodePointUtf8(oCTString<char>& a_rsOut, uint32_t a_uCodePoint);
// Appends the UTF-8 form of a UTF-16 text; a surrogate pair becomes its
// code point. A lone surrogate makes the text invalid: nothing is appended
// and the result is false.
bool oWideToUtf8(oCTString<char>& a_rsOut, const oSWStringRef& a_sWide);
