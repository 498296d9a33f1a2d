/*
 * Gives a level's mechanisms their shared effects, debris, shadow and crate hit rules. Load fills
 * the references, Prepare hangs a hit filter on each crate component, OnStart requests the crate
 * placements and Update carries them on. Most references are held as plain base objects, and the
 * getters cast them at each use, so an empty or wrong-kind one comes out as null and the effect or
 * shadow calls here skip it. OnStop hides the node and takes its collision volume out.
 */
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"

#include "Legacy/Graphics/Extensions/GfxParticleStandard.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Kernel/Math/oRandom.h"
#include "Legacy/Gameplay/Enemies/IKProjectileType.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/CKCrateCpnt.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCrate.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Legacy/Services/Shadow/CKSrvShadow.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cstring>

namespace
{
const CKTClassRegistration<CKGrpMecaCpntTorvik> s_oMecaCpntRegistration(6, 2);

// Takes no class word, unlike KReadKindRef, so the object's kind is not settled here; the
// dynamic_cast at the point of use does that.
bool MecaCpntReadAny(IKFile* a_pFile, IKBaseClass*& a_rpField)
{
    return KReadObjectRef(a_pFile, a_rpField);
}

// The class words of the owners that break the attack-filtered crates.
constexpr std::uint32_t s_uMachineGunWord = KMakeClassWord(2, 31);
constexpr std::uint32_t s_uPowderKegWord = KMakeClassWord(2, 77);
// Both words fit second * 64 + first: 31 * 64 + 2 = 1986 and 77 * 64 + 2 = 4930.
static_assert(s_uMachineGunWord == 1986u && s_uPowderKegWord == 4930u);

// Both crate filters test this bit (value 2) in the hitting volume's kind mask; a volume without
// it never counts as a hit.
constexpr std::uint16_t s_uHitterKindBit = 1u << 1;

// One draw in -5..5 from a C random number.
float MecaCpntDebrisDraw()
{
    // The result falls as the draw rises: 0 gives 5 and 32767 gives -5.
    return (1.0f - float(oRand()) * 2.0f / 32767.0f) * 5.0f;
}
} // namespace

int CKGrpMecaCpntTorvik::OnMessage(int a_iMessage, void* a_pParameter)
{
    // Bits 8 to 15 pick the message family, so 0x1203 is passed on and 0x1303 is not. Crate
    // components that are empty or have no group are skipped, and the answer is 1 either way.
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
    // The cast gives null for an empty reference as well as for an object that cannot be saved, so
    // both are passed over without a separate test.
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
    // The write order here is the record's layout and must stay in step with Load: crate
    // components, six single references, both effect arrays, the keg effect, the word, five
    // floats, seven keg values and the last reference.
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
    // A record of the wrong size is refused before a member is touched. Later failures also answer
    // 0, but the references read up to then have already been replaced.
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
    // ReadValues is checked by bytes: 1 * 4 = 4, 5 * 4 = 20 and 7 * 4 = 28. The || chain runs left
    // to right, which keeps the reads in file order and stops at the first short one.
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

int CKGrpMecaCpntTorvik::Prepare(int a_iKind)
{
    if (a_iKind != 0)
        return 1;
    // Each crate slot must be filled, because the loop below uses the pointers unchecked.
    for (CKCrateCpnt* p : m_apCrateCpnts)
        if (!p)
            return 0;
    // Slot 1 gets the strict filter, which asks who is hitting; the other slots accept any hitter
    // with the kind bit.
    for (int i = 0; i < CrateCpntCount; ++i)
        m_apCrateCpnts[i]->m_pfnHitFilter = i == 1 ? &AttackFilter : &IgniteFilter;
    return 1;
}

void CKGrpMecaCpntTorvik::OnStart()
{
    for (int i = 0; i < CrateCpntCount; ++i)
        if (m_apCrateCpnts[i])
            m_apCrateCpnts[i]->RequestPlacement(CrateBeaconKinds[i]);
    auto* pAnimated = dynamic_cast<CAnimatedNode*>(m_pNode);
    // The first animation pair is set only if the node is an animated one and the dictionary is
    // there; the state below is reset regardless.
    if (CAnimationDictionary* pAnimations = GetNodeAnimations(); pAnimated && pAnimations)
        pAnimated->SetAnimation(pAnimations->GetPair(0), 0.0f);
    m_u8NodeState = 0;
}

void CKGrpMecaCpntTorvik::Update(IKTime* a_pTime)
{
    // A crate component's pass (its placings' and releases' notices) may
    // destroy this component: the update stops there, as it does when the
    // crate component went.
    const oCLifeGuard oSelf(m_oAnchor);
    // The order inside the condition matters: UpdatePlacement runs first, then the guard, a local
    // that can still be asked once this object is gone. Going round again after a destruction
    // would read m_apCrateCpnts from freed memory.
    for (int i = 0; i < CrateCpntCount; ++i)
        if (m_apCrateCpnts[i] &&
            (!m_apCrateCpnts[i]->UpdatePlacement(CrateBeaconKinds[i], a_pTime) || !oSelf.IsAlive()))
            return;
}

void CKGrpMecaCpntTorvik::OnStop()
{
    KMecaShowNode(m_pNode, false);
    auto* pVolume = dynamic_cast<IKBoundingVolume*>(m_pNodeCollision);
    // A volume whose pair flag is already clear is left alone. With a collision service the volume
    // is disabled through it; without one, just that flag bit is cleared and the others stay.
    if (pVolume && (pVolume->m_uVolumeFlags & IKBoundingVolume::FlagPairs))
    {
        if (auto* pCollision = KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService))
            pCollision->DisableVolume(pVolume);
        else
            pVolume->m_uVolumeFlags &= std::uint8_t(~IKBoundingVolume::FlagPairs);
    }
}

