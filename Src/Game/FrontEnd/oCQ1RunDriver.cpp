/*
 * Drives a scripted run from the command line: it presses and releases keyboard keys at chosen
 * frames and tells the frame listener's caller which frame the save mark names. Start has
 * Configure parse and check the switches, then hooks OnMainFrame to the engine. OnMainFrame looks
 * up the top game state and hands it to OnFrameDrawn, which works out the state, its time on top
 * and the frame within that time, and calls Reach for the steps that are due. m_vStepStates runs
 * parallel to m_vSteps, and m_vLoopBase to m_vTimes, so their indices must stay matched. Stop
 * unhooks the listener, lets held keys up and reports what was never reached, so the engine must
 * still exist when it runs.
 */
#include "Game/FrontEnd/oCQ1RunDriver.h"

#include "Kernel/Process/oSCommandLine.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Game/oIGameState.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Game/World/oCQ1KGameLifeCycle.h"
#include "Platform/Input/oPlatformInput.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace
{
constexpr const char* s_pQ1StepForm =
    "a step is <state>[#k]+<n>:<key>[*<m>] or +<n>:<key>[*<m>] (or, as the last step, :@<k> for a loop)";

// The virtual key of a keyboard key the platform can press; 0 for any other
// code.
std::uint32_t Q1KeyboardVirtualKey(std::uint32_t a_uCode)
{
    // The range check keeps codes that do not belong to the keyboard away from the virtual-key
    // lookup.
    if (a_uCode == 0 || a_uCode > oInputLastKeyboardKey)
        return 0;
    const std::uint32_t uVirtualKey = oInputVirtualKey(a_uCode);
    // Both translations must succeed: a key with a virtual key but no platform scancode counts as
    // no key, so such a step is refused while parsing instead of doing nothing during the run.
    return uVirtualKey != 0 && oPlatformScancodeOfVirtualKey(uVirtualKey) != 0 ? uVirtualKey : 0;
}

// Parses one step, already cut out at its commas. a_rStep is written on success alone; on failure
// a_rsWhy holds the reason, without the step number, which oParseQ1KeySteps puts in front.
bool ParseQ1KeyStep(const char* a_pText, std::size_t a_uLength, oSQ1KeyStep& a_rStep, std::string& a_rsWhy)
{
    const std::string_view sStep(a_pText, a_uLength);
    // The first colon splits the step, so a key text that itself holds a colon stays whole: "+1::"
    // asks for the key named ":". A colon at position 0 leaves no state or count and is refused.
    const std::size_t uColon = sStep.find(':');
    if (uColon == std::string_view::npos || uColon == 0)
    {
        a_rsWhy = std::string(s_pQ1StepForm);
        return false;
    }
    oSQ1KeyStep oStep;
    // A leading '+' makes the step relative to the one before it. Its mark then has no state name,
    // and its frame count is the number of frames to wait.
    if (sStep[0] == '+')
    {
        oStep.m_bAfterPrevious = true;
        oStep.m_oMark.m_sState.clear();
        if (!oParseRunCount(a_pText + 1, uColon - 1, oStep.m_oMark.m_uFrames))
        {
            a_rsWhy = std::string(s_pQ1StepForm) + ", n from 1 to " + std::to_string(oSaveFrameAtMax);
            return false;
        }
    }
    else if (!oParseFrameMark(a_pText, uColon, oStep.m_oMark))
    {
        a_rsWhy = std::string(s_pQ1StepForm) + ", k and n from 1 to " + std::to_string(oSaveFrameAtMax);
        return false;
    }
    std::string_view sKey = sStep.substr(uColon + 1);
    // "@<k>": a loop back to step k ("@" alone is the key of that name).
    if (sKey.size() > 1 && sKey[0] == '@' && sKey.find_first_not_of("0123456789", 1) == std::string_view::npos)
    {
        if (!oParseRunCount(sKey.data() + 1, sKey.size() - 1, oStep.m_uLoopTo) || oStep.m_uLoopTo > oQ1KeyStepMax)
        {
            a_rsWhy = "a loop goes back to step k, k from 1 to " + std::to_string(oQ1KeyStepMax);
            return false;
        }
        // A loop step leaves here without a key, so code that handles steps must test m_uLoopTo
        // before it uses m_uKey.
        a_rStep = std::move(oStep);
        return true;
    }
    // "<key>*<m>": the last '*' followed by digits alone, after a key name
    // ("**3" holds the key "*" three frames).
    const std::size_t uStar = sKey.rfind('*');
    // With "A*3" the key is "A" and the hold is 3 frames. A lone "*" fails uStar > 0, and "A*" has
    // no digits after the star; both are looked up whole as key names.
    if (uStar != std::string_view::npos && uStar > 0 && uStar + 1 < sKey.size() &&
        sKey.find_first_not_of("0123456789", uStar + 1) == std::string_view::npos)
    {
        if (!oParseRunCount(sKey.data() + uStar + 1, sKey.size() - uStar - 1, oStep.m_uHoldFrames))
        {
            a_rsWhy = "a key is held m frames, m from 1 to " + std::to_string(oSaveFrameAtMax);
            return false;
        }
        sKey = sKey.substr(0, uStar);
    }
    // Key names are short: a long text is no key (and is not echoed whole).
    constexpr std::size_t uKeyNameMax = 64;
    oStep.m_uKey = sKey.size() <= uKeyNameMax ? oInputKeyByName(sKey.data(), std::uint32_t(sKey.size())) : 0;
    if (Q1KeyboardVirtualKey(oStep.m_uKey) == 0)
    {
        a_rsWhy = "\"" + std::string(sKey.substr(0, uKeyNameMax)) + "\" is not the name of a key of the keyboard";
        return false;
    }
    a_rStep = std::move(oStep);
    return true;
}

// Accepts LoadingName, which stands for frames drawn inside a load and needs no class, or a
// registered class derived from oIGameState. A misspelt state is thus refused at the start instead
// of waiting for a frame that cannot come.
bool IsQ1GameStateName(const std::string& a_rsName)
{
    if (a_rsName == oCQ1RunDriver::LoadingName)
        return true;
    oIMetaClass* pClass = oFindMetaClassByName(a_rsName.c_str());
    return pClass != nullptr && pClass->IsKindOf(oIGameState::GetStaticMetaClass());
}

// Counts up and stays at the maximum. Wrapping to 0 would make old marks match again and would
// break the frame comparisons.
void Q1Count(std::uint32_t& a_ruCount)
{
    if (a_ruCount < std::numeric_limits<std::uint32_t>::max())
        ++a_ruCount;
}
} // namespace

