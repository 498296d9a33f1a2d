#pragma once

#include "Common/Files/oCTPerformanceProfileValue.h"

// Per-profile values of type float, labelled "Float Performance profile value".
class oCFloatPerformanceProfileValue : public oCTPerformanceProfileValue<float>
{
    oMETA_CLASS_DECLARE(oCFloatPerformanceProfileValue);

public:
    static constexpr std::uint32_t ClassId = 328094804;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};
