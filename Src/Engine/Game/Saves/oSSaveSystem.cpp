#include "Engine/Game/Saves/oSSaveSystem.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Diagnostics/oAssertion.h"
#include "Kernel/Threads/oCScopedLock.h"
#include "Kernel/Threads/oSCallbackVector.h"
#include "Engine/Game/Saves/oCGameSave.h"
#include "Engine/Game/Saves/oSaveImage.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdio>

namespace oSaveSystemDetail
{
void* AsArgument(bool a_bValue)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(a_bValue ? 1 : 0));
}

// Calls a record's notice or result list. A callback may have the record
// forgotten and destroyed (the batch passes over it from then on), so nothing
// of the record is read after the call.
void TellRecord(oSCallbackVector& a_rList, void* a_pArgument)
{
    (void)oCallAllReentrant(a_rList, a_pArgument); // the record may have gone: nothing of it is read after
}

// The image is read first into a fresh object of the record's class, with
// the header flags, and put to the validate function: a damaged, cut or
// refused image never reaches the record's object. Ok, Invalid or Rejected.
oESaveStatus CheckImage(const oSSaveRecord& a_rRecord, oCMemoryBinaryStream& a_rImage,
                        oCTVector<oSObjectFileFlag>& a_rvFlags)
{
    oISerializable* pCopy = oCreateSerializable(a_rRecord.m_pObject->GetMetaClass());
    oESaveStatus eStatus = oESaveStatus::Ok;
    if (!pCopy || !oParseSaveImage(a_rImage, pCopy, &a_rvFlags))
        eStatus = oESaveStatus::Invalid;
    else if (a_rRecord.m_pfnValidate && !a_rRecord.m_pfnValidate(pCopy, a_rvFlags))
        eStatus = oESaveStatus::Rejected;
    oDestroySerializable(pCopy);
    return eStatus;
}

// The record's image into its object once the copy accepted it: the same
// bytes read the same way, so the object takes exactly what the copy held.
// A game save is emptied first, so nothing it held before stays beside what
// the file holds.
oESaveStatus ParseRecord(oSSaveRecord& a_rRecord)
{
    oCTVector<oSObjectFileFlag> vFlags;
    const oESaveStatus eStatus = CheckImage(a_rRecord, a_rRecord.m_oImage, vFlags);
    if (eStatus != oESaveStatus::Ok)
        return eStatus;
    if (oIsMetaKindOf<oCGameSave>(a_rRecord.m_pObject->GetMetaClass()))
        static_cast<oCGameSave*>(a_rRecord.m_pObject)->Clear();
    if (!oParseSaveImage(a_rRecord.m_oImage, a_rRecord.m_pObject, &a_rRecord.m_vHeaderFlags))
        return oESaveStatus::Invalid;
    return oESaveStatus::Ok;
}

// Built during static initialisation, so that it exists before start-up.
oSSaveSystem& g_rSaveSystem = oSSaveSystem::Get();
} // namespace oSaveSystemDetail

oSSaveSystem& oSSaveSystem::Get()
{
    static oSSaveSystem s_oSystem;
    return s_oSystem;
}

// --- Records -------------------------------------------------------------------

namespace oSaveSystemDetail
{
oCString SavePath(const oSSaveSystem& a_rSystem, const oSSaveRecord& a_rRecord, const char* a_pExtension)
{
    oCString sPath(a_rSystem.GetSaveFolder());
    sPath.Append(a_rRecord.m_sPrefix);
    sPath.Append(a_rRecord.m_sName);
    sPath.Append(oSStringRef(a_pExtension));
    return sPath;
}
} // namespace oSaveSystemDetail

oCString oSSaveRecord::GetMainPath(const oSSaveSystem& a_rSystem) const
{
    return oSaveSystemDetail::SavePath(a_rSystem, *this, ".ob");
}

oCString oSSaveRecord::GetBackupPath(const oSSaveSystem& a_rSystem) const
{
    return oSaveSystemDetail::SavePath(a_rSystem, *this, ".BACKUP.ob");
}

void oSSaveRecord::Setup(oISerializable* a_pObject, const oCString& a_rsName, const oSSaveSystem& a_rSystem)
{
    m_pObject = a_pObject;
    m_sName = a_rsName;
    m_sPrefix = oCString();
    const oCString sPath = GetMainPath(a_rSystem);
    // The folders above the file: everything up to the last separator.
    uint32_t uCut = sPath.Length();
    while (uCut > 0 && sPath.GetText()[uCut - 1] != '\\' && sPath.GetText()[uCut - 1] != '/')
        --uCut;
    if (uCut > 0)
        oCreateFolderRecursive(oSStringRef(sPath.GetText(), uCut, false, false), false);
    m_bOk = oFileExists(oSStringRef(sPath));
}

