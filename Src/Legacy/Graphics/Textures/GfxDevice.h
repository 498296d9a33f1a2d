#pragma once

#include "Legacy/Graphics/Core/GfxEngine.h"

// The library's built-in device as far as the engine needs it to open and
// start: it keeps no pixels and draws nothing. It answers the control codes
// 0-3 (open, close, start, stop), 4 (hands over its device record and takes
// the engine's memory functions), 11 (fills the standard function table with
// entries that return 0) and 22 (its device id, 4); every other code fails.

// The device record the engine copies at open. Tests may replace its control
// function to play a refusing device; they put it back before they end.
GfxDevice* GfxDeviceGet();
int GfxDeviceControl(int a_iCode, void* a_pOut, void* a_pIn, int a_iInteger);
