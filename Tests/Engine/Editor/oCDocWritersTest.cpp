/*
 * Pins the exact text that the wiki and HTML writers produce. A writer is bound to a string at
 * construction and appends to it, so the table-driven tests keep one writer, clear the string, run
 * a case and compare the whole text. Bold and Italic stand apart: they fill a string passed by the
 * caller. The last test sends one class layout page through both writers, which ties the single
 * pieces together in a real call sequence.
 */
#include "Engine/Editor/oCDocWriters.h"

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec3.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oTMetaTypeOf.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Copies by pointer and length, so a wrong length or a null character inside the output shows up
// in the comparison instead of being cut off.
std::string oDocTestText(const oCTString<char>& a_rs)
{
    return std::string(a_rs.c_str(), a_rs.Length());
}

// Lives at namespace scope so that the case lambdas can use it without a capture; with a capture
// they would no longer convert to plain function pointers.
const oSStringRef s_aDocTestAB[2] = {"A", "B"};
} // namespace

// Wiki headings go down from five equals signs to three, so levels 3 and 4 come out the same.
// Document begin and end, blocks and the end of a table add no text, the paragraph colour and
// image height are dropped, and a row of one cell is filled up with a blank second cell.
TEST(oCDocWriters, WikiLines)
{
    oCTString<char> sOut;
    oCWikiDocWriter oWiki(sOut);
    struct oSCase
    {
        const char* m_szCase;
        // Takes the writer by its interface, so a case can call only what oIDocWriter declares.
        void (*m_pfnWrite)(oIDocWriter&);
        const char* m_szExpected;
    } aCases[] = {
        {"begin", [](oIDocWriter& w) { w.BeginDocument("T"); }, ""},
        {"h1", [](oIDocWriter& w) { w.Heading1("X"); }, "===== X =====\n"},
        {"h2", [](oIDocWriter& w) { w.Heading2("X"); }, "==== X ====\n"},
        {"h3", [](oIDocWriter& w) { w.Heading3("X"); }, "=== X ===\n"},
        {"h4", [](oIDocWriter& w) { w.Heading4("X"); }, "=== X ===\n"},
        {"block", [](oIDocWriter& w) { w.BeginBlock(true); w.EndBlock(); }, ""},
        {"list", [](oIDocWriter& w) { w.BeginList(); w.ListItem("i"); w.EndList(); }, "  * i\n"},
        {"paragraph", [](oIDocWriter& w) { const oCColor c(1, 0, 0, 1); w.Paragraph("p", &c); }, "p\n"},
        {"link", [](oIDocWriter& w) { w.Link("anchor", "text"); }, "[[#anchor|text]]\n"},
        {"header A B", [](oIDocWriter& w) { w.TableHeader(s_aDocTestAB, 2); }, "^ A ^ B ^\n"},
        {"header with gaps",
         [](oIDocWriter& w) {
             // Only the gap in the first cell survives as a blank column. The empty entries at 2,
             // 4, 5 and 6 leave no cell, so eight entries give four columns: blank, b, d and h.
             const oSStringRef a[8] = {"", "b", "", "d", "", "", "", "h"};
             w.TableHeader(a, 8);
         },
         "^  ^ b ^ d ^ h ^\n"},
        {"row", [](oIDocWriter& w) { w.WriteRow(s_aDocTestAB, 2); }, "| A | B |\n"},
        {"row of one", [](oIDocWriter& w) { w.WriteRow(s_aDocTestAB, 1); }, "| A |  |\n"},
        {"table end", [](oIDocWriter& w) { w.EndTable(); }, ""},
        {"image", [](oIDocWriter& w) { w.Image("a.png", 10); }, "{{a.png}}"},
        {"empty image", [](oIDocWriter& w) { w.Image("", -1); }, "{{}}"},
        {"end", [](oIDocWriter& w) { w.EndDocument(); }, ""},
    };
    for (const oSCase& rCase : aCases)
    {
        // The writer only appends, so without this a case would also see the text of the cases
        // before it.
        sOut.Reset();
        rCase.m_pfnWrite(oWiki);
        EXPECT_EQ(oDocTestText(sOut), rCase.m_szExpected) << rCase.m_szCase;
    }

    // The old content shows that Bold replaces the string rather than appending to it.
    oCTString<char> sResult("old");
    oWiki.Bold(sResult, "b");
    EXPECT_STREQ(sResult.c_str(), "**b**");
    oWiki.Italic(sResult, "i");
    EXPECT_STREQ(sResult.c_str(), "//i//");
    // Empty text gives an empty result, not a bare pair of markers, and still clears what the
    // previous call left behind.
    oWiki.Bold(sResult, "");
    EXPECT_STREQ(sResult.c_str(), "");
}

