#include "Legacy/Gameplay/Enemies/IKHkSeizableEnemy.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Framework/IKBaseGroup.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/KServiceRecord.h"

#include "Common/Kernel/Math/oRandom.h"

#include <cmath>
#include <cstring>

namespace
{
// Hangs a collision shape on a bone of the node (the node itself without a
// skeleton) at an offset.
void SeizableHangShape(CSGLeaf* a_pNode, IKBoundingVolume* a_pShape, std::uint8_t a_u8Bone,
                       const KV3d& a_rOffset)
{
    if (!a_pNode || !a_pShape)
        return;
    CSAttachPoint oPoint;
    oPoint.m_pNode = a_pNode;
    auto* pAnimated = dynamic_cast<CAnimatedNode*>(a_pNode);
    oPoint.m_u8Bone =
        pAnimated && a_u8Bone < pAnimated->GetBoneCount() ? a_u8Bone : CSAttachPoint::NodeItself;
    oPoint.m_v3Offset = a_rOffset;
    oPoint.Attach(a_pShape);
}
} // namespace

IKHkSeizableEnemy::IKHkSeizableEnemy() = default;

int IKHkSeizableEnemy::Stand(int a_iPhase, std::uint8_t a_u8State)
{
    if (a_iPhase == KStateTable::PhaseUpdate)
        SettlePosition();
    return a_u8State;
}

bool IKHkSeizableEnemy::LoadSeizableRecord(IKFile* a_pFile)
{
    {
        KRecordFields oFields(a_pFile);
        if (!oFields.Holds(int(RecordSize + CSAttachPoint::RecordSize)))
            return false;
        IKBaseClass* apShapes[ShapeCount] = {};
        const std::type_info* apTypes[ShapeCount] = {};
        std::uint32_t uDroppedSlot = 0;
        if (!oFields.Values(&m_fSeizeTimer2, 4, 1) || !oFields.Values(&m_u8AnimCurrent, 1, 1) ||
            !oFields.Values(&m_u8AnimRequest, 1, 1) || !oFields.Values(&m_u8AnimNext, 1, 1) ||
            !oFields.Refs(apShapes, apTypes, ShapeCount))
            return false;
        if (!a_pFile->GetReader())
            for (IKBaseClass*& p : apShapes)
                p = nullptr;
        for (int i = 0; i < ShapeCount; ++i)
            if (!KTakeKindRef(apShapes[i], m_apCollision[i], IKBoundingVolume::ClassWord, apTypes[i]))
                return false;
        if (!oFields.KindRef(m_pFxNodeA, INodeFx::ClassWord) ||
            !oFields.KindRef(m_pFxNodeB, INodeFx::ClassWord) ||
            !oFields.KindRef(m_pFxNodeC, INodeFx::ClassWord) ||
            !oFields.KindRef(m_pSlotPool, IKSerializable::ClassWord) ||
            !oFields.Values(&uDroppedSlot, 4, 1) || !oFields.KindRef(m_pSlotOwner, IKSerializable::ClassWord))
            return false;
        m_pSlot = nullptr;
    }
    return m_oGrabPoint.Read(a_pFile);
}

int IKHkSeizableEnemy::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkEnemy::Load(a_pFile, a_iKind))
        return 0;
    m_uEnemyFlags |= FlagLoaded;
    return a_iKind != KSaveLevel || LoadSeizableRecord(a_pFile) ? 1 : 0;
}

int IKHkSeizableEnemy::OnMessage(int a_iMessage, void* a_pParameter)
{
    const int iAnswer = IKHkEnemy::OnMessage(a_iMessage, a_pParameter);
    if (iAnswer != 1)
        return iAnswer;
    const int iMessage = a_iMessage & 0xFFFF;
    if (iMessage == MessagePairContacts)
    {
        OnPairContacts(a_pParameter);
        return 0;
    }
    if (iMessage == MessageGrabPoint)
    {
        if (!a_pParameter)
            return 2;
        *static_cast<CSAttachPoint**>(a_pParameter) = &m_oGrabPoint;
        return 0;
    }
    return (iMessage >> 8) == 0x4C ? 0 : 1;
}

