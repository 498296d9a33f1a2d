#pragma once

#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Threads/oSCallbackVector.h"

#include <cstdint>

class oISerializable;
class oSSaveSystem;

// Detailed result of the last operation on a save record.
enum class oESaveStatus : uint32_t
{
    Ok = 0,              // succeeded (also while the operation runs)
    Pending = 1,         // read: queued behind a delayed batch, not run yet (ok is false)
    BackupOpened = 2,    // a read fell back to the backup file (ok tells whether it parsed)
    Missing = 3,         // read: the main file does not exist
    Unreadable = 4,      // read: the file could not be opened or read
    Invalid = 5,         // read: empty, or not a valid save image
    Rejected = 6,        // read: the validate function refused the data
    BackupNotWritten = 8, // write: the backup file could not be written
    NotWritten = 9,      // write: the main file could not be written, or the object not serialised
    NotDeleted = 11,     // delete: the file did not exist or could not be deleted
    None = 12,           // no operation yet
};

// Accepts or refuses the data of a parsed save (the object and the header
// flags of its image).
using oFnValidateSave = bool (*)(oISerializable* a_pObject, const oCTVector<oSObjectFileFlag>& a_rvFlags);

// One save: the object it keeps and the files that hold it. The main file is
// <save folder><prefix><name>".ob", the backup the same path ending in
// ".BACKUP.ob". The save system fills the image and the results; the notice
// lists are called with the record, the result lists with a Boolean. Main
// thread only. Address-bound while a batch of the save system holds it.
struct oSSaveRecord
{
    oSSaveRecord() = default;
    oSSaveRecord(const oSSaveRecord&) = delete;
    oSSaveRecord& operator=(const oSSaveRecord&) = delete;

    // Keeps the object and the name, empties the prefix, creates every
    // missing folder of the main path and sets ok to whether the main file
    // exists. The object is not owned.
    void Setup(oISerializable* a_pObject, const oCString& a_rsName, const oSSaveSystem& a_rSystem);
    // Empties the name and the prefix and drops the object.
    void Reset();

    // The two paths under a_rSystem's save folder.
    oCString GetMainPath(const oSSaveSystem& a_rSystem) const;
    oCString GetBackupPath(const oSSaveSystem& a_rSystem) const;

    oCString m_sPrefix;
    oCString m_sName;
    oCMemoryBinaryStream m_oImage;
    oISerializable* m_pObject = nullptr;
    bool m_bOk = false;
    oESaveStatus m_eStatus = oESaveStatus::None;
    oSCallbackVector m_vBeforeRead;     // (record) a read batch reset it
    oSCallbackVector m_vAfterSerialise; // (record) its object was serialised for a write
    oSCallbackVector m_vBeforeDelete;   // (record) a delete batch reset it
    oSCallbackVector m_vReadDone;       // (bool) its read finished with this result
    oSCallbackVector m_vWriteDone;      // (bool) the write batch finished with this result
    oSCallbackVector m_vDeleteDone;     // (bool) its file existed and was deleted
    oCTVector<oSObjectFileFlag> m_vHeaderFlags;
    oFnValidateSave m_pfnValidate = nullptr;
    // Set when files that did not read could not be moved aside
    // (oTendSaveCopies): a write of the record then fails (status 9) rather
    // than replace what may be all the player has.
    bool m_bWriteHeld = false;
};

// The name the rest of the engine knows the record by.
using oSGameSaveData = oSSaveRecord;
