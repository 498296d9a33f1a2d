#include "Common/Files/oMiniIni.h"
#include "Common/Files/oSIniFile.h"
#include "oFilesTestFolder.h"
#include "TestHelpers.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
// Text as an ini file holds it: every "\n" as "\r\n".
std::string Crlf(const std::string& a_s)
{
    std::string sOut;
    for (char c : a_s)
    {
        if (c == '\n')
            sOut += '\r';
        sOut += c;
    }
    return sOut;
}

// The value read, or "<absent>".
std::string Get(const std::string& a_sFile, const char* a_pSection, const char* a_pKey)
{
    char aBuffer[600];
    oIniGetString(a_pSection, a_pKey, "<absent>", aBuffer, sizeof aBuffer, a_sFile.c_str());
    return aBuffer;
}
} // namespace

TEST(oMiniIni, GrammarTable)
{
    oCFilesTestFolder oDir;
    oDir.Write("g.ini", Crlf("top = unnamed\n"
                             "  [Render]  trailing text\n"
                             "MaxFps = 60 ; comment\n"
                             "\tSpaced\t=\t  v  # hash comment\n"
                             "Quoted = \"a;b\" ; comment\n"
                             "Escaped = \"say \\\"hi\\\" \"\"x\"\"\"\n"
                             "Inner = a\"b;c\"d ; cut\n"
                             "Empty =\n"
                             "Colon: c:\\path\n"
                             "Both: x = y\n"
                             "Alone\n"
                             "; Hidden = 1\n"
                             "# Hidden2 = 1\n"
                             "[ Render ]\n"
                             "Other = inner spaces\n"
                             "[Next]\n"
                             "MaxFps = 30\n"));
    const std::string sFile = oDir.Engine("g.ini");
    struct
    {
        const char* m_pSection;
        const char* m_pKey;
        const char* m_pValue;
    } aCases[] = {
        {"", "top", "unnamed"},
        {nullptr, "TOP", "unnamed"},
        {"Render", "top", "<absent>"},
        {"render", "maxfps", "60"},
        {"Render", "Spaced", "v"},
        {"Render", "Quoted", "a;b"},
        {"Render", "Escaped", "say \"hi\" \"x\""},
        {"Render", "Inner", "a\"b;c\"d"},
        {"Render", "Empty", ""},
        {"Render", "Colon", "c:\\path"},
        {"Render", "Both: x", "y"},
        {"Render", "Alone", "<absent>"},
        {"Render", "Hidden", "<absent>"},
        {"Render", "; Hidden", "<absent>"},
        {"Render", "Other", "<absent>"},
        {" Render ", "Other", "inner spaces"},
        {"Next", "MaxFps", "30"},
        {"Missing", "MaxFps", "<absent>"},
    };
    for (const auto& oCase : aCases)
        EXPECT_EQ(Get(sFile, oCase.m_pSection, oCase.m_pKey), oCase.m_pValue)
            << (oCase.m_pSection ? oCase.m_pSection : "(null)") << " / " << oCase.m_pKey;
}

TEST(oMiniIni, StringResultsRespectTheBuffer)
{
    oCFilesTestFolder oDir;
    oDir.Write("s.ini", "[A]\nKey=abcdef\n");
    const std::string sFile = oDir.Engine("s.ini");
    char aBuffer[4] = "zz";
    EXPECT_EQ(oIniGetString("A", "Key", "d", aBuffer, 4, sFile.c_str()), 3);
    EXPECT_STREQ(aBuffer, "abc");
    EXPECT_EQ(oIniGetString("A", "None", "default", aBuffer, 4, sFile.c_str()), 3);
    EXPECT_STREQ(aBuffer, "def");
    EXPECT_EQ(oIniGetString("A", nullptr, "d", aBuffer, 4, sFile.c_str()), 0);
    EXPECT_EQ(oIniGetString("A", "Key", "d", nullptr, 4, sFile.c_str()), 0);
    EXPECT_EQ(oIniGetString("A", "Key", "d", aBuffer, 0, sFile.c_str()), 0);
    EXPECT_EQ(oIniGetString("A", "Key", "d", aBuffer, 4, oDir.Engine("missing.ini").c_str()), 1);
}

