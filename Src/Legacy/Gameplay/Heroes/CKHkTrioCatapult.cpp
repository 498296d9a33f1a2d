/*
 * Drives a catapult ride as a state machine split between Update and OnMessage. A seats message
 * arms the launch timer, a launch message sets the launching bit, and Update then runs the delay,
 * arm animations 1 and 2, and the wait for the flight to end. The flight distance itself moves in
 * FlightStep, which runs when a flight message arrives, so Update can see the landing only if
 * those messages keep coming. Both sides share the flag bits, the timers and the frame time that
 * Update stores.
 */
#include "Legacy/Gameplay/Heroes/CKHkTrioCatapult.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Klusters/ICollisionMesh.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/IKPath.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CSSoundObject.h"

#include <algorithm>
#include <cmath>

namespace
{
// Constructing this object is what registers the class. The pair given here must agree with the
// class word, which packs it as 190 * 64 + 2 = 12162.
const CKTClassRegistration<CKHkTrioCatapult> s_oTrioCatapultRegistration(2, CKHkTrioCatapult::ClassId);

constexpr std::uint32_t CatapultSoundThrow = 0;
constexpr std::uint32_t CatapultSoundFlight = 1;

KV3d CatapultPoint(const CSGLeaf* a_pNode)
{
    return KMecaNodePosition(a_pNode);
}
} // namespace

int CKHkTrioCatapult::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        KRegisterForSave(this);
    return 1;
}

// Runs after a load of any kind, so a load that reads no level record still drops a ride in
// progress and goes back to the level's on/off state.
void CKHkTrioCatapult::ApplyLoadedState()
{
    m_u8ArmWanted = 0;
    m_u8ArmAnim = 2;
    // Bit 0 keeps the level's choice while bit 7 is the live switch, rebuilt from it. Level flags
    // 0x01 become 0x01 + 0x20 (fast) + 0x80 (off) = 0xA1.
    m_u8Flags = std::uint8_t((m_u8Flags & ~(FlagLaunching | FlagFlying | FlagIconShown | FlagOff)) | FlagFast
                             | (Has(FlagLevelOff) ? FlagOff : 0));
    m_u8Pending = 0;
    m_fLaunchTimer = m_fFlight = m_fDt = m_fWaitTimer = 0.0f;
}

int CKHkTrioCatapult::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind == KSaveLevel)
    {
        float afValues[4] = {};
        std::uint16_t auEvents[4] = {};
        // The reads must keep the record's order and add up to RecordSize: 1 + 24 + 16 + 8 + 4 + 4
        // + 1 = 58 bytes. A field added here changes that sum too. ReadValues is checked in bytes,
        // hence 16 for four floats and 8 for four events.
        if (!KRecordHolds(a_pFile, RecordSize) || !KReadValue(a_pFile, m_u8Flags)
            || !KReadKindRef(a_pFile, m_pArm, CAnimatedNode::ClassWord)
            || !KReadKindRef(a_pFile, m_pSeat, ICollisionMesh::ClassWord)
            || !KReadKindRef(a_pFile, m_pSeatPoint, CSGLeaf::ClassWord)
            || !KReadKindRef(a_pFile, m_pPointB, CSGLeaf::ClassWord)
            || !KReadKindRef(a_pFile, m_pPointC, CSGLeaf::ClassWord)
            || !KReadKindRef(a_pFile, m_pFlightPath, CKFlaggedPath::ClassWord) || a_pFile->ReadValues(afValues, 4, 4) != 16
            || a_pFile->ReadValues(auEvents, 2, 4) != 8
            || !KReadKindRef(a_pFile, m_pArmAnims, CAnimationDictionary::ClassWord)
            || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord) || !KReadValue(a_pFile, m_i8Sector))
            return 0;
        m_fFastSpeed = afValues[0];
        m_fSlowSpeed = afValues[1];
        m_fLaunchDelay = afValues[2];
        m_fIconHeight = afValues[3];
        m_u16SeatEvent = auEvents[0];
        m_u16LandEvent = auEvents[1];
        m_u16TrackerEvent = auEvents[2];
        m_u16DogEvent = auEvents[3];
        // A catapult throws with its arm, seats its heroes at its three
        // points and flies its path.
        if (!KRequireRef(this, m_pArm, "m_pArm") || !KRequireRef(this, m_pSeatPoint, "m_pSeatPoint")
            || !KRequireRef(this, m_pPointB, "m_pPointB") || !KRequireRef(this, m_pPointC, "m_pPointC")
            || !KRequireRef(this, m_pFlightPath, "m_pFlightPath"))
            return 0;
    }
    ApplyLoadedState();
    return 1;
}

