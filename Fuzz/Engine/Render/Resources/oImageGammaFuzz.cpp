// Fuzzes the image-file gamma probes: the first byte chooses the extension
// (BMP, PNG or TGA in any case, and endings no probe takes) of the file the
// rest is written to; the dispatcher and each probe read it. The probes read
// fixed blocks only and must stop at the end of any file; an ending no probe
// takes leaves the record alone.
#include "Engine/Render/Resources/Textures/oImageOps.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 16))
        return 0;
    static const char* const s_apExtensions[] = {".bmp", ".png", ".tga", ".PNG", ".Bmp", ".tGA", ".jpg", ".pn"};
    static const std::string s_sBase = "/tmp/korvel_gamma_fuzz_" + std::to_string(::getpid());
    const std::size_t uExtension = a_pData[0] % 8;
    const std::string sPath = s_sBase + s_apExtensions[uExtension];
    FILE* pFile = std::fopen(sPath.c_str(), "wb");
    if (!pFile)
        return 0;
    std::fwrite(a_pData + 1, 1, a_uSize - 1, pFile);
    std::fclose(pFile);
    oSImageGammaRecord oRecord;
    oRecord.m_bGamma22 = (a_pData[0] & 0x80) != 0;
    const bool bStart = oRecord.m_bGamma22;
    oProbeImageFileGamma(sPath.c_str(), &oRecord);
    if (uExtension >= 6 && oRecord.m_bGamma22 != bStart)
        std::abort();
    if (a_uSize - 1 >= 482)
        oTgaExtensionGamma(a_pData + 1);
    bool bFlag = false;
    oReadBmpGamma(sPath.c_str(), &bFlag);
    oReadPngGamma(sPath.c_str(), &bFlag);
    oReadTgaGamma(sPath.c_str(), nullptr);
    std::remove(sPath.c_str());
    return 0;
}