TEST(oMiniIni, LongsSectionsAndKeysByIndex)
{
    oCFilesTestFolder oDir;
    oDir.Write("n.ini", "k0=1\n[First]\nA=-12\n; c\nnoseparator\nB = x\nC=\n[Second]\nZ=99999999999\n");
    const std::string sFile = oDir.Engine("n.ini");
    EXPECT_EQ(oIniGetLong("First", "A", 5, sFile.c_str()), -12);
    EXPECT_EQ(oIniGetLong("First", "B", 5, sFile.c_str()), 0);
    EXPECT_EQ(oIniGetLong("First", "C", 5, sFile.c_str()), 5);
    EXPECT_EQ(oIniGetLong("First", "D", 5, sFile.c_str()), 5);
    EXPECT_EQ(oIniGetLong("Second", "Z", 5, sFile.c_str()), INT32_MAX);

    char aBuffer[32];
    EXPECT_EQ(oIniGetSection(1, aBuffer, 32, sFile.c_str()), 6);
    EXPECT_STREQ(aBuffer, "Second");
    EXPECT_EQ(oIniGetSection(2, aBuffer, 32, sFile.c_str()), 0);
    EXPECT_STREQ(aBuffer, "");
    EXPECT_EQ(oIniGetKey("First", 1, aBuffer, 32, sFile.c_str()), 1);
    EXPECT_STREQ(aBuffer, "B");
    EXPECT_EQ(oIniGetKey("First", 3, aBuffer, 32, sFile.c_str()), 0);
    EXPECT_EQ(oIniGetKey("", 0, aBuffer, 32, sFile.c_str()), 2);
    EXPECT_STREQ(aBuffer, "k0");
}

TEST(oMiniIni, LineLongerThan510EndsReading)
{
    oCFilesTestFolder oDir;
    oDir.Write("l.ini", "[A]\nBefore=1\n;" + std::string(600, 'x') + "\nAfter=2\n");
    const std::string sFile = oDir.Engine("l.ini");
    EXPECT_EQ(Get(sFile, "A", "Before"), "1");
    EXPECT_EQ(Get(sFile, "A", "After"), "<absent>");
}

// The exact file a write leaves, from a given file.
TEST(oMiniIni, RewriteOutputTable)
{
    const std::string sBase = "; header\n\n[A]\nx=1\n\ny = 2 ; note\n[B]\nz=3\n";
    struct
    {
        const char* m_pSection;
        const char* m_pKey;
        const char* m_pValue;
        std::string m_sBefore;
        std::string m_sAfter;
    } aCases[] = {
        // Replace in a middle section; empty lines go, an empty line comes before each later header.
        {"A", "y", "5", sBase, "; header\n\n[A]\nx=1\ny=5\n\n[B]\nz=3\n"},
        // New key in a middle section: after its last entry, then one empty line and the next header.
        {"A", "n", "new", sBase, "; header\n\n[A]\nx=1\ny = 2 ; note\nn=new\n\n[B]\nz=3\n"},
        // New key in the last section: an empty line, then the entry.
        {"B", "n", "v", sBase, "; header\n\n[A]\nx=1\ny = 2 ; note\n\n[B]\nz=3\n\nn=v\n"},
        // New section at the end.
        {"C", "k", "v", sBase, "; header\n\n[A]\nx=1\ny = 2 ; note\n\n[B]\nz=3\n\n[C]\nk=v\n"},
        // Delete an entry, then a whole section.
        {"A", "x", nullptr, sBase, "; header\n\n[A]\ny = 2 ; note\n\n[B]\nz=3\n"},
        {"A", nullptr, nullptr, sBase, "; header\n\n[B]\nz=3\n"},
        // Values that need quotes.
        {"B", "z", "a;b", sBase, "; header\n\n[A]\nx=1\ny = 2 ; note\n\n[B]\nz=\"a;b\"\n"},
        {"B", "z", "say \"hi\"", sBase, "; header\n\n[A]\nx=1\ny = 2 ; note\n\n[B]\nz=\"say \\\"hi\\\"\"\n"},
        {"B", "z", " padded ", sBase, "; header\n\n[A]\nx=1\ny = 2 ; note\n\n[B]\nz=\" padded \"\n"},
        // The unnamed section: a new entry goes before the first header.
        {"", "top", "1", "[A]\nx=1\n", "top=1\n\n[A]\nx=1\n"},
        // A copied last line without a line end gets one.
        {"A", "x", "2", "[A]\nx=1\n[B]\nlast=1", "[A]\nx=2\n\n[B]\nlast=1\n"},
    };
    int iCase = 0;
    for (const auto& oCase : aCases)
    {
        oCFilesTestFolder oDir;
        oDir.Write("r.ini", Crlf(oCase.m_sBefore));
        EXPECT_EQ(oIniPutString(oCase.m_pSection, oCase.m_pKey, oCase.m_pValue, oDir.Engine("r.ini").c_str()), 1)
            << "case " << iCase;
        EXPECT_EQ(oDir.Read("r.ini"), Crlf(oCase.m_sAfter)) << "case " << iCase;
        EXPECT_FALSE(oDir.Exists("r.in~")) << "case " << iCase;
        ++iCase;
    }
}

