#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"

#include "Common/Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/CKChoreography.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/IKHkEnemy.h"
#include "Legacy/Gameplay/Enemies/IKHkSeizableEnemy.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Framework/CKMsgAction.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KLevelMarkers.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Services/KByteAngles.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
const CKTClassRegistration<CKGrpBaseSquad> s_oBaseSquadRegistration(4, 18);
const CKTClassRegistration<CKGrpSquad> s_oSquadRegistration(4, 24);
const CKTClassRegistration<CKGrpSquadEnemy> s_oSquadEnemyRegistration(4, 26);
const CKTClassRegistration<CKGrpBaseSquadEnemy> s_oBaseSquadEnemyRegistration(4, 41);
const CKTClassRegistration<CKGrpBaseSquadLife> s_oBaseSquadLifeRegistration(5, 8);
const CKTClassRegistration<CKGrpSquadLife> s_oSquadLifeRegistration(5, 13);
const CKTClassRegistration<CKGrpSquadEnemyLife> s_oSquadEnemyLifeRegistration(5, 14);
const CKTClassRegistration<CKGrpBaseSquadEnemyLife> s_oBaseSquadEnemyLifeRegistration(5, 18);

bool SquadRespond(void* a_pOwner, const CKMsgAction::SResponse& a_rResponse)
{
    return static_cast<CKGrpBaseSquad*>(a_pOwner)->DoAction(a_rResponse);
}

bool SquadKindSaved(int a_iKind)
{
    return a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions;
}

IKHkEnemy* SquadEnemy(IKHook* a_pHook)
{
    return a_pHook && a_pHook->IsKindOf(IKHkEnemy::ClassWord) ? dynamic_cast<IKHkEnemy*>(a_pHook) : nullptr;
}

bool ReadSquadBox(IKFile* a_pFile, CSBox& a_rBox)
{
    float af[6] = {};
    if (a_pFile->ReadValues(af, 4, 6) != 24)
        return false;
    a_rBox.SetFromCentre({af[0], af[1], af[2]}, {af[3], af[4], af[5]});
    return true;
}

void WriteSquadBox(IKFile* a_pFile, const CSBox& a_rBox)
{
    const KV3d c = {(a_rBox.m_v3Max.x + a_rBox.m_v3Min.x) * 0.5f, (a_rBox.m_v3Max.y + a_rBox.m_v3Min.y) * 0.5f,
                    (a_rBox.m_v3Max.z + a_rBox.m_v3Min.z) * 0.5f};
    const float af[6] = {c.x, c.y, c.z, a_rBox.m_v3Max.x - c.x, a_rBox.m_v3Max.y - c.y, a_rBox.m_v3Max.z - c.z};
    a_pFile->WriteValues(af, 4, 6);
}

bool ReadSquadFrame(IKFile* a_pFile, GfxMatrix*& a_rpFrame)
{
    float af[12] = {};
    if (a_pFile->ReadValues(af, 4, 12) != 48)
        return false;
    if (!a_rpFrame)
        a_rpFrame = GfxMatrixCreate();
    // Without the graphics library there is no matrix: the squad stands at
    // the origin.
    if (!a_rpFrame)
        return true;
    a_rpFrame->m_vRight = {af[0], af[1], af[2]};
    a_rpFrame->m_vUp = {af[3], af[4], af[5]};
    a_rpFrame->m_vAt = {af[6], af[7], af[8]};
    a_rpFrame->m_vPos = {af[9], af[10], af[11]};
    a_rpFrame->m_uFlags &= ~(0x3u | (1u << 17));
    return true;
}

void WriteSquadFrame(IKFile* a_pFile, const GfxMatrix* a_pFrame)
{
    float af[12] = {};
    if (a_pFrame)
    {
        const GfxVector3* apRows[4] = {&a_pFrame->m_vRight, &a_pFrame->m_vUp, &a_pFrame->m_vAt, &a_pFrame->m_vPos};
        for (int i = 0; i < 4; ++i)
        {
            af[i * 3] = apRows[i]->x;
            af[i * 3 + 1] = apRows[i]->y;
            af[i * 3 + 2] = apRows[i]->z;
        }
    }
    a_pFile->WriteValues(af, 4, 12);
}

void WriteMarkerIndex(IKFile* a_pFile, const CSMarker* a_pMarker)
{
    const std::int32_t iIndex = KLevelMarkerIndex(a_pMarker);
    a_pFile->WriteValues(&iIndex, 4, 1);
}

// A count n of elements of a_iSize bytes (plus a_iAfter bytes behind them)
// that the record still holds.
bool ReadSquadCount(IKFile* a_pFile, std::uint32_t& a_ruCount, std::int64_t a_iSize, std::int64_t a_iAfter)
{
    return KRecordHolds(a_pFile, 4) && KReadValue(a_pFile, a_ruCount) &&
           KRecordHolds(a_pFile, std::int64_t(a_ruCount) * a_iSize + a_iAfter);
}

KV3d HeroPosition()
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    return pHeroes ? pHeroes->GetLeaderPosition() : KV3d{};
}

KV3d HookPosition(IKHook* a_pHook)
{
    if (IKHkEnemy* pEnemy = SquadEnemy(a_pHook))
        return pEnemy->m_v3Position;
    return a_pHook ? KMecaNodePosition(a_pHook->m_pNode) : KV3d{};
}

bool InsideBox(const CSBox& a_rBox, const KV3d& a_rPoint)
{
    return a_rBox.m_v3Min.x <= a_rPoint.x && a_rPoint.x <= a_rBox.m_v3Max.x && a_rBox.m_v3Min.y <= a_rPoint.y &&
           a_rPoint.y <= a_rBox.m_v3Max.y && a_rBox.m_v3Min.z <= a_rPoint.z && a_rPoint.z <= a_rBox.m_v3Max.z;
}
} // namespace

// ------------------------------------------------------------ base squad

