#pragma once

#include "Common/Reflection/oCVariant.h"

class oCMetaArgument;

// One argument of a game-object delegate: the delegate it belongs to, the
// description of the parameter it fills and the value passed for it. The
// value follows the variant's ownership contract: copying an argument whose
// value is owned gives an independent copy, destroying it releases it.
class oCGoDelegateArgument
{
    oMETA_CLASS_DECLARE(oCGoDelegateArgument);

public:
    static constexpr std::uint32_t ClassId = 0x1FC1;

    oCGoDelegateArgument() = default;
    oCGoDelegateArgument(const oCGoDelegateArgument&) = default;
    oCGoDelegateArgument& operator=(const oCGoDelegateArgument&) = default;

    void* m_pDelegate = nullptr;
    oCMetaArgument* m_pParameter = nullptr;
    oCVariant m_oValue;
};
