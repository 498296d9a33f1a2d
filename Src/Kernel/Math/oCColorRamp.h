#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCTRamp.h"

// Ramp of colours, interpolated channel by channel; an empty ramp gives
// opaque white.
class oCColorRamp : public oCTRamp<oCColor>
{
};

extern template class oCTRamp<oCColor>;
