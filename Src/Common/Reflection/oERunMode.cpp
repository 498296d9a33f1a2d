#include "Common/Reflection/oERunMode.h"

#include "Kernel/Process/oSCommandLine.h"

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

void oApplyRunModeSwitches(const oSCommandLine& a_rCommandLine)
{
    if (a_rCommandLine.HasArg("-dev"))
        s_eRunMode = oERunMode::Development;
    else if (a_rCommandLine.HasArg("-demo"))
        s_eRunMode = oERunMode::Default;
}
