#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Records of the localisation manager (12, 59): its game record (GAME.KWN,
// kind 1) and its texts (nnGLOC.KWN, kind 3), and the sample's localisation.

struct oSLegacyLocVariable
{
    std::int32_t m_iValue = 0;
    std::string m_sName; // written as its key
};

struct oSLegacyLocGame
{
    std::uint32_t m_uGlobalIdLimit = 100;
    std::uint32_t m_uGlobalCount = 0;
    std::uint32_t m_uLevelCount = 0;
    // One entry per language: the first-table word and the language code;
    // m_iLanguageCount overrides the count written (-1: the entries').
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_vLanguages;
    std::int32_t m_iLanguageCount = -1;
    std::vector<oSLegacyLocVariable> m_vVariables;
};
std::vector<std::uint8_t> oLegacyLocGameData(const oSLegacyLocGame& a_rGame);

// A name's key: byte i of the name XORed into byte i mod 4 of the word.
std::uint32_t oLegacyLocNameKey(const std::string& a_sName);

struct oSLegacyLocText
{
    std::int32_t m_iId = 0;
    std::u16string m_sText;
    std::int64_t m_iLength = -1; // the length written (-1: the text's)
};
// The kind-3 record: the announced global length (-1: the texts' sum), the
// global texts, the announced level length, the level texts.
std::vector<std::uint8_t> oLegacyLocTextsData(const std::vector<oSLegacyLocText>& a_rGlobal,
                                              const std::vector<oSLegacyLocText>& a_rLevel, std::int64_t a_iGlobalLength = -1,
                                              std::int64_t a_iLevelLength = -1);

// The sample: two languages (codes 1 and 2), the variable "COINS" at 125,
// three global texts (ids 1 to 3, the third naming the variable) and two
// level texts, in each language; the 2D manager reads one font (the sample
// font) into slot 0.
oSLegacyObjectRecord oLegacySampleLocGameRecord();
oSLegacyObjectRecord oLegacySampleManager2dGameRecord();
// nnGLOC.KWN of a sample language (0 or 1): the texts and the font.
std::vector<std::uint8_t> oLegacySampleGlobalLoc(int a_iLanguage);
// The sample's localisation files beyond language 0's level file:
// "00GLOC.KWN", "01GLOC.KWN" and "LVL001\01LLOC01.KWN".
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> oLegacySampleLocFiles();
