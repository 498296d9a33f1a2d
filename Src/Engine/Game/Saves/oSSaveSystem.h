#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Threads/oCCriticalSection.h"
#include "Kernel/Threads/oSCallbackVector.h"
#include "Engine/Game/Saves/oSSaveRecord.h"

#include <cstdint>
#include <deque>
#include <memory>

class oCResourceRef;

// Status of the current batch of one kind.
enum class oEBatchStatus : uint32_t
{
    None = 0,
    Running = 1,
    Succeeded = 2,
    Failed = 3,
};

enum class oESaveOperation : uint32_t
{
    Read = 0,
    Write = 1,
    Delete = 2,
    Idle = 3,
};

// Everything the game keeps between runs goes through the save system: it
// serialises each record's object into a checksummed save image
// (oSaveImage.h), writes it to the record's main file and then to its backup
// file, and reads it back, falling back to the backup when the main file
// cannot be used.
//
// A file is never replaced in place: each is written to a temporary file
// that is put on the disk and renamed over the old one, and the backup is
// written only after every main file of the batch was, so at any moment of a
// write the last good image is whole in one of the two files.
//
// Work comes in batches of records; one batch runs at a time. A read
// finishes within the call; writes and deletes finish within the call or,
// with a delay, on the first Update after the delay has passed. A batch
// asked for while a delayed one waits (or while earlier ones are queued
// behind it) is queued and started, in the order asked, once the batches
// before it are over: its records are serialised or read then, and its
// callbacks come after those of the batches before it. So a queued read does
// not finish within the call: until it runs, its records have ok false and
// status Pending, and only its read-done and read-finished calls report it.
// Batches are never merged: a batch asked for while one runs (from a
// record's own callbacks or a listener of its start) is queued too and
// started once the running one is over; the lists told of a batch's end are
// told once it is over, so a batch they ask for runs alone. Results come back through the records and the
// lists below, which are called with a Boolean. Main thread only; Update
// takes the system's lock while it reads and counts the delay, and leaves it
// before the batch it starts calls out.
class oSSaveSystem
{
public:
    oSSaveSystem() = default;
    oSSaveSystem(const oSSaveSystem&) = delete;
    oSSaveSystem& operator=(const oSSaveSystem&) = delete;

    // The process-wide instance, built before start-up.
    static oSSaveSystem& Get();

    // Absolute folder with a trailing separator; every save path starts with it.
    // Setting it marks it computed; a game that ends its states clears the
    // mark so that the folder is computed again before its next use.
    void SetSaveFolder(const oCString& a_rsFolder)
    {
        m_sSaveFolder = a_rsFolder;
        m_bSaveFolderComputed = true;
    }
    const oCString& GetSaveFolder() const { return m_sSaveFolder; }
    bool IsSaveFolderComputed() const { return m_bSaveFolderComputed; }
    void ClearSaveFolderComputed() { m_bSaveFolderComputed = false; }

    // Reads the records now, or once the batches before it are over (see
    // above). A record whose main file fails is read from its
    // backup; its ok tells whether either served, its status is 2 when the
    // backup was opened. The batch succeeds when every record was read from
    // one of its files, so a save recovered through its backup is reported
    // read, not missing. Each file is read into a fresh object of the
    // record's class first (CheckFile); only a file accepted whole, validate
    // function included, is read into the record's object, so a file that
    // is refused leaves the object exactly as it was.
    void Read(const oCTVector<oSSaveRecord*>& a_rvpRecords);
    void Read(oSSaveRecord* a_pRecord);
    // What a read of the record's main file (or backup) would give, with the
    // record and its object left alone: Ok when the file reads whole into a
    // fresh object of the object's class and the validate function accepts
    // it; else Missing (no file: also a folder), Unreadable, Invalid or
    // Rejected. Needs the record's object (Invalid without one).
    oESaveStatus CheckFile(const oSSaveRecord& a_rRecord, bool a_bBackup) const;
    // Serialises the records now and writes them now (delay <= 0) or once
    // the delay has passed. A record without an object is skipped and counts
    // as written.
    void Write(const oCTVector<oSSaveRecord*>& a_rvpRecords, float a_fDelay);
    void Write(oSSaveRecord* a_pRecord, float a_fDelay);
    // Write with the bytes of a packaged file instead of the record's object
    // (a default save shipped with the game): the file a_rResource names,
    // found through the resource archives, is written under the record's
    // name, main file then backup, now or after the delay. The bytes must be
    // a whole save image (oCheckSaveImage): a file that is missing, cannot
    // be read or is damaged fails the batch (status 9) before any file is
    // touched, so it never replaces a good save. The engine itself never
    // calls it.
    void WriteResource(oSSaveRecord* a_pRecord, const oCResourceRef& a_rResource, float a_fDelay);
    // Deletes the records' main and backup files now or after the delay.
    // While the main file stays (it cannot be deleted, or the main path is
    // a folder), the backup stays too and the record fails (status 11).
    void Delete(const oCTVector<oSSaveRecord*>& a_rvpRecords, float a_fDelay);
    void Delete(oSSaveRecord* a_pRecord, float a_fDelay);
    // The per-frame step: counts the delay down, starts a delayed batch
    // whose delay has passed.
    void Update(float a_fDeltaSeconds);
    // Takes a record that is about to be deleted out of the batch waiting
    // for its delay and out of the queued batches (they run without it; a
    // batch left empty still runs and tells its listeners). May be called
    // from a record's own callbacks: the running batch then passes the record
    // over from there on (the one whose callback runs is not touched after
    // it), so its owner may destroy it, or build another in its storage,
    // once it is forgotten.
    void Forget(const oSSaveRecord* a_pRecord);

