/*
 * Turns pushes into a rotation that slows down and stops. Contact messages reach OnContact, which
 * calls StartPush for a new touch, and message 0x0996 calls it directly; StartPush only fills
 * m_fToTurn. Update then spends it frame by frame, advances m_fAngle, raises the quarter and stop
 * events and has ApplyRotation show the result. Two flag bits, shifted at the end of each Update,
 * tell a new touch from one that is being held.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkTurnstile.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

namespace
{
const CKTClassRegistration<CKHkTurnstile> s_oTurnstileRegistration(2, 45);

constexpr float TurnstileQuarter = 1.5707964f;
constexpr float TurnstileFullTurn = 6.2831855f;

template<class T>
void TurnstileWrite(IKFile* a_pFile, const T& a_rValue)
{
    a_pFile->WriteValues(&a_rValue, int(sizeof(T)), 1);
}
} // namespace

int CKHkTurnstile::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        KRegisterForSave(this);
    // Unlike the registration above, this is passed on for every kind of save.
    if (m_pSound)
        m_pSound->DeclareSave(a_iKind);
    if (m_pCollision)
        m_pCollision->DeclareSave(a_iKind);
    return 1;
}

int CKHkTurnstile::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    // Load reads in this same order. Three references of 4 bytes, three events of 2 and three
    // floats of 4 make up the 30 bytes of RecordSize.
    KWriteObjectRef(a_pFile, m_pRef0);
    KWriteObjectRef(a_pFile, m_pSound);
    KWriteObjectRef(a_pFile, m_pCollision);
    for (std::uint16_t u : {m_u16PushEvent, m_u16QuarterEvent, m_u16StopEvent})
        TurnstileWrite(a_pFile, u);
    for (float f : {m_fPushAmount, m_fDecay, m_fMarkerSize})
        TurnstileWrite(a_pFile, f);
    return 1;
}

int CKHkTurnstile::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadObjectRef(a_pFile, m_pRef0)
        || !KReadKindRef(a_pFile, m_pSound, CKSoundDictionaryID::ClassWord)
        || !KReadKindRef(a_pFile, m_pCollision, IKBoundingVolume::ClassWord))
        return 0;
    // After the first failed read the && skips the remaining ones, and the load answers 0.
    bool bRead = true;
    for (std::uint16_t* p : {&m_u16PushEvent, &m_u16QuarterEvent, &m_u16StopEvent})
        bRead = bRead && KReadValue(a_pFile, *p);
    for (float* p : {&m_fPushAmount, &m_fDecay, &m_fMarkerSize})
        bRead = bRead && KReadValue(a_pFile, *p);
    m_fToTurn = 0.0f;
    return bRead ? 1 : 0;
}

int CKHkTurnstile::OnMessage(int a_iMessage, void* a_pParameter)
{
    if (IKHkMeca::OnMessage(a_iMessage, a_pParameter) == 0)
        return 0;
    const int iMessage = a_iMessage & 0xFFFF;
    if (iMessage == CKSrvCollision::MessagePairContacts)
    {
        (void)KWalkContacts(static_cast<CSPairContactLink*>(a_pParameter), m_oAnchor,
                            [this](CSPairContactLink& r)
                            {
                                // One accepted contact per frame is enough: OnContact sets
                                // FlagPushed, so the next visit stops here. A selected turnstile
                                // ignores its contacts.
                                if ((m_u32Flags & FlagSelected) || PushedThisFrame())
                                    return false;
                                // The turnstile's volume can be on either side of the pair; the
                                // other side is what touched it.
                                if (const CSCollisionPair* pPair = r.m_pPair)
                                    return OnContact(pPair->m_pFirst == m_pCollision ? pPair->m_pSecond
                                                                                     : pPair->m_pFirst);
                                return true;
                            });
        return 0;
    }
    if (iMessage == CKSrvCollision::MessageProjectileContacts)
    {
        auto* pCollision = KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
        if (pCollision)
            (void)KWalkContacts(static_cast<CSProjectileContactLink*>(a_pParameter), m_oAnchor,
                                [this, pCollision](CSProjectileContactLink& r)
                                {
                                    if ((m_u32Flags & FlagSelected) || PushedThisFrame())
                                        return false;
                                    // The slot is checked against the count before it is used as
                                    // an index; a slot out of range is passed over.
                                    if (r.m_uSlot < CKSrvCollision::ProjectileCount)
                                        return OnContact(pCollision->GetProjectileSlot(r.m_uSlot).m_pSphere);
                                    return true;
                                });
        return 0;
    }
    if (iMessage == 0x0906)
    {
        // The parameter must have room for four 32-bit words: x, y, z and a zero. Without one the
        // message counts as not handled.
        if (!a_pParameter)
            return 1;
        const KV3d v = KMecaNodePosition(m_pNode);
        auto* pOut = static_cast<float*>(a_pParameter);
        pOut[0] = v.x;
        pOut[1] = v.y;
        pOut[2] = v.z;
        static_cast<std::uint32_t*>(a_pParameter)[3] = 0;
        return 0;
    }
    if (iMessage == 0x0996)
    {
        // This push goes past the contact flags, so it works even while the turnstile is selected.
        StartPush();
        return 0;
    }
    return 1;
}

void CKHkTurnstile::StartPush()
{
    // A push refills and does not add up: with a push amount of 3 and 1 left, the result is 3, not
    // 4. The exact comparison works because the value is a plain copy until Update lowers it, so a
    // second push before that raises no second event or sound.
    if (m_fToTurn == m_fPushAmount)
        return;
    m_fToTurn = m_fPushAmount;
    KSetEventFlag(m_u16PushEvent);
    const KV3d v = KMecaNodePosition(m_pNode);
    KMecaPlaySound(m_pSound, 0, &v, 1.0f);
}

bool CKHkTurnstile::OnContact(IKBoundingVolume* a_pOther)
{
    // A volume without FlagPairs does not count as a push, and the walk goes on to the next
    // contact.
    if (!a_pOther || !(a_pOther->m_uVolumeFlags & IKBoundingVolume::FlagPairs))
        return true;
    m_u32Flags |= FlagPushed;
    // A touch held over several frames starts one push only; there must be a frame without contact
    // before the next.
    if (!(m_u32Flags & FlagPushedBefore))
        StartPush();
    // The leader's touch is reported in each frame it lasts, not just at the start. The turnstile
    // may no longer exist after this call, so it comes last and its result goes straight back to
    // the walk.
    if (IKGrpLeader* pHeroes = KMecaHeroesGroup(); pHeroes && a_pOther->m_pOwner && a_pOther->m_pOwner == pHeroes->GetLeader())
        return TellOther(pHeroes, MessagePushedByLeader, this);
    return true;
}

void CKHkTurnstile::Update(IKTime* a_pTime)
{
    const float fDt = KMecaFrameTime(a_pTime);
    if (m_fToTurn > 0.0f)
    {
        // m_fToTurn acts as a speed in radians per second. With a push of 3 and a decay of 1.5 it
        // runs out after 2 seconds, having turned about 3 radians.
        m_fToTurn -= m_fDecay * fDt;
        if (m_fToTurn <= 0.0f)
        {
            m_fToTurn = 0.0f;
            KSetEventFlag(m_u16StopEvent);
        }
        else
        {
            const float fOld = m_fAngle;
            float fNew = fOld + m_fToTurn * fDt;
            // The fourth mark is the full turn, so this has to run before the angle wraps. The old
            // angle must be below the mark and the new one at or past it, so landing exactly on a
            // mark counts once. At most one quarter event is raised per frame.
            for (int i = 1; i <= 4; ++i)
            {
                const float fMark = TurnstileQuarter * float(i);
                if (fOld < fMark && fNew >= fMark)
                {
                    KSetEventFlag(m_u16QuarterEvent);
                    break;
                }
            }
            // From 6.2, a step of 0.1 gives 6.3, which wraps to about 0.017. One subtraction is
            // enough while a frame turns less than a full circle.
            if (fNew >= TurnstileFullTurn)
                fNew -= TurnstileFullTurn;
            m_fAngle = fNew;
            ApplyRotation();
        }
    }
    // This frame's push becomes the previous frame's and the current bit is cleared: 0x2 and 0x3
    // both become 0x1, and 0x1 becomes 0. It runs at rest too, otherwise a finished touch would
    // block the next push.
    m_u32Flags = (m_u32Flags & ~(FlagPushedBefore | FlagPushed)) | ((m_u32Flags & FlagPushed) ? FlagPushedBefore : 0u);
}

void CKHkTurnstile::ApplyRotation()
{
    // Only the first child turns, so the node itself keeps its place. The child is null when the
    // node is not a branch.
    auto* pBranch = dynamic_cast<CSGBranch*>(m_pNode);
    KMecaSetNodeYaw(pBranch ? pBranch->m_pFirstChild : nullptr, -m_fAngle);
}

void CKHkTurnstile::OnStart()
{
    m_fAngle = 0.0f;
    m_fToTurn = 0.0f;
    // Clearing the push bits lets the first touch after a start count as new. Node and volume stay
    // off until Activate.
    m_u32Flags &= ~(FlagPushedBefore | FlagPushed | FlagSelected);
    KMecaSwitchVolume(m_pCollision, false);
    KMecaShowNode(m_pNode, false);
}

void CKHkTurnstile::Activate()
{
    KMecaShowNode(m_pNode, true);
    KMecaSwitchVolume(m_pCollision, true);
}

void CKHkTurnstile::Deactivate()
{
    KMecaShowNode(m_pNode, false);
    KMecaSwitchVolume(m_pCollision, false);
}

void CKHkTurnstile::OnSelected()
{
    KMecaPlaceMarker(m_pNode, m_fMarkerSize);
    // Switching the volume off goes together with FlagSelected, which the contact handlers also
    // test; OnDeselected undoes both.
    KMecaSwitchVolume(m_pCollision, false);
    m_u32Flags |= FlagSelected;
}

void CKHkTurnstile::OnDeselected()
{
    KMecaSwitchVolume(m_pCollision, true);
    m_u32Flags &= ~FlagSelected;
}