void CKGrpMecaCpntTorvik::BurstAt(const KV3d& a_rPoint)
{
    KMecaBurstAt(GetBurstFx(), a_rPoint);
}

void CKGrpMecaCpntTorvik::BreakBurstAt(const KV3d& a_rPoint, IKBaseClass* a_pGround)
{
    (void)a_pGround;
    BurstAt(a_rPoint);
    IKProjectileType* pDebris = GetDebrisKind();
    // The word travels as the launch's third value, bit for bit.
    float fWord = 0.0f;
    static_assert(sizeof(fWord) == sizeof(m_uWord));
    std::memcpy(&fWord, &m_uWord, sizeof(fWord));
    // Eight pieces leave the same point, each with an upward speed of 1 and x and z drawn
    // separately. The draws are made even without a debris kind, so a burst uses sixteen random
    // numbers either way.
    for (int i = 0; i < 8; ++i)
    {
        KV3d vVelocity;
        vVelocity.x = MecaCpntDebrisDraw();
        vVelocity.y = 1.0f;
        vVelocity.z = MecaCpntDebrisDraw();
        if (pDebris)
            pDebris->Launch(a_rPoint, vVelocity, fWord, nullptr);
    }
}

void CKGrpMecaCpntTorvik::LaunchIndexed(const KV3d& a_rPoint, std::uint32_t a_uIndex)
{
    // The low byte alone counts: 0x105 launches effect 5, while 0xFF becomes 255, which
    // GetIndexedFx turns into null, so nothing is emitted.
    if (CParticlesNodeFx* pFx = GetIndexedFx(int(a_uIndex & 0xFFu)))
        pFx->EmitAt(GfxVector3{a_rPoint.x, a_rPoint.y, a_rPoint.z}, nullptr);
}

void CKGrpMecaCpntTorvik::SetFlameWind(const KV3d& a_rWind)
{
    // Entries 5 and 6 of the first effect array take the wind as their emitter's direction, which
    // stays until something writes it again.
    for (int i : {5, 6})
        if (CParticlesNodeFx* pFx = GetIndexedFx(i))
            if (GfxStdEmitter* pEmitter = pFx->GetEmitterBlock())
                pEmitter->m_vDirectionCentre = GfxVector3{a_rWind.x, a_rWind.y, a_rWind.z};
}

void CKGrpMecaCpntTorvik::LaunchTriple(const KV3d& a_rFirst, const KV3d& a_rSecond, const KV3d& a_rThird)
{
    const KV3d* apPoints[3] = {&a_rFirst, &a_rSecond, &a_rThird};
    // Point i goes to effect i of the second array; a missing effect drops its own point and the
    // others still launch.
    for (int i = 0; i < 3; ++i)
        if (CParticlesNodeFx* pFx = GetTripleFx(i))
            pFx->EmitAt(GfxVector3{apPoints[i]->x, apPoints[i]->y, apPoints[i]->z}, nullptr);
}

void CKGrpMecaCpntTorvik::AddShadow()
{
    CKShadowCpnt* pDesc = GetShadowDesc();
    auto* pNode = dynamic_cast<CNode*>(m_pNode);
    CKSrvShadow* pShadows = CKSrvShadow::GetInstance();
    // m_uRegistered guards both ways: a second add does nothing while it is non-zero, and
    // RemoveShadow does nothing while it is zero. The service receives the address of this member,
    // so the shadow should be removed before the component goes.
    if (pDesc && pNode && pShadows && m_oShadowPoint.m_uRegistered == 0)
        pShadows->AddShadow(pDesc, pNode, &m_oShadowPoint);
}

