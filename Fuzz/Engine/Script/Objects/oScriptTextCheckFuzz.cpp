// Fuzzes the checks a script component makes on a script file's text
// before compiling it: any bytes. Nothing may crash or hang; the line
// named as not UTF-8 lies in the text, every line before it passes alone,
// and the text cut before that line passes whole.
#include "Engine/Script/Objects/oScriptTextChecks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    const std::string_view sText(reinterpret_cast<const char*>(a_pData), a_uSize);
    std::size_t uLines = 1;
    for (char c : sText)
        uLines += c == '\n';
    const std::uint32_t uBad = oScriptFirstLineNotUtf8(sText);
    if (uBad > uLines)
        std::abort();
    if (uBad != 0)
    {
        // The start of the named line: the text before it passes.
        std::size_t uStart = 0;
        for (std::uint32_t uLine = 1; uLine < uBad; ++uLine)
            uStart = sText.find('\n', uStart) + 1;
        if (uStart > 0 && oScriptFirstLineNotUtf8(sText.substr(0, uStart - 1)) != 0)
            std::abort();
        const std::size_t uEnd = sText.find('\n', uStart);
        const std::string_view sLine = sText.substr(uStart, uEnd == std::string_view::npos ? std::string_view::npos : uEnd - uStart);
        if (oScriptFirstLineNotUtf8(sLine) != 1)
            std::abort();
    }
    (void)oScriptHoldsOnlyComments(sText);
    return 0;
}
