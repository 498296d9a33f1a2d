/*
 * Writes the reason to stderr and ends the process; neither function returns, and a null text
 * prints as "?".
 */
#include "Common/Reflection/oMetaTrap.h"

#include <cstdio>
#include <cstdlib>

void oMetaNotImplemented(const char* a_szWhat)
{
    std::fprintf(stderr, "Reflection: not implemented: %s\n", a_szWhat ? a_szWhat : "?");
    // Flushed by hand, as abort need not flush streams.
    std::fflush(stderr);
    std::abort();
}

void oMetaNeverRun(const char* a_szWhat)
{
    std::fprintf(stderr, "Reflection: operation that must never run was reached: %s\n",
                 a_szWhat ? a_szWhat : "?");
    std::fflush(stderr);
    std::abort();
}
