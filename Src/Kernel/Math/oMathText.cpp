/*
 * Turns the math value types into bracketed text, in a narrow and a wide form. The oAppendText
 * overloads add to the end of the caller's string, and oSetText builds on them to replace its
 * contents. The oTFormatArg members at the end route format placeholders back into the same
 * overloads. Composite values such as boxes and rectangles therefore get the text of their parts
 * from here too, and a change to the text of oCVec3 or oCInt2 also shows in them.
 */
#include "Kernel/Math/oMathText.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCFloatInterval.h"
#include "Kernel/Math/oCIntInterval.h"
#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oCUIntInterval.h"

void oAppendText(oCString& a_rsOut, const oCVec3& a_v3)
{
    oFormat(a_rsOut, "[{0}|{1}|{2}]", a_v3.m_fX, a_v3.m_fY, a_v3.m_fZ);
}

void oAppendText(oCWString& a_rsOut, const oCVec3& a_v3)
{
    oFormatW(a_rsOut, u"[{0}|{1}|{2}]", a_v3.m_fX, a_v3.m_fY, a_v3.m_fZ);
}

// Replaces the old contents, unlike oAppendText. The text is completed in a local string first, so
// the target changes only in the final Assign.
void oSetText(oCString& a_rsOut, const oCVec3& a_v3)
{
    oCString sText;
    oAppendText(sText, a_v3);
    a_rsOut.Assign(sText);
}

void oSetText(oCWString& a_rsOut, const oCVec3& a_v3)
{
    oCWString sText;
    oAppendText(sText, a_v3);
    a_rsOut.Assign(sText);
}

namespace
{
// Writes a_iCount consecutive floats with '|' between them; a count of 0 gives "[]". The caller
// vouches for the length, as the pointer carries none.
template<typename T>
void AppendFloats(oCTString<T>& a_rsOut, const float* a_pfValues, int a_iCount)
{
    a_rsOut.AppendChar(T('['));
    for (int i = 0; i < a_iCount; ++i)
    {
        // The separator goes before every value but the first, so none trails.
        if (i)
            a_rsOut.AppendChar(T('|'));
        a_rsOut.AppendFloat(a_pfValues[i]);
    }
    a_rsOut.AppendChar(T(']'));
}
} // namespace

void oAppendText(oCString& a_rsOut, const oCVec2& a_v2)
{
    // Reads m_fY through the address of m_fX, so the two must stay adjacent and in this order in
    // oCVec2.
    AppendFloats(a_rsOut, &a_v2.m_fX, 2);
}

void oAppendText(oCWString& a_rsOut, const oCVec2& a_v2)
{
    AppendFloats(a_rsOut, &a_v2.m_fX, 2);
}

// a_pfValues must point to at least four readable floats; neither null nor length is checked.
void oAppendFloat4Text(oCString& a_rsOut, const float* a_pfValues)
{
    AppendFloats(a_rsOut, a_pfValues, 4);
}

void oAppendFloat4Text(oCWString& a_rsOut, const float* a_pfValues)
{
    AppendFloats(a_rsOut, a_pfValues, 4);
}

void oAppendText(oCString& a_rsOut, const oCInt2& a_i2)
{
    // Integer pairs are split by a comma, float vectors by '|': 3 and 4 give "[3,4]".
    oFormat(a_rsOut, "[{0},{1}]", a_i2.m_iX, a_i2.m_iY);
}

void oAppendText(oCWString& a_rsOut, const oCInt2& a_i2)
{
    oFormatW(a_rsOut, u"[{0},{1}]", a_i2.m_iX, a_i2.m_iY);
}

void oAppendText(oCString& a_rsOut, const oCUInt2& a_u2)
{
    oFormat(a_rsOut, "[{0},{1}]", a_u2.m_uX, a_u2.m_uY);
}

void oAppendText(oCWString& a_rsOut, const oCUInt2& a_u2)
{
    oFormatW(a_rsOut, u"[{0},{1}]", a_u2.m_uX, a_u2.m_uY);
}

void oAppendText(oCString& a_rsOut, const oCBox3& a_b3)
{
    // The corners bring their own brackets, giving "Min[x|y|z]  Max[x|y|z]" with two spaces
    // between.
    oFormat(a_rsOut, "Min{0}  Max{1}", a_b3.m_v3Min, a_b3.m_v3Max);
}

