#include "Engine/Game/Achievements/oCLocalGameInfo.h"

#include "Common/Kernel/Serialize/oTSerializeVector.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Game/Saves/oSSaveSystem.h"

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

bool oLoadUserProfiles(oSSaveSystem& a_rSystem, oCLocalGameInfo& a_rInfo)
{
    if (a_rSystem.GetCurrentOperation() != oESaveOperation::Idle)
        return false;
    // A failed read leaves its object partly read: read into a spare list.
    oCLocalGameInfo oRead;
    oSSaveRecord oRecord;
    oRecord.Setup(&oRead, oCString(oUserProfilesSaveName), a_rSystem);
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
    oRecord.Setup(&a_rInfo, oCString(oUserProfilesSaveName), a_rSystem);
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

bool oSetupUserProfiles(oSSaveSystem& a_rSystem)
{
    oCLocalGameInfo* pInfo = oGetLocalGameInfo();
    if (!pInfo)
        return false;
    const bool bLoaded = oLoadUserProfiles(a_rSystem, *pInfo);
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
