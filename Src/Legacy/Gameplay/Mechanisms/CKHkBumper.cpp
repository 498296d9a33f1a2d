/*
 * Runs a three-state cycle kept in the low bits of the flag byte. Contacts, hits and script
 * messages come in through OnMessage and start a wobble or a bounce; Update moves the mover's
 * animation on and changes the state when it ends, from bounce to wobble and from wobble to rest.
 * The hero's speed is stored at the catch and used again when the bounce animation ends and he is
 * thrown. Messages that arrive during a bounce are swallowed, so they can't cut it short.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkBumper.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

namespace
{
const CKTClassRegistration<CKHkBumper> s_oBumperRegistration(2, 160);

constexpr std::uint32_t BumperSoundWobble = 0;
constexpr std::uint32_t BumperSoundBounce = 1;
constexpr int BumperAnimBounce = 0;
constexpr int BumperAnimWobble = 1;
} // namespace

int CKHkBumper::DeclareSave(int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KRegisterForSave(this);
    // The bounce data is held as a base class pointer, so it needs the dynamic_cast and drops out
    // when it isn't serializable. Null members are skipped, and the mover and the spare reference
    // are not declared here.
    for (IKSerializable* p : {dynamic_cast<IKSerializable*>(m_pBounceData),
                              static_cast<IKSerializable*>(m_pAnims), static_cast<IKSerializable*>(m_pSounds),
                              static_cast<IKSerializable*>(m_pBody)})
        if (p)
            p->DeclareSave(KSaveLevel);
    return 1;
}

int CKHkBumper::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    // Order and widths must stay those of the reads in Load.
    KWriteObjectRef(a_pFile, m_pBounceData);
    KWriteObjectRef(a_pFile, m_pMover);
    KWriteObjectRef(a_pFile, m_pAnims);
    KWriteObjectRef(a_pFile, m_pSounds);
    KWriteObjectRef(a_pFile, m_pBody);
    KWriteObjectRef(a_pFile, m_pSpare);
    a_pFile->WriteValues(&m_u16BounceEvent, 2, 1);
    const float afValues[3] = {m_fMinSpeed, m_fBounceSpeed, m_fBounceFactor};
    a_pFile->WriteValues(afValues, 4, 3);
    a_pFile->WriteValues(&m_u8BumperFlags, 1, 1);
    return 1;
}

int CKHkBumper::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // The size test comes first (6 * 4 + 2 + 3 * 4 + 1 = 39 bytes), so a short record fails before
    // a field of this class changes. The bounce data and the spare may be of any class, the other
    // four references are checked against theirs.
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadObjectRef(a_pFile, m_pBounceData)
        || !KReadKindRef(a_pFile, m_pMover, CSGLeaf::ClassWord)
        || !KReadKindRef(a_pFile, m_pAnims, CAnimationDictionary::ClassWord)
        || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord)
        || !KReadKindRef(a_pFile, m_pBody, IKBoundingVolume::ClassWord) || !KReadObjectRef(a_pFile, m_pSpare))
        return 0;
    float afValues[3] = {};
    if (!KReadValue(a_pFile, m_u16BounceEvent) || a_pFile->ReadValues(afValues, 4, 3) != 12
        || !KReadValue(a_pFile, m_u8BumperFlags))
        return 0;
    m_fMinSpeed = afValues[0];
    m_fBounceSpeed = afValues[1];
    m_fBounceFactor = afValues[2];
    return 1;
}

// Only an animated node can play. With another mover nothing happens here and Advance reports the
// end at once, so the states still run through.
void CKHkBumper::Play(int a_iEntry)
{
    auto* pMover = dynamic_cast<CAnimatedNode*>(m_pMover);
    if (!pMover)
        return;
    pMover->SetAnimation(m_pAnims ? m_pAnims->GetPair(a_iEntry) : CSAnimationPair{}, 0.0f);
}

bool CKHkBumper::Advance(float a_fDt)
{
    auto* pMover = dynamic_cast<CAnimatedNode*>(m_pMover);
    if (!pMover || !pMover->m_pCurrent)
        return false;
    // The step that would reach the end is not added: at time 0.98 of 1.0 a step of 0.03 returns
    // false and leaves 0.98. The caller then starts the next animation.
    if (pMover->m_fAnimationTime + a_fDt < pMover->m_pCurrent->m_fDuration)
    {
        pMover->m_fAnimationTime += a_fDt;
        return true;
    }
    return false;
}

void CKHkBumper::Wobble(bool a_bWithSound)
{
    SetState(StateWobbling);
    Play(BumperAnimWobble);
    // A wobble started again while its sound still plays restarts the animation but not the sound.
    if (a_bWithSound && !KMecaSoundPlaying(m_pSounds, BumperSoundWobble))
    {
        const KV3d v = KMecaNodePosition(m_pBody);
        KMecaPlaySound(m_pSounds, BumperSoundWobble, &v, 1.0f);
    }
}

void CKHkBumper::Bounce(float a_fSpeed, float a_fFacing)
{
    // Kept for Update, which needs the speed of the impact only when the animation has ended.
    m_fHitSpeed = a_fSpeed;
    if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
        pHeroes->OnMessage(MessageCatch, m_pBounceData);
    SetState(StateBouncing);
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pMover))
    {
        // A half turn about the up axis or none: a facing of 0.8 gives t = -1, one of -0.8 gives
        // 1. Right and at change sign together, so the matrix stays a rotation; its position is
        // not touched.
        const float t = a_fFacing > 0.0f ? -1.0f : 1.0f;
        pMatrix->m_vRight = {t, 0.0f, 0.0f};
        pMatrix->m_vUp = {0.0f, 1.0f, 0.0f};
        pMatrix->m_vAt = {0.0f, 0.0f, t};
        pMatrix->m_uFlags = (pMatrix->m_uFlags & ~GfxMatrixTypeMask) | GfxMatrixOrthonormal;
        KMecaNodeChanged(m_pMover);
    }
    Play(BumperAnimBounce);
    const KV3d v = KMecaNodePosition(m_pBody);
    KMecaPlaySound(m_pSounds, BumperSoundBounce, &v, 1.0f);
    KMecaSwitchVolume(m_pBody, false);
}

void CKHkBumper::HandleContacts(void* a_pContacts)
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    IKHook* pLeader = pHeroes ? pHeroes->GetLeader() : nullptr;
    if (!pLeader || !m_pBody)
        return;
    std::uint32_t uCount = 0;
    // The count bounds the walk even if the list were damaged or closed on itself.
    for (auto* p = static_cast<const CSPairContactLink*>(a_pContacts); p && uCount < KMaxFrameworkList;
         p = p->m_pNext, ++uCount)
    {
        const CSCollisionPair* pPair = p->m_pPair;
        // The body may be either side of the pair, the partner is the other one. A pair without
        // the body gives null and is passed over.
        const IKBoundingVolume* pPartner = !pPair                        ? nullptr
                                           : pPair->m_pFirst == m_pBody  ? pPair->m_pSecond
                                           : pPair->m_pSecond == m_pBody ? pPair->m_pFirst
                                                                         : nullptr;
        if (!pPartner || pPartner->m_pOwner != pLeader)
            continue;
        // Set before the skip test, so a touch is noted even in a frame whose contacts are
        // skipped.
        m_u8BumperFlags |= FlagContactSeen;
        if (m_u8BumperFlags & FlagContactSkip)
            return;
        const float s = pHeroes->GetLeaderSpeed();
        if (s < m_fMinSpeed)
            return;
        if (s >= m_fBounceSpeed)
        {
            const GfxVector3 vAt = m_pNode ? m_pNode->GetAt() : GfxVector3{0.0f, 0.0f, 0.0f};
            const KV3d& vHero = pHeroes->GetLeaderForward();
            // The cosine between the bumper's at axis and the hero's forward if both have unit
            // length. Between -0.1 and 0.1 he comes from the side and there is no bounce, whatever
            // the flags; without a node the value is 0, with the same result.
            const float g = vAt.x * vHero.x + vAt.y * vHero.y + vAt.z * vHero.z;
            if ((g < -0.1f && (m_u8BumperFlags & FlagAgainstAxis)) || (g > 0.1f && (m_u8BumperFlags & FlagAlongAxis)))
            {
                Bounce(s, g);
                return;
            }
        }
        // Reached by speeds from the minimum up to the bounce speed, and by faster heroes from a
        // side that isn't allowed. A running wobble is not restarted, but a fast enough contact
        // can still turn it into a bounce.
        if (GetState() != StateWobbling)
        {
            Wobble(true);
            return;
        }
    }
}

void CKHkBumper::HandleHits(void* a_pHits)
{
    auto* pCollision = KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
    std::uint32_t uCount = 0;
    for (auto* p = static_cast<const CSProjectileContactLink*>(a_pHits); p && pCollision && uCount < KMaxFrameworkList;
         p = p->m_pNext, ++uCount)
    {
        // Slots out of range are skipped before they are used as an index.
        if (p->m_uSlot >= CKSrvCollision::ProjectileCount)
            continue;
        const IKBoundingVolume* pHitting = pCollision->GetProjectileSlot(p->m_uSlot).m_pSphere;
        if (pHitting && (pHitting->m_uKindCode & 0x1))
        {
            Wobble(true);
            return;
        }
    }
}

int CKHkBumper::OnMessage(int a_iMessage, void* a_pParameter)
{
    // Only the low 16 bits select the message. The three handled ones return 0 even when the
    // bouncing state makes them do nothing.
    switch (a_iMessage & 0xFFFF)
    {
    case CKSrvCollision::MessagePairContacts:
        if (GetState() != StateBouncing)
            HandleContacts(a_pParameter);
        return 0;
    case CKSrvCollision::MessageProjectileContacts:
        if (GetState() != StateBouncing)
            HandleHits(a_pParameter);
        return 0;
    case MessageWobble:
        if (GetState() != StateBouncing)
            Wobble(false);
        return 0;
    default:
        return 1;
    }
}

void CKHkBumper::Update(IKTime* a_pTime)
{
    const float fDt = KMecaFrameTime(a_pTime);
    switch (GetState())
    {
    case StateBouncing:
        if (Advance(fDt))
            break;
        Play(BumperAnimWobble);
        SetState(StateWobbling);
        // The axis points into the node's world matrix and is no copy; it is null without a node
        // or matrix. The throw is a member, so its address stays valid after the message returns.
        m_oThrow.m_pAxis = m_pNode && m_pNode->GetWorldMatrix() ? &m_pNode->GetWorldMatrix()->m_vAt : nullptr;
        // An impact at speed 8 with a factor of 1.5 throws at 12.
        m_oThrow.m_fSpeed = m_fHitSpeed * m_fBounceFactor;
        if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
            pHeroes->OnMessage(MessageThrow, &m_oThrow);
        KSetEventFlag(m_u16BounceEvent);
        KBounceRecorded(this);
        break;
    case StateWobbling:
        if (Advance(fDt))
            break;
        Play(BumperAnimBounce);
        SetState(StateResting);
        // Ends the time without contacts that began in Bounce. A wobble that didn't follow a
        // bounce comes through here too, with its body still on.
        KMecaSwitchVolume(m_pBody, true);
        break;
    default:
        break;
    }
    // The contact bits age by a frame.
    const std::uint8_t uKept = (m_u8BumperFlags & FlagContactSet) ? std::uint8_t(FlagContactKept | FlagContactSkip) : 0;
    // The state and the two side bits are kept. A byte of 0x48 becomes 0x54 (bit 3 turned into
    // bits 2 and 4) and 0x40 a frame later, so one set bit skips contacts for one frame.
    m_u8BumperFlags = std::uint8_t((m_u8BumperFlags & ~(FlagContactKept | FlagContactSkip | FlagContactSet | FlagContactSeen)) | uKept);
}

void CKHkBumper::OnStart()
{
    // Bits 6 and 7, the allowed sides from the level record, survive: 0xC2 becomes 0xC0.
    m_u8BumperFlags &= std::uint8_t(~0x3Fu);
    // Update doesn't advance the animation while resting, so the mover holds this pose.
    Play(BumperAnimBounce);
}
