#pragma once

#include <cstdint>
#include <string_view>

// Checks a script component makes on a script file's text before it hands
// it to the compiler (the text is outside data: a damaged file is refused
// and said, not compiled).

// The first line (from 1) of the text that is not UTF-8 (a NUL byte counts
// as not UTF-8: the text would end there for the compiler), or 0 when
// every line is.
std::uint32_t oScriptFirstLineNotUtf8(std::string_view a_sText);

// Whether the text holds nothing but white space and comments ("//" to the
// line's end, "/*" to "*/" or the text's end): a script cut inside its
// opening comment.
bool oScriptHoldsOnlyComments(std::string_view a_sText);
