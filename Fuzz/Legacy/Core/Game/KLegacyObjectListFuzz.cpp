// Saved object lists of arbitrary bytes read back into the live sample
// legacy level (kinds 4, 5 and 6 by the first byte), then two frames of its
// services.
#include "KLegacyFuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 20))
        return 0;
    CKLoadingManager* pLoader = KFuzzLegacyLiveScene();
    KFuzzMemFile oFile(a_pData + 1, a_uSize - 1);
    pLoader->LoadObjectList(&oFile.m_oFile, 4 + a_pData[0] % 3);
    KFuzzLegacySceneFrames();
    return 0;
}
