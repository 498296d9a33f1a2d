#pragma once

#include "Common/Reflection/oIDocWriter.h"

#include <cstdint>

class oCColor;

// Wiki markup: headings between "=" runs, tables of "^" and "|" cells. Text
// goes out as given.
class oCWikiDocWriter : public oIDocWriter
{
public:
    explicit oCWikiDocWriter(oCTString<char>& a_rsOut) : oIDocWriter(&a_rsOut) {}

    void BeginDocument(const oSStringRef& a_rTitle) override;
    void Heading1(const oSStringRef& a_rText) override;
    void Heading2(const oSStringRef& a_rText) override;
    void Heading3(const oSStringRef& a_rText) override;
    void Heading4(const oSStringRef& a_rText) override;
    void BeginBlock(bool a_bIndent) override;
    void EndBlock() override;
    void Bold(oCTString<char>& a_rsOut, const oSStringRef& a_rText) override;
    void Italic(oCTString<char>& a_rsOut, const oSStringRef& a_rText) override;
    void BeginList() override;
    void ListItem(const oSStringRef& a_rText) override;
    void EndList() override;
    // The colour has no wiki form and is ignored.
    void Paragraph(const oSStringRef& a_rText, const oCColor* a_pColour = nullptr) override;
    void Link(const oSStringRef& a_rAnchor, const oSStringRef& a_rText) override;
    void TableHeader(const oSStringRef* a_pTitles, std::uint32_t a_uCount) override;
    void BeginRow() override;
    void Cell(const oSStringRef& a_rText) override;
    void EndRow() override;
    void EndTable() override;
    void Image(const oSStringRef& a_rPath, std::int32_t a_iHeight) override;
    void EndDocument() override;
};

// A self-contained HTML page: a style head, headings that fold the block
// after them on a click, tables, coloured cells and SVG donut charts.
//
// Text is HTML-escaped (&, < and >) and its newlines become breaks (those at
// its end are dropped); anchors are escaped too. Chart labels and titles are
// text as well.
class oCHtmlDocWriter : public oIDocWriter
{
public:
    explicit oCHtmlDocWriter(oCTString<char>& a_rsOut) : oIDocWriter(&a_rsOut) {}

    void BeginDocument(const oSStringRef& a_rTitle) override;
    void Heading1(const oSStringRef& a_rText) override;
    void Heading2(const oSStringRef& a_rText) override;
    void Heading3(const oSStringRef& a_rText) override;
    void Heading4(const oSStringRef& a_rText) override;
    void BeginBlock(bool a_bIndent) override;
    void EndBlock() override;
    void Bold(oCTString<char>& a_rsOut, const oSStringRef& a_rText) override;
    void Italic(oCTString<char>& a_rsOut, const oSStringRef& a_rText) override;
    void BeginList() override;
    void ListItem(const oSStringRef& a_rText) override;
    void EndList() override;
    void Paragraph(const oSStringRef& a_rText, const oCColor* a_pColour = nullptr) override;
    void Link(const oSStringRef& a_rAnchor, const oSStringRef& a_rText) override;
    void TableHeader(const oSStringRef* a_pTitles, std::uint32_t a_uCount) override;
    void BeginRow() override;
    void Cell(const oSStringRef& a_rText) override;
    void EndRow() override;
    void EndTable() override;
    // Nothing for an empty path.
    void Image(const oSStringRef& a_rPath, std::int32_t a_iHeight) override;
    void EndDocument() override;

    void WriteImageCell(const oSStringRef& a_rPath, std::int32_t a_iHeight);
    void WriteColouredCell(const oSStringRef& a_rText, const oCColor& a_rColour, bool a_bBold);
    // A ring of one segment per entry with a positive value (a value that is
    // not finite counts as 0), a legend line per entry and the total in the
    // middle. The arrays hold a_uCount entries each.
    void WriteDonutChart(const oSStringRef& a_rTitle, const oSStringRef* a_pLabels, const float* a_pfValues,
                         const oCColor* a_pColours, std::uint32_t a_uCount);
    void WriteDonutChart(const oSStringRef& a_rTitle, const oSStringRef* a_pLabels, const std::uint32_t* a_puValues,
                         const oCColor* a_pColours, std::uint32_t a_uCount);

    // Put in front of every image path; empty after construction.
    oCTString<char> m_sImagePrefix;

    // The HTML text of a_rText appended to a_rsOut.
    static void AppendText(oCTString<char>& a_rsOut, const oSStringRef& a_rText);
    // Six lower-case hex digits of the colour's red, green and blue, each
    // clamped to [0, 1].
    static void AppendColourHex(oCTString<char>& a_rsOut, const oCColor& a_rColour);

private:
    void Heading(const char* a_szTag, const oSStringRef& a_rText);
};
