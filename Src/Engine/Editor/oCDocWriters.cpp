/*
 * Turns a sequence of document calls into text, once as wiki markup and once as HTML. Both writers
 * append straight to m_psOut in call order and track no open elements, so the caller must pair
 * each Begin with its End and write cells between BeginRow and EndRow. Bold and Italic are the
 * exception: they fill a string of the caller's and leave the document alone. The wiki writer
 * copies text as given, while the HTML writer escapes the text it shows and adds image cells,
 * coloured cells and SVG donut charts.
 */
#include "Engine/Editor/oCDocWriters.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Text/oFormat.h"

#include <cmath>
#include <cstdio>

// --- Wiki -------------------------------------------------------------------

void oCWikiDocWriter::BeginDocument(const oSStringRef&)
{
}

// More equal signs mean a higher level: five here, then four and three for the next two.
void oCWikiDocWriter::Heading1(const oSStringRef& a_rText)
{
    m_psOut->Append("===== ");
    m_psOut->Append(a_rText);
    m_psOut->Append(" =====\n");
}

void oCWikiDocWriter::Heading2(const oSStringRef& a_rText)
{
    m_psOut->Append("==== ");
    m_psOut->Append(a_rText);
    m_psOut->Append(" ====\n");
}

void oCWikiDocWriter::Heading3(const oSStringRef& a_rText)
{
    m_psOut->Append("=== ");
    m_psOut->Append(a_rText);
    m_psOut->Append(" ===\n");
}

void oCWikiDocWriter::Heading4(const oSStringRef& a_rText)
{
    // The wiki has no fourth level: it shares the third's markup.
    Heading3(a_rText);
}

void oCWikiDocWriter::BeginBlock(bool)
{
}

void oCWikiDocWriter::EndBlock()
{
}

// Empty text gives an empty result instead of a bare "****". The output is reset before the text
// is read, so a_rText must not be a view into a_rsOut.
void oCWikiDocWriter::Bold(oCTString<char>& a_rsOut, const oSStringRef& a_rText)
{
    a_rsOut.Reset();
    if (a_rText.IsEmpty())
        return;
    a_rsOut.Append("**");
    a_rsOut.Append(a_rText);
    a_rsOut.Append("**");
}

void oCWikiDocWriter::Italic(oCTString<char>& a_rsOut, const oSStringRef& a_rText)
{
    a_rsOut.Reset();
    if (a_rText.IsEmpty())
        return;
    a_rsOut.Append("//");
    a_rsOut.Append(a_rText);
    a_rsOut.Append("//");
}

void oCWikiDocWriter::BeginList()
{
}

// The two leading spaces are part of the list markup. Each item is a complete line, which is why
// BeginList and EndList write nothing.
void oCWikiDocWriter::ListItem(const oSStringRef& a_rText)
{
    m_psOut->Append("  * ");
    m_psOut->Append(a_rText);
    m_psOut->AppendChar('\n');
}

void oCWikiDocWriter::EndList()
{
}

// The wiki form has no colour, so the second argument is ignored.
void oCWikiDocWriter::Paragraph(const oSStringRef& a_rText, const oCColor*)
{
    m_psOut->Append(a_rText);
    m_psOut->AppendChar('\n');
}

void oCWikiDocWriter::Link(const oSStringRef& a_rAnchor, const oSStringRef& a_rText)
{
    m_psOut->Append("[[#");
    m_psOut->Append(a_rAnchor);
    m_psOut->AppendChar('|');
    m_psOut->Append(a_rText);
    m_psOut->Append("]]\n");
}

// The first two columns are written even when empty; later empty titles are dropped and the rest
// close up. Titles "A", "B", "", "D" give "^ A ^ B ^ D ^". A row's cells have to leave out the
// same columns to stay aligned.
void oCWikiDocWriter::TableHeader(const oSStringRef* a_pTitles, std::uint32_t a_uCount)
{
    m_psOut->Append("^ ");
    m_psOut->Append(TextAt(a_pTitles, a_uCount, 0));
    m_psOut->Append(" ^ ");
    m_psOut->Append(TextAt(a_pTitles, a_uCount, 1));
    // Runs to MaxColumns whatever a_uCount is, so it relies on TextAt accepting an index past the
    // count.
    for (std::uint32_t i = 2; i < MaxColumns; ++i)
    {
        const oSStringRef rTitle = TextAt(a_pTitles, a_uCount, i);
        if (rTitle.IsEmpty())
            continue;
        m_psOut->Append(" ^ ");
        m_psOut->Append(rTitle);
    }
    m_psOut->Append(" ^\n");
}

