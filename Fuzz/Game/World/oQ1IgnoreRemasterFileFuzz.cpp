// "IgnoreRemasterFile.ot" of arbitrary bytes: every line read is non-empty,
// holds no line break or NUL, and all of them together are no longer than
// the file.
#include "Game/World/oQ1RemasterAssets.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    const std::vector<std::string> vLines = oReadIgnoreRemasterLines(a_pData, a_uSize);
    std::size_t uTotal = 0;
    for (const std::string& rLine : vLines)
    {
        if (rLine.empty() || rLine.find('\n') != std::string::npos || rLine.find('\0') != std::string::npos)
            __builtin_trap();
        uTotal += rLine.size() + 1;
    }
    if (uTotal > a_uSize + 1)
        __builtin_trap();
    return 0;
}
