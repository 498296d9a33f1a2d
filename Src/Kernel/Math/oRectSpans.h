#pragma once

#include <algorithm>

// A rectangle as its left, top, width and height, in any coordinate type:
// the union and intersection rules that the float and the unsigned
// rectangles share (their emptiness and their stored forms stay theirs).
template <class T> struct oSTRectSpan
{
    T m_Left, m_Top, m_Width, m_Height;
};

// The smallest rectangle holding both (neither empty: the caller's test).
template <class T> oSTRectSpan<T> oRectSpanUnion(const oSTRectSpan<T>& a_rA, const oSTRectSpan<T>& a_rB)
{
    const T x = std::min(a_rA.m_Left, a_rB.m_Left);
    const T y = std::min(a_rA.m_Top, a_rB.m_Top);
    const T right = std::max(a_rA.m_Left + a_rA.m_Width, a_rB.m_Left + a_rB.m_Width);
    const T bottom = std::max(a_rA.m_Top + a_rA.m_Height, a_rB.m_Top + a_rB.m_Height);
    return {x, y, right - x, bottom - y};
}

// The overlap of both (neither empty); false, a_rOut untouched, when their
// edges do not meet.
template <class T> bool oRectSpanIntersect(const oSTRectSpan<T>& a_rA, const oSTRectSpan<T>& a_rB, oSTRectSpan<T>& a_rOut)
{
    const T left = std::max(a_rA.m_Left, a_rB.m_Left);
    const T right = std::min(a_rA.m_Left + a_rA.m_Width, a_rB.m_Left + a_rB.m_Width);
    const T top = std::max(a_rA.m_Top, a_rB.m_Top);
    const T bottom = std::min(a_rA.m_Top + a_rA.m_Height, a_rB.m_Top + a_rB.m_Height);
    if (left > right || top > bottom)
        return false;
    a_rOut = {left, top, right - left, bottom - top};
    return true;
}
