// Sector files of arbitrary bytes read into the sample legacy level (one
// loading manager per process), then unloaded: a failed read leaves the
// sector unloaded.
#include "KLegacyFuzzGame.h"
#include "Tools/LegacyRecords/oLegacySampleLevel.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > (1u << 20))
        return 0;
    KFuzzLegacySetUp();
    static CKLoadingManager* s_pLoader = nullptr;
    if (!s_pLoader)
    {
        s_pLoader = new CKLoadingManager();
        for (const auto& rFile : oBuildLegacySampleGame())
            if (rFile.first == "LVL001\\LVL01.KWN")
            {
                KFuzzMemFile oLevel(rFile.second.data(), rFile.second.size());
                if (s_pLoader->ImportLevelFile(&oLevel.m_oFile, 1) != 1)
                    __builtin_trap();
            }
    }
    KFuzzMemFile oFile(a_pData, a_uSize);
    const bool bLoaded = s_pLoader->LoadSectorFile(&oFile.m_oFile, 1);
    if (s_pLoader->GetSectorState(1) != (bLoaded ? CKLoadingManager::SectorLoaded : CKLoadingManager::SectorNotLoaded))
        __builtin_trap();
    s_pLoader->UnloadSector(1);
    return 0;
}