    oEBatchStatus GetWriteStatus() const { return m_eWriteStatus; }
    oEBatchStatus GetReadStatus() const { return m_eReadStatus; }
    oESaveOperation GetCurrentOperation() const { return m_eOperation; }
    bool IsReadFinished() const
    {
        return m_eReadStatus == oEBatchStatus::Succeeded || m_eReadStatus == oEBatchStatus::Failed;
    }
    bool IsIdle() const { return m_eWriteStatus == oEBatchStatus::None && m_eReadStatus == oEBatchStatus::None; }
    bool HasDelayedStart() const { return m_bDelayedStart; }
    // Batches waiting behind the current one.
    uint32_t GetQueuedBatchCount() const { return static_cast<uint32_t>(m_vQueued.size()); }

    // Called with true when a batch starts (read), has been serialised
    // (write) or starts (delete).
    oSCallbackVector m_vBeforeRead;
    oSCallbackVector m_vBeforeWrite;
    oSCallbackVector m_vBeforeDelete;
    // Called with the batch result once the batch is over (the system is
    // idle again by then, so a callback may start the next batch).
    oSCallbackVector m_vReadFinished;
    oSCallbackVector m_vWriteFinished;
    oSCallbackVector m_vDeleteFinished;

private:
    // A batch asked for while another waits for its delay.
    struct oSQueuedBatch
    {
        oESaveOperation m_eOperation = oESaveOperation::Idle;
        oCTVector<oSSaveRecord*> m_vpRecords;
        std::shared_ptr<const oCResourceRef> m_pResource;
        float m_fDelay = 0.0f;
    };
    // Queues the batch when one waits or others are queued already; false
    // when it may run now.
    bool Queue(oESaveOperation a_eOperation, const oCTVector<oSSaveRecord*>& a_rvpRecords,
               const oCResourceRef* a_pResource, float a_fDelay);
    // Starts the queued batches, in order, while the system is idle. This
    // and the Run functions below answer false when a callback destroyed the
    // system (nothing of it is read after that call).
    [[nodiscard]] bool StartQueued();
    [[nodiscard]] bool RunRead(const oCTVector<oSSaveRecord*>& a_rvpRecords);
    [[nodiscard]] bool RunDelete(const oCTVector<oSSaveRecord*>& a_rvpRecords, float a_fDelay);
    // Write's body: each record's image from a_pResource's file when given,
    // else from the record's object.
    [[nodiscard]] bool RunWrite(const oCTVector<oSSaveRecord*>& a_rvpRecords, const oCResourceRef* a_pResource,
                                float a_fDelay);
    [[nodiscard]] bool FinishWrite(bool a_bSerialised);
    [[nodiscard]] bool RunDeletion();
    // One pass over the batch (main or backup files); keeps going after a
    // failure and answers whether every record was written.
    bool WritePass(bool a_bBackup);
    // Reads one file of the record into its object; false on any failure,
    // with the statuses set as the record's read rules say.
    bool ReadFile(oSSaveRecord& a_rRecord, bool a_bBackup);

    bool m_bDelayedStart = false;
    oCString m_sSaveFolder;
    bool m_bSaveFolderComputed = false;
    oEBatchStatus m_eWriteStatus = oEBatchStatus::None;
    oEBatchStatus m_eReadStatus = oEBatchStatus::None;
    oESaveOperation m_eOperation = oESaveOperation::Idle;
    float m_fDelay = 0.0f;
    // The running batch's records, walked while their callbacks run.
    oCTReentrantList<oSSaveRecord*> m_vpRecords;
    bool m_bBackupCopies = true;
    std::deque<oSQueuedBatch> m_vQueued;
    bool m_bStartingQueued = false;
    oCCriticalSection m_oLock;
    oCLifeAnchor m_oLife; // a callback may destroy the system
};

// Sets the process-wide save folder: the user's data folder (oGetUserFolder)
// followed by a_rsAppFolder and a separator. False when the user folder is
// not known. The folder is then checked (oCheckSaveFolderWritable), so a
// folder the saves cannot be written to is said once, at start.
bool oInitSaveSystem(const oCString& a_rsAppFolder);

// Creates the save folder when missing and writes and removes a small file
// in it; false, said on the standard error output, when that fails. The
// run's exit code is not touched: the game plays on without keeping saves.
bool oCheckSaveFolderWritable(const oSSaveSystem& a_rSystem);
