/*
 * Orders two floats for qsort, which hands over each element as an untyped pointer.
 */
#include "Common/Files/oFloatKeys.h"

int oCompareFloats(const void* a_pA, const void* a_pB)
{
    const float fA = *static_cast<const float*>(a_pA);
    const float fB = *static_cast<const float*>(a_pB);
    if (fA < fB)
        return -1;
    if (fA == fB)
        return 0;
    return 1;
}
