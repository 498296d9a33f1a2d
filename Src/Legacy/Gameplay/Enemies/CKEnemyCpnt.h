#pragma once

#include "Legacy/Core/IKComponent.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <bit>
#include <cstdint>
#include <memory>

// The tuning components of the enemies (category 6): one per enemy kind,
// held once by the level and lent by the squads to the enemies they put
// into play. None keeps saved state (DeclareSave and Save answer 1 and do
// nothing). Every record is read for kind 0 only, after its base's; a
// record cut short fails the load.

// A walker's detour around an obstacle, kept by the walker and handed to
// the steering step: the obstacle vector of the frame (written by whatever
// finds the obstacles; zero when nothing is in the way), the waypoint, the
// detouring byte, a byte cleared when nothing is in the way and the
// sub-mode byte of movement kind 3.
struct CSEnemyDetour
{
    KV3d m_v3Avoid{};
    KV3d m_v3Waypoint{};
    std::uint8_t m_u8Detouring = 0;
    std::uint8_t m_u8Pending = 0;
    std::uint8_t m_u8SubMode = 0;
};

// The steering record of a kind: the tuning it reads, the locomotion mode
// (0 idle, 1 forward, 2 backward, 3 straight, 4 facing, 5 and 6 the sides),
// the speed factor the animations advance by, the target speed, the
// acceleration and the current speed. Shared by every enemy of the kind
// within a frame.
struct CSEnemyMove
{
    // The tuning floats, by index.
    static constexpr int StraightSpeedScale = 1;
    static constexpr int MovingSpeedScale = 2;
    static constexpr int AltSpeed = 3;
    static constexpr int RunSpeed = 4;
    static constexpr int WalkSpeed = 5;
    static constexpr int AltAcceleration = 6;
    static constexpr int RunAcceleration = 7;
    static constexpr int WalkAcceleration = 8;
    static constexpr int AltTurnSpeed = 9;
    static constexpr int RunTurnSpeed = 10;
    static constexpr int WalkTurnSpeed = 11;
    static constexpr int StopDistance = 12;
    static constexpr int RunDistance = 13;
    static constexpr int StraightAngle = 14;
    static constexpr int SlowDownDistance = 15;
    static constexpr int DetourDistance = 16;
    static constexpr int AvoidWeight = 17;
    static constexpr int PushWeight = 18;
    static constexpr int TargetWeight = 19;
    // The locomotion modes.
    static constexpr std::uint32_t ModeIdle = 0;
    static constexpr std::uint32_t ModeForward = 1;
    static constexpr std::uint32_t ModeBackward = 2;
    static constexpr std::uint32_t ModeStraight = 3;
    static constexpr std::uint32_t ModeFacing = 4;
    static constexpr std::uint32_t ModeSideA = 5;
    static constexpr std::uint32_t ModeSideB = 6;

    float* m_pTuning = nullptr;
    std::uint32_t m_u32Mode = 0;
    float m_fSpeedFactor = 1.0f;
    float m_fTargetSpeed = 0.0f;
    float m_fAcceleration = 0.0f;
    float m_fSpeed = 0.0f;

    // One steering step toward a place while facing a direction, by
    // movement kind: 0 walks (strafing while it turns to the facing), 1 runs
    // beyond the run distance and walks nearer, 2 moves at the alternate
    // speed, 3 keeps the current speeds and steers. The pull toward the
    // place (eased within the slow-down distance), the obstacle vector of
    // the detour (weight 2) and the avoidance push blend into one steering
    // vector; the heading turns at the kind's rate, the speed accelerates
    // along the motion direction and the position and velocity follow. A
    // zero steering or facing direction keeps the heading. Without tuning
    // nothing moves.
    void Steer(KV3d& a_rPosition, float& a_rYaw, const KV3d& a_rPlace, const KV3d& a_rFacing, float a_fDt,
               KV3d& a_rVelocity, int a_iMode, CSEnemyDetour* a_pDetour = nullptr,
               const KV3d* a_pPush = nullptr);

