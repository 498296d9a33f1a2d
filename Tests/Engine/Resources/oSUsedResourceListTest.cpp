/*
 * Checks a list of used resources through adding, writing and reading back, then the stored form
 * of a resource database record. A list line holds category, path and class name separated by
 * bars, and the tests hold reader and writer to the same limits on length and names. The fixture
 * owns a test tree; ReadText writes a file there and reads it at once, while the write tests fill
 * Used.txt and compare what it holds. A failed write must leave that file as it was.
 */
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Resources/oCResourceDbInfo.h"
#include "Engine/Resources/oSUsedResourceList.h"
#include "ResourcesTestClasses.h"
#include "ResourcesTestTree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <string>

namespace
{
// Puts the type into m_pType only; the meta class of the reference itself is not set here, which
// the uniqueness test relies on.
oSUsedResource Record(const char* a_pCategory, const char* a_pPath, oIMetaClass* a_pType)
{
    oSUsedResource oRecord;
    oRecord.m_oRef.Set(oSStringRef(a_pCategory), oSStringRef(a_pPath));
    oRecord.m_pType = a_pType;
    return oRecord;
}

std::string UsedText(const oCString& a_rs)
{
    return std::string(a_rs.GetText(), a_rs.Length());
}

class oSUsedResourceListTest : public ::testing::Test
{
protected:
    std::string Path(const char* a_pName = "Used.txt") const { return m_oTree.Root() + a_pName; }
    bool ReadText(const std::string& a_sText, oSUsedResourceList& a_rList)
    {
        m_oTree.Write("Read.txt", a_sText);
        return a_rList.Read(oSStringRef(Path("Read.txt")));
    }

    oCResourcesTestTree m_oTree;
};
} // namespace

TEST_F(oSUsedResourceListTest, AddUniqueComparesCategoryPathAndTypeExactly)
{
    oIMetaClass* pTest = oCTestResource::GetStaticMetaClass();
    oSUsedResourceList oList;
    oList.AddUnique(Record("Textures", "Rock.png", pTest));
    oList.AddUnique(Record("Textures", "Rock.png", pTest));
    EXPECT_EQ(1u, oList.m_vRecords.Count());
    // Case counts in the category, and a null type differs from a set one, so both records are
    // added: 1 + 2 = 3.
    oList.AddUnique(Record("textures", "Rock.png", pTest));
    oList.AddUnique(Record("Textures", "Rock.png", nullptr));
    EXPECT_EQ(3u, oList.m_vRecords.Count());
    // The meta class inside the reference is not compared.
    oSUsedResource oOtherRef = Record("Textures", "Rock.png", pTest);
    oOtherRef.m_oRef.SetMetaClass(pTest);
    oList.AddUnique(oOtherRef);
    EXPECT_EQ(3u, oList.m_vRecords.Count());
    oSUsedResourceList oOther;
    oOther.AddUnique(Record("Ui", "A.png", nullptr));
    oOther.AddUnique(Record("Textures", "Rock.png", pTest));
    oOther.AddUnique(Record("Ui", "B.png", nullptr));
    // Rock.png is already there, so only the two Ui records are added, in their order: 3 + 2 = 5,
    // with B.png at index 4.
    oList.AddAllUnique(oOther);
    ASSERT_EQ(5u, oList.m_vRecords.Count());
    EXPECT_EQ("B.png", UsedText(oList.m_vRecords[4].m_oRef.GetPath()));
    // Merging a list into itself finds every record present and must not grow it.
    oList.AddAllUnique(oList);
    EXPECT_EQ(5u, oList.m_vRecords.Count());
}

TEST_F(oSUsedResourceListTest, WrittenLinesReadBackWithTheirTypes)
{
    oSUsedResourceList oList;
    oList.AddUnique(Record("Textures", "Rock.png", oCTestResource::GetStaticMetaClass()));
    // An empty reference takes a place in the list but gets no line in the file.
    oList.AddUnique(Record("", "", nullptr));
    oList.AddUnique(Record("Ui", "Menus\\Main.png", nullptr));
    ASSERT_TRUE(oList.Write(oSStringRef(Path())));
    EXPECT_EQ("Textures|Rock.png|oCTestResource\r\nUi|Menus\\Main.png|NONE\r\n", m_oTree.m_oFolder.Read("Used.txt"));
    oSUsedResourceList oRead;
    // This record must be gone after the read, which replaces the content instead of appending.
    oRead.AddUnique(Record("Old", "Stale.png", nullptr));
    ASSERT_TRUE(oRead.Read(oSStringRef(Path())));
    ASSERT_EQ(2u, oRead.m_vRecords.Count());
    EXPECT_EQ(oList.m_vRecords[0], oRead.m_vRecords[0]);
    // Index 2 matches index 1 because the empty record between them was not written.
    EXPECT_EQ(oList.m_vRecords[2], oRead.m_vRecords[1]);
}

