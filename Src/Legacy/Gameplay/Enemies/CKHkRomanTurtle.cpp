#include "Legacy/Gameplay/Enemies/CKHkRomanTurtle.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

namespace
{
const CKTClassRegistration<CKHkPyramidalTurtle> s_oPyramidalTurtle(2, 125);
const CKTClassRegistration<CKHkSquareTurtle> s_oSquareTurtle(2, 110);
const CKTClassRegistration<CKHkDonutTurtle> s_oDonutTurtle(2, 124);
const CKTClassRegistration<CKHkTriangularTurtle> s_oTriangularTurtle(2, 90);

constexpr std::uint8_t VolumeKindWall = 1;
constexpr std::uint8_t VolumeKindSoldier = 2;
constexpr std::uint8_t VolumeKindHit = 3;
constexpr std::uint8_t VolumeKindSphere = 5;

struct STurtleLayer
{
    KV3d m_vPosition;
    KV3d m_vHalf;
};
constexpr STurtleLayer TurtleLayers[3] = {{{-0.1f, 3.1f, 0.0f}, {1.0f, 0.9f, 0.7f}},
                                          {{0.0f, 2.0f, 0.0f}, {1.8f, 0.9f, 1.6f}},
                                          {{0.0f, 0.6f, 0.05f}, {2.8f, 0.9f, 2.8f}}};

// The node of a volume placed in its owner's space (its matrix-clean bit
// cleared, its frame marked dirty).
void TurtlePlace(IKBoundingVolume* a_pVolume, const KV3d& a_rPosition)
{
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(a_pVolume))
    {
        pMatrix->m_vPos = {a_rPosition.x, a_rPosition.y, a_rPosition.z};
        pMatrix->m_uFlags &= ~GfxMatrixIdentity;
        KMecaNodeChanged(a_pVolume);
    }
}

void TurtleSize(IKBoundingVolume* a_pVolume, std::uint8_t a_u8Kind, const KV3d& a_rHalf,
                IKBaseClass* a_pOwner)
{
    a_pVolume->m_pOwner = a_pOwner;
    a_pVolume->m_uKindCode = a_u8Kind;
    if (auto* pBox = dynamic_cast<IKBoundingBox*>(a_pVolume))
        SetVolumeExtents(pBox, a_rHalf);
    else
        a_pVolume->m_fRadius = V3dLength(a_rHalf);
}

// A leaf moved from its parent under the hook's node.
void TurtleHang(CSGLeaf* a_pNode, CSGLeaf* a_pLeaf)
{
    auto* pBranch = dynamic_cast<CSGBranch*>(a_pNode);
    if (!pBranch || !a_pLeaf || a_pLeaf == a_pNode)
        return;
    if (a_pLeaf->m_pParent)
        a_pLeaf->m_pParent->RemoveChild(a_pLeaf);
    pBranch->AddChild(a_pLeaf);
}

bool TurtlePowerUp()
{
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
    const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    return pPlayer && pPlayer->m_fPowerUpTime > 0.0f;
}
} // namespace

// ------------------------------------------------------------ the base

const CKRomanTurtleCpnt* IKHkRomanTurtle::GetTurtleCpnt() const
{
    return dynamic_cast<const CKRomanTurtleCpnt*>(m_pCpnt);
}

int IKHkRomanTurtle::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkSquadEnemy::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    KRecordFields oFields(a_pFile);
    if (!oFields.Holds(int(RecordSize)))
        return 0;
    bool bRead = oFields.KindRef(m_pFormationAnims, CAnimationDictionary::ClassWord) &&
                 oFields.KindRef(m_pSoldierAnimsA, CAnimationDictionary::ClassWord) &&
                 oFields.KindRef(m_pSoldierAnimsB, CAnimationDictionary::ClassWord) &&
                 oFields.KindRef(m_pSounds, CKSoundDictionaryID::ClassWord) &&
                 oFields.KindRef(m_pIntactNode, CSGLeaf::ClassWord) &&
                 oFields.KindRef(m_pBrokenNode, CSGLeaf::ClassWord) &&
                 oFields.KindRef(m_pFormationCollision, IKBoundingVolume::ClassWord);
    for (INodeFx*& p : m_apFx)
        bRead = bRead && oFields.KindRef(p, INodeFx::ClassWord);
    float afPoints[9 * 3] = {};
    bRead = bRead && oFields.Values(afPoints, 4, 27);
    for (int i = 0; i < 4; ++i)
        m_av3HitFxPoints[i] = {afPoints[3 * i], afPoints[3 * i + 1], afPoints[3 * i + 2]};
    for (int i = 0; i < 5; ++i)
        m_av3BreakFxPoints[i] = {afPoints[12 + 3 * i], afPoints[12 + 3 * i + 1], afPoints[12 + 3 * i + 2]};
    bRead = bRead && oFields.Values(&m_u16RaisedMask, 2, 1) && oFields.Values(&m_u16LoweredMask, 2, 1) &&
            oFields.Values(&m_u16ApproachEvent, 2, 1) && oFields.Values(&m_u16LeaveEvent, 2, 1);
    for (IKBaseClass*& p : m_apDebris)
        bRead = bRead && oFields.KindRef(p, IKSerializable::ClassWord);
    return bRead ? 1 : 0;
}

