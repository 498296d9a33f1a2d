/*
 * Checks union, intersection, inflation and blending for float and unsigned rectangles, then the
 * in-place transpose of a 4x4 matrix. Rectangles are held as left, top, width and height, so right
 * and bottom edges are derived by addition. The two rectangle tests run a table of cases through
 * Union and Intersect with results preloaded with marker values, which shows when an output is
 * written and when it is left alone.
 */
#include "Kernel/Math/oCFloatRect.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCUIntRect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(oCFloatRect, UnionIntersectionInflateAndBlend)
{
    struct oSCase
    {
        const char* m_pWhat;
        oCFloatRect m_oA;
        oCFloatRect m_oB;
        oCFloatRect m_oUnion;
        bool m_bMeets;
        oCFloatRect m_oIntersection;
    };
    // Intersect has two ways to fail: with an empty input it leaves the output as it was, while
    // two separate non-empty rectangles set it to zeros. The marker tells them apart.
    const oCFloatRect oUntouched(-7.0f, -7.0f, -7.0f, -7.0f);
    const oSCase aCases[] = {
        {"overlapping", {0, 0, 4, 4}, {2, 1, 4, 4}, {0, 0, 6, 5}, true, {2, 1, 2, 3}},
        {"touching meet at zero width", {0, 0, 2, 2}, {2, 0, 2, 2}, {0, 0, 4, 2}, true, {2, 0, 0, 2}},
        {"apart", {0, 0, 1, 1}, {3, 3, 1, 1}, {0, 0, 4, 4}, false, {0, 0, 0, 0}},
        {"an empty input leaves the result", {0, 0, 0, 0}, {1, 1, 2, 2}, {1, 1, 2, 2}, false, oUntouched},
        {"one zero side is not empty", {1, 1, 0, 3}, {0, 0, 2, 2}, {0, 0, 2, 4}, true, {1, 1, 0, 1}},
    };
    for (const oSCase& c : aCases)
    {
        oCFloatRect oUnion(9, 9, 9, 9), oMeet = oUntouched;
        oCFloatRect::Union(c.m_oA, c.m_oB, oUnion);
        EXPECT_EQ(oUnion, c.m_oUnion) << c.m_pWhat;
        EXPECT_EQ(oCFloatRect::Intersect(c.m_oA, c.m_oB, oMeet), c.m_bMeets) << c.m_pWhat;
        EXPECT_EQ(oMeet, c.m_oIntersection) << c.m_pWhat;
    }
    EXPECT_TRUE(oCFloatRect().IsEmpty());
    // Empty means that both width and height are zero; a line of width 1 and height 0 still
    // counts.
    EXPECT_FALSE(oCFloatRect(0, 0, 1, 0).IsEmpty());
    oCFloatRect o(1, 2, 3, 4);
    // The amounts apply to each side: left 1 - 0.5 = 0.5 and width 3 + 2 * 0.5 = 4.
    o.Inflate(0.5f, 1.0f);
    EXPECT_EQ(o, oCFloatRect(0.5f, 1.0f, 4.0f, 6.0f));
    o.Inflate(-0.5f);
    EXPECT_EQ(o, oCFloatRect(1.0f, 1.5f, 3.0f, 5.0f));
    // t is not clamped.
    EXPECT_EQ(oCFloatRect::Blend({0, 0, 2, 2}, {2, 4, 4, 6}, 0.5f), oCFloatRect(1, 2, 3, 4));
    // With t = 2 the blend extrapolates: left 0 + 2 * 2 = 4, height 2 + 2 * 4 = 10.
    EXPECT_EQ(oCFloatRect::Blend({0, 0, 2, 2}, {2, 4, 4, 6}, 2.0f), oCFloatRect(4, 8, 6, 10));
}

TEST(oCUIntRect, OperationsWrapAndCompareUnsigned)
{
    struct oSCase
    {
        const char* m_pWhat;
        oCUIntRect m_oA;
        oCUIntRect m_oB;
        oCUIntRect m_oUnion;
        bool m_bMeets;
        oCUIntRect m_oIntersection;
    };
    const oCUIntRect oUntouched(7, 7, 7, 7);
    const oSCase aCases[] = {
        {"overlapping", {0, 0, 4, 4}, {2, 1, 4, 4}, {0, 0, 6, 5}, true, {2, 1, 2, 3}},
        {"touching meet at zero height", {0, 0, 2, 2}, {0, 2, 2, 2}, {0, 0, 2, 4}, true, {0, 2, 2, 0}},
        {"apart", {0, 0, 1, 1}, {3, 3, 1, 1}, {0, 0, 4, 4}, false, {0, 0, 0, 0}},
        {"an empty input leaves the result", {1, 1, 2, 2}, {0, 0, 0, 0}, {1, 1, 2, 2}, false, oUntouched},
        // 0xFFFFFFFF + 2 wraps to 1: the right edge is before the left.
        {"unsigned wrap", {0xFFFFFFFFu, 0, 2, 2}, {0, 0, 4, 4}, {0, 0, 4, 4}, false, {0, 0, 0, 0}},
    };
    for (const oSCase& c : aCases)
    {
        oCUIntRect oUnion(9, 9, 9, 9), oMeet = oUntouched;
        oCUIntRect::Union(c.m_oA, c.m_oB, oUnion);
        EXPECT_EQ(oUnion, c.m_oUnion) << c.m_pWhat;
        EXPECT_EQ(oCUIntRect::Intersect(c.m_oA, c.m_oB, oMeet), c.m_bMeets) << c.m_pWhat;
        EXPECT_EQ(oMeet, c.m_oIntersection) << c.m_pWhat;
    }
    oCUIntRect o(1, 2, 3, 4);
    // Left is 1 - 2, which wraps to 0xFFFFFFFF, while width grows by twice the amount, 3 + 4 = 7.
    o.Inflate(2, 1);
    EXPECT_EQ(o, oCUIntRect(0xFFFFFFFFu, 1, 7, 6));
    o.Inflate(0xFFFFFFFFu);  // -1: back in by one on every side
    EXPECT_EQ(o, oCUIntRect(0, 2, 5, 4));
    // Blending takes the fields as signed integers and truncates toward zero.
    EXPECT_EQ(oCUIntRect::Blend({0xFFFFFFF0u, 0, 2, 3}, {0, 10, 4, 4}, 0.25f), oCUIntRect(0xFFFFFFF4u, 2, 2, 3));
    // The float fields also lose their fraction toward zero, so -1.5 becomes -1, stored as
    // 0xFFFFFFFF.
    EXPECT_EQ(oCUIntRect::FromFloatRect(oCFloatRect(1.9f, -1.5f, 2.5f, 0.0f)), oCUIntRect(1, 0xFFFFFFFFu, 2, 0));
    // Text output shows the fields as signed, so 0xFFFFFFFE prints as -2.
    EXPECT_STREQ(oCUIntRect(1, 0xFFFFFFFEu, 3, 4).ToText().GetText(), "[[1,-2]|[3,4]]");
    EXPECT_EQ(oCUIntRect(5, 6, 7, 8).ToWideText(), oCWString(u"[[5,6]|[7,8]]"));
}

TEST(oCMatrix4, TransposeSwapsRowsAndColumnsInPlace)
{
    oCMatrix4 m4;
    // Element i holds its own index, so At(r, c) starts as r * 4 + c and must read c * 4 + r once
    // transposed.
    for (int i = 0; i < 16; ++i)
        m4[i] = float(i);
    m4.Transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m4.At(r, c), float(c * 4 + r)) << r << c;
    m4.Transpose();
    EXPECT_EQ(m4.At(1, 2), 6.0f);
}
