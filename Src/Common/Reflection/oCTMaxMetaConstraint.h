#pragma once

#include "Common/Reflection/oIMetaConstraint.h"

// Lowers a value above the maximum to the maximum. Instances: float (a NaN
// stays) and unsigned int.
template<class T>
class oCTMaxMetaConstraint : public oIMetaConstraint
{
public:
    explicit oCTMaxMetaConstraint(const T& a_tMax) : m_tMax(a_tMax) {}

    bool Accepts(const void*) const override { return true; }
    bool Apply(oCVariant& a_rValue) override;
    // "maximum " and the bound.
    void Describe(oCTString<char>& a_rText) const override;

    T m_tMax;
};

extern template class oCTMaxMetaConstraint<float>;
extern template class oCTMaxMetaConstraint<unsigned int>;