bool CKGrpBaseSquad::Compare(std::int64_t a_iCount, std::int64_t a_iValue, std::uint32_t a_uOperator)
{
    switch (a_uOperator)
    {
    case 0:
        return a_iValue == a_iCount;
    case 1:
        return a_iValue != a_iCount;
    case 2:
        return a_iCount < a_iValue;
    case 3:
        return a_iCount <= a_iValue;
    case 4:
        return a_iCount > a_iValue;
    case 5:
        return a_iCount >= a_iValue;
    default:
        return false;
    }
}

int CKGrpBaseSquad::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    if (!m_pMsgActions || m_uMsgEntry > 0x7FFFFFFFu)
        return 1;
    return m_pMsgActions->Answer(int(m_uMsgEntry), std::uint16_t(a_iMessage), &SquadRespond, this) ? 0 : 1;
}

int CKGrpBaseSquad::DeclareSave(int a_iKind)
{
    if (SquadKindSaved(a_iKind))
    {
        KRegisterForSave(this);
        if (a_iKind == KSaveLevel && m_pMsgActions)
            m_pMsgActions->DeclareSave(a_iKind);
    }
    return IKGroup<IKHook>::DeclareSave(a_iKind);
}

bool CKGrpBaseSquad::LoadBaseRecord(IKFile* a_pFile)
{
    return KRecordHolds(a_pFile, 8) && KReadValue(a_pFile, m_uMsgEntry) &&
           KReadKindRef(a_pFile, m_pMsgActions, CKMsgAction::ClassWord);
}

void CKGrpBaseSquad::SaveBaseRecord(IKFile* a_pFile)
{
    a_pFile->WriteValues(&m_uMsgEntry, 4, 1);
    KWriteObjectRef(a_pFile, m_pMsgActions);
}

int CKGrpBaseSquad::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    IKGroup<IKHook>::Save(a_pFile, a_iKind);
    SaveBaseRecord(a_pFile);
    return 1;
}

int CKGrpBaseSquad::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    return IKGroup<IKHook>::Load(a_pFile, a_iKind) && LoadBaseRecord(a_pFile) ? 1 : 0;
}

bool CKGrpBaseSquad::DoAction(const CKMsgAction::SResponse&)
{
    return false;
}

bool CKGrpBaseSquad::CompareMemberCount(std::int32_t a_iValue, std::uint32_t a_uOperator)
{
    std::int64_t iCount = 0;
    std::uint32_t uGuard = 0;
    for (IKHook* p = m_pFirstHook; p && uGuard < 0x100000u; p = p->m_pNextHook, ++uGuard)
    {
        if (a_uOperator >= 2)
        {
            const IKHkEnemy* pEnemy = SquadEnemy(p);
            if (pEnemy && (pEnemy->m_uEnemyFlags & IKHkEnemy::FlagLost))
                continue;
        }
        ++iCount;
    }
    return Compare(iCount, a_iValue, a_uOperator);
}

void CKGrpBaseSquad::SendToMembers(int a_iMessage)
{
    std::uint32_t uGuard = 0;
    for (IKHook* p = m_pFirstHook; p && uGuard < 0x100000u; ++uGuard)
    {
        IKHook* pNext = p->m_pNextHook;
        p->OnMessage(a_iMessage, nullptr);
        p = pNext;
    }
}

bool CKGrpBaseSquad::SelectEntry(std::uint32_t a_uEntry)
{
    if (!m_pMsgActions || a_uEntry >= std::uint32_t(m_pMsgActions->GetStateCount()))
        return false;
    m_uMsgEntry = a_uEntry;
    return true;
}

// ------------------------------------------------------------ squad

CKGrpSquad::CKGrpSquad()
{
    m_vChoreographies.reserve(ListCapacity);
    m_vChoreoKeys.reserve(ListCapacity);
    m_vMarkersA.reserve(ListCapacity);
    m_vMarkersB.reserve(ListCapacity);
    m_vMarkers.reserve(ListCapacity);
    m_vPools.reserve(PoolCapacity);
}

CKGrpSquad::~CKGrpSquad()
{
    DestroyFrames();
}

void CKGrpSquad::DestroyFrames()
{
    if (m_pFrameA)
        GfxMatrixDestroy(m_pFrameA);
    if (m_pFrameB)
        GfxMatrixDestroy(m_pFrameB);
    m_pFrameA = m_pFrameB = nullptr;
}

void CKGrpSquad::Clear()
{
    ClearGroup();
    DestroyFrames();
}

