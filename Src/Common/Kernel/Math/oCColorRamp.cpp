/*
 * Instantiates the oCTRamp template for oCColor, compiling its members here.
 */
#include "Common/Kernel/Math/oCColorRamp.h"

#include "Common/Kernel/Math/oCTRamp.inl"

template class oCTRamp<oCColor>;
