// Saved object lists of arbitrary bytes read back into the sample legacy
// level's objects (kinds 4, 5 and 6 by the first byte).
#include "KLegacyFuzzGame.h"
#include "Tools/LegacyRecords/oLegacySampleLevel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 20))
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
    KFuzzMemFile oFile(a_pData + 1, a_uSize - 1);
    s_pLoader->LoadObjectList(&oFile.m_oFile, 4 + a_pData[0] % 3);
    return 0;
}
