#pragma once

#include <cstdint>
#include <exception>

// A processor fault (division by zero, access violation) in the form the
// application loop's guard catches. The test crash of "-crash" is raised as
// one; the loop's guard ends the run with exit code -1 for it as for any
// other exception.
class oCPlatformFault : public std::exception
{
public:
    // The fault code of an integer division by zero.
    static constexpr uint32_t CodeIntegerDivideByZero = 0xC0000094;

    explicit oCPlatformFault(uint32_t a_uCode) : m_uCode(a_uCode) {}
    const char* what() const noexcept override;
    uint32_t GetCode() const { return m_uCode; }

private:
    uint32_t m_uCode;
};

// The test crash: an integer division by zero on the calling thread, raised
// as its fault (a real division would stop the sanitizers before any
// handler ran).
[[noreturn]] void oRaiseTestCrash();
