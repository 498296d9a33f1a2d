/*
 * Checks how a sentence, which joins a table reference, an identifier and a cached index, finds
 * its text, tells of a missing table, follows a language change and passes through a binary
 * stream; sets of sentences get the same checks. SetUp writes one small table as parallel column
 * files, and some tests write further tables or rewrite it. Point aims a sentence at a table, and
 * Resolve or UpdateIndex must follow before a text can be looked up. Stream tests write through a
 * saver, rewind, and read the same bytes through a loader. The run exit code, the application name
 * and the random seed are shared state, so tests clear, restore or set them.
 */
#include "Engine/Game/Texts/oCLocalSentence.h"
#include "Engine/Game/Texts/oCLocalSentencesSet.h"
#include "Engine/Game/Texts/oLocalTexts.h"

#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Kernel/Text/oSLanguageSlot.h"
#include "Engine/Application/oProcessNames.h"
#include "LocalTextTestTree.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The table "Menu~GAM.csv" (identifiers TITLE, TITLE_SUB, QUIT, EMPTY;
// French and German files).
class oCLocalSentenceTest : public oCLocalTextTreeTest
{
protected:
    // Entry n of each column belongs to identifier n, so TITLE is index 0, TITLE_SUB 1, QUIT 2 and
    // EMPTY 3; the tests that compare indices depend on this order. EMPTY has no text in any
    // column, which leaves only its identifier to show. The files are written before Start is
    // called.
    void SetUp() override
    {
        oCLocalTextTreeTest::SetUp();
        WriteColumn("Menu~GAM.csv", {"TITLE", "TITLE_SUB", "QUIT", "EMPTY"});
        WriteColumn("Menu~GAM.csv.RAW", {"Title", "Subtitle", "Quit", ""});
        WriteColumn("Menu~GAM.csv.FR", {"Titre", "Sous-titre", "Quitter", ""});
        WriteColumn("Menu~GAM.csv.DE", {"Titel", "Untertitel", "Beenden", ""});
        Start();
    }
    void TearDown() override
    {
        // A sentence of a table the root does not hold is a fault of the run.
        oClearRunExitCode();
        oCLocalTextTreeTest::TearDown();
    }
    // Only stores the reference and the identifier. On a new sentence the index stays -1 and no
    // table is held, so the caller goes on with Resolve or UpdateIndex.
    static void Point(oCLocalSentence& a_rSentence, const char* a_pcPath, const char* a_pcId)
    {
        // An empty path stands for an empty reference.
        a_rSentence.Set(oSStringRef(*a_pcPath ? "Texts" : ""), oSStringRef(a_pcPath));
        a_rSentence.SetId(oSStringRef(a_pcId));
    }
};

// Writes with the binary saver's layout through a_fnWrite, then reads the
// bytes back into a sentence (cooked or not).
bool SentenceReadBack(const std::function<bool(oISerializer&)>& a_fnWrite, oCLocalSentence& a_rSentence,
                      bool a_bCooked = false)
{
    oCMemoryBinaryStream oStream;
    oCBinarySaver oSaver;
    // The saver must know the flag before it writes the header. The loader below is not told of
    // it, so whatever it knows about cooked data has to come from the stream.
    oSaver.SetCooked(a_bCooked);
    if (!oSaver.WriteHeader(oStream) || !a_fnWrite(oSaver))
        return false;
    // Saver and loader share the stream; without the rewind the loader would start behind the last
    // written byte and find nothing to read.
    oStream.Rewind();
    oCBinaryLoader oLoader;
    return oLoader.ReadHeader(oStream) && a_rSentence.Serialize(oLoader);
}

// Writes the stored fields one by one, so that a test can choose the version and the index freely,
// which Serialize of a sentence does not offer. The identifier exists from version 1 on; a version
// 0 stream ends after the index.
bool SentenceWriteOld(oISerializer& a_rSerializer, uint32_t a_uVersion, const char* a_pcPath, int32_t a_iIndex,
                      const char* a_pcId)
{
    oCString sCategory("Texts");
    oCString sPath(a_pcPath);
    oCString sId(a_pcId);
    return a_rSerializer.SerializeUInt32(&a_uVersion, "") && a_rSerializer.SerializeString(&sCategory, "") &&
           a_rSerializer.SerializeString(&sPath, "") && a_rSerializer.SerializeInt32(&a_iIndex, "") &&
           (a_uVersion < 1 || a_rSerializer.SerializeString(&sId, ""));
}
} // namespace

