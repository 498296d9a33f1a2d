/*
 * Owns one heap object from the hook's start call to its stop call; a second start keeps the
 * existing object, and after a stop the getter answers null.
 */
#include "Engine/Input/oDirectInput.h"

#include "Kernel/Threads/oSInitHook.h"

namespace
{
oSDirectInput* s_pDirectInput = nullptr;

const oSInitHook s_oDirectInputHook(&oDirectInputHook, oDirectInputHookPriority);
} // namespace

oSDirectInput* oGetDirectInput()
{
    return s_pDirectInput;
}

void oDirectInputHook(bool a_bStart)
{
    if (a_bStart && !s_pDirectInput)
        s_pDirectInput = new oSDirectInput();
    else if (!a_bStart)
    {
        delete s_pDirectInput;
        s_pDirectInput = nullptr;
    }
}
