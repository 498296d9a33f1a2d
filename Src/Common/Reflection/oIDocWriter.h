#pragma once

#include "Common/Kernel/Text/oSStringRef.h"

#include <cstdint>

// A documentation writer (HTML or wiki form). The reflection core writes the
// layout documentation of meta classes through it; the concrete writers
// belong to the editor tools.
class oIDocWriter
{
public:
    static constexpr std::uint32_t MaxColumns = 8;

    virtual ~oIDocWriter() = default;

    virtual void WriteHeading2(const oSStringRef& a_rText) = 0;
    virtual void WriteTextLine(const oSStringRef& a_rText) = 0;
    // Up to MaxColumns titles; a writer ignores empty titles.
    virtual void WriteTableHeader(const oSStringRef* a_pTitles, std::uint32_t a_uCount) = 0;
    // Up to MaxColumns cells; a writer always writes the first two and skips
    // later empty cells.
    virtual void WriteTableRow(const oSStringRef* a_pCells, std::uint32_t a_uCount) = 0;
    virtual void EndTable() = 0;
};