TEST(oMiniIni, WrittenValuesReadBack)
{
    oCFilesTestFolder oDir;
    const std::string sFile = oDir.Engine("w.ini");
    for (const char* pValue : {"a;b", "q\"uote", "#x", " lead", "trail ", "back\\slash", ""})
    {
        ASSERT_EQ(oIniPutString("S", "K", pValue, sFile.c_str()), 1) << pValue;
        EXPECT_EQ(Get(sFile, "S", "K"), pValue);
    }
}

TEST(oMiniIni, MissingFileIsCreatedDirectly)
{
    oCFilesTestFolder oDir;
    EXPECT_EQ(oIniPutString("S", "K", "V", oDir.Engine("new.ini").c_str()), 1);
    EXPECT_EQ(oDir.Read("new.ini"), Crlf("[S]\nK=V\n"));
    EXPECT_EQ(oIniPutString("", "K", "V", oDir.Engine("new2.ini").c_str()), 1);
    EXPECT_EQ(oDir.Read("new2.ini"), Crlf("K=V\n"));
    EXPECT_EQ(oIniPutString("S", nullptr, nullptr, oDir.Engine("none.ini").c_str()), 1);
    EXPECT_FALSE(oDir.Exists("none.ini"));
}

TEST(oMiniIni, SameValueLeavesTheFileUntouched)
{
    oCFilesTestFolder oDir;
    oDir.Write("s.ini", "[A]\r\nk = v ; c\r\n");
    const auto oOld = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(oDir.Native("s.ini"), oOld);
    EXPECT_EQ(oIniPutString("A", "k", "v", oDir.Engine("s.ini").c_str()), 1);
    EXPECT_EQ(std::filesystem::last_write_time(oDir.Native("s.ini")), oOld);
    EXPECT_EQ(oDir.Read("s.ini"), "[A]\r\nk = v ; c\r\n");
}

TEST(oMiniIni, RewriteCopiesLongLinesWholeAndKeepsWhatFollows)
{
    oCFilesTestFolder oDir;
    const std::string sLong = "; " + std::string(2000, 'L');
    oDir.Write("l.ini", Crlf("[A]\n" + sLong + "\nk=1\n[B]\nz=2\n"));
    EXPECT_EQ(oIniPutString("B", "z", "3", oDir.Engine("l.ini").c_str()), 1);
    EXPECT_EQ(oDir.Read("l.ini"), Crlf("[A]\n" + sLong + "\nk=1\n\n[B]\nz=3\n"));
}

TEST(oMiniIni, FailedRewriteLeavesTheFileAsItWas)
{
    oCFilesTestFolder oDir;
    oDir.Write("f.ini", "[A]\r\nk=1\r\n");
    // The temporary file's name is taken by a folder, so it cannot be created.
    std::filesystem::create_directory(oDir.Native("f.in~"));
    EXPECT_EQ(oIniPutString("A", "k", "2", oDir.Engine("f.ini").c_str()), 0);
    EXPECT_EQ(oDir.Read("f.ini"), "[A]\r\nk=1\r\n");
    // A line break would forge entries: refused.
    EXPECT_EQ(oIniPutString("A", "k", "2\n[Evil]", oDir.Engine("f.ini").c_str()), 0);
    EXPECT_EQ(oDir.Read("f.ini"), "[A]\r\nk=1\r\n");
}

