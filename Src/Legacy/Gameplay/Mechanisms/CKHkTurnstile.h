#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CKSoundDictionaryID;
class IKBoundingVolume;

// A turnstile (2, 45; class words 2882, 3458, 2 and 12): its rotating part
// (the node's first child) turns about the vertical axis when a hero
// pushes it. Each push gives it an amount of turn that it spends with a
// decelerating motion, raising an event when the push starts, at each
// quarter turn and when it stops. It can be selected through the
// mechanism group's marker (and ignores contacts while selected), and
// answers 0x0906 with its node's world position.
//
// Flag bits (the hook's): 0 pushed in the previous frame, 1 pushed in this
// frame, 2 selected.
//
// Level record (kind 0) after the hook's, 30 bytes: a kept reference, the
// push sound list and the collision object (references), the push,
// quarter and stop events (u16), the turn given by a push, its decay per
// second and the marker size (f32). Save (kind 0) writes the same; other
// kinds nothing.
class CKHkTurnstile : public IKHkMeca
{
public:
    static constexpr int ClassId = 45;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 30;
    static constexpr std::uint32_t FlagPushedBefore = 0x1;
    static constexpr std::uint32_t FlagPushed = 0x2;
    static constexpr std::uint32_t FlagSelected = 0x4;
    static constexpr int MessagePushedByLeader = 0x0907;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // The mechanism base's messages first; then the contacts (0x0300,
    // 0x0301), the position query 0x0906 and the push 0x0996 answer 0,
    // every other message 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0 registers the turnstile; every kind goes on to the sound list
    // and the collision object. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    int Prepare(int a_iKind) override { return IKHkMeca::Prepare(a_iKind); }

    void Update(IKTime* a_pTime) override;
    void OnStart() override;
    void OnSelected() override;
    void OnDeselected() override;
    bool IsSelectable() override { return true; }
    bool CanBeSelectedNow() override { return true; }
    void Activate() override;
    void Deactivate() override;

    // A push: the amount to spend becomes the push amount, the push event
    // is raised and the push sound plays; nothing while the amount already
    // equals it.
    void StartPush();
    // A collision object touched the turnstile. The heroes' answer to the
    // leader's push may destroy it: false then.
    [[nodiscard]] bool OnContact(IKBoundingVolume* a_pOther);
    // The rotating part shows the angle.
    void ApplyRotation();
    // Whether the contacts of this frame already pushed.
    bool PushedThisFrame() const { return (m_u32Flags & FlagPushed) != 0; }

    float m_fToTurn = 0.0f;
    float m_fPushAmount = 0.0f;
    float m_fDecay = 0.0f;
    float m_fAngle = 0.0f;
    float m_fMarkerSize = 0.0f;
    IKBaseClass* m_pRef0 = nullptr;
    IKBoundingVolume* m_pCollision = nullptr;
    CKSoundDictionaryID* m_pSound = nullptr;
    std::uint16_t m_u16PushEvent = 0xFFFF;
    std::uint16_t m_u16QuarterEvent = 0xFFFF;
    std::uint16_t m_u16StopEvent = 0xFFFF;
};

static_assert(CKHkTurnstile::ClassWord == 2882u);
