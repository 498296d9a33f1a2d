/*
 * Prints fault texts and remembers the first non-zero exit code until it is cleared.
 */
#include "Kernel/Diagnostics/oRunFault.h"

#include <cstdio>

namespace
{
constinit std::int32_t s_iRunStatusExitCode = 0;
} // namespace

void oReportRunFault(const char* a_pText, std::int32_t a_iExitCode)
{
    if (a_pText != nullptr)
    {
        std::fprintf(stderr, "%s\n", a_pText);
        std::fflush(stderr);
    }
    // Reporting 1 and then 2 leaves 1; the later text is still printed.
    if (s_iRunStatusExitCode == 0)
        s_iRunStatusExitCode = a_iExitCode;
}

std::int32_t oGetRunExitCode()
{
    return s_iRunStatusExitCode;
}

void oClearRunExitCode()
{
    s_iRunStatusExitCode = 0;
}
