/*
 * Runs a torch as a small state machine: lying, carried, consumed, gone. OnMessage makes the
 * changes asked for from outside, while UpdateBy does each frame's work for the current state and
 * turns consumed into gone. State, flame level and switches share the byte m_u8Flags, so each
 * change masks out its own bits and keeps the rest. The flame effects belong to the level's
 * mechanism component, so they are looked up by index at each use, hung under the flame holder
 * when the torch is taken and detached when it is laid down or consumed. m_fTimer has two uses:
 * the time left in the current level while lit, and the smoke left once out.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkTorch.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cmath>
#include <cstdint>

namespace
{
const CKTClassRegistration<CKHkTorch> s_oTorchRegistration(2, CKHkTorch::ClassId);

// TorchSoundPutOut is the first of three put-out sounds; the put-out type is added to it, so type
// 1 plays entry 3.
enum : std::uint32_t
{
    TorchSoundIgnite = 0,
    TorchSoundLoop = 1,
    TorchSoundPutOut = 2,
};

// The flames start at index 1, so a flame's index equals the level it stands for and level 0
// matches no flame.
enum : int
{
    TorchFxGlint = 0,
    TorchFxFirstFlame = 1,
    TorchFxBurningSmoke = 5,
    TorchFxOutSmoke = 6,
};

constexpr float TorchDegrees = 3.14159265358979f / 180.0f;

CParticlesNodeFx* TorchFx(int a_iIndex)
{
    CKGrpMecaCpntTorvik* pCpnt = CKGrpMecaCpntTorvik::FromLevel();
    return pCpnt ? pCpnt->GetIndexedFx(a_iIndex) : nullptr;
}

void TorchEmitAt(int a_iIndex, const KV3d& a_rAt)
{
    if (CKGrpMecaCpntTorvik* pCpnt = CKGrpMecaCpntTorvik::FromLevel())
        pCpnt->LaunchIndexed(a_rAt, std::uint32_t(a_iIndex));
}

// Acts only on a change, so SwitchFlames can run every frame without setting an effect active
// again.
void TorchSwitchFx(CParticlesNodeFx* a_pFx, bool a_bOn)
{
    if (a_pFx && a_pFx->IsActive() != a_bOn)
        a_pFx->SetActive(a_bOn);
}

void TorchIdentity(CSGMovable* a_pNode)
{
    if (GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr)
        GfxFrameSetIdentity(pFrame);
}

// Null when there is no heroes' group or when it is not a CKGrpTrio; callers check for both with
// one test.
CKGrpTrio* TorchHeroes()
{
    return dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
}
} // namespace

CKHkTorch* CKHkTorch::HeldByHeroes()
{
    CKGrpTrio* pHeroes = TorchHeroes();
    return pHeroes ? dynamic_cast<CKHkTorch*>(pHeroes->GetHeldObject()) : nullptr;
}

int CKHkTorch::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel || a_iKind == KSaveCheckpoint)
        KRegisterForSave(this);
    if (a_iKind == KSaveLevel && m_pSounds)
        m_pSounds->DeclareSave(a_iKind);
    return 1;
}

int CKHkTorch::Save(IKFile* a_pFile, int a_iKind)
{
    // A checkpoint keeps the state alone. A torch that was burning comes back carried but out,
    // since Load clears the level.
    if (a_iKind == KSaveCheckpoint)
    {
        KWriteSavedState(a_pFile, GetState());
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pSounds);
    KWriteObjectRef(a_pFile, m_pFlameHolder);
    // The order here is the file format: Load takes the values back by position, and a swap on one
    // side alone would mix up times, sizes and speeds.
    const float afValues[5] = {m_fLevelTime, m_fPickupRadius, m_fMarkerSize, m_fFlySpeed, m_fFlySpin};
    a_pFile->WriteValues(afValues, 4, 5);
    // The state and the flame level are the run's, not the level's: the
    // level record keeps them 0, as a load leaves them.
    const std::uint8_t uFlags = std::uint8_t(m_u8Flags & ~(StateMask | LevelMask));
    a_pFile->WriteValues(&uFlags, 1, 1);
    KSceneWriteMatrix(a_pFile, m_oRestMatrix);
    const std::uint16_t auEvents[3] = {m_u16PickedUpEvent, m_u16ConsumedEvent, m_u16OutEvent};
    a_pFile->WriteValues(auEvents, 2, 3);
    return 1;
}

int CKHkTorch::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind == KSaveCheckpoint)
    {
        std::uint8_t uState = 0;
        if (!KReadSavedState(a_pFile, this, StateGone + 1, uState))
            return 0;
        // Bits 5-7 survive this. With flags 0x31 (carried, level 4, marker) and a saved state of
        // 1, the mask leaves 0x20 and SetState makes it 0x21.
        m_u8Flags = std::uint8_t(m_u8Flags & ~(StateMask | LevelMask));
        SetState(uState);
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    float afValues[5] = {};
    std::uint8_t uFlags = 0;
    GfxMatrix oRest{};
    std::uint16_t auEvents[3] = {};
    // Values are read into locals first, so a short record leaves the torch's numbers and flags as
    // they were; only the two references are read straight into their fields. The counts compared
    // are bytes: five floats give 20, three events give 6.
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord)
        || !KReadKindRef(a_pFile, m_pFlameHolder, CSGBranch::ClassWord) || a_pFile->ReadValues(afValues, 4, 5) != 20
        || a_pFile->ReadValues(&uFlags, 1, 1) != 1 || !KSceneReadMatrix(a_pFile, oRest)
        || a_pFile->ReadValues(auEvents, 2, 3) != 6)
        return 0;
    m_fLevelTime = afValues[0];
    m_fPickupRadius = afValues[1];
    m_fMarkerSize = afValues[2];
    m_fFlySpeed = afValues[3];
    m_fFlySpin = afValues[4];
    m_u8Flags = std::uint8_t(uFlags & ~(StateMask | LevelMask));
    m_oRestMatrix = oRest;
    m_u16PickedUpEvent = auEvents[0];
    m_u16ConsumedEvent = auEvents[1];
    m_u16OutEvent = auEvents[2];
    m_fTimer = 0.0f;
    return 1;
}

void CKHkTorch::SetFlameLevel(int a_iLevel)
{
    // Out-of-range levels are clamped: -1 becomes 0 and 7 becomes 4.
    const int iLevel = a_iLevel < 0 ? 0 : a_iLevel > FullLevel ? FullLevel : a_iLevel;
    // The old level must still be in the flags here, because it tells a fresh ignition from a
    // change between lit levels. Going from 0 to 4 plays the ignition and starts the loop; going
    // from 3 to 2 touches no sound.
    if (iLevel == 0)
        KMecaStopSound(m_pSounds, TorchSoundLoop);
    else if (GetFlameLevel() == 0)
    {
        const KV3d vAt = KMecaNodePosition(m_pNode);
        KMecaPlaySound(m_pSounds, TorchSoundIgnite, &vAt, 1.0f);
        KMecaPlayLoop(m_pSounds, TorchSoundLoop, nullptr, m_pNode, 1.0f);
    }
    // Only the bits change; the flames follow at the next SwitchFlames. For level 3, flags 0x31
    // become 0x21 | 0x0C = 0x2D.
    m_u8Flags = std::uint8_t((m_u8Flags & ~LevelMask) | (iLevel << LevelShift));
}

void CKHkTorch::PutOut(int a_iType)
{
    // Drops whatever burning time was left: with the level at 0, UpdateBy reads the timer as
    // remaining smoke.
    m_fTimer = SmokeTime;
    SetFlameLevel(0);
    if (a_iType >= 0 && a_iType <= 2)
    {
        const KV3d vAt = KMecaNodePosition(m_pNode);
        KMecaPlaySound(m_pSounds, TorchSoundPutOut + std::uint32_t(a_iType), &vAt, 1.0f);
    }
    KSetEventFlag(m_u16OutEvent);
}

void CKHkTorch::SwitchFlames()
{
    const int iLevel = GetFlameLevel();
    // At level 3 only i = 2 matches, so flame 3 is on and the other three are off; at level 0 all
    // four are off.
    for (int i = 0; i < FullLevel; ++i)
        TorchSwitchFx(TorchFx(TorchFxFirstFlame + i), TorchFxFirstFlame + i == iLevel);
}

void CKHkTorch::HangFlames()
{
    SwitchFlames();
    for (int i = 0; i < FullLevel; ++i)
    {
        CParticlesNodeFx* pFx = TorchFx(TorchFxFirstFlame + i);
        if (!pFx)
            continue;
        // An identity frame puts the flame exactly at the holder's origin once it hangs there.
        TorchIdentity(pFx);
        // The effect may still hang under another parent, so it is detached before it gets a new
        // one. Without a flame holder it stays detached.
        if (pFx->m_pParent)
            pFx->m_pParent->RemoveChild(pFx);
        // The comparison keeps an effect that is itself the holder from becoming its own child.
        if (m_pFlameHolder && pFx != m_pFlameHolder)
            m_pFlameHolder->AddChild(pFx);
    }
}

void CKHkTorch::DropFlames(bool a_bRestart)
{
    for (int i = 0; i < FullLevel; ++i)
    {
        CParticlesNodeFx* pFx = TorchFx(TorchFxFirstFlame + i);
        if (!pFx)
            continue;
        TorchSwitchFx(pFx, false);
        if (a_bRestart)
            pFx->RestartEffects(1);
        if (pFx->m_pParent)
            pFx->m_pParent->RemoveChild(pFx);
    }
}

void CKHkTorch::MoveNodeToRoot()
{
    KMecaHangUnderRoot(m_pNode);
}

void CKHkTorch::Consume()
{
    // The flames are detached before the node moves, so they do not fly off with it. The move to
    // the root has to come before the flight, because UpdateBy turns the matrix about the world's
    // up axis.
    DropFlames(true);
    MoveNodeToRoot();
    KMecaStopSound(m_pSounds, TorchSoundLoop);
    KSetEventFlag(m_u16ConsumedEvent);
    SetState(StateConsumed);
}

int CKHkTorch::OnMessage(int a_iMessage, void* a_pParameter)
{
    if (IKHkMeca::OnMessage(a_iMessage, a_pParameter) == 0)
        return 0;
    // Only the low 16 bits select the message.
    switch (a_iMessage & 0xFFFF)
    {
    case 0x0C07:
        HangFlames();
        TorchIdentity(m_pNode);
        KMecaShowNode(m_pNode, true);
        KSetEventFlag(m_u16PickedUpEvent);
        SetState(StateCarried);
        return 0;
    // Flame level and timer are left alone, and neither runs down while the torch lies, so a torch
    // picked up again burns on from where it was.
    case 0x0C08:
        DropFlames(false);
        MoveNodeToRoot();
        SetState(StateLying);
        return 0;
    case 0x5164:
        KMecaShowNode(m_pNode, false);
        Consume();
        return 0;
    case 0x5127:
        Consume();
        return 0;
    // The timer is refilled even at full level, so a torch held at a hearth starts its four level
    // times anew without replaying the ignition.
    case 0x5128:
        m_fTimer = m_fLevelTime;
        if (GetFlameLevel() != FullLevel)
            SetFlameLevel(FullLevel);
        return 0;
    case 0x5129:
        // The parameter word carries the put-out type.
        if (GetState() == StateCarried && GetFlameLevel() != 0)
            PutOut(int(reinterpret_cast<std::intptr_t>(a_pParameter)));
        return 0;
    // The answer is one byte written through the parameter, 1 for lit and 0 for out; the return
    // value only says the message was handled.
    case 0x512A:
        if (a_pParameter)
            *static_cast<std::uint8_t*>(a_pParameter) = GetFlameLevel() != 0 ? 1 : 0;
        return 0;
    default:
        return 1;
    }
}

void CKHkTorch::Update(IKTime* a_pTime)
{
    UpdateBy(KMecaFrameTime(a_pTime));
}

void CKHkTorch::UpdateBy(float a_fDt)
{
    switch (GetState())
    {
    case StateLying:
    {
        const KV3d vAt = KMecaNodePosition(m_pNode);
        TorchEmitAt(TorchFxGlint, vAt);
        CKGrpTrio* pHeroes = TorchHeroes();
        // A marked torch is not offered, nor is one while another hero is active.
        if ((m_u8Flags & FlagMarker) || !pHeroes || !pHeroes->IsFirstHeroActive())
            return;
        const KV3d& rHero = pHeroes->GetLeaderPosition();
        const float fX = rHero.x - vAt.x, fY = rHero.y - vAt.y, fZ = rHero.z - vAt.z;
        // Squared distances avoid a root, and the edge counts as inside: with a radius of 2, an
        // offset of (1, 1, 1) gives 3 <= 4. The offer repeats each frame in range; the state
        // changes only when 0x0C07 arrives.
        if (fX * fX + fY * fY + fZ * fZ <= m_fPickupRadius * m_fPickupRadius)
            pHeroes->OnMessage(MessageOffer, this);
        return;
    }
    case StateCarried:
    {
        const KV3d vHolder = KMecaNodePosition(m_pFlameHolder);
        const int iLevel = GetFlameLevel();
        if (iLevel >= 1)
        {
            CKGrpTrio* pHeroes = TorchHeroes();
            if (pHeroes && pHeroes->IsFirstHeroActive())
            {
                m_fTimer -= a_fDt;
                if (m_fTimer < 0.0f)
                {
                    SetFlameLevel(iLevel - 1);
                    // Adding instead of assigning carries the overshoot over: with a level time of
                    // 10, a timer of -0.02 becomes 9.98. One call drops at most one level.
                    if (iLevel > 1)
                        m_fTimer += m_fLevelTime;
                    else
                    {
                        const KV3d vAt = KMecaNodePosition(m_pNode);
                        // The loop stopped with the level.
                        KMecaPlaySound(m_pSounds, TorchSoundPutOut + 2, &vAt, 1.0f);
                        pHeroes->OnMessage(MessageBurntOut, this);
                        KSetEventFlag(m_u16OutEvent);
                        // From the next frame the level is 0, so the branch below counts this down
                        // and emits smoke until it is used up.
                        m_fTimer = SmokeTime;
                    }
                }
            }
            if (m_u8Flags & FlagSmoke)
                TorchEmitAt(TorchFxBurningSmoke, vHolder);
        }
        else if (m_fTimer > 0.0f)
        {
            m_fTimer -= a_fDt;
            TorchEmitAt(TorchFxOutSmoke, vHolder);
        }
        // Runs every frame because SetFlameLevel does not touch the effects; this makes a level
        // changed by a message or by the timer visible.
        SwitchFlames();
        // The arm bit takes two frames to pass: the first turns it into FlagSmoke, the second
        // emits smoke if the torch is lit and clears the bit. The flame wind is set only in frames
        // that began with both bits clear.
        if (m_u8Flags & FlagSmokeArm)
            m_u8Flags = std::uint8_t((m_u8Flags | FlagSmoke) & ~FlagSmokeArm);
        else if (m_u8Flags & FlagSmoke)
            m_u8Flags = std::uint8_t(m_u8Flags & ~FlagSmoke);
        else if (CKGrpMecaCpntTorvik* pCpnt = CKGrpMecaCpntTorvik::FromLevel())
            pCpnt->SetFlameWind({0.0f, 10.0f, 0.0f});
        return;
    }
    case StateConsumed:
    {
        // Being drawn keeps the flight going; a missing node ends it at once.
        if (!m_pNode || !m_pNode->IsVisibleThisFrame())
        {
            KMecaShowNode(m_pNode, false);
            SetState(StateGone);
            return;
        }
        // A turn about the world's up axis (the node hangs under the root),
        // its position kept, and the rise.
        if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
        {
            const float fAngle = m_fFlySpin * a_fDt * TorchDegrees;
            const float fCos = std::cos(fAngle), fSin = std::sin(fAngle);
            for (GfxVector3* pAxis : {&pMatrix->m_vRight, &pMatrix->m_vUp, &pMatrix->m_vAt})
            {
                // Both old components are needed for both results, so they are copied before x is
                // overwritten. With a spin of 180 and 0.5 seconds the angle is a quarter turn, and
                // (1, 0, 0) becomes (0, 0, -1).
                const float fX = pAxis->x, fZ = pAxis->z;
                pAxis->x = fX * fCos + fZ * fSin;
                pAxis->z = fZ * fCos - fX * fSin;
            }
            pMatrix->m_vPos.y += m_fFlySpeed * a_fDt;
            KMecaNodeChanged(m_pNode);
        }
        return;
    }
    default:
        return;
    }
}

// Brings the node in line with the state a load left. A flight is not resumed: a consumed torch is
// simply gone. The node ends hidden in every state, until Activate shows it.
void CKHkTorch::OnStart()
{
    switch (GetState())
    {
    case StateLying:
        SetNodeMatrix(m_pNode, m_oRestMatrix);
        break;
    case StateCarried:
        TorchIdentity(m_pNode);
        HangFlames();
        break;
    case StateConsumed:
        SetState(StateGone);
        break;
    default:
        break;
    }
    m_u8Flags = std::uint8_t(m_u8Flags & ~(FlagMarker | FlagSmokeArm | FlagSmoke));
    KMecaShowNode(m_pNode, false);
}

void CKHkTorch::OnRestart()
{
    // The level bits are cleared directly instead of through PutOut, so a restart gives no put-out
    // sound, no smoke and no out event.
    if (GetState() == StateCarried && GetFlameLevel() != 0)
    {
        KMecaStopSound(m_pSounds, TorchSoundLoop);
        m_u8Flags = std::uint8_t(m_u8Flags & ~LevelMask);
        m_fTimer = 0.0f;
    }
}

void CKHkTorch::OnSelected()
{
    KMecaPlaceMarker(m_pNode, m_fMarkerSize);
    // While this bit is set, UpdateBy makes no pick-up offer.
    m_u8Flags = std::uint8_t(m_u8Flags | FlagMarker);
}

void CKHkTorch::OnDeselected()
{
    m_u8Flags = std::uint8_t(m_u8Flags & ~FlagMarker);
}

void CKHkTorch::Activate()
{
    // A consumed torch that is gone must stay hidden when its surroundings are activated again.
    if (GetState() != StateGone)
        KMecaShowNode(m_pNode, true);
}

void CKHkTorch::Deactivate()
{
    KMecaShowNode(m_pNode, false);
}
