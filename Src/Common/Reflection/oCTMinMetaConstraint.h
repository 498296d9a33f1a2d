#pragma once

#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oCVec3.h"
#include "Common/Reflection/oIMetaConstraint.h"

// Raises a value below the minimum to the minimum. Instances: float (a NaN
// stays) and unsigned int, and oCUInt2 and oCVec3, whose minimum replaces the
// whole value only when every component of the value is strictly below its
// bound.
template<class T>
class oCTMinMetaConstraint : public oIMetaConstraint
{
public:
    explicit oCTMinMetaConstraint(const T& a_tMin) : m_tMin(a_tMin) {}

    bool Accepts(const void*) const override { return true; }
    bool Apply(oCVariant& a_rValue) override;
    // "minimum " and the bound.
    void Describe(oCTString<char>& a_rText) const override;

    T m_tMin;
};

extern template class oCTMinMetaConstraint<float>;
extern template class oCTMinMetaConstraint<unsigned int>;
extern template class oCTMinMetaConstraint<oCUInt2>;
extern template class oCTMinMetaConstraint<oCVec3>;