void oCWikiDocWriter::BeginRow()
{
    // Opens the row's left border; each Cell then closes its own right border, so cells "a" and
    // "b" give "| a | b |".
    m_psOut->AppendChar('|');
}

void oCWikiDocWriter::Cell(const oSStringRef& a_rText)
{
    m_psOut->AppendChar(' ');
    m_psOut->Append(a_rText);
    m_psOut->Append(" |");
}

void oCWikiDocWriter::EndRow()
{
    m_psOut->AppendChar('\n');
}

void oCWikiDocWriter::EndTable()
{
}

// The height is ignored and no line break follows, so an image can sit inside other text.
void oCWikiDocWriter::Image(const oSStringRef& a_rPath, std::int32_t)
{
    m_psOut->Append("{{");
    m_psOut->Append(a_rPath);
    m_psOut->Append("}}");
}

void oCWikiDocWriter::EndDocument()
{
}

// --- HTML -------------------------------------------------------------------

namespace
{
// Continues the head that BeginDocument opened, closes it and opens the body that EndDocument
// closes. The script function oc hides or shows the node right after the clicked heading, so that
// node must be an element with a style. The chart classes size and place the texts of
// WriteDonutChart.
constexpr const char* s_aszHtmlHeadBlock[] = {
    "    <meta charset=\"UTF-8\">    <style type=\"text/css\">",
    "      body { font-family:Arial; }",
    "      a:link { color:#88C; }",
    "      a:visited { color:#88C; }",
    "      a:hover { color:#C88; }",
    "      a:active { color:#88C; }",
    "      .indent { padding-left:30px;}",
    "      .subblock { border-left:1px solid #888;}",
    "      h1 { font-size:180%; padding: 4px; border : 1px solid black; background-color : #EEE;margin-bottom:0px; }",
    "      h2 { font-size:150%; border-bottom : 1px solid black;margin-bottom:0px; }",
    "      h3 { font-size:125%; text-decoration : underline;margin-bottom:0px; }",
    "      h4 { font-size:100%; text-decoration : underline;margin-bottom:0px; }",
    "      table { border-width: 1px; border-spacing: 0px; border-style: solid; border-color: gray; border-collapse: "
    "separate; }",
    "      table th { border-width: 1px; padding: 2px; border-style: solid; border-color: gray;\t}",
    "      table td { border-width: 1px; padding: 2px; border-style: solid; border-color: gray; }",
    "      .chart-text{ font: 16px / 1.4em Arial; fill: #000; transform: translateY(0.25em); }",
    "      .chart-number{ font-size: 0.6em; text-anchor: middle; transform: translateY(-0.25em); }",
    "      .chart-label{ font-size: 0.2em; text-transform: uppercase; text-anchor: middle; transform: "
    "translateY(0.7em); }",
    "      .chart-legend{ font-size: 0.15em; transform: translateY(0.12em); }",
    "    </style>",
    "  </head>",
    "  <script>function oc(e) {var p = e.target.parentNode; var cn = p.childNodes; for(var i = 0; i < "
    "cn.length;i++){var child = cn[i];if(child == e.target){var c2 = cn[i+1];c2.style.display = (c2.style.display "
    "== 'none') ? 'block' : 'none';break;}}\t} </script>  <body>",
};

// The characters that would end or open markup, as entities.
void oHtmlAppendEscaped(oCTString<char>& a_rsOut, const char* a_pText, std::uint32_t a_uLength)
{
    // Start of the run not yet copied. For "a<b" the loop copies "a" and the entity at index 1 and
    // moves the run to 2; the append after the loop adds "b". Input is scanned once, so the
    // ampersand of an inserted entity is not escaped again.
    std::uint32_t uRun = 0;
    for (std::uint32_t i = 0; i < a_uLength; ++i)
    {
        const char* szEntity = nullptr;
        switch (a_pText[i])
        {
            case '&': szEntity = "&amp;"; break;
            case '<': szEntity = "&lt;"; break;
            case '>': szEntity = "&gt;"; break;
            default: break;
        }
        if (!szEntity)
            continue;
        a_rsOut.Append(oSStringRef(a_pText + uRun, i - uRun, false, false));
        a_rsOut.AppendCStr(szEntity);
        uRun = i + 1;
    }
    a_rsOut.Append(oSStringRef(a_pText + uRun, a_uLength - uRun, false, false));
}

void oHtmlAppendEscaped(oCTString<char>& a_rsOut, const oSStringRef& a_rText)
{
    oHtmlAppendEscaped(a_rsOut, a_rText.GetText(), a_rText.Length());
}

// The low 8 bits of the value's truncation; values the integer cannot hold
// (and non-finite ones) give 0.
unsigned oHtmlLowByte(float a_fValue)
{
    // Wraps instead of clamping: 1.0 gives 255, 2.0 gives 510, whose low byte is 254, and -1.0
    // gives 1. Paragraph uses this form, the other colour output the clamped one.
    const double dScaled = static_cast<double>(a_fValue) * 255.0;
    // The negated test also catches NaN, and the limit lies below the 64-bit signed maximum, so
    // the cast that follows is defined.
    if (!(std::fabs(dScaled) < 9.0e18))
        return 0;
    return static_cast<unsigned>(static_cast<std::uint64_t>(static_cast<std::int64_t>(dScaled)) & 0xFFu);
}

unsigned oHtmlClampedByte(float a_fValue)
{
    // NaN fails both comparisons and ends as 0. The product is truncated, so 0.5 gives 127.
    const float fClamped = a_fValue > 1.0f ? 1.0f : (a_fValue > 0.0f ? a_fValue : 0.0f);
    return static_cast<unsigned>(fClamped * 255.0f);
}
} // namespace

