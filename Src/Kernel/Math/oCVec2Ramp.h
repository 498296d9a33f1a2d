#pragma once

#include "Kernel/Math/oCTRamp.h"
#include "Kernel/Math/oCVec2.h"

// Ramp of two-component values; an empty ramp gives (0, 0).
class oCVec2Ramp : public oCTRamp<oCVec2>
{
public:
    // Component-wise maxima over the key values, each from -FLT_MAX.
    oCVec2 GetMaxValue() const;
};

extern template class oCTRamp<oCVec2>;
