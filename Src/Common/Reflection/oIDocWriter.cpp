#include "Common/Reflection/oIDocWriter.h"

void oIDocWriter::WriteRow(const oSStringRef* a_pCells, std::uint32_t a_uCount)
{
    BeginRow();
    Cell(TextAt(a_pCells, a_uCount, 0));
    Cell(TextAt(a_pCells, a_uCount, 1));
    for (std::uint32_t i = 2; i < MaxColumns; ++i)
    {
        const oSStringRef rText = TextAt(a_pCells, a_uCount, i);
        if (!rText.IsEmpty())
            Cell(rText);
    }
    EndRow();
}