// Splits the text at commas and checks the rules that span several steps. a_rvSteps is replaced
// after the whole text has passed, so a refusal leaves the caller's list as it was.
bool oParseQ1KeySteps(const char* a_pText, std::size_t a_uLength, std::vector<oSQ1KeyStep>& a_rvSteps,
                      std::string& a_rsWhy)
{
    if (a_pText == nullptr || a_uLength == 0)
    {
        a_rsWhy = s_pQ1StepForm;
        return false;
    }
    std::vector<oSQ1KeyStep> vSteps;
    std::size_t uBegin = 0;
    // The bound is <= so that a trailing comma gives one more, empty step, which is refused.
    // Without such a comma, uBegin ends at a_uLength + 1 and the loop stops.
    while (uBegin <= a_uLength)
    {
        if (vSteps.size() == oQ1KeyStepMax)
        {
            a_rsWhy = "at most " + std::to_string(oQ1KeyStepMax) + " steps";
            return false;
        }
        const void* pComma = std::memchr(a_pText + uBegin, ',', a_uLength - uBegin);
        const std::size_t uEnd = pComma != nullptr ? std::size_t(static_cast<const char*>(pComma) - a_pText) : a_uLength;
        oSQ1KeyStep oStep;
        std::string sWhy;
        if (!ParseQ1KeyStep(a_pText + uBegin, uEnd - uBegin, oStep, sWhy))
        {
            a_rsWhy = "step " + std::to_string(vSteps.size() + 1) + ": " + sWhy;
            return false;
        }
        // A relative step needs a predecessor. Configure and OnFrameDrawn read index i - 1 for
        // such steps without a check and rely on this refusal.
        if (vSteps.empty() && oStep.m_bAfterPrevious)
        {
            a_rsWhy = "step 1: the first step names a state";
            return false;
        }
        // The check comes one step late, when another step follows a loop, which is why the
        // message gives vSteps.size(), the loop's own number.
        if (!vSteps.empty() && vSteps.back().m_uLoopTo != 0)
        {
            a_rsWhy = "step " + std::to_string(vSteps.size()) + ": a loop is the last step";
            return false;
        }
        // The step is not in the list yet, so size() is the number of steps before it. As step 3,
        // "@2" is accepted, while "@3" would loop to itself and is refused.
        if (oStep.m_uLoopTo > vSteps.size())
        {
            a_rsWhy = "step " + std::to_string(vSteps.size() + 1) + ": a loop goes back to a step before it";
            return false;
        }
        vSteps.push_back(std::move(oStep));
        uBegin = uEnd + 1;
    }
    a_rvSteps = std::move(vSteps);
    return true;
}

