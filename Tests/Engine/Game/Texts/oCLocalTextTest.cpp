/*
 * Checks the text table itself: how its column files are read and fitted together, which text is
 * shown, how it follows a language slot, and what happens when a file is missing or damaged. A
 * table is a group of files with one base name: the identifiers, a RAW column and one column for
 * each language. The first fixture loads such files directly from a temporary folder; the second,
 * built on it, resolves them through the resource manager, which adds placeholder content, events
 * and warnings. Files must be written before the load or mount that reads them, and the slots must
 * be registered before a table can follow them.
 */
#include "Engine/Game/Texts/oCLocalText.h"
#include "Engine/Game/Texts/oLocalTexts.h"

#include "Common/Files/oCFileBinaryStream.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Kernel/Text/oSLanguageSlot.h"
#include "LocalTextTestTree.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// A temporary folder for the column files, and the slots "SYS" (English
// selected) and "GAM" (French and German offered, French selected).
class oCLocalTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X in place and needs them at the end of a writable buffer, so
        // the string's own data is passed. Each test gets a new folder, so files left by one
        // cannot reach another.
        std::string sTemplate = (std::filesystem::temp_directory_path() / "korvel-texts-XXXXXX").string();
        ASSERT_NE(nullptr, ::mkdtemp(sTemplate.data()));
        m_sFolder = sTemplate + "/";
        // The list holds every language number in order, so the system slot offers all of them.
        uint32_t auAll[kLanguageCount];
        for (uint32_t u = 0; u < kLanguageCount; ++u)
            auAll[u] = u;
        oRegisterLanguageSlot("SYS", auAll, kLanguageCount, oELanguage_EN);
        const uint32_t auGame[] = {oELanguage_FR, oELanguage_DE};
        oRegisterLanguageSlot("GAM", auGame, 2, oELanguage_FR);
    }
    void TearDown() override
    {
        // The slots are global; they are removed so that the SetUp of the next test can register
        // them afresh with their first selection.
        oUnregisterLanguageSlot("GAM");
        oUnregisterLanguageSlot("SYS");
        std::filesystem::remove_all(m_sFolder);
    }

    // Writes one column of the table a_sName ("" for the identifiers).
    void Write(const std::string& a_sName, const std::string& a_sSuffix, const std::vector<std::string>& a_rvTexts)
    {
        // An empty suffix names the identifier file itself, with no dot added; "FR" gives
        // "Menu~GAM.csv.FR".
        std::string sPath = m_sFolder + a_sName + (a_sSuffix.empty() ? "" : "." + a_sSuffix);
        ASSERT_TRUE(oCLocalText::SaveTextArray(oSStringRef(sPath.c_str()), oLocalTextTestArray(a_rvTexts)));
    }
    // Writes the bytes just as given, for column files that SaveTextArray would not produce.
    // Callers build the string with an explicit length because the bytes contain zeros, at which a
    // plain literal would end.
    void WriteBytes(const std::string& a_sFile, const std::string& a_sBytes)
    {
        FILE* pFile = std::fopen((m_sFolder + a_sFile).c_str(), "wb");
        ASSERT_NE(nullptr, pFile);
        std::fwrite(a_sBytes.data(), 1, a_sBytes.size(), pFile);
        std::fclose(pFile);
    }
    // Loads without the resource manager, so a failure comes back as false and the table does not
    // receive the default placeholders.
    bool Load(oCLocalText& a_rText, const std::string& a_sName)
    {
        const std::string sPath = m_sFolder + a_sName;
        return a_rText.LoadFromFile(oSStringRef(sPath.c_str()));
    }

    std::string m_sFolder;
};
} // namespace

