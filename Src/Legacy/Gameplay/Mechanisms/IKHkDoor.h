#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CKSoundDictionaryID;
class CSGLeaf;

// The doors of the levels (category 2, class 101; class words 6466, 3458, 2
// and 12; abstract): they open and close in steps on the level's messages
// (switches, message actions, cinematics). The opening is a fraction from
// 0 (closed) to 1 (open) that follows the current step over the step count
// at the opening or the closing speed; arriving fully open or fully closed
// raises an event. Opening and closing each need their permission.
//
// Level record (kind 0), after the hook record: the sound list (entry 0
// opens, entry 1 closes), the opened and the closed event (u16), the
// opening and the closing speed (f32, fraction per second), the step count
// (u8, at least 1), the start step (u8, at most the count) and the flag
// byte, whose bit 1 gives the first closing permission (flag bit 0) and
// bit 3 the first opening permission (bit 2). Save kind 0 writes the same,
// the flag byte with the permissions its stored bits give (what a load
// sets), whatever the run made of them. Save image (kind 4): opening
// allowed (0 or 1), closing allowed (0 or 1), the step; a step above the
// count fails its load.
class IKHkDoor : public IKHkMeca
{
public:
    static constexpr int ClassId = 101;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint8_t FlagCloseAllowed = 0x1;
    static constexpr std::uint8_t FlagStoredClose = 0x2;
    static constexpr std::uint8_t FlagOpenAllowed = 0x4;
    static constexpr std::uint8_t FlagStoredOpen = 0x8;
    static constexpr int RecordSize = 19;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // 0x0900 open fully, 0x0901 open a step, 0x0902 close fully, 0x0903
    // close a step, 0x0904 toggle between fully closed and fully open (from
    // between: nothing), 0x0905 / 0x0906 allow opening / closing, 0x0907 /
    // 0x0908 forbid them, 0x0909 / 0x090A toggle them: 0. A step that moves
    // plays the opening or the closing sound. Every other message: 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0 registers the door and declares the sound list; kind 4 only
    // registers. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The opening follows the step; the pose is applied when it moved.
    void Update(IKTime* a_pTime) override;
    // The opening at the step, without moving.
    void OnStart() override;
    void Activate() override { ApplyPose(); }

    // The pose of the moving parts at the current opening.
    virtual void ApplyPose() = 0;
    // One frame of a_fDt seconds towards the step; true when the opening
    // moved. Step: the frame, then the pose when it moved.
    bool Advance(float a_fDt);
    void Step(float a_fDt)
    {
        if (Advance(a_fDt))
            ApplyPose();
    }
    float GetTarget() const { return m_u8StepCount ? float(m_u8Step) / float(m_u8StepCount) : 0.0f; }
    bool CanOpen() const { return (m_u8DoorFlags & FlagOpenAllowed) != 0; }
    bool CanClose() const { return (m_u8DoorFlags & FlagCloseAllowed) != 0; }

    CKSoundDictionaryID* m_pSounds = nullptr;
    float m_fOpening = 0.0f;
    float m_fOpenSpeed = 0.0f;
    float m_fCloseSpeed = 0.0f;
    std::uint16_t m_u16OpenedEvent = 0xFFFF;
    std::uint16_t m_u16ClosedEvent = 0xFFFF;
    std::uint8_t m_u8StepCount = 1;
    std::uint8_t m_u8StartStep = 0;
    std::uint8_t m_u8Step = 0;
    std::uint8_t m_u8DoorFlags = 0;

private:
    void GoToStep(std::uint8_t a_uStep, bool a_bOpening);
};

// A door whose leaf, the first child of its node, slides from its closed
// position by an offset (2, 100; class words 6402, 6466, 3458, 2 and 12),
// or, in vanish mode, is shown and collides while closed and is hidden
// without collision as soon as it opens. Record after the door's: a linked
// object (kept with the record), the leaf's collision object, the closed
// position and the open offset (3 x f32 each) and the vanish byte.
class CKHkSlideDoor : public IKHkDoor
{
public:
    static constexpr int ClassId = 100;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 33;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkDoor::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void ApplyPose() override;
    // The sliding leaf (null when the node has no child).
    CSGLeaf* GetLeaf() const;

    KV3d m_vClosedPos;
    KV3d m_vOpenOffset;
    IKBaseClass* m_pLinked = nullptr;
    IKBaseClass* m_pCollision = nullptr;
    std::uint8_t m_bVanish = 0;
};

// A door of two leaves that turn about the vertical axis in opposite
// directions, a quarter turn when fully open (2, 98; class words 6274,
// 6466, 3458, 2 and 12). Record after the door's: the two leaves (scene
// nodes, both required: a door lacking one fails Prepare).
class CKHkSwingDoor : public IKHkDoor
{
public:
    static constexpr int ClassId = 98;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkDoor::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    int Prepare(int a_iKind) override;
    void OnNodeChanged(CSGLeaf* a_pNewNode) override;
    void ApplyPose() override;

    CSGLeaf* m_pLeafA = nullptr;
    CSGLeaf* m_pLeafB = nullptr;
};

static_assert(IKHkDoor::ClassWord == 6466u && CKHkSlideDoor::ClassWord == 6402u && CKHkSwingDoor::ClassWord == 6274u);