// Writes a step back in the form the parser reads, for use in reports. A time or hold of 1 is left
// out: the second time of state S, frame 3, key A held 4 frames gives "S#2+3:A*4".
std::string oFormatQ1KeyStep(const oSQ1KeyStep& a_rStep)
{
    std::string sText;
    if (!a_rStep.m_bAfterPrevious)
    {
        sText = a_rStep.m_oMark.m_sState;
        if (a_rStep.m_oMark.m_uTime != 1)
            sText += "#" + std::to_string(a_rStep.m_oMark.m_uTime);
    }
    sText += "+" + std::to_string(a_rStep.m_oMark.m_uFrames) + ":";
    if (a_rStep.m_uLoopTo != 0)
        return sText + "@" + std::to_string(a_rStep.m_uLoopTo);
    sText += oGetInputKeyName(a_rStep.m_uKey);
    if (a_rStep.m_uHoldFrames != 1)
        sText += "*" + std::to_string(a_rStep.m_uHoldFrames);
    return sText;
}

oCQ1RunDriver::oCQ1RunDriver()
{
    m_pfnPushKey = &oPlatformPushKeyEvent;
}

oCQ1RunDriver::~oCQ1RunDriver()
{
    // The engine's listener holds a pointer to this object, so it must be unhooked before the
    // object goes.
    Stop();
}

void oCQ1RunDriver::SetKeyPusher(oFnPushKey a_pfnPush)
{
    // Null brings back the platform's function, so m_pfnPushKey can be called without a null
    // check.
    m_pfnPushKey = a_pfnPush != nullptr ? a_pfnPush : &oPlatformPushKeyEvent;
}

void oCQ1RunDriver::Reset()
{
    m_vSteps.clear();
    m_vStepStates.clear();
    // Held keys are forgotten here without a key-up event. Start calls Stop first, which sends
    // those events while the list still exists.
    m_vHeld.clear();
    m_vTimes.clear();
    m_oMark = oSFrameMark();
    m_bHasMark = m_bMarkReached = m_bMarkGivenUp = false;
    m_uMarkAbsentFrames = 0;
    m_sKeys.clear();
    m_sSaveFrameAt.clear();
    m_vLoopBase.clear();
    m_uLoopPasses = 0;
    m_uFrame = 0;
    m_pLastTop = nullptr;
    m_uLastDepth = 0;
    m_sLastTop.clear();
    m_uTopFrames = m_uTopTime = 0;
    m_bLastInsideLoad = false;
    m_uLoadingTimes = m_uLoadingFrames = 0;
}

