#pragma once

#include "Engine/Render/Resources/Shaders/oIShaderParam.h"

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// A parameter holding the values of a whole uniform array (bone matrices,
// light colours, kernel weights). The render module makes one per uniform
// array of a compiled program, sized to the array's length; that size never
// changes. The first m_uUsedCount elements are the ones uploaded.
//
// Array parameters cannot be saved, loaded or cloned through the serializer
// (Serialize answers false); they are copied by copy construction.
//
// Invariant: m_uUsedCount <= m_vValues.Count(). Writers never go past the
// element count: what does not fit is dropped.
template<class T>
class oCTShaderParamArray : public oIShaderParam
{
public:
    using ElementType = T;

    explicit oCTShaderParamArray(std::uint32_t a_uCount = 0)
    {
        if (a_uCount != 0)
            m_vValues.InsertFill(0, oShaderValueDefault<T>(), a_uCount);
    }
    // Copies the elements (texture elements gain a reference) and the used count.
    oCTShaderParamArray(const oCTShaderParamArray&) = default;

    bool Serialize(oISerializer&) override { return false; }
    // Used count 0, every element back to its creation value; the flag is
    // left as it is.
    void ResetValue() override
    {
        m_uUsedCount = 0;
        for (T& rValue : m_vValues)
            rValue = oShaderValueDefault<T>();
    }
    // "[" + the used elements separated by ", " + "]".
    void ValueToText(oCString& a_rsOut) const override
    {
        a_rsOut.AppendChar('[');
        for (std::uint32_t i = 0; i < m_uUsedCount; ++i)
        {
            if (i > 0)
                a_rsOut.Append(oSStringRef(", "));
            oAppendShaderValueText(a_rsOut, m_vValues[i]);
        }
        a_rsOut.AppendChar(']');
    }

    // Copies the source elements over the first ones and makes their number
    // the used count; elements beyond keep their values. A source longer
    // than the array is cut to the element count.
    void SetValues(const T* a_pValues, std::uint32_t a_uCount)
    {
        m_bValueSet = true;
        const std::uint32_t uCount = a_uCount < m_vValues.Count() ? a_uCount : m_vValues.Count();
        for (std::uint32_t i = 0; i < uCount; ++i)
            m_vValues[i] = a_pValues[i];
        m_uUsedCount = uCount;
    }
    void SetValues(const oCTVector<T>& a_rvValues) { SetValues(a_rvValues.Data(), a_rvValues.Count()); }
    // Stores one element and raises the used count to cover it. An index at
    // or beyond the element count writes nothing and answers false.
    bool SetAt(std::uint32_t a_uIndex, const T& a_rValue)
    {
        if (a_uIndex >= m_vValues.Count())
            return false;
        m_bValueSet = true;
        m_vValues[a_uIndex] = a_rValue;
        if (m_uUsedCount < a_uIndex + 1)
            m_uUsedCount = a_uIndex + 1;
        return true;
    }
    T& GetAt(std::uint32_t a_uIndex) { return m_vValues[a_uIndex]; }
    const T& GetAt(std::uint32_t a_uIndex) const { return m_vValues[a_uIndex]; }
    std::uint32_t GetCount() const { return m_vValues.Count(); }
    std::uint32_t GetUsedCount() const { return m_uUsedCount; }

    oCTVector<T> m_vValues;
    std::uint32_t m_uUsedCount = 0;
};

#define oSHADER_PARAM_ARRAY_KIND(CLASS, T, ID)                                                                        \
    class CLASS : public oCTShaderParamArray<T>                                                                        \
    {                                                                                                                  \
        oMETA_CLASS_DECLARE(CLASS);                                                                                    \
                                                                                                                       \
    public:                                                                                                            \
        static constexpr std::uint32_t ClassId = (ID);                                                                 \
        oMETA_CLASS_VIRTUALS()                                                                                         \
        explicit CLASS(std::uint32_t a_uCount = 0) : oCTShaderParamArray<T>(a_uCount) {}                               \
        CLASS(const CLASS&) = default;                                                                                 \
    }

oSHADER_PARAM_ARRAY_KIND(oCFloatArrayShaderParam, float, 41875461);
oSHADER_PARAM_ARRAY_KIND(oCIntArrayShaderParam, std::int32_t, 41876079);
oSHADER_PARAM_ARRAY_KIND(oCVec2ArrayShaderParam, oCVec2, 41876113);
oSHADER_PARAM_ARRAY_KIND(oCVec3ArrayShaderParam, oCVec3, 41876136);
oSHADER_PARAM_ARRAY_KIND(oCVec4ArrayShaderParam, oCVec4, 41876190);
oSHADER_PARAM_ARRAY_KIND(oCMatrix4ArrayShaderParam, oCMatrix4, 41876219);