int CKHkTrioCatapult::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The base's answer only decides the return value; the switch below runs even when it is 0.
    const int iBase = IKHkMeca::OnMessage(a_iMessage, a_pParameter);
    switch (a_iMessage & 0xFFFF)
    {
    case MessageSeats:
        KSetEventFlag(m_u16SeatEvent);
        if (auto* apSeats = static_cast<CSGLeaf**>(a_pParameter))
        {
            // The same order as the positions FlightStep fills in: B, C, then the seat point.
            // Changing one without the other would swap heroes in flight.
            apSeats[0] = m_pPointB;
            apSeats[1] = m_pPointC;
            apSeats[2] = m_pSeatPoint;
        }
        // A timer equal to the full delay is also how Update knows that the heroes are seated and
        // waiting, so it is set even without an answer array.
        m_fLaunchTimer = m_fLaunchDelay;
        break;
    // The launch timer is left as the seats message set it. If it is already zero, the arm starts
    // on the next Update that runs the launch.
    case MessageLaunch:
        m_u8Flags |= FlagLaunching;
        m_fFlight = 0.0f;
        if (m_pFlightPath)
        {
            KV3d vPoint{};
            m_pFlightPath->SetDistance(vPoint, 0.0f, nullptr);
        }
        break;
    case MessageFlight: FlightStep(a_pParameter); break;
    case 0x5196: m_u8Flags |= FlagFast; break;
    case 0x5197: m_u8Flags = std::uint8_t(m_u8Flags & ~FlagFast); break;
    case 0x5198: m_u8Flags = std::uint8_t(m_u8Flags & ~FlagOff); break;
    case 0x5199: m_u8Flags |= FlagOff; break;
    default: break;
    }
    return iBase == 0 ? 0 : 1;
}

// Each call advances the flight by a whole frame, so two flight messages in one frame would double
// the speed. A null answer still moves the flight and its sound.
void CKHkTrioCatapult::FlightStep(void* a_pAnswer)
{
    m_fFlight += (Has(FlagFast) ? m_fFastSpeed : m_fSlowSpeed) * m_fDt;
    KV3d P{}, T{0.0f, 0.0f, 1.0f};
    if (m_pFlightPath)
        m_pFlightPath->MoveTo(P, m_fFlight, &T);
    // The flight sound leaves the node and goes with the heroes.
    if (CSSoundObject* pSound = m_pSounds ? m_pSounds->GetObject(CatapultSoundFlight) : nullptr)
    {
        pSound->m_afPosition[0] = P.x;
        pSound->m_afPosition[1] = P.y;
        pSound->m_afPosition[2] = P.z;
        pSound->m_uFlags &= ~CSSoundObject::FlagAttached;
    }
    if (!KMecaSoundPlaying(m_pSounds, CatapultSoundFlight))
        KMecaPlayLoop(m_pSounds, CatapultSoundFlight, &P, nullptr, 1.0f);
    auto* pFlight = static_cast<KTrioCatapultFlight*>(a_pAnswer);
    if (!pFlight)
        return;
    // The heroes keep their seated layout, shifted but not turned with the path. With S at x = 10,
    // B at x = 11 and P at x = 50, the first hero is at x = 51.
    const KV3d S = CatapultPoint(m_pSeatPoint), B = CatapultPoint(m_pPointB), C = CatapultPoint(m_pPointC);
    pFlight->m_avPositions[0] = {P.x + B.x - S.x, P.y + B.y - S.y, P.z + B.z - S.z};
    pFlight->m_avPositions[1] = {P.x + C.x - S.x, P.y + C.y - S.y, P.z + C.z - S.z};
    pFlight->m_avPositions[2] = P;
    pFlight->m_vFacing = T;
    pFlight->m_vDirection = T;
}