bool CKGrpSquad::LoadSquadRecord(IKFile* a_pFile)
{
    // The fixed fields up to the choreography list.
    if (!KRecordHolds(a_pFile, 8 + 96 + 4 + 12 + 16 + 48 + 4) || !LoadBaseRecord(a_pFile) ||
        !ReadSquadFrame(a_pFile, m_pFrameA) || !ReadSquadFrame(a_pFile, m_pFrameB) || !KReadValue(a_pFile, m_uWordC))
        return false;
    float afPoint[3] = {};
    if (a_pFile->ReadValues(afPoint, 4, 3) != 12 || !KReadKindRef(a_pFile, m_pTargetHook, IKHook::ClassWord) ||
        !ReadMarkerRef(a_pFile, m_pTargetMarker) || !KReadKindRef(a_pFile, m_pTargetHook2, IKHook::ClassWord) ||
        !ReadMarkerRef(a_pFile, m_pTargetMarker2) || !ReadSquadBox(a_pFile, m_oZone) ||
        !ReadSquadBox(a_pFile, m_oZone2) || !KReadValue(a_pFile, m_uChoreo))
        return false;
    m_v3Point = {afPoint[0], afPoint[1], afPoint[2]};

    std::uint32_t uCount = 0;
    if (!ReadSquadCount(a_pFile, uCount, 4, 4))
        return false;
    std::vector<CKChoreography*> vChoreos;
    vChoreos.reserve(uCount ? uCount : ListCapacity);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        CKChoreography* p = nullptr;
        if (!KReadKindRef(a_pFile, p, CKChoreography::ClassWord))
            return false;
        vChoreos.push_back(p);
    }
    m_vChoreographies.swap(vChoreos);

    if (!ReadSquadCount(a_pFile, uCount, 4, 4))
        return false;
    std::vector<CKChoreoKey*> vKeys;
    vKeys.reserve(uCount ? uCount : ListCapacity);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        CKChoreoKey* p = nullptr;
        if (!KReadKindRef(a_pFile, p, CKChoreoKey::ClassWord))
            return false;
        vKeys.push_back(p);
    }
    m_vChoreoKeys.swap(vKeys);

    for (std::vector<CSSquadMarker>* pList : {&m_vMarkersA, &m_vMarkersB})
    {
        if (!ReadSquadCount(a_pFile, uCount, 5, 4))
            return false;
        std::vector<CSSquadMarker> vMarkers;
        vMarkers.reserve(uCount ? uCount : ListCapacity);
        for (std::uint32_t i = 0; i < uCount; ++i)
        {
            CSSquadMarker o;
            if (!ReadMarkerRef(a_pFile, o.m_pMarker) || a_pFile->ReadValues(&o.m_u8Byte, 1, 1) != 1)
                return false;
            vMarkers.push_back(o);
        }
        pList->swap(vMarkers);
    }
    // The markers, then the four words, the flags, the leader pool and the
    // pool count.
    if (!ReadSquadCount(a_pFile, uCount, 4, 16 + 2 + 1 + 4))
        return false;
    std::vector<const CSMarker*> vMarkers;
    vMarkers.reserve(uCount ? uCount : ListCapacity);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        const CSMarker* p = nullptr;
        if (!ReadMarkerRef(a_pFile, p))
            return false;
        vMarkers.push_back(p);
    }
    m_vMarkers.swap(vMarkers);

    if (!KReadValue(a_pFile, m_uWordA) || !KReadValue(a_pFile, m_uWordB) || !KReadValue(a_pFile, m_uWordD) ||
        !KReadValue(a_pFile, m_uWordE) || !KReadValue(a_pFile, m_u16SquadFlags) || !KReadValue(a_pFile, m_i8LeaderPool))
        return false;
    m_uWordA2 = m_uWordA;
    m_uWordB2 = m_uWordB;
    m_u16SquadFlags &= ~1u;

    if (!ReadSquadCount(a_pFile, uCount, 12, 9))
        return false;
    std::vector<CSSquadPool> vPools;
    vPools.reserve(uCount ? uCount : PoolCapacity);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        CSSquadPool o;
        if (!KReadKindRef(a_pFile, o.m_pPool, IKBaseGroup::ClassWord) ||
            !KReadKindRef(a_pFile, o.m_pCpnt, CKEnemyCpnt::ClassWord) || !KReadValue(a_pFile, o.m_u8Byte) ||
            !KReadValue(a_pFile, o.m_i16Max) || !KReadValue(a_pFile, o.m_u8InPlay) ||
            !KReadKindRef(a_pFile, o.m_pFirstInPlay, IKHook::ClassWord))
            return false;
        vPools.push_back(o);
    }
    m_vPools.swap(vPools);

    if (!KReadValue(a_pFile, m_u16EventBit) || !KReadValue(a_pFile, m_fStartTime) ||
        !KReadValue(a_pFile, m_u8StartByte) || !KReadValue(a_pFile, m_u16SquadWord2))
        return false;
    m_v3Centre = {};
    m_fTimer = m_fIdleTime = 0.0f;
    m_u8SquadByte = 255;
    m_oGround.m_pMesh = nullptr;
    m_oGround.m_pTriangle = nullptr;
    m_oGround.m_iState = CSGroundContact::NoGround;
    m_oGround.m_uProbeInterval = 0;
    m_oGround.m_uSector = 0;

    // What the squad's indices name must be its own.
    if (m_i8LeaderPool >= 0 && !IsPool(m_i8LeaderPool))
        return KFrameworkReport(this, "leader pool outside the pools"), false;
    if (std::int32_t(m_uChoreo) >= 0 && !m_vChoreographies.empty() && m_uChoreo >= m_vChoreographies.size())
        return KFrameworkReport(this, "choreography outside the list"), false;
    return true;
}

void CKGrpSquad::SaveSquadRecord(IKFile* a_pFile)
{
    SaveBaseRecord(a_pFile);
    WriteSquadFrame(a_pFile, m_pFrameA);
    WriteSquadFrame(a_pFile, m_pFrameB);
    a_pFile->WriteValues(&m_uWordC, 4, 1);
    const float afPoint[3] = {m_v3Point.x, m_v3Point.y, m_v3Point.z};
    a_pFile->WriteValues(afPoint, 4, 3);
    KWriteObjectRef(a_pFile, m_pTargetHook);
    WriteMarkerIndex(a_pFile, m_pTargetMarker);
    KWriteObjectRef(a_pFile, m_pTargetHook2);
    WriteMarkerIndex(a_pFile, m_pTargetMarker2);
    WriteSquadBox(a_pFile, m_oZone);
    WriteSquadBox(a_pFile, m_oZone2);
    a_pFile->WriteValues(&m_uChoreo, 4, 1);
    std::uint32_t uCount = std::uint32_t(m_vChoreographies.size());
    a_pFile->WriteValues(&uCount, 4, 1);
    for (CKChoreography* p : m_vChoreographies)
        KWriteObjectRef(a_pFile, p);
    uCount = std::uint32_t(m_vChoreoKeys.size());
    a_pFile->WriteValues(&uCount, 4, 1);
    for (CKChoreoKey* p : m_vChoreoKeys)
        KWriteObjectRef(a_pFile, p);
    for (const std::vector<CSSquadMarker>* pList : {&m_vMarkersA, &m_vMarkersB})
    {
        uCount = std::uint32_t(pList->size());
        a_pFile->WriteValues(&uCount, 4, 1);
        for (const CSSquadMarker& r : *pList)
        {
            WriteMarkerIndex(a_pFile, r.m_pMarker);
            a_pFile->WriteValues(&r.m_u8Byte, 1, 1);
        }
    }
    uCount = std::uint32_t(m_vMarkers.size());
    a_pFile->WriteValues(&uCount, 4, 1);
    for (const CSMarker* p : m_vMarkers)
        WriteMarkerIndex(a_pFile, p);
    const std::uint32_t auWords[4] = {m_uWordA, m_uWordB, m_uWordD, m_uWordE};
    a_pFile->WriteValues(auWords, 4, 4);
    a_pFile->WriteValues(&m_u16SquadFlags, 2, 1);
    a_pFile->WriteValues(&m_i8LeaderPool, 1, 1);
    uCount = std::uint32_t(m_vPools.size());
    a_pFile->WriteValues(&uCount, 4, 1);
    for (const CSSquadPool& r : m_vPools)
    {
        KWriteObjectRef(a_pFile, r.m_pPool);
        KWriteObjectRef(a_pFile, r.m_pCpnt);
        a_pFile->WriteValues(&r.m_u8Byte, 1, 1);
        a_pFile->WriteValues(&r.m_i16Max, 2, 1);
        a_pFile->WriteValues(&r.m_u8InPlay, 1, 1);
        KWriteObjectRef(a_pFile, r.m_pFirstInPlay);
    }
    a_pFile->WriteValues(&m_u16EventBit, 2, 1);
    a_pFile->WriteValues(&m_fStartTime, 4, 1);
    a_pFile->WriteValues(&m_u8StartByte, 1, 1);
    a_pFile->WriteValues(&m_u16SquadWord2, 2, 1);
}

