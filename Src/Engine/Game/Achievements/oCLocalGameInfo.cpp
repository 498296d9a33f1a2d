#include "Engine/Game/Achievements/oCLocalGameInfo.h"

#include "Kernel/Serialize/oTSerializeVector.h"
#include "Engine/Application/oCrashHandler.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Time/oSDateTime.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Game/Saves/oSaveCopies.h"

#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCLocalGameInfo, oCLocalGameInfo::ClassId, oISerializable, oEMetaRoute::Virtual)

oCLocalGameInfo& oCLocalGameInfo::operator=(const oCLocalGameInfo& a_rOther)
{
    m_vProfiles = a_rOther.m_vProfiles;
    return *this;
}

bool oCLocalGameInfo::Serialize(oISerializer& a_rSerializer)
{
    return oTSerializeVector(a_rSerializer, m_vProfiles, "m_vProfiles");
}

oCUserProfile& oCLocalGameInfo::AddProfile()
{
    return *m_vProfiles.InsertDefault(m_vProfiles.Count(), 1);
}

void oCLocalGameInfo::AddProfiles(std::uint32_t a_uCount)
{
    if (a_uCount)
        m_vProfiles.InsertDefault(m_vProfiles.Count(), a_uCount);
}

oCUserProfile* oCLocalGameInfo::FindProfileOfUser(oSStringRef a_UserName)
{
    std::uint32_t uIndex = 0;
    if (!m_vProfiles.FindIf([a_UserName](const oCUserProfile& a_rProfile) { return a_rProfile.m_sUserName.Equals(a_UserName); },
                            &uIndex))
        return nullptr;
    return &m_vProfiles[uIndex];
}

namespace oLocalGameInfoDetail
{
// The global instance and what is kept beside it.
struct oSGlobalGameInfo
{
    oSGlobalGameInfo() { s_pInfo = &m_oInfo; }
    ~oSGlobalGameInfo()
    {
        m_oInfo.Clear();
        if (s_pInfo == &m_oInfo)
            s_pInfo = nullptr;
    }

    oCLocalGameInfo m_oInfo;
    std::uint32_t m_uCurrent = NoCurrentProfile;
    static inline oCLocalGameInfo* s_pInfo = nullptr;
};

oSGlobalGameInfo& oGetGlobal()
{
    static oSGlobalGameInfo s_oGlobal;
    return s_oGlobal;
}

// Built during static initialisation, so that it exists before start-up.
oSGlobalGameInfo& g_rGlobal = oGetGlobal();

// The user's name as a profile keeps it: at most the longest name kept,
// cut before a partial UTF-8 character.
oCString oCurrentUserName()
{
    oCString sName;
    if (!oAppendUserName(sName))
        return sName;
    std::uint32_t uLength = sName.Length();
    if (uLength > oCUserProfile::MaxUserNameLength)
    {
        uLength = oCUserProfile::MaxUserNameLength;
        while (uLength > 0 && (static_cast<unsigned char>(sName.GetText()[uLength]) & 0xC0) == 0x80)
            --uLength;
        sName.Truncate(uLength);
    }
    return sName;
}
} // namespace oLocalGameInfoDetail

oCLocalGameInfo* oGetLocalGameInfo()
{
    return oLocalGameInfoDetail::oSGlobalGameInfo::s_pInfo;
}

void oSetLocalGameInfo()
{
    oLocalGameInfoDetail::oSGlobalGameInfo::s_pInfo = &oLocalGameInfoDetail::oGetGlobal().m_oInfo;
}

void oClearLocalGameInfo()
{
    if (oLocalGameInfoDetail::oSGlobalGameInfo::s_pInfo == &oLocalGameInfoDetail::oGetGlobal().m_oInfo)
        oLocalGameInfoDetail::oSGlobalGameInfo::s_pInfo = nullptr;
}

oCUserProfile* oGetCurrentUserProfile()
{
    oCLocalGameInfo* pInfo = oGetLocalGameInfo();
    const std::uint32_t uIndex = oLocalGameInfoDetail::oGetGlobal().m_uCurrent;
    if (!pInfo || uIndex >= pInfo->GetProfiles().Count())
        return nullptr;
    return &pInfo->GetProfiles()[uIndex];
}

void oSetCurrentUserProfile(std::uint32_t a_uIndex)
{
    oLocalGameInfoDetail::oGetGlobal().m_uCurrent = a_uIndex;
}

std::uint32_t oGetCurrentUserProfileIndex()
{
    return oLocalGameInfoDetail::oGetGlobal().m_uCurrent;
}

const char* const oUserProfilesSaveName = "UserProfiles";

namespace oLocalGameInfoDetail
{
// The main and backup paths of the profile file saved under a_rsName.
void ProfilePaths(const oSSaveSystem& a_rSystem, const oCString& a_rsName, oCString& a_rsMain, oCString& a_rsBackup)
{
    oSSaveRecord oRecord;
    oRecord.m_sName = a_rsName;
    a_rsMain = oRecord.GetMainPath(a_rSystem);
    a_rsBackup = oRecord.GetBackupPath(a_rSystem);
}
} // namespace oLocalGameInfoDetail

