#pragma once

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// A line of an ini file (settings, pad models) that the ini reader
// (oMiniIni.h) cannot read.
struct oSUnreadableSettingsLine
{
    std::uint32_t m_uLine = 0; // from 1
    const char* m_pWhy = "";   // a static text
};
// Appends the lines of the file's bytes that do not read, in order: a line
// that is not blank, a comment, a "[section]" or a key with "=" or ":"; a
// line holding a control character other than a tab or bytes that are not
// UTF-8; a line longer than the reader's 510 characters, after which the
// reader reads nothing (the last one listed). What such a line would set
// keeps its default.
void oFindUnreadableSettingsLines(const std::uint8_t* a_pBytes, std::uint32_t a_uSize,
                                  oCTVector<oSUnreadableSettingsLine>& a_rvOut);
