// pair: HtmlTable10000 | FmtHtmlTable10000 | <= 2
// A documentation table of 10,000 rows of five short cells written by the
// HTML writer into an engine string, against {fmt}'s format_to writing the
// same bytes into a memory buffer. Both start from an empty output each
// iteration; the writer converts each cell's text (breaks, markup
// characters), {fmt} copies it as it is (the cells hold none).
#include "Engine/Editor/oCDocWriters.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int kiRows = 10000;

struct oSRowTexts
{
    std::string m_asCells[5];
};

const std::vector<oSRowTexts>& Rows()
{
    static const std::vector<oSRowTexts> s_vRows = [] {
        std::vector<oSRowTexts> vRows(kiRows);
        for (int i = 0; i < kiRows; ++i)
        {
            char szAddress[16];
            std::snprintf(szAddress, sizeof(szAddress), "%03d", i);
            vRows[i].m_asCells[0] = szAddress;
            vRows[i].m_asCells[1] = "oCBenchClass";
            vRows[i].m_asCells[2] = "m_fValue" + std::to_string(i % 97) + " : float";
            vRows[i].m_asCells[3] = "float";
            vRows[i].m_asCells[4] = std::to_string(1000 + i);
        }
        return vRows;
    }();
    return s_vRows;
}

void WriteWithHtmlWriter(oCTString<char>& a_rsOut)
{
    oCHtmlDocWriter oWriter(a_rsOut);
    const oSStringRef aTitles[5] = {"Address", "Class", "Attribute", "Type", "Id"};
    oWriter.TableHeader(aTitles, 5);
    for (const oSRowTexts& rRow : Rows())
    {
        const oSStringRef aCells[5] = {rRow.m_asCells[0], rRow.m_asCells[1], rRow.m_asCells[2], rRow.m_asCells[3],
                                       rRow.m_asCells[4]};
        oWriter.WriteRow(aCells, 5);
    }
    oWriter.EndTable();
}

void WriteWithFmt(fmt::memory_buffer& a_rOut)
{
    fmt::format_to(std::back_inserter(a_rOut), "<table><tr bgcolor=\"#DDD\"><td>{}</td><td>{}</td><td>{}</td><td>{}</td>"
                                               "<td>{}</td></tr>\n",
                   "Address", "Class", "Attribute", "Type", "Id");
    for (const oSRowTexts& rRow : Rows())
        fmt::format_to(std::back_inserter(a_rOut), "<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>\n",
                       rRow.m_asCells[0], rRow.m_asCells[1], rRow.m_asCells[2], rRow.m_asCells[3], rRow.m_asCells[4]);
    fmt::format_to(std::back_inserter(a_rOut), "</table>\n");
}

// The two outputs are the same bytes: checked once, before the first timing.
void CheckSameBytes()
{
    static const bool s_bChecked = [] {
        oCTString<char> sOurs;
        WriteWithHtmlWriter(sOurs);
        fmt::memory_buffer oPeer;
        WriteWithFmt(oPeer);
        if (std::string(sOurs.c_str(), sOurs.Length()) != fmt::to_string(oPeer))
        {
            std::fprintf(stderr, "the HTML writer and {fmt} wrote different tables\n");
            std::abort();
        }
        return true;
    }();
    (void)s_bChecked;
}

void HtmlTable10000(benchmark::State& a_rState)
{
    CheckSameBytes();
    std::size_t uBytes = 0;
    for (auto _ : a_rState)
    {
        oCTString<char> sOut;
        WriteWithHtmlWriter(sOut);
        uBytes = sOut.Length();
        benchmark::DoNotOptimize(sOut.c_str());
    }
    a_rState.counters["bytes"] = static_cast<double>(uBytes);
}

void FmtHtmlTable10000(benchmark::State& a_rState)
{
    CheckSameBytes();
    std::size_t uBytes = 0;
    for (auto _ : a_rState)
    {
        fmt::memory_buffer oOut;
        WriteWithFmt(oOut);
        uBytes = oOut.size();
        benchmark::DoNotOptimize(oOut.data());
    }
    a_rState.counters["bytes"] = static_cast<double>(uBytes);
}

} // namespace

BENCHMARK(HtmlTable10000);
BENCHMARK(FmtHtmlTable10000);