    // The matrix's at-vector := the direction; right := world up x at and
    // up := at x right, both normalised (world X and Z when the direction
    // is vertical); the matrix marked dirty.
    static void FrameFromDirection(GfxMatrix& a_rMatrix, const KV3d& a_rDirection);
    // The direction, flattened and normalised, turned toward the wanted one
    // (flattened) by at most the angle: true when it reached it. False and
    // unchanged when they are opposite or either is zero.
    static bool RotateToward(KV3d& a_rDirection, const KV3d& a_rWanted, float a_fMaxAngle);
    // The squads' heading of a direction: the angle to the world X axis,
    // 2 pi minus it when z is positive.
    static float HeadingOfDirection(const KV3d& a_rDirection);
};

// The base of every enemy's tuning (6, 6; class word 390). Record, 109
// bytes: the kind bits, the maximum hit points, the hero class byte, the 20
// movement tuning floats (the eighteenth is 2.0 after the read), the effect
// size, the reward, the defeat shake byte, the shake amplitude, its second
// value, its duration, its fifth value and its mode.
class CKEnemyCpnt : public IKComponent
{
public:
    static constexpr int ClassId = 6;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 109;
    static constexpr int MoveTuningCount = 20;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKComponent::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    // The defeat's camera shake: asked for when m_u8DefeatShake is not 0.
    std::uint8_t m_u8DefeatShake = 0;
    float m_fShakeAmplitude = 0.5f;
    float m_fShakeValue2 = 0.0f;
    std::uint8_t m_u8ShakeMode = 2;
    float m_fShakeDuration = 0.5f;
    float m_fShakeValue5 = 0.0f;
    // Bits 0-2 a kind number handed to the heroes; bits 3-6 the seizable
    // behaviour's.
    std::uint32_t m_uKind = 0;
    std::uint8_t m_u8MaxHitPoints = 0;
    std::uint8_t m_u8HeroClass = 0;
    float m_fFxSize = 0.0f;
    float m_afMoveTuning[MoveTuningCount] = {};
    CSEnemyMove m_oMove;
    // What a beaten enemy of the kind is worth: the bonus kind it hands the
    // level's bonus spitters, the seconds it adds to a time attack.
    std::uint8_t m_u8Reward = 3;

protected:
    bool LoadEnemyPart(IKFile* a_pFile);
};

// The squad members' tuning (6, 7; class word 454): nothing more.
class CKSquadEnemyCpnt : public CKEnemyCpnt
{
public:
    static constexpr int ClassId = 7;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKEnemyCpnt::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
};

// A sphere of a seizable enemy's collision: radius, bone and offset.
struct CSEnemyShape
{
    float m_fRadius = 0.0f;
    std::uint8_t m_u8Bone = 0;
    KV3d m_v3Offset{};
};

// The fourth collision shape: two sizes (its radius the root of the sum of
// their squares), bone and offset.
struct CSEnemyShapeBox
{
    float m_fSizeA = 0.0f;
    float m_fSizeB = 0.0f;
    std::uint8_t m_u8Bone = 0;
    KV3d m_v3Offset{};
};

// The tuning of enemies the heroes seize (6, 8; class word 518). Record
// after the enemy part, 138 bytes: three spheres (radius, bone, offset),
// the box shape (two sizes, bone, offset), then the seizable tuning.
class CKSeizableEnemyCpnt : public CKEnemyCpnt
{
public:
    static constexpr int ClassId = 8;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 138;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKEnemyCpnt::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    CSEnemyShape m_aoShape[3];
    CSEnemyShapeBox m_oShapeBox;
    float m_fSeizeTuneA = 0.0f;
    float m_fSpinLoseHeight = 0.0f;
    float m_fRecoverTime = 0.0f;
    float m_fFxNodeHeight = 0.0f;
    float m_fGravity = 0.0f;
    float m_fPushSpeed = 0.0f;
    float m_fTravelExtra = 0.0f;
    float m_fTravelSpeed = 0.0f;
    float m_fTravelHeight = 0.0f;
    float m_fTravelWarn = 0.0f;
    std::uint8_t m_u8HitLimit = 0;
    std::uint8_t m_u8HitExtra = 0;
    float m_fStrikeWindow = 0.0f;
    float m_fSlideSpeed = 0.0f;
    float m_fSlideTime = 0.0f;
    float m_fSeizeTuneB = 0.0f;
    float m_fSlideSpeed2 = 0.0f;
    float m_fLiftHeight = 0.0f;

protected:
    bool LoadSeizablePart(IKFile* a_pFile);
};