void CKGrpMecaCpntTorvik::RemoveShadow()
{
    CKShadowCpnt* pDesc = GetShadowDesc();
    auto* pNode = dynamic_cast<CNode*>(m_pNode);
    CKSrvShadow* pShadows = CKSrvShadow::GetInstance();
    if (pDesc && pNode && pShadows && m_oShadowPoint.m_uRegistered != 0)
        pShadows->RemoveShadow(pNode, pDesc);
}

// Decides whether a hit breaks the crate. Machine gun and powder keg owners always do; the trio's
// leader does when the first hero is not active, or when the current player has power-up time
// left. Any other owned hitter with the kind bit gets the blast effect and false. So the leader as
// first hero breaks it with 0.5 left, but at 0 just sets off the blast.
bool CKGrpMecaCpntTorvik::AttackFilter(IKBoundingVolume* a_pHitting, IKBoundingVolume* a_pCrate, CKCrateCpnt* a_pCpnt)
{
    if (!a_pHitting || !(a_pHitting->m_uKindMask & s_uHitterKindBit) || !a_pHitting->m_pOwner)
        return false;
    IKBaseClass* pOwner = a_pHitting->m_pOwner;
    const std::uint32_t uWord = pOwner->GetClassWord();
    if (uWord == s_uMachineGunWord || uWord == s_uPowderKegWord)
        return true;
    auto* pTrio = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
    if (pTrio && pOwner == pTrio->GetLeader())
    {
        if (!pTrio->IsFirstHeroActive())
            return true;
        auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
        // Without a game manager or a current player there is no power-up to find, and the hit
        // falls through to the blast.
        if (const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
            pPlayer && pPlayer->m_fPowerUpTime > 0.0f)
            return true;
    }
    if (a_pCpnt)
        a_pCpnt->PlayBlast(KMecaNodePosition(dynamic_cast<CSGMovable*>(a_pCrate)));
    return false;
}

// Needs no owner, unlike AttackFilter. The unnamed parameters keep the signature the same, so
// either function fits m_pfnHitFilter.
bool CKGrpMecaCpntTorvik::IgniteFilter(IKBoundingVolume* a_pHitting, IKBoundingVolume*, CKCrateCpnt*)
{
    return a_pHitting && (a_pHitting->m_uKindMask & s_uHitterKindBit);
}

CParticlesNodeFx* CKGrpMecaCpntTorvik::GetBurstFx() const
{
    return dynamic_cast<CParticlesNodeFx*>(m_pRefA);
}

IKProjectileType* CKGrpMecaCpntTorvik::GetDebrisKind() const
{
    return dynamic_cast<IKProjectileType*>(m_pRefB);
}

CParticlesNodeFx* CKGrpMecaCpntTorvik::GetIndexedFx(int a_iIndex) const
{
    // Valid indices are 0 to 6; the range test comes before the array access, so callers may pass
    // an unchecked index.
    return a_iIndex >= 0 && a_iIndex < 7 ? dynamic_cast<CParticlesNodeFx*>(m_apFx[a_iIndex]) : nullptr;
}

CParticlesNodeFx* CKGrpMecaCpntTorvik::GetTripleFx(int a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < 3 ? dynamic_cast<CParticlesNodeFx*>(m_apFx2[a_iIndex]) : nullptr;
}

CParticlesNodeFx* CKGrpMecaCpntTorvik::GetSparkFx() const
{
    return dynamic_cast<CParticlesNodeFx*>(m_pKegFx);
}

CKShadowCpnt* CKGrpMecaCpntTorvik::GetShadowDesc() const
{
    return dynamic_cast<CKShadowCpnt*>(m_pExtra);
}

CAnimationDictionary* CKGrpMecaCpntTorvik::GetNodeAnimations() const
{
    return dynamic_cast<CAnimationDictionary*>(m_pNodeAnims);
}

CKGrpMecaCpntTorvik* CKGrpMecaCpntTorvik::FromLevel()
{
    CKGrpMeca* pGroup = KMecaGroup();
    if (!pGroup)
        return nullptr;
    // The first component of this kind ends the search; null comes back when there is no group or
    // no match, so callers must test the result.
    for (IKGrpMecaCpnt* p : pGroup->m_apCpnt)
        if (p && p->IsKindOf(ClassWord))
            return dynamic_cast<CKGrpMecaCpntTorvik*>(p);
    return nullptr;
}
