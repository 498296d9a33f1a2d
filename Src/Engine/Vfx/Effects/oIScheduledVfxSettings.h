#pragma once

#include "Kernel/Containers/oCTVector.h"

class oIScheduledVfxRuntime;

// The settings of a scheduled effect: what makes the runtimes of its pool.
// An effect brings its pool in step with the settings it was given by
// asking them for new runtimes when they changed.
class oIScheduledVfxSettings
{
public:
    virtual ~oIScheduledVfxSettings() = default;
    // Appends new runtimes made from these settings; the caller owns them
    // (deleted through the runtime's virtual destructor).
    virtual void CreateRuntimes(oCTVector<oIScheduledVfxRuntime*>& a_rOut) const = 0;
};