int IKHkRomanTurtle::Prepare(int a_iKind)
{
    if (!IKHkSquadEnemy::Prepare(a_iKind))
        return 0;
    AttachNodes();
    SetupVolumes();
    AttachVolumes();
    return 1;
}

void IKHkRomanTurtle::Restart()
{
    IKHkSquadEnemy::Restart();
    m_u8FormationFlags = 0;
    m_u8ProgressFlags = 0;
    m_u8PendingDamage = 0;
    m_apAttackers[0] = m_apAttackers[1] = nullptr;
    m_afAttackerTimers[0] = m_afAttackerTimers[1] = 0.0f;
    m_uEnemyFlags &= ~(FlagHit | FlagHitAgain);
    SetHidden(false);
    EnableBodyVolumes();
    EnterFirstState();
}

std::uint8_t IKHkRomanTurtle::ChooseState()
{
    if (m_u8FormationFlags & FlagDead)
        return 1;
    return (m_uEnemyFlags & FlagHit) ? 2 : 0;
}

int IKHkRomanTurtle::OnState0(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase != KStateTable::PhaseUpdate)
        return 0;
    const float fDt = FrameDelta();
    for (float& f : m_afAttackerTimers)
        f += fDt;
    SettlePosition();
    UpdateSoldierPoses();
    UpdateSoldierAnims();
    return 0;
}

int IKHkRomanTurtle::OnState1(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == KStateTable::PhaseEnter)
    {
        DisableBodyVolumes();
        DisableSoldierVolumes();
        SetHidden(true);
    }
    return 1;
}

int IKHkRomanTurtle::OnState2(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    const CKRomanTurtleCpnt* pCpnt = GetTurtleCpnt();
    auto TakeDamage = [&]
    {
        m_u8HitPoints =
            m_u8PendingDamage >= m_u8HitPoints ? 0 : std::uint8_t(m_u8HitPoints - m_u8PendingDamage);
        if (pCpnt && m_u8HitPoints * 2 <= pCpnt->m_u8MaxHitPoints)
        {
            KMecaShowNode(m_pIntactNode, false);
            KMecaShowNode(m_pBrokenNode, true);
        }
    };
    if (a_iPhase == KStateTable::PhaseEnter)
    {
        TakeDamage();
        return 2;
    }
    if (a_iPhase == KStateTable::PhaseLeave)
    {
        m_uEnemyFlags &= ~FlagHit;
        return 2;
    }
    for (float& f : m_afAttackerTimers)
        f += FrameDelta();
    if (m_u8HitPoints == 0)
    {
        if (!(m_u8FormationFlags & FlagDead))
        {
            m_u8FormationFlags |= FlagDead;
            OnDefeated();
        }
        return 1;
    }
    if (m_uEnemyFlags & FlagHitAgain)
    {
        m_uEnemyFlags &= ~FlagHitAgain;
        TakeDamage();
        return 2;
    }
    m_uEnemyFlags &= ~FlagHit;
    return 0;
}

void IKHkRomanTurtle::SetHidden(bool a_bHidden)
{
    KMecaShowNode(m_pIntactNode, !a_bHidden);
    KMecaShowNode(m_pBrokenNode, false);
}

bool IKHkRomanTurtle::RememberAttacker(const IKBaseClass* a_pAttacker)
{
    for (int i = 0; i < 2; ++i)
        if (m_apAttackers[i] && m_afAttackerTimers[i] > AttackerMemory)
            m_apAttackers[i] = nullptr;
    for (int i = 0; i < 2; ++i)
        if (m_apAttackers[i] == a_pAttacker)
        {
            m_afAttackerTimers[i] = 0.0f;
            return false;
        }
    const int iSlot = !m_apAttackers[0]                               ? 0
                      : !m_apAttackers[1]                             ? 1
                      : m_afAttackerTimers[0] > m_afAttackerTimers[1] ? 0
                                                                      : 1;
    m_apAttackers[iSlot] = a_pAttacker;
    m_afAttackerTimers[iSlot] = 0.0f;
    return true;
}