void oSSaveRecord::Reset()
{
    m_sName = oCString();
    m_sPrefix = oCString();
    m_pObject = nullptr;
}

// --- Write -----------------------------------------------------------------------

void oSSaveSystem::Write(oSSaveRecord* a_pRecord, float a_fDelay)
{
    oCTVector<oSSaveRecord*> vpRecords;
    vpRecords.Add(a_pRecord);
    Write(vpRecords, a_fDelay);
}

void oSSaveSystem::Write(const oCTVector<oSSaveRecord*>& a_rvpRecords, float a_fDelay)
{
    if (!Queue(oESaveOperation::Write, a_rvpRecords, nullptr, a_fDelay))
        (void)RunWrite(a_rvpRecords, nullptr, a_fDelay); // the call's last work
}

void oSSaveSystem::WriteResource(oSSaveRecord* a_pRecord, const oCResourceRef& a_rResource, float a_fDelay)
{
    oCTVector<oSSaveRecord*> vpRecords;
    vpRecords.Add(a_pRecord);
    if (!Queue(oESaveOperation::Write, vpRecords, &a_rResource, a_fDelay))
        (void)RunWrite(vpRecords, &a_rResource, a_fDelay); // the call's last work
}

// --- Queue -----------------------------------------------------------------------

bool oSSaveSystem::Queue(oESaveOperation a_eOperation, const oCTVector<oSSaveRecord*>& a_rvpRecords,
                         const oCResourceRef* a_pResource, float a_fDelay)
{
    // Merged into the waiting batch, the new records would be written (or
    // read over) with it, and the waiting batch's own results lost; the same
    // holds for the batch that runs (a record's callback or a listener of
    // its start asked): it is over before the new one starts.
    if (!m_bDelayedStart && m_vQueued.empty() && m_eOperation == oESaveOperation::Idle &&
        !m_vpRecords.IsWalking())
        return false;
    oSQueuedBatch oBatch;
    oBatch.m_eOperation = a_eOperation;
    for (uint32_t i = 0; i < a_rvpRecords.Count(); ++i)
        oBatch.m_vpRecords.Add(a_rvpRecords[i]);
    if (a_pResource)
        oBatch.m_pResource = std::make_shared<const oCResourceRef>(*a_pResource);
    oBatch.m_fDelay = a_fDelay;
    m_vQueued.push_back(std::move(oBatch));
    return true;
}

bool oSSaveSystem::StartQueued()
{
    // A batch started here that finishes at once comes back here: the loop
    // below goes on with the next, so the depth stays one. The batches are
    // started through the Run functions, never queued again; a batch asked
    // for by a callback meanwhile queues behind the others.
    // A batch's listener may destroy the system: the loop ends with it.
    if (m_bStartingQueued)
        return true;
    m_bStartingQueued = true;
    const oCLifeGuard oAlive(m_oLife);
    while (!m_vQueued.empty() && !m_bDelayedStart && m_eOperation == oESaveOperation::Idle)
    {
        const oSQueuedBatch oBatch = std::move(m_vQueued.front());
        m_vQueued.pop_front();
        bool bStays = true;
        if (oBatch.m_eOperation == oESaveOperation::Read)
            bStays = RunRead(oBatch.m_vpRecords);
        else if (oBatch.m_eOperation == oESaveOperation::Write)
            bStays = RunWrite(oBatch.m_vpRecords, oBatch.m_pResource.get(), oBatch.m_fDelay);
        else
            bStays = RunDelete(oBatch.m_vpRecords, oBatch.m_fDelay);
        if (!bStays || !oAlive.IsAlive())
            return false;
    }
    m_bStartingQueued = false;
    return true;
}

namespace oSaveSystemDetail
{
// The image of one record of a write batch: the packaged file's bytes, or
// the record's object serialised (nothing for a record without one).
bool FillImage(oSSaveRecord& a_rRecord, const oCResourceRef* a_pResource)
{
    if (!a_pResource)
        return !a_rRecord.m_pObject || oBuildSaveImage(a_rRecord.m_pObject, a_rRecord.m_oImage);
    oCString sPath;
    a_pResource->GetFullPath(sPath);
    return !a_pResource->IsEmpty() && oReadFileBytes(sPath.GetText(), a_rRecord.m_oImage.Bytes) &&
           oCheckSaveImage(a_rRecord.m_oImage);
}
} // namespace oSaveSystemDetail