oCString oGetUserProfilesSaveName(const oSSaveSystem& a_rSystem)
{
    for (std::uint32_t uTry = 1; uTry <= oMaxUserProfilesNames; ++uTry)
    {
        oCString sName(oUserProfilesSaveName);
        if (uTry > 1)
        {
            char acNumber[16];
            std::snprintf(acNumber, sizeof(acNumber), "-%u", uTry);
            sName.Append(oSStringRef(acNumber));
        }
        oCString sMain, sBackup;
        oLocalGameInfoDetail::ProfilePaths(a_rSystem, sName, sMain, sBackup);
        if (!oFolderExists(oSStringRef(sMain)) || !oFolderExists(oSStringRef(sBackup)))
            return sName;
    }
    return oCString(oUserProfilesSaveName);
}

bool oLoadUserProfiles(oSSaveSystem& a_rSystem, oCLocalGameInfo& a_rInfo)
{
    if (a_rSystem.GetCurrentOperation() != oESaveOperation::Idle)
        return false;
    // A failed read leaves its object partly read: read into a spare list.
    oCLocalGameInfo oRead;
    oSSaveRecord oRecord;
    oRecord.Setup(&oRead, oGetUserProfilesSaveName(a_rSystem), a_rSystem);
    a_rSystem.Read(&oRecord);
    if (!oRecord.m_bOk)
        return false;
    a_rInfo = oRead;
    if (&a_rInfo == &oLocalGameInfoDetail::oGetGlobal().m_oInfo)
        oSetCurrentUserProfile(NoCurrentProfile);
    return true;
}

bool oSaveUserProfiles(oSSaveSystem& a_rSystem, oCLocalGameInfo& a_rInfo)
{
    // A batch in progress would take this record along (and a delayed one
    // would be written now): the file waits for the next save instead.
    if (a_rSystem.GetCurrentOperation() != oESaveOperation::Idle)
        return false;
    oSSaveRecord oRecord;
    oRecord.Setup(&a_rInfo, oGetUserProfilesSaveName(a_rSystem), a_rSystem);
    a_rSystem.Write(&oRecord, 0.0f);
    return oRecord.m_bOk;
}

oCUserProfile& oAddCurrentUserProfile(oCLocalGameInfo& a_rInfo, std::uint32_t* a_puIndex)
{
    const oCString sUser = oLocalGameInfoDetail::oCurrentUserName();
    oCUserProfile* pProfile = a_rInfo.FindProfileOfUser(sUser);
    if (!pProfile)
    {
        pProfile = &a_rInfo.AddProfile();
        pProfile->m_sIdentifier = oCUserProfile::MakeIdentifier();
        pProfile->m_sUserName = sUser;
    }
    if (a_puIndex)
        *a_puIndex = static_cast<std::uint32_t>(pProfile - a_rInfo.GetProfiles().Data());
    return *pProfile;
}

namespace oLocalGameInfoDetail
{
// Moves the file at a_rsPath aside (oMoveSaveFileAside) and says so. True
// when no file is left at a_rsPath.
bool MoveAside(const oCString& a_rsPath, const oCString& a_rsStamp)
{
    if (!oFileExists(oSStringRef(a_rsPath)))
        return true;
    oCString sTarget;
    if (!oMoveSaveFileAside(a_rsPath, a_rsStamp, sTarget))
        return false;
    std::fprintf(stderr, "Warning: the user profiles \"%s\" cannot be read; kept as \"%s\"\n", a_rsPath.GetText(),
                 sTarget.GetText());
    return true;
}

// Both profile files present but neither readable: they are kept under
// dated names before a fresh file takes their place. False when one could
// not be moved (nothing may then be written over it).
bool SetDamagedFilesAside(const oSSaveSystem& a_rSystem)
{
    oCString sMain, sBackup;
    ProfilePaths(a_rSystem, oGetUserProfilesSaveName(a_rSystem), sMain, sBackup);
    if (!oFileExists(oSStringRef(sMain)) && !oFileExists(oSStringRef(sBackup)))
        return true;
    std::fprintf(stderr, "Warning: neither the user profiles nor their backup can be read; starting with a new profile\n");
    oSDateTime oNow;
    oNow.SetLocalNow();
    oCString sStamp;
    oFormatDateStampDefault(oNow, sStamp);
    const bool bMain = MoveAside(sMain, sStamp);
    const bool bBackup = MoveAside(sBackup, sStamp);
    return bMain && bBackup;
}
} // namespace oLocalGameInfoDetail