void oAppendText(oCWString& a_rsOut, const oCBox3& a_b3)
{
    oFormatW(a_rsOut, u"Min{0}  Max{1}", a_b3.m_v3Min, a_b3.m_v3Max);
}

void oAppendText(oCString& a_rsOut, const oCIntRect& a_r)
{
    // The second pair is the size, not the opposite corner: top left (10, 20) with size (30, 40)
    // gives "[[10,20]|[30,40]]".
    oFormat(a_rsOut, "[{0}|{1}]", a_r.m_i2TopLeft, a_r.m_i2Size);
}

void oAppendText(oCWString& a_rsOut, const oCIntRect& a_r)
{
    oFormatW(a_rsOut, u"[{0}|{1}]", a_r.m_i2TopLeft, a_r.m_i2Size);
}

void oAppendText(oCString& a_rsOut, const oCFloatInterval& a_interval)
{
    oFormat(a_rsOut, "[{0}:{1}]", a_interval.m_fMin, a_interval.m_fMax);
}

void oAppendText(oCWString& a_rsOut, const oCFloatInterval& a_interval)
{
    // The wide form puts '|' between the bounds where the narrow one puts ':', as in the integer
    // intervals below.
    oFormatW(a_rsOut, u"[{0}|{1}]", a_interval.m_fMin, a_interval.m_fMax);
}

void oAppendText(oCString& a_rsOut, const oCIntInterval& a_interval)
{
    oFormat(a_rsOut, "[{0}:{1}]", a_interval.m_iMin, a_interval.m_iMax);
}

void oAppendText(oCWString& a_rsOut, const oCIntInterval& a_interval)
{
    oFormatW(a_rsOut, u"[{0}|{1}]", a_interval.m_iMin, a_interval.m_iMax);
}

void oAppendText(oCString& a_rsOut, const oCUIntInterval& a_interval)
{
    oFormat(a_rsOut, "[{0}:{1}]", a_interval.m_uMin, a_interval.m_uMax);
}

void oAppendText(oCWString& a_rsOut, const oCUIntInterval& a_interval)
{
    oFormatW(a_rsOut, u"[{0}|{1}]", a_interval.m_uMin, a_interval.m_uMax);
}

namespace
{
// Each row is written by the oAppendText overload for GetRow's result, so its text nests inside
// the outer brackets.
template<typename T>
void oMathTextAppendMatrix(oCTString<T>& a_rsOut, const oCMatrix4& a_m4)
{
    a_rsOut.AppendChar(T('['));
    for (int iRow = 0; iRow < 4; ++iRow)
    {
        if (iRow)
            a_rsOut.AppendChar(T('|'));
        oAppendText(a_rsOut, a_m4.GetRow(iRow));
    }
    a_rsOut.AppendChar(T(']'));
}
} // namespace

void oAppendText(oCString& a_rsOut, const oCMatrix4& a_m4)
{
    oMathTextAppendMatrix(a_rsOut, a_m4);
}

void oAppendText(oCWString& a_rsOut, const oCMatrix4& a_m4)
{
    oMathTextAppendMatrix(a_rsOut, a_m4);
}

// Defines both format members for one type. The format spec is ignored, so options in a
// placeholder do not alter the text. The cast is unchecked: a_pValue must point to a TYPE.
#define O_MATH_FORMAT_ARG(TYPE)                                                                                    \
    void oTFormatArg<TYPE>::Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec&)                   \
    {                                                                                                              \
        oAppendText(a_rsOut, *static_cast<const TYPE*>(a_pValue));                                                 \
    }                                                                                                              \
    void oTFormatArg<TYPE>::FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec&)                \
    {                                                                                                              \
        oAppendText(a_rsOut, *static_cast<const TYPE*>(a_pValue));                                                 \
    }
// A type listed here needs an oAppendText overload for both string widths.
O_MATH_FORMAT_ARG(oCVec3)
O_MATH_FORMAT_ARG(oCVec2)
O_MATH_FORMAT_ARG(oCInt2)
O_MATH_FORMAT_ARG(oCUInt2)
O_MATH_FORMAT_ARG(oCBox3)
O_MATH_FORMAT_ARG(oCIntRect)
O_MATH_FORMAT_ARG(oCFloatInterval)
O_MATH_FORMAT_ARG(oCIntInterval)
O_MATH_FORMAT_ARG(oCUIntInterval)
#undef O_MATH_FORMAT_ARG
