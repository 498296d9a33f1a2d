#pragma once

#include "Common/Reflection/oIDocWriter.h"

#include <string>
#include <vector>

// Records what is written, one entry per call; table rows and headers keep
// their cells.
class oCTestDocWriter : public oIDocWriter
{
public:
    void WriteHeading2(const oSStringRef& a_rText) override { m_vsLines.push_back("H2 " + Text(a_rText)); }
    void WriteTextLine(const oSStringRef& a_rText) override { m_vsLines.push_back(Text(a_rText)); }
    void WriteTableHeader(const oSStringRef* a_pTitles, std::uint32_t a_uCount) override
    {
        m_vsHeader.clear();
        for (std::uint32_t i = 0; i < a_uCount; ++i)
            m_vsHeader.push_back(Text(a_pTitles[i]));
    }
    void WriteTableRow(const oSStringRef* a_pCells, std::uint32_t a_uCount) override
    {
        std::vector<std::string> vsRow;
        for (std::uint32_t i = 0; i < a_uCount; ++i)
            vsRow.push_back(Text(a_pCells[i]));
        m_vvsRows.push_back(vsRow);
    }
    void EndTable() override { ++m_iTablesEnded; }

    static std::string Text(const oSStringRef& a_rText) { return std::string(a_rText.GetText(), a_rText.Length()); }

    std::vector<std::string> m_vsLines;
    std::vector<std::string> m_vsHeader;
    std::vector<std::vector<std::string>> m_vvsRows;
    int m_iTablesEnded = 0;
};