// Each row reads a new sentence in three ways. GetText falls back to a placeholder, GetTextOrEmpty
// turns the invalid index placeholder into an empty text but keeps the "not loaded" one, and
// GetRaw returns the raw column without falling back to the identifier.
TEST_F(oCLocalSentenceTest, TextFollowsIndexAndTablePlaceholders)
{
    struct oSCase
    {
        const char* m_pcPath; // empty: an empty reference
        const char* m_pcId;
        bool m_bResolve;
        const char* m_pcText;
        const char* m_pcTextOrEmpty;
        const char* m_pcRaw;
    };
    // QUIT shows its French text. EMPTY finds index 3, where translation and raw text are empty,
    // so the identifier is shown while GetRaw gives "". MISSING has no index. The fourth row finds
    // its index but holds no table, which is a different placeholder from a failed look-up.
    const oSCase aCases[] = {
        {"Menu~GAM.csv", "QUIT", true, "Quitter", "Quitter", "Quit"},
        {"Menu~GAM.csv", "EMPTY", true, "EMPTY", "EMPTY", ""},
        {"Menu~GAM.csv", "MISSING", true, oCLocalSentence::IndexInvalidText, "", oCLocalSentence::IndexInvalidText},
        {"Menu~GAM.csv", "QUIT", false, oCLocalSentence::NotLoadedText, oCLocalSentence::NotLoadedText,
         oCLocalSentence::NotLoadedText},
        {"", "QUIT", true, oCLocalSentence::IndexInvalidText, "", oCLocalSentence::IndexInvalidText},
        {"Absent~GAM.csv", "QUIT", true, oCLocalSentence::IndexInvalidText, "", oCLocalSentence::IndexInvalidText},
    };
    for (const oSCase& rCase : aCases)
    {
        oCLocalSentence oSentence;
        Point(oSentence, rCase.m_pcPath, rCase.m_pcId);
        if (rCase.m_bResolve)
            oSentence.Resolve();
        else
            oSentence.UpdateIndex(); // resolves for the look-up only
        EXPECT_EQ(Text(oSentence.GetText()), rCase.m_pcText) << rCase.m_pcPath << " " << rCase.m_pcId;
        EXPECT_EQ(Text(oSentence.GetTextOrEmpty()), rCase.m_pcTextOrEmpty) << rCase.m_pcId;
        EXPECT_EQ(Text(oSentence.GetRaw()), rCase.m_pcRaw) << rCase.m_pcId;
        // A resolved sentence holds a table even for "Absent~GAM.csv", where a table with
        // placeholder content stands in. Only an empty reference, or a sentence that was never
        // resolved, holds none.
        EXPECT_EQ(oSentence.GetResource() != nullptr, rCase.m_bResolve && *rCase.m_pcPath) << rCase.m_pcId;
    }
}

// Sentences of a table the resource root does not hold show placeholders:
// the table is said once with its name, however many sentences resolve it,
// and the run ends with the fault code; sentences of a table it holds (and
// an empty reference) are resolved in silence.
TEST_F(oCLocalSentenceTest, ASentenceOfATableTheRootDoesNotHoldIsSaidOnce)
{
    struct oSCase
    {
        const char* m_pcPath;
        bool m_bSaid;
    };
    const oSCase aCases[] = {{"Menu~GAM.csv", false}, {"", false}, {"Absent~GAM.csv", true}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pcPath);
        // The exit code is shared by the whole run, so a fault left by an earlier row would make a
        // silent row fail.
        oClearRunExitCode();
        // Two sentences with different identifiers share the table, and the first is resolved a
        // second time below: three resolves in all, for which the warning may appear once.
        oCLocalSentence oFirst, oSecond;
        Point(oFirst, rCase.m_pcPath, "QUIT");
        Point(oSecond, rCase.m_pcPath, "TITLE");
        ::testing::internal::CaptureStderr();
        oFirst.Resolve();
        oSecond.Resolve();
        oFirst.Resolve();
        const std::string sSaid = ::testing::internal::GetCapturedStderr();
        const std::string sLine = std::string("Warning: the text table \"Texts\\") + rCase.m_pcPath +
                                  "\" is not in the resource root; its texts are not shown";
        if (rCase.m_bSaid)
        {
            // The second search starts one character after the first hit, so it finds only a
            // repeated line. If the first search finds nothing, npos + 1 wraps to 0 and the second
            // search looks through the whole text again, finds nothing either, and leaves the
            // failure to the first check.
            const std::size_t uAt = sSaid.find(sLine);
            EXPECT_NE(uAt, std::string::npos) << sSaid;
            EXPECT_EQ(sSaid.find(sLine, uAt + 1), std::string::npos) << sSaid;
            EXPECT_EQ(oGetRunExitCode(), oRunFaultExitCode);
        }
        else
        {
            EXPECT_EQ(sSaid, "");
            EXPECT_EQ(oGetRunExitCode(), 0);
        }
        oFirst.Release();
        oSecond.Release();
    }
}