bool CKHkTrioCatapult::InSector() const
{
    // Without a level the current sector counts as 0, which matches a catapult whose sector is 0.
    const auto* pLevel = KFindInPages<const IKLevelSectors>(&CKYellowPages::GetLevel);
    return (pLevel ? pLevel->GetCurrentSector() : 0) == int(m_i8Sector);
}

bool CKHkTrioCatapult::ArmAnimationOver() const
{
    // No arm, no current animation or a zero length counts as over, so the launch cannot stall on
    // it.
    const float fLength = m_pArm && m_pArm->m_pCurrent ? m_pArm->m_pCurrent->m_fDuration : 0.0f;
    if (!(fLength > 0.0f))
        return true;
    // True one step before the time would wrap: with length 1.0, time 0.95 and a step of 0.1, 1.05
    // passes the end.
    return std::fmod(m_pArm->m_fAnimationTime, fLength) + m_fDt >= fLength;
}

void CKHkTrioCatapult::SwitchArm(std::uint8_t a_uAnim)
{
    // Recorded even when there is no arm or dictionary, because the launch steps in Update advance
    // on this number.
    m_u8ArmAnim = a_uAnim;
    if (m_pArm && m_pArmAnims)
        m_pArm->SetAnimation(m_pArmAnims->GetPair(a_uAnim), 0.0f);
}