// Headings carry an anchor named after their text, which is what a link with a leading # jumps to.
// An empty image writes nothing, but an image cell with no image still writes its td pair, so the
// row keeps its number of columns.
TEST(oCDocWriters, HtmlLines)
{
    oCTString<char> sOut;
    oCHtmlDocWriter oHtml(sOut);
    struct oSCase
    {
        const char* m_szCase;
        void (*m_pfnWrite)(oCHtmlDocWriter&);
        const char* m_szExpected;
    } aCases[] = {
        {"h1", [](oCHtmlDocWriter& w) { w.Heading1("X"); },
         "<a name=\"X\"></a><h1 style=\"cursor:pointer;\" onClick=\"oc(event)\" >X</h1>"},
        {"h4", [](oCHtmlDocWriter& w) { w.Heading4("Y"); },
         "<a name=\"Y\"></a><h4 style=\"cursor:pointer;\" onClick=\"oc(event)\" >Y</h4>"},
        {"block indent", [](oCHtmlDocWriter& w) { w.BeginBlock(true); }, "<div class=\"subblock indent\">\n"},
        {"block", [](oCHtmlDocWriter& w) { w.BeginBlock(false); w.EndBlock(); }, "<div  class=\"subblock\">\n</div>\n"},
        {"list", [](oCHtmlDocWriter& w) { w.BeginList(); w.ListItem("i"); w.EndList(); }, "<ul>\n<li>i</li>\n</ul>\n"},
        {"paragraph", [](oCHtmlDocWriter& w) { w.Paragraph("p"); }, "p<br/>\n"},
        {"coloured paragraph",
         [](oCHtmlDocWriter& w) {
             // Channels are scaled by 255 and truncated: 0.5 gives 127.5 and so 7f. The value 1.5
             // gives 382, which is 17e in hex, and only the low byte 7e is written. In the
             // coloured cell case further down, -1.0 comes out as 00.
             const oCColor c(1.0f, 0.5f, 1.5f, 1.0f);
             w.Paragraph("p", &c);
         },
         "<font color=\"#ff7f7e\">p</font><br/>\n"},
        {"link", [](oCHtmlDocWriter& w) { w.Link("an", "text"); }, "<a href=\"#an\">text</a><br/>\n"},
        {"header", [](oCHtmlDocWriter& w) { w.TableHeader(s_aDocTestAB, 2); },
         "<table><tr bgcolor=\"#DDD\"><td>A</td><td>B</td></tr>\n"},
        {"row", [](oCHtmlDocWriter& w) { w.WriteRow(s_aDocTestAB, 2); w.EndTable(); },
         "<tr><td>A</td><td>B</td></tr>\n</table>\n"},
        {"image", [](oCHtmlDocWriter& w) { w.Image("a.png", 12); }, "<img src=\"a.png\" height = \"12\" />"},
        {"image, no height", [](oCHtmlDocWriter& w) { w.Image("a.png", -1); }, "<img src=\"a.png\" />"},
        {"empty image", [](oCHtmlDocWriter& w) { w.Image("", 5); }, ""},
        {"image cell", [](oCHtmlDocWriter& w) { w.WriteImageCell("", 0); }, "<td></td>"},
        {"coloured cell",
         [](oCHtmlDocWriter& w) { w.WriteColouredCell("c", oCColor(1.0f, -1.0f, 0.5f, 0.0f), true); },
         "<td><font color = \"#ff007f\"><b>c</b></font></td>"},
        {"plain coloured cell", [](oCHtmlDocWriter& w) { w.WriteColouredCell("c", oCColor(0, 0, 0, 1), false); },
         "<td><font color = \"#000000\">c</font></td>"},
        {"end", [](oCHtmlDocWriter& w) { w.EndDocument(); }, "  </body>\n</html>\n"},
    };
    for (const oSCase& rCase : aCases)
    {
        // Clears the text but not the writer. The block that the indent case leaves open does not
        // change what later cases write.
        sOut.Reset();
        rCase.m_pfnWrite(oHtml);
        EXPECT_EQ(oDocTestText(sOut), rCase.m_szExpected) << rCase.m_szCase;
    }

    sOut.Reset();
    // Set only after the table, because the image cases there expect bare file names.
    oHtml.m_sImagePrefix = oSStringRef("img/");
    // A height of 0 is still written as an attribute; the table case with -1 is the one that
    // leaves it out.
    oHtml.Image("a.png", 0);
    EXPECT_EQ(oDocTestText(sOut), "<img src=\"img/a.png\" height = \"0\" />");

    oCTString<char> sResult("old");
    // The text inside the tags goes through line break conversion too, so the inner newline
    // becomes a br tag.
    oHtml.Bold(sResult, "a\nb");
    EXPECT_STREQ(sResult.c_str(), "<b>a<br/>b</b>");
    oHtml.Italic(sResult, "i");
    EXPECT_STREQ(sResult.c_str(), "<i>i</i>");
    oHtml.Italic(sResult, "");
    EXPECT_STREQ(sResult.c_str(), "");
}

