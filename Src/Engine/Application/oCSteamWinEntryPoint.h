#pragma once

#include "Engine/Application/oIWinEntryPoint.h"

// The program's entry object: runs the application loop inside a guard that
// catches every exception escaping it, processor faults raised as
// oCPlatformFault included, and ends the run with exit code -1. A fault is
// first handed to the platform crash report (oSteamCrashTranslator). On that path
// nothing else runs: no Exit, no hook stop. The program builds one, static
// and registered.
class oCSteamWinEntryPoint : public oIWinEntryPoint
{
public:
    explicit oCSteamWinEntryPoint(bool a_bRegister = true) : oIWinEntryPoint(a_bRegister) {}
    int32_t Run(int a_iArgCount, const char* const* a_ppArgs) override;
};
