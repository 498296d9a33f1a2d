#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oSSaveSystem;
struct oSSaveRecord;

// Keeping a save's two files (oSSaveRecord: the main file and its backup)
// from losing what the player has, after a read.

// Moves the file or folder at a_rsPath to "<path>.<a_rsStamp>.damaged"
// ("-2", "-3"... before ".damaged" when that name is taken, up to 100
// tries). True when nothing stands at a_rsPath any more; a_rsKeptAs is the
// new name when something was moved, else empty.
bool oMoveSaveFileAside(const oCString& a_rsPath, const oCString& a_rsStamp, oCString& a_rsKeptAs);

// What oTendSaveCopies found and did.
enum class oESaveCopies : std::uint32_t
{
    Whole = 0,      // both files read, or the main one read and there is no backup
    Missing = 1,    // neither file is there: a fresh save
    Repaired = 2,   // one file read; its bytes were written over the other
    NotRepaired = 3, // one file read; the other could not be written over
    MovedAside = 4, // neither read; what stood at the paths was moved aside
    Held = 5,       // neither read and they could not all be moved: writes are held
};

// Looks at both files of a_rRecord (through a_rSystem.CheckFile, so the
// record's object is left alone) and says on the standard error output, in
// one line naming the files, what it found and did:
// - one file reads and the other is damaged, a folder or (the main file)
//   missing: the good file's bytes replace the other in one step (a missing
//   backup is left alone: a save system without backup copies never has
//   one);
// - neither reads while something stands at one of the paths: each is moved
//   aside (oMoveSaveFileAside, stamped with the local date), so the fresh
//   save written next never replaces it; when one cannot be moved the
//   record's writes are held (m_bWriteHeld) instead.
// Nothing is said for a save whose files both read or are both missing.
// Needs the record's object; main thread, the save system idle or reading.
oESaveCopies oTendSaveCopies(const oSSaveSystem& a_rSystem, oSSaveRecord& a_rRecord);
