/*
 * Runs an explosive as a four-state machine: messages, the frame timer and the sector start all go
 * through SetState, which switches effects, sounds, models, ground and wall together. Update
 * advances the timer that SetState cleared on entry and moves armed to exploding, then exploding
 * to exploded. While exploding, Grow enlarges the shells each frame and gives the blast sphere the
 * same size. The shells' own matrices hold the current scale, so no field carries it. Load stores
 * the state byte directly, without the side effects of SetState.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkExplosiveObject.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CSSoundObject.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKHkExplosiveObject> s_oExplosiveRegistration(2, CKHkExplosiveObject::ClassId);

enum : std::uint32_t
{
    ExplosiveSoundLoop = 0,
    ExplosiveSoundBlast = 1,
};

CKSrvCollision* ExplosiveCollision()
{
    return KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
}

void ExplosiveShowShell(CSGLeaf* a_pShell, bool a_bShown)
{
    KMecaShowNode(a_pShell, a_bShown);
}

// A matrix's rotation rows: right, up and at scaled apart, the position
// kept, the orthonormal type cleared.
void ExplosiveSetRows(CSGLeaf* a_pNode, const GfxVector3& a_rRight, const GfxVector3& a_rUp, const GfxVector3& a_rAt)
{
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(a_pNode))
    {
        pMatrix->m_vRight = a_rRight;
        pMatrix->m_vUp = a_rUp;
        pMatrix->m_vAt = a_rAt;
        pMatrix->m_uFlags &= ~GfxMatrixTypeMask;
        KMecaNodeChanged(a_pNode);
    }
}

// The up row stays along y in everything this code writes to the shells, so its y part alone is
// the scale reached so far. A missing node reads as 0, the scale at which shell A starts.
float ExplosiveUpScale(CSGLeaf* a_pNode)
{
    const GfxMatrix* pMatrix = KMecaNodeMatrix(a_pNode);
    return pMatrix ? pMatrix->m_vUp.y : 0.0f;
}
} // namespace

int CKHkExplosiveObject::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        KRegisterForSave(this);
    IKSerializable* const apParts[] = {m_pArmFx,      m_pBlastFxA, m_pBlastFxB, m_pIntactNode, m_pWreckNode,
                                       m_pShellA,     m_pShellB,   m_pGround,   m_pSounds};
    for (IKSerializable* p : apParts)
        if (p)
            p->DeclareSave(a_iKind);
    return 1;
}

int CKHkExplosiveObject::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    IKBaseClass* const apRefs[] = {m_pArmFx,  m_pBlastFxA, m_pBlastFxB, m_pIntactNode, m_pWreckNode,
                                   m_pShellA, m_pShellB,   m_pGround,   m_pWall,       m_pSounds};
    for (IKBaseClass* p : apRefs)
        KWriteObjectRef(a_pFile, p);
    const std::uint16_t auEvents[2] = {m_u16ArmEvent, m_u16ExplodeEvent};
    a_pFile->WriteValues(auEvents, 2, 2);
    // The order is the record's, not that of the members in the class, and Load's indices 0 to 6
    // follow it, so a change here has to be made there too.
    const float afValues[7] = {m_fArmTime, m_fBlastTime, m_fBlastEndScale, m_fKept,
                               m_fShellHeight, m_fBlastGrowth, m_fBlastSpin};
    a_pFile->WriteValues(afValues, 4, 7);
    a_pFile->WriteValues(&m_u8State, 1, 1);
    return 1;
}

int CKHkExplosiveObject::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    std::uint16_t auEvents[2] = {};
    float afValues[7] = {};
    std::uint8_t uState = 0;
    // The chain reads in record order and stops at the first failure. The size test asks for 40 +
    // 4 + 28 + 1 = 73 bytes, and the array reads are checked by byte count (2 values of 2 bytes
    // give 4, 7 of 4 give 28). References are read straight into the members, so a failed load can
    // leave some already replaced; events, floats and state are copied over once everything has
    // passed.
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadKindRef(a_pFile, m_pArmFx, INodeFx::ClassWord)
        || !KReadKindRef(a_pFile, m_pBlastFxA, INodeFx::ClassWord) || !KReadKindRef(a_pFile, m_pBlastFxB, INodeFx::ClassWord)
        || !KReadKindRef(a_pFile, m_pIntactNode, CSGLeaf::ClassWord)
        || !KReadKindRef(a_pFile, m_pWreckNode, CSGLeaf::ClassWord) || !KReadKindRef(a_pFile, m_pShellA, CSGLeaf::ClassWord)
        || !KReadKindRef(a_pFile, m_pShellB, CSGLeaf::ClassWord)
        || !KReadKindRef(a_pFile, m_pGround, CDynamicGround::ClassWord)
        || !KReadKindRef(a_pFile, m_pWall, IKBoundingVolume::ClassWord)
        || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord) || a_pFile->ReadValues(auEvents, 2, 2) != 4
        || a_pFile->ReadValues(afValues, 4, 7) != 28 || !KReadValue(a_pFile, uState) || uState > StateExploded)
        return 0;
    m_u16ArmEvent = auEvents[0];
    m_u16ExplodeEvent = auEvents[1];
    m_fArmTime = afValues[0];
    m_fBlastTime = afValues[1];
    m_fBlastEndScale = afValues[2];
    m_fKept = afValues[3];
    m_fShellHeight = afValues[4];
    m_fBlastGrowth = afValues[5];
    m_fBlastSpin = afValues[6];
    // Set without SetState, so a load raises no event and starts no effect or sound.
    m_u8State = uState;
    m_pBlastSphere = nullptr;
    return 1;
}

int CKHkExplosiveObject::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    // Arming and setting off are passed on from whatever state the object is in; SetState drops
    // them if it is already there. Disarming tests for the armed state first, so 0x0998 can
    // neither call back a blast under way nor restore a wreck.
    switch (a_iMessage & 0xFFFF)
    {
    case 0x0996:
        SetState(StateArmed);
        return 0;
    case 0x0997:
        SetState(StateExploding);
        return 0;
    case 0x0998:
        if (m_u8State == StateArmed)
            SetState(StateIdle);
        return 0;
    default:
        return 1;
    }
}

void CKHkExplosiveObject::OnNodeChanged(CSGLeaf* a_pNewNode)
{
    // A missing list or entry is passed over. With a null node the attached bit is cleared along
    // with the pointer, so the two stay in step.
    for (std::uint32_t u : {ExplosiveSoundLoop, ExplosiveSoundBlast})
        if (CSSoundObject* pSound = m_pSounds ? m_pSounds->GetObject(u) : nullptr)
        {
            pSound->m_pAttached = a_pNewNode;
            pSound->m_uFlags = a_pNewNode ? (pSound->m_uFlags | CSSoundObject::FlagAttached)
                                          : (pSound->m_uFlags & ~CSSoundObject::FlagAttached);
        }
}

void CKHkExplosiveObject::StopSounds(bool a_bLoop, bool a_bExplosion)
{
    if (a_bLoop)
        KMecaStopSound(m_pSounds, ExplosiveSoundLoop);
    if (a_bExplosion)
        KMecaStopSound(m_pSounds, ExplosiveSoundBlast);
}

void CKHkExplosiveObject::WallOff(bool a_bKeepActive)
{
    if (!m_pWall)
        return;
    KMecaSwitchVolume(m_pWall, false);
    // Set after the switch, so the bit ends up on whatever the switch did to it.
    if (a_bKeepActive)
        m_pWall->m_uVolumeFlags |= IKBoundingVolume::FlagActive;
}

void CKHkExplosiveObject::TakeBlastSphere()
{
    // A sphere already held is kept, so one object does not draw a second from the pool.
    if (m_pBlastSphere)
        return;
    CKSrvCollision* pCollision = ExplosiveCollision();
    CKDynBSphereProjectile* pSphere = pCollision ? pCollision->AllocateProjectileVolume() : nullptr;
    // With all the pool's spheres in use the blast runs without one.
    if (!pSphere)
        return;
    m_pBlastSphere = pSphere;
    pSphere->m_uKindMask |= BlastKindBits;
    // The sphere leaves any parent it still has before it joins the wreck, so it is not listed
    // under two. If the wreck node is not a branch, the sphere stays without a parent.
    if (pSphere->m_pParent)
        pSphere->m_pParent->RemoveChild(pSphere);
    if (auto* pWreck = dynamic_cast<CSGBranch*>(m_pWreckNode))
        pWreck->AddChild(pSphere);
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(pSphere))
    {
        // Drops whatever placement an earlier use of the pooled sphere left in its matrix.
        GfxMatrixSetIdentity(pMatrix);
        KMecaNodeChanged(pSphere);
    }
    pSphere->m_fRadius = BlastStartRadius;
    pSphere->m_uVolumeFlags |= IKBoundingVolume::FlagActive;
}

void CKHkExplosiveObject::GiveBackBlastSphere()
{
    CKDynBSphereProjectile* pSphere = m_pBlastSphere;
    if (!pSphere)
        return;
    // Cleared before the hand-back, so a further call finds nothing to release. The sphere is then
    // detached from its parent first, so the pool does not get back a node still hanging under the
    // wreck.
    m_pBlastSphere = nullptr;
    if (pSphere->m_pParent)
        pSphere->m_pParent->RemoveChild(pSphere);
    if (CKSrvCollision* pCollision = ExplosiveCollision())
        pCollision->ReleaseProjectileVolume(pSphere);
}

void CKHkExplosiveObject::SetState(std::uint8_t a_uState)
{
    // A second arm message while armed therefore neither restarts the countdown nor raises the arm
    // event again. Past this test the value is 0 to 3 and differs from the current state.
    if (a_uState == m_u8State || a_uState > StateExploded)
        return;
    switch (a_uState)
    {
    case StateIdle:
        KMecaSwitchFx(m_pArmFx, false);
        StopSounds(true, true);
        SetNode(m_pIntactNode);
        KMecaSetCollision(m_pGround, true);
        WallOff(true);
        break;
    case StateArmed:
        KMecaSwitchFx(m_pArmFx, true);
        KMecaPlayLoop(m_pSounds, ExplosiveSoundLoop, nullptr, nullptr, 1.0f);
        StopSounds(false, true);
        SetNode(m_pIntactNode);
        KMecaSetCollision(m_pGround, true);
        // The arming countdown and the blast share this one timer, so each of the two states
        // clears it on entry.
        m_fTimer = 0.0f;
        KSetEventFlag(m_u16ArmEvent);
        KMecaSwitchVolume(m_pWall, true);
        break;
    case StateExploding:
    {
        KMecaSwitchFx(m_pArmFx, false);
        KMecaRestartFx(m_pBlastFxA);
        KMecaRestartFx(m_pBlastFxB);
        KMecaPlaySound(m_pSounds, ExplosiveSoundBlast, nullptr, 1.0f);
        StopSounds(true, false);
        SetNode(m_pWreckNode);
        const GfxMatrix* pIntact = KMecaNodeMatrix(m_pIntactNode);
        // The wreck takes over the intact model's matrix so that it appears where that model
        // stood. Nothing is copied when both names lead to the same matrix or either node is
        // missing.
        if (GfxMatrix* pWreck = KMecaNodeMatrix(m_pWreckNode); pWreck && pIntact && pWreck != pIntact)
        {
            *pWreck = *pIntact;
            KMecaNodeChanged(m_pWreckNode);
        }
        for (CSGLeaf* pShell : {m_pShellA, m_pShellB})
        {
            ExplosiveShowShell(pShell, true);
            // Zero rows make the shells start from nothing, and also wipe the scale an earlier
            // blast left there for Grow to read back.
            ExplosiveSetRows(pShell, {}, {}, {});
        }
        // Shell B's height grows apart from its width, so its up row gets a start value of its
        // own.
        ExplosiveSetRows(m_pShellB, {}, {0.0f, m_fShellHeight, 0.0f}, {});
        KMecaSetCollision(m_pGround, false);
        m_fTimer = 0.0f;
        KSetEventFlag(m_u16ExplodeEvent);
        WallOff(false);
        TakeBlastSphere();
        break;
    }
    // Exploded is the one state that reaches this branch. The blast sound is not stopped, so it
    // can ring out after the shells are hidden.
    default:
        KMecaSwitchFx(m_pArmFx, false);
        StopSounds(true, false);
        SetNode(m_pWreckNode);
        ExplosiveShowShell(m_pShellA, false);
        ExplosiveShowShell(m_pShellB, false);
        KMecaSetCollision(m_pGround, false);
        WallOff(false);
        break;
    }
    // Leaving the blast by time, by a new arm message or by a sector start passes here, so the
    // sphere goes back to the pool each time.
    if (a_uState != StateExploding)
        GiveBackBlastSphere();
    m_u8State = a_uState;
}

void CKHkExplosiveObject::Grow(float a_fDt)
{
    // The scale closes a fraction of the remaining gap each frame. With end scale 4, growth 2 and
    // a frame of 0.1, it goes from 0 to 0.8, then to 0.8 + 3.2 * 0.2 = 1.44.
    const float s = ExplosiveUpScale(m_pShellA);
    const float fScale = s + (m_fBlastEndScale - s) * m_fBlastGrowth * a_fDt;
    // The angle follows the scale, not the time, so the spin slows down as the growth does.
    const float g = m_fBlastSpin * fScale;
    const float fCos = std::cos(g);
    const float fSin = std::sin(g);
    ExplosiveSetRows(m_pShellA, {fCos * fScale, 0.0f, -fSin * fScale}, {0.0f, fScale, 0.0f},
                     {fSin * fScale, 0.0f, fCos * fScale});
    // Shell B shares shell A's width and angle but eases its own height. The sine signs are
    // swapped against shell A's, which turns it the other way.
    const float h = ExplosiveUpScale(m_pShellB);
    const float fHeight = h + (m_fBlastEndScale - h) * m_fBlastGrowth * a_fDt;
    ExplosiveSetRows(m_pShellB, {fCos * fScale, 0.0f, fSin * fScale}, {0.0f, fHeight, 0.0f},
                     {-fSin * fScale, 0.0f, fCos * fScale});
    if (m_pBlastSphere)
        m_pBlastSphere->m_fRadius = fScale;
}

void CKHkExplosiveObject::Update(IKTime* a_pTime)
{
    if (m_u8State != StateArmed && m_u8State != StateExploding)
        return;
    const float fDt = KMecaFrameTime(a_pTime);
    m_fTimer += fDt;
    if (m_u8State == StateArmed)
    {
        // An arming time of 0 explodes on the first update after arming. The return leaves the
        // first Grow to the next frame, so the blast starts with its timer at 0.
        if (m_fArmTime <= m_fTimer)
            SetState(StateExploding);
        return;
    }
    Grow(fDt);
    if (m_fTimer > m_fBlastTime)
        SetState(StateExploded);
}

void CKHkExplosiveObject::OnStart()
{
    SetState(StateIdle);
}

void CKHkExplosiveObject::OnPause()
{
    if (m_u8State == StateArmed)
        StopSounds(true, false);
    else if (m_u8State == StateExploded)
        StopSounds(false, true);
}

void CKHkExplosiveObject::OnStop()
{
    OnPause();
}

void CKHkExplosiveObject::OnResume()
{
    // The timer is not touched, so the countdown goes on from where it stood.
    if (m_u8State == StateArmed)
        KMecaPlayLoop(m_pSounds, ExplosiveSoundLoop, nullptr, nullptr, 1.0f);
}