TEST_F(oCLocalSentenceTest, IdentifierAndPrefixSelectTheIndex)
{
    oCLocalSentence oSentence;
    Point(oSentence, "Menu~GAM.csv", "TITLE_SUB");
    EXPECT_EQ(oSentence.GetIndex(), -1); // nothing resolved: waits for UpdateIndex
    ASSERT_TRUE(oSentence.Resolve());
    EXPECT_EQ(oSentence.GetIndex(), 1);
    // From a valid index SetId looks the new identifier up at once, here from 1 to 2. An unknown
    // identifier drops the index to -1, and from there SetId only stores the identifier until
    // UpdateIndex is called.
    oSentence.SetId(oSStringRef("QUIT"));
    EXPECT_EQ(oSentence.GetIndex(), 2);
    oSentence.SetId(oSStringRef("NOPE"));
    EXPECT_EQ(oSentence.GetIndex(), -1);
    oSentence.SetId(oSStringRef("QUIT")); // -1 waits for the next UpdateIndex
    EXPECT_EQ(oSentence.GetIndex(), -1);
    oSentence.UpdateIndex();
    EXPECT_EQ(oSentence.GetIndex(), 2);
    oSentence.SetId(oSStringRef(""));
    EXPECT_EQ(oSentence.GetIndex(), -1);

    // Both TITLE and TITLE_SUB begin with the prefix; the first in table order wins, and its full
    // identifier replaces the stored one. With no match, index and identifier are both cleared.
    oSentence.SelectByPrefix(oSStringRef("TITLE"));
    EXPECT_EQ(oSentence.GetIndex(), 0);
    EXPECT_EQ(Text(oSentence.GetId()), "TITLE");
    oSentence.SelectByPrefix(oSStringRef("ZZ"));
    EXPECT_EQ(oSentence.GetIndex(), -1);
    EXPECT_EQ(Text(oSentence.GetId()), "");

    // A failed look-up keeps the cached index.
    Point(oSentence, "Menu~GAM.csv", "QUIT");
    oSentence.UpdateIndex();
    oSentence.SetId(oSStringRef("GONE"));
    // The index is forced back to 2 because SetId with an unknown identifier leaves -1, and with
    // -1 a kept index could not be told from one reset by the failed look-up.
    oSentence.SetIndex(2);
    oSentence.UpdateIndex();
    EXPECT_EQ(oSentence.GetIndex(), 2);
}