int CKGrpSquad::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    IKGroup<IKHook>::Save(a_pFile, a_iKind);
    SaveSquadRecord(a_pFile);
    return 1;
}

int CKGrpSquad::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    return IKGroup<IKHook>::Load(a_pFile, a_iKind) && LoadSquadRecord(a_pFile) ? 1 : 0;
}

int CKGrpSquad::OnMessage(int a_iMessage, void* a_pParameter)
{
    const int iMessage = a_iMessage & 0xFFFF;
    if (iMessage >= MessageCountAll && iMessage <= MessageCountLastPool)
    {
        const int k = iMessage - MessageCountAll;
        if (k == 0)
            m_u8SquadState = 0xFF;
        else if (std::size_t(k) <= m_vPools.size())
            m_u8SquadState = std::uint8_t(k - 1);
        return 0;
    }
    return CKGrpBaseSquad::OnMessage(a_iMessage, a_pParameter);
}

KV3d CKGrpSquad::GetCentre() const
{
    return m_pFrameB ? KV3d{m_pFrameB->m_vPos.x, m_pFrameB->m_vPos.y, m_pFrameB->m_vPos.z} : KV3d{};
}

IKHook* CKGrpSquad::GetLeader() const
{
    return IsPool(m_i8LeaderPool) ? m_vPools[std::size_t(m_i8LeaderPool)].m_pFirstInPlay : nullptr;
}

void CKGrpSquad::Activate()
{
    m_u8PendingStart = m_u8StartByte;
    m_u8SquadState = 254;
}

void CKGrpSquad::Deactivate()
{
    ReleaseMembers();
}

void CKGrpSquad::Restart()
{
    ReleaseMembers();
    for (CSSquadPool& r : m_vPools)
    {
        r.m_uWord = 0;
        r.m_au8Counters[0] = r.m_au8Counters[1] = 0;
        r.m_u16Taken = 0;
    }
    KClearEventFlag(m_u16EventBit);
    KClearEventFlag(m_u16SquadWord2);
}

CKChoreoKey* CKGrpSquad::GetCurrentKey()
{
    return KCurrentChoreoKey(m_vChoreographies, m_vChoreoKeys, std::int64_t(std::int32_t(m_uChoreo)));
}

void CKGrpSquad::Update(IKTime* a_pTime)
{
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    m_fLastDelta = pTime ? pTime->GetDelta() : 0.0f;
    if (!(m_u16SquadFlags & FlagInPlay))
        return;
    const std::uint32_t uMembers = CountLiveMembers(-1);
    if (CKChoreoKey* pKey = GetCurrentKey(); pKey && uMembers > 0 &&
                                              pKey->m_fEndRatio <= float(m_uWordE) / float(uMembers))
        m_vChoreographies[m_uChoreo]->Advance(*pKey, m_fLastDelta);
    PlaceMembers();
}

void CKGrpSquad::PlaceMembers()
{
    const CKChoreoKey* pKey = GetCurrentKey();
    if (!pKey || !m_pFrameB)
        return;
    const GfxMatrix& r = *m_pFrameB;
    const std::uint32_t uOrders = ((pKey->m_u16KeyFlags >> 3) & 7u) | (((pKey->m_u16KeyFlags >> 6) & 3u) << 3);
    std::size_t i = 0;
    for (IKHook* p = m_pFirstHook; p && i < 0x100000u; p = p->m_pNextHook, ++i)
    {
        IKHkEnemy* pEnemy = SquadEnemy(p);
        auto* pSlot = pEnemy ? static_cast<CSSquadSlot*>(pEnemy->GetRecord(IKHkEnemy::SquadSlotWord)) : nullptr;
        if (!pSlot)
            continue;
        if (i < pKey->m_vPlaces.size())
        {
            const CKChoreoKey::SPlace& rPlace = pKey->m_vPlaces[i];
            const KV3d& d = rPlace.m_v3Direction;
            pSlot->m_v3Place = KTransformPoint(r, rPlace.m_v3Place);
            pSlot->m_v3Face = {pSlot->m_v3Place.x + d.x * r.m_vRight.x + d.y * r.m_vUp.x + d.z * r.m_vAt.x,
                               pSlot->m_v3Place.y + d.x * r.m_vRight.y + d.y * r.m_vUp.y + d.z * r.m_vAt.y,
                               pSlot->m_v3Place.z + d.x * r.m_vRight.z + d.y * r.m_vUp.z + d.z * r.m_vAt.z};
        }
        else
        {
            // A member the key has no place for stands at the frame, facing
            // its way.
            pSlot->m_v3Place = {r.m_vPos.x, r.m_vPos.y, r.m_vPos.z};
            pSlot->m_v3Face = {r.m_vPos.x + r.m_vAt.x, r.m_vPos.y + r.m_vAt.y, r.m_vPos.z + r.m_vAt.z};
        }
        if (auto* pSeizable = dynamic_cast<IKHkSquadSeizableEnemy*>(pEnemy))
            pSeizable->m_uSquadWord = (pSeizable->m_uSquadWord & ~0x1Fu) | uOrders;
        else if (auto* pSquadEnemy = dynamic_cast<IKHkSquadEnemy*>(pEnemy))
            pSquadEnemy->m_uSquadWord = (pSquadEnemy->m_uSquadWord & ~0x1Fu) | uOrders;
    }
}

