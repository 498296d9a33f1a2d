// Fuzzes the check of the program's frame switch: "-saveframeat=" followed
// by the bytes (up to the first zero byte) is read as a number exactly when
// the text is a decimal number from 1 to 1000 without anything else (leading
// zeros included), and then gives that number; the check takes the line
// exactly when the number form or the state form (oParseFrameMark) reads,
// and a refused line sets the usage exit code.
#include "Kernel/Process/oSCommandLine.h"
#include "Engine/Application/oRunStatus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    std::string sValue(reinterpret_cast<const char*>(a_pData), a_uSize);
    sValue = sValue.substr(0, sValue.find('\0'));
    // Leading zeros are part of a decimal number ("0002" is 2).
    bool bNumber = !sValue.empty();
    for (const char c : sValue)
        bNumber = bNumber && c >= '0' && c <= '9';
    const std::string sDigits = sValue.substr(std::min(sValue.find_first_not_of('0'), sValue.size()));
    const long lExpected = bNumber && sDigits.size() <= 4 ? std::strtol(sDigits.c_str(), nullptr, 10) : 0;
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
    oSFrameMark oMark;
    const bool bMark = oParseFrameMark(sValue.data(), sValue.size(), oMark);
    // The two forms never both read: a state's name begins with a letter.
    if (bMark && bTaken)
        std::abort();
    if (bAccepted != (bTaken || bMark) || oGetRunExitCode() != (bTaken || bMark ? 0 : oRunUsageExitCode))
        std::abort();
    return 0;
}