bool oSSaveSystem::RunWrite(const oCTVector<oSSaveRecord*>& a_rvpRecords, const oCResourceRef* a_pResource,
                            float a_fDelay)
{
    const oCLifeGuard oAlive(m_oLife);
    for (uint32_t i = 0; i < a_rvpRecords.Count(); ++i)
        m_vpRecords.Add(a_rvpRecords[i]);
    m_eWriteStatus = oEBatchStatus::Running;
    m_eOperation = oESaveOperation::Write;

    // A record's callback may forget records of the batch (passed over from
    // then on), ask for batches (queued) or destroy the system.
    bool bFilled = true;
    const bool bListStays = m_vpRecords.ForEach([&](oSSaveRecord* a_pRecord) {
        a_pRecord->m_oImage.Clear();
        if (!oSaveSystemDetail::FillImage(*a_pRecord, a_pResource))
        {
            a_pRecord->m_oImage.Clear();
            bFilled = false;
            return false;
        }
        oSaveSystemDetail::TellRecord(a_pRecord->m_vAfterSerialise, a_pRecord);
        return oAlive.IsAlive();
    });
    if (!bListStays || !oAlive.IsAlive())
        return false;
    if (!bFilled)
    {
        m_eWriteStatus = oEBatchStatus::Failed;
        (void)m_vpRecords.ForEach([](oSSaveRecord* a_pRecord) { a_pRecord->m_eStatus = oESaveStatus::NotWritten; });
        return FinishWrite(false);
    }
    if (!oCallAllReentrant(m_vBeforeWrite, oSaveSystemDetail::AsArgument(true)) || !oAlive.IsAlive())
        return false;

    m_fDelay = a_fDelay;
    if (a_fDelay > 0.0f)
    {
        m_bDelayedStart = true;
        return true;
    }
    return FinishWrite(true);
}

bool oSSaveSystem::WritePass(bool a_bBackup)
{
    bool bAll = true;
    // Nothing is called out here.
    (void)m_vpRecords.ForEach([&](oSSaveRecord* a_pRecord) {
        oSSaveRecord& rRecord = *a_pRecord;
        if (rRecord.m_oImage.Bytes.Count() == 0)
            return;
        if (rRecord.m_bWriteHeld)
        {
            rRecord.m_eStatus = oESaveStatus::NotWritten;
            bAll = false;
            return;
        }
        const oCString sPath = a_bBackup ? rRecord.GetBackupPath(*this) : rRecord.GetMainPath(*this);
        if (oReplaceFileBytes(sPath.GetText(), rRecord.m_oImage.Bytes.Data(), rRecord.m_oImage.Bytes.Count()))
            rRecord.m_eStatus = oESaveStatus::Ok;
        else
        {
            rRecord.m_eStatus = a_bBackup ? oESaveStatus::BackupNotWritten : oESaveStatus::NotWritten;
            bAll = false;
        }
    });
    return bAll;
}

bool oSSaveSystem::FinishWrite(bool a_bSerialised)
{
    const oCLifeGuard oAlive(m_oLife);
    bool bResult = false;
    if (a_bSerialised)
    {
        // The backups are written only once every main file is, so a failed
        // main write leaves the last good backup alone.
        bResult = WritePass(false);
        if (bResult && m_bBackupCopies)
            bResult = WritePass(true);
    }
    // A record's callback may forget records (passed over from then on), ask
    // for batches (queued) or destroy the system.
    const bool bListStays = m_vpRecords.ForEach([&](oSSaveRecord* a_pRecord) {
        a_pRecord->m_bOk = bResult;
        oSaveSystemDetail::TellRecord(a_pRecord->m_vWriteDone, oSaveSystemDetail::AsArgument(bResult));
        return oAlive.IsAlive();
    });
    if (!bListStays || !oAlive.IsAlive())
        return false;
    m_vpRecords.Clear();
    m_eWriteStatus = oEBatchStatus::None;
    m_eOperation = oESaveOperation::Idle;
    if (!oCallAllReentrant(m_vWriteFinished, oSaveSystemDetail::AsArgument(bResult)) || !oAlive.IsAlive())
        return false;
    return StartQueued();
}

