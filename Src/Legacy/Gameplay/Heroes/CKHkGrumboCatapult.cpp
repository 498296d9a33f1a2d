/*
 * Throws the heroes' leader off a plate when the lever beside it is at rest. Update picks a wanted
 * animation each frame, and the lever's current animation doubles as the state: leaving rest is
 * immediate, while the other changes wait for the running clip to end. The launch messages go to
 * the heroes' group with the shot that Load read. Load leaves the wanted animation at rest and
 * Activate puts it on the lever.
 */
#include "Legacy/Gameplay/Heroes/CKHkGrumboCatapult.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Klusters/ICollisionMesh.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CSSoundObject.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKHkGrumboCatapult> s_oGrumboCatapultRegistration(2, CKHkGrumboCatapult::ClassId);
} // namespace

int CKHkGrumboCatapult::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        KRegisterForSave(this);
    return 1;
}

int CKHkGrumboCatapult::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind == KSaveLevel)
    {
        // The speed comes first, then the direction's three floats, 16 bytes in one read. With the
        // five 4-byte references the record takes 4 + 12 + 20 = 36 bytes, and the references must
        // be read in this order.
        float afShot[4] = {};
        if (!KRecordHolds(a_pFile, RecordSize) || a_pFile->ReadValues(afShot, 4, 4) != 16
            || !KReadKindRef(a_pFile, m_pLever, CAnimatedNode::ClassWord)
            || !KReadKindRef(a_pFile, m_pPlate, ICollisionMesh::ClassWord)
            || !KReadObjectRef(a_pFile, m_pTarget)
            || !KReadKindRef(a_pFile, m_pLeverAnims, CAnimationDictionary::ClassWord)
            || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord))
            return 0;
        m_oShot.m_fSpeed = afShot[0];
        m_oShot.m_vDirection = {afShot[1], afShot[2], afShot[3]};
        // The lever launches and the plate tells who stands on it.
        if (!KRequireRef(this, m_pLever, "m_pLever") || !KRequireRef(this, m_pPlate, "m_pPlate"))
            return 0;
    }
    // Done for each kind of load, not just the level's. The current animation starts out different
    // from the wanted one, so without an Activate the lever does not count as resting until Update
    // has switched it.
    m_u8AnimWanted = AnimRest;
    m_u8Anim = AnimTorvik;
    return 1;
}

bool CKHkGrumboCatapult::LeverAnimationOver(float a_fDt) const
{
    // No lever, no clip or a clip without length counts as over, so the states still move on.
    // Otherwise the time is folded into one pass: at 5.9 in a clip of 2.0 with a frame of 0.2, 1.9
    // + 0.2 passes 2.0 and the animation is over.
    const float fLength = m_pLever && m_pLever->m_pCurrent ? m_pLever->m_pCurrent->m_fDuration : 0.0f;
    if (!(fLength > 0.0f))
        return true;
    return std::fmod(m_pLever->m_fAnimationTime, fLength) + a_fDt >= fLength;
}

void CKHkGrumboCatapult::SwitchLever(std::uint8_t a_uAnim)
{
    // Kept even without a lever or its animations, because Update takes its state from here.
    m_u8Anim = a_uAnim;
    if (m_pLever && m_pLeverAnims)
        m_pLever->SetAnimation(m_pLeverAnims->GetPair(a_uAnim), 0.0f);
}

void CKHkGrumboCatapult::Update(IKTime* a_pTime)
{
    const float dt = KMecaFrameTime(a_pTime);
    m_u8AnimWanted = AnimRest;
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    // Launching needs a resting lever, and the switch further down takes it out of rest in the
    // same frame, so a leader who stays on the plate gets one message per cycle.
    if (m_u8Anim == AnimRest && pHeroes && m_pPlate
        && pHeroes->GetLeaderGround() == static_cast<IKBaseClass*>(m_pPlate))
    {
        const auto* pTrio = dynamic_cast<const CKGrpTrio*>(pHeroes);
        const KV3d vAt = KMecaNodePosition(m_pNode);
        if (pTrio && pTrio->IsTorvikLeader())
        {
            m_u8AnimWanted = AnimTorvik;
            pHeroes->OnMessage(MessageLaunchTorvik, &m_oShot);
            KMecaPlaySound(m_pSounds, 0, &vAt, 1.0f);
        }
        else
        {
            pHeroes->OnMessage(MessageTarget, m_pTarget);
            m_u8AnimWanted = AnimOther;
            KMecaPlaySound(m_pSounds, 1, &vAt, 1.0f);
        }
    }
    // Tested before the general change, which would take the finished animation 2 straight to rest
    // without the shot. The plate is not asked again: the shot goes out even if the leader has
    // stepped off.
    if (m_u8Anim == AnimOther && LeverAnimationOver(dt))
    {
        m_u8AnimWanted = AnimShot;
        if (pHeroes)
            pHeroes->OnMessage(MessageShot, &m_oShot);
        SwitchLever(AnimShot);
    }
    else if (m_u8AnimWanted != m_u8Anim)
    {
        if (m_u8Anim == AnimRest || LeverAnimationOver(dt))
            SwitchLever(m_u8AnimWanted);
        else if (m_pLever)
            m_pLever->m_fAnimationTime += dt;
    }
    else if (m_pLever)
        m_pLever->m_fAnimationTime += dt;
}

void CKHkGrumboCatapult::Activate()
{
    SwitchLever(m_u8AnimWanted);
    const KV3d vAt = KMecaNodePosition(m_pNode);
    // Sounds 0 and 1 are the two that Update plays; each is detached and placed by hand.
    for (std::uint32_t i = 0; i < 2; ++i)
        if (CSSoundObject* pSound = m_pSounds ? m_pSounds->GetObject(i) : nullptr)
        {
            pSound->m_uFlags &= ~CSSoundObject::FlagAttached;
            pSound->m_afPosition[0] = vAt.x;
            pSound->m_afPosition[1] = vAt.y;
            pSound->m_afPosition[2] = vAt.z;
        }
    KMecaSetCollision(m_pPlate, true);
}

void CKHkGrumboCatapult::OnNodeChanged(CSGLeaf* a_pNewNode)
{
    KMecaHangUnder(m_pLever, a_pNewNode);
}
