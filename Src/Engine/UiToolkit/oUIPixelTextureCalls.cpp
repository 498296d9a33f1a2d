/*
 * Keeps a copy of the installed texture calls; installing null restores the table of null
 * pointers.
 */
#include "Engine/UiToolkit/oUIPixelTextureCalls.h"

namespace
{
oSUIPixelTextureCalls s_oUIPixelTextureCalls;
}

void oSetUIPixelTextureCalls(const oSUIPixelTextureCalls* a_pCalls)
{
    s_oUIPixelTextureCalls = a_pCalls ? *a_pCalls : oSUIPixelTextureCalls{};
}

const oSUIPixelTextureCalls& oGetUIPixelTextureCalls() { return s_oUIPixelTextureCalls; }