// --- Read ------------------------------------------------------------------------

void oSSaveSystem::Read(oSSaveRecord* a_pRecord)
{
    oCTVector<oSSaveRecord*> vpRecords;
    vpRecords.Add(a_pRecord);
    Read(vpRecords);
}

void oSSaveSystem::Read(const oCTVector<oSSaveRecord*>& a_rvpRecords)
{
    if (!Queue(oESaveOperation::Read, a_rvpRecords, nullptr, 0.0f))
    {
        (void)RunRead(a_rvpRecords); // the call's last work
        return;
    }
    // Until the read runs, ok must not answer for it.
    for (uint32_t i = 0; i < a_rvpRecords.Count(); ++i)
    {
        a_rvpRecords[i]->m_bOk = false;
        a_rvpRecords[i]->m_eStatus = oESaveStatus::Pending;
    }
}

bool oSSaveSystem::RunRead(const oCTVector<oSSaveRecord*>& a_rvpRecords)
{
    const oCLifeGuard oAlive(m_oLife);
    for (uint32_t i = 0; i < a_rvpRecords.Count(); ++i)
        m_vpRecords.Add(a_rvpRecords[i]);
    m_eReadStatus = oEBatchStatus::Running;
    m_eOperation = oESaveOperation::Read;
    // In both walks a record's callback may forget records (passed over from
    // then on), ask for batches (queued) or destroy the system.
    bool bListStays = m_vpRecords.ForEach([&](oSSaveRecord* a_pRecord) {
        a_pRecord->m_oImage.Clear();
        oSaveSystemDetail::TellRecord(a_pRecord->m_vBeforeRead, a_pRecord);
        return oAlive.IsAlive();
    });
    if (!bListStays || !oAlive.IsAlive())
        return false;
    if (!oCallAllReentrant(m_vBeforeRead, oSaveSystemDetail::AsArgument(true)) || !oAlive.IsAlive())
        return false;
    m_eReadStatus = oEBatchStatus::Succeeded;

    bool bAll = true;
    bListStays = m_vpRecords.ForEach([&](oSSaveRecord* a_pRecord) {
        oSSaveRecord& rRecord = *a_pRecord;
        rRecord.m_eStatus = oESaveStatus::Ok;
        bool bRead = ReadFile(rRecord, false);
        if (!bRead && m_bBackupCopies)
            bRead = ReadFile(rRecord, true);
        rRecord.m_bOk = bRead;
        bAll = bAll && bRead;
        oSaveSystemDetail::TellRecord(rRecord.m_vReadDone, oSaveSystemDetail::AsArgument(bRead));
        return oAlive.IsAlive();
    });
    if (!bListStays || !oAlive.IsAlive())
        return false;
    // A main file that failed marked the batch failed; when the backup then
    // served, the save is there and is reported so (the record's status 2
    // tells that the backup was used).
    m_eReadStatus = bAll ? oEBatchStatus::Succeeded : oEBatchStatus::Failed;
    // The batch is over before its listeners hear of it (they see its
    // status): a batch one of them asks for runs alone.
    m_vpRecords.Clear();
    m_eOperation = oESaveOperation::Idle;
    if (!oCallAllReentrant(m_vReadFinished, oSaveSystemDetail::AsArgument(bAll)) || !oAlive.IsAlive())
        return false;
    m_eReadStatus = oEBatchStatus::None;
    return StartQueued();
}

bool oSSaveSystem::ReadFile(oSSaveRecord& a_rRecord, bool a_bBackup)
{
    const oCString sPath = a_bBackup ? a_rRecord.GetBackupPath(*this) : a_rRecord.GetMainPath(*this);
    bool bRead = false;
    oESaveStatus eFailure = oESaveStatus::Ok;
    if (!oFileExists(oSStringRef(sPath)))
    {
        m_eReadStatus = oEBatchStatus::Failed;
        if (!a_bBackup)
            a_rRecord.m_eStatus = oESaveStatus::Missing;
        return false;
    }
    a_rRecord.m_oImage.Clear();
    if (!oReadFileBytes(sPath.GetText(), a_rRecord.m_oImage.Bytes))
        eFailure = oESaveStatus::Unreadable;
    else if (a_rRecord.m_oImage.Bytes.Count() == 0 || !a_rRecord.m_pObject)
        eFailure = oESaveStatus::Invalid;
    else
    {
        eFailure = oSaveSystemDetail::ParseRecord(a_rRecord);
        bRead = eFailure == oESaveStatus::Ok;
    }
    if (!bRead)
    {
        m_eReadStatus = oEBatchStatus::Failed;
        if (!a_bBackup)
            a_rRecord.m_eStatus = eFailure;
    }
    if (a_bBackup)
        a_rRecord.m_eStatus = oESaveStatus::BackupOpened;
    return bRead;
}

