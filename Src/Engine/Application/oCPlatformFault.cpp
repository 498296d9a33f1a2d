/*
 * Gives a fault code its text and throws the test crash as an exception.
 */
#include "Engine/Application/oCPlatformFault.h"

const char* oCPlatformFault::what() const noexcept
{
    return m_uCode == CodeIntegerDivideByZero ? "integer division by zero" : "processor fault";
}

void oRaiseTestCrash()
{
    throw oCPlatformFault(oCPlatformFault::CodeIntegerDivideByZero);
}