// The rows become one table, row n being sentence n. For HELLO the translation is shown, then the
// raw text when the translation is empty, then the identifier when both are. The marker "<null>"
// stops this search and gives an empty text, and a single space counts as a text. Repeated
// identifiers do no harm, as the sentences are read by index.
TEST_F(oCLocalTextTest, SentenceFallsBackTranslationRawIdThenPlaceholder)
{
    struct Case
    {
        const char* m_pcId;
        const char* m_pcRaw;
        const char* m_pcTranslation;
        const char* m_pcSentence;
    };
    const Case aCases[] = {
        {"HELLO", "Hello", "Bonjour", "Bonjour"},
        {"HELLO", "Hello", "", "Hello"},
        {"HELLO", "", "", "HELLO"},
        {"", "", "", "<empty sentence, empty raw, no id>"},
        {"QUIET", "Quiet", "<null>", ""},   // an intended empty text: no fall back
        {"QUIET", "", "<null>", ""},
        {"LOUD", "Loud", "<NULL>", "<NULL>"}, // only the exact marker
        {"SPACE", "Space", " ", " "},
    };
    std::vector<std::string> vIds, vRaw, vFr;
    for (const Case& rCase : aCases)
    {
        vIds.push_back(rCase.m_pcId);
        vRaw.push_back(rCase.m_pcRaw);
        vFr.push_back(rCase.m_pcTranslation);
    }
    Write("Menu~GAM.csv", "", vIds);
    Write("Menu~GAM.csv", "RAW", vRaw);
    Write("Menu~GAM.csv", "FR", vFr);
    oCLocalText oText;
    ASSERT_TRUE(Load(oText, "Menu~GAM.csv"));
    // A fatal check, because the loop below relies on each row having its own sentence.
    ASSERT_EQ(std::size(aCases), oText.GetSentenceCount());
    for (uint32_t i = 0; i < std::size(aCases); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(aCases[i].m_pcSentence, Text(oText.GetSentence(i)));
        EXPECT_EQ(aCases[i].m_pcRaw, Text(oText.GetRaw(i)));
        EXPECT_EQ(aCases[i].m_pcId, Text(oText.GetId(i)));
    }

    // Outside the table, then a table holding placeholder content.
    const uint32_t uPast = oText.GetSentenceCount();
    EXPECT_EQ("<no sentence, invalid sentence index>", Text(oText.GetSentence(uPast)));
    EXPECT_EQ("<no raw, invalid sentence index>", Text(oText.GetRaw(uPast)));
    // This is also what -1, the result of a failed search, becomes as an unsigned index, so using
    // such a result unchecked gives a placeholder.
    EXPECT_EQ("<no id, invalid sentence index>", Text(oText.GetId(0xFFFFFFFFu)));
    // From here on index 0 gives the "default" texts instead of its own, and they differ from the
    // ones for an index out of range.
    oText.Invalidate();
    EXPECT_EQ("<default sentence>", Text(oText.GetSentence(0)));
    EXPECT_EQ("<default raw>", Text(oText.GetRaw(0)));
    EXPECT_EQ("<default id>", Text(oText.GetId(0)));
}

// The exact search compares the whole identifier and minds the case: MENU is found at 2 although
// two longer identifiers come before it. The prefix search returns the first match in file order,
// so the same word gives 0. Both return -1 when nothing matches.
TEST_F(oCLocalTextTest, FindsSentencesByIdAndPrefix)
{
    Write("Ui.csv", "", {"MENU_PLAY", "MENU_QUIT", "MENU", "OPTIONS"});
    Write("Ui.csv", "RAW", {"Play", "Quit", "Menu", "Options"});
    oCLocalText oText;
    ASSERT_TRUE(Load(oText, "Ui.csv"));
    EXPECT_EQ(2, oText.FindSentence("MENU"));
    EXPECT_EQ(-1, oText.FindSentence("menu"));
    EXPECT_EQ(0, oText.FindSentenceByPrefix("MENU"));
    EXPECT_EQ(1, oText.FindSentenceByPrefix("MENU_Q"));
    EXPECT_EQ(-1, oText.FindSentenceByPrefix("X"));
}

