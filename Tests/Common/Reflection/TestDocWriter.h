/*
 * Captures document output in plain containers that a test can inspect after the writer under test
 * has run. Headings, paragraphs and list items go into one list in call order, with a prefix for
 * all but paragraphs, while tables are kept apart as a header and rows of cells. Nothing is reset
 * between documents, so a fresh comparison needs a new object.
 */
#pragma once

#include "Common/Reflection/oIDocWriter.h"

#include <string>
#include <vector>

// Records what is written, one entry per call; table rows and headers keep
// their cells (a row: the cells its writer was given between BeginRow and
// EndRow). Operations the layout page does not use record nothing.
class oCTestDocWriter : public oIDocWriter
{
public:
    void BeginDocument(const oSStringRef&) override {}
    void Heading1(const oSStringRef& a_rText) override { m_vsLines.push_back("H1 " + Text(a_rText)); }
    void Heading2(const oSStringRef& a_rText) override { m_vsLines.push_back("H2 " + Text(a_rText)); }
    void Heading3(const oSStringRef& a_rText) override { m_vsLines.push_back("H3 " + Text(a_rText)); }
    void Heading4(const oSStringRef& a_rText) override { m_vsLines.push_back("H4 " + Text(a_rText)); }
    void BeginBlock(bool) override {}
    void EndBlock() override {}
    // Passes the text through without markup, so recorded lines and cells can be compared with
    // plain words.
    void Bold(oCTString<char>& a_rsOut, const oSStringRef& a_rText) override { a_rsOut = a_rText; }
    void Italic(oCTString<char>& a_rsOut, const oSStringRef& a_rText) override { a_rsOut = a_rText; }
    void BeginList() override {}
    void ListItem(const oSStringRef& a_rText) override { m_vsLines.push_back("* " + Text(a_rText)); }
    void EndList() override {}
    void Paragraph(const oSStringRef& a_rText, const oCColor* = nullptr) override { m_vsLines.push_back(Text(a_rText)); }
    void Link(const oSStringRef&, const oSStringRef&) override {}
    void TableHeader(const oSStringRef* a_pTitles, std::uint32_t a_uCount) override
    {
        // Only the latest table's header is kept, whereas the rows of successive tables pile up in
        // one list.
        m_vsHeader.clear();
        for (std::uint32_t i = 0; i < a_uCount; ++i)
            m_vsHeader.push_back(Text(a_pTitles[i]));
    }
    void BeginRow() override { m_vvsRows.emplace_back(); }
    void Cell(const oSStringRef& a_rText) override
    {
        // A cell written before any row is dropped, since back() needs a non-empty vector.
        if (!m_vvsRows.empty())
            m_vvsRows.back().push_back(Text(a_rText));
    }
    void EndRow() override {}
    void EndTable() override { ++m_iTablesEnded; }
    void Image(const oSStringRef&, std::int32_t) override {}
    void EndDocument() override {}

    // Built from pointer and length, so the text need not end in a null character.
    static std::string Text(const oSStringRef& a_rText) { return std::string(a_rText.GetText(), a_rText.Length()); }

    std::vector<std::string> m_vsLines;
    std::vector<std::string> m_vsHeader;
    std::vector<std::vector<std::string>> m_vvsRows;
    int m_iTablesEnded = 0;
};
