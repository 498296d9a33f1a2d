/*
 * Scans script text by line for bad encoding and by token for anything outside comments, keeping
 * no state between calls.
 */
#include "Engine/Script/Objects/oScriptTextChecks.h"

#include "Kernel/Text/oUtf8.h"

#include <algorithm>
#include <string>

std::uint32_t oScriptFirstLineNotUtf8(std::string_view a_sText)
{
    std::uint32_t uLine = 0;
    std::string sLine;
    // With <= an empty last line is visited too: "a\n" runs at uStart 0 and 2, then 3 ends the
    // loop.
    for (std::size_t uStart = 0; uStart <= a_sText.size();)
    {
        ++uLine;
        const std::size_t uEnd = std::min(a_sText.find('\n', uStart), a_sText.size());
        sLine.assign(a_sText.substr(uStart, uEnd - uStart));
        // NUL is looked for first because the UTF-8 walk takes a C string and would stop there.
        if (sLine.find('\0') != std::string::npos
            || oUtf8ForEachCodePointChecked(sLine.c_str(), [](std::uint32_t, void*) {}, nullptr) != 0)
            return uLine;
        uStart = uEnd + 1;
    }
    return 0;
}

bool oScriptHoldsOnlyComments(std::string_view a_sText)
{
    for (std::size_t i = 0; i < a_sText.size();)
    {
        const char c = a_sText[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            ++i;
        else if (a_sText.compare(i, 2, "//") == 0)
            i = std::min(a_sText.find('\n', i), a_sText.size());
        else if (a_sText.compare(i, 2, "/*") == 0)
        {
            const std::size_t uEnd = a_sText.find("*/", i + 2);
            i = uEnd == std::string_view::npos ? a_sText.size() : uEnd + 2;
        }
        else
            return false;
    }
    return true;
}