namespace oLocalGameInfoDetail
{
// Whether the copy at a_rsPath reads as a profile file on its own. The
// backup is read as the main file of a record named after it (its path is
// the main path of "<name>.BACKUP"), so the save system never falls back to
// the other copy here.
bool CopyReads(oSSaveSystem& a_rSystem, const oCString& a_rsRecordName)
{
    oCLocalGameInfo oRead;
    oSSaveRecord oRecord;
    oRecord.Setup(&oRead, a_rsRecordName, a_rSystem);
    a_rSystem.Read(&oRecord);
    return oRecord.m_bOk && oRecord.m_eStatus == oESaveStatus::Ok;
}

const char* CopyState(const oCString& a_rsPath)
{
    // A folder, a named pipe or a device is named as what it is.
    if (const char* pKind = oNotAFileKind(oSStringRef(a_rsPath)))
        return pKind;
    return oFileExists(oSStringRef(a_rsPath)) ? "damaged" : "missing";
}

// One copy of the profile file read and the other did not: the good copy's
// bytes replace the other (in one step), so the next damage still finds a
// copy that reads. A missing backup is left alone: a save system without
// backup copies never has one. Says what it found and did on standard error.
void RepairCopies(oSSaveSystem& a_rSystem, const oCString& a_rsName)
{
    oCString sMain, sBackup;
    ProfilePaths(a_rSystem, a_rsName, sMain, sBackup);
    oCString sBackupName(a_rsName);
    sBackupName.Append(oSStringRef(".BACKUP"));
    const bool bMainReads = CopyReads(a_rSystem, a_rsName);
    const bool bBackupThere = oFileExists(oSStringRef(sBackup)) || oFolderExists(oSStringRef(sBackup));
    if (bMainReads && !bBackupThere)
        return;
    const bool bBackupReads = bBackupThere && CopyReads(a_rSystem, sBackupName);
    if (bMainReads == bBackupReads)
        return;
    const oCString& rsGood = bMainReads ? sMain : sBackup;
    const oCString& rsBad = bMainReads ? sBackup : sMain;
    std::fprintf(stderr, "Warning: the user profiles copy \"%s\" is %s; the profiles were read from \"%s\", "
                         "which is written back over it\n",
                 rsBad.GetText(), CopyState(rsBad), rsGood.GetText());
    oCTVector<std::uint8_t> vBytes;
    if (!oReadFileBytes(rsGood.GetText(), vBytes) ||
        !oReplaceFileBytes(rsBad.GetText(), vBytes.Data(), vBytes.Count()))
        std::fprintf(stderr, "Warning: the user profiles copy \"%s\" could not be written back\n", rsBad.GetText());
}
} // namespace oLocalGameInfoDetail

bool oSetupUserProfiles(oSSaveSystem& a_rSystem)
{
    oCLocalGameInfo* pInfo = oGetLocalGameInfo();
    if (!pInfo || a_rSystem.GetCurrentOperation() != oESaveOperation::Idle || a_rSystem.HasDelayedStart() ||
        a_rSystem.GetQueuedBatchCount() != 0)
        return false;
    const oCString sName = oGetUserProfilesSaveName(a_rSystem);
    if (!sName.Equals(oSStringRef(oUserProfilesSaveName)))
    {
        oCString sMain, sBackup, sNewMain, sNewBackup;
        oLocalGameInfoDetail::ProfilePaths(a_rSystem, oCString(oUserProfilesSaveName), sMain, sBackup);
        oLocalGameInfoDetail::ProfilePaths(a_rSystem, sName, sNewMain, sNewBackup);
        std::fprintf(stderr, "Warning: the user profiles \"%s\" and their backup \"%s\" are folders; the profiles "
                             "are kept in \"%s\"\n",
                     sMain.GetText(), sBackup.GetText(), sNewMain.GetText());
    }
    const bool bLoaded = oLoadUserProfiles(a_rSystem, *pInfo);
    if (bLoaded)
        oLocalGameInfoDetail::RepairCopies(a_rSystem, sName);
    // Never write over profiles that could not be read: they may be all the
    // player has, and a later look may still recover them.
    if (!bLoaded && !oLocalGameInfoDetail::SetDamagedFilesAside(a_rSystem))
    {
        std::fprintf(stderr, "Warning: the unreadable user profiles could not be moved aside; nothing is written\n");
        return false;
    }
    std::uint32_t uIndex = 0;
    if (pInfo->GetProfiles().IsEmpty())
    {
        oAddCurrentUserProfile(*pInfo);
        oSetCurrentUserProfile(0);
        return oSaveUserProfiles(a_rSystem, *pInfo);
    }
    // The user's own profile when the file has one, else the first.
    const oCString sUser = oLocalGameInfoDetail::oCurrentUserName();
    if (const oCUserProfile* pOwn = pInfo->FindProfileOfUser(sUser))
        uIndex = static_cast<std::uint32_t>(pOwn - pInfo->GetProfiles().Data());
    oSetCurrentUserProfile(uIndex);
    return bLoaded;
}
