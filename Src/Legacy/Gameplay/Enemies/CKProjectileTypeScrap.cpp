#include "Legacy/Gameplay/Enemies/CKProjectileTypeScrap.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKProjectileTypeScrap> s_oScrapRegistration(12, 77);
} // namespace

int CKProjectileTypeScrap::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        KRegisterForSave(this);
    return 1;
}

void CKProjectileTypeScrap::Launch(const KV3d& a_rStart, const KV3d& a_rDirection, float a_fSpeed, IKBaseClass* a_pExtra)
{
    ++m_uLaunches;
    m_vLastStart = a_rStart;
    m_vLastDirection = a_rDirection;
    m_fLastSpeed = a_fSpeed;
    m_pLastExtra = a_pExtra;
    KRecordCall("Scrap.Launch");
}

void CKProjectileTypeScrap::OnContact(void* a_pElement)
{
    (void)a_pElement;
    ++m_uContacts;
    KRecordCall("Scrap.OnContact");
}
