#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

// How a component shows a Float as text ("Float Display"; stored as a
// 32-bit integer).
enum class oSFloatDisplay : std::int32_t
{
    Raw = 0,         // "Raw"
    Ratio = 1,       // "Ratio (0.109 => 10%)"
    Int = 2,         // "Int (1.9 => 1)"
    TimeMinutes = 3, // "Time (mm:ss)"
    TimeHours = 4,   // "Time (hh:mm:ss)"
};

// Where a named-event listener listens ("Entity Event Scope"; stored as a
// 32-bit integer): its own entity, or the entity scene context.
enum class oSEntityEventListenerScope : std::int32_t
{
    Entity = 0,
    EntitySceneContext = 1,
};

// Replaces a_rsOut with the value in the mode: Raw "{0}" of the float; Ratio
// the integer part of value x 100 followed by " %"; Int the integer part;
// the times from the integer part of the value in seconds, "%02d:%02d"
// (minutes not wrapped) or "%02d:%02d:%02d". Integer parts truncate toward
// zero and saturate: NaN counts as 0, values beyond the 32-bit range as its
// ends. Any other mode is Raw.
void FormatFloat(oCString& a_rsOut, oSFloatDisplay a_eMode, float a_fValue);
// Empties the text, keeping an owned buffer for the next text.
void oEmptyKeepingBuffer(oCString& a_rsText);