// Escapes line by line, so the "<br/>" it inserts is not escaped itself. Trailing newlines are
// dropped and inner ones kept: "a\n\nb\n" becomes "a<br/><br/>b", and text made only of newlines
// adds nothing.
void oCHtmlDocWriter::AppendText(oCTString<char>& a_rsOut, const oSStringRef& a_rText)
{
    std::uint32_t uLength = a_rText.Length();
    const char* pText = a_rText.GetText();
    while (uLength > 0 && pText[uLength - 1] == '\n')
        --uLength;
    std::uint32_t uLineStart = 0;
    for (std::uint32_t i = 0; i < uLength; ++i)
    {
        if (pText[i] != '\n')
            continue;
        oHtmlAppendEscaped(a_rsOut, pText + uLineStart, i - uLineStart);
        a_rsOut.Append("<br/>");
        uLineStart = i + 1;
    }
    oHtmlAppendEscaped(a_rsOut, pText + uLineStart, uLength - uLineStart);
}

void oCHtmlDocWriter::AppendColourHex(oCTString<char>& a_rsOut, const oCColor& a_rColour)
{
    char szHex[16];
    // Clamping keeps each channel within two digits, so the text is always six characters plus the
    // terminator.
    std::snprintf(szHex, sizeof(szHex), "%02x%02x%02x", oHtmlClampedByte(a_rColour.m_fR), oHtmlClampedByte(a_rColour.m_fG),
                  oHtmlClampedByte(a_rColour.m_fB));
    a_rsOut.AppendCStr(szHex);
}

void oCHtmlDocWriter::BeginDocument(const oSStringRef& a_rTitle)
{
    m_psOut->Append("<html>\n  <head>\n");
    if (!a_rTitle.IsEmpty())
    {
        m_psOut->Append("    <title>");
        AppendText(*m_psOut, a_rTitle);
        m_psOut->Append("</title>\n");
    }
    for (const char* szLine : s_aszHtmlHeadBlock)
    {
        m_psOut->AppendCStr(szLine);
        m_psOut->AppendChar('\n');
    }
}