// The slot follows the file name; its selection (or the system's, when it
// selects none) chooses the language file.
TEST_F(oCLocalTextTest, LanguageFollowsTheSlotNamedInTheFileName)
{
    struct Case
    {
        const char* m_pcFile;
        uint32_t m_uGameSelection;
        const char* m_pcSlot;
        uint32_t m_uLanguage;
        const char* m_pcSentence;
    };
    // The slot is the part of the file name after "~", up to the dot or the end. Without one, or
    // with one that is not registered, the table follows "SYS". The selection in the second column
    // is set on "GAM", so it has no effect on the two rows that follow "SYS".
    const Case aCases[] = {
        {"A~GAM.csv", oELanguage_FR, "GAM", oELanguage_FR, "Oui"},
        {"B~GAM.csv", oELanguage_DE, "GAM", oELanguage_DE, "Ja"},
        {"C~GAM.csv", kNoLanguage, "GAM", oELanguage_EN, "Yes!"}, // "GAM" selects none: the system's
        {"D.csv", oELanguage_FR, "SYS", oELanguage_EN, "Yes!"},
        {"E~XYZ.csv", oELanguage_FR, "SYS", oELanguage_EN, "Yes!"}, // no such slot
        {"F~GAM", oELanguage_DE, "GAM", oELanguage_DE, "Ja"},       // no dot after the slot
        {"G~GAM.csv", oELanguage_ES, "GAM", oELanguage_ES, "Yes"},  // no Spanish file: the raw text
    };
    for (const Case& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pcFile);
        // Every row gets the same five columns, so a different sentence can only come from the
        // slot and its selection.
        Write(rCase.m_pcFile, "", {"YES"});
        Write(rCase.m_pcFile, "RAW", {"Yes"});
        Write(rCase.m_pcFile, "EN", {"Yes!"});
        Write(rCase.m_pcFile, "FR", {"Oui"});
        Write(rCase.m_pcFile, "DE", {"Ja"});
        // The selection is made before the load, which is when the table picks its language file.
        oSetLanguage("GAM", rCase.m_uGameSelection);
        oCLocalText oText;
        ASSERT_TRUE(Load(oText, rCase.m_pcFile));
        EXPECT_EQ(rCase.m_pcSlot, Text(oText.GetLanguageSlot()));
        // The language reported is the selected one even when it has no file: the last row says
        // Spanish while the raw text is shown.
        EXPECT_EQ(rCase.m_uLanguage, oText.GetLanguage());
        EXPECT_EQ(rCase.m_pcSentence, Text(oText.GetSentence(0)));
    }
    // GetSlotFromPath only reads the name and does not replace a missing slot by the system's.
    // Both kinds of slash end a folder name, so a "~" in a folder is not taken for a slot.
    EXPECT_EQ("GAM", Text(oCLocalText::GetSlotFromPath("Texts\\Common~GAM.csv")));
    EXPECT_EQ("", Text(oCLocalText::GetSlotFromPath("Te~xts/Common.csv")));
}

TEST_F(oCLocalTextTest, ChangingTheFollowedSlotReloadsInTheNewLanguage)
{
    Write("Langs~GAM.csv", "", {"YES"});
    Write("Langs~GAM.csv", "RAW", {"Yes"});
    Write("Langs~GAM.csv", "FR", {"Oui"});
    Write("Langs~GAM.csv", "DE", {"Ja"});
    oCLocalText oText;
    ASSERT_TRUE(Load(oText, "Langs~GAM.csv"));
    EXPECT_EQ("Oui", Text(oText.GetSentence(0)));
    // The table is reloaded within this call, so the next line already sees the German text
    // without another Load.
    oSetLanguage("GAM", oELanguage_DE);
    EXPECT_EQ(oELanguage_DE, oText.GetLanguage());
    EXPECT_EQ("Ja", Text(oText.GetSentence(0)));
    // The system's selection matters to this table only while "GAM" selects none, so German stays.
    oSetLanguage("SYS", oELanguage_FR); // not the followed slot
    EXPECT_EQ("Ja", Text(oText.GetSentence(0)));
    // The slot is kept across an unload: the next load follows it again.
    oText.ResetContent();
    EXPECT_EQ(0u, oText.GetSentenceCount());
    EXPECT_EQ(kNoLanguage, oText.GetLanguage());
    EXPECT_EQ("GAM", Text(oText.GetLanguageSlot()));
    // There is no Load after ResetContent: the change of the slot alone fills the emptied table
    // again, because it still follows "GAM".
    oSetLanguage("GAM", oELanguage_FR);
    EXPECT_EQ("Oui", Text(oText.GetSentence(0)));
}

