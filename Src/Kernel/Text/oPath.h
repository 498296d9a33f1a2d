#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

// Text operations on paths, for narrow and 16-bit wide text alike.
//
// Data paths are written with backslashes and the system's own paths with
// forward slashes: every operation here takes either character as a folder
// separator. Views (oSTStringRef results) point into the caller's text and
// live as long as it.

// Path characters: printable ASCII (32-126) except " * : < > ? |.
bool oIsPathChar(char a_c);
bool oIsPathChar(char16_t a_c);
// True for an empty text; false at the first character that is not a path character.
bool oIsValidPathText(oSStringRef a_sText);
bool oIsValidPathText(oSWStringRef a_sText);

// Name character classes: 2 (forbidden) outside 32-126 and for " % * < > ? |,
// 1 for the at sign, 0 otherwise.
uint32_t oGetNameCharClass(char a_c);
uint32_t oGetNameCharClass(char16_t a_c);
// Index of the first class-1 (at sign) character, -1 when none.
int32_t oFindNameMarker(oSStringRef a_sText);
int32_t oFindNameMarker(oSWStringRef a_sText);
// Index of the first class-2 (forbidden) character, -1 when none.
int32_t oFindForbiddenNameChar(oSStringRef a_sText);
int32_t oFindForbiddenNameChar(oSWStringRef a_sText);

// The part after the last separator (the whole text without one; empty when
// the text ends with a separator).
oSStringRef oGetFileNameView(oSStringRef a_sPath);
oSWStringRef oGetFileNameView(oSWStringRef a_sPath);
// From the last "." of the whole text, dot included; empty when none.
oSStringRef oPathGetExtension(oSStringRef a_sPath);
oSWStringRef oPathGetExtension(oSWStringRef a_sPath);
// From the first "." of the file-name part, dot included (c.tar.gz gives
// .tar.gz); empty when none.
oSStringRef oPathGetFileExtension(oSStringRef a_sPath);
oSWStringRef oPathGetFileExtension(oSWStringRef a_sPath);

// Starts with a separator or contains a colon (a drive).
bool oPathIsAbsolute(oSStringRef a_sPath);
bool oPathIsAbsolute(oSWStringRef a_sPath);
// Not empty and ends with a separator.
bool oPathEndsWithSeparator(oSStringRef a_sPath);
bool oPathEndsWithSeparator(oSWStringRef a_sPath);
// ".", "..", ".\" or "..\" at the start of the text, nothing else after.
bool oPathIsDotEntry(oSStringRef a_sPath);
bool oPathIsDotEntry(oSWStringRef a_sPath);

// a_sPatterns holds suffix patterns separated by semicolons ("*.png;*.tga").
// A pattern matches, ignoring ASCII case, the end of a name longer than the
// pattern counted with its asterisk; a leading asterisk is skipped. There is
// no other wildcard.
bool oPathMatchesSuffixes(oSStringRef a_sFileName, oSStringRef a_sPatterns);
bool oPathMatchesSuffixes(oSWStringRef a_sFileName, oSWStringRef a_sPatterns);

// A new string holding the file-name part without its extension.
oCTString<char> oGetFileName(oSStringRef a_sPath);
oCTString<char16_t> oGetFileName(oSWStringRef a_sPath);
// A new string holding the text up to and including the last separator
// that is not the final character; empty when there is none (a\b\ gives a\).
oCTString<char> oPathGetFolder(oSStringRef a_sPath);
oCTString<char16_t> oPathGetFolder(oSWStringRef a_sPath);
// The last folder of the path with its separator: x\a\b.txt and a\b.txt
// both give a\ ; empty when no separator follows the first character.
oCTString<char> oPathGetLastFolderName(oSStringRef a_sPath);
oCTString<char16_t> oPathGetLastFolderName(oSWStringRef a_sPath);
// A copy of the path without the file-name part's extension (a\b\c.tar.gz
// gives a\b\c).
oCTString<char> oPathRemoveExtension(oSStringRef a_sPath);
oCTString<char16_t> oPathRemoveExtension(oSWStringRef a_sPath);

// In place: every forward slash becomes a backslash.
void oPathToBackslashes(oCTString<char>& a_rsPath);
void oPathToBackslashes(oCTString<char16_t>& a_rsPath);
// In place: a text starting with a double quote loses its first and its last
// character; a lone double quote becomes empty.
void oPathUnquote(oCTString<char>& a_rsPath);
void oPathUnquote(oCTString<char16_t>& a_rsPath);
// Appends the separator unless the text already ends with one (an empty
// text receives it).
void oPathAppendSeparator(oCTString<char>& a_rsPath, char a_cSeparator = '/');
void oPathAppendSeparator(oCTString<char16_t>& a_rsPath, char16_t a_cSeparator = u'/');

// The engine's temporary folder, "$TMPDIR/Halberon/" ("/tmp" without
// TMPDIR), created when missing; ends with a separator.
oCTString<char> oGetEngineTempFolder();
// Creates a new, empty file with a unique name "tmpXXXXXX" in the engine's
// temporary folder (atomically: the name is never checked and then opened)
// and returns its path; empty when it could not be created.
oCTString<char> oMakeTempFileName();
