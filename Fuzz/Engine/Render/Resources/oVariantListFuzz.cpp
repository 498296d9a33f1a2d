// Fuzzes the ".VariantList" reader: the input is the file beside shader
// "Foo.px.ot". It yields exactly size / 8 keys (none below 8 bytes), each
// the little-endian value of its 8 bytes.
#include "../../../Common/Files/oFuzzTempFolder.h"
#include "Engine/Render/Resources/Shaders/oShaderVariantLists.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    const std::string& sFolder = oFuzzFolder();
    oFuzzWriteFile(sFolder + "Foo.VariantList", a_pData, a_uSize);
    oCTVector<std::uint64_t> vKeys;
    oLoadShaderVariantList(oCString(oSStringRef((sFolder + "Foo.px.ot").c_str())), vKeys);
    const size_t uExpected = a_uSize < 8 ? 0 : a_uSize / 8;
    if (vKeys.Count() != uExpected)
        std::abort();
    for (uint32_t i = 0; i < vKeys.Count(); ++i)
    {
        std::uint64_t uKey = 0;
        for (int b = 0; b < 8; ++b)
            uKey |= std::uint64_t(a_pData[i * 8 + b]) << (8 * b);
        if (vKeys[i] != uKey)
            std::abort();
    }
    return 0;
}
