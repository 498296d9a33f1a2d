/*
 * Exercises the localisation manager from its two records up to the text shown on screen. The game
 * record comes first, because it announces how many texts, languages and variables there are; the
 * text record that follows carries the strings but no counts of its own. On that basis the tests
 * look up texts by id, change variables, and let a 2D text replace the variable names it contains.
 * The last test registers a scene with the 2D manager to see that a changed variable is passed on
 * to its nodes.
 */
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"
#include "Tools/LegacyRecords/oLegacyLocRecords.h"

#include "Ui2d/KUi2dTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A null answer gets a visible mark of its own, so it can be compared like a text and is not
// mistaken for an empty one.
std::u16string LocText(const char16_t* a_pText)
{
    return a_pText ? std::u16string(a_pText) : std::u16string(u"(none)");
}

// The kind selects the record that is read: KSaveGame for counts, languages and variables,
// KSaveGlobalLoc for the texts.
int LocLoad(CLocManager& a_rLoc, const std::vector<std::uint8_t>& a_vBytes, int a_iKind)
{
    KMemBytes oBytes(a_vBytes);
    return a_rLoc.Load(&oBytes.m_oFile, a_iKind);
}

// Three global texts (1 "Start", 5 empty, 7 "Coins: %COINS%") and two level
// texts ("Here", "There"); variables COINS 125, LIVES 3 and A, the
// longest value.
void LocSample(CLocManager& a_rLoc)
{
    oSLegacyLocGame oGame;
    oGame.m_uGlobalCount = 3;
    oGame.m_uLevelCount = 2;
    oGame.m_vLanguages = {{1, 1}, {0, 2}};
    // The lowest 32-bit value is written as a difference because 2147483648 itself does not fit an
    // int. It prints as 11 characters, longer than the name it replaces.
    oGame.m_vVariables = {{125, "COINS"}, {3, "LIVES"}, {-2147483647 - 1, "A"}};
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(1, LocLoad(a_rLoc, oLegacyLocGameData(oGame), KSaveGame));
    ASSERT_EQ(1, LocLoad(a_rLoc, oLegacyLocTextsData({{1, u"Start"}, {5, u""}, {7, u"Coins: %COINS%"}}, {{0, u"Here"}, {1, u"There"}}),
                         KSaveGlobalLoc));
}

TEST(CLocManagerTest, NameKeysFoldTheNameIntoFourBytes)
{
    // Character i is combined by exclusive or into byte i mod 4, the lowest byte first. "ABCD"
    // fills the four bytes from 0x41 up to 0x44; the E of "ABCDE" then turns the lowest byte into
    // 0x41 ^ 0x45 = 0x04.
    const struct
    {
        const char* m_pName;
        std::uint32_t m_uKey;
    } aCases[] = {
        {"", 0u}, {"A", 0x41u}, {"ABCD", 0x44434241u},
        // The fifth letter goes into the lowest byte again.
        {"ABCDE", 0x44434241u ^ 0x45u}, {"ABCDEFGH", 0x44434241u ^ 0x48474645u},
    };
    for (const auto& rCase : aCases)
    {
        EXPECT_EQ(rCase.m_uKey, CLocManager::NameKey(rCase.m_pName)) << rCase.m_pName;
        // The record builder has its own key function, and both must give the same key for the
        // same name.
        EXPECT_EQ(rCase.m_uKey, oLegacyLocNameKey(rCase.m_pName)) << rCase.m_pName;
    }
}

TEST(CLocManagerTest, TheLanguageIndexFollowsTheCurrentCode)
{
    const struct
    {
        std::vector<std::uint32_t> m_vCodes;
        // A current code found in the list gives its index. Code 3 is missing from {1, 2, 1} and
        // answers 2, the last entry with code 1; where code 1 is missing too, as in {3, 4}, the
        // answer is 0.
        std::uint32_t m_uCurrent, m_uIndex;
    } aCases[] = {{{1, 2, 1}, 2, 1}, {{1, 2, 1}, 3, 2}, {{3, 4}, 5, 0}, {{}, 1, 0}};
    for (const auto& rCase : aCases)
    {
        CLocManager oLoc;
        oSLegacyLocGame oGame;
        for (std::uint32_t uCode : rCase.m_vCodes)
            oGame.m_vLanguages.push_back({1, uCode});
        ASSERT_EQ(1, LocLoad(oLoc, oLegacyLocGameData(oGame), KSaveGame));
        oLoc.SetCurrentLanguageCode(rCase.m_uCurrent);
        EXPECT_EQ(rCase.m_uIndex, oLoc.GetLanguageIndex()) << rCase.m_uCurrent;
    }
}

