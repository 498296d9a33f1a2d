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

// The same two rules for whole rectangles of a class that has IsEmpty and a
// (left, top, width, height) constructor, a_SpanOf giving a rectangle's span:
// an empty one gives way to the other in a union and makes an intersection
// fail (a_rOut untouched); an intersection of edges that do not meet fails
// with a_rOut the class's empty rectangle.
template <class TRect, class TSpanOf>
void oRectUnion(const TRect& a_rA, const TRect& a_rB, TRect& a_rOut, TSpanOf a_SpanOf)
{
    if (a_rA.IsEmpty())
    {
        a_rOut = a_rB;
        return;
    }
    if (a_rB.IsEmpty())
    {
        a_rOut = a_rA;
        return;
    }
    const auto oUnion = oRectSpanUnion(a_SpanOf(a_rA), a_SpanOf(a_rB));
    a_rOut = TRect(oUnion.m_Left, oUnion.m_Top, oUnion.m_Width, oUnion.m_Height);
}

template <class TRect, class TSpanOf>
bool oRectIntersect(const TRect& a_rA, const TRect& a_rB, TRect& a_rOut, TSpanOf a_SpanOf)
{
    if (a_rA.IsEmpty() || a_rB.IsEmpty())
        return false;
    decltype(a_SpanOf(a_rA)) oOverlap{};
    if (!oRectSpanIntersect(a_SpanOf(a_rA), a_SpanOf(a_rB), oOverlap))
    {
        a_rOut = TRect();
        return false;
    }
    a_rOut = TRect(oOverlap.m_Left, oOverlap.m_Top, oOverlap.m_Width, oOverlap.m_Height);
    return true;
}