// Raw texts and translations come from other files than the identifiers and
// may hold fewer or more entries: each is fitted to the identifiers, and no
// lookup reads past the array it reads.
TEST_F(oCLocalTextTest, ColumnsOfOtherLengthsAreFittedToTheIdentifiers)
{
    // The three identifiers fix the count at 3. The raw column is filled up with two empty texts,
    // and the French one is cut to three, so its fifth text can never be reached. Sentence 1 then
    // has neither translation nor raw text and shows "TWO".
    Write("Short~GAM.csv", "", {"ONE", "TWO", "THREE"});
    Write("Short~GAM.csv", "RAW", {"One"});
    Write("Short~GAM.csv", "FR", {"", "", "", "", "Cinq"});
    oCLocalText oText;
    ASSERT_TRUE(Load(oText, "Short~GAM.csv"));
    ASSERT_EQ(3u, oText.GetSentenceCount());
    EXPECT_EQ("One", Text(oText.GetSentence(0)));
    EXPECT_EQ("TWO", Text(oText.GetSentence(1)));
    EXPECT_EQ("", Text(oText.GetRaw(2)));
    EXPECT_EQ("THREE", Text(oText.GetSentence(2)));
    EXPECT_EQ("<no sentence, invalid sentence index>", Text(oText.GetSentence(3)));
    EXPECT_EQ("<no sentence, invalid sentence index>", Text(oText.GetSentence(4)));
    EXPECT_EQ("<no raw, invalid sentence index>", Text(oText.GetRaw(3)));

    // An empty raw file and a longer raw file.
    Write("Empty.csv", "", {"A", "B"});
    // A raw file with no entries still loads, unlike a missing one; its texts then count as empty.
    Write("Empty.csv", "RAW", {});
    oCLocalText oEmpty;
    ASSERT_TRUE(Load(oEmpty, "Empty.csv"));
    EXPECT_EQ("B", Text(oEmpty.GetSentence(1)));
    Write("Long.csv", "", {"A"});
    Write("Long.csv", "RAW", {"a", "b", "c"});
    oCLocalText oLong;
    ASSERT_TRUE(Load(oLong, "Long.csv"));
    EXPECT_EQ("a", Text(oLong.GetSentence(0)));
    // The raw file does hold a second text, but with a single identifier index 1 is outside the
    // table.
    EXPECT_EQ("<no raw, invalid sentence index>", Text(oLong.GetRaw(1)));
}

TEST_F(oCLocalTextTest, MissingOrBrokenColumnsFailTheLoadExceptAMissingLanguage)
{
    struct Case
    {
        const char* m_pcName;
        bool m_bIds;
        bool m_bRaw;
        const char* m_pcBrokenSuffix; // a column replaced by bytes that are no table
        bool m_bLoads;
    };
    // The first row has no French file and still loads. The last has one that cannot be read, and
    // the load fails: a language may be missing, but not broken.
    const Case aCases[] = {
        {"Ok~GAM.csv", true, true, nullptr, true},
        {"NoRaw~GAM.csv", true, false, nullptr, false},
        {"NoIds~GAM.csv", false, true, nullptr, false},
        {"BadIds~GAM.csv", true, true, "", false},
        {"BadRaw~GAM.csv", true, true, "RAW", false},
        {"BadFr~GAM.csv", true, true, "FR", false},
    };
    for (const Case& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pcName);
        const std::string sName = rCase.m_pcName;
        if (rCase.m_bIds)
            Write(sName, "", {"A", "B"});
        if (rCase.m_bRaw)
            Write(sName, "RAW", {"a", "b"});
        // Null means that no column is broken, while an empty suffix breaks the identifier file,
        // so the pointer is tested and not the text.
        if (rCase.m_pcBrokenSuffix)
        {
            const std::string sSuffix = rCase.m_pcBrokenSuffix;
            // The header, the two words and a count of texts the file cannot hold.
            WriteBytes(sName + (sSuffix.empty() ? "" : "." + sSuffix),
                       std::string("\x10\0\0\0\0\0\0\0\0\0\0\0\x02\0\0\0\x02\0\0\0\x05\0\0\0ab", 26));
        }
        oCLocalText oText;
        EXPECT_EQ(rCase.m_bLoads, Load(oText, sName));
        if (rCase.m_bLoads)
        {
            EXPECT_EQ("a", Text(oText.GetSentence(0)));
            continue;
        }
        // A failed load leaves no half-filled table, even when the identifiers were read before
        // the broken column. With no sentences, index 0 is out of range.
        EXPECT_EQ(0u, oText.GetSentenceCount());
        EXPECT_EQ("<no sentence, invalid sentence index>", Text(oText.GetSentence(0)));
    }
}