TEST_F(oSUsedResourceListTest, LinesOfTheFile)
{
    oIMetaClass* pTest = oCTestResource::GetStaticMetaClass();
    // A class name that is unknown or in the wrong case gives a null type, yet the record stays. A
    // line without two bars, a blank one included, ends the reading with success: in the row with
    // C-3.png only A and B are kept and D is never reached. In the last row five records are
    // skipped, while In\..\x.png stays inside the root and is the one that counts.
    const struct
    {
        const char* m_pText;
        bool m_bRead;
        std::uint32_t m_uRecords;
        oIMetaClass* m_pLastType;
    } aCases[] = {
        {"Textures|Rock.png|oCTestResource\n", true, 1, pTest},
        {"Textures|Rock.png|NONE\n", true, 1, nullptr},
        {"Textures|Rock.png|oCNoSuchClass\n", true, 1, nullptr},
        {"Textures|Rock.png|octestresource\n", true, 1, nullptr},
        {"A|1.png|NONE\nB|2.png|NONE\nC-3.png|NONE\nD|4.png|NONE\n", true, 2, nullptr},
        {"A|1.png|NONE\n\nB|2.png|NONE\n", true, 1, nullptr},
        {"A|1.png|NONE", true, 1, nullptr},
        {"", true, 0, nullptr},
        {"||NONE\n", true, 1, nullptr},
        // Names that leave the resource root are skipped.
        {"..|Rock.png|NONE\nA|..\\..\\x.png|NONE\nA\\B|x.png|NONE\nA|/etc/passwd|NONE\nA|C:x|NONE\nOk|In\\..\\x.png|NONE\n",
         true, 1, nullptr},
    };
    for (const auto& rCase : aCases)
    {
        oSUsedResourceList oList;
        EXPECT_EQ(rCase.m_bRead, ReadText(rCase.m_pText, oList)) << rCase.m_pText;
        ASSERT_EQ(rCase.m_uRecords, oList.m_vRecords.Count()) << rCase.m_pText;
        if (rCase.m_uRecords)
        {
            EXPECT_EQ(rCase.m_pLastType, oList.m_vRecords[rCase.m_uRecords - 1].m_pType) << rCase.m_pText;
        }
    }
    oSUsedResourceList oList;
    // Two empty fields still make a record when read, although Write leaves such a record out.
    ReadText("||NONE\n", oList);
    EXPECT_TRUE(oList.m_vRecords[0].m_oRef.IsEmpty());
    EXPECT_FALSE(oList.Read(oSStringRef(Path("Missing.txt"))));
}

TEST_F(oSUsedResourceListTest, LineLongerThan1023CharactersFailsTheReadInsteadOfSplitting)
{
    // Cut at 1023 characters, the rest of this line would read as a record
    // of its own ("Evil|x.png|NONE").
    const std::string sLong = "A|" + std::string(1021, 'p') + "Evil|x.png|NONE";
    // 2 characters for "A|", 1016 for the path and 5 for "|NONE" give 1023, the longest line
    // accepted.
    const std::string sExact = "A|" + std::string(1021 - 5, 'q') + "|NONE";
    ASSERT_EQ(1023u, sExact.size());
    oSUsedResourceList oList;
    EXPECT_TRUE(ReadText(sExact + "\nB|b.png|NONE\n", oList));
    EXPECT_EQ(2u, oList.m_vRecords.Count());
    EXPECT_FALSE(ReadText("B|b.png|NONE\n" + sLong + "\n", oList));
    // The good line before the long one is dropped too, so a failed read leaves no half list.
    EXPECT_EQ(0u, oList.m_vRecords.Count());
}

TEST_F(oSUsedResourceListTest, WriteRefusesEveryRecordItsReaderWouldRefuseOrSkip)
{
    // "A|" + path + "|NONE": the path length that makes a line of n characters.
    auto PathOfLine = [](std::size_t a_uLine) { return std::string(a_uLine - 7, 'p'); };
    struct oSCase
    {
        const char* m_pName;
        std::string m_sCategory;
        std::string m_sPath;
        bool m_bWritten;
    };
    const oSCase aCases[] = {
        {"plain", "Ui", "Menu\\Back.png", true},
        {"line of 1023 characters", "A", PathOfLine(1023), true},
        {"line of 1024 characters", "A", PathOfLine(1024), false},
        {"line far too long", "A", PathOfLine(5000), false},
        {"path climbing out", "Ui", "..\\..\\x.png", false},
        {"absolute path", "Ui", "/etc/passwd", false},
        {"category of two folders", "Ui\\Sub", "x.png", false},
        {"category climbing out", "..", "x.png", false},
        {"bar in the path", "Ui", "a|b.png", false},
        {"line break in the category", "U\ni", "x.png", false},
    };
    for (const oSCase& rCase : aCases)
    {
        // Each case starts from a known old file, which tells a refused write from a finished one.
        m_oTree.Write("Used.txt", "Old|Kept.png|NONE\n");
        oSUsedResourceList oList;
        // The good record comes first, so a refusal of the second must also keep the first out of
        // the file.
        oList.AddUnique(Record("First", "first.png", nullptr));
        oList.AddUnique(Record(rCase.m_sCategory.c_str(), rCase.m_sPath.c_str(), nullptr));
        EXPECT_EQ(rCase.m_bWritten, oList.Write(oSStringRef(Path()))) << rCase.m_pName;
        oSUsedResourceList oBack;
        ASSERT_TRUE(oBack.Read(oSStringRef(Path()))) << rCase.m_pName;
        if (rCase.m_bWritten)
        {
            ASSERT_EQ(2u, oBack.m_vRecords.Count()) << rCase.m_pName;
            EXPECT_TRUE(oBack.m_vRecords[1] == oList.m_vRecords[1]) << rCase.m_pName;
        }
        else
        {
            EXPECT_EQ("Old|Kept.png|NONE\n", m_oTree.m_oFolder.Read("Used.txt")) << rCase.m_pName;
        }
    }
}

