#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CAnimationDictionary;
class CKSoundDictionaryID;
class IKBoundingVolume;

// A button, lever or pressure switch (2, 52; class words 3330, 3458, 2 and
// 12): a hit on its button wall by something that may press buttons, or a
// message, presses it: sound 0, the press event, and its node's animation
// runs forward; at the end it raises the end event and, as set, stays
// pressed, runs back, or runs back and re-arms. It is selectable.
//
// Flag bits: 0-1 the marker placement (0 before the node, 1 or 2 above the
// base wall, 3 none), 2-4 the state (below), 5 run back after a press, 6
// re-arm after running back, 7 done (set at the end of a press without
// re-arm), 8 selected.
//
// Level record (kind 0), after the hook record: the animation (its first
// pair's duration is used), the sound list, the button wall and the base
// wall, the marker size, the press event and the end event (u16). The state
// starts at 0. Kind 4 keeps the state as one byte. The animation and the
// walls are required (Prepare).
class CKHkActivator : public IKHkMeca
{
public:
    static constexpr int ClassId = 52;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    enum EState : int
    {
        StateIdle = 0,
        StatePressing = 1,
        StateHeld = 2,
        StateReleasing = 3,
        StatePressed = 4,
        StateReleased = 5,
        StateCount = 6
    };
    static constexpr std::uint32_t PlacementMask = 0x3;
    static constexpr int StateShift = 2;
    static constexpr std::uint32_t StateMask = 0x7u << StateShift;
    static constexpr std::uint32_t FlagRunBack = 1u << 5;
    static constexpr std::uint32_t FlagReArm = 1u << 6;
    static constexpr std::uint32_t FlagDone = 1u << 7;
    static constexpr std::uint32_t FlagSelected = 1u << 8;
    // Bit 0 of a hitting volume's kind mask: it may press buttons.
    static constexpr std::uint16_t KindPresses = 0x1;
    // The bone of the node the button wall hangs on while active.
    static constexpr int ButtonBone = 1;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // The selection messages, then the collision reports (0x0300, 0x0301)
    // and the commands 0x0996-0x099B (0); other messages 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0 registers the activator and declares the animation and the
    // sound list; kind 4 only registers. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the record above; kind 4: the state byte (a state
    // outside 0-5 fails the load). 0 when it is cut short or names objects of
    // another kind.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the hook's check, and the animation and both walls named.
    int Prepare(int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    void OnSelected() override;
    void OnDeselected() override { m_u32Flags &= ~FlagSelected; }
    bool IsSelectable() override { return true; }
    bool CanBeSelectedNow() override { return true; }
    void Activate() override;
    void Deactivate() override;

    // State 2, or 0 or 3 while not done.
    bool CanBePressed() const;
    // When it can be pressed: pressing, sound 0 at the node, the press
    // event.
    void Press();
    // A hit from a volume: one that may press presses (the heroes hear of
    // it when it is the leader's) and the button wall goes off. The heroes'
    // answer may destroy the activator: false then (touch nothing of it).
    [[nodiscard]] bool OnHit(IKBoundingVolume* a_pHitting);
    // One frame of a_fDt seconds.
    void UpdateBy(float a_fDt);

    int GetState() const { return int((m_u32Flags & StateMask) >> StateShift); }
    void SetState(int a_iState)
    {
        m_u32Flags = (m_u32Flags & ~StateMask) | (std::uint32_t(a_iState) << StateShift & StateMask);
    }
    bool IsSelected() const { return (m_u32Flags & FlagSelected) != 0; }
    bool IsDone() const { return (m_u32Flags & FlagDone) != 0; }
    // The animation's duration (0 without one) and the node's animation
    // time (an animated node's own clock; other nodes keep it here).
    float GetDuration() const;
    float GetTime() const;
    void SetTime(float a_fTime);

    CAnimationDictionary* m_pAnim = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    IKBoundingVolume* m_pButtonWall = nullptr;
    IKBoundingVolume* m_pBaseWall = nullptr;
    float m_fSize = 0.0f;
    std::uint16_t m_u16PressEvent = 0xFFFF;
    std::uint16_t m_u16EndEvent = 0xFFFF;

private:
    void SetFlag(std::uint32_t a_uFlag, bool a_bOn) { m_u32Flags = a_bOn ? m_u32Flags | a_uFlag : m_u32Flags & ~a_uFlag; }
    float m_fTime = 0.0f;
};

static_assert(CKHkActivator::ClassWord == 3330u);
