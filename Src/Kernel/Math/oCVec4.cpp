/*
 * Provides one shared zero vector and a null-tolerant copy of it.
 */
#include "Kernel/Math/oCVec4.h"

const oCVec4& oCVec4::Zero()
{
    static const oCVec4 s_vZero;
    return s_vZero;
}

void oCVec4::SetZero(oCVec4* a_pDest)
{
    if (a_pDest)
        *a_pDest = Zero();
}
