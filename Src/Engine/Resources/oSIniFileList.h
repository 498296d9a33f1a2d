#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

// The cooking settings as an ordered list of ini files (the settings files
// of a cook context, oSCookContext::m_vsSettingsFiles): a key is read from
// the first file that defines it (oFindCookSetting).
struct oSIniFileList
{
    oCTVector<oCString> Files;

    // The value as a decimal integer: optional blanks, an optional sign and
    // digits (what follows them is ignored). True when found and parsed; a
    // value of 128 characters or more, without digits or outside the int
    // range does not parse. a_piOut is written only on success.
    bool GetInt(const char* a_pSection, const char* a_pKey, int* a_piOut) const;
};