void IKHkRomanTurtle::RegisterHit(std::uint8_t a_u8Damage)
{
    if (m_uEnemyFlags & FlagHit)
        m_uEnemyFlags |= FlagHitAgain;
    m_uEnemyFlags |= FlagHit;
    m_u8PendingDamage = a_u8Damage;
}

// ------------------------------------------------------------ pyramidal

int CKHkPyramidalTurtle::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkRomanTurtle::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    KRecordFields oFields(a_pFile);
    if (!oFields.Holds(int(RecordSize)))
        return 0;
    bool bRead = true;
    for (IKBoundingVolume** pp : {m_apLayerHitBoxes, m_apLayerWallBoxes})
        for (int i = 0; i < LayerCount; ++i)
            bRead = bRead && oFields.KindRef(pp[i], IKBoundingVolume::ClassWord);
    for (IKBoundingVolume*& p : m_apSoldierBoxes)
        bRead = bRead && oFields.KindRef(p, IKBoundingVolume::ClassWord);
    bRead = bRead && oFields.KindRef(m_pOuterSphere, IKBoundingVolume::ClassWord);
    float afCentres[27] = {}, afHalves[27] = {};
    bRead = bRead && oFields.Values(afCentres, 4, 27) && oFields.Values(afHalves, 4, 27);
    for (int i = 0; i < SoldierCount; ++i)
    {
        m_afSoldierX[i] = afCentres[3 * i];
        m_afSoldierY[i] = afCentres[3 * i + 1];
        m_afSoldierZ[i] = afCentres[3 * i + 2];
        m_afSoldierHalfX[i] = afHalves[3 * i];
        m_afSoldierHalfY[i] = afHalves[3 * i + 1];
        m_afSoldierHalfZ[i] = afHalves[3 * i + 2];
    }
    for (CAnimatedNode*& p : m_apSoldierNodes)
        bRead = bRead && oFields.KindRef(p, CAnimatedNode::ClassWord);
    bRead = bRead && oFields.KindRef(m_pLowerAnimSet, CAnimationDictionary::ClassWord);
    return bRead ? 1 : 0;
}

void CKHkPyramidalTurtle::AttachNodes()
{
    static constexpr float afTurn[SoldierCount] = {0.0f, 0.0f,   180.0f, -90.0f, 90.0f,
                                                   0.0f, 180.0f, -90.0f, 90.0f};
    for (int i = 1; i < SoldierCount; ++i)
    {
        TurtleHang(m_pNode, m_apSoldierNodes[i]);
        if (afTurn[i] != 0.0f && m_apSoldierNodes[i])
            RotateNodeKeepPosition(m_apSoldierNodes[i], afTurn[i], {0.0f, 1.0f, 0.0f});
    }
}

void CKHkPyramidalTurtle::SetupVolumes()
{
    for (int i = 0; i < LayerCount; ++i)
    {
        if (!m_apLayerHitBoxes[i])
            continue;
        for (IKBoundingVolume* p : {m_apLayerHitBoxes[i], m_apLayerWallBoxes[i]})
            if (p)
            {
                TurtleSize(p, p == m_apLayerHitBoxes[i] ? VolumeKindHit : VolumeKindWall,
                           TurtleLayers[i].m_vHalf, this);
                TurtlePlace(p, TurtleLayers[i].m_vPosition);
            }
    }
    for (int i = 0; i < SoldierCount; ++i)
        if (IKBoundingVolume* p = m_apSoldierBoxes[i])
        {
            TurtleSize(p, VolumeKindSoldier, {m_afSoldierHalfX[i], m_afSoldierHalfY[i], m_afSoldierHalfZ[i]},
                       this);
            TurtlePlace(p, {m_afSoldierX[i], m_afSoldierY[i], m_afSoldierZ[i]});
        }
    if (m_pOuterSphere)
    {
        m_pOuterSphere->m_pOwner = this;
        m_pOuterSphere->m_uKindCode = VolumeKindSphere;
        m_pOuterSphere->m_fRadius = 5.5f;
        TurtlePlace(m_pOuterSphere, {0.0f, 1.0f, 0.0f});
    }
}

