#pragma once

#include "Kernel/Math/oCColor.h"
#include "Common/Reflection/oMetaClassGlue.h"

// Distance fog of a render setting: colour, the distances where it begins
// and where it is full, and whether it is on. A plain value.
class oCFogSettings
{
    oMETA_CLASS_DECLARE(oCFogSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1691;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fNear = 200.0f;
    float m_fFar = 400.0f;
    bool m_bEnabled = false;
};
