#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Mechanisms/CKCrateCpnt.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCrate.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKGrpMecaCpntTorvik> s_oMecaCpntRegistration(6, 2);

bool MecaCpntReadAny(IKFile* a_pFile, IKBaseClass*& a_rpField)
{
    return KReadObjectRef(a_pFile, a_rpField);
}
} // namespace

int CKGrpMecaCpntTorvik::OnMessage(int a_iMessage, void* a_pParameter)
{
    if (((a_iMessage >> 8) & 0xFF) == 0x12)
        for (CKCrateCpnt* pCpnt : m_apCrateCpnts)
            if (CKGrpCrate* pGroup = pCpnt ? pCpnt->GetCrateGroup() : nullptr)
                pGroup->OnMessage(a_iMessage, a_pParameter);
    return 1;
}

int CKGrpMecaCpntTorvik::DeclareSave(int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KRegisterForSave(this);
    const auto Declare = [a_iKind](IKBaseClass* a_p) {
        if (auto* pObject = dynamic_cast<IKSerializable*>(a_p))
            pObject->DeclareSave(a_iKind);
    };
    for (CKCrateCpnt* p : m_apCrateCpnts)
        Declare(p);
    Declare(m_pRefA);
    Declare(m_pRefB);
    for (IKBaseClass* p : m_apFx)
        Declare(p);
    for (IKBaseClass* p : m_apFx2)
        Declare(p);
    Declare(m_pKegFx);
    Declare(m_pKegBlastRef);
    Declare(m_pNode);
    Declare(m_pNodeAnims);
    Declare(m_pNodeCollision);
    Declare(m_pExtra);
    return 1;
}

int CKGrpMecaCpntTorvik::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    for (CKCrateCpnt* p : m_apCrateCpnts)
        KWriteObjectRef(a_pFile, p);
    IKBaseClass* const apRefs[] = {m_pRefA, m_pRefB, m_pNode, m_pNodeAnims, m_pNodeCollision, m_pExtra};
    for (IKBaseClass* p : apRefs)
        KWriteObjectRef(a_pFile, p);
    for (IKBaseClass* p : m_apFx)
        KWriteObjectRef(a_pFile, p);
    for (IKBaseClass* p : m_apFx2)
        KWriteObjectRef(a_pFile, p);
    KWriteObjectRef(a_pFile, m_pKegFx);
    a_pFile->WriteValues(&m_uWord, 4, 1);
    const float afValues[5] = {m_fNodeA, m_fNodeB, m_fNodeC, m_fWaitTimeA, m_fWaitTimeB};
    a_pFile->WriteValues(afValues, 4, 5);
    a_pFile->WriteValues(m_auKegBlast, 4, 7);
    KWriteObjectRef(a_pFile, m_pKegBlastRef);
    return 1;
}

int CKGrpMecaCpntTorvik::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (!KRecordHolds(a_pFile, RecordSize))
        return 0;
    for (CKCrateCpnt*& rp : m_apCrateCpnts)
        if (!KReadKindRef(a_pFile, rp, CKCrateCpnt::ClassWord))
            return 0;
    float afValues[5] = {};
    if (!MecaCpntReadAny(a_pFile, m_pRefA) || !MecaCpntReadAny(a_pFile, m_pRefB)
        || !KReadKindRef(a_pFile, m_pNode, CSGLeaf::ClassWord) || !MecaCpntReadAny(a_pFile, m_pNodeAnims)
        || !MecaCpntReadAny(a_pFile, m_pNodeCollision) || !MecaCpntReadAny(a_pFile, m_pExtra))
        return 0;
    for (IKBaseClass*& rp : m_apFx)
        if (!MecaCpntReadAny(a_pFile, rp))
            return 0;
    for (IKBaseClass*& rp : m_apFx2)
        if (!MecaCpntReadAny(a_pFile, rp))
            return 0;
    if (!MecaCpntReadAny(a_pFile, m_pKegFx) || a_pFile->ReadValues(&m_uWord, 4, 1) != 4
        || a_pFile->ReadValues(afValues, 4, 5) != 20 || a_pFile->ReadValues(m_auKegBlast, 4, 7) != 28
        || !MecaCpntReadAny(a_pFile, m_pKegBlastRef))
        return 0;
    m_fNodeA = afValues[0];
    m_fNodeB = afValues[1];
    m_fNodeC = afValues[2];
    m_fWaitTimeA = afValues[3];
    m_fWaitTimeB = afValues[4];
    return 1;
}

void CKGrpMecaCpntTorvik::OnStart()
{
    for (int i = 0; i < CrateCpntCount; ++i)
        if (m_apCrateCpnts[i])
            m_apCrateCpnts[i]->RequestPlacement(CrateBeaconKinds[i]);
    m_u8NodeState = 0;
}

void CKGrpMecaCpntTorvik::Update(IKTime* a_pTime)
{
    for (int i = 0; i < CrateCpntCount; ++i)
        if (m_apCrateCpnts[i])
            m_apCrateCpnts[i]->UpdatePlacement(CrateBeaconKinds[i], a_pTime);
}

void CKGrpMecaCpntTorvik::OnStop()
{
    KMecaShowNode(m_pNode, false);
    auto* pVolume = dynamic_cast<IKBoundingVolume*>(m_pNodeCollision);
    if (pVolume && (pVolume->m_uVolumeFlags & IKBoundingVolume::FlagPairs))
    {
        const CKYellowPages* pPages = oGetLegacyYellowPages();
        if (auto* pCollision = pPages ? dynamic_cast<CKSrvCollision*>(pPages->GetCollisionService()) : nullptr)
            pCollision->DisableVolume(pVolume);
        else
            pVolume->m_uVolumeFlags &= std::uint8_t(~IKBoundingVolume::FlagPairs);
    }
}