void CKHkPyramidalTurtle::AttachVolumes()
{
    for (IKBoundingVolume** pp : {m_apLayerHitBoxes, m_apLayerWallBoxes})
        for (int i = 0; i < LayerCount; ++i)
            TurtleHang(m_pNode, pp[i]);
    for (IKBoundingVolume* p : m_apSoldierBoxes)
        TurtleHang(m_pNode, p);
    TurtleHang(m_pNode, m_pOuterSphere);
}

void CKHkPyramidalTurtle::EnableSoldierBox(int a_iSoldier)
{
    if (a_iSoldier >= 0 && a_iSoldier < SoldierCount)
        KMecaSwitchVolume(m_apSoldierBoxes[a_iSoldier], true);
}

void CKHkPyramidalTurtle::DisableSoldierBox(int a_iSoldier)
{
    if (a_iSoldier >= 0 && a_iSoldier < SoldierCount)
        KMecaSwitchVolume(m_apSoldierBoxes[a_iSoldier], false);
}

void CKHkPyramidalTurtle::EnableSoldierBoxes()
{
    for (int i = 0; i < SoldierCount; ++i)
        EnableSoldierBox(i);
}

void CKHkPyramidalTurtle::DisableSoldierVolumes()
{
    for (int i = 0; i < SoldierCount; ++i)
        DisableSoldierBox(i);
}

void CKHkPyramidalTurtle::EnableBodyVolumes()
{
    KMecaSwitchVolume(m_pOuterSphere, true);
    for (int i = 0; i < LayerCount; ++i)
    {
        KMecaSwitchVolume(m_apLayerHitBoxes[i], true);
        KMecaSwitchVolume(m_apLayerWallBoxes[i], true);
    }
}

void CKHkPyramidalTurtle::DisableBodyVolumes()
{
    KMecaSwitchVolume(m_pOuterSphere, false);
    for (int i = 0; i < LayerCount; ++i)
    {
        KMecaSwitchVolume(m_apLayerHitBoxes[i], false);
        KMecaSwitchVolume(m_apLayerWallBoxes[i], false);
    }
}

void CKHkPyramidalTurtle::UpdateSoldierPoses()
{
    for (int i = 0; i < SoldierCount; ++i)
    {
        std::uint8_t uPose = 0;
        if (m_u16LoweredMask & (1u << i))
            uPose = 2;
        else if (m_u16RaisedMask & (1u << i))
        {
            uPose = 1;
            EnableSoldierBox(i);
        }
        m_au8SoldierPose[i] = uPose;
        if (uPose != 1)
            DisableSoldierBox(i);
    }
}

void CKHkPyramidalTurtle::UpdateSoldierAnims()
{
    const float fDt = FrameDelta();
    const bool bForce = (m_u8FormationFlags & FlagForceAnims) != 0;
    for (int i = 0; i < SoldierCount; ++i)
    {
        CAnimatedNode* pNode = m_apSoldierNodes[i];
        CAnimationDictionary* pSet = i == 0 ? m_pSoldierAnimsA : i <= 4 ? m_pSoldierAnimsB : m_pLowerAnimSet;
        const std::uint8_t uPose = m_au8SoldierPose[i];
        if (uPose == m_au8ShownPose[i] && !bForce)
        {
            if (pNode)
                pNode->m_fAnimationTime += fDt;
            continue;
        }
        if (pNode && pSet && uPose < pSet->GetCount())
        {
            const CSAnimationPair oPair = pSet->GetPair(uPose);
            const GfxAnimation* pNew = CAnimationDictionary::ChoosePairAnimation(oPair);
            float fStart = 0.0f;
            if (pNode->m_pCurrent && pNode->m_pCurrent->m_fDuration != 0.0f && pNew && !bForce)
                fStart = (pNode->m_fAnimationTime + fDt) / pNode->m_pCurrent->m_fDuration * pNew->m_fDuration;
            pNode->SetAnimation(oPair, fStart);
        }
        m_au8ShownPose[i] = uPose;
    }
    m_u8FormationFlags &= std::uint8_t(~FlagForceAnims);
}

void CKHkPyramidalTurtle::SetHidden(bool a_bHidden)
{
    IKHkRomanTurtle::SetHidden(a_bHidden);
    for (CAnimatedNode* p : m_apSoldierNodes)
        KMecaShowNode(p, !a_bHidden);
}

