/*
 * Provides the single compiled copy of the bool array attribute for the program.
 */
#include "Common/Reflection/oCTNativeArrayMetaAttribute.h"

template class oCTNativeArrayMetaAttribute<bool>;