TEST(oCDocWriters, HtmlTextBreaksAndEscapes)
{
    // Newlines at the end are dropped and the others become br tags: "a\nb\n\n" keeps one break,
    // "\n\n" is all ending and gives nothing, and a leading newline stays. Angle brackets and
    // ampersands are escaped, while double quotes pass through unchanged.
    struct oSCase
    {
        const char* m_szIn;
        const char* m_szOut;
    } aCases[] = {
        {"a\nb\n\n", "a<br/>b"},
        {"\n\n", ""},
        {"\na", "<br/>a"},
        {"one", "one"},
        // Markup characters were passed through: "<None>" vanished as a tag.
        {"<None>", "&lt;None&gt;"},
        {"a & b", "a &amp; b"},
        {"x<y\nz>w", "x&lt;y<br/>z&gt;w"},
        {"\"q\"", "\"q\""},
    };
    for (const oSCase& rCase : aCases)
    {
        oCTString<char> sOut;
        oCHtmlDocWriter::AppendText(sOut, rCase.m_szIn);
        EXPECT_EQ(oDocTestText(sOut), rCase.m_szOut) << rCase.m_szIn;
    }
    oCTString<char> sOut;
    oCHtmlDocWriter oHtml(sOut);
    // Checks that table cells get the same escaping as a direct AppendText call.
    const oSStringRef aCells[2] = {"<None>", "1"};
    oHtml.WriteRow(aCells, 2);
    EXPECT_EQ(oDocTestText(sOut), "<tr><td>&lt;None&gt;</td><td>1</td></tr>\n");
}

TEST(oCDocWriters, HtmlDocumentHead)
{
    oCTString<char> sOut;
    oCHtmlDocWriter oHtml(sOut);
    // The newline at the end of the title must not reach the title element.
    oHtml.BeginDocument("Title\n");
    const std::string sText = oDocTestText(sOut);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(sText.rfind("<html>\n  <head>\n    <title>Title</title>\n    <meta charset=\"UTF-8\">    <style", 0), 0u);
    EXPECT_NE(sText.find("\n      table th { border-width: 1px; padding: 2px; border-style: solid; border-color: gray;\t}\n"),
              std::string::npos);
    EXPECT_NE(sText.find("\n    </style>\n  </head>\n  <script>function oc(e) {"), std::string::npos);
    const std::string sTail = "break;}}\t} </script>  <body>\n";
    // Must stop the test on failure: with a shorter text the unsigned subtraction below would wrap
    // and substr would throw.
    ASSERT_GE(sText.size(), sTail.size());
    EXPECT_EQ(sText.substr(sText.size() - sTail.size()), sTail);
    std::size_t uLines = 0;
    for (char c : sText)
        uLines += c == '\n';
    // The 25 newlines cover the stretches between the pieces compared above, so a line lost or
    // doubled there is noticed.
    EXPECT_EQ(uLines, 2u + 1u + 22u);

    sOut.Reset();
    // An empty title leaves out the whole element instead of writing an empty one.
    oHtml.BeginDocument("");
    EXPECT_EQ(oDocTestText(sOut).find("<title>"), std::string::npos);
}