// Resets the driver, then stores the new script after both switches have been checked, so a
// refusal leaves it empty rather than half configured. Either text may be null.
bool oCQ1RunDriver::Configure(const char* a_pKeys, const char* a_pSaveFrameAt, std::string& a_rsWhy)
{
    Reset();
    std::vector<oSQ1KeyStep> vSteps;
    if (a_pKeys != nullptr)
    {
        std::string sWhy;
        if (!oParseQ1KeySteps(a_pKeys, std::strlen(a_pKeys), vSteps, sWhy))
        {
            a_rsWhy = "-keys= is refused: " + sWhy;
            return false;
        }
        for (std::size_t i = 0; i < vSteps.size(); ++i)
            if (!vSteps[i].m_bAfterPrevious && !IsQ1GameStateName(vSteps[i].m_oMark.m_sState))
            {
                a_rsWhy = "-keys= is refused: step " + std::to_string(i + 1) + ": " + vSteps[i].m_oMark.m_sState +
                          " is not a game state (a game-state class or " + LoadingName + ")";
                return false;
            }
    }
    oSFrameMark oMark;
    std::uint32_t uFrame = 0;
    // A plain frame number also fits this switch. oParseSaveFrameAt recognises it, and then no
    // state mark is set here.
    const bool bMark = a_pSaveFrameAt != nullptr && !oParseSaveFrameAt(a_pSaveFrameAt, uFrame) &&
                       oParseFrameMark(a_pSaveFrameAt, std::strlen(a_pSaveFrameAt), oMark);
    if (bMark && !IsQ1GameStateName(oMark.m_sState))
    {
        a_rsWhy = "-saveframeat= is refused: " + oMark.m_sState + " is not a game state (a game-state class or " +
                  LoadingName + ")";
        return false;
    }
    m_vSteps = std::move(vSteps);
    m_vStepStates.resize(m_vSteps.size());
    for (std::size_t i = 0; i < m_vSteps.size(); ++i)
    {
        // A relative step takes over the kind of frame its predecessor counts, back to the last
        // step that names a state. After a LoadingName step, "+3" waits for three load frames;
        // after another state, for three frames outside loads.
        m_vStepStates[i].m_bCountsLoadFrames =
            m_vSteps[i].m_bAfterPrevious ? m_vStepStates[i - 1].m_bCountsLoadFrames
                                         : m_vSteps[i].m_oMark.m_sState == LoadingName;
        // One entry for each distinct name, however many steps use it. OnFrameDrawn counts the
        // times on top for states found in this list and ignores the others.
        if (!m_vSteps[i].m_bAfterPrevious && FindTimes(m_vSteps[i].m_oMark.m_sState.c_str()) == nullptr)
            m_vTimes.push_back({m_vSteps[i].m_oMark.m_sState, 0});
    }
    if (bMark)
    {
        m_oMark = oMark;
        m_bHasMark = true;
        if (FindTimes(oMark.m_sState.c_str()) == nullptr)
            m_vTimes.push_back({oMark.m_sState, 0});
    }
    // A loop back to the first step counts its first pass from the start.
    if (!m_vSteps.empty() && m_vSteps.back().m_uLoopTo == 1)
        m_vLoopBase.assign(m_vTimes.size(), 0);
    if (a_pKeys != nullptr)
        m_sKeys = a_pKeys;
    if (bMark)
        m_sSaveFrameAt = a_pSaveFrameAt;
    return true;
}

std::uint32_t* oCQ1RunDriver::FindTimes(const char* a_pState)
{
    for (oSStateTimes& rTimes : m_vTimes)
        if (rTimes.m_sState == a_pState)
            return &rTimes.m_uTimes;
    return nullptr;
}

// Marks a step as reached on the current frame and carries it out: a loop step rewinds its range,
// another step presses its key and books the release.
void oCQ1RunDriver::Reach(std::size_t a_uStep)
{
    oSStepState& rState = m_vStepStates[a_uStep];
    rState.m_bReached = true;
    rState.m_uReachedFrame = m_uFrame;
    const std::uint32_t uLoopTo = m_vSteps.empty() ? 0 : m_vSteps.back().m_uLoopTo;
    // The step before the loop's range begins its first pass.
    if (uLoopTo > 1 && a_uStep + 2 == uLoopTo && m_vLoopBase.empty())
        for (const oSStateTimes& rTimes : m_vTimes)
            m_vLoopBase.push_back(rTimes.m_uTimes);
    // A pass's figures are sampled where its first step is reached: the same
    // point of the loop each time.
    if (uLoopTo != 0 && a_uStep + 1 == uLoopTo)
        m_oFigures.OnPassStart();
    if (m_vSteps[a_uStep].m_uLoopTo != 0)
    {
        Loop(a_uStep);
        return;
    }
    const std::uint32_t uVirtualKey = Q1KeyboardVirtualKey(m_vSteps[a_uStep].m_uKey);
    m_pfnPushKey(uVirtualKey, true);
    // The key is down for the updates of the next m frames.
    const std::uint32_t uHold = m_vSteps[a_uStep].m_uHoldFrames;
    // A key pressed at frame 10 with a hold of 3 comes up at frame 13. The sum is held at the
    // maximum, since a wrapped value would release the key on the next frame.
    const std::uint32_t uRelease =
        m_uFrame <= std::numeric_limits<std::uint32_t>::max() - uHold ? m_uFrame + uHold : std::numeric_limits<std::uint32_t>::max();
    m_vHeld.push_back({uVirtualKey, uRelease});
}

