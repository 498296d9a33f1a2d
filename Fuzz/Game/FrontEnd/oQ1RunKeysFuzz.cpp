// The run driver's switches from arbitrary bytes: the first line is a
// "-keys=" value, the second a "-saveframeat=" value, every byte after them
// one frame drawn (bits 0-1: the state on top, 0 none, 1 the main menu, 2
// the options menu, 3 the engagement screen; bit 2: another object of that
// class; bit 3: drawn inside a load). Steps that read are written back in
// their form and read again the same; a mark that reads does the same. A
// driver configured with both runs the frames: every key that went down
// comes up once its keys are released, and the saved frame is named at most
// once.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oRunStatus.h"
#include "Engine/Input/oInputKeys.h"
#include "Game/FrontEnd/oCQ1RunDriver.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{
void RunKeysFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

bool IsCount(std::uint32_t a_uValue)
{
    return a_uValue >= 1 && a_uValue <= oSaveFrameAtMax;
}

// Pushed keys, by virtual key: downs less ups.
std::map<std::uint32_t, int> s_mHeld;
std::uint32_t s_uDowns = 0;
bool CountPush(std::uint32_t a_uVirtualKey, bool a_bDown)
{
    RunKeysFuzzCheck(a_uVirtualKey != 0);
    s_mHeld[a_uVirtualKey] += a_bDown ? 1 : -1;
    s_uDowns += a_bDown ? 1u : 0u;
    return true;
}

void CheckSteps(const std::string& a_rsKeys)
{
    std::vector<oSQ1KeyStep> vSteps(1);
    std::string sWhy;
    if (!oParseQ1KeySteps(a_rsKeys.data(), a_rsKeys.size(), vSteps, sWhy))
    {
        RunKeysFuzzCheck(!sWhy.empty() && vSteps.size() == 1);
        return;
    }
    RunKeysFuzzCheck(!vSteps.empty() && vSteps.size() <= oQ1KeyStepMax && !vSteps[0].m_bAfterPrevious);
    std::string sWritten;
    for (const oSQ1KeyStep& rStep : vSteps)
    {
        RunKeysFuzzCheck(rStep.m_uKey >= 1 && rStep.m_uKey <= oInputLastKeyboardKey && oInputVirtualKey(rStep.m_uKey) != 0);
        RunKeysFuzzCheck(IsCount(rStep.m_oMark.m_uFrames) && IsCount(rStep.m_uHoldFrames));
        RunKeysFuzzCheck(rStep.m_bAfterPrevious ? rStep.m_oMark.m_sState.empty()
                                                : IsCount(rStep.m_oMark.m_uTime) && !rStep.m_oMark.m_sState.empty() &&
                                                      rStep.m_oMark.m_sState.size() <= oFrameMarkNameMax);
        sWritten += (sWritten.empty() ? "" : ",") + oFormatQ1KeyStep(rStep);
    }
    std::vector<oSQ1KeyStep> vAgain;
    RunKeysFuzzCheck(oParseQ1KeySteps(sWritten.data(), sWritten.size(), vAgain, sWhy));
    RunKeysFuzzCheck(vAgain.size() == vSteps.size());
    for (std::size_t i = 0; i < vSteps.size(); ++i)
        RunKeysFuzzCheck(oFormatQ1KeyStep(vAgain[i]) == oFormatQ1KeyStep(vSteps[i]) && vAgain[i].m_uKey == vSteps[i].m_uKey);
}

void CheckMark(const std::string& a_rsMark)
{
    oSFrameMark oMark;
    if (!oParseFrameMark(a_rsMark.data(), a_rsMark.size(), oMark))
        return;
    RunKeysFuzzCheck(!oMark.m_sState.empty() && oMark.m_sState.size() <= oFrameMarkNameMax && IsCount(oMark.m_uTime) &&
                     IsCount(oMark.m_uFrames));
    const std::string sWritten =
        oMark.m_sState + "#" + std::to_string(oMark.m_uTime) + "+" + std::to_string(oMark.m_uFrames);
    oSFrameMark oAgain;
    RunKeysFuzzCheck(oParseFrameMark(sWritten.data(), sWritten.size(), oAgain));
    RunKeysFuzzCheck(oAgain.m_sState == oMark.m_sState && oAgain.m_uTime == oMark.m_uTime &&
                     oAgain.m_uFrames == oMark.m_uFrames);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 65536)
        return 0;
    const std::string sInput(reinterpret_cast<const char*>(a_pData), a_uSize);
    const std::size_t uFirst = sInput.find('\n');
    const std::string sKeys = sInput.substr(0, uFirst);
    const std::size_t uSecond = uFirst == std::string::npos ? std::string::npos : sInput.find('\n', uFirst + 1);
    const std::string sMark =
        uFirst == std::string::npos ? std::string() : sInput.substr(uFirst + 1, uSecond == std::string::npos ? std::string::npos : uSecond - uFirst - 1);
    const std::string sFrames = uSecond == std::string::npos ? std::string() : sInput.substr(uSecond + 1);
    CheckSteps(sKeys);
    CheckMark(sMark);

    // The driver takes C strings: both values end at a zero byte.
    const std::string sKeysText = sKeys.substr(0, sKeys.find('\0'));
    const std::string sMarkText = sMark.substr(0, sMark.find('\0'));
    oCQ1RunDriver oDriver;
    oDriver.SetKeyPusher(&CountPush);
    std::string sWhy;
    if (!oDriver.Configure(sKeysText.empty() ? nullptr : sKeysText.c_str(), sMarkText.empty() ? nullptr : sMarkText.c_str(),
                           sWhy))
    {
        RunKeysFuzzCheck(!sWhy.empty() && !oDriver.IsDriving());
        return 0;
    }
    s_mHeld.clear();
    s_uDowns = 0;
    static const char* const s_apClasses[4] = {nullptr, "oCGameMainMenuGs", "oCGameOptionsMenuGs", "oCEngagementGs"};
    static int s_aiStates[8] = {};
    std::uint32_t uMarked = 0;
    for (const char cFrame : sFrames)
    {
        const std::uint32_t uFrame = std::uint8_t(cFrame);
        const std::uint32_t uClass = uFrame & 3u;
        const void* pTop = uClass != 0 ? &s_aiStates[(uFrame & 7u)] : nullptr;
        if (oDriver.OnFrameDrawn(s_apClasses[uClass], pTop, uClass != 0 ? 1 + (uFrame >> 4) : 0, (uFrame & 8u) != 0))
            ++uMarked;
        for (const auto& [uKey, iHeld] : s_mHeld)
            RunKeysFuzzCheck(iHeld >= 0);
    }
    RunKeysFuzzCheck(uMarked == (oDriver.IsMarkReached() ? 1u : 0u));
    // Each step reached pressed its key once.
    const std::int32_t iFirstUnreached = oDriver.GetFirstUnreachedStep();
    RunKeysFuzzCheck(iFirstUnreached >= -1 && iFirstUnreached < std::int32_t(oDriver.GetSteps().size()));
    RunKeysFuzzCheck(oDriver.GetFramesDrawn() == (oDriver.IsDriving() ? sFrames.size() : 0));
    oDriver.ReleaseKeys();
    for (const auto& [uKey, iHeld] : s_mHeld)
        RunKeysFuzzCheck(iHeld == 0);
    RunKeysFuzzCheck(s_uDowns <= oDriver.GetSteps().size());
    RunKeysFuzzCheck(iFirstUnreached != -1 || s_uDowns == oDriver.GetSteps().size());
    return 0;
}