void IKHkSeizableEnemy::OnPairContacts(void* a_pContacts)
{
    std::uint32_t uCount = 0;
    for (auto* p = static_cast<CSPairContactLink*>(a_pContacts); p && uCount < KMaxFrameworkList;
         p = p->m_pNext, ++uCount)
    {
        const CSCollisionPair* pPair = p->m_pPair;
        if (!pPair || !pPair->m_pFirst || !pPair->m_pSecond)
            continue;
        const bool bFirstIsOurs = pPair->m_pFirst->m_pOwner == this;
        const IKBoundingVolume* pOther = bFirstIsOurs ? pPair->m_pSecond : pPair->m_pFirst;
        if ((!bFirstIsOurs && pPair->m_pSecond->m_pOwner != this) || pOther->m_uKindCode != PunchZoneKind ||
            !pOther->m_pOwner || !pOther->m_pOwner->IsKindOf(IKHook::ClassWord) ||
            pOther->m_pOwner->IsKindOf(IKHkEnemy::ClassWord))
            continue;
        const bool bGoesOn = pOther == m_pPrevStriker || pOther == m_pStriker;
        m_pStriker = pOther;
        if (!bGoesOn)
            TakePunch();
    }
}

void IKHkSeizableEnemy::TakePunch()
{
    if (m_uEnemyFlags & FlagLost)
        return;
    if (m_u8HitPoints > 0)
        --m_u8HitPoints;
    UpdateArmour();
    if (m_u8HitPoints > 0)
    {
        if (m_pGroup)
            m_pGroup->OnMessage(MessageMemberHit, this);
        return;
    }
    m_uEnemyFlags |= FlagLost;
    m_u32Flags |= 1u;
    DisableCollision();
    KMecaShowNode(m_pNode, false);
    OnDefeated();
}

void IKHkSeizableEnemy::Init(int a_iArgument)
{
    IKHkEnemy::Init(a_iArgument);
    DisableCollision();
    m_uEnemyFlags |= FlagLoaded;
    m_fSeizeTime = -1.0f;
    m_uSeize0 = 0;
    m_uSeize2 = 0;
    m_u8SeizeCount = 0;
    m_uSeize3 = 0;
    for (std::uint32_t& u : m_auSeize1)
        u = 0;
    m_v3Seize = {};
    m_pSlot = nullptr;
    m_pStriker = m_pPrevStriker = nullptr;
}

void IKHkSeizableEnemy::Restart()
{
    IKHkEnemy::Restart();
    m_fSeizeTime = -1.0f;
    m_uEnemyFlags &= ~(0x3FE0u | 0x1FF8000u);
    m_uEnemyFlags |= 1u << 19;
    OnRecovered();
    PlaceCollision();
    EnableCollision();
    m_uEnemyFlags &= ~(1u << 7);
    const int iR = oRand();
    float fX = 0.3f * (1.0f - 2.0f * float(iR) / 32767.0f);
    if (fX < 0.0f)
        fX *= 0.5f;
    m_fVoice = 1.0f + fX;
    KMecaSwitchFx(m_pFxNodeB, false);
    KMecaSwitchFx(m_pFxNodeC, false);
    m_pSlot = nullptr;
    m_u8AnimCurrent = 0;
    m_u8AnimRequest = 0;
    m_u8SeizeCount = 0;
    m_bSpinShrink = 0;
    m_fStuckTime = 0.0f;
    m_pStriker = m_pPrevStriker = nullptr;
    EnterFirstState();
}

void IKHkSeizableEnemy::Deactivate()
{
    IKHkEnemy::Deactivate();
    DisableCollision();
}

