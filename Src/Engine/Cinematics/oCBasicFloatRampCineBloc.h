#pragma once

#include "Engine/Cinematics/oIFloatRampCineBloc.h"

// The ramp bloc that only carries its curve (class 0xDCE129D, version 1.0,
// "Basic Float ramp"); its owners read the value (an animatic's "MOVE_ANIM"
// root motion, for instance). Stored form: the ramp bloc's.
class oCBasicFloatRampCineBloc : public oIFloatRampCineBloc
{
    oMETA_CLASS_DECLARE(oCBasicFloatRampCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0xDCE129D;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};
