// Level files of arbitrary bytes imported into a fresh loading manager, then
// released; a loaded level must hold its class arrays within its capacities.
#include "KLegacyFuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > (1u << 20))
        return 0;
    KFuzzLegacySetUp();
    CKLoadingManager oLoader;
    KFuzzMemFile oFile(a_pData, a_uSize);
    const int iResult = oLoader.ImportLevelFile(&oFile.m_oFile, 1);
    if (iResult != 1 && (iResult != CKLoadingManager::ErrBadFile || oLoader.IsLevelLoaded()))
        __builtin_trap();
    if (iResult == 1)
        for (std::uint32_t uCategory = 0; uCategory < 15; ++uCategory)
            for (std::uint32_t uClassId = 0; uClassId < 2048; ++uClassId)
                if (const CKLoadingManager::oSClassRecord* pClass = oLoader.FindClass(uCategory, uClassId))
                    if (pClass->m_uMode != 0 && pClass->m_uLevelCount > pClass->m_uCapacity)
                        __builtin_trap();
    oLoader.ReleaseLevelData();
    return 0;
}
