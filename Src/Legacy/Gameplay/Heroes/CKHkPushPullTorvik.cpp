/*
 * Drives a block that slides along a track while a hero holds one of its handles, and that can be
 * destroyed. Update normally lets the base class move the block first, then dismisses a holder who
 * may no longer move it, or offers the leader a handle on the side he stands at. Word of a hold or
 * a release arrives through OnMessage, which keeps FlagHeld for the next Update. The enable bits
 * exist twice: m_u16LevelFlags has the loaded values, m_u8State the working ones that messages
 * change and checkpoints save.
 */
#include "Legacy/Gameplay/Heroes/CKHkPushPullTorvik.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelMarkers.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKHkPushPullTorvik> s_oPushPullTorvikRegistration(2, CKHkPushPullTorvik::ClassId);

// Whether p lies within r of the hand-hold point: horizontally (x and z) or
// in space.
bool BlockWithin(const KV3d& a_rPoint, const CSGLeaf* a_pHand, float a_fRadius, bool a_bInSpace)
{
    // A missing handle counts as out of reach, so Update simply offers nothing there.
    if (!a_pHand)
        return false;
    const KV3d h = KMecaNodePosition(a_pHand);
    if (a_bInSpace)
        return KWithinReach(h, a_rPoint, a_fRadius);
    const float dx = a_rPoint.x - h.x, dz = a_rPoint.z - h.z;
    // The axis tests bound a square and the last test the circle inside it. With radius 2, an
    // offset of 1.5 on both axes passes the square but fails the circle, since 4.5 is above 4.
    return std::fabs(dx) <= a_fRadius && std::fabs(dz) <= a_fRadius && dx * dx + dz * dz <= a_fRadius * a_fRadius;
}
} // namespace

void CKHkPushPullTorvik::ApplyEnableBits()
{
    // Both bits are cleared before either is set, so a load can also take away a permission that a
    // message had granted.
    m_u8State = std::uint8_t(m_u8State & ~(StateTorvikEnabled | StateOthersEnabled));
    if (m_u16LevelFlags & LevelTorvikEnabled)
        m_u8State |= StateTorvikEnabled;
    if (m_u16LevelFlags & LevelOthersEnabled)
        m_u8State |= StateOthersEnabled;
}

int CKHkPushPullTorvik::DeclareSave(int a_iKind)
{
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        KRegisterForSave(this);
    return 1;
}

int CKHkPushPullTorvik::Save(IKFile* a_pFile, int a_iKind)
{
    IKHkPushPull::Save(a_pFile, a_iKind);
    if (a_iKind == KSaveLevel)
    {
        a_pFile->WriteValues(&m_fHandRadius, 4, 1);
        for (CSGLeaf* p : {m_pHandFirst0, m_pHandOther0, m_pHandFirst1, m_pHandOther1})
            KWriteObjectRef(a_pFile, p);
        // Markers are stored as table indices, because their addresses mean nothing in a later
        // run.
        const std::int32_t aiMarkers[2] = {KLevelMarkerIndex(m_pTrackerMarker), KLevelMarkerIndex(m_pWuffelMarker)};
        a_pFile->WriteValues(aiMarkers, 4, 2);
    }
    else if (a_iKind == KSaveCheckpoint)
    {
        // The working bits are saved, not the level values, so changes made by 0x5196 to 0x5199
        // survive a checkpoint.
        const std::uint8_t auBytes[2] = {std::uint8_t((m_u8State & StateTorvikEnabled) != 0),
                                         std::uint8_t((m_u8State & StateOthersEnabled) != 0)};
        a_pFile->WriteValues(auBytes, 1, 2);
    }
    return 1;
}

int CKHkPushPullTorvik::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkPushPull::Load(a_pFile, a_iKind))
        return 0;
    bool bRead = true;
    if (a_iKind == KSaveLevel)
    {
        std::int32_t aiMarkers[2] = {-1, -1};
        // The reads must follow the order in Save. The chain stops at the first failure, and the
        // marker indices then still hold -1.
        bRead = KRecordHolds(a_pFile, OwnRecordSize) && KReadValue(a_pFile, m_fHandRadius)
                && KReadKindRef(a_pFile, m_pHandFirst0, CSGLeaf::ClassWord)
                && KReadKindRef(a_pFile, m_pHandOther0, CSGLeaf::ClassWord)
                && KReadKindRef(a_pFile, m_pHandFirst1, CSGLeaf::ClassWord)
                && KReadKindRef(a_pFile, m_pHandOther1, CSGLeaf::ClassWord) && a_pFile->ReadValues(aiMarkers, 4, 2) == 8;
        m_pTrackerMarker = KLevelMarkerAt(aiMarkers[0]);
        m_pWuffelMarker = KLevelMarkerAt(aiMarkers[1]);
        // A block is held at its four hand-hold points.
        bRead = bRead && KRequireRef(this, m_pHandFirst0, "m_pHandFirst0")
                && KRequireRef(this, m_pHandOther0, "m_pHandOther0") && KRequireRef(this, m_pHandFirst1, "m_pHandFirst1")
                && KRequireRef(this, m_pHandOther1, "m_pHandOther1");
    }
    else if (a_iKind == KSaveCheckpoint)
    {
        std::uint8_t auBytes[2] = {};
        bRead = KRecordHolds(a_pFile, 2) && a_pFile->ReadValues(auBytes, 1, 2) == 2;
        if (bRead)
        {
            // The saved bytes replace the level bits, and ApplyEnableBits below carries them into
            // m_u8State. Bytes 1 and 0, for example, leave Torvik enabled and the others disabled.
            m_u16LevelFlags = std::uint16_t(m_u16LevelFlags & ~(LevelTorvikEnabled | LevelOthersEnabled));
            m_u16LevelFlags = std::uint16_t(m_u16LevelFlags | (auBytes[0] ? LevelTorvikEnabled : 0)
                                            | (auBytes[1] ? LevelOthersEnabled : 0));
        }
    }
    ApplyLevelValues();
    ApplyEnableBits();
    return bRead ? 1 : 0;
}