void CKGrpSquad::ReleaseMembers()
{
    for (CSSquadPool& rPool : m_vPools)
    {
        std::vector<IKHook*> vMembers;
        ForPoolMembers(rPool, [&](IKHook* p) { vMembers.push_back(p); });
        for (IKHook* p : vMembers)
        {
            RemoveMember(p);
            if (rPool.m_pPool)
                MoveHookToGroup(p, rPool.m_pPool, this, nullptr);
        }
        rPool.m_pFirstInPlay = nullptr;
        rPool.m_u8InPlay = 0;
    }
    m_u16SquadFlags &= ~FlagInPlay;
}

bool CKGrpSquad::TestZone()
{
    return InsideBox(m_oZone, HeroPosition());
}

void CKGrpSquad::AddMember(IKHook* a_pHook, int a_iFlag)
{
    IKHkEnemy* pEnemy = SquadEnemy(a_pHook);
    if (!pEnemy)
        return;
    pEnemy->ReadBackNode();
    pEnemy->m_v3PrevPosition = pEnemy->m_v3Position;
    pEnemy->m_pGroup = this;
    pEnemy->Restart();
    KMecaShowNode(pEnemy->m_pNode, true);
    if (auto* pSquadEnemy = dynamic_cast<IKHkSquadEnemy*>(pEnemy))
        pSquadEnemy->m_uSquadWord &= ~7u;
    if (auto* pSeizable = dynamic_cast<IKHkSquadSeizableEnemy*>(pEnemy))
    {
        pSeizable->m_uSquadWord &= ~7u;
        if (a_iFlag == 1)
            pSeizable->m_uEnemyFlags |= 1u << 25;
    }
}

void CKGrpSquad::RemoveMember(IKHook* a_pHook)
{
    IKHkEnemy* pEnemy = SquadEnemy(a_pHook);
    if (!pEnemy)
        return;
    pEnemy->Deactivate();
    KMecaShowNode(pEnemy->m_pNode, false);
    pEnemy->m_pCpnt = nullptr;
}

bool CKGrpSquad::IsUsableMember(IKHook* a_pHook)
{
    const IKHkEnemy* pEnemy = SquadEnemy(a_pHook);
    constexpr std::uint32_t Unusable = (1u << 17) | (1u << 18) | (1u << 20) | (1u << 21) | (1u << 22);
    return pEnemy && !(pEnemy->m_uEnemyFlags & Unusable);
}

std::uint32_t CKGrpSquad::CountLiveMembers(int a_iPool)
{
    if (!(m_u16SquadFlags & FlagInPlay))
        return 0;
    std::uint32_t uCount = 0;
    auto fnCount = [&](IKHook* p) {
        const IKHkEnemy* pEnemy = SquadEnemy(p);
        if (!pEnemy || !(pEnemy->m_uEnemyFlags & IKHkEnemy::FlagLost))
            ++uCount;
    };
    if (IsPool(a_iPool))
        ForPoolMembers(m_vPools[std::size_t(a_iPool)], fnCount);
    else
    {
        std::uint32_t uGuard = 0;
        for (IKHook* p = m_pFirstHook; p && uGuard < 0x100000u; p = p->m_pNextHook, ++uGuard)
            fnCount(p);
    }
    return uCount;
}

std::uint32_t CKGrpSquad::CountMembers(int a_iPool)
{
    std::uint32_t uCount = CountLiveMembers(a_iPool);
    if (!(m_u16SquadFlags & FlagInPlay))
        return 0;
    if (IsPool(a_iPool))
    {
        const CSSquadPool& r = m_vPools[std::size_t(a_iPool)];
        return uCount + r.m_au8Counters[0] + r.m_au8Counters[1];
    }
    for (const CSSquadPool& r : m_vPools)
        uCount += std::uint32_t(r.m_au8Counters[0]) + r.m_au8Counters[1];
    return uCount;
}

std::uint32_t CKGrpSquad::CountTotal(int a_iPool) const
{
    if (a_iPool >= 0)
        return IsPool(a_iPool) ? m_vPools[std::size_t(a_iPool)].m_u16Taken : 0u;
    std::uint32_t uSum = 0;
    for (const CSSquadPool& r : m_vPools)
        uSum += r.m_u16Taken;
    return uSum;
}

IKHook* CKGrpSquad::TakeFromPool(int a_iPool)
{
    if (!IsPool(a_iPool))
        return nullptr;
    CSSquadPool& r = m_vPools[std::size_t(a_iPool)];
    if (!r.m_pPool || !r.HasRoom() || r.m_u16Taken == 0xFFFFu || r.m_u8InPlay == 0xFFu)
        return nullptr;
    IKHook* pHook = r.m_pPool->GetFirstHook();
    if (!pHook || !MoveHookToGroup(pHook, this, r.m_pPool, nullptr))
        return nullptr;
    ++r.m_u16Taken;
    if (IKHkEnemy* pEnemy = SquadEnemy(pHook))
        pEnemy->m_pCpnt = r.m_pCpnt;
    // The hook went first in the list: the pool's run starts with it.
    r.m_pFirstInPlay = pHook;
    ++r.m_u8InPlay;
    AddMember(pHook, 1);
    m_u16SquadFlags |= FlagInPlay;
    return pHook;
}