TEST_F(oCLocalSentenceTest, ValidityAndDataCheckMessages)
{
    struct oSCase
    {
        const char* m_pcPath;
        const char* m_pcId;
        int32_t m_iForcedIndex; // applied after resolving; -2 keeps the derived one
        bool m_bValid;
        const char* m_pcMessage; // empty: the check passes
    };
    // An empty reference with an empty identifier counts as valid. QUIT stands at index 2, so
    // forcing 0 makes it meet TITLE, and the message names both. For the absent table the forced 3
    // does not matter: the message is about the table, not the index.
    const oSCase aCases[] = {
        {"", "", -2, true, ""},
        {"Menu~GAM.csv", "QUIT", -2, true, ""},
        {"Menu~GAM.csv", "", -2, false, "Sentence ID is empty"},
        {"Menu~GAM.csv", "MISSING", -2, false, "Sentence index is invalid"},
        {"Menu~GAM.csv", "QUIT", 0, false,
         "Sentence ID 'QUIT' does not match with local text file sentence ID 'TITLE' at index 0"},
        {"Absent~GAM.csv", "QUIT", 3, false, "Local text resource file 'Absent~GAM.csv' loaded as default"},
    };
    for (const oSCase& rCase : aCases)
    {
        oCLocalSentence oSentence;
        Point(oSentence, rCase.m_pcPath, rCase.m_pcId);
        oSentence.Resolve();
        // -2 marks "do not force", since -1 is an index a sentence can really have.
        if (rCase.m_iForcedIndex != -2)
            oSentence.SetIndex(rCase.m_iForcedIndex);
        EXPECT_EQ(oSentence.IsValid(), rCase.m_bValid) << rCase.m_pcPath << " " << rCase.m_pcId;
        // A new message for each row, so the rows that expect an empty one also show that a passed
        // check writes nothing.
        oCString sMessage;
        EXPECT_EQ(oSentence.Check(sMessage), *rCase.m_pcMessage == 0) << rCase.m_pcId;
        EXPECT_EQ(Text(sMessage), rCase.m_pcMessage) << rCase.m_pcId;
    }
}

TEST_F(oCLocalSentenceTest, ShortTextCutsAfterTwentyCharactersNotBytes)
{
    // 25 characters, 30 bytes: the accented letters take two bytes each.
    WriteColumn("Long~GAM.csv", {"LONG", "SHORT"});
    // The raw file has to exist for the table to load, but its texts are empty, so the short text
    // can only come from the French column.
    WriteColumn("Long~GAM.csv.RAW", {"", ""});
    WriteColumn("Long~GAM.csv.FR", {"\xC3\xA9t\xC3\xA9 \xC3\xA0 la f\xC3\xAAte d\xC3\xA9j\xC3\xA0 fini!", "Court"});
    oCLocalSentence oSentence;
    Point(oSentence, "Long~GAM.csv", "LONG");
    ASSERT_TRUE(oSentence.Resolve());
    // The 20 kept characters end with the "f" of the last word and take 26 bytes, six of them
    // being accented. A cut after 20 bytes would fall between the two bytes of the first accented
    // letter of the fifth word and leave broken UTF-8.
    EXPECT_EQ(Text(oSentence.GetShortText()), "\xC3\xA9t\xC3\xA9 \xC3\xA0 la f\xC3\xAAte d\xC3\xA9j\xC3\xA0 f...");
    oSentence.SetId(oSStringRef("SHORT"));
    EXPECT_EQ(Text(oSentence.GetShortText()), "Court");
}

TEST_F(oCLocalSentenceTest, ResolvedSentenceFollowsTheTableThroughALanguageChange)
{
    // The callback is a plain function with a user pointer, so a static member counts the calls in
    // the object passed beside it.
    struct oSHeard
    {
        int m_iCalls = 0;
        static void Changed(void* a_pUser, oCLocalSentence&) { ++static_cast<oSHeard*>(a_pUser)->m_iCalls; }
    } oHeard;
    oCLocalSentence oSentence;
    Point(oSentence, "Menu~GAM.csv", "QUIT");
    oSentence.SetChangeCallback(&oHeard, &oSHeard::Changed);
    ASSERT_TRUE(oSentence.Resolve());
    EXPECT_EQ(Text(oSentence.GetText()), "Quitter");
    // The German table lists its identifiers in another order.
    WriteColumn("Menu~GAM.csv", {"QUIT", "TITLE"});
    WriteColumn("Menu~GAM.csv.RAW", {"Quit", "Title"});
    WriteColumn("Menu~GAM.csv.DE", {"Beenden", "Titel"});
    // The files were rewritten while the table was loaded, and the change of language makes it
    // read them again. QUIT moves from index 2 to 0; had the sentence kept 2, it would point past
    // the two remaining rows.
    oSetLanguage("GAM", oELanguage_DE);
    // One call in all, counted from before the first Resolve.
    EXPECT_EQ(oHeard.m_iCalls, 1);
    EXPECT_EQ(oSentence.GetIndex(), 0);
    EXPECT_EQ(Text(oSentence.GetText()), "Beenden");
    {
        // A copy holds the table but does not listen.
        oCLocalSentence oCopy(oSentence);
        EXPECT_EQ(Text(oCopy.GetText()), "Beenden");
    }
    // After Release the sentence no longer listens, so the next change of language leaves the
    // count at 1.
    oSentence.Release();
    oSetLanguage("GAM", oELanguage_FR);
    EXPECT_EQ(oHeard.m_iCalls, 1);
}

