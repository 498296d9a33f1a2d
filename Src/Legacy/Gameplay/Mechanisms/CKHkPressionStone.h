#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CKSoundDictionaryID;
class CSGLeaf;
class IKGrpLeader;

// A pressure plate (2, 21; class words 1346, 3458, 2 and 12): its slab, the
// first child of its node, sinks while a presser stands on the plate's
// ground and rises when nobody does; arriving at the bottom raises the
// pressed event, arriving back at the top the released event. Pressers are
// the active hero (flag bit 4) and the current member of the presser group
// (bit 6): a group with a leader, whose leader is its current member and
// whose leader ground is the ground that member stands on. A plate without
// a ground is pressed by nobody. Selectable: while selected it does not
// react to who stands on it.
//
// Flag bits: 0-2 the state (below), 3 a completed press locks the plate
// down, 4 the active hero presses, 6 the group's member presses, 8
// selected. In the level file bit 5 gives the first bit 4 and bit 7 the
// first bit 6.
//
// Level record (kind 0), after the hook record, 32 bytes: the presser group
// (may be none), the ground (a collision object), the sound list (0
// sinking, 1 rising), the pressed and the released event (u16), the depth,
// the rising and the sinking speed (units per second) and the marker scale
// (f32). Save kind 0 writes the same. Save image (kind 4): one byte, bit 0
// flag bit 4, bit 1 flag bit 6, bits 2-4 the state; a state outside 0-5
// fails its load. The slab is required (Prepare).
class CKHkPressionStone : public IKHkMeca
{
public:
    static constexpr int ClassId = 21;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 32;
    enum EState : int
    {
        StateUp = 0,
        StateDown = 1,
        StateBetween = 2,
        StateForcedUp = 3,
        StateForcedDown = 4,
        StateLockedDown = 5,
        StateCount = 6
    };
    static constexpr std::uint32_t StateMask = 0x7;
    static constexpr std::uint32_t FlagLocks = 1u << 3;
    static constexpr std::uint32_t FlagHeroPresses = 1u << 4;
    static constexpr std::uint32_t FlagStoredHero = 1u << 5;
    static constexpr std::uint32_t FlagGroupPresses = 1u << 6;
    static constexpr std::uint32_t FlagStoredGroup = 1u << 7;
    static constexpr std::uint32_t FlagSelected = 1u << 8;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // The selection messages, then (0): 0x0996 forced up, 0x0997 forced
    // down (not while locked down), 0x0998 / 0x0999 / 0x099A the hero
    // presses / does not / toggled, 0x099B / 0x099C / 0x099D the same for
    // the group's member, 0x099E locked down. Other messages 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0 registers the plate and declares the presser group and the
    // sound list; kind 4 only registers. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // 0 when the record is cut short or names objects of another kind, or
    // the save image holds a state the plate does not have (then nothing
    // changes).
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the hook's check, and the slab there.
    int Prepare(int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    // The marker over the plate at the marker scale.
    void OnSelected() override;
    void OnDeselected() override { m_u32Flags &= ~FlagSelected; }
    bool IsSelectable() override { return true; }
    bool CanBeSelectedNow() override { return true; }
    // The slab at the state's height: 0 up, -depth down and locked down,
    // half-way otherwise; not selected.
    void Activate() override;

    // One frame of a_fDt seconds.
    void UpdateBy(float a_fDt);
    // Whether a presser stands on the ground (whether selected or not).
    bool IsPressed() const;
    // The slab one step down or up; true when this step arrived at the
    // bottom (a slab already there does not arrive) or is at the top.
    bool Sink(float a_fDt);
    bool Rise(float a_fDt);

    // The first child of the node (null when there is none).
    CSGLeaf* GetSlab() const;
    // The slab's height (its frame's y; 0 without a slab).
    float GetHeight() const;
    void SetHeight(float a_fHeight);
    int GetState() const { return int(m_u32Flags & StateMask); }
    void SetState(int a_iState) { m_u32Flags = (m_u32Flags & ~StateMask) | (std::uint32_t(a_iState) & StateMask); }
    bool IsSelected() const { return (m_u32Flags & FlagSelected) != 0; }

    CKSoundDictionaryID* m_pSounds = nullptr;
    float m_fRiseSpeed = 0.0f;
    float m_fSinkSpeed = 0.0f;
    float m_fDepth = 0.0f;
    float m_fMarkerScale = 0.0f;
    IKBaseClass* m_pGround = nullptr;
    IKGrpLeader* m_pPresserGroup = nullptr;
    std::uint16_t m_u16PressedEvent = 0xFFFF;
    std::uint16_t m_u16ReleasedEvent = 0xFFFF;

private:
    // A sink that arrived: down, or locked down when presses lock.
    void Arrive() { SetState((m_u32Flags & FlagLocks) ? StateLockedDown : StateDown); }
    void PlayOnce(std::uint32_t a_uSound);
};

static_assert(CKHkPressionStone::ClassWord == 1346u);