TEST(oCDocWriters, DonutChart)
{
    oCTString<char> sOut;
    oCHtmlDocWriter oHtml(sOut);
    const oSStringRef aLabels[3] = {"a", "none", "c"};
    // The total is 4, so the shares are 25, 0 and 75 percent. The circumference for radius 15.9155
    // is about 100, which lets dash lengths be written as percentages. The zero entry gets no arc
    // but keeps its legend line.
    const float afValues[3] = {1.0f, 0.0f, 3.0f};
    const oCColor aColours[3] = {oCColor(1, 0, 0, 1), oCColor(0, 1, 0, 1), oCColor(0, 0, 1, 1)};
    oHtml.WriteDonutChart("Title", aLabels, afValues, aColours, 3);
    // The first arc has dashes "25 75" and offset 25; the next offset is lowered by that share, 25
    // - 25 = 0, so the second arc starts where the first ends. Legend lines move down by 4 per
    // entry, at 3, 7 and 11, with the text 0.5 lower.
    const std::string sExpected =
        "<svg width=\"450\" height=\"240\" viewBox=\"0 0 82.5 44\">\n"
        "<circle cx = \"22\" cy = \"22\" r = \"15.9155\" fill = \"transparent\" stroke = \"#d2d3d4\" stroke-width = "
        "\"2\"></circle>\n"
        "<circle cx = \"22\" cy = \"22\" r = \"15.9155\" fill = \"transparent\" stroke = \"#ff0000\" stroke-width = \"3\" "
        "stroke-dasharray = \"25 75\" stroke-dashoffset = \"25\" ></circle>\n"
        "<circle cx = \"46\" cy = \"3\" r = \"1\" fill = \"#ff0000\" stroke = \"#ff0000\"></circle>"
        "<text x = \"48\" y = \"3.5\" class = \"chart-legend\">1 a</text>"
        "<circle cx = \"46\" cy = \"7\" r = \"1\" fill = \"#00ff00\" stroke = \"#00ff00\"></circle>"
        "<text x = \"48\" y = \"7.5\" class = \"chart-legend\">0 none</text>"
        "<circle cx = \"22\" cy = \"22\" r = \"15.9155\" fill = \"transparent\" stroke = \"#0000ff\" stroke-width = \"3\" "
        "stroke-dasharray = \"75 25\" stroke-dashoffset = \"0\" ></circle>\n"
        "<circle cx = \"46\" cy = \"11\" r = \"1\" fill = \"#0000ff\" stroke = \"#0000ff\"></circle>"
        "<text x = \"48\" y = \"11.5\" class = \"chart-legend\">3 c</text>"
        "<g class = \"chart-text\"><text x = \"22\" y = \"22\" class = \"chart-number\">4</text>"
        "<text x = \"22\" y = \"22\" class = \"chart-label\">Title</text></g></svg>\n";
    EXPECT_EQ(oDocTestText(sOut), sExpected);

    // All zero: the background ring, every legend line, the total 0.
    sOut.Reset();
    // Integers this time, so the chart is also built for a value type other than float. A total of
    // 0 leaves no share to compute.
    const std::uint32_t auZeros[2] = {0, 0};
    oHtml.WriteDonutChart("Z", aLabels, auZeros, aColours, 2);
    const std::string sZero = oDocTestText(sOut);
    // Only arcs carry this attribute, so its absence means that none was drawn.
    EXPECT_EQ(sZero.find("stroke-dasharray"), std::string::npos);
    EXPECT_NE(sZero.find(">0 a</text>"), std::string::npos);
    EXPECT_NE(sZero.find(">0 none</text>"), std::string::npos);
    EXPECT_NE(sZero.find("class = \"chart-number\">0</text>"), std::string::npos);
    EXPECT_NE(sZero.find("stroke = \"#d2d3d4\""), std::string::npos);

    // No entries at all, and a label that looks like markup.
    sOut.Reset();
    // The cast is needed because a bare nullptr does not tell the compiler the value type. With a
    // count of 0 the null arrays are accepted.
    oHtml.WriteDonutChart("<t>", nullptr, static_cast<const float*>(nullptr), nullptr, 0);
    EXPECT_NE(oDocTestText(sOut).find("class = \"chart-label\">&lt;t&gt;</text>"), std::string::npos);
}

TEST(oCDocWriters, ClassLayoutPageThroughBothWriters)
{
    oIMetaClass* pClass = oTMetaClassOf<oCVec3>::Get();
    oCTString<char> sWiki;
    oCWikiDocWriter oWiki(sWiki);
    pClass->WriteLayoutDoc(oWiki);
    const std::string sWikiText = oDocTestText(sWiki);
    // Compares only the start, up to the first attribute's name, and leaves its type text and the
    // later rows open. The full text is printed on failure.
    EXPECT_EQ(sWikiText.rfind("==== oCVec3 ====\nSize : 12\nAlign : 4\nPadding : 0\n"
                              "^ Address ^ Class ^ Attribute ^ Type ^ Id ^\n| 000 | oCVec3 | m_fX : ",
                              0),
              0u)
        << sWikiText;

    oCTString<char> sHtml;
    oCHtmlDocWriter oHtml(sHtml);
    pClass->WriteLayoutDoc(oHtml);
    const std::string sHtmlText = oDocTestText(sHtml);
    // The same title, sizes and columns as on the wiki page, now with the anchor and the tags of
    // the HTML writer.
    EXPECT_EQ(sHtmlText.rfind("<a name=\"oCVec3\"></a><h2 style=\"cursor:pointer;\" onClick=\"oc(event)\" >oCVec3</h2>"
                              "Size : 12<br/>\nAlign : 4<br/>\nPadding : 0<br/>\n"
                              "<table><tr bgcolor=\"#DDD\"><td>Address</td><td>Class</td><td>Attribute</td><td>Type</td>"
                              "<td>Id</td></tr>\n<tr><td>000</td><td>oCVec3</td><td>m_fX : ",
                              0),
              0u)
        << sHtmlText;
    // The closing tag and its newline are 9 characters, so this shows that the table is closed and
    // nothing follows it.
    EXPECT_EQ(sHtmlText.substr(sHtmlText.size() - 9), "</table>\n");
}
