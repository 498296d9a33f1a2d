// Fuzzes the text preprocessor: the input is split at "\n@@\n" into the main
// file and up to three include files ("a.h", "b.h", "c.h"); the first byte
// selects evaluation, handled prefixes and include expansion.
#include "Common/Files/oSPreprocessor.h"
#include "oFuzzTempFolder.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize == 0)
        return 0;
    const uint8_t uFlags = a_pData[0];
    std::string_view sInput(reinterpret_cast<const char*>(a_pData + 1), a_uSize - 1);

    static const char* const apNames[] = {"main.glsl", "a.h", "b.h", "c.h"};
    const std::string& sFolder = oFuzzFolder();
    for (int i = 0; i < 4; ++i)
    {
        size_t uEnd = sInput.find("\n@@\n");
        std::string_view sPart = i < 3 ? sInput.substr(0, uEnd) : sInput;
        oFuzzWriteFile(sFolder + apNames[i], sPart.data(), sPart.size());
        sInput = uEnd == std::string_view::npos || i == 3 ? std::string_view() : sInput.substr(uEnd + 4);
    }

    char aA[] = "-DA=1", aB[] = "-DB", aK[] = "-DK_X=2", aI[] = "-Ifoo";
    char* apOptions[] = {aA, aB, aK, aI, nullptr};
    oSPreprocessor oPre;
    oPre.ExpandIncludes = (uFlags & 4) ? 0 : 1;
    if (uFlags & 2)
        oPre.HandledPrefixes.Add(oCString("K_"));
    oCString sOut;
    oPre.Run((sFolder + "main.glsl").c_str(), sOut, apOptions, (uFlags & 1) != 0);
    return 0;
}
