#pragma once

#include <cstdio>

// Opens a file of the system (a native path) the way every reader of the
// program does: a read-only open never waits (a named pipe where a file
// should be would block the open until a writer came) and takes a regular
// file only, so a pipe, socket, device or folder is refused at once (errno
// EISDIR for a folder, EINVAL for the others). a_iFlags are open(2) flags;
// with O_WRONLY or O_RDWR the file is opened as asked (a folder is still
// refused). The descriptor is close-on-exec and blocking once open; -1 on
// failure.
//
// A developer switch: with the environment variable KORVEL_OPENED_FILES
// naming a file, every path asked for here (opened or not) is appended to
// that file, one a line, as it is asked for; the damage sweep and the
// program-run tests learn from it which files a run opens.
constexpr const char* oOpenedFilesLogVariable = "KORVEL_OPENED_FILES";
int oOpenRegularFileDescriptor(const char* a_pNativePath, int a_iFlags, int a_iMode = 0666);

// The same as a binary read-only stream ("rb"); null on failure.
FILE* oOpenRegularFileForReading(const char* a_pNativePath);
