// Hero costume rewrites of arbitrary names in buffers of arbitrary sizes:
// the first bytes choose the capacity, the costume and the level, the rest
// is the name. Nothing is written past the capacity, the text stays
// NUL-terminated inside it, and an untouched name keeps every byte.
#include "Game/World/oQ1RemasterAssets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 4 || a_uSize > 4096)
        return 0;
    const std::size_t uCapacity = 1 + ((std::size_t(a_pData[0]) << 8 | a_pData[1]) % 600);
    const int iCostume = int(a_pData[2] % 6) - 1;
    const int iLevel = int(a_pData[3] % 10);
    constexpr std::size_t kGuard = 16;
    std::vector<char> vBuffer(uCapacity + kGuard, '#');
    const std::size_t uCopy = std::min(a_uSize - 4, uCapacity - 1);
    std::memcpy(vBuffer.data(), a_pData + 4, uCopy);
    vBuffer[uCopy] = '\0';
    const std::vector<char> vBefore = vBuffer;
    const bool bRewritten = oApplyHeroCostumePath(vBuffer.data(), uCapacity, iCostume, iLevel);
    for (std::size_t i = uCapacity; i < vBuffer.size(); ++i)
        if (vBuffer[i] != '#')
            __builtin_trap();
    if (!std::memchr(vBuffer.data(), '\0', uCapacity))
        __builtin_trap();
    if (!bRewritten && vBuffer != vBefore)
        __builtin_trap();
    if (bRewritten && (iLevel == 7 || iCostume < 1 || iCostume > 3))
        __builtin_trap();
    return 0;
}
