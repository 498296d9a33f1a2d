#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CKSoundDictionaryID;
class CSGMovable;

// A telescopic bridge (2, 111; class words 7106, 3458, 2 and 12) of up to
// six segments. Extending, the segments slide out one after the other along
// their local depth axis (their slider's frame z), each after the segment
// delay, and fold their two side flaps down once out; retracting, from the
// last segment to the first, each folds its flaps up, then slides in. The
// extended and the retracted event come at the ends. Every used segment's
// ground collides whenever the bridge is not fully retracted.
//
// Flag bits: 0-1 the state (below), 2 the bridge starts retracted (clear:
// extended), 3-5 the number of segments in use.
//
// Messages (answer 0; others 1): 0x0900 retract, 0x0901 extend, 0x0902
// toggle. Extending from fully retracted switches the grounds on first.
//
// Level record (kind 0), after the hook record, 140 bytes: a kept
// reference, the sound list (0 a segment starts sliding out, 1 a segment's
// flaps start folding), the segment delay, the retracting and the
// extending speed (depth units per second), the retracted and the extended
// depth, the folding speed (radians per second), the flap spring's
// stiffness and damping (f32), the retracted and the extended event (u16),
// and six segments of four references: slider, ground (a collision
// object), flap A, flap B. More than six segments in use is a malformed
// record; every used segment needs its four references (Prepare). Save
// kind 0 writes the same. Save image (kind 4): the state byte (0-3, others
// fail the load); positions are rebuilt by OnStart.
class CKHkTeleBridge : public IKHkMeca
{
public:
    static constexpr int ClassId = 111;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 140;
    static constexpr int MaxSegments = 6;
    enum EState : int
    {
        StateRetracted = 0,
        StateExtended = 1,
        StateExtending = 2,
        StateRetracting = 3,
        StateCount = 4
    };
    static constexpr std::uint32_t StateMask = 0x3;
    static constexpr std::uint32_t FlagStartsRetracted = 1u << 2;
    static constexpr int SegmentShift = 3;
    static constexpr std::uint32_t SegmentMask = 0x7u << SegmentShift;
    // A flap's angle: 0 flat, this folded up.
    static constexpr float FoldedAngle = 1.5707964f;
    // The spring settles when both its speed and its distance to the target
    // are within this.
    static constexpr float SpringRest = 0.01f;

    struct SSegment
    {
        CSGMovable* m_pSlider = nullptr;
        IKBaseClass* m_pGround = nullptr;
        CSGMovable* m_pFlapA = nullptr;
        CSGMovable* m_pFlapB = nullptr;
        float m_fFlapTarget = 0.0f;
        float m_fFlapAngle = 0.0f;
        float m_fFlapSpeed = 0.0f;
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0 registers the bridge and declares the flaps of every segment
    // with a slider and the sound list; kind 4 only registers. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // 0 when the record is cut short, names objects of another kind or uses
    // more than six segments, or the save image holds a state the bridge
    // does not have (then nothing changes).
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the hook's check, and every used segment's four references.
    int Prepare(int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    // The segments placed for the state: all in with folded flaps
    // (retracted), all out with flat flaps (extended); while moving, one
    // segment half-way with folded flaps, or the first half out and the
    // others in.
    void OnStart() override;
    // Back to the start state.
    void OnStop() override;

    // One frame of a_fDt seconds, then the flaps posed and the grounds
    // switched for the state.
    void UpdateBy(float a_fDt);
    // 0x0901: from retracted the grounds go on; from retracted or
    // retracting the delay starts and the bridge extends.
    void Extend();

    int GetState() const { return int(m_u32Flags & StateMask); }
    void SetState(int a_iState) { m_u32Flags = (m_u32Flags & ~StateMask) | (std::uint32_t(a_iState) & StateMask); }
    int GetStartState() const { return (m_u32Flags & FlagStartsRetracted) ? StateRetracted : StateExtended; }
    // The segments in use (never more than the six there are).
    int GetSegmentCount() const;
    // A segment's depth (its slider's frame z; 0 without one).
    static float GetDepth(const SSegment& a_rSegment);
    static void SetDepth(const SSegment& a_rSegment, float a_fDepth);

    float m_fSegmentDelay = 0.0f;
    float m_fDelayTimer = 0.0f;
    float m_fRetractSpeed = 0.0f;
    float m_fExtendSpeed = 0.0f;
    float m_fRetractedDepth = 0.0f;
    float m_fExtendedDepth = 0.0f;
    float m_fFoldSpeed = 0.0f;
    float m_fFlapDamping = 0.0f;
    float m_fFlapStiffness = 0.0f;
    IKBaseClass* m_pExtraRef = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    SSegment m_aSegments[MaxSegments];
    std::uint16_t m_u16RetractedEvent = 0xFFFF;
    std::uint16_t m_u16ExtendedEvent = 0xFFFF;

private:
    void StepExtending(float a_fDt);
    void StepRetracting(float a_fDt);
    void StepFlap(SSegment& a_rSegment, float a_fDt) const;
    void PlaySegmentSound(const SSegment& a_rSegment, std::uint32_t a_uSound);
    void SwitchGrounds(bool a_bOn);
    static void PlaceSegment(SSegment& a_rSegment, float a_fDepth, float a_fFlaps);
};

static_assert(CKHkTeleBridge::ClassWord == 7106u);