TEST_F(oCLocalTextTest, SavedArrayReadsBackAndIgnoresItsLeadingWords)
{
    // The texts cover an empty one, a plain one and one with two-byte letters; the explicit 5 is
    // its length in bytes, not in characters.
    Write("Round.csv", "", {"", "x", std::string("\xC3\xA9t\xC3\xA9", 5)});
    oCTVector<oCString> vRead;
    {
        oCFileBinaryStream oFile;
        ASSERT_TRUE(oFile.Open((m_sFolder + "Round.csv").c_str()));
        ASSERT_TRUE(oCLocalText::ReadTextArray(oFile, vRead));
    }
    ASSERT_EQ(3u, vRead.Count());
    EXPECT_EQ("x", Text(vRead[1]));
    EXPECT_EQ("\xC3\xA9t\xC3\xA9", Text(vRead[2]));
    // Any leading word and count: the vector's own count rules.
    WriteBytes("Marked.csv", std::string("\x10\0\0\0\0\0\0\0\x07\0\0\0\x09\0\0\0\x01\0\0\0\x01\0\0\0z", 25));
    oCFileBinaryStream oFile;
    ASSERT_TRUE(oFile.Open((m_sFolder + "Marked.csv").c_str()));
    ASSERT_TRUE(oCLocalText::ReadTextArray(oFile, vRead));
    // The vector still held the three texts of the first read, so a count of 1 shows that reading
    // replaces the content and does not add to it.
    ASSERT_EQ(1u, vRead.Count());
    EXPECT_EQ("z", Text(vRead[0]));
}

namespace
{
// A "Texts" archive in a resource root; tables are resolved through the
// library as the game's references do.
class oCLocalTextLibraryTest : public oCLocalTextTest
{
protected:
    void SetUp() override
    {
        oCLocalTextTest::SetUp();
        m_oTree.MakeFolder("Texts");
    }
    // Goes from the users down to what they use: first the resources, then the archives, and last
    // the base class, which removes the slots the tables follow and the folder.
    void TearDown() override
    {
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
        oCLocalTextTest::TearDown();
    }
    // The file name is given with its column suffix already attached, unlike in Write.
    void WriteColumn(const std::string& a_sFile, const std::vector<std::string>& a_rvTexts)
    {
        const std::string sPath = m_oTree.m_oFolder.Native("Texts/" + a_sFile);
        ASSERT_TRUE(oCLocalText::SaveTextArray(oSStringRef(sPath.c_str()), oLocalTextTestArray(a_rvTexts)));
    }
    // Mounts the archives and starts the manager itself, so the columns have to be written before
    // the call. The table is kept alive by a_rHolder; the returned pointer is borrowed and must
    // not be used after the holder has let go.
    oCLocalText* Resolve(const char* a_pcPath, oCTResourcePtr<oIResource>& a_rHolder)
    {
        m_oTree.MountGlobal();
        oSResourceManager::Get().Start();
        const oCResourceRef oRef(oSStringRef("Texts"), oSStringRef(a_pcPath), oCLocalText::GetStaticMetaClass());
        oCResourceRef::Resolve(oRef, oCLocalText::GetStaticMetaClass(), a_rHolder, nullptr);
        return static_cast<oCLocalText*>(a_rHolder.Get());
    }

    oCResourcesTestTree m_oTree;
};

// The listener below is registered without user data, so the events it hears go into this shared
// list. A test has to clear the list before it listens.
std::vector<uint32_t>& LocalTextHeardEvents()
{
    static std::vector<uint32_t> s_vEvents;
    return s_vEvents;
}

void LocalTextHear(void*, const oSResourceEvent& a_rEvent)
{
    LocalTextHeardEvents().push_back(a_rEvent.m_uEvent);
}
} // namespace

