/*
 * Walks the raw bytes of an ini text once and lists each line the ini reader would not take, with
 * a reason. Flags gathered character by character describe the current line; its line feed turns
 * them into at most one entry in the output, then resets them.
 */
#include "Common/Files/oIniLines.h"

void oFindUnreadableSettingsLines(const std::uint8_t* a_pBytes, std::uint32_t a_uSize,
                                  oCTVector<oSUnreadableSettingsLine>& a_rvOut)
{
    constexpr std::uint32_t uLongestLine = 510;
    std::uint32_t uLine = 1, uLength = 0;
    bool bBlankSoFar = true, bBad = false, bComment = false, bSection = false, bSeparator = false;
    // The index runs one past the last byte: position a_uSize counts as a line feed, so a last
    // line without one is still judged. A null a_pBytes gets a single pass, which sees an empty
    // line and returns.
    for (std::uint32_t i = 0; a_pBytes != nullptr || i == 0; ++i)
    {
        const int iChar = a_pBytes != nullptr && i < a_uSize ? int(a_pBytes[i]) : '\n';
        if (iChar == '\n')
        {
            if (uLength > uLongestLine)
            {
                a_rvOut.Add({uLine, "a line longer than 510 characters, where reading stops"});
                return;
            }
            if (bBad)
                a_rvOut.Add({uLine, "a line that is not text (a control character or bytes that are not UTF-8)"});
            else if (!bBlankSoFar && !bComment && !bSeparator)
                a_rvOut.Add({uLine, "a line that is neither a comment, a [section] nor a key=value entry"});
            if (a_pBytes == nullptr || i >= a_uSize)
                return;
            ++uLine;
            uLength = 0;
            bBlankSoFar = true;
            bBad = bComment = bSection = bSeparator = false;
            continue;
        }
        ++uLength;
        if (iChar == '\r' || iChar == '\t' || iChar == ' ')
            continue;
        if (iChar < 32 || iChar == 127)
            bBad = true;
        // UTF-8: a lead byte and as many continuation bytes as it says.
        if (iChar >= 0x80)
        {
            const std::uint32_t uFollowing = iChar >= 0xC2 && iChar <= 0xDF   ? 1u
                                             : iChar >= 0xE0 && iChar <= 0xEF ? 2u
                                             : iChar >= 0xF0 && iChar <= 0xF4 ? 3u
                                                                              : 0u;
            bBad = bBad || uFollowing == 0;
            for (std::uint32_t k = 0; k < uFollowing; ++k)
            {
                // A byte that does not continue the sequence is left unconsumed: 0xC3 followed by
                // a line feed marks the line bad, and the line feed still ends it.
                const bool bContinues = i + 1 < a_uSize && (a_pBytes[i + 1] & 0xC0u) == 0x80u;
                bBad = bBad || !bContinues;
                if (!bContinues)
                    break;
                ++i;
                ++uLength;
            }
        }
        if (bBlankSoFar)
        {
            bBlankSoFar = false;
            // Only the first character past the blanks decides the kind: "a;b" is no comment and
            // is listed for want of a separator.
            bComment = iChar == ';' || iChar == '#';
            bSection = iChar == '[';
        }
        // A section header needs its closing bracket, an entry its separator.
        if (bSection ? iChar == ']' : (iChar == '=' || iChar == ':'))
            bSeparator = true;
    }
}
