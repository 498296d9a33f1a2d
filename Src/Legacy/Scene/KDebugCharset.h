#pragma once

#include <cstdint>

// What the legacy debug text output uses of the graphics library's 2D
// toolkit, in its least form: recording calls (KCallRecord) that draw
// nothing.

// Sets up the shared resources of debug character sets; false when they
// cannot be made (while s_bDebugCharsetFail is set).
bool DebugCharsetOpen();
void DebugCharsetClose();
// A character set of a foreground and a background colour (never null once
// opened).
void* DebugCharsetCreate(std::uint32_t a_uForeground, std::uint32_t a_uBackground);
void DebugCharsetDestroy(void* a_pCharset);
// Draws the text quads queued during the frame and empties the queue; 1.
int DrawQueuedText();

extern bool g_bDebugCharsetFail;