void CKHkPyramidalTurtle::Restart()
{
    IKHkRomanTurtle::Restart();
    for (int i = 0; i < SoldierCount; ++i)
    {
        m_au8SoldierPose[i] = 0;
        m_au8ShownPose[i] = 1;
        CAnimatedNode* pNode = m_apSoldierNodes[i];
        KMecaShowNode(pNode, true);
        CAnimationDictionary* pSet = i == 0 ? m_pSoldierAnimsA : m_pSoldierAnimsB;
        if (pNode && pSet && pSet->GetCount() > 0)
            pNode->SetAnimation(pSet->GetPair(0), 0.0f);
    }
}

void CKHkPyramidalTurtle::ReadBackNode()
{
    IKHkRomanTurtle::ReadBackNode();
    m_u16PatternIndex = 0;
    for (int i = 0; i < SoldierCount; ++i)
    {
        m_au8SoldierPose[i] = 0;
        m_au8ShownPose[i] = 1;
    }
}

int CKHkPyramidalTurtle::OnMessage(int a_iMessage, void* a_pParameter)
{
    const int iMessage = a_iMessage & 0xFFFF;
    const int iAnswer = IKHkRomanTurtle::OnMessage(a_iMessage, a_pParameter);
    if (iMessage == MessageKindQuery)
    {
        if (a_pParameter)
        {
            struct SAnswer
            {
                std::uint8_t m_u8Class;
                std::uint32_t m_uKind;
                std::uint32_t m_uThird;
            };
            static_cast<SAnswer*>(a_pParameter)->m_uThird = 0;
        }
        return iAnswer;
    }
    if (iMessage == CKSrvCollision::MessagePairContacts)
        OnContacts(a_pParameter, false);
    else if (iMessage == CKSrvCollision::MessageProjectileContacts)
        OnProjectileContacts(a_pParameter);
    else if (iMessage == 0x0302 && a_pParameter)
        *static_cast<IKBoundingVolume**>(a_pParameter) = m_pOuterSphere;
    return 0;
}

void CKHkPyramidalTurtle::OnContacts(void* a_pContacts, bool a_bSpecial)
{
    const CKRomanTurtleCpnt* pCpnt = GetTurtleCpnt();
    std::uint32_t uCount = 0;
    for (auto* p = static_cast<CSPairContactLink*>(a_pContacts); p && uCount < KMaxFrameworkList;
         p = p->m_pNext, ++uCount)
    {
        const CSCollisionPair* pPair = p->m_pPair;
        if (!pPair || !pPair->m_pFirst || !pPair->m_pSecond)
            continue;
        const bool bFirst = pPair->m_pFirst->m_pOwner == this;
        const IKBoundingVolume* pOurs = bFirst ? pPair->m_pFirst : pPair->m_pSecond;
        const IKBoundingVolume* pOther = bFirst ? pPair->m_pSecond : pPair->m_pFirst;
        if (pOurs->m_pOwner != this || pOurs->m_uKindCode != VolumeKindHit)
            continue;
        if (a_bSpecial)
        {
            OnSpecialContact(pOther);
            continue;
        }
        const std::uint8_t u8Damage = TurtlePowerUp() && pCpnt ? pCpnt->m_u8TurtleC : 1;
        if (!RememberAttacker(pOther))
            continue;
        if (pOther->m_pOwner)
            pOther->m_pOwner->OnMessage(MessageStruckTurtle, this);
        RegisterHit(u8Damage);
    }
}

void CKHkPyramidalTurtle::OnSpecialContact(const IKBoundingVolume* a_pOther)
{
    if (!a_pOther ||
        (a_pOther->m_uKindCode != 7 && a_pOther->m_uKindCode != 8 && !(a_pOther->m_uVolumeFlags & 0x10)))
        return;
    const CKRomanTurtleCpnt* pCpnt = GetTurtleCpnt();
    if (RememberAttacker(a_pOther))
        RegisterHit(pCpnt ? pCpnt->m_u8TurtleB : 1);
}

void CKHkPyramidalTurtle::OnProjectileContacts(void* a_pContacts)
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    auto* pCollision = pPages ? dynamic_cast<CKSrvCollision*>(pPages->GetCollisionService()) : nullptr;
    std::uint32_t uCount = 0;
    for (auto* p = static_cast<CSProjectileContactLink*>(a_pContacts);
         p && pCollision && uCount < KMaxFrameworkList; p = p->m_pNext, ++uCount)
        if (p->m_uSlot < CKSrvCollision::ProjectileCount)
            OnSpecialContact(pCollision->GetProjectileSlot(p->m_uSlot).m_pSphere);
}
