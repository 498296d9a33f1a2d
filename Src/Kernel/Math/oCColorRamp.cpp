/*
 * Instantiates the colour ramp template once, matching the header's extern declaration.
 */
#include "Kernel/Math/oCColorRamp.h"

#include "Kernel/Math/oCTRamp.inl"

template class oCTRamp<oCColor>;
