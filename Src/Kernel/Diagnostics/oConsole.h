#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Text/oSStringRef.h"

#include <cstdint>
#include <cstdio>

// Colour text output on the process's console (standard output).
//
// Two colour stacks (foreground and background, 20 entries each) decide the
// text attribute; their top entries are applied before each print, and only
// when they changed since the last print. A colour channel counts when it is
// above 0.5; alpha selects the bright variant. On a terminal the attribute
// is written as ANSI escape sequences, otherwise the text goes out plain.
//
// Printing holds one process-wide lock for the whole print, so lines of
// several threads never mix. The stacks themselves are not locked: code that
// pushes colours outside oConsolePrintColored does so on one thread.

void oConsolePushColors(const oCColor& a_rForeground, const oCColor& a_rBackground);
void oConsolePopColors();
void oConsolePushForeground(const oCColor& a_rColor);
void oConsolePopForeground();
void oConsolePushBackground(const oCColor& a_rColor);
void oConsolePopBackground();
// Overwrite the top entry.
void oConsoleSetForeground(const oCColor& a_rColor);
void oConsoleSetBackground(const oCColor& a_rColor);

// Applies the two top colours unless they equal the last applied pair.
void oConsoleApplyColors();
// Prints the text ("%s") with the current colours under the console lock; returns 0.
int oConsolePrint(const char* a_pcText);
// Prints the text in the given foreground colour; the colour is popped again
// afterwards but not applied back: the next print applies what is on top.
int oConsolePrintColored(const oCColor& a_rForeground, const char* a_pcText);

// The console text attribute of a colour pair: foreground blue 0x1, green
// 0x2, red 0x4, intensity (alpha) 0x8; the background the same shifted by 4.
uint16_t oConsoleColorsToAttribute(const oCColor& a_rForeground, const oCColor& a_rBackground);
// The ANSI text of one of the eight opaque pure colours ("\033[31m" for red),
// else the empty text.
oSStringRef oAnsiColorCode(const oCColor& a_rColor);

// A terminal has no window icon: false for any path. Paths that do not end,
// ignoring case, in ".ico" or ".bmp" are refused before anything else.
bool oConsoleSetIcon(const char* a_pcPath);
// A terminal's scroll-back belongs to the terminal: nothing is changed.
void oConsoleSetBufferSize(uint32_t a_uColumns, uint32_t a_uRows);
// Shows a prompt and waits for a line on the console's input (never a shell
// command). Returns false when the input is closed.
bool oConsolePause();

// Where the console writes and reads. a_eColors: automatic (escapes only when
// the output is a terminal), always or never. Null streams restore the
// standard ones. Resets the last applied pair, so the next print applies
// the current colours.
enum class oEConsoleColors
{
    Automatic,
    Always,
    Never,
};
void oConsoleSetStreams(FILE* a_pOutput, FILE* a_pInput, oEConsoleColors a_eColors = oEConsoleColors::Automatic);
