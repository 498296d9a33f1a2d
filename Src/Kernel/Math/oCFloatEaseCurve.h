#pragma once

#include "Kernel/Math/oEasing.h"

// A float moving from one value to another along an easing curve: the value
// at progress t is from + (to - from) * ease(kind, t). Linear from 0 to 0 by
// default, so an unset curve changes nothing.
class oCFloatEaseCurve
{
public:
    oSEase::EType m_eKind = oSEase::Linear;
    float m_fFrom = 0.0f;
    float m_fTo = 0.0f;

    float GetValue(float a_fT) const { return m_fFrom + (m_fTo - m_fFrom) * oApplyEasing(m_eKind, a_fT); }
};
