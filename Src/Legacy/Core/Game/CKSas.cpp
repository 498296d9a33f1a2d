/*
 * Stores a passage between two sectors and tests points against its boxes. The object only holds
 * the data: CKSector::FindSasTarget calls IsInside on each box and picks the sector.
 */
#include "Legacy/Core/Game/CKSas.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"

namespace
{
const CKTClassRegistration<CKSas> s_oSasRegistration(12, 17);
} // namespace

bool CKSas::IsInside(const float (&a_rBox)[6], const KV3d& a_rPoint)
{
    // Maxima come first in the box, so x is checked against elements 3 and 0. With {4, 4, 4, 0, 0,
    // 0}, x = 4 is inside and x = 4.1 is not.
    return a_rBox[3] <= a_rPoint.x && a_rPoint.x <= a_rBox[0] && a_rBox[4] <= a_rPoint.y && a_rPoint.y <= a_rBox[1]
           && a_rBox[5] <= a_rPoint.z && a_rPoint.z <= a_rBox[2];
}

int CKSas::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        if (CKYellowPages* pPages = oGetLegacyYellowPages())
            if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
                pSaving->RegisterObject(this, this);
    return 1;
}

int CKSas::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    if (a_pFile)
    {
        a_pFile->WriteValues(&m_iSectorA, 4, 1);
        a_pFile->WriteValues(&m_iSectorB, 4, 1);
        a_pFile->WriteValues(m_aBoxA, 4, 6);
        a_pFile->WriteValues(m_aBoxB, 4, 6);
    }
    return 1;
}

int CKSas::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    if (a_pFile)
    {
        // The order and sizes must match Save: 4 + 4 + 24 + 24 = 56 bytes.
        a_pFile->ReadValues(&m_iSectorA, 4, 1);
        a_pFile->ReadValues(&m_iSectorB, 4, 1);
        a_pFile->ReadValues(m_aBoxA, 4, 6);
        a_pFile->ReadValues(m_aBoxB, 4, 6);
    }
    return 1;
}