oESaveStatus oSSaveSystem::CheckFile(const oSSaveRecord& a_rRecord, bool a_bBackup) const
{
    const oCString sPath = a_bBackup ? a_rRecord.GetBackupPath(*this) : a_rRecord.GetMainPath(*this);
    if (!oFileExists(oSStringRef(sPath)))
        return oESaveStatus::Missing;
    oCMemoryBinaryStream oImage;
    if (!oReadFileBytes(sPath.GetText(), oImage.Bytes))
        return oESaveStatus::Unreadable;
    if (oImage.Bytes.Count() == 0 || !a_rRecord.m_pObject)
        return oESaveStatus::Invalid;
    oCTVector<oSObjectFileFlag> vFlags;
    return oSaveSystemDetail::CheckImage(a_rRecord, oImage, vFlags);
}

// --- Delete ----------------------------------------------------------------------

void oSSaveSystem::Delete(oSSaveRecord* a_pRecord, float a_fDelay)
{
    oCTVector<oSSaveRecord*> vpRecords;
    vpRecords.Add(a_pRecord);
    Delete(vpRecords, a_fDelay);
}

void oSSaveSystem::Delete(const oCTVector<oSSaveRecord*>& a_rvpRecords, float a_fDelay)
{
    if (!Queue(oESaveOperation::Delete, a_rvpRecords, nullptr, a_fDelay))
        (void)RunDelete(a_rvpRecords, a_fDelay); // the call's last work
}

bool oSSaveSystem::RunDelete(const oCTVector<oSSaveRecord*>& a_rvpRecords, float a_fDelay)
{
    const oCLifeGuard oAlive(m_oLife);
    for (uint32_t i = 0; i < a_rvpRecords.Count(); ++i)
        m_vpRecords.Add(a_rvpRecords[i]);
    // Running from the start, as a read or a write: a batch asked for from
    // the callbacks below waits for this one.
    m_eWriteStatus = oEBatchStatus::Running;
    m_eOperation = oESaveOperation::Delete;
    // A record's callback may forget records (passed over from then on), ask
    // for batches (queued) or destroy the system.
    const bool bListStays = m_vpRecords.ForEach([&](oSSaveRecord* a_pRecord) {
        a_pRecord->m_oImage.Clear();
        oSaveSystemDetail::TellRecord(a_pRecord->m_vBeforeDelete, a_pRecord);
        return oAlive.IsAlive();
    });
    if (!bListStays || !oAlive.IsAlive())
        return false;
    if (!oCallAllReentrant(m_vBeforeDelete, oSaveSystemDetail::AsArgument(true)) || !oAlive.IsAlive())
        return false;
    m_fDelay = a_fDelay;
    if (a_fDelay > 0.0f)
    {
        m_bDelayedStart = true;
        return true;
    }
    return RunDeletion();
}

