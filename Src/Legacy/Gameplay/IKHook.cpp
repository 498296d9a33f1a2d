#include "Legacy/Gameplay/IKHook.h"

#include "Legacy/Gameplay/IKGroup.h"

// The hook and group bases are abstract: their classes register with the
// hooks and groups of the legacy game.
static_assert(IKHook::ClassWord == 2 && IKBaseGroup::ClassWord == 4 && IKGroup<IKHook>::ClassWord == 382);
