#include "Legacy/Services/Beacon/CKBeaconKluster.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKBeaconKluster> s_oBeaconKlusterRegistration(CKBeaconKluster::Category,
                                                                          CKBeaconKluster::ClassId);

// A reference field: the object, or none without the loading manager.
bool BeaconKlusterReadRef(IKFile* a_pFile, IKBaseClass*& a_rpObject)
{
    IKBaseClass* pObject = nullptr;
    if (a_pFile->ReadInt(&pObject) != 4)
        return false;
    a_rpObject = a_pFile->GetReader() ? pObject : nullptr;
    return true;
}

// One set record into its place in the arena of the sector being read.
bool BeaconSetLoad(IKFile* a_pFile, CSBeaconSet& a_rSet, CKSrvBeacon& a_rService, int a_iSector)
{
    CSBeaconSet o;
    if (!KReadValue(a_pFile, o.m_uCount) || !KReadValue(a_pFile, o.m_uBytesPerBeacon)
        || !KReadValue(a_pFile, o.m_uStateBits) || !KReadValue(a_pFile, o.m_uOwnerParameter)
        || !KReadValue(a_pFile, o.m_uSector) || !KReadValue(a_pFile, o.m_uKluster)
        || !KReadValue(a_pFile, o.m_uKindSlot) || !KReadValue(a_pFile, o.m_uBitOffset))
        return false;
    // The set is built again in its place: a walk standing on it ends.
    a_rSet = o;
    a_rSet.m_oLink.Invalidate();
    if (o.m_uCount == 0)
        return true;
    // The set's state bits lie within the live bits of the sector it names.
    const CSBeaconSector* pNamed = a_rService.GetSector(o.GetSector());
    const std::uint64_t uBits = std::uint64_t(o.m_uCount) * o.m_uStateBits;
    if (!pNamed || std::uint64_t(o.m_uBitOffset) + uBits > pNamed->m_oLive.m_uCount)
        return false;
    IKBaseClass* pOwner = nullptr;
    std::uint32_t uSkipped = 0;
    if (!BeaconKlusterReadRef(a_pFile, pOwner) || !KReadValue(a_pFile, uSkipped))
        return false;
    // The owner reads the beacon data from the rest of the record.
    const std::uint64_t uBytes = std::uint64_t(o.m_uCount) * o.m_uBytesPerBeacon;
    if (!KRecordHolds(a_pFile, std::int64_t(uBytes)))
        return false;
    std::uint8_t* pData = a_rService.TakeData(a_iSector, uBytes);
    if (!pData)
        return false;
    a_rSet.m_pData = pData;
    CSBeaconDataMessage oMessage;
    oMessage.m_pFile = a_pFile;
    oMessage.m_pSet = &a_rSet;
    oMessage.m_uCount = o.m_uCount;
    a_rSet.BeginIteration(oMessage.m_oHandle);
    oMessage.m_uOwnerParameter = o.m_uOwnerParameter;
    if (pOwner)
        pOwner->OnMessage(CKSrvBeacon::MessageReadData, &oMessage);
    return true;
}
} // namespace

void CKBeaconKluster::Clear()
{
    if (m_pSets || m_pKindTable)
    {
        const IKLevelSectors* pLevel = KGetLevelSectors();
        CKSrvBeacon* pService = KGetBeaconService();
        const int iReleased = pLevel ? pLevel->GetReleasingSector() : -2;
        if (pService && iReleased != -2 && iReleased == m_iArenaSector)
            pService->GiveBack(iReleased, m_pSets, m_uSetCount, m_uSlotCount);
    }
    m_pSets = nullptr;
    m_pKindTable = nullptr;
    m_uSetCount = 0;
    m_uSlotCount = 0;
    m_iArenaSector = -1;
    m_pNext = nullptr;
}

int CKBeaconKluster::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    Clear();
    IKBaseClass* pNext = nullptr;
    float afValues[5] = {};
    std::uint16_t uSlots = 0, uSets = 0;
    if (!BeaconKlusterReadRef(a_pFile, pNext) || a_pFile->ReadValues(afValues, 4, 5) != 20
        || !KReadValue(a_pFile, uSlots) || !KReadValue(a_pFile, uSets))
        return 0;
    m_pNext = dynamic_cast<CKBeaconKluster*>(pNext);
    m_afCentre[0] = afValues[0];
    m_afCentre[1] = afValues[1];
    m_afCentre[2] = afValues[2];
    m_fRadius = afValues[3];
    m_fSpare = afValues[4];
    if (uSlots == 0)
        return 1;
    CKSrvBeacon* pService = KGetBeaconService();
    const IKLevelSectors* pLevel = KGetLevelSectors();
    const int iSector = pLevel ? pLevel->GetLoadingSector() : -2;
    // Every slot has its present byte and every set its record.
    if (!pService || !KRecordHolds(a_pFile, std::int64_t(uSlots) + std::int64_t(uSets) * CKSrvBeacon::SetRecordBytes))
        return 0;
    CSBeaconSet* pSets = nullptr;
    std::uint8_t* pTable = nullptr;
    if (!pService->TakeKlusterPieces(iSector, uSets, uSlots, &pSets, &pTable))
        return 0;
    m_pSets = pSets;
    m_pKindTable = pTable;
    m_uSetCount = uSets;
    m_uSlotCount = uSlots;
    m_iArenaSector = iSector;
    std::uint16_t uNextSet = 0;
    for (std::uint16_t i = 0; i < uSlots; ++i)
    {
        std::uint8_t uPresent = 0;
        if (!KReadValue(a_pFile, uPresent))
            return 0;
        m_pKindTable[i] = NoSet;
        if (uPresent != 1)
            continue;
        // More set records than the kluster took sets, or than a table
        // byte can name, are past its pieces.
        if (uNextSet >= uSets || uNextSet >= NoSet)
            return 0;
        if (!BeaconSetLoad(a_pFile, m_pSets[uNextSet], *pService, iSector))
            return 0;
        m_pKindTable[i] = std::uint8_t(uNextSet++);
    }
    return 1;
}

