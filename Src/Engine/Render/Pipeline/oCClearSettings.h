#pragma once

#include "Kernel/Math/oCColor.h"
#include "Common/Reflection/oMetaClassGlue.h"

// The colour a render target is cleared to, as a reflected value record
// (created by class identifier, copied, edited and saved like any engine
// class). Every member starts at zero.
class oCClearSettings
{
    oMETA_CLASS_DECLARE(oCClearSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0446F184;
    static constexpr std::uint32_t ClearColorMemberId = 0x0446F2D5;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCColor m_cClearColor{0.0f, 0.0f, 0.0f, 0.0f};
};
