/*
 * Wraps the base class's run so that an exception escaping it becomes a line on stderr and an exit
 * code, with a platform fault also passed to oSteamCrashTranslator first.
 */
#include "Engine/Application/oCSteamWinEntryPoint.h"

#include "Engine/Application/oCPlatformFault.h"
#include "Engine/Application/oCrashHandler.h"

#include <cstdio>
#include <exception>

int32_t oCSteamWinEntryPoint::Run(int a_iArgCount, const char* const* a_ppArgs)
{
    try
    {
        return oIWinEntryPoint::Run(a_iArgCount, a_ppArgs);
    }
    catch (const oCPlatformFault& rFault)
    {
        // The platform crash report of the fault, then the run ends.
        oSteamCrashTranslator(rFault.GetCode(), nullptr);
        std::fprintf(stderr, "Run ended by an exception: %s\n", rFault.what());
    }
    catch (const std::exception& rException)
    {
        std::fprintf(stderr, "Run ended by an exception: %s\n", rException.what());
    }
    catch (...)
    {
        std::fprintf(stderr, "Run ended by an exception\n");
    }
    // Reached only from the handlers; a normal run returns its own code inside the try.
    return -1;
}