// Writes an anchor named after the heading's own text, then the clickable heading. A Link reaches
// it only when its a_rAnchor equals that text.
void oCHtmlDocWriter::Heading(const char* a_szTag, const oSStringRef& a_rText)
{
    m_psOut->Append("<a name=\"");
    m_psOut->Append(a_rText);
    m_psOut->Append("\"></a><");
    m_psOut->AppendCStr(a_szTag);
    m_psOut->Append(" style=\"cursor:pointer;\" onClick=\"oc(event)\" >");
    AppendText(*m_psOut, a_rText);
    m_psOut->Append("</");
    m_psOut->AppendCStr(a_szTag);
    // No newline here: it would become a text node between the heading and its block, and oc would
    // pick that node instead of the block. For the same reason BeginBlock should be the next call
    // after a collapsible heading.
    m_psOut->AppendChar('>');
}

void oCHtmlDocWriter::Heading1(const oSStringRef& a_rText)
{
    Heading("h1", a_rText);
}

void oCHtmlDocWriter::Heading2(const oSStringRef& a_rText)
{
    Heading("h2", a_rText);
}

void oCHtmlDocWriter::Heading3(const oSStringRef& a_rText)
{
    Heading("h3", a_rText);
}

void oCHtmlDocWriter::Heading4(const oSStringRef& a_rText)
{
    Heading("h4", a_rText);
}

void oCHtmlDocWriter::BeginBlock(bool a_bIndent)
{
    // Both variants draw the left border; the indented one adds the padding. The div is what a
    // click on the heading before it folds away.
    m_psOut->Append(a_bIndent ? oSStringRef("<div class=\"subblock indent\">\n") : oSStringRef("<div  class=\"subblock\">\n"));
}

void oCHtmlDocWriter::EndBlock()
{
    m_psOut->Append("</div>\n");
}

// Unlike most methods here it replaces a_rsOut rather than appending, so the text must not point
// into that string. Empty text gives no empty tag pair.
void oCHtmlDocWriter::Bold(oCTString<char>& a_rsOut, const oSStringRef& a_rText)
{
    a_rsOut.Reset();
    if (a_rText.IsEmpty())
        return;
    a_rsOut.Append("<b>");
    AppendText(a_rsOut, a_rText);
    a_rsOut.Append("</b>");
}

void oCHtmlDocWriter::Italic(oCTString<char>& a_rsOut, const oSStringRef& a_rText)
{
    a_rsOut.Reset();
    if (a_rText.IsEmpty())
        return;
    a_rsOut.Append("<i>");
    AppendText(a_rsOut, a_rText);
    a_rsOut.Append("</i>");
}

void oCHtmlDocWriter::BeginList()
{
    m_psOut->Append("<ul>\n");
}

void oCHtmlDocWriter::ListItem(const oSStringRef& a_rText)
{
    m_psOut->Append("<li>");
    AppendText(*m_psOut, a_rText);
    m_psOut->Append("</li>\n");
}

void oCHtmlDocWriter::EndList()
{
    m_psOut->Append("</ul>\n");
}

void oCHtmlDocWriter::Paragraph(const oSStringRef& a_rText, const oCColor* a_pColour)
{
    if (a_pColour)
    {
        char szFont[48];
        // The filled tag has 22 characters, well within the buffer, since each channel is masked
        // to one byte.
        std::snprintf(szFont, sizeof(szFont), "<font color=\"#%02x%02x%02x\">", oHtmlLowByte(a_pColour->m_fR),
                      oHtmlLowByte(a_pColour->m_fG), oHtmlLowByte(a_pColour->m_fB));
        m_psOut->AppendCStr(szFont);
    }
    AppendText(*m_psOut, a_rText);
    if (a_pColour)
        m_psOut->Append("</font>");
    m_psOut->Append("<br/>\n");
}

void oCHtmlDocWriter::Link(const oSStringRef& a_rAnchor, const oSStringRef& a_rText)
{
    m_psOut->Append("<a href=\"#");
    m_psOut->Append(a_rAnchor);
    m_psOut->Append("\">");
    AppendText(*m_psOut, a_rText);
    m_psOut->Append("</a><br/>\n");
}

