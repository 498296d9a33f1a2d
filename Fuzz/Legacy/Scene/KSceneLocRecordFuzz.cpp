// Localisation records of arbitrary bytes: the input, split at the first
// "\xFE\xFE\xFE\xFE" word, is the localisation manager's game record (kind 1)
// and its global localisation record (kind 3), read into one manager. Every
// text is then asked for by id, the language index and the variables are
// worked, and each global text is put in a 2D text that shows the
// manager's variables. A record that fails leaves no texts behind.
#include "KSceneFuzz.h"

#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    KSceneFuzzSetUp(false);
    const std::vector<std::vector<std::uint8_t>> vParts = KSceneFuzzSplit(a_pData, a_uSize, 2);
    CLocManager oLoc;
    {
        KSceneFuzzFile oGame(vParts[0]);
        oLoc.Load(&oGame.m_oFile, KSaveGame);
    }
    int iTexts = 0;
    if (vParts.size() > 1)
    {
        KSceneFuzzFile oTexts(vParts[1]);
        iTexts = oLoc.Load(&oTexts.m_oFile, KSaveGlobalLoc);
    }
    if (iTexts == 0 && (oLoc.GetGlobalTextCount() != 0 || oLoc.GetLevelTextCount() != 0))
        __builtin_trap();
    for (std::uint32_t i = 0; i < oLoc.GetGlobalTextCount(); ++i)
    {
        const std::int32_t iId = oLoc.GetGlobalTextId(i);
        // A stored id of -1 with the global bit is -1, no text.
        const std::int32_t iAsked = std::int32_t(std::uint32_t(iId) | CLocManager::GlobalBit);
        const char16_t* pText = oLoc.GetText(iAsked);
        if (!pText && iAsked != -1)
            __builtin_trap();
        if (!pText)
            continue;
        std::size_t n = 0;
        while (pText[n])
            ++n;
        if (n > CLocManager::MaxTextLength)
            __builtin_trap();
        (void)oLoc.IsGlobalTextId(iId);
        CText2d oText;
        oText.SetLink(&oLoc);
        oText.SetWideText(pText);
        oText.ResolveTextVariables();
    }
    for (std::uint32_t i = 0; i <= oLoc.GetLevelTextCount(); ++i)
        if (!oLoc.GetText(std::int32_t(i)))
            __builtin_trap();
    (void)oLoc.GetMaxGlobalTextId();
    for (std::uint32_t uCode = 0; uCode < 4; ++uCode)
    {
        oLoc.SetCurrentLanguageCode(uCode);
        if (oLoc.GetLanguageCount() > 0 && oLoc.GetLanguageIndex() >= oLoc.GetLanguageCount())
            __builtin_trap();
    }
    for (std::uint32_t i = 0; i < oLoc.GetVariableCount() && i < 16; ++i)
        oLoc.SetVariable(i, std::int32_t(i) - 8);
    (void)oLoc.SetVariableByName("COINS", 125);
    oLoc.ReleaseLevelTexts();
    oLoc.FreeTexts();
    return 0;
}
