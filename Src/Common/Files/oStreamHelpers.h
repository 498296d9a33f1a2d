#pragma once

#include "Common/Files/oIReadTextStream.h"
#include "Common/Files/oIWriteTextStream.h"

class oCMemoryBinaryStream;
class oIWriteBinaryStream;

// Copies lines (each at most 64,998 characters) from a_rFrom to a_rTo until
// the reader is at its end. False on the first failed read or write; true at
// once when the reader is already at its end. A final empty read at the end
// of the file is not written, so a copy holds the reader's lines and no more.
bool oCopyTextLines(oIReadTextStream& a_rFrom, oIWriteTextStream& a_rTo);

// Forwards to a_rTo.VPrintf.
bool oPrintf(oIWriteTextStream& a_rTo, const char* a_pFormat, ...) __attribute__((format(printf, 2, 3)));

// Writes all bytes of a_rFrom with one Write; returns Write's result.
int oWriteMemoryStream(oIWriteBinaryStream& a_rTo, const oCMemoryBinaryStream& a_rFrom);
