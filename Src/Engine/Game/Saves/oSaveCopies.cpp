/*
 * Checks both files of a save record through CheckFile and settles what it finds: a copy that
 * reads is written over one that does not, and when neither reads, whatever stands at the two
 * paths is renamed so that a fresh save cannot replace it. oTendSaveCopies decides and reports on
 * the standard error output, while oMoveSaveFileAside does the renaming for both outcomes. The
 * decision rests on the two check results and on whether something stands at each path. The only
 * record field set here is m_bWriteHeld, when a rename fails.
 */
#include "Engine/Game/Saves/oSaveCopies.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Time/oSDateTime.h"
#include "Engine/Game/Saves/oSSaveRecord.h"
#include "Engine/Game/Saves/oSSaveSystem.h"

#include <cstdio>

namespace
{
// Something stands at exactly this path (oPathExists matches a prefix).
bool Stands(const oCString& a_rsPath)
{
    return oFileExists(oSStringRef(a_rsPath)) || oFolderExists(oSStringRef(a_rsPath));
}
} // namespace

bool oMoveSaveFileAside(const oCString& a_rsPath, const oCString& a_rsStamp, oCString& a_rsKeptAs)
{
    // Cleared first, so the caller gets an empty name both when nothing stood at the path and when
    // every try failed.
    a_rsKeptAs = oCString();
    if (!Stands(a_rsPath))
        return true;
    // For path "a.sav" and stamp "S" the tries are "a.sav.S.damaged", "a.sav.S-2.damaged" and so
    // on up to "a.sav.S-100.damaged". A failed move goes on to the next number just as a taken
    // name does.
    for (std::uint32_t uTry = 1; uTry <= 100; ++uTry)
    {
        oCString sTarget(a_rsPath);
        sTarget.AppendChar('.');
        sTarget.Append(a_rsStamp);
        if (uTry > 1)
        {
            char acNumber[16];
            std::snprintf(acNumber, sizeof(acNumber), "-%u", uTry);
            sTarget.Append(oSStringRef(acNumber));
        }
        sTarget.Append(oSStringRef(".damaged"));
        if (Stands(sTarget))
            continue;
        if (oMoveFile(oSStringRef(a_rsPath), oSStringRef(sTarget)))
        {
            a_rsKeptAs = sTarget;
            return true;
        }
    }
    return false;
}

namespace
{
// How a file that did not read stands, for the message.
const char* FileState(const oCString& a_rsPath, oESaveStatus a_eStatus)
{
    // A folder, a named pipe or a device is named as what it is.
    if (const char* pKind = oNotAFileKind(oSStringRef(a_rsPath)))
        return pKind;
    if (a_eStatus == oESaveStatus::Missing)
        return "missing";
    if (a_eStatus == oESaveStatus::Unreadable)
        return "unreadable";
    // Invalid ends up as "damaged". Callers pass the status of a copy that did not read, so Ok is
    // not expected here.
    return a_eStatus == oESaveStatus::Rejected ? "refused (values out of range)" : "damaged";
}
} // namespace

oESaveCopies oTendSaveCopies(const oSSaveSystem& a_rSystem, oSSaveRecord& a_rRecord)
{
    // Without an object CheckFile answers Invalid for any file, and good saves would then be moved
    // aside below; so the disk is not looked at.
    if (!a_rRecord.m_pObject)
        return oESaveCopies::Whole;
    const oCString sMain = a_rRecord.GetMainPath(a_rSystem);
    const oCString sBackup = a_rRecord.GetBackupPath(a_rSystem);
    const oESaveStatus eMain = a_rSystem.CheckFile(a_rRecord, false);
    const bool bBackupStands = Stands(sBackup);
    const oESaveStatus eBackup = bBackupStands ? a_rSystem.CheckFile(a_rRecord, true) : oESaveStatus::Missing;
    const bool bMainReads = eMain == oESaveStatus::Ok;
    oSDateTime oNow;
    oNow.SetLocalNow();
    // One stamp serves both files, so a main file and a backup moved together carry the same date
    // in their names.
    oCString sStamp;
    oFormatDateStampDefault(oNow, sStamp);
    const bool bBackupReads = eBackup == oESaveStatus::Ok;
    if (bMainReads && (bBackupReads || !bBackupStands))
        return oESaveCopies::Whole;
    if (!bMainReads && !bBackupReads && !Stands(sMain) && !bBackupStands)
        return oESaveCopies::Missing;

    // Exactly one copy reads here, since two that read have returned Whole. With main Invalid and
    // backup Ok, rsGood is the backup and rsBad the main file.
    if (bMainReads || bBackupReads)
    {
        const oCString& rsGood = bMainReads ? sMain : sBackup;
        const oCString& rsBad = bMainReads ? sBackup : sMain;
        // Taken before the move below, because FileState looks at what stands at the path.
        const char* pState = FileState(rsBad, bMainReads ? eBackup : eMain);
        oCTVector<std::uint8_t> vBytes;
        // A folder, pipe or device at the bad path is moved aside first:
        // the good bytes cannot take a folder's place, and none of them is
        // ours to delete.
        oCString sKept;
        const bool bPlace = !oNotAFileKind(oSStringRef(rsBad)) ||
                            oMoveSaveFileAside(rsBad, sStamp, sKept);
        // The good copy is in memory in full before the other path is replaced, so a failed read
        // leaves an ordinary bad file as it was.
        if (bPlace && oReadFileBytes(rsGood.GetText(), vBytes) &&
            oReplaceFileBytes(rsBad.GetText(), vBytes.Data(), vBytes.Count()))
        {
            std::fprintf(stderr, "Warning: the save \"%s\" is %s; it was read from \"%s\", which is written back over it\n",
                         rsBad.GetText(), pState, rsGood.GetText());
            return oESaveCopies::Repaired;
        }
        std::fprintf(stderr, "Warning: the save \"%s\" is %s; it was read from \"%s\", which could not be written back "
                             "over it\n",
                     rsBad.GetText(), pState, rsGood.GetText());
        return oESaveCopies::NotRepaired;
    }

    // Named before it is moved: afterwards nothing stands there.
    const char* pMainState = FileState(sMain, eMain);
    oCString sMainKept, sBackupKept;
    const bool bMainMoved = oMoveSaveFileAside(sMain, sStamp, sMainKept);
    // Tried even when the first move failed. A path where nothing stands counts as moved and
    // leaves its kept name empty.
    const bool bBackupMoved = oMoveSaveFileAside(sBackup, sStamp, sBackupKept);
    if (!bMainMoved || !bBackupMoved)
    {
        // One failed move is enough to hold the writes, even if the other file was moved.
        a_rRecord.m_bWriteHeld = true;
        std::fprintf(stderr, "Warning: the save \"%s\" is %s and has no backup that reads; it could not be moved "
                             "aside, so nothing is written over it\n",
                     sMain.GetText(), pMainState);
        return oESaveCopies::Held;
    }
    // Both kept copies are named: each may be all the player has.
    const bool bBoth = sMainKept.Length() && sBackupKept.Length();
    // At least one kept name is set, as something stood at one of the paths. If that was only the
    // backup, its new name is the one printed.
    std::fprintf(stderr, "Warning: the save \"%s\" is %s and has no backup that reads; kept as \"%s\"%s%s%s, the "
                         "save starts afresh\n",
                 sMain.GetText(), pMainState, sMainKept.Length() ? sMainKept.GetText() : sBackupKept.GetText(),
                 bBoth ? " and \"" : "", bBoth ? sBackupKept.GetText() : "", bBoth ? "\"" : "");
    return oESaveCopies::MovedAside;
}
