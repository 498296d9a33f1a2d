#pragma once

#include <cstdint>

// What an open does when the file exists or not.
enum class oEFileCreation : int32_t
{
    New = 0,      // the file must not exist
    Existing = 1, // readers and appenders need the file; a writer from the start creates or truncates it
    Any = 2       // the file is created when missing; a writer from the start truncates it
};

enum class oEFileAccess : int32_t
{
    Read = 0,
    Write = 1,
    Both = 2
};

// Where reading or writing starts: at the beginning, or appending at the end.
enum class oEFilePosition : int32_t
{
    Begin = 0,
    End = 1
};

// The open-mode record of oOpenFileHandle. Combinations without a C mode
// string (see oFileModeString) are refused before anything is created:
// reading a new file, reading at the end, reading an Any file alone, and
// reading and writing an existing file from its end.
struct oSFileOpenMode
{
    oEFileCreation Creation;
    oEFileAccess Access;
    oEFilePosition Position;
    bool Binary; // false: text mode, "\r\n" line ends in the file

    oSFileOpenMode(oEFileCreation a_eCreation, oEFileAccess a_eAccess, bool a_bBinary)
        : Creation(a_eCreation), Access(a_eAccess), Position(oEFilePosition::Begin), Binary(a_bBinary)
    {
    }
    oSFileOpenMode(oEFileCreation a_eCreation, oEFileAccess a_eAccess, oEFilePosition a_ePosition, bool a_bBinary)
        : Creation(a_eCreation), Access(a_eAccess), Position(a_ePosition), Binary(a_bBinary)
    {
    }
};

// {Existing, Read, Begin, binary}: the mode of the whole-file readers.
extern const oSFileOpenMode oFileModeReadBinary;

// The C mode string of a combination ("rt", "wb+", "at", ...), or null when
// the combination is not supported. Out-of-range values give null.
const char* oFileModeString(oEFileCreation a_eCreation, oEFileAccess a_eAccess, oEFilePosition a_ePosition,
                            bool a_bBinary);
// The same table as 16-bit text, for callers that build wide mode strings.
const char16_t* oFileModeStringWide(oEFileCreation a_eCreation, oEFileAccess a_eAccess, oEFilePosition a_ePosition,
                                    bool a_bBinary);
inline const char* oFileModeString(const oSFileOpenMode& a_oMode)
{
    return oFileModeString(a_oMode.Creation, a_oMode.Access, a_oMode.Position, a_oMode.Binary);
}
