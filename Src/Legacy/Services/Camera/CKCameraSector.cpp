/*
 * Ties a box of the level to a camera, answers the messages that switch it, and saves and loads
 * it. One flags byte holds both the live enabled and disable-on-exit bits and their initial
 * values. Messages change the live bits; a level load overwrites them from the initial ones, while
 * a checkpoint load restores the byte as saved.
 */
#include "Legacy/Services/Camera/CKCameraSector.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Services/Camera/CKCamera.h"
#include "Legacy/Services/Camera/KCameraRecords.h"

namespace
{
const CKTClassRegistration<CKCameraSector> s_oCameraSectorRegistration(CKCameraSector::Category,
                                                                       CKCameraSector::ClassId);
} // namespace

int CKCameraSector::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    // The family sits in bits 8 to 15 and the code in the low byte: 0x0702 is family 7, code 2,
    // which clears disable-on-exit.
    if (((a_iMessage >> 8) & 0xFF) != MessageFamily)
        return 0;
    switch (a_iMessage & 0xFF)
    {
    case 0:
        SetEnabled(false);
        break;
    case 1:
        SetEnabled(true);
        break;
    case 2:
        SetDisableOnExit(false);
        break;
    case 3:
        SetDisableOnExit(true);
        break;
    default:
        break;
    }
    return 0;
}

int CKCameraSector::DeclareSave(int a_iKind)
{
    (void)a_iKind;
    KCameraRegisterForSave(this);
    return 1;
}

int CKCameraSector::Save(IKFile* a_pFile, int a_iKind)
{
    KCameraWriter oWrite(a_pFile);
    if (a_iKind == KSaveCheckpoint)
        oWrite.Value(m_uFlags);
    else if (a_iKind == KSaveLevel)
        oWrite.Value(m_uFlags)
            .Vector(m_vMin)
            .Vector(m_vMax)
            .Ref(m_pCamera)
            .Value(m_fDuration)
            .Value(m_uCurve)
            .Ref(m_pNextSector);
    return 1;
}

int CKCameraSector::Load(IKFile* a_pFile, int a_iKind)
{
    KCameraReader oRead(a_pFile);
    std::uint8_t uFlags = m_uFlags;
    if (a_iKind == KSaveCheckpoint)
    {
        if (!oRead.Value(uFlags).Ok())
            return 0;
        m_uFlags = uFlags;
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    // Reading goes into locals, so a short file leaves the members untouched.
    GfxVector3 vMin = m_vMin, vMax = m_vMax;
    CKCamera* pCamera = m_pCamera;
    float fDuration = m_fDuration;
    std::uint8_t uCurve = m_uCurve;
    CKCameraSector* pNext = m_pNextSector;
    oRead.Value(uFlags).Vector(vMin).Vector(vMax).Ref(pCamera).Value(fDuration).Value(uCurve).Ref(pNext);
    if (!oRead.Ok())
        return 0;
    m_uFlags = uFlags;
    m_vMin = vMin;
    m_vMax = vMax;
    m_pCamera = pCamera;
    m_fDuration = fDuration;
    m_uCurve = uCurve;
    m_pNextSector = pNext;
    // Live bits from the file are dropped here: flags 0x09 become 0x03, enabled and no longer
    // disabled on exit.
    ResetToInitial();
    return 1;
}

bool CKCameraSector::Contains(const GfxVector3& a_rPoint) const
{
    // A box with equal minimum and maximum on one axis contains nothing.
    return m_vMin.x < a_rPoint.x && a_rPoint.x < m_vMax.x && m_vMin.z < a_rPoint.z && a_rPoint.z < m_vMax.z &&
           m_vMin.y < a_rPoint.y && a_rPoint.y < m_vMax.y;
}
