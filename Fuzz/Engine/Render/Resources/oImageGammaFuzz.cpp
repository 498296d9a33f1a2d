// Fuzzes the image-file gamma probes: the first byte chooses the BMP, PNG or
// TGA reader for the rest, written to a file of the matching extension. The
// probes read fixed blocks only and must stop at the end of any file.
#include "Engine/Render/Resources/Textures/oImageOps.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 16))
        return 0;
    static const char* const s_apExtensions[] = {".bmp", ".png", ".tga", ".PNG"};
    static const std::string s_sBase = "/tmp/korvel_gamma_fuzz_" + std::to_string(::getpid());
    const std::string sPath = s_sBase + s_apExtensions[a_pData[0] % 4];
    FILE* pFile = std::fopen(sPath.c_str(), "wb");
    if (!pFile)
        return 0;
    std::fwrite(a_pData + 1, 1, a_uSize - 1, pFile);
    std::fclose(pFile);
    oSImageGammaRecord oRecord;
    oProbeImageFileGamma(sPath.c_str(), &oRecord);
    bool bFlag = false;
    oReadBmpGamma(sPath.c_str(), &bFlag);
    oReadPngGamma(sPath.c_str(), &bFlag);
    oReadTgaGamma(sPath.c_str(), nullptr);
    std::remove(sPath.c_str());
    return 0;
}