// The seizable squad members' tuning (6, 9; class word 582): the alert
// radius (4 bytes) after the seizable record.
class CKSquadSeizableEnemyCpnt : public CKSeizableEnemyCpnt
{
public:
    static constexpr int ClassId = 9;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKSeizableEnemyCpnt::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    float m_fAlertRadius = 0.0f;

protected:
    bool LoadSquadSeizablePart(IKFile* a_pFile);
};

// The basic enemy's tuning (6, 10; class word 646). Record after the squad
// seizable one, 65 bytes: the attack volume (half sizes, bone, offset), the
// attack range, pause and time, the four hit times, the attack end, the
// keep-away and the guard radius.
class CKBasicEnemyCpnt : public CKSquadSeizableEnemyCpnt
{
public:
    static constexpr int ClassId = 10;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 65;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKSquadSeizableEnemyCpnt::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    KV3d m_v3HitBoxSize{};
    std::uint8_t m_u8HitBoxBone = 0;
    KV3d m_v3HitBoxOffset{};
    float m_fAttackRange = 0.0f;
    float m_fAttackPause = 0.0f;
    float m_fAttackTime = 0.0f;
    float m_afHitTime[4] = {};
    float m_fAttackEnd = 0.0f;
    float m_fKeepAwayRadius = 0.0f;
    float m_fGuardRadius = 0.0f;
};

// The leader's tuning (6, 11; class word 710): the basic record, nothing
// more.
class CKBasicEnemyLeaderCpnt : public CKBasicEnemyCpnt
{
public:
    static constexpr int ClassId = 11;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKBasicEnemyCpnt::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
};

// The archer's tuning (6, 17; class word 1094). Record after the squad
// seizable one (whose last field, the alert radius, the archer's record
// carries itself), 33 bytes: the aim height (added to the hero's height
// when aiming), the arrow speed, the aim time (seconds before the first
// arrow), the shooting range, the turn speed (radians a second), the
// minimum range (no shooting within it), the waiting guard's wait time,
// the single arrows of a series (byte) and the seconds between them. The
// volley mode is bit 7 of the kind bits.
class CKRomanArcherCpnt : public CKSquadSeizableEnemyCpnt
{
public:
    static constexpr int ClassId = 17;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 33;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKSquadSeizableEnemyCpnt::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    float m_fAimHeight = 0.0f;
    float m_fArrowSpeed = 0.0f;
    float m_fAimTime = 0.0f;
    float m_fShootingRange = 0.0f;
    float m_fTurnSpeed = 0.0f;
    float m_fMinimumRange = 0.0f;
    float m_fWaitTime = 0.0f;
    std::uint8_t m_u8ShotsPerSeries = 0;
    float m_fShotInterval = 0.0f;
};

// One step of a formation's shield pattern: its duration (a float, in
// seconds, kept as its word) and the soldier mask it opens.
struct CSTurtlePattern
{
    std::uint32_t m_u32Word = 0;
    std::uint16_t m_u16Mask = 0;
    float GetDuration() const { return std::bit_cast<float>(m_u32Word); }
};

