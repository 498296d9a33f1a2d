#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oSStringRef.h"

// A marked block inside a text file: the text from a start marker to the end
// of the first end marker after it, kept up to date by tools that generate a
// part of a hand-written file.

// The text a_Text with the block set to a_Start + a_Content + a_End:
// - a_Start found: the text from it to the end of the first a_End after it is
//   replaced (only the first block when there are several);
// - a_Start not found: the block is inserted before the first a_InsertBefore
//   when that is not empty and found, else appended at the end.
// False, a_sOut unchanged, when a marker is empty, when a_Start is found
// without an a_End after it, or when the result would be longer than an
// engine string holds.
bool oBuildMarkedBlockText(oSStringRef a_Text, oSStringRef a_Start, oSStringRef a_End, oSStringRef a_Content,
                           oSStringRef a_InsertBefore, oCString& a_sOut);

// Reads the whole file, sets its block (oBuildMarkedBlockText) and writes the
// new text through a temporary file renamed over the old one, so the file is
// always either the old text or the new one, whole. The bytes around the
// block are kept as read (line ends included). An unchanged text is success
// without writing. A read-only file is made writable first when
// a_bClearReadOnly, else the call fails. False, the file untouched, when it
// cannot be read, when a marker is missing as oBuildMarkedBlockText says, or
// when it cannot be written.
bool oReplaceMarkedBlock(const char* a_pPath, oSStringRef a_Start, oSStringRef a_End, oSStringRef a_Content,
                         oSStringRef a_InsertBefore, bool a_bClearReadOnly);

// oReplaceMarkedBlock with the markers a_Tag + "Start\r\n" and a_Tag + "End\r\n".
bool oReplaceTaggedBlock(const char* a_pPath, oSStringRef a_Tag, oSStringRef a_Content, oSStringRef a_InsertBefore,
                         bool a_bClearReadOnly);