int CKHkPushPullTorvik::OnMessage(int a_iMessage, void* a_pParameter)
{
    IKHkPushPull::OnMessage(a_iMessage, a_pParameter);
    switch (a_iMessage & 0xFFFF)
    {
    // The parameter serves as a yes or no: non-null means a hero took hold, null that he let go.
    // Letting go sends a follow-up message for each marker that is set, matching the two errands
    // given on taking hold.
    case MessageHold:
    {
        IKGrpLeader* pHeroes = KMecaHeroesGroup();
        if (a_pParameter)
        {
            m_u16Flags |= FlagHeld;
            KSendHeroesToMarker(0x4804, m_pTrackerMarker);
            KSendHeroesToMarker(0x4879, m_pWuffelMarker);
        }
        else
        {
            m_u16Flags &= std::uint16_t(~FlagHeld);
            if (pHeroes && m_pTrackerMarker)
                pHeroes->OnMessage(0x4803, nullptr);
            if (pHeroes && m_pWuffelMarker)
                pHeroes->OnMessage(0x4878, nullptr);
        }
        return 0;
    }
    case MessageDestroy: Destroy(); return 1;
    case 0x5196: m_u8State |= StateTorvikEnabled; return 1;
    case 0x5197: m_u8State &= std::uint8_t(~StateTorvikEnabled); return 1;
    case 0x5198: m_u8State |= StateOthersEnabled; return 1;
    case 0x5199: m_u8State &= std::uint8_t(~StateOthersEnabled); return 1;
    default: return 1;
    }
}

// Only the leader is told. FlagHeld is not touched here, so Update clears it itself before
// calling.
void CKHkPushPullTorvik::DismissHero()
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    if (IKHook* pLeader = pHeroes ? pHeroes->GetLeader() : nullptr)
        pLeader->OnMessage(MessageLetGo, nullptr);
}

void CKHkPushPullTorvik::Destroy()
{
    // The position is taken once, before anything is hidden or switched off, and the debris, the
    // explosion and the sound all use it.
    const KV3d vAt = KMecaNodePosition(m_pNode);
    if (m_pDebris)
    {
        SetNodeMatrixPosition(m_pDebris, GfxVector3{vAt.x, vAt.y, vAt.z});
        KMecaBurstAt(dynamic_cast<CParticlesNodeFx*>(m_pDebris), vAt);
    }
    KMecaSwitchVolume(m_pWall, false);
    KMecaSetCollision(m_pGround, false);
    KMecaShowNode(m_pNode, false);
    // From here on Update runs just the base part, so a destroyed block makes no more offers.
    m_u16Flags |= FlagDestroyed;
    DismissHero();
    KMecaExplosionParams(m_oBlast, m_oFxDesc.m_au32Words, m_oFxDesc.m_pObject);
    KMecaStartExplosion(&m_oBlast, vAt, 1, 8, this);
    KMecaStopSound(m_pScrapeSound, 0);
    KMecaPlaySound(m_pScrapeSound, 1, &vAt, 1.0f);
}

void CKHkPushPullTorvik::OnNodeChanged(CSGLeaf* a_pNewNode)
{
    IKHkPushPull::OnNodeChanged(a_pNewNode);
    KMecaBindSound(m_pScrapeSound, a_pNewNode, 1);
    KMecaHangUnder(m_pDebris, a_pNewNode);
    KMecaHangUnder(m_pWall, a_pNewNode);
}

