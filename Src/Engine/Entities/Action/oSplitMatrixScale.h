#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"

// The shortest basis row a split keeps: a shorter row (or one that is not a
// number) counts as this long, so a zero row stays zero instead of being
// divided by zero.
inline constexpr float oMinSplitScale = 1e-7f;

// a_rm4 with each of its three basis rows divided by its length (at least
// oMinSplitScale), the lengths in a_rv3Scale: the rotation and the scale of
// a transform that bodies and collision objects take apart, since their
// shapes carry the scale and their frames must be rigid.
void oSplitMatrixScale(oCMatrix4& a_rm4, oCVec3& a_rv3Scale);
