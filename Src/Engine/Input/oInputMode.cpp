#include "Engine/Input/oInputMode.h"

#include <algorithm>
#include <vector>

namespace
{
bool s_bInputMouseMode = true;

std::vector<oSInputModeListener>& InputModeListeners()
{
    static std::vector<oSInputModeListener> s_vListeners;
    return s_vListeners;
}
} // namespace

bool oIsInputMouseMode()
{
    return s_bInputMouseMode;
}

void oSetInputMouseMode(bool a_bMouseMode)
{
    s_bInputMouseMode = a_bMouseMode;
}

void oAddInputModeListener(const oSInputModeListener& a_rListener)
{
    InputModeListeners().push_back(a_rListener);
}

void oRemoveInputModeListener(const oSInputModeListener& a_rListener)
{
    std::vector<oSInputModeListener>& rListeners = InputModeListeners();
    auto it = std::find(rListeners.begin(), rListeners.end(), a_rListener);
    if (it != rListeners.end())
        rListeners.erase(it);
}

void oTellInputModeListeners()
{
    // A copy: a listener may add or remove listeners (itself or others, and
    // destroy them) while told; one removed before its turn is not called.
    const std::vector<oSInputModeListener> vListeners = InputModeListeners();
    for (const oSInputModeListener& rListener : vListeners)
    {
        const std::vector<oSInputModeListener>& rLive = InputModeListeners();
        if (rListener.m_pfnChanged && std::find(rLive.begin(), rLive.end(), rListener) != rLive.end())
            rListener.m_pfnChanged(rListener.m_pUser, s_bInputMouseMode);
    }
}
