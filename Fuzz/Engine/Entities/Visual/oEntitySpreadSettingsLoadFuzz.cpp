// Fuzzes the spread position settings through both object-file loaders:
// the first byte picks the binary loader (bit 0x80) or the text one; the
// rest is the file. Loaded settings get an owner and lose it, spread four
// positions and directions of a component made from them (its values the
// pickers' unbound defaults, identity frames), and are written again in
// both forms. A shape or direction beyond its enumeration must have failed
// the read.
#include "../../../Common/Files/oObjectBytesFuzz.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Visual/oCEntityCpntSpreadPos.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    oCEntityCpntSpreadPosSettings oSettings;
    if (!oFuzzLoadObject((a_pData[0] & 0x80) != 0, a_pData + 1, a_uSize - 1, oSettings))
        return 0;
    if (std::uint32_t(oSettings.m_eShape) > 2 || std::uint32_t(oSettings.m_eDirection) > 3)
        __builtin_trap();
    oSettings.SetOwner(nullptr);
    {
        oCEntityCpntSpreadPos oSpread(&oSettings);
        for (std::int32_t i = 0; i < 4; ++i)
        {
            oCVec3 v3Position, v3Direction;
            oSpread.Spread(i, 4, oCMatrix4(), oCMatrix4(), v3Position, v3Direction);
        }
    }
    oSettings.ClearOwner(nullptr);
    oFuzzSaveBothForms(oSettings);
    return 0;
}
