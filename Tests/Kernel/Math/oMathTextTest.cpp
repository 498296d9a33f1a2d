/*
 * Pins the exact text that math values produce in narrow and wide strings, both when appended
 * directly and when inserted through format placeholders. The small helpers build an engine
 * string, append one value and convert the result to a standard string for comparison. Separators
 * differ by type and by string width, so expected texts cannot be carried over from one form to
 * another.
 */
#include "Kernel/Math/oMathText.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCFloatInterval.h"
#include "Kernel/Math/oCIntInterval.h"
#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCUIntInterval.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string Narrow(const oCString& a_s)
{
    return std::string(a_s.GetText(), a_s.Length());
}

// Starts from an empty string, so the result is the text of the value alone.
template<class V>
std::string NarrowText(const V& a_v)
{
    oCString s;
    oAppendText(s, a_v);
    return Narrow(s);
}

template<class V>
std::u16string WideText(const V& a_v)
{
    oCWString s;
    oAppendText(s, a_v);
    return Wide(s);
}
} // namespace

TEST(oMathText, VectorForms)
{
    EXPECT_EQ(NarrowText(oCVec3(1.5f, 0, -2)), "[1.5|0|-2]");
    EXPECT_EQ(WideText(oCVec3(1, 2, 3)), u"[1|2|3]");
    EXPECT_EQ(NarrowText(oCVec2(0.25f, -3)), "[0.25|-3]");
    // Small values switch to exponent notation with at least two exponent digits.
    EXPECT_EQ(WideText(oCVec2(1e-7f, 4)), u"[1e-07|4]");
    EXPECT_EQ(NarrowText(oCInt2(-1, -1)), "[-1,-1]");
    EXPECT_EQ(WideText(oCInt2(3, -4)), u"[3,-4]");
    // 4000000000 does not fit a signed 32-bit integer and would print as -294967296 if it were
    // treated as one.
    EXPECT_EQ(NarrowText(oCUInt2(4000000000u, 7)), "[4000000000,7]");
    const float af[4] = {1, 0.5f, 0, 1};
    oCString s;
    oAppendFloat4Text(s, af);
    EXPECT_EQ(Narrow(s), "[1|0.5|0|1]");
}

TEST(oMathText, TextsAppendWhileSetTextReplaces)
{
    oCString s("v=");
    oAppendText(s, oCVec3(1, 2, 3));
    EXPECT_EQ(Narrow(s), "v=[1|2|3]");
    oSetText(s, oCVec3(4, 5, 6));
    EXPECT_EQ(Narrow(s), "[4|5|6]");
    oCWString w(u"x");
    oSetText(w, oCVec3(0, 0, 0));
    EXPECT_EQ(Wide(w), u"[0|0|0]");
}

TEST(oMathText, ShapeForms)
{
    EXPECT_EQ(NarrowText(oCBox3(oCVec3(0, 0, 0), oCVec3(1, 2, 3))), "Min[0|0|0]  Max[1|2|3]");
    EXPECT_EQ(WideText(oCBox3(oCVec3(0, 0, 0), oCVec3(1, 2, 3))), u"Min[0|0|0]  Max[1|2|3]");
    EXPECT_EQ(NarrowText(oCIntRect(1, 2, 30, 40)), "[[1,2]|[30,40]]");
    EXPECT_EQ(NarrowText(oCFloatInterval(0.5f, 2)), "[0.5:2]");
    // The wide interval form separates with a bar where the narrow one uses a colon.
    EXPECT_EQ(WideText(oCFloatInterval(0.5f, 2)), u"[0.5|2]");
    EXPECT_EQ(NarrowText(oCIntInterval(-3, 5)), "[-3:5]");
    EXPECT_EQ(WideText(oCUIntInterval(3, 5)), u"[3|5]");
    oCMatrix4 m4;
    m4.SetTranslation(oCVec3(7, 8, 9));
    // Four rows of three numbers, with the translation as the last row; the fourth column is not
    // printed.
    EXPECT_EQ(WideText(m4), u"[[1|0|0]|[0|1|0]|[0|0|1]|[7|8|9]]");
}

TEST(oMathText, PlaceholdersUseTheTextForms)
{
    oCString s;
    oFormat(s, "at {0} in {1}", oCVec3(1, 2, 3), oCIntRect(0, 0, 4, 4));
    EXPECT_EQ(Narrow(s), "at [1|2|3] in [[0,0]|[4,4]]");
    oCWString w;
    oFormatW(w, u"{}", oCVec2(1, 2));
    EXPECT_EQ(Wide(w), u"[1|2]");
}