int CKGrpSquad::DiscountMembers(int a_iCount, int a_iPool, const KV3d* a_pPoint)
{
    const bool bRandom = a_iPool == -1;
    if (bRandom)
    {
        std::uint32_t uFree = 0;
        for (const CSSquadPool& r : m_vPools)
            uFree += r.m_i16Max >= 0 && int(r.m_u16Taken) < int(r.m_i16Max) ? 1u : 0u;
        if (uFree == 0)
            return 0;
        std::uint32_t k = std::uint32_t(std::uint64_t(uFree) * std::uint64_t(oRand()) / 32768u);
        for (std::size_t i = 0; i < m_vPools.size(); ++i)
        {
            const CSSquadPool& r = m_vPools[i];
            if (!(r.m_i16Max >= 0 && int(r.m_u16Taken) < int(r.m_i16Max)))
                continue;
            if (k-- == 0)
            {
                a_iPool = int(i);
                break;
            }
        }
    }
    if (!IsPool(a_iPool) || a_iCount <= 0)
        return 0;
    CSSquadPool& r = m_vPools[std::size_t(a_iPool)];
    const int iRoom = int(r.m_i16Max) - int(r.m_u16Taken);
    const int m = iRoom > 0 ? (a_iCount < iRoom ? a_iCount : iRoom) : 0;
    const KEnemyGameLayer& rLayer = KGetEnemyGameLayer();
    for (int i = 0; i < m; ++i)
    {
        ++r.m_u16Taken;
        OnMessage(CKGrpSquadEnemy::MessageMemberBeaten, nullptr);
        if (m_fLastDelta > 0.0f && rLayer.m_pfnCountDefeats)
            rLayer.m_pfnCountDefeats(1);
    }
    if (a_pPoint && m > 0)
    {
        IKHook* pSample = r.m_pFirstInPlay ? r.m_pFirstInPlay : (r.m_pPool ? r.m_pPool->GetFirstHook() : nullptr);
        const IKHkEnemy* pEnemy = SquadEnemy(pSample);
        const bool bSeizable = pEnemy && pEnemy->IsKindOf(IKHkSeizableEnemy::ClassWord);
        const int iVariant = bSeizable ? pEnemy->m_u8Variant : -1;
        const int iKind = iVariant == 2 ? 2 : iVariant == 3 ? 5 : 1;
        const float fSpread = bRandom ? 5.0f : 3.0f;
        for (int i = 0; i < m; ++i)
        {
            const float fX = (1.0f - 2.0f * float(oRand()) / 32767.0f) * fSpread;
            const float fZ = (1.0f - 2.0f * float(oRand()) / 32767.0f) * fSpread;
            const float fY = 5.0f + 5.0f * float(oRand()) / 32767.0f;
            if (IKHook* pBonus = KMecaSpawnBonus(iKind, *a_pPoint))
                KMecaThrowBonus(pBonus, {fX, fY, fZ});
        }
    }
    return m;
}

bool CKGrpSquad::GetTargetPoint(KV3d& a_rPoint)
{
    switch ((m_u16SquadFlags >> TargetShift) & 7u)
    {
    case 1:
        a_rPoint = m_v3Point;
        return true;
    case 2:
        if (!m_pTargetHook)
            return false;
        a_rPoint = HookPosition(m_pTargetHook);
        return true;
    case 4:
        if (!m_pTargetMarker)
            return false;
        a_rPoint = {m_pTargetMarker->m_afPosition[0], m_pTargetMarker->m_afPosition[1],
                    m_pTargetMarker->m_afPosition[2]};
        return true;
    default:
        return false;
    }
}

void CKGrpSquad::PlayChoreography(std::int64_t a_iChoreo)
{
    if (a_iChoreo >= 0 && std::uint64_t(a_iChoreo) < m_vChoreographies.size() && std::uint32_t(a_iChoreo) != m_uChoreo)
        if (CKChoreography* p = m_vChoreographies[std::size_t(a_iChoreo)])
            p->Play();
    m_uChoreo = std::uint32_t(a_iChoreo);
}

void CKGrpSquad::TargetHook(IKHook* a_pHook)
{
    m_pTargetHook = a_pHook;
    m_u16SquadFlags = std::uint16_t((m_u16SquadFlags & ~(7u << TargetShift)) | (2u << TargetShift));
}

void CKGrpSquad::TargetMarker(const CSMarker* a_pMarker)
{
    m_pTargetMarker = a_pMarker;
    m_u16SquadFlags = std::uint16_t((m_u16SquadFlags & ~(7u << TargetShift)) | (4u << TargetShift));
}

void CKGrpSquad::FaceHook(IKHook* a_pHook)
{
    m_pTargetHook2 = a_pHook;
    m_u16SquadFlags = std::uint16_t((m_u16SquadFlags & ~(7u << FaceShift)) | (2u << FaceShift));
}

void CKGrpSquad::UseMarkerB(const CSMarker* a_pMarker)
{
    m_pTargetMarker2 = a_pMarker;
    m_u16SquadFlags = std::uint16_t((m_u16SquadFlags & ~(7u << FaceShift)) | (4u << FaceShift));
}

void CKGrpSquad::SetWords(std::uint32_t a_uA, std::uint32_t a_uB)
{
    m_uWordA2 = a_uA;
    m_uWordB2 = a_uB;
}

void CKGrpSquad::MoveFrameTo(const CSMarker* a_pMarker)
{
    if (!a_pMarker || !m_pFrameB)
        return;
    m_pFrameB->m_vPos = {a_pMarker->m_afPosition[0], a_pMarker->m_afPosition[1], a_pMarker->m_afPosition[2]};
    const KV3d d = DecodeByteAngles(a_pMarker->m_iHeading, a_pMarker->m_iElevation);
    // The frame turns to face the marker's direction about the vertical.
    const float fLength = std::sqrt(d.x * d.x + d.z * d.z);
    if (fLength > 0.0f)
    {
        const KV3d at = {d.x / fLength, 0.0f, d.z / fLength};
        m_pFrameB->m_vAt = {at.x, 0.0f, at.z};
        m_pFrameB->m_vUp = {0.0f, 1.0f, 0.0f};
        m_pFrameB->m_vRight = {at.z, 0.0f, -at.x};
    }
    m_pFrameB->m_uFlags &= ~(0x3u | (1u << 17));
}

