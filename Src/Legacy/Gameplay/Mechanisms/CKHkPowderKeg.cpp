/*
 * Holds a keg's life as a state in the low bits of the flag word and moves it between intact, lit
 * and exploded. OnMessage turns contacts and requests into Light, PutOut or Explode; Update offers
 * an intact keg to a torch bearer and burns the fuse of a lit one. These three set both the state
 * and the parts, while Load restores only the state and relies on Activate to bring node, body and
 * ground into line with it.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkPowderKeg.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cstring>

namespace
{
const CKTClassRegistration<CKHkPowderKeg> s_oPowderKegRegistration(2, CKHkPowderKeg::ClassId);

// The size written is that of T, so the argument's type fixes the record layout: the state is cast
// to a byte before it is passed, and widening an event field would shift everything after it.
template<class T>
void KegWrite(IKFile* a_pFile, const T& a_rValue)
{
    a_pFile->WriteValues(&a_rValue, int(sizeof(T)), 1);
}
} // namespace

KV3d CKHkPowderKeg::GetPosition() const
{
    return KMecaNodePosition(m_pNode);
}

int CKHkPowderKeg::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel || a_iKind == KSaveCheckpoint)
        KRegisterForSave(this);
    // The sound list belongs to the level record only; the checkpoint record is a single state
    // byte and refers to no object.
    if (a_iKind == KSaveLevel && m_pFuseSound)
        m_pFuseSound->DeclareSave(a_iKind);
    return 1;
}

int CKHkPowderKeg::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        KegWrite(a_pFile, std::uint8_t(GetState()));
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pGround);
    KWriteObjectRef(a_pFile, m_pBody);
    KWriteObjectRef(a_pFile, m_pFuseSound);
    KWriteObjectRef(a_pFile, m_pKept);
    KegWrite(a_pFile, m_u16LitEvent);
    KegWrite(a_pFile, m_u16ExplodedEvent);
    // The order here differs from the member declarations and must match the indices Load uses.
    const float afValues[4] = {m_fFuseTime, m_fLightRadius, m_fKept, m_fMarkerSize};
    a_pFile->WriteValues(afValues, 4, 4);
    return 1;
}

int CKHkPowderKeg::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind == KSaveCheckpoint)
    {
        std::uint8_t uState = 0;
        // Two bits could hold 3, which is no state, so the byte is checked before SetState would
        // accept it.
        if (!KRecordHolds(a_pFile, 1) || !KReadValue(a_pFile, uState) || uState > StateExploded)
            return 0;
        SetState(uState);
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    // The floats are read into a local array and copied only once the whole record has been read,
    // so a short read leaves those four members as they were.
    float afValues[4] = {};
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadKindRef(a_pFile, m_pGround, CDynamicGround::ClassWord)
        || !KReadKindRef(a_pFile, m_pBody, IKBoundingVolume::ClassWord)
        || !KReadKindRef(a_pFile, m_pFuseSound, CKSoundDictionaryID::ClassWord) || !KReadObjectRef(a_pFile, m_pKept)
        || !KReadValue(a_pFile, m_u16LitEvent) || !KReadValue(a_pFile, m_u16ExplodedEvent)
        || a_pFile->ReadValues(afValues, 4, 4) != 16)
        return 0;
    m_fFuseTime = afValues[0];
    m_fLightRadius = afValues[1];
    m_fKept = afValues[2];
    m_fMarkerSize = afValues[3];
    SetState(StateIntact);
    return 1;
}

bool CKHkPowderKeg::IgnitedBy(IKBoundingVolume* a_pPartner)
{
    // The filter decides whether the partner ignites the body. True means the keg has already
    // exploded by the time this returns.
    if (!CKGrpMecaCpntTorvik::IgniteFilter(a_pPartner, m_pBody, nullptr))
        return false;
    Explode();
    return true;
}

int CKHkPowderKeg::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The base class answers first, and a message it handles never reaches the switch below.
    if (IKHkMeca::OnMessage(a_iMessage, a_pParameter) == 0)
        return 0;
    const int iState = GetState();
    switch (a_iMessage & 0xFFFF)
    {
    case CKSrvCollision::MessagePairContacts:
    {
        // The state was sampled before the walk and does not change when a contact sets the keg
        // off. The callback's result carries that instead: true for a contact that leaves the keg
        // alone, false once it has exploded.
        if (iState != StateExploded)
            (void)KWalkContacts(static_cast<CSPairContactLink*>(a_pParameter), m_oAnchor,
                                [this](CSPairContactLink& r)
                                {
                                    const CSCollisionPair* pPair = r.m_pPair;
                                    // The body can be on either side of the pair; a pair without
                                    // it is passed over, and otherwise the opposite side is tested
                                    // as the igniter.
                                    if (!pPair || !m_pBody || (pPair->m_pFirst != m_pBody && pPair->m_pSecond != m_pBody))
                                        return true;
                                    return !IgnitedBy(pPair->m_pFirst == m_pBody ? pPair->m_pSecond : pPair->m_pFirst);
                                });
        return 0;
    }
    case CKSrvCollision::MessageProjectileContacts:
    {
        if (iState != StateExploded)
            (void)KWalkContacts(static_cast<CSProjectileContactLink*>(a_pParameter), m_oAnchor,
                                [this](CSProjectileContactLink& r) { return !IgnitedBy(KMecaContactSphere(r)); });
        return 0;
    }
    case 0x0C0A:
        // The asker's buffer must have room for two 32-bit words, 8 bytes in all; a null one is
        // still answered with 0.
        if (a_pParameter)
        {
            const std::uint32_t auKind[2] = {4, 3};
            std::memcpy(a_pParameter, auKind, sizeof(auKind));
        }
        return 0;
    case 0x5128:
        if (iState == StateIntact)
            Light();
        return 0;
    case 0x5129:
        if (iState == StateLit)
            PutOut();
        return 0;
    case 0x512A:
        // The answer is 1 for an exploded keg as well as a lit one; only intact gives 0.
        if (a_pParameter)
            *static_cast<std::uint32_t*>(a_pParameter) = iState != StateIntact ? 1u : 0u;
        return 0;
    case 0x5196:
        if (iState != StateExploded)
            Explode();
        return 0;
    default:
        return 1;
    }
}

void CKHkPowderKeg::Update(IKTime* a_pTime)
{
    const int iState = GetState();
    // A keg carrying the marker makes no offer; it falls through to the lit test below and returns
    // there.
    if (iState == StateIntact && !(m_u32Flags & FlagMarker))
    {
        auto* pTrio = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
        const IKBaseClass* pHeld = pTrio ? pTrio->GetHeldObject() : nullptr;
        // Class id and category are compared together to recognise the torch. A leader standing on
        // the keg's own ground gets no offer.
        if (pHeld && pHeld->GetClassId() == TorchClassId && pHeld->GetClassCategory() == Category
            && pTrio->GetLeaderGround() != static_cast<IKBaseClass*>(m_pGround))
        {
            const KV3d vKeg = GetPosition();
            const KV3d& rHero = pTrio->GetLeaderPosition();
            const float fX = rHero.x - vKeg.x, fY = rHero.y - vKeg.y, fZ = rHero.z - vKeg.z;
            // Squares are compared to avoid a root: an offset of (1, 1, 1) gives 3, within a
            // radius of 2 whose square is 4. The offer is repeated every update in range and
            // leaves the state alone; message 0x5128 does the lighting.
            if (fX * fX + fY * fY + fZ * fZ <= m_fLightRadius * m_fLightRadius)
                pTrio->OnMessage(MessageOffer, this);
        }
        return;
    }
    if (iState != StateLit)
        return;
    m_fFuseTimer += KMecaFrameTime(a_pTime);
    // The frame that reaches the fuse time explodes without emitting sparks. A fuse time of 0
    // explodes on the first update after lighting.
    if (m_fFuseTime <= m_fFuseTimer)
    {
        Explode();
        return;
    }
    const CKGrpMecaCpntTorvik* pCpnt = CKGrpMecaCpntTorvik::FromLevel();
    if (CParticlesNodeFx* pSparks = pCpnt ? pCpnt->GetSparkFx() : nullptr)
    {
        const KV3d v = GetPosition();
        pSparks->EmitAt(GfxVector3{v.x, v.y + 1.0f, v.z}, nullptr);
    }
}

void CKHkPowderKeg::OnStart()
{
    KMecaShowNode(m_pNode, false);
}

void CKHkPowderKeg::OnSelected()
{
    KMecaPlaceMarker(m_pNode, m_fMarkerSize);
    // This bit lies outside StateMask, so SetState keeps it through state changes.
    m_u32Flags |= FlagMarker;
}

void CKHkPowderKeg::OnDeselected()
{
    m_u32Flags &= ~FlagMarker;
}

void CKHkPowderKeg::SwitchParts(bool a_bOn)
{
    KMecaSwitchVolume(m_pBody, a_bOn);
    KMecaShowNode(m_pNode, a_bOn);
    KMecaSetCollision(m_pGround, a_bOn);
}

void CKHkPowderKeg::Activate()
{
    // A lit keg counts as not intact here and becomes exploded quietly, with no blast and no
    // event. This is also how a lit or exploded state from a checkpoint takes effect on the parts.
    const bool bIntact = GetState() == StateIntact;
    SwitchParts(bIntact);
    SetState(bIntact ? StateIntact : StateExploded);
}

void CKHkPowderKeg::Deactivate()
{
    KMecaShowNode(m_pNode, false);
    KMecaSwitchVolume(m_pBody, false);
}

void CKHkPowderKeg::Light()
{
    const KV3d vAt = GetPosition();
    KMecaPlayLoop(m_pFuseSound, 0, &vAt, nullptr, 1.0f);
    // While the fuse burns the body is off but the ground stays on; PutOut switches the body on
    // again through SwitchParts.
    KMecaSwitchVolume(m_pBody, false);
    KMecaSetCollision(m_pGround, true);
    SetState(StateLit);
    KSetEventFlag(m_u16LitEvent);
    // PutOut leaves the timer as it stands, so this reset is what gives a relit keg its full fuse.
    m_fFuseTimer = 0.0f;
}

void CKHkPowderKeg::PutOut()
{
    KMecaStopSound(m_pFuseSound, 0);
    SwitchParts(true);
    SetState(StateIntact);
}

void CKHkPowderKeg::Explode()
{
    // Runs for an intact keg too, since a contact or message 0x5196 can skip the lit state.
    KMecaStopSound(m_pFuseSound, 0);
    SwitchParts(false);
    if (const CKGrpMecaCpntTorvik* pCpnt = CKGrpMecaCpntTorvik::FromLevel())
    {
        // The parameters must be filled in before the explosion is started with their address.
        // Without the component there is no blast, yet the keg still ends exploded and raises its
        // event.
        KMecaExplosionParams(m_oBlast, pCpnt->m_auKegBlast, pCpnt->m_pKegBlastRef);
        KMecaStartExplosion(&m_oBlast, GetPosition(), BlastKind, BlastMode, this);
    }
    SetState(StateExploded);
    KSetEventFlag(m_u16ExplodedEvent);
}
