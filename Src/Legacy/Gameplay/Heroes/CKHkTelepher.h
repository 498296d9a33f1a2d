#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CDynamicGround;
class CKFlaggedPath;
class CKSoundDictionaryID;
class CSGLeaf;
class ICollisionMesh;
struct CSMarker;

// A cable car (2, 158; class words 10114, 3458, 2 and 12): a cabin hanging
// from a flagged path that a hero boards by standing on its floor. It runs
// along the path by one-dimensional physics (slope force, friction, an
// optional motor), stops at the path's ends and turns its travel
// direction, swings under its cable as a pendulum, offers the hero on its
// floor to board (0x0C0D to the heroes), carries the rider, lets the rider
// off at its exit marker, raises its path's flag events and its board
// event, and plays a rolling sound (entry 0 of its sounds) whose pitch and
// volume follow its speed. Family-9 messages steer it.
//
// Flags (m_uFlags): 0 slope force, 1 motor, 2 constant motor, 3 reversed,
// 4 swing, 5 carrying, 6 boarding (the rider announced itself and has not
// reported a ground yet), 7 boarding offered, 8 at rest (no motion along
// the path), 9 swing at rest; 10-13 the level values of bits 0, 1, 2 and 8
// that ResetMotion restores; 14-15 the towed car's.
//
// Level record (every kind): the hook header twice (the second stays), the
// path (a flagged path), the floor (a dynamic ground), the exit marker's
// index in the marker table (-1: none; one outside the table reads as
// none), the nine tuning floats (slope force, friction, motor force, rider
// pull, swing damping, stiffness and limit, minimum slope, swing drag), the
// flag word, the up and forward turn speeds, the acceleration, the start
// distance, the board event (u16, level kind only) and the sounds. A car
// without a path or a floor fails the load. Save (kind 0) writes the same
// fields after the header; the car is in no save image.
class CKHkTelepher : public IKHkMeca
{
public:
    static constexpr int ClassId = 158;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t FlagSlope = 1u << 0;
    static constexpr std::uint32_t FlagMotor = 1u << 1;
    static constexpr std::uint32_t FlagConstantMotor = 1u << 2;
    static constexpr std::uint32_t FlagReversed = 1u << 3;
    static constexpr std::uint32_t FlagSwing = 1u << 4;
    static constexpr std::uint32_t FlagCarrying = 1u << 5;
    static constexpr std::uint32_t FlagBoarding = 1u << 6;
    static constexpr std::uint32_t FlagOffered = 1u << 7;
    static constexpr std::uint32_t FlagAtRest = 1u << 8;
    static constexpr std::uint32_t FlagSwingAtRest = 1u << 9;
    static constexpr int LevelShift = 10;
    static constexpr std::uint32_t FlagLevelAtRest = 1u << 13;
    // The record after the two hook headers (the level kind's, with the
    // board event; other kinds lack its two bytes).
    static constexpr std::int64_t RecordSize = 4 + 4 + 4 + 9 * 4 + 4 + 4 * 4 + 2 + 4;
    static constexpr int MessageBoard = 0x0908;
    static constexpr int MessageOffer = 0x0C0D;
    static constexpr int MessageCancelRide = 0x0C0F;
    static constexpr int MessageExit = 0x0C09;
    static constexpr int MessageGround = 0x0B00;
    static constexpr std::uint32_t SoundRolling = 0;

    // The smoothing of an axis: target, current point, speed.
    struct STurn
    {
        KV3d m_vTarget{};
        KV3d m_vCurrent{};
        float m_fSpeed = 0.0f;
    };

    CKHkTelepher() = default;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // The family-9 commands (0); anything else 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0 registers the car. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    int Prepare(int) override { return 1; }

    void Update(IKTime* a_pTime) override;
    void OnStart() override;
    // The car's sector came or went: the node shown or hidden, the floor
    // solid or not.
    void Activate() override;
    void Deactivate() override;

    // Replaced by the towed car (it ties the handle to them).
    virtual void SetSwingAtRest(bool a_bOn) { SetFlag(FlagSwingAtRest, a_bOn); }
    virtual void SetCarrying(bool a_bOn) { SetFlag(FlagCarrying, a_bOn); }
    // One step along the path by the tangent there.
    virtual void MoveAlongCable(const KV3d& a_rTangent, float a_fDt);
    // The pendulum and the cabin's axes.
    virtual void UpdateSwing(const KV3d& a_rTangent, float a_fDt);
    // The motion flags, speeds and offer back to the level's.
    virtual void ResetMotion();
    void UpdateRollingSound();
    // The parameter and the node placed at a path distance (no flags
    // raised).
    void PlaceAt(float a_fDistance);
    float PathLength() const;
    bool Has(std::uint32_t a_uFlag) const { return (m_uFlags & a_uFlag) != 0; }
    void SetFlag(std::uint32_t a_uFlag, bool a_bOn) { m_uFlags = a_bOn ? (m_uFlags | a_uFlag) : (m_uFlags & ~a_uFlag); }

    float m_fDistance = 0.0f;
    float m_fPrevDistance = 0.0f;
    IKHook* m_pRider = nullptr;
    ICollisionMesh* m_pRiderGround = nullptr;
    float m_fSpeed = 0.0f;
    float m_fTargetSpeed = 0.0f;
    float m_fAcceleration = 0.0f;
    float m_fAppliedSpeed = 0.0f;
    float m_v2SwingVelocity[2] = {};
    float m_v2SwingPoint[2] = {};
    STurn m_oUpTurn;
    STurn m_oDirTurn;
    std::uint32_t m_uFlags = 0;
    CKFlaggedPath* m_pPath = nullptr;
    CDynamicGround* m_pGround = nullptr;
    const CSMarker* m_pExitMarker = nullptr;
    float m_fSlopeForce = 0.0f;
    float m_fFriction = 0.0f;
    float m_fMotorForce = 0.0f;
    float m_fRiderPull = 0.0f;
    float m_fSwingDamping = 0.0f;
    float m_fSwingStiffness = 0.0f;
    float m_fSwingLimit = 0.0f;
    float m_fMinSlope = 0.0f;
    float m_fSwingDrag = 0.0f;
    float m_fStartDistance = 0.0f;
    std::uint16_t m_u16BoardEvent = 0xFFFF;
    CKSoundDictionaryID* m_pSounds = nullptr;

    // The boarding point the offer hands the hero: the first child of the
    // car's node marked as an attach point (leaf flag bit 2), or none.
    CSGLeaf* BoardingPoint() const;

protected:
    // The steps of Update that the towed car changes: after the rider step,
    // after the motion and swing, and the boarding offer (0x0C0D to the
    // heroes here).
    virtual void OnRiderStepped() {}
    virtual void OnMoved(float a_fDt) { (void)a_fDt; }
    virtual void OfferBoarding();
    // The pendulum step: a_pExtraForce (x, z) joins the spring force, and
    // without a_bCarMotion the car's own motion neither drags the pendulum
    // point nor counts in the limit's reflection.
    void Swing(const KV3d& a_rTangent, float a_fDt, const float* a_pExtraForce, bool a_bCarMotion);
    // The end stops: below 0 or past the length the car stops there and
    // turns its direction.
    void ApplyEndStops();
    bool RiderOnFloor() const;

private:
    // The node's forward axis turned smoothly towards the tangent.
    KV3d StepDirection(const KV3d& a_rTangent, float a_fDt);
    // Back to the previous parameter, both speeds 0, the node on the path.
    void StopInPlace();
};

static_assert(CKHkTelepher::ClassWord == 10114u);