bool oSSaveSystem::RunDeletion()
{
    const oCLifeGuard oAlive(m_oLife);
    m_eWriteStatus = oEBatchStatus::Succeeded;
    // A record's callback may forget records (passed over from then on), ask
    // for batches (queued) or destroy the system.
    const bool bListStays = m_vpRecords.ForEach([&](oSSaveRecord* a_pRecord) {
        oSSaveRecord& rRecord = *a_pRecord;
        rRecord.m_eStatus = oESaveStatus::Ok;
        const oCString sMain = rRecord.GetMainPath(*this);
        const oCString sBackup = rRecord.GetBackupPath(*this);
        bool bDeleted = false;
        bool bMainStays = false;
        if (oFileExists(oSStringRef(sMain)))
        {
            bDeleted = oDeleteFile(oSStringRef(sMain), false);
            if (!bDeleted)
            {
                m_eWriteStatus = oEBatchStatus::Failed;
                rRecord.m_eStatus = oESaveStatus::NotDeleted;
                bMainStays = true;
            }
        }
        else if (oPathExists(oSStringRef(sMain)))
        {
            // Something that is not a save file (a folder) stands at the
            // main path: nothing was deleted, and the backup is the save.
            m_eWriteStatus = oEBatchStatus::Failed;
            rRecord.m_eStatus = oESaveStatus::NotDeleted;
            bMainStays = true;
        }
        else
            rRecord.m_eStatus = oESaveStatus::NotDeleted;
        // The backup goes too, else the next read would bring the deleted
        // save back through it; but while the main file stays, the save
        // stays, and its backup with it.
        if (!bMainStays && oFileExists(oSStringRef(sBackup)) && !oDeleteFile(oSStringRef(sBackup), false))
        {
            m_eWriteStatus = oEBatchStatus::Failed;
            rRecord.m_eStatus = oESaveStatus::NotDeleted;
            bDeleted = false;
        }
        rRecord.m_bOk = false;
        oSaveSystemDetail::TellRecord(rRecord.m_vDeleteDone, oSaveSystemDetail::AsArgument(bDeleted));
        return oAlive.IsAlive();
    });
    if (!bListStays || !oAlive.IsAlive())
        return false;
    const bool bResult = m_eWriteStatus == oEBatchStatus::Succeeded;
    // The batch is over before its listeners hear of it, as a write's: a
    // batch one of them asks for runs alone.
    m_vpRecords.Clear();
    m_eOperation = oESaveOperation::Idle;
    m_eWriteStatus = oEBatchStatus::None;
    if (!oCallAllReentrant(m_vDeleteFinished, oSaveSystemDetail::AsArgument(bResult)) || !oAlive.IsAlive())
        return false;
    return StartQueued();
}

// --- Frame -----------------------------------------------------------------------

void oSSaveSystem::Update(float a_fDeltaSeconds)
{
    // The lock covers the delay and is left before the batch started here
    // calls out: a listener of it may destroy the system, and a held lock
    // must not go with it.
    m_oLock.Enter();
    const bool bStart = m_bDelayedStart && m_fDelay < 0.0f;
    if (bStart)
        m_bDelayedStart = false;
    else if (m_bDelayedStart)
        m_fDelay -= a_fDeltaSeconds;
    m_oLock.Leave();
    if (bStart)
        (void)(m_eOperation == oESaveOperation::Write ? FinishWrite(true) : RunDeletion()); // the call's last work
}

void oSSaveSystem::Forget(const oSSaveRecord* a_pRecord)
{
    const auto Drop = [a_pRecord](oCTVector<oSSaveRecord*>& a_rvpRecords) {
        for (uint32_t i = a_rvpRecords.Count(); i-- > 0;)
            if (a_rvpRecords[i] == a_pRecord)
                a_rvpRecords.RemoveAt(i);
    };
    // During a walk of the batch the entry is only marked: the walk passes
    // it over.
    oSSaveRecord* const pRecord = const_cast<oSSaveRecord*>(a_pRecord);
    while (m_vpRecords.Remove(pRecord))
    {
    }
    for (oSQueuedBatch& rBatch : m_vQueued)
        Drop(rBatch.m_vpRecords);
}

bool oInitSaveSystem(const oCString& a_rsAppFolder)
{
    oCString sFolder;
    if (!oGetUserFolder(sFolder))
        return false;
    sFolder.Append(a_rsAppFolder);
    sFolder.Append(oSStringRef("\\"));
    oSSaveSystem::Get().SetSaveFolder(sFolder);
    oCheckSaveFolderWritable(oSSaveSystem::Get());
    return true;
}

bool oCheckSaveFolderWritable(const oSSaveSystem& a_rSystem)
{
    const oCString& rsFolder = a_rSystem.GetSaveFolder();
    oCreateFolderRecursive(oSStringRef(rsFolder), false);
    // A file of our own written and removed again: the only sure test that
    // the saves can be written (modes, read-only mounts, a full disk).
    oCString sProbe(rsFolder);
    sProbe.Append(oSStringRef("write-check.tmp"));
    const char acByte[1] = {0};
    const bool bWritable = oWriteFileBytes(sProbe.GetText(), acByte, 1);
    oDeleteFile(oSStringRef(sProbe), false);
    if (!bWritable)
        std::fprintf(stderr, "Warning: the save folder \"%s\" cannot be written; the settings, the profile and the "
                             "saved games are not kept this run\n",
                     rsFolder.GetText());
    return bWritable;
}
