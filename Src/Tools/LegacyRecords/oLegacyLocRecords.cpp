/*
 * Builds the localisation manager's game record and its text records, and a small two-language
 * sample made from them. The record functions append each value to an oCLegacyRecordBuilder in
 * file order and hand back its bytes. The texts record holds no count of texts, only lengths,
 * while the two counts go into the game record; the sample's counts there have to agree with the
 * lists written per language.
 */
#include "Tools/LegacyRecords/oLegacyLocRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"
#include "Tools/LegacyRecords/oGfx2dRecords.h"
#include "Tools/LegacyRecords/oLegacyUi2dRecords.h"

// The name is folded into one word, so only the key reaches the record. In "COINS" the fifth
// letter lands on the first byte again, 0x43 ^ 0x53 = 0x10, and the key is 0x4E494F10. An empty
// name gives 0, and different names can share a key.
std::uint32_t oLegacyLocNameKey(const std::string& a_sName)
{
    std::uint32_t uKey = 0;
    for (std::size_t i = 0; i < a_sName.size(); ++i)
        uKey ^= std::uint32_t(static_cast<unsigned char>(a_sName[i])) << (8 * (i % 4));
    return uKey;
}

std::vector<std::uint8_t> oLegacyLocGameData(const oSLegacyLocGame& a_rGame)
{
    oCLegacyRecordBuilder o;
    o.U32(a_rGame.m_uGlobalIdLimit).U32(a_rGame.m_uGlobalCount).U32(std::uint32_t(a_rGame.m_vVariables.size()));
    o.U32(a_rGame.m_uLevelCount);
    o.U16(std::uint16_t(a_rGame.m_iLanguageCount < 0 ? a_rGame.m_vLanguages.size() : std::size_t(a_rGame.m_iLanguageCount)));
    // Two tables one after the other, not pairs: the sample's {1, 1}, {1, 2} come out as 1, 1, 1,
    // 2.
    for (const auto& rLanguage : a_rGame.m_vLanguages)
        o.U32(rLanguage.first);
    for (const auto& rLanguage : a_rGame.m_vLanguages)
        o.U32(rLanguage.second);
    for (const oSLegacyLocVariable& rVariable : a_rGame.m_vVariables)
        o.I32(rVariable.m_iValue).U32(oLegacyLocNameKey(rVariable.m_sName));
    return o.Take();
}

namespace
{
void oLocWriteTexts(oCLegacyRecordBuilder& a_rOut, const std::vector<oSLegacyLocText>& a_rTexts, std::int64_t a_iLength)
{
    // Lengths count UTF-16 units, without ids or terminators: "Start", "Quit" and "Coins: %COINS%"
    // announce 5 + 4 + 14 = 23.
    std::uint64_t uSum = 0;
    for (const oSLegacyLocText& r : a_rTexts)
        uSum += r.m_sText.size();
    a_rOut.U32(std::uint32_t(a_iLength < 0 ? uSum : std::uint64_t(a_iLength)));
    for (const oSLegacyLocText& r : a_rTexts)
    {
        // An overridden length changes only this word; the whole text still follows.
        a_rOut.I32(r.m_iId).U32(std::uint32_t(r.m_iLength < 0 ? r.m_sText.size() : std::size_t(r.m_iLength)));
        for (char16_t c : r.m_sText)
            a_rOut.U16(std::uint16_t(c));
    }
}
} // namespace

std::vector<std::uint8_t> oLegacyLocTextsData(const std::vector<oSLegacyLocText>& a_rGlobal,
                                              const std::vector<oSLegacyLocText>& a_rLevel, std::int64_t a_iGlobalLength,
                                              std::int64_t a_iLevelLength)
{
    oCLegacyRecordBuilder o;
    oLocWriteTexts(o, a_rGlobal, a_iGlobalLength);
    oLocWriteTexts(o, a_rLevel, a_iLevelLength);
    return o.Take();
}

oSLegacyObjectRecord oLegacySampleLocGameRecord()
{
    oSLegacyLocGame oGame;
    oGame.m_uGlobalCount = 3;
    oGame.m_uLevelCount = 2;
    oGame.m_vLanguages = {{1, 1}, {1, 2}};
    oGame.m_vVariables = {{125, "COINS"}};
    return {12, 59, oLegacyLocGameData(oGame)};
}

oSLegacyObjectRecord oLegacySampleManager2dGameRecord()
{
    return {13, 16, oLegacyManager2dGameData(1)};
}

std::vector<std::uint8_t> oLegacySampleGlobalLoc(int a_iLanguage)
{
    // Any index other than 1 gives the English texts.
    const bool bSecond = a_iLanguage == 1;
    const std::vector<oSLegacyLocText> vGlobal = {
        {1, bSecond ? u"Commencer" : u"Start"},
        {2, bSecond ? u"Quitter" : u"Quit"},
        {3, bSecond ? u"Pieces : %COINS%" : u"Coins: %COINS%"},
    };
    const std::vector<oSLegacyLocText> vLevel = {
        {0, bSecond ? u"Le pont" : u"The bridge"},
        {1, bSecond ? u"Trouve la sortie" : u"Find the way out"},
    };
    return oBuildLegacyLocFile({{12, 59, oLegacyLocTextsData(vGlobal, vLevel)},
                                {13, 16, oLegacyManager2dFontsData({{0, oGfxSampleFont()}})}});
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> oLegacySampleLocFiles()
{
    return {
        {"00GLOC.KWN", oLegacySampleGlobalLoc(0)},
        {"01GLOC.KWN", oLegacySampleGlobalLoc(1)},
        {"LVL001\\01LLOC01.KWN", oBuildLegacyLocFile({{12, 59, {}}})},
    };
}
