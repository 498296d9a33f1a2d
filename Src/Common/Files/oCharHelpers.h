#pragma once

#include <cstdint>

// Small character helpers of the serialisation code.

// "true" or "false".
const char* oBoolToText(bool a_bValue);

// True for the quotation marks: U+0022, U+0027, U+0060, U+00AB, U+00BB,
// U+2018 to U+201F and U+2039 to U+203A.
bool oIsQuoteCharacter(uint32_t a_uCodePoint);

// The code point when it is printable (32 to 126 or 160 to 383), else a_uReplacement.
uint32_t oPrintableOr(uint32_t a_uCodePoint, uint32_t a_uReplacement);

// The low byte of a value as a character.
inline char oLowByteToChar(uint32_t a_uValue)
{
    return char(a_uValue & 0xFF);
}
