// Localisation files of arbitrary bytes: a record count and records read for
// the global localisation (kind 3) with the registry's objects.
#include "KLegacyFuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 4 || a_uSize > (1u << 20))
        return 0;
    KFuzzLegacySetUp();
    static CKLoadingManager s_oLoader;
    KFuzzMemFile oFile(a_pData, a_uSize);
    oFile.m_oFile.SetReader(&s_oLoader);
    std::uint32_t uCount = 0;
    std::memcpy(&uCount, a_pData, 4);
    oFile.m_oFile.Seek(4, 0);
    s_oLoader.ReadObjectRecords(&oFile.m_oFile, uCount, 3);
    return 0;
}
