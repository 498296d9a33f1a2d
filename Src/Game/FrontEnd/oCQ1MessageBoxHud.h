#pragma once

#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

// The in-game message-box HUD as a reflected value: it carries the class
// identity that stored objects name and no members of its own; it is built,
// copied and destroyed as a plain value.
class oCQ1MessageBoxHud
{
    oMETA_CLASS_DECLARE(oCQ1MessageBoxHud);

public:
    static constexpr std::uint32_t ClassId = 0x0F9CDA7A;
};
