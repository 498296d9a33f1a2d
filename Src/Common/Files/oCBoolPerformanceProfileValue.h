#pragma once

#include "Common/Files/oCTPerformanceProfileValue.h"

// Per-profile values of type bool, labelled "Bool Performance profile value".
class oCBoolPerformanceProfileValue : public oCTPerformanceProfileValue<bool>
{
    oMETA_CLASS_DECLARE(oCBoolPerformanceProfileValue);

public:
    static constexpr std::uint32_t ClassId = 328094805;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};
