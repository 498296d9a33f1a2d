#pragma once

#include "Common/Kernel/oCColor.h"
#include "Common/Kernel/oCTRamp.h"

// Ramp of colours, interpolated channel by channel; an empty ramp gives
// opaque white.
class oCColorRamp : public oCTRamp<oCColor>
{
};

extern template class oCTRamp<oCColor>;
