#pragma once

#include <cstdint>

// The ini module: a reader that scans the file on every query (no cache) and
// a writer that rewrites the whole file through a temporary copy.
//
// Grammar of a line (after skipping leading characters of code <= 32):
// - "[" name "]": a section header; the name is everything between the
//   brackets, untrimmed; the rest of the line is ignored.
// - ";" or "#" first: a comment.
// - key "=" value, or key ":" value when the line has no "=": an entry; the
//   key loses trailing characters of code <= 32; the value loses leading
//   ones, ends at the first ";" or "#" outside double quotes, loses trailing
//   ones, and a value then wrapped in double quotes loses them, with \" and ""
//   inside read as one double quote.
// - anything else is ignored.
// Entries before the first header form the unnamed section (empty or null
// name). Names and keys compare without regard to case, exact length. Files
// are read in text mode through oOpenFileHandle; a line of more than 510
// characters ends reading as if the file ended there.

// Copies the value (or a_pDefault when absent) into a_pBuffer, at most
// a_iSize - 1 characters, terminated; returns the length stored. 0, nothing
// stored, when the buffer is null, a_iSize <= 0 or the key is null.
int oIniGetString(const char* a_pSection, const char* a_pKey, const char* a_pDefault, char* a_pBuffer, int a_iSize,
                  const char* a_pFile);

// The value as a decimal integer (saturated to 32 bits); a_iDefault when the
// key is null, absent or empty.
int32_t oIniGetLong(const char* a_pSection, const char* a_pKey, int32_t a_iDefault, const char* a_pFile);

// The name of the section with that index (0-based, file order; the unnamed
// section does not count); its length, or 0 and an empty buffer.
int oIniGetSection(int a_iIndex, char* a_pBuffer, int a_iSize, const char* a_pFile);

// The key of the entry with that index in the section (0-based; comments and
// lines without separator do not count); its length, or 0 and an empty buffer.
int oIniGetKey(const char* a_pSection, int a_iIndex, char* a_pBuffer, int a_iSize, const char* a_pFile);

// Writes key = value into the section: 1 on success, 0 when a file cannot be
// written (the ini file is then left as it was). A null value deletes the
// entry, a null key deletes the whole section. Writing the value the file
// already holds changes nothing. The new file is written beside the old one
// under the name with its last character replaced by '~' and then renamed
// over it, so an interrupted write never loses the settings. Lines longer
// than 510 characters are copied whole. Values are written in double quotes
// when they contain '"', '#' or ';' or begin or end with a blank; entry lines
// hold at most 510 characters (keys 508, section names 507), longer values
// are cut. Names, keys or values holding a line break are refused (0), and
// so are keys that would read back as something else (beginning or ending
// with a character of code <= 32, beginning with '[', ';' or '#', or holding
// '=') and section names holding ']'.
int oIniPutString(const char* a_pSection, const char* a_pKey, const char* a_pValue, const char* a_pFile);

// Writes the value as decimal text through oIniPutString.
int oIniPutLong(const char* a_pSection, const char* a_pKey, int32_t a_iValue, const char* a_pFile);
