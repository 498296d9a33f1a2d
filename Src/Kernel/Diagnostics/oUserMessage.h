#pragma once

#include <cstdint>

// Messages to the user from kernel code (fatal errors, text-conversion
// errors). The application shell installs the function that shows a real
// message box; until it does, messages are written to standard error.

enum oEUserMessageKind : uint32_t
{
    oEUserMessage_Information = 0,
    oEUserMessage_Warning = 1,
    oEUserMessage_Error = 2,
    oEUserMessage_Question = 3,
};

// Shows (text, caption, kind) and returns the button chosen.
typedef int32_t (*oFnUserMessage)(const char* a_pcText, const char* a_pcCaption, oEUserMessageKind a_eKind);

// Returns the chosen button, or 0 without showing anything while message
// boxes are switched off.
int32_t oShowUserMessage(const char* a_pcText, const char* a_pcCaption, oEUserMessageKind a_eKind);

// Installs the shell's function; null restores the standard-error default.
// Returns the function installed before.
oFnUserMessage oSetUserMessageFunction(oFnUserMessage a_pfnShow);

// The process-wide switch (on for command-line runs): while it is on, no
// message is shown.
void oSetMessageBoxesDisabled(bool a_bDisabled);
bool oAreMessageBoxesDisabled();
