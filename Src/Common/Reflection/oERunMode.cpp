#include "Common/Reflection/oERunMode.h"

#include <cstring>

namespace
{
// A plain word, constant-initialised, so it reads right from any static
// initialiser.
constinit oERunMode s_eRunMode = oERunMode::Default;
} // namespace

oERunMode oGetRunMode()
{
    return s_eRunMode;
}

void oSetRunMode(oERunMode a_eMode)
{
    s_eRunMode = a_eMode;
}

bool oIsDevelopmentRunMode()
{
    return s_eRunMode == oERunMode::Development;
}

void oApplyRunModeSwitches(int a_iArgCount, const char* const* a_ppArgs)
{
    for (int i = 1; i < a_iArgCount; ++i)
    {
        const char* szArg = a_ppArgs[i];
        if (!szArg)
            continue;
        if (std::strcmp(szArg, "-dev") == 0)
            s_eRunMode = oERunMode::Development;
        else if (std::strcmp(szArg, "-demo") == 0)
            s_eRunMode = oERunMode::Default;
    }
}
