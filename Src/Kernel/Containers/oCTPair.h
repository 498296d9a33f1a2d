#pragma once

// Two values held by value, first and second.
template <class A, class B>
struct oCTPair
{
    A m_First{};
    B m_Second{};

    bool operator==(const oCTPair&) const = default;
};
