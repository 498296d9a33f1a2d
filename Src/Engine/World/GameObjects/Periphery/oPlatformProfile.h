#pragma once

#include <cstdint>

// The platform profile the program runs under (0 to 31; 1 at start) and the
// process-wide list of objects told when it changes. Objects that follow the
// profile (render-settings objects) add themselves while they are registered
// and remove themselves before they go. Main thread only.

constexpr std::uint32_t oPLATFORM_PROFILE_LIMIT = 32;

// {object, member function} as a pair of pointers; compared whole.
struct oSPlatformProfileListener
{
    using oFnChanged = void (*)(void* a_pObject);
    void* m_pObject = nullptr;
    oFnChanged m_pfnChanged = nullptr;

    bool operator==(const oSPlatformProfileListener& a_rOther) const
    {
        return m_pObject == a_rOther.m_pObject && m_pfnChanged == a_rOther.m_pfnChanged;
    }
};

std::uint32_t oGetCurrentPlatformProfile();
// Refused (false, nothing changes) from oPLATFORM_PROFILE_LIMIT on. A new
// value tells every listener in the order added; a listener may remove
// itself or others while it is told (the walk skips nobody left).
bool oSetCurrentPlatformProfile(std::uint32_t a_uProfile);
// Appends the pair (a pair already listed is listed again).
void oAddPlatformProfileListener(const oSPlatformProfileListener& a_rListener);
// Removes the first equal pair; nothing when none.
void oRemovePlatformProfileListener(const oSPlatformProfileListener& a_rListener);
std::uint32_t oGetPlatformProfileListenerCount();
