#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// Whole-file helpers: each opens the file through oOpenFileHandle, works and
// closes it again before returning, whatever the outcome.

// Resizes a_vBytes to the file size and reads the whole file (binary). On a
// short read the vector is cleared and false returned; an empty file gives an
// empty vector and true.
bool oReadFileBytes(const char* a_pPath, oCTVector<uint8_t>& a_vBytes);

// Creates or truncates the file and writes the block (binary); true when the
// write succeeded.
bool oWriteFileBytes(const char* a_pPath, const void* a_pData, uint32_t a_uSize);

// Writes the block (binary) to a_pPath followed by ".tmp", puts it on the
// disk and renames it over a_pPath in one step: at every moment the file is
// either the old one or the new one, whole. On failure the old file is left
// as it was and the temporary file is removed. True when the new file is in
// place.
bool oReplaceFileBytes(const char* a_pPath, const void* a_pData, uint32_t a_uSize);

// Reads the whole file (binary, so "\r\n" stays as it is) into a_sText; an
// empty file clears a_sText. False, a_sText unchanged, when the file cannot be
// read whole.
bool oReadFileText(const char* a_pPath, oCString& a_sText);

// Creates or truncates the file and writes the text in text mode ("\n" becomes
// "\r\n"); nothing is written for an empty text. True when the file could be
// opened.
bool oWriteFileText(const char* a_pPath, oSStringRef a_Text);

// Writes 16-bit text converted to UTF-8 in text mode; true when something was
// written. A text with a lone surrogate is not converted: nothing is written.
bool oWriteFileWideText(const char* a_pPath, const char16_t* a_pText);