void IKHkSeizableEnemy::SetupStates()
{
    const KStateEntry aEntries[7] = {StateEntry<IKHkEnemy, &IKHkEnemy::OnState0>(),
                                     StateEntry<IKHkEnemy, &IKHkEnemy::OnState1>(),
                                     StateEntry<IKHkEnemy, &IKHkEnemy::OnState2>(),
                                     StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState3>(),
                                     StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState4>(),
                                     StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState5>(),
                                     StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState6>()};
    BuildStateTable(aEntries, 7);
    EnterFirstState();
}

void IKHkSeizableEnemy::UpdateStep()
{
    m_pPrevStriker = m_pStriker;
    m_pStriker = nullptr;
    IKHkEnemy::UpdateStep();
    if (m_uEnemyFlags & FlagHit)
        OnHit();
    UpdateDisplaySlot();
    ApplyAnimRequest();
}

void IKHkSeizableEnemy::EnableCollision()
{
    for (int i = 0; i < ShapeCount; ++i)
    {
        KMecaSwitchVolume(m_apCollision[i], true);
        if (m_apCollision[i] && i < 3)
            m_apCollision[i]->m_uVolumeFlags |= IKBoundingVolume::FlagActive;
    }
}

void IKHkSeizableEnemy::DisableCollision()
{
    for (IKBoundingVolume* p : m_apCollision)
        KMecaSwitchVolume(p, false);
}

void IKHkSeizableEnemy::PlaceCollision()
{
    const auto* pCpnt = dynamic_cast<const CKSeizableEnemyCpnt*>(m_pCpnt);
    if (!pCpnt)
        return;
    for (int i = 0; i < 3; ++i)
        if (IKBoundingVolume* pShape = m_apCollision[i])
        {
            pShape->m_fRadius = pCpnt->m_aoShape[i].m_fRadius;
            SeizableHangShape(m_pNode, pShape, pCpnt->m_aoShape[i].m_u8Bone, pCpnt->m_aoShape[i].m_v3Offset);
        }
    if (IKBoundingVolume* pBox = m_apCollision[3])
    {
        const CSEnemyShapeBox& r = pCpnt->m_oShapeBox;
        pBox->m_fRadius = std::sqrt(r.m_fSizeA * r.m_fSizeA + r.m_fSizeB * r.m_fSizeB);
        SeizableHangShape(m_pNode, pBox, r.m_u8Bone, r.m_v3Offset);
    }
}

bool KReadSquadSlot(IKFile* a_pFile, CSSquadSlot& a_rSlot, std::uint32_t& a_ruSquadWord)
{
    KRecordFields oFields(a_pFile);
    float af[6] = {};
    if (!oFields.Holds(CSSquadSlot::RecordSize + 4) || !oFields.Values(af, 4, 6) ||
        !oFields.Values(a_rSlot.m_au32Words, 4, 3) || !oFields.Values(&a_ruSquadWord, 4, 1))
        return false;
    a_rSlot.m_v3Place = {af[0], af[1], af[2]};
    a_rSlot.m_v3Face = {af[3], af[4], af[5]};
    return true;
}

void KWriteSquadSlot(IKFile* a_pFile, const CSSquadSlot& a_rSlot, std::uint32_t a_uSquadWord)
{
    const float af[6] = {a_rSlot.m_v3Place.x, a_rSlot.m_v3Place.y, a_rSlot.m_v3Place.z,
                         a_rSlot.m_v3Face.x,  a_rSlot.m_v3Face.y,  a_rSlot.m_v3Face.z};
    a_pFile->WriteValues(af, 4, 6);
    a_pFile->WriteValues(a_rSlot.m_au32Words, 4, 3);
    a_pFile->WriteValues(&a_uSquadWord, 4, 1);
}

std::uint32_t KSquadFormationNumber(const IKBaseGroup* a_pGroup)
{
    return a_pGroup && a_pGroup->IsKindOf(CKGrpSquad::ClassWord) ? (a_pGroup->m_u32Flags >> 9) & 0xFu : 0u;
}

