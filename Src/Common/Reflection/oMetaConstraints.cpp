// The constraint instances: every Apply and Describe is compiled here once.

#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCTClampMetaConstraint.h"
#include "Common/Reflection/oCTMaxMetaConstraint.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oCVariant.h"

namespace
{
void oAppendBound(oCTString<char>& a_rText, float a_fValue)
{
    a_rText.AppendFloat(a_fValue);
}

void oAppendBound(oCTString<char>& a_rText, unsigned int a_uValue)
{
    a_rText.AppendUInt(a_uValue);
}

void oAppendBound(oCTString<char>& a_rText, const oCUInt2& a_rValue)
{
    oSFormatArgs oArgs;
    oArgs.m_apValues[0] = &a_rValue.m_uX;
    oArgs.m_apValues[1] = &a_rValue.m_uY;
    oArgs.m_afnRoutines[0] = oArgs.m_afnRoutines[1] = &oFormatUnsigned;
    oArgs.Format(a_rText, "[{0},{1}]");
}

void oAppendBound(oCTString<char>& a_rText, const oCVec3& a_rValue)
{
    oSFormatArgs oArgs;
    oArgs.m_apValues[0] = &a_rValue.m_fX;
    oArgs.m_apValues[1] = &a_rValue.m_fY;
    oArgs.m_apValues[2] = &a_rValue.m_fZ;
    oArgs.m_afnRoutines[0] = oArgs.m_afnRoutines[1] = oArgs.m_afnRoutines[2] = &oFormatArgFloat;
    oArgs.Format(a_rText, "[{0}|{1}|{2}]");
}

// Whether the bound is above the value: for scalars the comparison itself
// (false when a NaN is involved), for vectors every component strictly.
template<class T>
bool oBoundAbove(const T& a_rBound, const T& a_rValue)
{
    return a_rBound > a_rValue;
}

template<>
bool oBoundAbove(const oCUInt2& a_rBound, const oCUInt2& a_rValue)
{
    return a_rValue.m_uX < a_rBound.m_uX && a_rValue.m_uY < a_rBound.m_uY;
}

template<>
bool oBoundAbove(const oCVec3& a_rBound, const oCVec3& a_rValue)
{
    return a_rValue.m_fX < a_rBound.m_fX && a_rValue.m_fY < a_rBound.m_fY && a_rValue.m_fZ < a_rBound.m_fZ;
}
} // namespace

template<class T>
bool oCTMinMetaConstraint<T>::Apply(oCVariant& a_rValue)
{
    T& rValue = a_rValue.As<T>();
    if (oBoundAbove(m_tMin, rValue))
        rValue = m_tMin;
    return true;
}

template<class T>
void oCTMinMetaConstraint<T>::Describe(oCTString<char>& a_rText) const
{
    a_rText.Append("minimum ");
    oAppendBound(a_rText, m_tMin);
}

template<class T>
bool oCTMaxMetaConstraint<T>::Apply(oCVariant& a_rValue)
{
    T& rValue = a_rValue.As<T>();
    if (m_tMax < rValue)
        rValue = m_tMax;
    return true;
}

template<class T>
void oCTMaxMetaConstraint<T>::Describe(oCTString<char>& a_rText) const
{
    a_rText.Append("maximum ");
    oAppendBound(a_rText, m_tMax);
}

template<class T>
bool oCTClampMetaConstraint<T>::Apply(oCVariant& a_rValue)
{
    T& rValue = a_rValue.As<T>();
    if constexpr (std::is_floating_point_v<T>)
    {
        if (m_tMin >= rValue)
            rValue = m_tMin;
        else if (m_tMax < rValue)
            rValue = m_tMax;
    }
    else
    {
        if (!(rValue > m_tMin))
            rValue = m_tMin;
        else if (!(rValue < m_tMax))
            rValue = m_tMax;
    }
    return true;
}

template<class T>
void oCTClampMetaConstraint<T>::Describe(oCTString<char>& a_rText) const
{
    a_rText.Append("clamp to range [");
    oAppendBound(a_rText, m_tMin);
    a_rText.Append("..");
    oAppendBound(a_rText, m_tMax);
    a_rText.Append("]");
}

template class oCTMinMetaConstraint<float>;
template class oCTMinMetaConstraint<unsigned int>;
template class oCTMinMetaConstraint<oCUInt2>;
template class oCTMinMetaConstraint<oCVec3>;
template class oCTMaxMetaConstraint<float>;
template class oCTMaxMetaConstraint<unsigned int>;
template class oCTClampMetaConstraint<float>;
template class oCTClampMetaConstraint<unsigned int>;
