#pragma once

#include "Kernel/Math/oCTRamp.h"

// Ramp of float values; an empty ramp gives 0.
class oCFloatRamp : public oCTRamp<float>
{
public:
    // The largest key value, -FLT_MAX without keys.
    float GetMaxValue() const;
};

extern template class oCTRamp<float>;