// Keys and section names that would read back as a section, a comment or
// another key are refused like line breaks, on a new file and on a rewrite.
TEST(oMiniIni, KeysAndSectionsThatForgeEntriesAreRefused)
{
    oCFilesTestFolder oDir;
    oDir.Write("k.ini", "[A]\r\nk=1\r\n");
    // Blanks around a key are dropped by the reader: written, it would
    // never be found under its own name.
    for (const char* pKey : {"[B]", "  [B]", ";k", "#k", "a=b", "=x", " k", "k ", "\tk", "k\t", " "})
    {
        EXPECT_EQ(oIniPutString("A", pKey, "v", oDir.Engine("k.ini").c_str()), 0) << pKey;
        EXPECT_EQ(oIniPutString("A", pKey, "v", oDir.Engine("fresh.ini").c_str()), 0) << pKey;
    }
    EXPECT_EQ(oIniPutString("A]x", "k", "v", oDir.Engine("k.ini").c_str()), 0);
    EXPECT_EQ(oDir.Read("k.ini"), "[A]\r\nk=1\r\n");
    EXPECT_FALSE(oDir.Exists("fresh.ini"));
    EXPECT_EQ(Get(oDir.Engine("k.ini"), "B", "v"), "<absent>");
    // Such characters elsewhere in a key are harmless and read back.
    EXPECT_EQ(oIniPutString("A", "x[1];y#", "v", oDir.Engine("k.ini").c_str()), 1);
    EXPECT_EQ(Get(oDir.Engine("k.ini"), "A", "x[1];y#"), "v");
}

TEST(oMiniIni, PutLongWritesDecimalText)
{
    oCFilesTestFolder oDir;
    const std::string sFile = oDir.Engine("l.ini");
    for (int32_t iValue : {0, 7, -42, INT32_MAX, INT32_MIN})
    {
        ASSERT_EQ(oIniPutLong("N", "v", iValue, sFile.c_str()), 1);
        EXPECT_EQ(Get(sFile, "N", "v"), std::to_string(iValue));
        EXPECT_EQ(oIniGetLong("N", "v", 1, sFile.c_str()), iValue);
    }
}

TEST(oSIniFile, TypedGetters)
{
    oCFilesTestFolder oDir;
    oDir.Write("t.ini", "[S]\nI=-7\nB=2\nF=1.5\nU=65535\nI2=3 4\nI3=1 2 3\nF2=1.5\nF4=1 2 3 4\nT=text\nE=\n"
                        "[General]\nVPID=045e 028E\n"
                        "[ParticleEmitterSettings]\nDefaultLifeTime=2 0.5\nSpeed=1 2 3\n");
    oSIniFile oIni;
    float fUnused = 0;
    EXPECT_FALSE(oIni.GetFloat("S", "F", &fUnused));
    oIni.Path = oDir.Engine("t.ini").c_str();
    EXPECT_TRUE(oIni.IsSet());
    int i = 0, j = 0, k = 0;
    EXPECT_TRUE(oIni.GetInt("S", "I", &i));
    EXPECT_EQ(i, -7);
    bool b = false;
    EXPECT_TRUE(oIni.GetBool("S", "B", &b));
    EXPECT_TRUE(b);
    float f = 0;
    EXPECT_TRUE(oIni.GetFloat("S", "F", &f));
    EXPECT_FLOAT_EQ(f, 1.5f);
    EXPECT_FLOAT_EQ(oIni.GetFloatOr("S", "Missing", 9.f), 9.f);
    uint16_t u = 0;
    EXPECT_TRUE(oIni.GetUShort("S", "U", &u));
    EXPECT_EQ(u, 65535);
    EXPECT_TRUE(oIni.GetInt2("S", "I2", &i, &j));
    EXPECT_EQ(j, 4);
    EXPECT_FALSE(oIni.GetInt2("S", "I", &i, &j));
    EXPECT_TRUE(oIni.GetInt2("S", "I", &i, nullptr));
    EXPECT_TRUE(oIni.GetInt3("S", "I3", &i, &j, &k));
    EXPECT_EQ(k, 3);
    float af[2] = {};
    EXPECT_TRUE(oIni.GetFloat2("S", "F2", af));
    EXPECT_FLOAT_EQ(af[0], 1.5f);
    EXPECT_FLOAT_EQ(af[1], 1.5f);
    float a = 0, c = 0, d = 0;
    EXPECT_TRUE(oIni.GetFloat4("S", "F4", &a, &f, &c, &d));
    EXPECT_FLOAT_EQ(d, 4.f);
    EXPECT_FALSE(oIni.GetInt("S", "T", &i));
    EXPECT_FALSE(oIni.GetInt("S", "E", &i));
    oCString s;
    EXPECT_TRUE(oIni.GetString("S", "E", s));
    EXPECT_TRUE(s.IsEmpty());
    oIni.GetStringOr(s, "S", "Missing", "fallback");
    EXPECT_STREQ(s.GetText(), "fallback");
    uint16_t uVendor = 0, uProduct = 0;
    EXPECT_TRUE(oIni.GetVendorProductIds(&uVendor, &uProduct));
    EXPECT_EQ(uVendor, 0x045e);
    EXPECT_EQ(uProduct, 0x028e);
    EXPECT_TRUE(oIni.GetParticleDefaultLifeTime(&a, &c));
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_TRUE(oIni.GetParticleVector("Speed", &a, &c, &d));
    EXPECT_FLOAT_EQ(d, 3.f);
}

