// Fuzzes text tables: the input is split into the identifier file, the raw
// file and the French file of one table (two little-endian 16-bit lengths,
// then the three parts; the last part is the rest), loaded following the
// slot "GAM" with French selected. Every index, and the ones past the end,
// is looked up; the answers are read whole and must agree with the table.
#include "Kernel/Text/oSLanguageSlot.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Game/Texts/oCLocalText.h"
#include "../../Common/Files/oFuzzTempFolder.h"

#include <algorithm>
#include <cstdlib>

namespace
{
void LocalTextFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

// Reads every byte of an answer, so that a text pointing outside its buffer
// is reported.
std::uint32_t LocalTextFuzzTouch(oSStringRef a_Text)
{
    std::uint32_t uSum = 0;
    for (std::uint32_t i = 0; i < a_Text.Length(); ++i)
        uSum += std::uint8_t(a_Text.GetText()[i]);
    return uSum + std::uint8_t(a_Text.GetText()[a_Text.Length()]);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oRegisterLanguageSlot("SYS", nullptr, 0, oELanguage_EN);
    const std::uint32_t auGame[] = {oELanguage_FR};
    oRegisterLanguageSlot("GAM", auGame, 1, oELanguage_FR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 4)
        return 0;
    const size_t uRest = a_uSize - 4;
    const size_t uIds = std::min<size_t>(uRest, size_t(a_pData[0]) | size_t(a_pData[1]) << 8);
    const size_t uRaw = std::min<size_t>(uRest - uIds, size_t(a_pData[2]) | size_t(a_pData[3]) << 8);
    const uint8_t* pIds = a_pData + 4;
    const std::string sPath = oFuzzFolder() + "Fuzz~GAM.csv";
    oFuzzWriteFile(sPath, pIds, uIds);
    oFuzzWriteFile(sPath + ".RAW", pIds + uIds, uRaw);
    oFuzzWriteFile(sPath + ".FR", pIds + uIds + uRaw, uRest - uIds - uRaw);

    oCLocalText oText;
    const bool bLoaded = oText.LoadFromFile(oSStringRef(sPath.c_str()));
    const std::uint32_t uCount = oText.GetSentenceCount();
    if (!bLoaded)
        LocalTextFuzzCheck(uCount == 0);
    else
        LocalTextFuzzCheck(oText.GetLanguage() == oELanguage_FR && oText.GetLanguageSlot().EqualsCStr("GAM"));
    volatile std::uint32_t uSum = 0;
    for (std::uint32_t i = 0; i < uCount + 2; ++i)
    {
        uSum += LocalTextFuzzTouch(oText.GetSentence(i)) + LocalTextFuzzTouch(oText.GetRaw(i)) +
                LocalTextFuzzTouch(oText.GetId(i));
        if (i < uCount)
        {
            const std::int32_t iFound = oText.FindSentence(oText.GetId(i));
            LocalTextFuzzCheck(iFound >= 0 && std::uint32_t(iFound) <= i);
            LocalTextFuzzCheck(oText.FindSentenceByPrefix(oText.GetId(i)) <= iFound);
        }
    }
    oText.Invalidate();
    LocalTextFuzzCheck(oText.GetSentence(0).EqualsCStr("<default sentence>"));
    return 0;
}
