#pragma once

#include "Legacy/Gameplay/Enemies/CKHkBasicEnemy.h"

#include <cstdint>

class CKRocketRomanCpnt;

// The rocket Roman (2, 164; class words 10498, 5954, 5890, 5378, 5122 and
// 2): a basic soldier with a rocket on its back. A hero who comes within the
// ignition distance holding a burning torch lights it (or, while the soldier
// is airborne, launches it at once; so does a ground with the launch mark).
// The soldier then rides it (state 11): launched, it flies head first at
// the component's fixed target, or at the member of its squad farthest from
// it, hops on to the next target at each impact until the hop limit, and
// finally climbs out of the level and is beaten.
//
// The ride phase is bits 7-8 of the hook flag word: 0 unlit, 1 launching,
// 2 flying, 3 over (climbing away). Ride animations: 0 launch, 1 hop, 2
// flight; NoRideAnim leaves the soldier's own animations.
//
// Level record (kind 0) after the basic enemy's, 16 bytes: the ride
// animation list, the trail effect, the rocket volume and the rocket sound
// list (entries 0 ignite, 1 launch, 2 flight, 3 target reached).
class CKHkRocketRoman : public CKHkBasicEnemy
{
public:
    static constexpr int ClassId = 164;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RocketRecordSize = 16;
    static constexpr int StateRide = 11;
    static constexpr std::uint32_t PhaseShift = 7;
    static constexpr std::uint32_t PhaseMask = 3u << PhaseShift;
    static constexpr std::uint32_t PhaseUnlit = 0;
    static constexpr std::uint32_t PhaseLaunching = 1;
    static constexpr std::uint32_t PhaseFlying = 2;
    static constexpr std::uint32_t PhaseOver = 3;
    static constexpr std::uint8_t NoRideAnim = 255;
    static constexpr std::uint8_t RideAnimLaunch = 0;
    static constexpr std::uint8_t RideAnimHop = 1;
    static constexpr std::uint8_t RideAnimFlight = 2;
    // A torch lit while this enemy flag is set launches the rocket at once;
    // the ride clears it (the flight moves the soldier itself).
    static constexpr std::uint32_t FlagLaunchAtOnce = FlagAirborne;
    // Ground flag of the launch mark.
    static constexpr std::uint16_t GroundLaunchMark = 1u << 2;
    // The fixed target counts as reached within this distance on the ground
    // plane; the climb ends this high above the squad place.
    static constexpr float ReachDistance = 0.8f;
    static constexpr float ClimbLimit = 20.0f;
    // The trail effect's flag set by Init (its point list emptied each frame).
    static constexpr std::uint16_t TrailFxFlag = 1u << 12;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || (a_uClassWord != 12u && CKHkBasicEnemy::IsKindOf(a_uClassWord));
    }
    int GetClassId() const override { return ClassId; }
    // The basic answers; then in a pair contact list (0x0300) the rocket
    // volume meeting a volume of kind 1 of the current target, in a pair
    // whose contact record holds depth and normal, is an impact: the target
    // cue, one more hop and, below the hop limit, the hop animation and the
    // next target, else no target (the ride ends).
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    // The basic soldier's, then the ride reset; Init also marks the trail
    // effect (TrailFxFlag).
    void Init(int a_iArgument) override;
    void Restart() override;
    // The seizable read-back, ride animation 0 started without blending and
    // the gear pieces attached.
    void ReadBackNode() override;
    // Twelve states: the basic soldier's and the ride.
    void SetupStates() override;
    // The basic choice; with the ride phase set, any choice but Defeated is
    // the ride.
    std::uint8_t ChooseState() override;
    // Outside states 1 and 3 the rocket check, then the seizable step.
    void UpdateStep() override;
    // On the launch mark the rocket flies at once; otherwise the seizable
    // ground step.
    void GroundStep() override;
    // Ignored while riding.
    void Translate(float a_fDx, float a_fDy, float a_fDz) override;
    // Nothing once the ride is over (the climb places the node itself).
    void SyncNode() override;
    // A requested ride animation plays (unblended; the same one runs on),
    // otherwise the soldier's animations; while riding the trail records a
    // point at the soldier.
    void ApplyAnimRequest() override;
    // The basic volumes, then the rocket volume on the rocket bone.
    void PlaceCollision() override;
    void PlaceFxB() override {}

    virtual void PlayIgniteCue() { PlayRocketSound(0); }
    virtual void PlayLaunchCue() { PlayRocketSound(1); }
    virtual void PlayFlightCue() { PlayRocketSound(2); }
    virtual void PlayTargetCue() { PlayRocketSound(3); }

    int OnRideState(int a_iPhase, int a_iArgument);
    // Phase 0: the lit torch held by the active hero within the ignition
    // distance lights the rocket. Other phases: the fixed target reached
    // (one hop, the farthest member next), and a lost target replaced.
    void RocketCheck();
    // One frame of the climb out of the level: the forward axis turns to
    // straight up, the soldier moves along it at the rocket speed; with no
    // ground below, or more than ClimbLimit above the squad place, the
    // soldier is beaten (reported once).
    void RiseStep();
    // The squad's enemy farthest from the soldier other than itself and the
    // current target, not lost and not of variant 5; the first of equal
    // distances; null for none.
    IKHkEnemy* FarthestMember();
    // Sets the game's count of simultaneous attackers back to 0.
    static void ResetAttackerCount();

    std::uint32_t GetPhase() const { return (m_u32Flags & PhaseMask) >> PhaseShift; }
    void SetPhase(std::uint32_t a_uPhase)
    {
        m_u32Flags = (m_u32Flags & ~PhaseMask) | ((a_uPhase << PhaseShift) & PhaseMask);
    }
    const CKRocketRomanCpnt* GetRocketCpnt() const;

    CAnimationDictionary* m_pRideAnims = nullptr;
    INodeFx* m_pRocketFx = nullptr;
    IKBoundingVolume* m_pRocketVolume = nullptr;
    CKSoundDictionaryID* m_pRocketSounds = nullptr;
    IKHkEnemy* m_pRocketTarget = nullptr;
    std::uint8_t m_u8RocketHits = 0;
    std::uint8_t m_bAimAtCpntTarget = 0;
    // The requested ride animation, and the one shown.
    std::uint8_t m_u8FlightStep = NoRideAnim;
    std::uint8_t m_u8RideAnimCurrent = NoRideAnim;
    // The squad place's height, kept when the ride starts.
    float m_fRocketBaseHeight = 0.0f;

private:
    void ResetRide();
    void PlayRocketSound(std::uint32_t a_uIndex);
    // One frame of the flight at the target (the fixed target's node, or
    // the target member).
    void Fly();
    // The flight direction: along the velocity, else the heading.
    KV3d FlightDirection() const;
    bool RideAnimEnds(std::uint8_t a_uAnim) const { return m_u8RideAnimCurrent == a_uAnim && AnimEndsThisFrame(); }
    void OnRocketContacts(void* a_pContacts);

    // The phase of the last ride update (the flight's start is played once).
    std::uint32_t m_uLastRidePhase = PhaseUnlit;
};

static_assert(CKHkRocketRoman::ClassWord == 10498u);