void CKHkTrioCatapult::Update(IKTime* a_pTime)
{
    const float dt = KMecaFrameTime(a_pTime);
    // Stored before anything else, since ArmAnimationOver and FlightStep measure with it; a flight
    // message between two updates uses the latest value.
    m_fDt = dt;
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    const auto* pTrio = dynamic_cast<const CKGrpTrio*>(pHeroes);
    // The lead change and the landing event of a landing (this frame's, or
    // the last frame's with bit 2).
    const auto Land = [&] {
        // Cleared first so that a delayed landing runs once. The lead messages go out only if the
        // present leader differs from the one wanted, while the landing event is raised in either
        // case.
        m_u8Pending = std::uint8_t(m_u8Pending & ~1u);
        const bool bTorvik = pTrio && pTrio->IsTorvikLeader();
        if (pHeroes && !bTorvik && Has(FlagLeadToTorvik))
            pHeroes->OnMessage(0x4800, nullptr);
        else if (pHeroes && bTorvik && !Has(FlagLeadToTorvik))
            pHeroes->OnMessage(0x4801, nullptr);
        KSetEventFlag(m_u16LandEvent);
    };
    // Stands outside the test below, so a delayed landing still completes when the catapult has
    // been switched off meanwhile.
    if (m_u8Pending & 1u)
        Land();
    if (!Has(FlagOff) && !Has(FlagIconShown))
    {
        if (!Has(FlagLaunching))
        {
            // Sets the number without starting an animation: animation 0 is already started by
            // OnStart or by the end of the throw. The launch needs this 0 to begin.
            m_u8ArmAnim = 0;
            if (KMecaSoundPlaying(m_pSounds, CatapultSoundFlight))
                KMecaStopSound(m_pSounds, CatapultSoundFlight);
            // Exact equality holds because the timer was copied from the delay and is counted down
            // only while launching.
            if (m_fLaunchTimer == m_fLaunchDelay && m_fLaunchDelay > 0.0f)
            {
                const CKGrpMecaCpntTorvik* pCpnt = CKGrpMecaCpntTorvik::FromLevel();
                const float A = pCpnt ? pCpnt->m_fWaitTimeA : 0.0f, B = pCpnt ? pCpnt->m_fWaitTimeB : 0.0f;
                // A window one frame wide, so each wait is asked about once per cycle. With steps
                // of 0.25, A = 1.1 and B = 1.6, the timer asks for A at 1.25 and for B at 1.75,
                // then restarts from 0.
                if (pHeroes && A < m_fWaitTimer && m_fWaitTimer <= A + dt)
                {
                    std::uint8_t uAnswer = 0;
                    pHeroes->OnMessage(MessageTrackerWaits, &uAnswer);
                    if (uAnswer == 1)
                        KSetEventFlag(m_u16TrackerEvent);
                }
                if (pHeroes && B < m_fWaitTimer && m_fWaitTimer < B + dt)
                {
                    std::uint8_t uAnswer = 0;
                    pHeroes->OnMessage(MessageDogWaits, &uAnswer);
                    if (uAnswer == 1)
                        KSetEventFlag(m_u16DogEvent);
                }
                m_fWaitTimer = m_fWaitTimer >= std::max(A, B) ? 0.0f : m_fWaitTimer + dt;
            }
            else
            {
                // Repeated every idle frame while the leader stands on the seat. The catapult
                // travels as a void pointer, so a receiver must cast it back to this same class.
                if (pHeroes && InSector() && m_pSeat
                    && pHeroes->GetLeaderGround() == static_cast<IKBaseClass*>(m_pSeat))
                    pHeroes->OnMessage(MessageOffer, this);
                m_fWaitTimer = 0.0f;
            }
        }
        else if (!Has(FlagFlying))
        {
            // Clamped to exactly zero, and the arm starts a frame later: a delay of 0.05 with
            // steps of 0.03 gives 0.02, then 0, then the throw.
            if (m_fLaunchTimer > 0.0f)
                m_fLaunchTimer = std::max(0.0f, m_fLaunchTimer - dt);
            else if (m_u8ArmAnim == 0)
            {
                m_u8ArmWanted = 1;
                const KV3d vAt = KMecaNodePosition(m_pNode);
                KMecaPlaySound(m_pSounds, CatapultSoundThrow, &vAt, 1.0f);
            }
            else if (m_u8ArmAnim == 1 && ArmAnimationOver())
            {
                // Sent when animation 1 ends, before animation 2 has played; the flying bit waits
                // for the end of that one.
                if (pHeroes)
                    pHeroes->OnMessage(MessageThrow, nullptr);
                m_u8ArmWanted = 2;
            }
            else if (m_u8ArmAnim == 2 && ArmAnimationOver())
            {
                m_u8Flags |= FlagFlying;
                m_u8ArmWanted = 0;
            }
        }
        else
        {
            const float fLength = m_pFlightPath && m_pFlightPath->m_pPath ? m_pFlightPath->m_pPath->GetLength() : 0.0f;
            // A missing path has length 0 and lands at once.
            if (!(fLength > m_fFlight))
            {
                // Cleared before the heroes are told, so a handler that looks back at the catapult
                // finds it idle.
                m_u8Flags = std::uint8_t(m_u8Flags & ~(FlagLaunching | FlagFlying));
                if (CKSrvCamera* pCamera = KGetCameraService())
                    pCamera->RequestShake(0.4f, 0.1f, 2, 0.5f, 10.0f);
                if (pHeroes)
                    pHeroes->OnMessage(MessageLanded, nullptr);
                if (Has(FlagLateLanding))
                    m_u8Pending |= 1u;
                else
                    Land();
            }
        }
    }
    // Runs even when switched off or under the icon, so the arm keeps animating. On a frame that
    // switches animation, the time is not advanced.
    if (m_u8ArmWanted == m_u8ArmAnim)
    {
        if (m_pArm)
            m_pArm->m_fAnimationTime += dt;
    }
    else
        SwitchArm(m_u8ArmWanted);
}

void CKHkTrioCatapult::OnStart()
{
    // Called directly, not through the comparison in Update, because an idle frame sets the
    // current number to 0 and would hide the difference left by loading.
    SwitchArm(m_u8ArmWanted);
    m_u8Flags = std::uint8_t((m_u8Flags & ~(FlagOff | FlagIconShown)) | (Has(FlagLevelOff) ? FlagOff : 0));
}

void CKHkTrioCatapult::OnSelected()
{
    KMecaPlaceMarker(m_pNode, m_fIconHeight);
    // While this bit is set Update skips its launch and landing steps, and they resume from the
    // same state once it is cleared.
    m_u8Flags |= FlagIconShown;
}

void CKHkTrioCatapult::OnNodeChanged(CSGLeaf* a_pNewNode)
{
    KMecaHangUnder(m_pArm, a_pNewNode);
    // Only the throw sound is bound to the node; the flight sound gets its position from
    // FlightStep.
    KMecaBindSound(m_pSounds, a_pNewNode, CatapultSoundThrow);
}
