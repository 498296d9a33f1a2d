#pragma once

#include "Common/Kernel/Containers/oCTVector.h"

#include <cstdint>

class oCUINavigableDesc;

// Writes the pad-navigation links of elements laid out as a grid of
// a_uColumns columns, in reading order (row by row, left to right, top row
// first). Every neighbour name is cleared first; then each element links
// left and right with the one beside it in its row and up and down with the
// one a row above or below. Links do not wrap. A last row that is not full
// is linked like the others. With 0 columns no row is ever complete: the
// whole list is linked left and right only. Returns the number of complete
// rows. Null entries are not allowed.
std::uint32_t oLinkNavigableGrid(const oCTVector<oCUINavigableDesc*>& a_rvElements, std::uint32_t a_uColumns);

// All elements as one row.
std::uint32_t oLinkNavigableRow(const oCTVector<oCUINavigableDesc*>& a_rvElements);
