#include "oFilesTestFolder.h"

#include "Common/Files/oMarkedBlock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace
{
std::string MarkedBlockText(const oCString& a_s)
{
    return std::string(a_s.c_str(), a_s.Length());
}
} // namespace

TEST(oMarkedBlock, BlockTextIsReplacedInsertedOrAppended)
{
    struct oSCase
    {
        const char* m_szWhat;
        const char* m_szText;
        const char* m_szBefore;
        bool m_bOk;
        const char* m_szResult;
    };
    // Markers "<a>" and "</a>", content "new".
    const oSCase aCases[] = {
        {"present", "x<a>old</a>y", "", true, "x<a>new</a>y"},
        {"present, empty block", "<a></a>", "", true, "<a>new</a>"},
        {"twice: the first block only", "<a>1</a>-<a>2</a>", "", true, "<a>new</a>-<a>2</a>"},
        {"at the end", "head\r\n<a>old</a>", "", true, "head\r\n<a>new</a>"},
        {"end marker before the start one", "</a>x<a>y</a>", "", true, "</a>x<a>new</a>"},
        {"missing: appended", "text", "", true, "text<a>new</a>"},
        {"missing: inserted before the anchor", "one;two;", "two", true, "one;<a>new</a>two;"},
        {"missing, anchor missing: appended", "one;", "two", true, "one;<a>new</a>"},
        {"empty text", "", "", true, "<a>new</a>"},
        {"start without end", "x<a>old", "", false, ""},
        {"end only inside the start marker", "<a>", "", false, ""},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szWhat);
        oCString sOut("unchanged");
        EXPECT_EQ(oBuildMarkedBlockText(oSStringRef(rCase.m_szText), oSStringRef("<a>"), oSStringRef("</a>"),
                                        oSStringRef("new"), oSStringRef(rCase.m_szBefore), sOut),
                  rCase.m_bOk);
        EXPECT_EQ(MarkedBlockText(sOut), rCase.m_bOk ? rCase.m_szResult : "unchanged");
    }
}

TEST(oMarkedBlock, EmptyMarkersAreRefused)
{
    oCString sOut;
    EXPECT_FALSE(oBuildMarkedBlockText(oSStringRef("abc"), oSStringRef(""), oSStringRef("</a>"), oSStringRef("x"),
                                       oSStringRef(""), sOut));
    EXPECT_FALSE(oBuildMarkedBlockText(oSStringRef("abc"), oSStringRef("<a>"), oSStringRef(""), oSStringRef("x"),
                                       oSStringRef(""), sOut));
}

TEST(oMarkedBlock, FileBlockIsReplacedThroughATemporaryFile)
{
    oCFilesTestFolder oFolder;
    oFolder.Write("a.h", "// top\r\n//GenStart\r\nold\r\n//GenEnd\r\n// bottom\r\n");
    ASSERT_TRUE(oReplaceTaggedBlock(oFolder.Engine("a.h").c_str(), oSStringRef("//Gen"), oSStringRef("new\r\n"),
                                    oSStringRef(""), false));
    EXPECT_EQ(oFolder.Read("a.h"), "// top\r\n//GenStart\r\nnew\r\n//GenEnd\r\n// bottom\r\n");
    EXPECT_FALSE(oFolder.Exists("a.h.tmp"));
}

TEST(oMarkedBlock, FileWithoutItsEndMarkerIsLeftUntouched)
{
    oCFilesTestFolder oFolder;
    const std::string sText = "//GenStart\r\nold\r\n";
    oFolder.Write("a.h", sText);
    EXPECT_FALSE(oReplaceTaggedBlock(oFolder.Engine("a.h").c_str(), oSStringRef("//Gen"), oSStringRef("new\r\n"),
                                     oSStringRef(""), true));
    EXPECT_EQ(oFolder.Read("a.h"), sText);
    EXPECT_FALSE(oFolder.Exists("a.h.tmp"));
}

TEST(oMarkedBlock, MissingFileFails)
{
    oCFilesTestFolder oFolder;
    EXPECT_FALSE(oReplaceMarkedBlock(oFolder.Engine("none.h").c_str(), oSStringRef("<a>"), oSStringRef("</a>"),
                                     oSStringRef("x"), oSStringRef(""), true));
    EXPECT_FALSE(oFolder.Exists("none.h"));
}

TEST(oMarkedBlock, ReadOnlyFileIsWrittenOnlyWhenAllowedToClearTheMark)
{
    oCFilesTestFolder oFolder;
    const std::string sText = "<a>old</a>";
    oFolder.Write("ro.txt", sText);
    ASSERT_EQ(::chmod(oFolder.Native("ro.txt").c_str(), 0444), 0);
    EXPECT_FALSE(oReplaceMarkedBlock(oFolder.Engine("ro.txt").c_str(), oSStringRef("<a>"), oSStringRef("</a>"),
                                     oSStringRef("new"), oSStringRef(""), false));
    EXPECT_EQ(oFolder.Read("ro.txt"), sText);
    // An unchanged text is success without writing, read-only or not.
    EXPECT_TRUE(oReplaceMarkedBlock(oFolder.Engine("ro.txt").c_str(), oSStringRef("<a>"), oSStringRef("</a>"),
                                    oSStringRef("old"), oSStringRef(""), false));
    EXPECT_TRUE(oReplaceMarkedBlock(oFolder.Engine("ro.txt").c_str(), oSStringRef("<a>"), oSStringRef("</a>"),
                                    oSStringRef("new"), oSStringRef(""), true));
    EXPECT_EQ(oFolder.Read("ro.txt"), "<a>new</a>");
}
