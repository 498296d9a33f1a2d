/*
 * Holds the current platform profile and tells a process-wide vector of listeners when the value
 * really changes. The new value is stored before the first callback, so a listener that asks for
 * the profile already gets the new one. The walk's position is shared state, which lets a removal
 * made inside a callback correct it.
 */
#include "Engine/World/GameObjects/Periphery/oPlatformProfile.h"

#include "Kernel/Containers/oCTVector.h"

namespace oPlatformProfileImpl
{
// The program runs under profile 1 until something chooses another.
std::uint32_t s_uCurrent = 1;
oCTVector<oSPlatformProfileListener>& Listeners()
{
    // Built on first use, so it is ready even for a listener added during another file's static
    // initialisation.
    static oCTVector<oSPlatformProfileListener> s_vListeners;
    return s_vListeners;
}
// The index of the listener being told while a change is announced, else
// -1; removals before it move it back so the walk skips nobody.
std::int64_t s_iNotifying = -1;
} // namespace oPlatformProfileImpl

std::uint32_t oGetCurrentPlatformProfile()
{
    return oPlatformProfileImpl::s_uCurrent;
}

bool oSetCurrentPlatformProfile(std::uint32_t a_uProfile)
{
    using namespace oPlatformProfileImpl;
    if (a_uProfile >= oPLATFORM_PROFILE_LIMIT)
        return false;
    if (a_uProfile == s_uCurrent)
        return true;
    s_uCurrent = a_uProfile;
    const std::int64_t iOuter = s_iNotifying;
    oCTVector<oSPlatformProfileListener>& rvListeners = Listeners();
    for (s_iNotifying = 0; s_iNotifying < static_cast<std::int64_t>(rvListeners.Count()); ++s_iNotifying)
    {
        // A copy, because the callback may add or remove listeners and so move or destroy the
        // element.
        const oSPlatformProfileListener oListener = rvListeners[static_cast<std::uint32_t>(s_iNotifying)];
        if (oListener.m_pfnChanged)
            oListener.m_pfnChanged(oListener.m_pObject);
    }
    s_iNotifying = iOuter;
    return true;
}

void oAddPlatformProfileListener(const oSPlatformProfileListener& a_rListener)
{
    oPlatformProfileImpl::Listeners().Add(a_rListener);
}

void oRemovePlatformProfileListener(const oSPlatformProfileListener& a_rListener)
{
    using namespace oPlatformProfileImpl;
    std::uint32_t uIndex = 0;
    if (!Listeners().Find(a_rListener, &uIndex))
        return;
    Listeners().RemoveAt(uIndex);
    // If B at index 1 of A, B, C removes itself, the index drops to 0 and the loop's increment
    // lands on C, now at 1.
    if (s_iNotifying >= 0 && static_cast<std::int64_t>(uIndex) <= s_iNotifying)
        --s_iNotifying;
}

std::uint32_t oGetPlatformProfileListenerCount()
{
    return oPlatformProfileImpl::Listeners().Count();
}
