#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

// Platform-profile tests and labels for entity components. A profile mask
// has one bit per profile 0 to 15; the current profile can lie beyond.

// Whether the current platform profile's bit is set in the mask; false
// while the current profile is outside 0-15.
bool IsEnabledForCurrentProfile(std::uint16_t a_u16Mask);
// Replaces a_rsOut with the profile's label (the performance profiles'
// table: "PC Low" to "Switch Docked", then " - "); " - " outside 0-15.
void GetProfileLabel(oCString& a_rsOut, std::uint32_t a_uIndex);
