#include "Engine/Input/oInputMode.h"

#include "Kernel/Containers/oCTReentrantList.h"

namespace
{
bool s_bInputMouseMode = true;

oCTReentrantList<oSInputModeListener>& InputModeListeners()
{
    static oCTReentrantList<oSInputModeListener> s_lListeners;
    return s_lListeners;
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
    InputModeListeners().Add(a_rListener);
}

void oRemoveInputModeListener(const oSInputModeListener& a_rListener)
{
    InputModeListeners().Remove(a_rListener);
}

void oTellInputModeListeners()
{
    // A listener may add or remove listeners (itself or others, and destroy
    // them) while told: one removed before its turn is not called, and one
    // added (also one removed and added again) waits for the next telling.
    // The list lives as long as the program: the walk always ends.
    (void)InputModeListeners().ForEach([](const oSInputModeListener& a_rListener) {
        const oSInputModeListener oListener = a_rListener;
        if (oListener.m_pfnChanged)
            oListener.m_pfnChanged(oListener.m_pUser, s_bInputMouseMode);
    });
}