// At an end of the track only the move that leads away from it remains, and which one that is
// depends on the hero's side. With length 4, position 4 and both direction flags set, the first
// side gets pull (2) and the second side push (1). Strictly between the ends both sides get 3. The
// ends are compared exactly, so the position has to land on 0 or the length itself.
int CKHkPushPullTorvik::MovesFrom(bool a_bSecond) const
{
    const float g = m_fPosition, L = TrackLength();
    const bool bBetween = g > 0.0f && g < L;
    const bool bPush = (m_u16Flags & FlagForward)
                       && ((g == 0.0f && !a_bSecond) || (g == L && a_bSecond) || bBetween);
    const bool bPull = (m_u16Flags & FlagBackward)
                       && ((g == 0.0f && a_bSecond) || (g == L && !a_bSecond) || bBetween);
    return (bPush ? MovePush : 0) + (bPull ? MovePull : 0);
}

void CKHkPushPullTorvik::Update(IKTime* a_pTime)
{
    // The base's start is called by its qualified name because this class overrides OnStart with
    // an empty body. Clearing the bit makes it run once.
    if (m_u8State & StateLost)
    {
        IKHkPushPull::OnStart();
        m_u8State &= std::uint8_t(~StateLost);
    }
    if (m_u8State & StateMarker)
        return;
    if (IsDestroyed())
    {
        IKHkPushPull::Update(a_pTime);
        return;
    }
    if (!m_pPath)
        return;
    if ((m_u8State & StateJump) && !IsHeld() && (m_u16Flags & FlagSlides))
    {
        IKHkPushPull::Update(a_pTime);
        return;
    }
    const float L = TrackLength();
    // FlagAtRest acts in this method as the permission to move the block.
    const auto SetMayMove = [this](bool a_bOn) {
        m_u16Flags = a_bOn ? std::uint16_t(m_u16Flags | FlagAtRest) : std::uint16_t(m_u16Flags & ~FlagAtRest);
    };
    // A block bound for one end may not be handled until it has arrived. With FlagToEnd and length
    // 6, a previous position of 5.9 forbids it and 6 allows it. If none of the three flags is set,
    // the permission stays as it was.
    if (m_u16Flags & FlagTumble)
        SetMayMove(false);
    else if (m_u16Flags & FlagToStart)
        SetMayMove(m_fPrevPosition == 0.0f);
    else if (m_u16Flags & FlagToEnd)
        SetMayMove(m_fPrevPosition == L);
    IKHkPushPull::Update(a_pTime);

    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    IKHook* pLeader = pHeroes ? pHeroes->GetLeader() : nullptr;
    const auto* pTrio = dynamic_cast<const CKGrpTrio*>(pHeroes);
    // A heroes group that is not a CKGrpTrio counts as led by one of the others, so their enable
    // bit and handles apply.
    const bool bTorvik = pTrio && pTrio->IsTorvikLeader();
    const bool bEnabled = bTorvik ? (m_u8State & StateTorvikEnabled) != 0 : (m_u8State & StateOthersEnabled) != 0;
    const bool bMayMove = (m_u16Flags & FlagAtRest) != 0;
    // Whichever condition fails here also triggers the return below, so a dismissed hero gets no
    // new offer in the same frame.
    if (IsHeld() && !(bMayMove && bEnabled))
    {
        m_u16Flags &= std::uint16_t(~FlagHeld);
        DismissHero();
    }
    const float p = m_fPrevPosition, g = m_fPosition;
    // True when the block moved in this frame and left or reached an end. The possible moves
    // change there, so even a holder needs a fresh offer. With length 6, going from 5.8 to 6 or
    // from 6 to 5.8 counts, going from 3 to 3.2 does not.
    const bool bAtEnd = (p == 0.0f || p == L || g == 0.0f || g == L) && p != g;
    if (!bMayMove || (IsHeld() && !bAtEnd) || !pLeader || !bEnabled)
        return;
    const KV3d P = pHeroes->GetLeaderPosition();
    const float r = m_fHandRadius;
    CSGLeaf* pFirst = bTorvik ? m_pHandFirst0 : m_pHandOther0;
    CSGLeaf* pSecond = bTorvik ? m_pHandFirst1 : m_pHandOther1;
    CSGLeaf* pHand = nullptr;
    // Torvik's reach ignores height, the others' is measured in space. The first side wins when
    // both are in reach, and a barred side falls through to the second test. FlagFromBack must be
    // settled here, before the offer asks for the moves from that side.
    if (BlockWithin(P, pFirst, r, !bTorvik) && !(m_u8State & StateNoFront))
    {
        m_u16Flags &= std::uint16_t(~FlagFromBack);
        pHand = pFirst;
    }
    else if (BlockWithin(P, pSecond, r, !bTorvik) && !(m_u8State & StateNoBack))
    {
        m_u16Flags |= FlagFromBack;
        pHand = pSecond;
    }
    if (!pHand)
        return;
    // The offer lives on the stack, so its address is good only during the OnMessage call.
    KHeroPushPullOffer oOffer;
    oOffer.m_pHandle = pHand;
    oOffer.m_pBlock = this;
    oOffer.m_u32Ways = std::uint32_t(MovesFrom(IsFromBack()));
    pLeader->OnMessage(MessageOffer, &oOffer);
}
