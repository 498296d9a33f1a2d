#include "Engine/Application/oCSteamWinEntryPoint.h"

#include <cstdio>
#include <exception>

int32_t oCSteamWinEntryPoint::Run(int a_iArgCount, const char* const* a_ppArgs)
{
    try
    {
        return oIWinEntryPoint::Run(a_iArgCount, a_ppArgs);
    }
    catch (const std::exception& rException)
    {
        std::fprintf(stderr, "Run ended by an exception: %s\n", rException.what());
    }
    catch (...)
    {
        std::fprintf(stderr, "Run ended by an exception\n");
    }
    return -1;
}
