#pragma once

#include "Kernel/Text/oFormat.h"

class oCVec2;
class oCVec3;
class oCInt2;
class oCUInt2;
class oCBox3;
class oCIntRect;
class oCFloatInterval;
class oCIntInterval;
class oCUIntInterval;
class oCMatrix4;

// Text forms of the math value types, narrow and wide, each appended to a
// string; and their placeholder routines, so that "{0}" of a vector prints its
// text form. Floats use the formatter's default ("%g"): (1.5, 0, -2) reads
// [1.5|0|-2], the integer pair (3, -4) reads [3,-4].

// "[{0}|{1}|{2}]" with x, y, z.
void oAppendText(oCString& a_rsOut, const oCVec3& a_v3);
void oAppendText(oCWString& a_rsOut, const oCVec3& a_v3);
// Builds the text in a temporary string and assigns it.
void oSetText(oCString& a_rsOut, const oCVec3& a_v3);
void oSetText(oCWString& a_rsOut, const oCVec3& a_v3);
// '[' x '|' y ']' appended piece by piece with the string's float append.
void oAppendText(oCString& a_rsOut, const oCVec2& a_v2);
void oAppendText(oCWString& a_rsOut, const oCVec2& a_v2);
// "[{0},{1}]".
void oAppendText(oCString& a_rsOut, const oCInt2& a_i2);
void oAppendText(oCWString& a_rsOut, const oCInt2& a_i2);
void oAppendText(oCString& a_rsOut, const oCUInt2& a_u2);
void oAppendText(oCWString& a_rsOut, const oCUInt2& a_u2);
// [a|b|c|d] appended piece by piece: four-float values such as colours.
void oAppendFloat4Text(oCString& a_rsOut, const float* a_pfValues);
void oAppendFloat4Text(oCWString& a_rsOut, const float* a_pfValues);
// "Min{0}  Max{1}" (two spaces) with both corners as three-vector texts.
void oAppendText(oCString& a_rsOut, const oCBox3& a_b3);
void oAppendText(oCWString& a_rsOut, const oCBox3& a_b3);
// "[{0}|{1}]" with top-left and size: [[x,y]|[w,h]].
void oAppendText(oCString& a_rsOut, const oCIntRect& a_r);
void oAppendText(oCWString& a_rsOut, const oCIntRect& a_r);
// Intervals: narrow "[{0}:{1}]", wide "[{0}|{1}]".
void oAppendText(oCString& a_rsOut, const oCFloatInterval& a_interval);
void oAppendText(oCWString& a_rsOut, const oCFloatInterval& a_interval);
void oAppendText(oCString& a_rsOut, const oCIntInterval& a_interval);
void oAppendText(oCWString& a_rsOut, const oCIntInterval& a_interval);
void oAppendText(oCString& a_rsOut, const oCUIntInterval& a_interval);
void oAppendText(oCWString& a_rsOut, const oCUIntInterval& a_interval);
// "[", the first three elements of each row as three-vector texts separated
// by "|", "]" (the fourth column is not shown).
void oAppendText(oCString& a_rsOut, const oCMatrix4& a_m4);
void oAppendText(oCWString& a_rsOut, const oCMatrix4& a_m4);

// Placeholder routines: the text form above, whatever the format spec.
#define O_MATH_FORMAT_ARG(TYPE)                                                                    \
    template<>                                                                                     \
    struct oTFormatArg<TYPE>                                                                       \
    {                                                                                              \
        static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec);  \
        static void FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec); \
    };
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
