#pragma once

#include "Kernel/Threads/oSCallback.h"
#include "Kernel/Threads/oSCallbackVector.h"

#include <cstdint>

// Two small process-wide hand-over points. Nothing in the engine installs a
// listener on either; the game and tools may. Main thread only.

// The observed value (initially 1). Setting a different value stores it and
// calls every listener with a pointer to the new int32_t; setting the current
// value calls nobody.
int32_t oGetObservedValue();
void oSetObservedValue(int32_t a_iValue);
oSCallbackVector& oGetObservedValueListeners();

// The one-shot callback: oCallOnce calls it with the argument when one is
// set and clears it first, so a callback may set a new one.
void oSetCallOnce(const oSCallback& a_rCallback);
void oCallOnce(void* a_pArgument);