namespace
{
int SquadFormationAnswer(const IKBaseGroup* a_pGroup, void* a_pParameter)
{
    if (!a_pParameter)
        return 2;
    *static_cast<std::uint32_t*>(a_pParameter) = KSquadFormationNumber(a_pGroup);
    return 0;
}
} // namespace

int IKHkSquadEnemy::OnMessage(int a_iMessage, void* a_pParameter)
{
    const int iAnswer = IKHkEnemy::OnMessage(a_iMessage, a_pParameter);
    if ((a_iMessage & 0xFFFF) == MessageFormation)
        return SquadFormationAnswer(m_pGroup, a_pParameter);
    return iAnswer == 2 ? 2 : 0;
}

int IKHkSquadEnemy::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkEnemy::Load(a_pFile, a_iKind))
        return 0;
    return a_iKind != KSaveLevel || KReadSquadSlot(a_pFile, m_oSquadSlot, m_uSquadWord) ? 1 : 0;
}

void* IKHkSquadEnemy::GetRecord(std::uint32_t a_uWord)
{
    if (a_uWord == SquadSlotWord)
        return &m_oSquadSlot;
    return IKHkEnemy::GetRecord(a_uWord);
}

int IKHkSquadSeizableEnemy::OnMessage(int a_iMessage, void* a_pParameter)
{
    const int iAnswer = IKHkSeizableEnemy::OnMessage(a_iMessage, a_pParameter);
    if ((a_iMessage & 0xFFFF) == IKHkSquadEnemy::MessageFormation)
        return SquadFormationAnswer(m_pGroup, a_pParameter);
    return iAnswer == 2 ? 2 : 0;
}

int IKHkSquadSeizableEnemy::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkSeizableEnemy::Load(a_pFile, a_iKind))
        return 0;
    return a_iKind != KSaveLevel || KReadSquadSlot(a_pFile, m_oSquadSlot, m_uSquadWord) ? 1 : 0;
}

void* IKHkSquadSeizableEnemy::GetRecord(std::uint32_t a_uWord)
{
    if (a_uWord == SquadSlotWord)
        return &m_oSquadSlot;
    return IKHkSeizableEnemy::GetRecord(a_uWord);
}

void IKHkSquadSeizableEnemy::Restart()
{
    IKHkSeizableEnemy::Restart();
    m_uEnemyFlags &= ~(FlagMoveOrder | FlagMoveDone);
}

void IKHkSquadSeizableEnemy::SetupStates()
{
    const KStateEntry aEntries[8] = {StateEntry<IKHkEnemy, &IKHkEnemy::OnState0>(),
                                     StateEntry<IKHkEnemy, &IKHkEnemy::OnState1>(),
                                     StateEntry<IKHkEnemy, &IKHkEnemy::OnState2>(),
                                     StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState3>(),
                                     StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState4>(),
                                     StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState5>(),
                                     StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState6>(),
                                     StateEntry<IKHkSquadSeizableEnemy, &IKHkSquadSeizableEnemy::OnState7>()};
    BuildStateTable(aEntries, 8);
    EnterFirstState();
}

int IKHkSquadSeizableEnemy::OnState7(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == KStateTable::PhaseEnter)
        m_u8AnimRequest = 33;
    if (a_iPhase != KStateTable::PhaseUpdate)
        return 7;
    m_u8AnimRequest = 33;
    if (m_pCpnt)
    {
        KV3d vVelocity{};
        const KV3d vFacing = {m_oSquadSlot.m_v3Face.x - m_v3Position.x, 0.0f,
                              m_oSquadSlot.m_v3Face.z - m_v3Position.z};
        m_pCpnt->m_oMove.Steer(m_v3Position, m_fYaw, m_oSquadSlot.m_v3Place, vFacing, FrameDelta(), vVelocity,
                               int((m_uSquadWord >> 3) & 3u));
        std::memcpy(m_oAvoid.m_auOwnerWords, &vVelocity, sizeof(m_oAvoid.m_auOwnerWords));
    }
    SettlePosition();
    return 7;
}