TEST(oSIniFile, AlternativesAndValueLengthLimit)
{
    oCFilesTestFolder oDir;
    oDir.Write("a.ini", "[S]\nA=first\nB=second\nLong=123456\n");
    oSIniFile oIni;
    oIni.Path = oDir.Engine("a.ini").c_str();
    char aBuffer[16];
    EXPECT_TRUE(oIni.GetStringAlternatives("S", "Missing|B", aBuffer, 16));
    EXPECT_STREQ(aBuffer, "second");
    EXPECT_TRUE(oIni.GetStringAlternatives("S", "A|B", aBuffer, 16));
    EXPECT_STREQ(aBuffer, "first");
    EXPECT_FALSE(oIni.GetStringAlternatives("S", "X|Y", aBuffer, 16));
    // A text of size - 2 characters or more counts as not read.
    EXPECT_FALSE(oIni.GetValue("S", "Long", aBuffer, 8));
    EXPECT_TRUE(oIni.GetValue("S", "Long", aBuffer, 9));
    EXPECT_EQ(oIni.PutString("S", "A", "changed"), 1);
    oCString s;
    EXPECT_TRUE(oIni.GetString("S", "A", s));
    EXPECT_STREQ(s.GetText(), "changed");
}

TEST(oSIniFileSet, FirstFileWithTheValueWins)
{
    oCFilesTestFolder oDir;
    oDir.Write("1.ini", "[S]\nA=1\n");
    oDir.Write("2.ini", "[S]\nA=2\nB=2\n");
    oSIniFileSet oSet;
    oSet.Files.Add(oSIniFile());
    oSet.Files.Add(oSIniFile());
    oSet.Files.Add(oSIniFile());
    oSet.Files[1].Path = oDir.Engine("1.ini").c_str();
    oSet.Files[2].Path = oDir.Engine("2.ini").c_str();
    int i = 0;
    EXPECT_TRUE(oSet.GetInt("S", "A", &i));
    EXPECT_EQ(i, 1);
    EXPECT_TRUE(oSet.GetInt("S", "B", &i));
    EXPECT_EQ(i, 2);
    float f = 0;
    EXPECT_FALSE(oSet.GetFloat("S", "C", &f));
    bool b = false;
    EXPECT_TRUE(oSet.GetBool("S", "B", &b));
    EXPECT_TRUE(b);
}

TEST(oSIniFile, StringFromAListAnswersTheFirstFileHoldingTheKey)
{
    oCFilesTestFolder oDir;
    oDir.Write("a.ini", "[Resources]\nOther=1\n");
    oDir.Write("b.ini", "[Resources]\nCurrentSkuLabel=Retail\n");
    oCTVector<oSIniFile> vFiles;
    oCString sOut("kept");
    EXPECT_FALSE(oGetIniString(vFiles, "Resources", "CurrentSkuLabel", sOut));
    EXPECT_EQ(Text(sOut), "kept");
    vFiles.Add(oSIniFile());                      // an empty path holds nothing
    vFiles.Add(oSIniFile{oCString(oSStringRef(oDir.Engine("a.ini")))});
    EXPECT_FALSE(oGetIniString(vFiles, "Resources", "CurrentSkuLabel", sOut));
    EXPECT_EQ(Text(sOut), "kept");
    vFiles.Add(oSIniFile{oCString(oSStringRef(oDir.Engine("b.ini")))});
    EXPECT_TRUE(oGetIniString(vFiles, "Resources", "CurrentSkuLabel", sOut));
    EXPECT_EQ(Text(sOut), "Retail");
    oSIniFileSet oSet;
    oSet.Files = vFiles;
    oCString sSet;
    EXPECT_TRUE(oSet.GetString("Resources", "Other", sSet));
    EXPECT_EQ(Text(sSet), "1");
}
