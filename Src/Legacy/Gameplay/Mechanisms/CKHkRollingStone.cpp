/*
 * Rolls a stone along a path by a single distance, the path's own cursor. Each Update adds speed
 * times frame time to it, settles what happens beyond either end, then moves the path point,
 * corrects the speed for slope and drag, and places and turns the node. StartRolling, Stop and
 * Break change the state and are reached from messages and from Update or Activate. The path cells
 * under the stone, the contact sphere borrowed from the collision service and the rolling loop
 * must be kept in step with it, so the methods that hide, stop or move the stone give them up or
 * renew them.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkRollingStone.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/IKProjectileType.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/IKPath.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const CKTClassRegistration<CKHkRollingStone> s_oRollingStoneRegistration(2, 126);

constexpr std::uint32_t StoneSoundBreak = 0;
constexpr std::uint32_t StoneSoundRolling = 1;
constexpr std::uint32_t StoneSoundStart = 2;
constexpr std::uint32_t StoneSoundStop = 3;
constexpr float StoneDegreesPerRadian = 57.29578f;
// Scale per second: the companion grows from 0 to 1 in 1 / 6.25 = 0.16 s.
constexpr float StoneCompanionRate = 6.25f;

CKSrvCollision* StoneCollision()
{
    return KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
}

// The node's world position, its frame brought up to date first.
KV3d StonePosition(CSGLeaf* a_pNode)
{
    // A missing node or frame gives the origin, so callers need no check of their own.
    GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr;
    const GfxMatrix* pWorld = pFrame ? GfxFrameGetWorldMatrix(pFrame) : nullptr;
    return pWorld ? KV3d{pWorld->m_vPos.x, pWorld->m_vPos.y, pWorld->m_vPos.z} : KV3d{};
}

// A uniform draw in [-1, 1].
float StoneSymmetricDraw()
{
    // A draw of 0 gives 1 and 32767 gives -1; the range relies on oRand staying within 0 to 32767.
    return 1.0f - float(oRand()) * 2.0f / 32767.0f;
}
} // namespace

float CKHkRollingStone::RollingPitch(float a_fRadius)
{
    // Radius 2 is the middle and gives 2.0. Radius 1 gives about 2.13 and radius 3 about 1.87; the
    // exponential flattens the curve, so very large stones approach 1.8 and go no lower.
    const float a = 2.0f - a_fRadius;
    const float f = a > 0.0f ? 1.0f + 0.2f * (1.0f - std::exp(-a)) : 1.0f - 0.2f * (1.0f - std::exp(a));
    return 1.0f + f;
}

int CKHkRollingStone::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        KRegisterForSave(this);
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    KRegisterForSave(this);
    // The contact is held just part of the time, and the path and debris may be none, so empty
    // entries are skipped. The casts give the pointers one common type for the list.
    for (IKSerializable* p : {static_cast<IKSerializable*>(m_pBody), static_cast<IKSerializable*>(m_pContact),
                              static_cast<IKSerializable*>(m_pSounds), static_cast<IKSerializable*>(m_pCompanion),
                              static_cast<IKSerializable*>(m_pDebris), static_cast<IKSerializable*>(m_pPath)})
        if (p)
            p->DeclareSave(KSaveLevel);
    return 1;
}

int CKHkRollingStone::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        KWriteSavedState(a_pFile, GetState());
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pPath);
    KWriteObjectRef(a_pFile, m_pBody);
    KWriteObjectRef(a_pFile, m_pDebris);
    KWriteObjectRef(a_pFile, m_pSounds);
    KWriteObjectRef(a_pFile, m_pCompanion);
    // This is the order of the file, not of the members' declaration; Load takes the values out by
    // the same indexes.
    const float afValues[8] = {m_fSlopeFactor, m_fDrag,   m_fStartSpeed,    m_fMaxSpeed,
                               m_fStopSpeed,   m_fRadius, m_fStartDistance, m_fDebrisSpeed};
    a_pFile->WriteValues(afValues, 4, 8);
    a_pFile->WriteValues(&m_u32ContactKind, 4, 1);
    a_pFile->WriteValues(&m_u16BreakEvent, 2, 1);
    return 1;
}

int CKHkRollingStone::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind == KSaveCheckpoint)
    {
        std::uint8_t uState = 0;
        if (!KReadValue(a_pFile, uState))
            return 0;
        // SetState does not mask its argument, so the byte must be cut to two bits here: a 4 would
        // otherwise set bit 2, part of the start's end mode. All four remaining values are real
        // states.
        SetState(uState & StateMask);
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadKindRef(a_pFile, m_pPath, CKFlaggedPath::ClassWord)
        || !KReadKindRef(a_pFile, m_pBody, IKBoundingVolume::ClassWord)
        || !KReadKindRef(a_pFile, m_pDebris, IKProjectileType::ClassWord)
        || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord)
        || !KReadKindRef(a_pFile, m_pCompanion, CSGLeaf::ClassWord))
        return 0;
    // The floats go through a local array, so the members they belong to keep their values when
    // the record is cut short.
    float afValues[8] = {};
    if (a_pFile->ReadValues(afValues, 4, 8) != 32 || !KReadValue(a_pFile, m_u32ContactKind)
        || !KReadValue(a_pFile, m_u16BreakEvent))
        return 0;
    m_fSlopeFactor = afValues[0];
    m_fDrag = afValues[1];
    m_fStartSpeed = afValues[2];
    m_fMaxSpeed = afValues[3];
    m_fStopSpeed = afValues[4];
    m_fRadius = afValues[5];
    m_fStartDistance = afValues[6];
    m_fDebrisSpeed = afValues[7];
    // The contact is not part of the record; TakeContact asks for one when Update needs it.
    m_pContact = nullptr;
    SetState(StateWaiting);
    return 1;
}

int CKHkRollingStone::Prepare(int a_iKind)
{
    if (!IKHkMeca::Prepare(a_iKind))
        return 0;
    return a_iKind != KSaveLevel
                   || (KRequireRef(this, m_pBody, "m_pBody") && KRequireRef(this, m_pSounds, "m_pSounds")
                       && KRequireRef(this, m_pCompanion, "m_pCompanion"))
               ? 1
               : 0;
}

float CKHkRollingStone::PathLength() const
{
    return m_pPath && m_pPath->m_pPath ? m_pPath->m_pPath->GetLength() : 0.0f;
}

KV3d CKHkRollingStone::PathAt(float a_fDistance, KV3d* a_pTangent)
{
    // The present point is the answer when there is no path. With one, SetDistance also moves the
    // cursor from which the next Update goes on, so this is no mere query.
    KV3d v = m_PathPoint.m_vPosition;
    if (a_pTangent)
        *a_pTangent = {};
    if (m_pPath)
        m_pPath->SetDistance(v, a_fDistance, a_pTangent);
    return v;
}

void CKHkRollingStone::MarkCells(const KV3d& a_rAt, bool a_bBlocked) const
{
    // A flat square about the ground point: radius 1.5 at x = 10 covers x from 8.5 to 11.5, and z
    // likewise.
    const float r = m_fRadius;
    KMarkPathBox(a_rAt, {a_rAt.x - r, a_rAt.y, a_rAt.z - r}, {a_rAt.x + r, a_rAt.y, a_rAt.z + r}, a_bBlocked);
}

void CKHkRollingStone::PlaceNodeAt(const KV3d& a_rGround)
{
    // The path runs along the ground while the node sits at the stone's centre, one radius higher.
    SetNodeMatrixPosition(m_pNode, GfxVector3{a_rGround.x, a_rGround.y + m_fRadius, a_rGround.z});
}

void CKHkRollingStone::TakeContact()
{
    if (m_pContact)
        return;
    CKSrvCollision* pCollision = StoneCollision();
    // The service may have no volume to give; Update calls again next frame, so the stone simply
    // tries anew.
    m_pContact = pCollision ? pCollision->AllocateProjectileVolume() : nullptr;
    if (!m_pContact)
        return;
    const KV3d v = StonePosition(m_pNode);
    m_pContact->m_pOwner = this;
    // The record keeps 32 bits of contact kind, of which the low 16 are used here.
    m_pContact->m_uKindMask = std::uint16_t(m_u32ContactKind);
    m_pContact->m_vPrevious = {0.0f, 0.0f, 0.0f};
    m_pContact->m_vCurrent = {v.x, v.y, v.z};
}

void CKHkRollingStone::ReleaseContact()
{
    if (!m_pContact)
        return;
    if (CKSrvCollision* pCollision = StoneCollision())
        pCollision->ReleaseProjectileVolume(m_pContact);
    m_pContact = nullptr;
}

void CKHkRollingStone::SetPresent(bool a_bOn)
{
    KMecaShowNode(m_pNode, a_bOn);
    // In resting mode the companion shows and hides with the stone; otherwise StartRolling and
    // Update decide when it is seen.
    if (m_u32Flags & FlagResting)
        KMecaShowNode(m_pCompanion, a_bOn);
    // Showing the stone takes no contact; that is left to Update, which knows whether one is due.
    if (!a_bOn)
        ReleaseContact();
    KMecaSwitchVolume(m_pBody, a_bOn);
    MarkCells(m_PathPoint.m_vPosition, a_bOn);
}

void CKHkRollingStone::ResetToStart()
{
    // This must come before the path point moves, since it frees the cells around the point where
    // the stone was last.
    SetPresent(false);
    SetState(StateWaiting);
    m_fSpeed = 0.0f;
    if (!m_pPath)
        return;
    m_PathPoint.m_vPosition = PathAt(m_fStartDistance, nullptr);
    PlaceNodeAt(m_PathPoint.m_vPosition);
    SetNodeUniformScale(m_pNode, m_fRadius);
}

void CKHkRollingStone::PlayRollingLoop()
{
    // Activate may ask for the loop and then call StartRolling, which asks again; the check keeps
    // it to one loop.
    if (!KMecaSoundPlaying(m_pSounds, StoneSoundRolling))
        KMecaPlayLoop(m_pSounds, StoneSoundRolling, nullptr, m_pNode, RollingPitch(m_fRadius));
}

void CKHkRollingStone::StartRolling()
{
    if (m_u32Flags & FlagResting)
    {
        SetNodeUniformScale(m_pCompanion, 1.0f);
        KMecaShowNode(m_pCompanion, true);
    }
    else
    {
        // Hiding the companion makes CompanionScale return 0, so Update lets it grow from nothing.
        KMecaShowNode(m_pCompanion, false);
        const KV3d v = StonePosition(m_pNode);
        KMecaPlaySound(m_pSounds, StoneSoundStart, &v, 1.0f);
    }
    // Without a path the stone is merely shown: its state and speed stay as they were and no loop
    // plays.
    if (m_pPath)
    {
        PlayRollingLoop();
        m_fSpeed = m_fStartSpeed;
        SetState(StateRolling);
        MarkCells(StonePosition(m_pNode), false);
        // Starting always means from the start distance, also for a stone that had stopped
        // halfway, because PathAt sets the cursor back.
        m_PathPoint.m_vPosition = PathAt(m_fStartDistance, nullptr);
        MarkCells(m_PathPoint.m_vPosition, true);
        PlaceNodeAt(m_PathPoint.m_vPosition);
        SetNodeUniformScale(m_pNode, m_fRadius);
    }
    KMecaShowNode(m_pNode, true);
}

void CKHkRollingStone::Stop()
{
    const int iState = GetState();
    // A stone stopped before it ever rolled has no sound or contact to end, but the new state
    // keeps Activate from starting it.
    if (iState == StateWaiting)
    {
        SetState(StateStopped);
        return;
    }
    if (iState != StateRolling)
        return;
    m_fSpeed = 0.0f;
    // In resting mode the next Update takes a contact again, as the companion stays.
    ReleaseContact();
    KMecaStopSound(m_pSounds, StoneSoundRolling);
    if (!(m_u32Flags & FlagResting))
    {
        const KV3d v = StonePosition(m_pNode);
        KMecaPlaySound(m_pSounds, StoneSoundStop, &v, 1.0f);
    }
    SetState(StateStopped);
}

void CKHkRollingStone::Break()
{
    // Without this a second break message would throw the debris and raise the event again.
    if (GetState() == StateBroken)
        return;
    const KV3d v = StonePosition(m_pNode);
    KMecaShowNode(m_pNode, false);
    MarkCells(v, false);
    KMecaSwitchVolume(m_pBody, false);
    ReleaseContact();
    KMecaPlaySound(m_pSounds, StoneSoundBreak, &v, 1.0f);
    KMecaStopSound(m_pSounds, StoneSoundRolling);
    if (m_pDebris)
        for (int i = 0; i < DebrisCount; ++i)
        {
            // The same three draws give the place and the direction, so each piece flies away from
            // the centre. With radius 2 and draws 0.5, -0.2, 0 it starts 0.7 to the side and 0.28
            // below, and the added 0.3 turns its direction to (0.5, 0.1, 0), slightly upwards.
            const float h = StoneSymmetricDraw();
            const float l = StoneSymmetricDraw();
            const float o = StoneSymmetricDraw();
            const float fSpread = 0.7f * m_fRadius;
            const KV3d vStart{v.x + h * fSpread, v.y + l * fSpread, v.z + o * fSpread};
            m_pDebris->Launch(vStart, KMecaNormalised({h, l + 0.3f, o}), m_fDebrisSpeed, nullptr);
        }
    if (CKGrpMeca* pGroup = KMecaGroup())
        pGroup->EmitFx(v, 1);
    KSetEventFlag(m_u16BreakEvent);
    SetState(StateBroken);
}

float CKHkRollingStone::CompanionScale() const
{
    const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pCompanion);
    if (!pMatrix || !m_pNode || (m_pNode->m_uFlags & 0x2) || (m_pCompanion->m_uFlags & 0x2))
        return 0.0f;
    // The scale is uniform, so the length of one axis is enough: (0.3, 0, 0.4) means 0.5, however
    // the node is turned.
    const GfxVector3& r = pMatrix->m_vRight;
    return std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
}

int CKHkRollingStone::OnMessage(int a_iMessage, void* a_pParameter)
{
    const float* pValue = static_cast<const float*>(a_pParameter);
    switch (a_iMessage & 0xFFFF)
    {
    case 0x0900:
        Break();
        return 0;
    case 0x0901:
        if (GetState() == StateRolling)
            return 0;
        // Break has hidden the node and switched off the body, so a broken stone must be reset and
        // shown before it can roll.
        if (GetState() == StateBroken)
        {
            ResetToStart();
            SetPresent(true);
        }
        StartRolling();
        return 0;
    case 0x0902:
        if (GetState() == StateRolling)
        {
            const float fAdd = pValue ? *pValue : m_fStartSpeed;
            // A push acts along the present direction: -2 pushed by 3 becomes -5. The top speed is
            // not applied here.
            m_fSpeed = m_fSpeed < 0.0f ? m_fSpeed - fAdd : m_fSpeed + fAdd;
        }
        return 0;
    case 0x0903:
        // The value scales the reversed speed: 4 with 0.5 becomes -2, and without a value it just
        // changes sign.
        m_fSpeed = -m_fSpeed * (pValue ? *pValue : 1.0f);
        return 0;
    case 0x0904:
        Stop();
        return 0;
    case 0x0905:
        ResetToStart();
        SetPresent(true);
        return 0;
    case 0x0C0A:
    {
        if (GetState() == StateBroken)
            return 1;
        // Breaking comes before the answer, which is still filled in; the next time this is asked,
        // the broken stone returns 1.
        if (m_u32Flags & FlagBreakOnAsk)
            Break();
        if (a_pParameter)
        {
            const std::uint8_t uKind = std::uint8_t((m_u32Flags & KindMask) >> KindShift);
            const std::uint32_t uThree = 3;
            // The reply needs room for 8 bytes: the kind in byte 0 and a 32-bit 3 from byte 4.
            // Bytes 1 to 3 are left as they were.
            auto* pReply = static_cast<std::uint8_t*>(a_pParameter);
            pReply[0] = uKind;
            std::memcpy(pReply + 4, &uThree, 4);
        }
        return 0;
    }
    default:
        return 1;
    }
}

void CKHkRollingStone::Update(IKTime* a_pTime)
{
    const int iState = GetState();
    if (iState == StateBroken)
        return;
    const float fDt = KMecaFrameTime(a_pTime);
    // The companion grows in while the stone rolls (or rests) and shrinks
    // away otherwise; it holds a contact sphere while it is in.
    const float s = CompanionScale();
    const float c = StoneCompanionRate * fDt;
    if (iState == StateRolling || (m_u32Flags & FlagResting))
    {
        if (s < 1.0f)
            SetNodeUniformScale(m_pCompanion, std::min(s + c, 1.0f));
        KMecaShowNode(m_pCompanion, true);
        TakeContact();
    }
    else
    {
        if (s > 0.0f)
        {
            // The uncut value decides when to hide, the cut one goes to the node. Once hidden, the
            // companion reads as scale 0 and this step is skipped.
            const float fScale = s - c;
            SetNodeUniformScale(m_pCompanion, std::max(fScale, 0.0f));
            if (fScale <= 0.0f)
                KMecaShowNode(m_pCompanion, false);
        }
        ReleaseContact();
    }
    if (iState != StateRolling || !m_pPath)
        return;
    const float fLength = PathLength();
    float d = m_pPath->m_fCursor + m_fSpeed * fDt;
    if (d > fLength)
    {
        // A bounce folds the overshoot back: on a path of length 10, 10.4 becomes 9.6 with the
        // speed reversed. Wrapping drops the overshoot and begins at 0. Breaking and stopping
        // return before the cursor moves, so the stone ends where the last frame left it.
        switch (EndMode(PathEndShift))
        {
        case EndBounce:
            m_fSpeed = -m_fSpeed;
            d = 2.0f * fLength - d;
            break;
        case EndBreak:
            Break();
            return;
        case EndWrap:
            d = 0.0f;
            break;
        default:
            Stop();
            return;
        }
    }
    else if (d < 0.0f)
    {
        // The same choices mirrored for rolling backwards: -0.3 bounces to 0.3, and wrapping goes
        // to the far end.
        switch (EndMode(StartEndShift))
        {
        case EndBounce:
            m_fSpeed = -m_fSpeed;
            d = -d;
            break;
        case EndBreak:
            Break();
            return;
        case EndWrap:
            d = fLength;
            break;
        default:
            Stop();
            return;
        }
    }
    // Must be taken before PathAt, which sets the cursor to d and would leave a difference of 0.
    const float fMoved = d - m_pPath->m_fCursor;
    // Free first, block second: the two squares usually overlap, and the other order would open
    // cells the stone still covers.
    MarkCells(m_PathPoint.m_vPosition, false);
    KV3d vTangent{};
    m_PathPoint.m_vPosition = PathAt(d, &vTangent);
    MarkCells(m_PathPoint.m_vPosition, true);
    if (m_u32Flags & (FlagSlope | FlagDrag))
    {
        // A path that climbs takes speed away from a stone going forwards and adds to one rolling
        // back. Speed 5, slope factor 10, tangent y 0.3 and 0.1 s give 4.7; a drag of 0.2 takes
        // 0.2 * 5 * 0.1 more, giving 4.6. The result counts from the next frame on.
        float w = m_fSpeed;
        if (m_u32Flags & FlagSlope)
            w -= m_fSlopeFactor * vTangent.y * fDt;
        if (m_u32Flags & FlagDrag)
            w -= m_fDrag * m_fSpeed * fDt;
        if ((m_u32Flags & FlagStopAtSpeed) && std::fabs(w) <= m_fStopSpeed)
        {
            Stop();
            return;
        }
        // The absolute values keep the lower bound below the upper one, as clamp requires, even
        // for a negative maximum. A stone with neither slope nor drag does not pass this limit.
        m_fSpeed = std::clamp(w, -std::fabs(m_fMaxSpeed), std::fabs(m_fMaxSpeed));
    }
    if (CKGrpMeca* pGroup = KMecaGroup())
        pGroup->EmitFx(m_PathPoint.m_vPosition, 0);
    PlaceNodeAt(m_PathPoint.m_vPosition);
    if (m_pContact)
    {
        // Read after the node is placed, so that the contact gets this frame's centre.
        const KV3d v = StonePosition(m_pNode);
        m_pContact->m_vCurrent = {v.x, v.y, v.z};
    }
    // Distance over radius is the angle in radians: 0.5 rolled at radius 2 is 0.25, about 14.3
    // degrees, and rolling back turns the other way. The axis lies level across the way, so travel
    // along x turns about z; a purely vertical tangent has no such axis and is skipped.
    if (vTangent.x != 0.0f || vTangent.z != 0.0f)
        RotateNodeKeepPosition(m_pNode, fMoved / m_fRadius * StoneDegreesPerRadian,
                               GfxVector3{vTangent.z, 0.0f, -vTangent.x});
}

void CKHkRollingStone::OnStart()
{
    SetPresent(false);
    // A broken stone stays broken and hidden through a start unless its flag asks for the reset.
    if (GetState() != StateBroken || (m_u32Flags & FlagResetBroken))
        ResetToStart();
}

void CKHkRollingStone::OnRestart()
{
    OnStart();
    // OnStart has hidden the stone, so one whose life is already running must be activated again
    // here to be seen.
    auto* pLife = dynamic_cast<CKHkMecaLife*>(m_pLife);
    if (pLife && pLife->IsRunning())
        Activate();
}

void CKHkRollingStone::Activate()
{
    switch (GetState())
    {
    case StateBroken:
        SetPresent(false);
        return;
    case StateStopped:
        SetPresent(true);
        return;
    case StateRolling:
        SetPresent(true);
        // Deactivate ended the loop but kept state, speed and cursor, so the stone goes on from
        // where it was, unless the flag below sends it back to the start.
        PlayRollingLoop();
        SetPresent(true);
        if (m_u32Flags & FlagRollOnActivate)
            StartRolling();
        return;
    default:
        SetPresent(true);
        if (m_u32Flags & FlagRollOnActivate)
            StartRolling();
        return;
    }
}

void CKHkRollingStone::Deactivate()
{
    if (KMecaSoundPlaying(m_pSounds, StoneSoundRolling))
        KMecaStopSound(m_pSounds, StoneSoundRolling);
    // This also gives back the contact and frees the path cells, so an inactive stone blocks
    // nobody's way.
    SetPresent(false);
}
