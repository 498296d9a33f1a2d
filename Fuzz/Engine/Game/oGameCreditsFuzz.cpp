// Fuzzes stored credits: the input is a whole binary object file whose root
// is read into an oCGameCredits, as cooked data (so that no sentence looks
// its table up). The lines read are then walked and described.
#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Game/Texts/oCGameCredits.h"

#include <cstdlib>

namespace
{
void GameCreditsFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > (1u << 20))
        return 0;
    oCMemoryBinaryStream oStream;
    if (a_uSize)
        oStream.Write(a_pData, uint32_t(a_uSize));
    oStream.Rewind();
    oCBinaryLoader oLoader;
    if (!oLoader.ReadHeader(oStream))
        return 0;
    oLoader.SetCooked(true);
    oCGameCredits oCredits;
    const bool bRead = oLoader.Process(&oCredits, "Credits");
    volatile uint32_t uSum = 0;
    for (const oCGameCreditsLine* pLine : oCredits.m_vpLines)
    {
        GameCreditsFuzzCheck(pLine != nullptr);
        oCString sLabel;
        pLine->AppendLabel(sLabel);
        uSum += sLabel.Length() + pLine->m_sType.Length() + pLine->m_oText.GetText().Length();
        GameCreditsFuzzCheck(pLine->m_oText.GetResource() == nullptr);
    }
    (void)bRead;
    return 0;
}
