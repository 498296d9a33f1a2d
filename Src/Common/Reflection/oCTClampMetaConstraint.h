#pragma once

#include "Common/Reflection/oIMetaConstraint.h"

// Brings a value into a range. The bounds are not checked: with a minimum
// above the maximum, values up to the minimum become the minimum and the
// others the maximum. Instances: float (a NaN stays) and unsigned int.
template<class T>
class oCTClampMetaConstraint : public oIMetaConstraint
{
public:
    oCTClampMetaConstraint(const T& a_tMin, const T& a_tMax) : m_tMin(a_tMin), m_tMax(a_tMax) {}

    bool Accepts(const void*) const override { return true; }
    bool Apply(oCVariant& a_rValue) override;
    // "clamp to range [min..max]".
    void Describe(oCTString<char>& a_rText) const override;

    T m_tMin;
    T m_tMax;
};

extern template class oCTClampMetaConstraint<float>;
extern template class oCTClampMetaConstraint<unsigned int>;