// Makes the range from step k to the loop step itself wait again. As the loop is the last step,
// OnFrameDrawn's pass over the steps ends right after, and the range is looked at again from the
// next frame.
void oCQ1RunDriver::Loop(std::size_t a_uLoopStep)
{
    Q1Count(m_uLoopPasses);
    const std::size_t uFirst = m_vSteps[a_uLoopStep].m_uLoopTo - 1;
    // The states' times of this pass's start: the base when step k - 1 was
    // reached out of its mark's order (never, in a script that reads in
    // order) are the times now.
    if (m_vLoopBase.size() != m_vTimes.size())
    {
        m_vLoopBase.clear();
        for (const oSStateTimes& rTimes : m_vTimes)
            m_vLoopBase.push_back(rTimes.m_uTimes);
    }
    for (std::size_t i = uFirst; i <= a_uLoopStep; ++i)
    {
        oSStepState& rState = m_vStepStates[i];
        rState.m_bReached = false;
        rState.m_uCounted = 0;
        rState.m_uReachedFrame = 0;
        rState.m_uTimeOffset = 0;
        if (m_vSteps[i].m_bAfterPrevious)
            continue;
        // Times on top keep growing over the run while the script's numbers stay fixed, so the
        // offset moves them on. With a base of 1 and 2 times so far, the offset is 1, and a step
        // written for time 2 now matches time 3. The min keeps the unsigned difference from going
        // below 0.
        for (std::size_t t = 0; t < m_vTimes.size(); ++t)
            if (m_vTimes[t].m_sState == m_vSteps[i].m_oMark.m_sState)
                rState.m_uTimeOffset = m_vTimes[t].m_uTimes - std::min(m_vTimes[t].m_uTimes, m_vLoopBase[t]);
    }
    // The range's first step, when it counts from the previous one, counts
    // from this frame.
    if (uFirst > 0)
        m_vStepStates[uFirst - 1].m_uReachedFrame = m_uFrame;
}

