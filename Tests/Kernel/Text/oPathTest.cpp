#include "Kernel/Text/oPath.h"

#include "Kernel/Text/oCTString.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <tuple>

namespace
{
std::u16string Text(oSWStringRef a_s)
{
    return std::u16string(a_s.GetText(), a_s.Length());
}

struct oSSplitCase
{
    const char* m_pcPath;
    const char* m_pcFileName;
    const char* m_pcExtension;
    const char* m_pcFileExtension;
};

TEST(oPath, ViewsCutWithEitherSeparator)
{
    const oSSplitCase aCases[] = {
        {"a\\b\\c.txt", "c.txt", ".txt", ".txt"},
        {"a/b/c.txt", "c.txt", ".txt", ".txt"},
        {"a\\b/c.tar.gz", "c.tar.gz", ".gz", ".tar.gz"},
        {"c.txt", "c.txt", ".txt", ".txt"},
        {"a\\", "", "", ""},
        {"a/", "", "", ""},
        {"dir.d\\file", "file", ".d\\file", ""},
        {"", "", "", ""},
    };
    for (const oSSplitCase& rCase : aCases)
    {
        EXPECT_EQ(Text(oGetFileNameView(rCase.m_pcPath)), rCase.m_pcFileName) << rCase.m_pcPath;
        EXPECT_EQ(Text(oPathGetExtension(rCase.m_pcPath)), rCase.m_pcExtension) << rCase.m_pcPath;
        EXPECT_EQ(Text(oPathGetFileExtension(rCase.m_pcPath)), rCase.m_pcFileExtension) << rCase.m_pcPath;
    }
}

TEST(oPath, WideViewsMatchNarrowOnes)
{
    EXPECT_EQ(Text(oGetFileNameView(u"x\\y\\\u00E9t\u00E9.png")), u"\u00E9t\u00E9.png");
    EXPECT_EQ(Text(oPathGetFileExtension(u"x/y/a.b.c")), u".b.c");
    EXPECT_FALSE(oGetFileNameView(u"x/y/z").IsShared());
}

TEST(oPath, PathTests)
{
    EXPECT_TRUE(oPathIsAbsolute("\\root"));
    EXPECT_TRUE(oPathIsAbsolute("/usr/share"));
    EXPECT_TRUE(oPathIsAbsolute("C:data"));
    EXPECT_FALSE(oPathIsAbsolute("data\\x"));
    EXPECT_TRUE(oPathEndsWithSeparator("a\\"));
    EXPECT_TRUE(oPathEndsWithSeparator("a/"));
    EXPECT_FALSE(oPathEndsWithSeparator(""));
    EXPECT_FALSE(oPathEndsWithSeparator("a"));
}

TEST(oPath, DotEntries)
{
    const std::pair<const char*, bool> aCases[] = {
        {".", true},   {"..", true},  {".\\", true}, {"..\\", true}, {"./", true}, {"../", true},
        {".a", false}, {"...", false}, {"", false},  {"a.", false},  {"..\\x", false},
    };
    for (const auto& rCase : aCases)
        EXPECT_EQ(oPathIsDotEntry(rCase.first), rCase.second) << rCase.first;
}

TEST(oPath, PathAndNameCharacters)
{
    EXPECT_TRUE(oIsValidPathText("a\\b/c.txt"));
    EXPECT_TRUE(oIsValidPathText(""));
    EXPECT_FALSE(oIsValidPathText("a?b"));
    EXPECT_FALSE(oIsValidPathText("c:\\x"));
    EXPECT_FALSE(oIsValidPathText("tab\there"));
    EXPECT_FALSE(oIsValidPathText(u"caf\u00E9"));
    EXPECT_TRUE(oIsPathChar('%'));
    EXPECT_FALSE(oIsPathChar(char(0xE9)));
    EXPECT_EQ(oGetNameCharClass('a'), 0u);
    EXPECT_EQ(oGetNameCharClass('@'), 1u);
    EXPECT_EQ(oGetNameCharClass('%'), 2u);
    EXPECT_EQ(oGetNameCharClass(':'), 0u);
    EXPECT_EQ(oGetNameCharClass(u'\u00E9'), 2u);
    EXPECT_EQ(oFindNameMarker("ab@c@"), 2);
    EXPECT_EQ(oFindNameMarker("abc"), -1);
    EXPECT_EQ(oFindForbiddenNameChar("ab@c*d"), 4);
    EXPECT_EQ(oFindForbiddenNameChar(u"plain"), -1);
}

TEST(oPath, SuffixPatterns)
{
    const std::tuple<const char*, const char*, bool> aCases[] = {
        {"Image.PNG", "*.png;*.tga", true},
        {"image.tga", "*.png;*.tga", true},
        {".png", "*.png", false}, // the pattern with its asterisk is not shorter than the name
        {"a.png", "*.png", false},
        {"ab.png", "*.png", true},
        {"xpng", "png", true},
        {"png", "png", false},
        {"a.jpg", "*.png;;*.tga;", false},
        {"a.jpeg", "", false},
    };
    for (const auto& [pcName, pcPatterns, bMatch] : aCases)
        EXPECT_EQ(oPathMatchesSuffixes(pcName, pcPatterns), bMatch) << pcName << " " << pcPatterns;
    EXPECT_TRUE(oPathMatchesSuffixes(u"Shot.BMP", u"*.bmp"));
}
TEST(oPath, NewStringsCutWithEitherSeparator)
{
    const std::tuple<const char*, const char*, const char*, const char*, const char*> aCases[] = {
        // path, file name, folder, last folder, without extension
        {"a\\b\\c.tar.gz", "c", "a\\b\\", "b\\", "a\\b\\c"},
        {"a/b/c.tar.gz", "c", "a/b/", "b/", "a/b/c"},
        {"x\\a\\b.txt", "b", "x\\a\\", "a\\", "x\\a\\b"},
        {"a\\b.txt", "b", "a\\", "a\\", "a\\b"},
        {"a\\b\\", "", "a\\", "b\\", "a\\b\\"},
        {"plain", "plain", "", "", "plain"},
        {"\\a", "a", "\\", "", "\\a"},
        {"", "", "", "", ""},
        {"d.x/f", "f", "d.x/", "d.x/", "d.x/f"},
    };
    for (const auto& [pcPath, pcName, pcFolder, pcLast, pcStem] : aCases)
    {
        EXPECT_EQ(Text(oGetFileName(pcPath)), pcName) << pcPath;
        EXPECT_EQ(Text(oPathGetFolder(pcPath)), pcFolder) << pcPath;
        EXPECT_EQ(Text(oPathGetLastFolderName(pcPath)), pcLast) << pcPath;
        EXPECT_EQ(Text(oPathRemoveExtension(pcPath)), pcStem) << pcPath;
    }
    const oCTString<char16_t> sWide = oGetFileName(u"dir/\u00E9t\u00E9.ogg");
    EXPECT_EQ(std::u16string(sWide.GetText(), sWide.Length()), u"\u00E9t\u00E9");
}

TEST(oPath, InPlaceEdits)
{
    oCTString<char> sPath("Levels/Lvl01/a.ot");
    oPathToBackslashes(sPath);
    EXPECT_EQ(Text(sPath), "Levels\\Lvl01\\a.ot");
    oCTString<char> sQuoted("\"C:\\My Data\\x\"");
    oPathUnquote(sQuoted);
    EXPECT_EQ(Text(sQuoted), "C:\\My Data\\x");
    oCTString<char> sLone("\"");
    oPathUnquote(sLone);
    EXPECT_EQ(Text(sLone), "");
    oCTString<char> sBare("x\"");
    oPathUnquote(sBare);
    EXPECT_EQ(Text(sBare), "x\"");
    oCTString<char> sFolder("a");
    oPathAppendSeparator(sFolder, '\\');
    oPathAppendSeparator(sFolder, '\\');
    EXPECT_EQ(Text(sFolder), "a\\");
    oCTString<char> sSlash("a/");
    oPathAppendSeparator(sSlash);
    EXPECT_EQ(Text(sSlash), "a/");
    oCTString<char> sEmpty;
    oPathAppendSeparator(sEmpty);
    EXPECT_EQ(Text(sEmpty), "/");
}

TEST(oPath, TemporaryFilesAreUniqueAndCreated)
{
    const char* pcSaved = std::getenv("TMPDIR");
    const std::string sSaved = pcSaved ? pcSaved : "";
    char acRoot[] = "/tmp/oPathTestXXXXXX";
    ASSERT_NE(mkdtemp(acRoot), nullptr);
    setenv("TMPDIR", acRoot, 1);
    const oCTString<char> sFolder = oGetEngineTempFolder();
    EXPECT_EQ(Text(sFolder), std::string(acRoot) + "/Halberon/");
    EXPECT_EQ(Text(oGetEngineTempFolder()), Text(sFolder)); // an existing folder is fine
    const oCTString<char> sFirst = oMakeTempFileName();
    const oCTString<char> sSecond = oMakeTempFileName();
    EXPECT_EQ(Text(sFirst).rfind(Text(sFolder) + "tmp", 0), 0u);
    EXPECT_NE(Text(sFirst), Text(sSecond));
    struct stat oInfo;
    EXPECT_EQ(stat(sFirst.GetText(), &oInfo), 0);
    EXPECT_TRUE(S_ISREG(oInfo.st_mode));
    EXPECT_EQ(oInfo.st_size, 0);
    unlink(sFirst.GetText());
    unlink(sSecond.GetText());
    rmdir(sFolder.GetText());
    // A folder that cannot be made gives no file name.
    setenv("TMPDIR", "/proc/no-such-place", 1);
    EXPECT_EQ(oMakeTempFileName().Length(), 0u);
    rmdir(acRoot);
    if (pcSaved)
        setenv("TMPDIR", sSaved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}
} // namespace
