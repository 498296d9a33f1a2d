#pragma once

#include "Common/Kernel/Math/oCVec3.h"

// Something a target computer follows: where it stands, and a call to each
// registered {user, function} when it goes away (it calls them once, and
// a user that unregisters first is not called; a user may unregister from
// inside its call). The perception components
// that find targets implement it.
class oIEntityTrackedTarget
{
public:
    using oFnRemoved = void (*)(void* a_pUser, oIEntityTrackedTarget& a_rTarget);

    virtual ~oIEntityTrackedTarget() = default;
    virtual oCVec3 GetTrackedPosition() const = 0;
    virtual void AddRemovalCallback(void* a_pUser, oFnRemoved a_pfnRemoved) = 0;
    virtual void RemoveRemovalCallback(void* a_pUser, oFnRemoved a_pfnRemoved) = 0;
};