TEST_F(oCLocalTextLibraryTest, ResolvedTableReloadsThroughItsLibraryWhenTheSlotChanges)
{
    WriteColumn("Common~GAM.csv", {"YES", "NO"});
    WriteColumn("Common~GAM.csv.RAW", {"Yes", "No"});
    WriteColumn("Common~GAM.csv.FR", {"Oui", "Non"});
    WriteColumn("Common~GAM.csv.DE", {"Ja"});
    oCTResourcePtr<oIResource> pHolder;
    oCLocalText* pText = Resolve("Common~GAM.csv", pHolder);
    ASSERT_NE(nullptr, pText);
    // The cast brings the stored pointer to the type of the library's base, so that two addresses
    // of the same kind are compared.
    EXPECT_EQ(&oGetLocalTextLibrary(), static_cast<oILibrary*>(pText->m_pLibrary));
    EXPECT_FALSE(pText->m_bDefaultContent);
    EXPECT_EQ("Non", Text(pText->GetSentence(1)));

    LocalTextHeardEvents().clear();
    // Added after the first load, so the list holds only what the change of language causes. The
    // vectors are compared as a whole: number and order of the events both count.
    pText->AddListener(oSResourceListener{nullptr, &LocalTextHear});
    oSetLanguage("GAM", oELanguage_DE);
    EXPECT_EQ((std::vector<uint32_t>{1, 3}), LocalTextHeardEvents());
    // The pointer from before the change is still used: the reload fills the same object, so those
    // who hold the table need not resolve it again.
    EXPECT_EQ("Ja", Text(pText->GetSentence(0)));
    EXPECT_EQ("No", Text(pText->GetSentence(1))); // the German file is short
}

TEST_F(oCLocalTextLibraryTest, TableWithoutRawFileHoldsTheDefaultPlaceholders)
{
    WriteColumn("Bare~GAM.csv", {"YES"});
    WriteColumn("Bare~GAM.csv.FR", {"Oui"});
    oCTResourcePtr<oIResource> pHolder;
    oCLocalText* pText = Resolve("Bare~GAM.csv", pHolder);
    ASSERT_NE(nullptr, pText);
    // The French column alone does not save the table: without the raw file the load fails and the
    // library gives it default content.
    EXPECT_TRUE(pText->m_bDefaultContent);
    // The default placeholder takes precedence over the range check: the count is 0, yet index 0
    // does not give the "invalid sentence index" text.
    EXPECT_EQ("<default sentence>", Text(pText->GetSentence(0)));
    EXPECT_EQ(0u, pText->GetSentenceCount());
}

// A table of the archives that does not read (a column missing or damaged)
// holds the placeholders, and is said with its file as a fault of the run:
// its texts are not shown. A column file of its own that does not read is
// named, with what it is.
TEST_F(oCLocalTextLibraryTest, ATableThatDoesNotReadIsSaidAndFailsTheRun)
{
    // Halves a finished file, so it still begins like a proper column but ends too early. The file
    // must have been written before.
    auto Damage = [&](const std::string& a_sFile)
    {
        const std::string sPath = m_oTree.m_oFolder.Native("Texts/" + a_sFile);
        std::filesystem::resize_file(sPath, std::filesystem::file_size(sPath) / 2);
    };
    // No raw file.
    WriteColumn("Bare~GAM.csv", {"YES"});
    // A raw file cut in half.
    WriteColumn("Cut~GAM.csv", {"YES", "NO"});
    WriteColumn("Cut~GAM.csv.RAW", {"Yes", "No"});
    Damage("Cut~GAM.csv.RAW");
    // A folder in place of the raw file.
    WriteColumn("Folder~GAM.csv", {"YES"});
    std::filesystem::create_directory(m_oTree.m_oFolder.Native("Texts/Folder~GAM.csv.RAW"));
    // The French file (the selected language) cut in half.
    WriteColumn("French~GAM.csv", {"YES", "NO"});
    WriteColumn("French~GAM.csv.RAW", {"Yes", "No"});
    WriteColumn("French~GAM.csv.FR", {"Oui", "Non"});
    Damage("French~GAM.csv.FR");
    // The identifier file itself cut in half: named alone.
    WriteColumn("Ids~GAM.csv", {"YES", "NO"});
    WriteColumn("Ids~GAM.csv.RAW", {"Yes", "No"});
    Damage("Ids~GAM.csv");
    struct oSCase
    {
        const char* m_pTable;
        const char* m_pSaid;
    };
    const oSCase aCases[] = {
        {"Bare~GAM.csv", "Texts\\Bare~GAM.csv\" cannot be read (its column \""},
        {"Cut~GAM.csv", "Texts\\Cut~GAM.csv\" cannot be read (its column \""},
        {"Folder~GAM.csv", "Texts\\Folder~GAM.csv\" cannot be read (its column \""},
        {"French~GAM.csv", "Texts\\French~GAM.csv\" cannot be read (its column \""},
        {"Ids~GAM.csv", "Texts\\Ids~GAM.csv\" cannot be read; its texts are not shown"},
    };
    // The second half of the message, matched to aCases by position. The two halves are searched
    // for separately because the column's path stands between them and is not compared in full.
    // The entry for the identifier file is null, as its message names no column.
    const char* const apColumns[] = {"Bare~GAM.csv.RAW\" does not exist); its texts are not shown",
                                     "Cut~GAM.csv.RAW\" is damaged); its texts are not shown",
                                     "Folder~GAM.csv.RAW\" is a folder); its texts are not shown",
                                     "French~GAM.csv.FR\" is damaged); its texts are not shown", nullptr};
    // Mounted once, after all five tables are in place; the fixture's Resolve would mount again
    // for each row.
    m_oTree.MountGlobal();
    oSResourceManager::Get().Start();
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        const oSCase& r = aCases[i];
        // Cleared before each row so that the fault code checked below can only come from this
        // table.
        oClearRunExitCode();
        oCTResourcePtr<oIResource> pHolder;
        ::testing::internal::CaptureStderr();
        const oCResourceRef oRef(oSStringRef("Texts"), oSStringRef(r.m_pTable), oCLocalText::GetStaticMetaClass());
        oCResourceRef::Resolve(oRef, oCLocalText::GetStaticMetaClass(), pHolder, nullptr);
        const std::string sSaid = ::testing::internal::GetCapturedStderr();
        const auto* pText = static_cast<oCLocalText*>(pHolder.Get());
        // A table that cannot be read is still handed out, holding the placeholders, so users get
        // an object and not null.
        ASSERT_NE(nullptr, pText) << r.m_pTable;
        EXPECT_TRUE(pText->m_bDefaultContent) << r.m_pTable;
        EXPECT_NE(std::string::npos, sSaid.find("the text table \"")) << sSaid;
        EXPECT_NE(std::string::npos, sSaid.find(r.m_pSaid)) << sSaid;
        if (apColumns[i] != nullptr)
            EXPECT_NE(std::string::npos, sSaid.find(apColumns[i])) << sSaid;
        EXPECT_EQ(oRunFaultExitCode, oGetRunExitCode()) << r.m_pTable;
        oClearRunExitCode();
    }
}