// Also opens the table, so EndTable is needed even when no row follows. As in the wiki form,
// columns from the third on vanish when their title is empty.
void oCHtmlDocWriter::TableHeader(const oSStringRef* a_pTitles, std::uint32_t a_uCount)
{
    m_psOut->Append("<table><tr bgcolor=\"#DDD\"><td>");
    AppendText(*m_psOut, TextAt(a_pTitles, a_uCount, 0));
    m_psOut->Append("</td><td>");
    AppendText(*m_psOut, TextAt(a_pTitles, a_uCount, 1));
    for (std::uint32_t i = 2; i < MaxColumns; ++i)
    {
        const oSStringRef rTitle = TextAt(a_pTitles, a_uCount, i);
        if (rTitle.IsEmpty())
            continue;
        m_psOut->Append("</td><td>");
        AppendText(*m_psOut, rTitle);
    }
    m_psOut->Append("</td></tr>\n");
}

void oCHtmlDocWriter::BeginRow()
{
    m_psOut->Append("<tr>");
}

void oCHtmlDocWriter::Cell(const oSStringRef& a_rText)
{
    m_psOut->Append("<td>");
    AppendText(*m_psOut, a_rText);
    m_psOut->Append("</td>");
}

void oCHtmlDocWriter::EndRow()
{
    m_psOut->Append("</tr>\n");
}

void oCHtmlDocWriter::EndTable()
{
    m_psOut->Append("</table>\n");
}

void oCHtmlDocWriter::Image(const oSStringRef& a_rPath, std::int32_t a_iHeight)
{
    // Without a path no tag is written, so WriteImageCell still produces an empty cell and the row
    // keeps its columns.
    if (a_rPath.IsEmpty())
        return;
    m_psOut->Append("<img src=\"");
    m_psOut->Append(m_sImagePrefix);
    m_psOut->Append(a_rPath);
    m_psOut->Append("\" ");
    // A negative height leaves the attribute out and the browser uses the image's own size; 0 is
    // written as a real height.
    if (a_iHeight >= 0)
        oFormat(*m_psOut, "height = \"{}\" ", a_iHeight);
    m_psOut->Append("/>");
}

void oCHtmlDocWriter::EndDocument()
{
    m_psOut->Append("  </body>\n</html>\n");
}

void oCHtmlDocWriter::WriteImageCell(const oSStringRef& a_rPath, std::int32_t a_iHeight)
{
    m_psOut->Append("<td>");
    Image(a_rPath, a_iHeight);
    m_psOut->Append("</td>");
}

void oCHtmlDocWriter::WriteColouredCell(const oSStringRef& a_rText, const oCColor& a_rColour, bool a_bBold)
{
    m_psOut->Append("<td><font color = \"#");
    AppendColourHex(*m_psOut, a_rColour);
    m_psOut->Append("\">");
    if (a_bBold)
        m_psOut->Append("<b>");
    AppendText(*m_psOut, a_rText);
    if (a_bBold)
        m_psOut->Append("</b>");
    m_psOut->Append("</font></td>");
}