// Takes one drawn frame and returns true on the one frame the save mark names, false otherwise.
// Keys due on that frame have already been pushed by then.
bool oCQ1RunDriver::OnFrameDrawn(const char* a_pTopClass, const void* a_pTop, std::uint32_t a_uDepth, bool a_bInsideLoad)
{
    if (!IsDriving())
        return false;
    Q1Count(m_uFrame);
    // Which state's frame this is, and of which of its times.
    const char* pSubject = nullptr;
    std::uint32_t uTime = 0;
    std::uint32_t uFrames = 0;
    if (a_bInsideLoad)
    {
        // Load frames in a row form one load. A frame outside a load in between starts a new time
        // and counts its frames from 1 again.
        if (!m_bLastInsideLoad)
        {
            Q1Count(m_uLoadingTimes);
            m_uLoadingFrames = 0;
        }
        Q1Count(m_uLoadingFrames);
        pSubject = LoadingName;
        uTime = m_uLoadingTimes;
        uFrames = m_uLoadingFrames;
    }
    else
    {
        const char* pName = a_pTop != nullptr && a_pTopClass != nullptr ? a_pTopClass : "";
        // A change of object, depth or class name starts a new time on top. Load frames do not
        // touch these fields, so a state that shows 5 frames, loads and is still on top goes on
        // with frame 6 of the same time.
        if (a_pTop != m_pLastTop || a_uDepth != m_uLastDepth || m_sLastTop != pName)
        {
            m_pLastTop = a_pTop;
            m_uLastDepth = a_uDepth;
            m_sLastTop = pName;
            m_uTopFrames = 0;
            m_uTopTime = 0;
            if (std::uint32_t* pTimes = a_pTop != nullptr ? FindTimes(pName) : nullptr)
            {
                Q1Count(*pTimes);
                m_uTopTime = *pTimes;
            }
        }
        Q1Count(m_uTopFrames);
        // A time of 0 means the script does not name this state, since counted times start at 1.
        // The frame then has no subject and cannot match a mark.
        if (m_uTopTime != 0)
        {
            pSubject = m_sLastTop.c_str();
            uTime = m_uTopTime;
            uFrames = m_uTopFrames;
        }
    }
    m_bLastInsideLoad = a_bInsideLoad;

    // Keys whose time is over come up before this frame's keys go down.
    for (std::size_t i = 0; i < m_vHeld.size();)
    {
        if (m_vHeld[i].m_uReleaseFrame <= m_uFrame)
        {
            // If a step presses the same key again on this frame, the up event has to come first,
            // or it would end the new press at once.
            m_pfnPushKey(m_vHeld[i].m_uVirtualKey, false);
            m_vHeld.erase(m_vHeld.begin() + std::ptrdiff_t(i));
        }
        else
            ++i;
    }
    const auto Matches = [&](const oSFrameMark& a_rMark, std::uint32_t a_uTimeOffset)
    {
        // The sum is made in 64 bits so that a large time plus the offset cannot wrap. Both
        // comparisons are for equality, so a mark fits a single frame of a single time and is
        // missed once that frame has passed.
        return pSubject != nullptr && a_rMark.m_sState == pSubject && std::uint64_t(a_rMark.m_uTime) + a_uTimeOffset == uTime &&
               a_rMark.m_uFrames == uFrames;
    };
    for (std::size_t i = 0; i < m_vSteps.size(); ++i)
    {
        oSStepState& rState = m_vStepStates[i];
        if (rState.m_bReached)
            continue;
        // A step that names a state does not wait for the steps before it; its own mark alone
        // decides.
        if (!m_vSteps[i].m_bAfterPrevious)
        {
            if (Matches(m_vSteps[i].m_oMark, rState.m_uTimeOffset))
                Reach(i);
            continue;
        }
        // After the previous step: its frames count from the frame after it.
        const oSStepState& rPrevious = m_vStepStates[i - 1];
        // If the previous step was reached at frame 20, "+3" counts frames 21, 22 and 23 and acts
        // at 23. The >= test skips the frame on which the previous step was reached in this same
        // pass. Frames of the other kind, inside or outside a load, are passed over without being
        // counted.
        if (!rPrevious.m_bReached || rPrevious.m_uReachedFrame >= m_uFrame || a_bInsideLoad != rState.m_bCountsLoadFrames)
            continue;
        Q1Count(rState.m_uCounted);
        if (rState.m_uCounted >= m_vSteps[i].m_oMark.m_uFrames)
            Reach(i);
    }
    // The save mark takes no loop offset: its time counts from the start of the run, however many
    // passes have gone by.
    if (m_bHasMark && !m_bMarkReached && Matches(m_oMark, 0))
    {
        m_bMarkReached = true;
        return true;
    }
    if (m_bHasMark && !m_bMarkReached && !m_bMarkGivenUp)
    {
        // A run whose mark never comes would draw until killed.
        m_uMarkAbsentFrames = pSubject != nullptr && m_oMark.m_sState == pSubject ? 0 : m_uMarkAbsentFrames + 1;
        // A frame of the mark's state sets the count back to 0, even in the wrong time, so it
        // takes an unbroken absence to end the run. The given-up flag makes the quit request
        // happen once.
        if (m_uMarkAbsentFrames > MarkAbsenceMax)
        {
            m_bMarkGivenUp = true;
            if (m_pEngine != nullptr)
                m_pEngine->RequestQuit(false);
        }
    }
    return false;
}

void oCQ1RunDriver::ReleaseKeys()
{
    for (const oSHeldKey& rHeld : m_vHeld)
        m_pfnPushKey(rHeld.m_uVirtualKey, false);
    // With the list emptied, a second call sends nothing.
    m_vHeld.clear();
}

// The index counts from 0, and -1 means that no step is waiting. Inside a loop the rewound steps
// count as unreached again.
std::int32_t oCQ1RunDriver::GetFirstUnreachedStep() const
{
    for (std::size_t i = 0; i < m_vStepStates.size(); ++i)
        if (!m_vStepStates[i].m_bReached)
            return std::int32_t(i);
    return -1;
}