// A table the resource root does not hold (missing, or a folder in its
// place) is said with its name as a fault of the run; a table it holds is
// resolved in silence.
TEST_F(oCLocalTextLibraryTest, ATableTheRootDoesNotHoldIsSaidAndFailsTheRun)
{
    WriteColumn("Here~GAM.csv", {"YES"});
    WriteColumn("Here~GAM.csv.RAW", {"Yes"});
    // A folder that bears the table's name is not taken for the table: it gets the same message as
    // a missing one.
    std::filesystem::create_directories(m_oTree.m_oFolder.Native("Texts/Folder~GAM.csv"));
    oCTResourcePtr<oIResource> pHolder;
    // Besides showing that this table is found, the call mounts the archives and starts the
    // manager, which the references in the loop need.
    ASSERT_NE(nullptr, Resolve("Here~GAM.csv", pHolder));
    for (const char* pName : {"Gone~GAM.csv", "Folder~GAM.csv", "Here~GAM.csv"})
    {
        SCOPED_TRACE(pName);
        const bool bHere = std::string(pName) == "Here~GAM.csv";
        oCTGlobalResourceRef<oCLocalText> oTable(oSStringRef("Texts"), oSStringRef(pName));
        oClearRunExitCode();
        ::testing::internal::CaptureStderr();
        // The result is true only for the table the root holds; the other two return false, print
        // the warning and set the fault code.
        EXPECT_EQ(bHere, oResolveTextTable(oTable));
        const std::string sSaid = ::testing::internal::GetCapturedStderr();
        if (bHere)
        {
            EXPECT_EQ("", sSaid);
            EXPECT_EQ(0, oGetRunExitCode());
        }
        else
        {
            EXPECT_NE(std::string::npos, sSaid.find(std::string("the text table \"Texts\\") + pName +
                                                    "\" is not in the resource root; its texts are not shown"))
                << sSaid;
            EXPECT_EQ(oRunFaultExitCode, oGetRunExitCode());
        }
        oTable.Release();
    }
    oClearRunExitCode();
}
