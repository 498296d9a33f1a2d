#pragma once

#include "Kernel/Text/oCTString.h"

// Names of saved screenshots. A requested name that is not empty is used as
// it is; otherwise the name is "<seconds since 1970 UTC>-ScreenShot_<n>.png"
// with n a process-wide counter (1 for the first generated name). The counter
// and the hand-over of each name are made under one lock, so names made at
// the same time on several threads never share a counter value.
oCString oMakeScreenshotFileName(const oCString& a_sRequested);
// Takes and releases the screenshot-name lock: once it returns, every name
// generated before the call has been handed over. Always true.
bool oWaitForScreenshotFileName();