TEST_F(oCLocalSentenceTest, StoredFormRoundTripsAndDerivesTheIndexUnlessCooked)
{
    oCLocalSentence oSaved;
    Point(oSaved, "Menu~GAM.csv", "QUIT");
    // 7 lies outside the four rows, so an index of 2 after reading can only come from a look-up.
    oSaved.SetIndex(7); // stale
    struct oSCase
    {
        bool m_bCooked;
        int32_t m_iIndex;
    };
    // Writing cooked derives the index first (2); reading plain data derives it
    // after the read; reading cooked data keeps what is stored.
    for (const oSCase& rCase : {oSCase{false, 2}, oSCase{true, 2}})
    {
        oCLocalSentence oRead;
        ASSERT_TRUE(SentenceReadBack([&](oISerializer& s) { return oSaved.Serialize(s); }, oRead, rCase.m_bCooked));
        EXPECT_EQ(Text(oRead.GetPath()), "Menu~GAM.csv");
        EXPECT_EQ(Text(oRead.GetCategory()), "Texts");
        EXPECT_EQ(Text(oRead.GetId()), "QUIT");
        EXPECT_EQ(oRead.GetIndex(), rCase.m_iIndex) << rCase.m_bCooked;
        // The look-up made for the index leaves no table held; the sentence still has to be
        // resolved before it shows a text.
        EXPECT_EQ(oRead.GetResource(), nullptr);
    }
    oCLocalSentence oRead;
    ASSERT_TRUE(SentenceReadBack([](oISerializer& s) { return SentenceWriteOld(s, 3, "Menu~GAM.csv", 9, "QUIT"); },
                                 oRead, true));
    // 9 is no index of this table. That it comes back unchanged shows that reading cooked data
    // makes no look-up.
    EXPECT_EQ(oRead.GetIndex(), 9);
    // A stream cut inside the identifier fails the read.
    EXPECT_FALSE(SentenceReadBack(
        [](oISerializer& s) {
            // Version 3 promises an identifier, but the stream ends after the index. The writing
            // itself succeeds, so the false result comes from the read.
            uint32_t uVersion = 3;
            oCString s1("Texts"), s2("Menu~GAM.csv");
            int32_t iIndex = 1;
            return s.SerializeUInt32(&uVersion, "") && s.SerializeString(&s1, "") && s.SerializeString(&s2, "") &&
                   s.SerializeInt32(&iIndex, "");
        },
        oRead));
}

TEST_F(oCLocalSentenceTest, OldVersionsRenameSpreadsheetsAndCleanIdentifiers)
{
    struct oSCase
    {
        uint32_t m_uVersion;
        const char* m_pcApplication;
        const char* m_pcPath;
        const char* m_pcId;
        const char* m_pcReadPath;
        const char* m_pcReadId;
    };
    // The path changes only when the version is below 3, the application name is the one of the
    // first row and the extension is exactly ".xls"; the next three rows each break one of these.
    // Version 1 replaces each run of characters it does not keep by one "-": the accented letter
    // and the tab give a single dash. Version 2 leaves the identifier as stored. Literals are
    // split before "C" and "B" because a hexadecimal escape would swallow them as further digits.
    const oSCase aCases[] = {
        {2, "Korvel3", "Old~GAM.xls", "ID", "Old~GAM.csv", "ID"},
        {2, "Korvel2", "Old~GAM.xls", "ID", "Old~GAM.xls", "ID"},
        {3, "Korvel3", "Old~GAM.xls", "ID", "Old~GAM.xls", "ID"},
        {2, "Korvel3", "Old~GAM.xlsx", "ID", "Old~GAM.xlsx", "ID"},
        {1, "Korvel1", "Old.csv", "A\xC3\xA9\tB\x7F" "C", "Old.csv", "A-B-C"},
        {2, "Korvel1", "Old.csv", "A\xC3\xA9" "B", "Old.csv", "A\xC3\xA9" "B"},
        {0, "Korvel1", "Old.csv", "", "Old.csv", ""},
    };
    // The application name is shared by the whole process, so it is put back after the rows.
    const std::string sSavedName = oGetApplicationName();
    for (const oSCase& rCase : aCases)
    {
        oSetApplicationName(rCase.m_pcApplication);
        oCLocalSentence oRead;
        ASSERT_TRUE(SentenceReadBack(
            [&](oISerializer& s) { return SentenceWriteOld(s, rCase.m_uVersion, rCase.m_pcPath, 5, rCase.m_pcId); },
            oRead, true));
        EXPECT_EQ(Text(oRead.GetPath()), rCase.m_pcReadPath) << rCase.m_uVersion << " " << rCase.m_pcApplication;
        EXPECT_EQ(Text(oRead.GetId()), rCase.m_pcReadId) << rCase.m_uVersion;
        // The data is read as cooked, so the stored 5 stays although the fixture writes no table
        // under these names.
        EXPECT_EQ(oRead.GetIndex(), 5);
    }
    oSetApplicationName(sSavedName.c_str());
}