void CKGrpSquad::RaiseEvent()
{
    if (m_u16EventBit < NoEventBit)
        KSetEventFlag(m_u16EventBit);
}

void CKGrpSquad::ClearTargetHook()
{
    m_pTargetHook = nullptr;
    m_pTargetMarker = nullptr;
    m_u16SquadFlags = std::uint16_t((m_u16SquadFlags | (1u << 2) | (1u << 4)) & ~(1u << 3));
}

void CKGrpSquad::ClearFaceHook()
{
    m_pTargetHook2 = nullptr;
    m_pTargetMarker2 = nullptr;
    m_u16SquadFlags = std::uint16_t((m_u16SquadFlags | (1u << 5) | (1u << 7)) & ~(1u << 6));
}

// ------------------------------------------------------------ squad of enemies

bool CKGrpSquadEnemy::WithinFlat(const KV3d& a_rA, const KV3d& a_rB, float a_fRadius)
{
    const float dx = a_rB.x - a_rA.x, dz = a_rB.z - a_rA.z;
    return std::fabs(dx) <= a_fRadius && std::fabs(dz) <= a_fRadius && dx * dx + dz * dz <= a_fRadius * a_fRadius;
}

bool CKGrpSquadEnemy::WithinSphere(const KV3d& a_rA, const KV3d& a_rB, float a_fRadius)
{
    return KWithinReach(a_rA, a_rB, a_fRadius);
}

int CKGrpSquadEnemy::OnMessage(int a_iMessage, void* a_pParameter)
{
    const int iAnswer = CKGrpSquad::OnMessage(a_iMessage, a_pParameter);
    if ((a_iMessage & 0xFFFF) == MessageMemberBeaten)
    {
        const IKHkEnemy* pLeader = SquadEnemy(GetLeader());
        if (pLeader && (pLeader->m_uEnemyFlags & IKHkEnemy::FlagLost))
            OnMessage(MessageLeaderLost, nullptr);
    }
    return iAnswer;
}

int CKGrpSquadEnemy::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    a_pFile->WriteValues(&m_fEngageRadius, 4, 1);
    a_pFile->WriteValues(&m_fDisengageRadius, 4, 1);
    return 1;
}

int CKGrpSquadEnemy::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveLevel && !CKGrpSquad::Load(a_pFile, a_iKind))
        return 0;
    return KRecordHolds(a_pFile, 8) && KReadValue(a_pFile, m_fEngageRadius) && KReadValue(a_pFile, m_fDisengageRadius)
               ? 1
               : 0;
}

bool CKGrpSquadEnemy::DoAction(const CKMsgAction::SResponse& a_rAction)
{
    const std::uint8_t u8Kind = a_rAction.m_uCode;
    auto fnInt = [&](int i) { return a_rAction.Int(i); };
    auto fnHook = [&](int i) {
        IKBaseClass* pObject = a_rAction.Object(i);
        return pObject && pObject->IsKindOf(IKHook::ClassWord) ? dynamic_cast<IKHook*>(pObject) : nullptr;
    };
    auto fnMarker = [&](int i) { return a_rAction.Marker(i); };
    switch (u8Kind)
    {
    case 0:
        PlayChoreography(fnInt(0));
        return true;
    case 1:
        TargetHook(fnHook(0));
        return true;
    case 2:
        TargetMarker(fnMarker(0));
        return true;
    case 3:
        SendToMembers(fnInt(0));
        return true;
    case 4:
        return SelectEntry(std::uint32_t(fnInt(0)));
    case 5:
    {
        const int iPool = fnInt(2);
        if (iPool != -1 && !IsPool(iPool))
            return false;
        return Compare(CountMembers(iPool), fnInt(0), std::uint32_t(fnInt(1)));
    }
    case 6:
    case 7:
    {
        KV3d vPoint{};
        if (u8Kind == 6 ? !GetTargetPoint(vPoint) : false)
            return false;
        if (u8Kind == 7)
            vPoint = HeroPosition();
        const bool bWithin = WithinSphere(GetCentre(), vPoint, a_rAction.Float(0));
        const int iMode = fnInt(1);
        return iMode == 2 ? bWithin : iMode == 4 ? !bWithin : false;
    }
    case 8:
        return TakeFromPool(fnInt(0)) != nullptr;
    case 9:
        FaceHook(fnHook(0));
        return true;
    case 10:
        UseMarkerB(fnMarker(0));
        return true;
    case 11:
        SetWords(std::uint32_t(fnInt(0)), std::uint32_t(fnInt(1)));
        return true;
    case 12:
    {
        // n members from pool p, as many as it gives.
        const int iPool = fnInt(0);
        if (!IsPool(iPool))
            return false;
        const std::int32_t n = fnInt(1);
        for (std::int32_t i = 0; i < n && i < 255; ++i)
            if (!TakeFromPool(iPool))
                break;
        return true;
    }
    case 13:
        MoveFrameTo(fnMarker(0));
        return true;
    case 14:
        RaiseEvent();
        return true;
    case 15:
        m_fTimer = a_rAction.Float(0);
        return true;
    case 16:
        return CompareMemberCount(fnInt(0), std::uint32_t(fnInt(1)));
    case 17:
        ClearTargetHook();
        return true;
    case 18:
        ClearFaceHook();
        return true;
    case 19:
    {
        // One member from a random pool that has room and a free hook.
        std::vector<int> vPools;
        for (std::size_t i = 0; i < m_vPools.size(); ++i)
            if (m_vPools[i].m_pPool && m_vPools[i].m_pPool->GetFirstHook() && m_vPools[i].HasRoom())
                vPools.push_back(int(i));
        if (vPools.empty())
            return false;
        const std::size_t k = std::size_t(std::uint64_t(vPools.size()) * std::uint64_t(oRand()) / 32768u);
        return TakeFromPool(vPools[k < vPools.size() ? k : vPools.size() - 1]) != nullptr;
    }
    case 20:
    {
        // Pool p topped up to n members in play.
        const int iPool = fnInt(0);
        if (!IsPool(iPool))
            return false;
        const std::int32_t n = fnInt(1);
        for (int i = 0; i < 255 && std::int32_t(m_vPools[std::size_t(iPool)].m_u8InPlay) < n; ++i)
            if (!TakeFromPool(iPool))
                break;
        return true;
    }
    default:
        return false;
    }
}

