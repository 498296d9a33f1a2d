/*
 * Provides the single instantiation promised by the header's extern template.
 */
#include "Common/Kernel/oCColorRamp.h"

#include "Common/Kernel/oCTRamp.inl"

template class oCTRamp<oCColor>;