// The listener's entry point; a_pDriver is the pointer Start registered. Without a game or a top
// state it still passes the frame on, with null and a depth of 0, so frame counts and key releases
// go on.
bool oCQ1RunDriver::OnMainFrame(void* a_pDriver, bool a_bInsideLoad)
{
    oCQ1RunDriver* pDriver = static_cast<oCQ1RunDriver*>(a_pDriver);
    const oIGame* pGame = pDriver->m_pEngine != nullptr ? dynamic_cast<const oIGame*>(pDriver->m_pEngine->GetGame()) : nullptr;
    const oIGameState* pTop = pGame != nullptr ? pGame->GetTopState() : nullptr;
    const oIMetaClass* pClass = pTop != nullptr ? pTop->GetMetaClass() : nullptr;
    // Load frames are left out of the figures. The frame is added before OnFrameDrawn, so a pass
    // start sampled on this frame comes after the frame's own figures.
    if (!a_bInsideLoad && pDriver->m_pEngine != nullptr)
        pDriver->m_oFigures.OnFrame(double(pDriver->m_pEngine->GetGameTime()),
                                    pDriver->m_pEngine->GetLastFrameWorkMicroseconds());
    return pDriver->OnFrameDrawn(pClass != nullptr ? pClass->GetName().GetText() : nullptr, pTop,
                                 pGame != nullptr ? pGame->GetStateCount() : 0, a_bInsideLoad);
}

// Ends any earlier run, then checks the switches. A refusal reports the fault, asks the engine to
// quit and returns with m_pEngine still null, so a later Stop does not also complain about
// unreached steps.
void oCQ1RunDriver::Start(oGlEngine& a_rEngine)
{
    Stop();
    // A look the game does not know is refused before the first frame, as
    // any other refused switch.
    const char* pLook = oGetCommandLineValue("-Look=");
    if (oParseQ1StartLook(pLook) == oEQ1StartLook::Refused)
    {
        oReportRunFault(oQ1RefusedLookLine(pLook).c_str(), oRunUsageExitCode);
        a_rEngine.RequestQuit(false);
        return;
    }
    std::string sWhy;
    if (!Configure(oGetCommandLineValue("-keys="), oGetCommandLineValue("-saveframeat="), sWhy))
    {
        oReportRunFault(sWhy.c_str(), oRunUsageExitCode);
        a_rEngine.RequestQuit(false);
        return;
    }
    if (const char* pFigures = oGetCommandLineValue("-figures="))
    {
        if (!m_oFigures.Open(pFigures, sWhy))
        {
            oReportRunFault(("-figures= is refused: " + sWhy).c_str(), oRunUsageExitCode);
            a_rEngine.RequestQuit(false);
            return;
        }
        // A script that loops has its figures taken where a pass starts, which Reach signals
        // through OnPassStart.
        if (!m_vSteps.empty() && m_vSteps.back().m_uLoopTo != 0)
            m_oFigures.TakeAtPassStarts();
    }
    if (!IsDriving())
        return;
    // Set before the listener is hooked, because OnMainFrame reads the engine through this
    // pointer.
    m_pEngine = &a_rEngine;
    a_rEngine.SetMainFrameListener(&oCQ1RunDriver::OnMainFrame, this);
}

void oCQ1RunDriver::Stop()
{
    // m_pEngine doubles as the sign of a running script, so calling Stop twice, or before a
    // successful Start, does nothing.
    if (m_pEngine == nullptr)
        return;
    m_pEngine->SetMainFrameListener(nullptr, nullptr);
    m_pEngine = nullptr;
    ReleaseKeys();
    m_oFigures.Close();
    const std::int32_t iStep = GetFirstUnreachedStep();
    // A run ends somewhere in a loop's pass.
    if (iStep >= 0 && m_uLoopPasses == 0)
    {
        const std::string sLine = "-keys=" + m_sKeys + ": step " + std::to_string(iStep + 1) + " (" +
                                  oFormatQ1KeyStep(m_vSteps[std::size_t(iStep)]) + ") was never reached";
        oReportRunFault(sLine.c_str(), oRunUsageExitCode);
    }
    // Checked apart from the keys, so one run can report both an unreached step and a missing
    // frame.
    if (m_bHasMark && !m_bMarkReached)
    {
        const std::string sLine = "-saveframeat=" + m_sSaveFrameAt + " was never reached" +
                                  (m_bMarkGivenUp ? " (its state was not on top for " + std::to_string(MarkAbsenceMax) +
                                                        " frames in a row)"
                                                  : std::string()) +
                                  ": no frame was saved";
        oReportRunFault(sLine.c_str(), oRunUsageExitCode);
    }
}
