/*
 * Moves a camera's view between the level record, the initial copy and the current copy. The load
 * reads the record into locals and copies them to the members once the read and the profile rows
 * have passed, so a failed load leaves the members as they were. The save writes the same values
 * in the same order. Start makes the initial view current, and KeepCurrentView does the reverse.
 */
#include "Legacy/Services/Camera/CKCamera.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Services/Camera/KCameraRecords.h"

namespace
{
const CKTClassRegistration<CKCamera> s_oCameraRegistration(CKCamera::Category, CKCamera::ClassId);
} // namespace

void CKCamera::RegisterForSave()
{
    KCameraRegisterForSave(this);
}

int CKCamera::DeclareSave(int a_iKind)
{
    (void)a_iKind;
    RegisterForSave();
    return 1;
}

int CKCamera::LoadCameraRecord(IKFile* a_pFile, int a_iKind)
{
    // Another kind has no camera record; the 1 lets LoadTrackRecord go on to its own check of the
    // kind.
    if (a_iKind != KSaveLevel)
        return 1;
    std::uint32_t uFlags = m_uFlags;
    std::uint8_t auProfiles[4] = {};
    float afDistances[5] = {m_fFar, m_fNear, m_fViewDistance, m_fSpareDistance, m_fMinClearance};
    float fInitialFov = m_fInitialFov, fFov = m_fFov;
    GfxVector3 aViews[6] = {m_vInitialEye, m_vInitialTarget, m_vInitialUp, m_vEye, m_vTarget, m_vUp};
    CKCamera* pNext = m_pNextCamera;
    KCameraReader oRead(a_pFile);
    oRead.Value(uFlags);
    for (std::uint8_t& r : auProfiles)
        oRead.Value(r);
    for (float& r : afDistances)
        oRead.Value(r);
    oRead.Value(fInitialFov).Vector(aViews[0]).Vector(aViews[1]).Vector(aViews[2]);
    oRead.Value(fFov).Vector(aViews[3]).Vector(aViews[4]).Vector(aViews[5]);
    oRead.Ref(pNext);
    if (!oRead.Ok())
        return 0;
    // Row 12 passes and row 13 fails the load, before a member has been written.
    for (const std::uint8_t u : auProfiles)
        if (u >= ProfileRows)
            return 0;
    m_uFlags = uFlags;
    for (int i = 0; i < 4; ++i)
        m_auProfiles[i] = auProfiles[i];
    m_fFar = afDistances[0];
    m_fNear = afDistances[1];
    m_fViewDistance = afDistances[2];
    m_fSpareDistance = afDistances[3];
    m_fMinClearance = afDistances[4];
    m_fInitialFov = fInitialFov;
    m_vInitialEye = aViews[0];
    m_vInitialTarget = aViews[1];
    m_vInitialUp = aViews[2];
    m_fFov = fFov;
    m_vEye = aViews[3];
    m_vTarget = aViews[4];
    m_vUp = aViews[5];
    m_pNextCamera = pNext;
    return 1;
}

void CKCamera::SaveCameraRecord(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return;
    KCameraWriter oWrite(a_pFile);
    oWrite.Value(m_uFlags);
    for (const std::uint8_t u : m_auProfiles)
        oWrite.Value(u);
    // The load fills afDistances in this order, so a change here needs the same change there.
    oWrite.Value(m_fFar).Value(m_fNear).Value(m_fViewDistance).Value(m_fSpareDistance).Value(m_fMinClearance);
    oWrite.Value(m_fInitialFov).Vector(m_vInitialEye).Vector(m_vInitialTarget).Vector(m_vInitialUp);
    oWrite.Value(m_fFov).Vector(m_vEye).Vector(m_vTarget).Vector(m_vUp);
    oWrite.Ref(m_pNextCamera);
}

int CKCamera::Save(IKFile* a_pFile, int a_iKind)
{
    SaveCameraRecord(a_pFile, a_iKind);
    return 1;
}

int CKCamera::Load(IKFile* a_pFile, int a_iKind)
{
    return LoadCameraRecord(a_pFile, a_iKind);
}

void CKCamera::Start()
{
    // Overwrites the current view: what changed in it since the last KeepCurrentView is lost.
    m_fFov = m_fInitialFov;
    m_vEye = m_vInitialEye;
    m_vTarget = m_vInitialTarget;
    m_vUp = m_vInitialUp;
}

void CKCamera::KeepCurrentView()
{
    m_fInitialFov = m_fFov;
    m_vInitialEye = m_vEye;
    m_vInitialTarget = m_vTarget;
    m_vInitialUp = m_vUp;
}