// Draws a grey ring, one arc per positive value, a legend row for every value, and the total with
// the title in the middle. a_pfValues and a_pColours must hold a_uCount entries; a_pLabels may be
// null.
void oCHtmlDocWriter::WriteDonutChart(const oSStringRef& a_rTitle, const oSStringRef* a_pLabels,
                                      const float* a_pfValues, const oCColor* a_pColours, std::uint32_t a_uCount)
{
    constexpr float fStroke = 3.0f;
    // With a circumference of 100, a dash length on the circle is directly a percentage.
    constexpr float fRadius = 15.915494f; // 100 / 2 pi: a circumference of 100
    constexpr float fSize = 44.0f;        // ceil((stroke + radius) * 2) + 6
    constexpr float fCentre = fSize * 0.5f;
    oCTString<char>& rsOut = *m_psOut;

    // A NaN or infinite entry counts as 0, so it cannot spoil the total and with it every other
    // share.
    auto ValueAt = [a_pfValues](std::uint32_t a_uIndex) {
        const float fValue = a_pfValues[a_uIndex];
        return std::isfinite(fValue) ? fValue : 0.0f;
    };

    // The view is 82.5 by 44 units, the same 1.875 ratio as 450 by 240, so the ring stays round.
    // The width beyond 44 holds the legend.
    oFormat(rsOut, "<svg width=\"{}\" height=\"{}\" viewBox=\"0 0 {} {}\">\n", 450, 240, fSize * 1.875f, fSize);
    oFormat(rsOut,
            "<circle cx = \"{}\" cy = \"{}\" r = \"{}\" fill = \"transparent\" stroke = \"#d2d3d4\" stroke-width = "
            "\"{}\"></circle>\n",
            fCentre, fCentre, fRadius, fStroke - 1.0f);
    float fTotal = 0.0f;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        fTotal += ValueAt(i);
    // SVG starts a circle's stroke at three o'clock; an offset of a quarter of the circumference
    // moves the start to the top. Lowering the offset by each share puts the next arc where the
    // last one ended. Values 30 and 10 give shares 75 and 25, drawn at offsets 25 and -50.
    float fOffset = 25.0f;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        const float fValue = ValueAt(i);
        oCTString<char> sHex;
        // Made before the test on the value, because the legend needs the colour even when no arc
        // is drawn.
        AppendColourHex(sHex, a_pColours[i]);
        if (fValue > 0.0f)
        {
            // The shares add up to 100 only when no value is negative, since negative ones count
            // in the total but get no arc. The test avoids dividing by a total they have brought
            // down to 0.
            const float fPercent = fTotal > 0.0f ? fValue / fTotal * 100.0f : 0.0f;
            rsOut.Append("<circle ");
            oFormat(rsOut, "cx = \"{}\" cy = \"{}\" ", fCentre, fCentre);
            oFormat(rsOut, "r = \"{}\" ", fRadius);
            rsOut.Append("fill = \"transparent\" ");
            oFormat(rsOut, "stroke = \"#{}\" stroke-width = \"{}\" ", sHex.c_str(), fStroke);
            oFormat(rsOut, "stroke-dasharray = \"{} {}\" stroke-dashoffset = \"{}\" ", fPercent, 100.0f - fPercent,
                    fOffset);
            rsOut.Append("></circle>\n");
            fOffset -= fPercent;
        }
        // Legend rows are 4 units apart from 3 on: 3, 7, 11 and so forth. Eleven rows fit the 44
        // units, the last centred at 43. The modulo keeps the largest result at 2^30 - 1, within
        // the signed type.
        const std::int32_t iRow = static_cast<std::int32_t>(4 * (i % 0x10000000u) + 3);
        oFormat(rsOut, "<circle cx = \"{}\" cy = \"{}\" r = \"1\" fill = \"#{}\" stroke = \"#{}\"></circle>", fSize + 2.0f,
                iRow, sHex.c_str(), sHex.c_str());
        oFormat(rsOut, "<text x = \"{}\" y = \"{}\" class = \"chart-legend\">{} ", fSize + 4.0f,
                static_cast<float>(iRow) + 0.5f, fValue);
        oHtmlAppendEscaped(rsOut, a_pLabels ? a_pLabels[i] : oSStringRef());
        rsOut.Append("</text>");
    }
    rsOut.Append("<g class = \"chart-text\">");
    // Number and title share the same centre point; the chart-number and chart-label classes shift
    // one up and the other down, so without the style block they overlap.
    oFormat(rsOut, "<text x = \"{}\" y = \"{}\" class = \"chart-number\">{}</text>", fCentre, fCentre, fTotal);
    oFormat(rsOut, "<text x = \"{}\" y = \"{}\" class = \"chart-label\">", fCentre, fCentre);
    oHtmlAppendEscaped(rsOut, a_rTitle);
    rsOut.Append("</text></g></svg>\n");
}

void oCHtmlDocWriter::WriteDonutChart(const oSStringRef& a_rTitle, const oSStringRef* a_pLabels,
                                      const std::uint32_t* a_puValues, const oCColor* a_pColours,
                                      std::uint32_t a_uCount)
{
    // Converts the counts and passes them to the float version. A float holds whole numbers
    // exactly up to 16777216, so larger counts may appear rounded in the legend and the total.
    oCTVector<float> vfValues;
    vfValues.SetCount(a_uCount);
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        vfValues[i] = static_cast<float>(a_puValues[i]);
    WriteDonutChart(a_rTitle, a_pLabels, vfValues.Data(), a_pColours, a_uCount);
}