TEST_F(oCLocalSentenceTest, SetsLookUpItemsAndDrawWithTheirOwnGenerator)
{
    oCLocalSentencesSet oSet;
    oSet.m_oText.Set(oSStringRef("Texts"), oSStringRef("Menu~GAM.csv"));
    oSet.AddItem(oSStringRef("QUIT"));
    oSet.AddItem(oSStringRef("MISSING"));
    oSet.AddItem(oSStringRef("TITLE"));
    // AddItem only stores the identifier; until UpdateIndices has run, even QUIT shows the invalid
    // index placeholder.
    EXPECT_EQ(Text(oSet.GetText(0)), oCLocalSentence::IndexInvalidText);
    oSet.UpdateIndices();
    EXPECT_EQ(Text(oSet.GetText(0)), "Quitter");
    EXPECT_EQ(Text(oSet.GetRaw(2)), "Title");
    EXPECT_EQ(Text(oSet.GetId(1)), "MISSING");
    EXPECT_EQ(Text(oSet.GetText(1)), oCLocalSentence::IndexInvalidText);
    // Item 3 does not exist in a set of three. This has its own placeholder, apart from the one
    // for an existing item whose identifier is not found.
    EXPECT_EQ(Text(oSet.GetText(3)), "<no item, invalid item index>");
    EXPECT_EQ(oSet.GetItem(2).m_pOwner, &oSet);

    // The generator of the C run time from seed 1: 41, 18467, 6334, 26500.
    oCLocalSentencesSet::SetRandomSeed(1);
    // A draw is reduced modulo the item count, and each call uses up one number, so the order of
    // these lines matters. 6334 % 3 and 26500 % 3 are both 1, so the random text is that of item
    // 1, MISSING, which is the placeholder.
    EXPECT_EQ(oCLocalSentencesSet::RandomItem(100), 41u);
    EXPECT_EQ(oCLocalSentencesSet::RandomItem(100000), 18467u);
    EXPECT_EQ(oCLocalSentencesSet::RandomItem(3), 6334u % 3);
    EXPECT_EQ(Text(oSet.GetRandomText()), Text(oSet.GetText(26500u % 3)));

    // A copy holds one more reference to the table and owns its items.
    oCLocalText* pTable = oSet.m_oText.GetResource();
    ASSERT_NE(pTable, nullptr);
    // Taken just before the copy, so the comparison does not depend on how many others hold the
    // table.
    const int32_t iCount = pTable->GetRefCount();
    {
        oCLocalSentencesSet oCopy(oSet);
        EXPECT_EQ(pTable->GetRefCount(), iCount + 1);
        // Copied items must point at their new set; left as they were, they would refer to the
        // original, which may be gone before the copy.
        EXPECT_EQ(oCopy.GetItem(0).m_pOwner, &oCopy);
        EXPECT_EQ(Text(oCopy.GetText(2)), "Titre");
    }
    EXPECT_EQ(pTable->GetRefCount(), iCount);
}

