#pragma once

#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oEasing.h"

class oISerializer;

// A value eased from `from` to `to`: from + ease(t) (to - from).
struct oSEasedRange
{
    oSEase::EType m_eKind = oSEase::Linear;
    float m_fFrom = 0.0f;
    float m_fTo = 0.0f;

    float Evaluate(float a_fT) const;
    // Kind (signed 32-bit, stored as is), from, to; no keys.
    bool Serialize(oISerializer& a_rSerializer);
};

// One eased range per axis.
struct oSEasedRange2
{
    oSEasedRange m_oX;
    oSEasedRange m_oY;

    oCVec2 Evaluate(float a_fT) const { return {m_oX.Evaluate(a_fT), m_oY.Evaluate(a_fT)}; }
};
