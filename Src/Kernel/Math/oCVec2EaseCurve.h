#pragma once

#include "Kernel/Math/oCFloatEaseCurve.h"
#include "Kernel/Math/oCVec2.h"

// Two float ease curves, one per axis.
class oCVec2EaseCurve
{
public:
    oCFloatEaseCurve m_oX;
    oCFloatEaseCurve m_oY;

    oCVec2 GetValue(float a_fT) const { return {m_oX.GetValue(a_fT), m_oY.GetValue(a_fT)}; }
};