TEST_F(oSUsedResourceListTest, WriteReplacesTheOldListOnlyWhenFinished)
{
    m_oTree.Write("Used.txt", "Old|Kept.png|NONE\n");
    // Opening this file for writing would be refused to an ordinary user, so the later write has
    // to succeed by replacing it.
    std::filesystem::permissions(m_oTree.m_oFolder.Native("Used.txt"), std::filesystem::perms::owner_read);
    oSUsedResourceList oList;
    oList.AddUnique(Record("New", "Line.png", nullptr));
    // A record that could not be read back fails the write: the old list stays.
    oSUsedResourceList oBad;
    oBad.AddUnique(Record("Bad", "a|b.png", nullptr));
    EXPECT_FALSE(oBad.Write(oSStringRef(Path())));
    EXPECT_EQ("Old|Kept.png|NONE\n", m_oTree.m_oFolder.Read("Used.txt"));
    // A read-only list is replaced.
    ASSERT_TRUE(oList.Write(oSStringRef(Path())));
    EXPECT_EQ("New|Line.png|NONE\r\n", m_oTree.m_oFolder.Read("Used.txt"));
    // No temporary file is left behind.
    oCTVector<oSFileEntry> vFiles;
    oListFiles(oSStringRef(m_oTree.Root()), vFiles, "*", false);
    EXPECT_EQ(1u, vFiles.Count());
}

TEST_F(oSUsedResourceListTest, WriteThatFailsPartWayKeepsTheOldList)
{
    m_oTree.Write("Used.txt", "Old|K|NONE\n");
    oSUsedResourceList oList;
    for (const char* pPath : {"First.png", "Second.png", "Third.png"})
        oList.AddUnique(Record("New", pPath, nullptr));
    // Files may grow to 16 bytes only: the new list cannot be written whole.
    rlimit oSaved{};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &oSaved));
    // Going past the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write call fail with an error instead.
    const auto pfnSaved = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oSmall = oSaved;
    // The first new line alone takes 20 bytes, so the limit is hit inside it. Only the soft limit
    // changes, which lets it be raised again afterwards.
    oSmall.rlim_cur = 16;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &oSmall));
    const bool bWritten = oList.Write(oSStringRef(Path()));
    // Limit and signal handling are restored before the checks, since both hold for the whole
    // process.
    setrlimit(RLIMIT_FSIZE, &oSaved);
    std::signal(SIGXFSZ, pfnSaved);
    EXPECT_FALSE(bWritten);
    EXPECT_EQ("Old|K|NONE\n", m_oTree.m_oFolder.Read("Used.txt"));
    EXPECT_FALSE(m_oTree.m_oFolder.Exists("Used.txt.tmp~"));
}

TEST(oCResourceDbInfo, FieldsRoundTripInTheirOrder)
{
    oCResourceDbInfo oInfo;
    // Distinct values make a mixed-up field show in the ones compared after the binary round trip.
    oInfo.m_sText1 = oCString("one");
    oInfo.m_sText2 = oCString("two");
    oInfo.m_uValue1 = 1;
    oInfo.m_uValue2 = 2;
    oInfo.m_auValues34[0] = 3;
    oInfo.m_auValues34[1] = 4;
    oInfo.m_uValue5 = 5;
    oInfo.m_uValue6 = 6;
    oInfo.m_uValue7 = 7;
    oInfo.m_fReal = 0.5f;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oInfo, sText));
    const std::string s = UsedText(sText);
    // In the text form the second string comes before the first number.
    EXPECT_LT(s.find("=two"), s.find("m_uValue1"));
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oInfo, vBytes));
    oCResourceDbInfo oRead;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
    EXPECT_EQ("one", UsedText(oRead.m_sText1));
    EXPECT_EQ("two", UsedText(oRead.m_sText2));
    EXPECT_EQ(4u, oRead.m_auValues34[1]);
    EXPECT_EQ(7u, oRead.m_uValue7);
    EXPECT_EQ(0.5f, oRead.m_fReal);
    EXPECT_EQ(287524415u, oCResourceDbInfo::GetStaticMetaClass()->GetId());
}