TEST(CLocManagerTest, TextsAreAnsweredByIdWithFixedTextsWhereThereIsNone)
{
    // The global record, typed from its layout: length 2, text 5 "Hi";
    // level length 1, text 0 "x".
    const std::vector<std::uint8_t> vTyped = {2, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 'H', 0, 'i', 0,
                                              1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'x', 0};
    // Comparing the builder with bytes typed by hand pins the layout, so a mistake shared by
    // builder and loader would still show.
    EXPECT_EQ(vTyped, oLegacyLocTextsData({{5, u"Hi"}}, {{0, u"x"}}));

    CLocManager oLoc;
    // Without texts every global id is undefined.
    EXPECT_EQ(u"NO-TRC-DEFINED", LocText(oLoc.GetText(0x40000001)));
    LocSample(oLoc);
    // Bit 30 marks a global id: 0x40000005 is global text 5, which exists but is empty and so gets
    // a fixed text of its own. 0x20000000 lacks that bit and is looked up as a level text.
    // Negative ids have the bit set, so -5 is an undefined global text, while -1 is the one id
    // answered with null.
    const struct
    {
        std::int32_t m_iId;
        const char16_t* m_pText;
    } aCases[] = {
        {0x40000001, u"Start"},  {0x40000005, u"-NO-TRC-"}, {0x40000007, u"Coins: %COINS%"},
        {0x40000002, u"NO-TRC-DEFINED"}, {0, u"Here"},      {1, u"There"},
        {2, u"NO-TEXT-DEFINED"}, {0x20000000, u"NO-TEXT-DEFINED"}, {-5, u"NO-TRC-DEFINED"}, {-1, u"(none)"},
    };
    for (const auto& rCase : aCases)
        EXPECT_EQ(std::u16string(rCase.m_pText), LocText(oLoc.GetText(rCase.m_iId))) << rCase.m_iId;
    // These calls take the plain number, without bit 30.
    EXPECT_TRUE(oLoc.IsGlobalTextId(7));
    EXPECT_FALSE(oLoc.IsGlobalTextId(2));
    EXPECT_EQ(7, oLoc.GetMaxGlobalTextId());
    // Here the argument is a position in the list, not an id: position 1 holds text 5, and
    // position 3 is past the end.
    EXPECT_EQ(5, oLoc.GetGlobalTextId(1));
    EXPECT_EQ(-1, oLoc.GetGlobalTextId(3));
    EXPECT_EQ(1, oLoc.GetLevelTextId(1));
    EXPECT_EQ(2u, oLoc.GetLanguageCount());
    EXPECT_EQ(2u, oLoc.GetLanguageCode(1));
    oLoc.ReleaseLevelTexts();
    EXPECT_EQ(u"NO-TEXT-DEFINED", LocText(oLoc.GetText(0)));
    EXPECT_EQ(u"Start", LocText(oLoc.GetText(0x40000001)));
}