void CKGrpSquadEnemy::Update(IKTime* a_pTime)
{
    CKGrpSquad::Update(a_pTime);
    CheckConditions();
}

int CKGrpSquadEnemy::EvaluateCondition(int a_iCondition)
{
    const KV3d vCentre = GetCentre();
    KV3d vPoint{};
    switch (a_iCondition)
    {
    case 0:
        return WithinFlat(HeroPosition(), vCentre, m_fEngageRadius) ? 0x4D00 : 0;
    case 1:
        return WithinFlat(HeroPosition(), vCentre, m_fDisengageRadius) ? 0 : 0x4D01;
    case 2:
    case 23:
        return m_fLastDelta > 0.0f ? 0x4D02 : MessageStopped;
    case 3:
        return GetTargetPoint(vPoint) && WithinFlat(vPoint, vCentre, m_fEngageRadius) ? 0x4D03 : 0;
    case 4:
        return GetTargetPoint(vPoint) && !WithinFlat(vPoint, vCentre, m_fDisengageRadius) ? 0x4D04 : 0;
    case 5:
    {
        if (!GetTargetPoint(vPoint))
            return 0;
        const float dx = vPoint.x - vCentre.x, dz = vPoint.z - vCentre.z;
        return dx * dx + dz * dz <= 0.01f ? 0x4D05 : 0;
    }
    case 6:
    {
        const IKHkEnemy* pLeader = SquadEnemy(GetLeader());
        return pLeader && (pLeader->m_uEnemyFlags & (1u << 2)) ? 0x4D06 : 0;
    }
    case 16:
    case 17:
        return InsideBox(m_oZone, HeroPosition()) ? 0x4D10 : 0x4D11;
    case 38:
        return 0x4D26;
    default:
        return 0;
    }
}

void CKGrpSquadEnemy::CheckConditions()
{
    if (!m_pMsgActions || m_uMsgEntry > 0x7FFFFFFFu)
        return;
    const int iState = int(m_uMsgEntry);
    if (iState >= m_pMsgActions->GetStateCount())
        return;
    // The conditions named, in entry order, each pair once; their messages
    // may change the entry in force, so they are gathered first.
    int aiConditions[ConditionCount] = {};
    int iNamed = 0;
    std::uint64_t uSeen = 0;
    const std::uint32_t uFirst = m_pMsgActions->GetFirstEntry(iState);
    const int iEntries = m_pMsgActions->m_EntryCounts[std::size_t(iState)];
    for (int e = 0; e < iEntries; ++e)
    {
        const CKMsgAction::SEntry* pEntry = m_pMsgActions->GetEntry(iState, int(uFirst) + e);
        if (!pEntry)
            break;
        const std::int64_t iCondition = std::int64_t(pEntry->m_uMessage) - MessageFirstCondition;
        if (iCondition < 0 || iCondition >= ConditionCount)
            continue;
        int iPairOf = int(iCondition);
        iPairOf = iPairOf == 23 ? 2 : iPairOf == 17 ? 16 : iPairOf == 22 ? 21 : iPairOf;
        if (uSeen & (std::uint64_t(1) << iPairOf))
            continue;
        uSeen |= std::uint64_t(1) << iPairOf;
        aiConditions[iNamed++] = iPairOf;
    }
    for (int i = 0; i < iNamed; ++i)
        if (const int iMessage = EvaluateCondition(aiConditions[i]))
            OnMessage(iMessage, nullptr);
}

// ------------------------------------------------------------ base squad of enemies

int CKGrpBaseSquadEnemy::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveLevel)
    {
        IKGroup<IKHook>::Save(a_pFile, a_iKind);
        SaveBaseRecord(a_pFile);
    }
    a_pFile->WriteValues(&m_uBaseWordA, 4, 1);
    a_pFile->WriteValues(&m_uBaseWordB, 4, 1);
    return 1;
}

int CKGrpBaseSquadEnemy::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return KRecordHolds(a_pFile, 8) && KReadValue(a_pFile, m_uBaseWordA) && KReadValue(a_pFile, m_uBaseWordB) ? 1 : 0;
    return IKGroup<IKHook>::Load(a_pFile, a_iKind) && LoadBaseRecord(a_pFile) && KRecordHolds(a_pFile, 8) &&
                   KReadValue(a_pFile, m_uBaseWordA) && KReadValue(a_pFile, m_uBaseWordB)
               ? 1
               : 0;
}

// ------------------------------------------------------------ lives

template<int TClassId, class TGroup>
bool CKTSquadLife<TClassId, TGroup>::IsKindOf(std::uint32_t a_uClassWord) const
{
    // The lives' lineage: 14 -> 13 -> 8, 18 -> 8.
    static constexpr std::uint32_t BaseLife = KMakeClassWord(Category, 8);
    static constexpr std::uint32_t SquadLife = KMakeClassWord(Category, 13);
    if (a_uClassWord == ClassWord || a_uClassWord == BaseLife)
        return true;
    if (TClassId == 14 && a_uClassWord == SquadLife)
        return true;
    return IKGroupLife::IsKindOf(a_uClassWord);
}

template<int TClassId, class TGroup>
int CKTSquadLife<TClassId, TGroup>::DeclareSave(int a_iKind)
{
    if (SquadKindSaved(a_iKind))
        KRegisterForSave(this);
    if (m_pGroup)
        m_pGroup->DeclareSave(a_iKind);
    return 1;
}

template class CKTSquadLife<8, CKGrpBaseSquad>;
template class CKTSquadLife<13, CKGrpSquad>;
template class CKTSquadLife<14, CKGrpSquadEnemy>;
template class CKTSquadLife<18, CKGrpBaseSquadEnemy>;
