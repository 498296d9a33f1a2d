#pragma once

#include "Common/Files/oCTPerformanceProfileValue.h"

// Per-profile values of type int, labelled "Int Performance profile value".
class oCIntPerformanceProfileValue : public oCTPerformanceProfileValue<int>
{
    oMETA_CLASS_DECLARE(oCIntPerformanceProfileValue);

public:
    static constexpr std::uint32_t ClassId = 328094806;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};
