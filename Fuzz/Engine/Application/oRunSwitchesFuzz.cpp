// Fuzzes the check of the program's frame switch: "-saveframeat=" followed
// by the bytes (up to the first zero byte) is taken exactly when the text is
// a decimal number from 1 to 1000 without anything else, and then gives that
// number; a refused line sets the usage exit code.
#include "Common/Kernel/Process/oSCommandLine.h"
#include "Engine/Application/oRunStatus.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    std::string sValue(reinterpret_cast<const char*>(a_pData), a_uSize);
    sValue = sValue.substr(0, sValue.find('\0'));
    bool bNumber = !sValue.empty() && sValue.size() <= 4;
    for (const char c : sValue)
        bNumber = bNumber && c >= '0' && c <= '9';
    const long lExpected = bNumber ? std::strtol(sValue.c_str(), nullptr, 10) : 0;
    const bool bTaken = bNumber && lExpected >= 1 && lExpected <= long(oSaveFrameAtMax);

    std::uint32_t uFrame = 0;
    if (oParseSaveFrameAt(sValue.c_str(), uFrame) != bTaken || (bTaken && uFrame != std::uint32_t(lExpected)))
        std::abort();

    const std::string sSwitch = "-saveframeat=" + sValue;
    const char* apArgs[] = {"Korvel", "-cmdline", sSwitch.c_str()};
    oSCommandLine oLine;
    oLine.Set(3, apArgs);
    oClearRunExitCode();
    // The refusal's message goes to standard error: keep the fuzzer's output
    // readable.
    static std::FILE* s_pNull = std::fopen("/dev/null", "w");
    std::FILE* pSaved = stderr;
    if (s_pNull != nullptr)
        stderr = s_pNull;
    const bool bAccepted = oCheckRunSwitches(oLine);
    stderr = pSaved;
    if (bAccepted != bTaken || oGetRunExitCode() != (bTaken ? 0 : oRunUsageExitCode))
        std::abort();
    return 0;
}
