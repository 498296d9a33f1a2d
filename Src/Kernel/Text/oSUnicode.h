#pragma once

#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

template<typename T>
class oCTString;

// Code-point classification, Unicode blocks, the UTF-8 decoding automaton and
// the printable fallbacks that stand for characters a display or a log
// cannot show (typographic quotes by straight ones, accented letters by their
// base letters, Cyrillic by a Latin transliteration).
//
// Code points are unsigned 32-bit values; fallback characters are 16-bit
// values that may themselves be non-ASCII code points with fallbacks of
// their own (the transliteration goes through Latin letters with diacritics).
//
// The operations that write engine strings are in oUtf8.h.
struct oSUnicode
{
    // Index of "no block" for GetBlock and GetBlockName.
    static constexpr uint32_t kNoBlock = 19;

    // UTF-8 decoding automaton: state 0 accepts (a code point is complete),
    // state 1 rejects and stays rejected. Start with state 0 and code point 0.
    static constexpr uint32_t kAccept = 0;
    static constexpr uint32_t kReject = 1;
    static uint32_t DecodeStep(uint8_t a_uByte, uint32_t& a_ruState, uint32_t& a_ruCodePoint);

    // Fills up to four characters standing for the code point; returns how
    // many (0 when it has no fallback).
    static uint32_t FallbackChar(uint32_t a_uCodePoint, char16_t a_acOut[4]);
    // One character standing for the code point, 0 when none.
    static char16_t FallbackSingleChar(uint32_t a_uCodePoint);
    // Follows the single-character fallbacks until a printable ASCII value
    // (32-126) is reached; a_cDefault when the chain ends before.
    static char16_t ToPrintableChar(uint32_t a_uCodePoint, char16_t a_cDefault);

    // Fallback of a decoded code point in a narrow (Latin-1) target: the
    // number of characters written into a_acOut (at most 4), 0 for a code
    // point that is handled by writing nothing (zero-width spaces), -1 when
    // it has no narrow representation.
    static int32_t NarrowFallback(uint32_t a_uCodePoint, char a_acOut[4]);
    static int32_t NarrowFallbackLength(uint32_t a_uCodePoint);
    // 1 for a code point up to U+FFFF (one 16-bit unit), -1 above: no
    // surrogate pairs are produced.
    static int32_t WideFallbackLength(uint32_t a_uCodePoint);

    // Append the narrow or wide fallback of a decoded code point; return its
    // length as above (-1: nothing appended, no representation).
    static int32_t AppendNarrowFallback(oCTString<char>& a_rsOut, uint32_t a_uCodePoint);
    static int32_t AppendWideFallback(oCTString<char16_t>& a_rsOut, uint32_t a_uCodePoint);

    // Appends a printable ASCII code point unchanged and returns false;
    // otherwise appends its fallback characters (each resolved the same way,
    // so control characters become the default) or, without fallback, the
    // default unless it is 0, and returns true.
    static bool AppendPrintable(oCTString<char>& a_rsOut, uint32_t a_uCodePoint, char a_cDefault);
    // Appends the code point's fallback characters, those above 126 replaced
    // by their own fallbacks (dropped when they have none); returns the count
    // appended, 0 without fallback.
    static uint32_t AppendFallbackChars(oCTString<char>& a_rsOut, uint32_t a_uCodePoint);
    // Decodes the UTF-8 text and appends every code point through
    // AppendPrintable with '?'. True when anything was replaced. Malformed
    // input stops the decoding, shows the "Text conversion error" message
    // and gives true; what was appended stays.
    static bool FallbackNonLatinPrintable(oCTString<char>& a_rsOut, const char* a_pcUtf8);
    // Units up to 126 are appended unchanged; others are replaced by their
    // fallback characters or, without, by '?' (a failure). Reports the first
    // index and the count of each (-1 and 0 when none).
    static void WideToPrintableAscii(const oSTStringRef<char16_t>& a_sWide, int32_t& a_riFirstReplaced,
                                     uint32_t& a_ruReplaced, int32_t& a_riFirstFailure, uint32_t& a_ruFailures,
                                     oCTString<char>& a_rsOut);
    // In place: every unit outside 32-126 becomes the end of its chain of
    // single-character fallbacks, or '-' (the given default for narrow
    // strings, bytes taken as unsigned). True when anything changed.
    static bool MakePrintable(oCTString<char16_t>& a_rsText);
    static bool MakePrintableNarrow(oCTString<char>& a_rsText, char a_cDefault);

    static bool IsValidCodePoint(uint32_t a_uCodePoint);
    static bool IsSurrogate(uint32_t a_uCodePoint);
    static bool IsPrintableAscii(uint32_t a_uCodePoint);
    static bool IsDigit(uint32_t a_uCodePoint);
    // ASCII letters and digits, and the letters and digits of the scripts the
    // engine's languages use (Latin, Greek, Cyrillic, kana, CJK, Hangul).
    static bool IsAlphaNumeric(uint32_t a_uCodePoint);
    // U+0020, U+00A0, U+2002-U+200B, U+202F.
    static bool IsSpace(uint32_t a_uCodePoint);
    // U+0020, U+2002-U+200B.
    static bool IsBreakingSpace(uint32_t a_uCodePoint);
    static bool IsQuote(uint32_t a_uCodePoint);
    // ! , . : ; ? and U+00A1, U+00BF, U+2026.
    static bool IsSentencePunctuation(uint32_t a_uCodePoint);
    // Below 128, or one of the marker values 0, 0xFEEEFEEE and 0xFFFFFFFF.
    static bool IsAsciiOrMarker(uint32_t a_uCodePoint);
    // Some byte of the zero-terminated text has its top bit set.
    static bool HasNonAscii(const char* a_pcText);
    // Some byte of the zero-terminated text is outside 32-126.
    static bool HasNonPrintableAscii(const char* a_pcText);

    // Index of the first block containing the code point, kNoBlock when none.
    static uint32_t GetBlock(uint32_t a_uCodePoint);
    static bool IsInBlock(uint32_t a_uCodePoint, uint32_t a_uBlock);
    // The block's name, "<unknown>" for kNoBlock (and beyond).
    static const char* GetBlockName(uint32_t a_uBlock);
};
