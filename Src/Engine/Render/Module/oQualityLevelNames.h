#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

// The process-wide names of the render quality levels, read by index by
// settings and editor displays (which show a level as its name and its
// index). The start-up hook fills indices 0 to 4 with "Fastest", "Fast",
// "Good", "Beautiful" and "Ultra"; its stop empties the list and frees it.
// Main thread only.

// Appends a copy of the name; returns its index (the new count - 1).
uint32_t AddQualityLevelName(const oCString& a_rsName);
// The name at the index, which must be below the count (asserted).
const oCString& GetQualityLevelName(uint32_t a_uIndex);
uint32_t GetQualityLevelNameCount();

constexpr uint32_t oQualityLevelNamesHookPriority = 3000;
void oQualityLevelNamesHook(bool a_bStart);