TEST_F(oCLocalSentenceTest, SetsStoreTheirItemsAndDefaultItemsStoreNone)
{
    oCLocalSentencesSet oSet;
    oSet.m_oText.Set(oSStringRef("Texts"), oSStringRef("Menu~GAM.csv"));
    oSet.AddItem(oSStringRef("QUIT"));
    // Put into the vector directly, this item keeps its default state: index -1 and no identifier.
    // Reading must bring back exactly that, and also give it the set that read it as owner.
    oSet.m_vItems.Add(oCLocalSentencesSetItem());
    oSet.m_vItems[0].m_iIndex = 2;
    oCMemoryBinaryStream oStream;
    oCBinarySaver oSaver;
    ASSERT_TRUE(oSaver.WriteHeader(oStream));
    ASSERT_TRUE(oSet.Serialize(oSaver));
    const uint64_t uFull = oStream.Bytes.Count();
    oStream.Rewind();
    oCLocalSentencesSet oRead;
    oCBinaryLoader oLoader;
    ASSERT_TRUE(oLoader.ReadHeader(oStream));
    ASSERT_TRUE(oRead.Serialize(oLoader));
    ASSERT_EQ(oRead.GetItemCount(), 2u);
    EXPECT_EQ(oRead.GetItem(0).m_iIndex, 2);
    EXPECT_EQ(Text(oRead.GetItem(0).m_sId), "QUIT");
    EXPECT_EQ(oRead.GetItem(1).m_iIndex, -1);
    EXPECT_EQ(Text(oRead.GetItem(1).m_sId), "");
    EXPECT_EQ(oRead.GetItem(1).m_pOwner, &oRead);
    EXPECT_EQ(Text(oRead.m_oText.GetPath()), "Menu~GAM.csv");

    // Every shorter stream fails.
    for (uint64_t uCut = 16; uCut < uFull; uCut += 3)
    {
        oCMemoryBinaryStream oCut;
        oCut.Write(oStream.Bytes.Data(), uint32_t(uCut));
        oCut.Rewind();
        oCBinaryLoader oCutLoader;
        oCLocalSentencesSet oPartial;
        // A cut may fall in the header or in a field of the set. A failed header stops the
        // expression before the set is read, and either failure counts. Loader and set are new for
        // each length, so no state carries over.
        EXPECT_FALSE(oCutLoader.ReadHeader(oCut) && oPartial.Serialize(oCutLoader)) << uCut;
    }
}

TEST_F(oCLocalSentenceTest, FileVersionsOfLoadedTablesAreCollected)
{
    WriteColumn("Versioned~GAM.csv", {"A", "FILE_VERSION"});
    WriteColumn("Versioned~GAM.csv.RAW", {"a", "1.4"});
    // Both sentences stay alive to the end of the test, since the tables have to be loaded while
    // the versions are collected.
    oCLocalSentence oPlain;
    Point(oPlain, "Menu~GAM.csv", "QUIT");
    oPlain.Resolve();
    oCLocalSentence oVersioned;
    Point(oVersioned, "Versioned~GAM.csv", "A");
    oVersioned.Resolve();
    oCString sReport("Texts: ");
    // The menu table has no FILE_VERSION row and adds nothing, hence a count of 1. The report is
    // appended to, not replaced, so its opening words stay. The version text comes from the raw
    // column, as this table has no French file.
    EXPECT_EQ(oCollectTextFileVersions(oSStringRef(", "), sReport), 1u);
    EXPECT_EQ(Text(sReport), "Texts: Versioned~GAM.csv, 1.4");
}

// Runs without the fixture: only the names, the slot and the class stored in the references are
// compared, so no archive is mounted and nothing is resolved.
TEST(oLocalTexts, TheGlobalTablesFollowTheGameSlot)
{
    struct oSCase
    {
        oCTGlobalResourceRef<oCLocalText>& m_rRef;
        const char* m_pcPath;
    };
    const oSCase aCases[] = {
        {oGetCommonTexts(), "Common~GAM.csv"},
        {oGetLanguageTexts(), "Langs~GAM.csv"},
        {oGetGameTexts(), "KTexts~GAM.xls"},
    };
    for (const oSCase& rCase : aCases)
    {
        EXPECT_EQ(Text(rCase.m_rRef.GetCategory()), "Texts");
        EXPECT_EQ(Text(rCase.m_rRef.GetPath()), rCase.m_pcPath);
        EXPECT_EQ(Text(oCLocalText::GetSlotFromPath(rCase.m_rRef.GetPath())), "GAM");
        EXPECT_EQ(rCase.m_rRef.GetResourceMetaClass(), oCLocalText::GetStaticMetaClass());
    }
}
