#pragma once

#include <cstdio>

// How an open treats a file that exists or does not.
enum class oEPlatformDisposition
{
    CreateNew,    // fails when the file exists
    OpenExisting, // fails when the file is missing
    OpenAlways,   // opens the file, creating it when missing
    CreateAlways  // creates the file, truncating it when it exists
};

// Opens the file at the engine path a_pPath (see oPlatformNativePath) and
// returns a C stream on it, or null.
//
// a_pMode is a C mode string ("rt", "wb", "at+", ...); it must agree with the
// access asked. A 't' in it selects text mode: every '\n' written reaches the
// file as "\r\n", and every "\r\n" read comes back as "\n" (a lone '\r' is
// kept). Without 't' the bytes pass unchanged.
//
// The stream holds a lock on the file until it is closed with fclose: a
// read-only stream a shared one, so any number of readers, in this process
// or others, read side by side; a stream that may write an exclusive one, so
// while it is open every other open of the file through this routine fails,
// and it is refused while any reader holds the file. Opens never wait for a
// lock. A writer that replaces a file by renaming a new one over it needs no
// lock on the target: readers keep the old file's bytes. The lock is advisory
// (flock): programs that do not take it are not kept out. Folders are never
// opened, and a reader opens only a regular file: a named pipe, socket or
// device is refused at once, without waiting for a writer.
FILE* oPlatformOpenFile(const char* a_pPath, oEPlatformDisposition a_eDisposition, bool a_bRead, bool a_bWrite,
                        const char* a_pMode);

// Whether another stream (of this process or another) holds the file
// alone, so that a reader's open fails for the lock and not for the file.
bool oPlatformIsFileLocked(const char* a_pPath);

// Pushes what the stream holds to the system and asks the system to put the
// file's bytes on the disk before returning (fsync), so that a file renamed
// over another afterwards is whole after a power cut. True when both
// succeeded; a text-mode stream is only flushed.
bool oPlatformFlushToDisk(FILE* a_pFile);
