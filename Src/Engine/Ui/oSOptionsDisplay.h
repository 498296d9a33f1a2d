#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

// A display the options menu offers: the device name stored in the
// settings and the label shown.
struct oSOptionsDisplay
{
    oCString m_sDeviceName;
    oCString m_sLabel;
};

// A screen mode of a display.
struct oSOptionsDisplayMode
{
    std::uint32_t m_uWidth = 0;
    std::uint32_t m_uHeight = 0;
    bool operator==(const oSOptionsDisplayMode&) const = default;
};