// The turtle formations' tuning (6, 27; class word 1734; the factory does
// not create it). Record after the enemy part: 20 bytes, the pattern count
// n (u16) and its n patterns (u32, u16), then 11 bytes. The count is
// checked against the record before the table is made; a count of 0 makes
// a table of one entry. A soldier count above 16 fails the load.
//
// The fields in file order: m_u8TurtleA the flags (FlagMoveWhileHit,
// FlagImmediate), m_uTurtleG a stored float no formation reads,
// m_u8TurtleB the damage of a counted projectile, m_uTurtleH the approach
// range, m_u8TurtleE and m_u8TurtleD the bonuses released on breaking while
// the player's power-up runs and otherwise, m_uTurtleI and m_uTurtleJ the
// bonus spread and lift, the patterns, m_u16TurtleF the soldier count the
// patterns drive, m_uTurtleK the warning time, m_uTurtleL the soldiers'
// morph time, m_u8TurtleC the damage of an attack while the power-up runs.
// The float fields are kept as their words; the getters read them.
class CKRomanTurtleCpnt : public CKSquadEnemyCpnt
{
public:
    static constexpr int ClassId = 27;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int PatternSize = 6;
    static constexpr int MaxSoldiers = 16;
    static constexpr std::uint8_t FlagMoveWhileHit = 1u << 3;
    static constexpr std::uint8_t FlagImmediate = 1u << 4;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKSquadEnemyCpnt::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The soldier slots of the kind (the masks' width for the base).
    virtual int GetSoldierSlots() const { return MaxSoldiers; }

    // Step i of the table; a zero step (duration 0, mask 0) past the count
    // or without a table.
    CSTurtlePattern GetPattern(std::uint32_t a_uIndex) const
    {
        return m_pPatterns && a_uIndex < m_u32PatternCount ? m_pPatterns[a_uIndex] : CSTurtlePattern{};
    }
    bool MovesWhileHit() const { return (m_u8TurtleA & FlagMoveWhileHit) != 0; }
    bool HasImmediatePatterns() const { return (m_u8TurtleA & FlagImmediate) != 0; }
    float GetApproachRange() const { return std::bit_cast<float>(m_uTurtleH); }
    float GetBonusSpread() const { return std::bit_cast<float>(m_uTurtleI); }
    float GetBonusLift() const { return std::bit_cast<float>(m_uTurtleJ); }
    float GetWarningTime() const { return std::bit_cast<float>(m_uTurtleK); }
    float GetMorphTime() const { return std::bit_cast<float>(m_uTurtleL); }

    std::uint8_t m_u8TurtleA = 0;
    std::uint8_t m_u8TurtleB = 0;
    std::uint8_t m_u8TurtleC = 0;
    std::uint8_t m_u8TurtleD = 0;
    std::uint8_t m_u8TurtleE = 0;
    std::uint16_t m_u16TurtleF = 0;
    std::uint32_t m_uTurtleG = 0;
    std::uint32_t m_uTurtleH = 0;
    std::uint32_t m_uTurtleI = 0;
    std::uint32_t m_uTurtleJ = 0;
    std::uint32_t m_uTurtleK = 0;
    std::uint32_t m_uTurtleL = 0;
    std::unique_ptr<CSTurtlePattern[]> m_pPatterns;
    std::uint32_t m_u32PatternCapacity = 1;
    std::uint32_t m_u32PatternCount = 0;
};

// The formations' own components: the turtle record under their class,
// answering their kind's soldier slots.
template <int TClassId, int TSlots> class CKTTurtleCpnt : public CKRomanTurtleCpnt
{
public:
    static constexpr int ClassId = TClassId;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int SoldierSlots = TSlots;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKRomanTurtleCpnt::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int GetSoldierSlots() const override { return SoldierSlots; }
};
using CKTriangularTurtleCpnt = CKTTurtleCpnt<28, 4>;
using CKSquareTurtleCpnt = CKTTurtleCpnt<29, 5>;
using CKDonutTurtleCpnt = CKTTurtleCpnt<30, 12>;
using CKPyramidalTurtleCpnt = CKTTurtleCpnt<31, 9>;

static_assert(CKEnemyCpnt::ClassWord == 390u && CKSeizableEnemyCpnt::ClassWord == 518u &&
              CKBasicEnemyLeaderCpnt::ClassWord == 710u && CKRomanArcherCpnt::ClassWord == 1094u &&
              CKRomanTurtleCpnt::ClassWord == 1734u && CKDonutTurtleCpnt::ClassWord == 1926u &&
              CKPyramidalTurtleCpnt::ClassWord == 1990u);
