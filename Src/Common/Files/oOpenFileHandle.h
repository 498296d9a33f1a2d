#pragma once

#include "Common/Files/oSFileOpenMode.h"

#include <cstdint>
#include <cstdio>

// The one routine through which the engine opens files, and the thin
// operations on the C stream it returns.

// Opens the file at a_pPath (UTF-8 engine path, see oToSystemPath) with the
// given mode. Sets *a_ppOut to null first; on success *a_ppOut is an open
// stream that the caller closes with fclose. While it is open no other open of
// the same file succeeds (exclusive sharing). A mode without a C mode string
// is refused before anything is created. Creation: New fails when the file
// exists; Existing and Any open the existing file for a reader or an appender
// (Existing fails when it is missing, Any creates it); every writer that
// starts at the beginning creates or truncates the file.
bool oOpenFileHandle(FILE** a_ppOut, const char* a_pPath, const oSFileOpenMode& a_oMode);

// Reads one line byte by byte into a_pBuffer, keeping its line feed, and
// terminates it. *a_pbAtEof is cleared first and set when the end of the file
// is met. Capacity 0: true at once, nothing touched. True for a line ending in
// a line feed, and for a last line without one. False when capacity - 1 bytes
// were stored without a line feed (the rest of the line stays unread), on a
// read error, and at the end of the file when nothing was stored.
bool oReadFileLine(FILE** a_ppFile, char* a_pBuffer, int a_iCapacity, bool* a_pbAtEof);

// The size of an open file, from its status or, when that is not available,
// by seeking to its end and back. Always true; 0 when nothing can be learnt.
bool oGetFileSize(FILE** a_ppFile, uint32_t* a_puSize);

// Seeks to offset 0; true when the seek succeeded.
bool oFileRewind(FILE* a_pFile);
// Seeks to an absolute offset; the C runtime's result (0 on success).
int oFileSeek(FILE* a_pFile, int32_t a_iOffset);
// The end-of-file flag.
bool oFileAtEnd(FILE* a_pFile);
// The position; false when it cannot be told.
bool oFileTell(FILE* a_pFile, int32_t* a_piPosition);
// The file's size less the read position (0 past the end); UINT64_MAX when
// either cannot be told (a pipe, a closed file).
uint64_t oFileBytesLeft(FILE* a_pFile);
// Writes a_uSize bytes as one block; true for size 0.
bool oFileWriteBlock(FILE* a_pFile, const void* a_pData, uint32_t a_uSize);
// Reads up to a_uSize bytes and stores the count read; false only when
// nothing was read and the file is not at its end.
bool oFileReadSome(FILE* a_pFile, void* a_pData, uint32_t a_uSize, uint32_t* a_puCount);
// Reads exactly a_uSize bytes; true when all were read. *a_pbMetEnd (when not
// null) tells whether the end of the file was met.
bool oFileReadExact(FILE* a_pFile, void* a_pData, uint32_t a_uSize, bool* a_pbMetEnd);
