// Fuzzes the cooking profiles: the input is written as the resource root's
// "oCookingPlatforms.ini" and the keys of shader "Foo" are collected for
// platform "PC". Whatever the file says, the enumeration ends, keeps at most
// its bound of keys, each once, each valid.
#include "../../../Common/Files/oFuzzTempFolder.h"
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"
#include "Engine/Render/Resources/Shaders/oShaderVariantLists.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    const std::string& sFolder = oFuzzFolder();
    oFuzzWriteFile(sFolder + "oCookingPlatforms.ini", a_pData, a_uSize);
    oCTVector<std::uint64_t> vKeys;
    oCollectCookVariantKeysUnder(oCString(oSStringRef(sFolder.c_str())), oCString(oSStringRef("Sub\\Foo.px.ot")), vKeys,
                                 oSStringRef("PC"));
    if (vKeys.Count() > oVARIANT_LIST_MAX_KEYS)
        std::abort();
    std::unordered_set<std::uint64_t> oSeen;
    for (std::uint64_t uKey : vKeys)
        if (!oSeen.insert(uKey).second || !oSShaderVariantKey(uKey).IsValid())
            std::abort();
    return 0;
}