TEST(CLocManagerTest, RecordsThatDoNotHoldTogetherFailAndLeaveNoTexts)
{
    const std::u16string sLong(300, u'w');
    const std::u16string sLongest(299, u'w');
    struct oSCase
    {
        const char* m_pName;
        std::vector<oSLegacyLocText> m_vGlobal;
        // With -1 the builder announces the true total; other values are written as they are. The
        // true total of "ab" and "cd" is 4 characters, so announcing 3 leaves no room for the
        // second text.
        std::int64_t m_iGlobalLength;
        std::int64_t m_iCut; // bytes taken off the end
        int m_iResult;
    };
    const oSCase aCases[] = {
        {"as announced", {{1, u"ab"}, {2, u"cd"}}, -1, 0, 1},
        {"a text past the announced length", {{1, u"ab"}, {2, u"cd"}}, 3, 0, 0},
        {"an announced length past the file", {{1, u"ab"}, {2, u"cd"}}, 1000000, 0, 0},
        {"299 characters", {{1, sLongest}, {2, u"cd"}}, -1, 0, 1},
        {"300 characters", {{1, sLong}, {2, u"cd"}}, -1, 0, 0},
        {"cut in the level texts", {{1, u"ab"}, {2, u"cd"}}, -1, 3, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        CLocManager oLoc;
        oSLegacyLocGame oGame;
        oGame.m_uGlobalCount = 2;
        oGame.m_uLevelCount = 1;
        ASSERT_EQ(1, LocLoad(oLoc, oLegacyLocGameData(oGame), KSaveGame));
        std::vector<std::uint8_t> v = oLegacyLocTextsData(rCase.m_vGlobal, {{0, u"lvl"}}, rCase.m_iGlobalLength);
        // Cutting 3 bytes hits the characters of "lvl" at the very end. The global texts have been
        // read by then and must be dropped all the same.
        v.resize(v.size() - std::size_t(rCase.m_iCut));
        EXPECT_EQ(rCase.m_iResult, LocLoad(oLoc, v, KSaveGlobalLoc)) << rCase.m_pName;
        if (rCase.m_iResult == 1)
        {
            EXPECT_EQ(rCase.m_vGlobal[0].m_sText, LocText(oLoc.GetText(0x40000001))) << rCase.m_pName;
            // The level texts' characters are read at their running
            // position, after the global texts.
            EXPECT_EQ(u"lvl", LocText(oLoc.GetText(0))) << rCase.m_pName;
            EXPECT_EQ(u"cd", LocText(oLoc.GetText(0x40000002))) << rCase.m_pName;
        }
        else
        {
            EXPECT_EQ(u"NO-TRC-DEFINED", LocText(oLoc.GetText(0x40000001))) << rCase.m_pName;
            EXPECT_EQ(u"NO-TEXT-DEFINED", LocText(oLoc.GetText(0))) << rCase.m_pName;
        }
    }
    // Game records: at most 16 languages; variables must be in the record.
    oSLegacyLocGame oGame;
    for (std::uint32_t i = 0; i < 17; ++i)
        oGame.m_vLanguages.push_back({1, i});
    CLocManager oLoc;
    EXPECT_EQ(0, LocLoad(oLoc, oLegacyLocGameData(oGame), KSaveGame));
    oGame.m_vLanguages.resize(16);
    EXPECT_EQ(1, LocLoad(oLoc, oLegacyLocGameData(oGame), KSaveGame));
    EXPECT_EQ(16u, oLoc.GetLanguageCount());
    oCLegacyRecordBuilder oHuge;
    // The record claims 0x10000000 entries, but only six bytes follow the count.
    oHuge.U32(0).U32(0).U32(0x10000000).U32(0).U16(0);
    EXPECT_EQ(0, LocLoad(oLoc, oHuge.Take(), KSaveGame));
    EXPECT_EQ(0u, oLoc.GetVariableCount());
}

TEST(CLocManagerTest, VariablesAreSetByIndexAndByName)
{
    CLocManager oLoc;
    LocSample(oLoc);
    EXPECT_EQ(1, oLoc.FindVariable("LIVES"));
    EXPECT_EQ(-1, oLoc.FindVariable("GEMS"));
    EXPECT_EQ(-1, oLoc.FindVariable(nullptr));
    EXPECT_TRUE(oLoc.SetVariable(1, 9));
    EXPECT_EQ(9, oLoc.GetVariable(1));
    // Three variables are loaded, so 3 is the first index out of range.
    EXPECT_FALSE(oLoc.SetVariable(3, 9));
    EXPECT_TRUE(oLoc.SetVariableByName("COINS", 7));
    EXPECT_EQ(7, oLoc.GetVariable(0));
    EXPECT_FALSE(oLoc.SetVariableByName("GEMS", 7));
    EXPECT_FALSE(oLoc.SetVariableByName(nullptr, 7));
    // Reading out of range answers 0, which cannot be told from a variable whose value is 0.
    EXPECT_EQ(0, oLoc.GetVariable(5));
}

// Keeps the low byte of each character, which is enough for the plain ASCII texts used here; null
// gives an empty string.
std::string LocNarrow(const char16_t* a_pText)
{
    std::string s;
    for (; a_pText && *a_pText; ++a_pText)
        s.push_back(char(*a_pText));
    return s;
}

TEST(CLocManagerTest, TextsShowTheValuesOfTheVariablesTheyName)
{
    CLocManager oLoc;
    LocSample(oLoc);
    std::string sEleven, sElevenOut;
    for (int i = 0; i < 11; ++i)
    {
        sEleven += "%LIVES% ";
        sElevenOut += "3 ";
    }
    // Values longer than their names: the rebuilt text is cut at 299.
    const std::string sLong = std::string(280, 'a') + " %A% %A% %A%";
    // The 280 letters, a space and the first value make 292 characters. After the next space 6 are
    // left, so the second value is cut to "-21474" and still highlighted, while the third is lost.
    struct oSCase
    {
        const char* m_pName;
        std::string m_sText;
        // True as soon as one closed name was handled, even an unknown one, which is replaced by
        // nothing. False leaves the text as it was.
        bool m_bResult;
        std::string m_sOut;
        std::uint32_t m_uHighlights;
        std::uint32_t m_uFirstWord; // the word the first highlight starts
    };
    const oSCase aCases[] = {
        {"variable 125", "Coins: %COINS% left", true, "Coins: 125 left", 1, 1},
        {"no such variable", "Coins: %GEMS% left", true, "Coins:  left", 0, 0},
        {"unclosed name", "Coins: %COINS left", false, "Coins: %COINS left", 0, 0},
        {"closed then unclosed", "%LIVES% and %COINS", true, "3 and %COINS", 1, 0},
        {"eleven values, ten highlighted", sEleven, true, sElevenOut, 10, 0},
        {"cut at 299 characters", sLong, true,
         (std::string(280, 'a') + " -2147483648 -2147483648 -2147483648").substr(0, 299), 2, 1},
        {"empty", "", false, "", 0, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        CText2d oText;
        oText.SetLink(&oLoc);
        oText.SetText(rCase.m_sText.c_str());
        oText.SetTextId(12);
        EXPECT_EQ(rCase.m_bResult, oText.ResolveTextVariables()) << rCase.m_pName;
        std::string sOut;
        // Words are split at each single space, so two spaces in a row give an empty word. Joining
        // with one space therefore restores the exact text, including a space at its end.
        for (std::uint32_t i = 0; i < oText.GetWordCount(); ++i)
            sOut += (i ? " " : "") + LocNarrow(oText.GetWord(i));
        EXPECT_EQ(rCase.m_sOut, sOut) << rCase.m_pName;
        EXPECT_EQ(rCase.m_uHighlights, oText.GetHighlightCount()) << rCase.m_pName;
        if (rCase.m_uHighlights > 0)
        {
            // This compares pointers, not characters: a highlight has to point at the text's own
            // word.
            EXPECT_EQ(oText.GetWord(rCase.m_uFirstWord), oText.GetHighlight(0)) << rCase.m_pName;
            EXPECT_EQ(12, oText.GetTextId()) << rCase.m_pName;
        }
    }
    // A link that is no localisation manager resolves nothing.
    CText2d oText;
    oText.SetText("%COINS%");
    EXPECT_FALSE(oText.ResolveTextVariables());
}

// A separate fixture is needed because GoogleTest does not allow TEST and TEST_F under one suite
// name.
class CLocManagerNotifyTest : public KUi2dTest
{
};

TEST_F(CLocManagerNotifyTest, SettingAVariableTellsThe2dNodes)
{
    CLocManager oLoc;
    LocSample(oLoc);
    CScene2d oScene;
    KNode2dProbe* pProbe = KNewProbe();
    oScene.AppendNode2d(pProbe);
    m_pManager->SetScenes(&oScene, nullptr, nullptr);
    EXPECT_TRUE(oLoc.SetVariable(0, 1));
    EXPECT_TRUE(oLoc.SetVariableByName("LIVES", 2));
    EXPECT_FALSE(oLoc.SetVariable(9, 1));
    // One "N3" for each of the two successful changes; the refused index 9 sends nothing.
    EXPECT_EQ((std::vector<std::string>{"N3", "N3"}), pProbe->Take());
    // The manager has to let go of the scene first, since the scene is a local object and its node
    // is destroyed just below.
    m_pManager->SetScenes(nullptr, nullptr, nullptr);
    oScene.Clear();
    oGetLegacyFactory()->Destroy(pProbe);
}
} // namespace
