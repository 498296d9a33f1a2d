#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CAnimationDictionary;
class CKSoundDictionaryID;
class CSGLeaf;
class IKBoundingVolume;

// A springy obstacle (2, 160; class words 10242, 3458, 2 and 12). When the
// active hero runs into its body fast enough from an allowed side, it
// catches him (0x0C0B to the heroes with its bounce data), plays its
// bounce turned towards him and at the end of the animation throws him
// back along its own axis at his speed times its factor (0x0C0C), raises
// its event and tells the game layer that a bounce happened; its body is
// off from the catch until the wobble that follows ends. Slower contacts,
// hits of igniting objects (0x0301) and the level script (0x5196) only
// make it wobble.
//
// Its flag byte: bits 0-1 the state (0 resting, 1 bouncing, 2 wobbling);
// bits 2-5 contact bits (bit 5: the hero touched it this frame; bit 4,
// copied each frame from bit 3, skips the contact handling; nothing sets
// bit 3 but the level record); bit 6 bounces heroes facing the way of its
// at axis, bit 7 those facing against it. Animations: 0 bounce (its first
// frame the rest pose), 1 wobble. Sounds: 0 wobble, 1 bounce.
//
// Level record (kind 0), after the hook's: bounce data, mover (an animated
// node), animations, sounds, body, a spare reference; the bounce event (16
// bits); the minimum, bounce and factor speeds; the flag byte. Save writes
// the same fields; no other kind reads or writes anything.
class CKHkBumper : public IKHkMeca
{
public:
    static constexpr int ClassId = 160;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint8_t StateMask = 0x3;
    static constexpr int StateResting = 0;
    static constexpr int StateBouncing = 1;
    static constexpr int StateWobbling = 2;
    static constexpr std::uint8_t FlagContactKept = 1u << 2;
    static constexpr std::uint8_t FlagContactSet = 1u << 3;
    static constexpr std::uint8_t FlagContactSkip = 1u << 4;
    static constexpr std::uint8_t FlagContactSeen = 1u << 5;
    static constexpr std::uint8_t FlagAlongAxis = 1u << 6;
    static constexpr std::uint8_t FlagAgainstAxis = 1u << 7;
    static constexpr int MessageCatch = 0x0C0B;
    static constexpr int MessageThrow = 0x0C0C;
    static constexpr int MessageWobble = 0x5196;
    static constexpr int RecordSize = 6 * 4 + 2 + 3 * 4 + 1;

    // What the heroes receive with 0x0C0C.
    struct SThrow
    {
        const GfxVector3* m_pAxis = nullptr;
        float m_fSpeed = 0.0f;
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // 0x0300 contacts, 0x0301 hits, 0x5196 wobble: 0; every other message 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0: registers, and resets the bounce data, the animations, the
    // sounds and the body with kind 0. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Update(IKTime* a_pTime) override;
    // The state and contact bits cleared; the mover at rest.
    void OnStart() override;

    int GetState() const { return m_u8BumperFlags & StateMask; }
    void Wobble(bool a_bWithSound);

    float m_fMinSpeed = 0.0f;
    float m_fBounceSpeed = 0.0f;
    float m_fBounceFactor = 1.0f;
    float m_fHitSpeed = 0.0f;
    IKBaseClass* m_pBounceData = nullptr;
    CSGLeaf* m_pMover = nullptr;
    CAnimationDictionary* m_pAnims = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    IKBoundingVolume* m_pBody = nullptr;
    IKBaseClass* m_pSpare = nullptr;
    std::uint16_t m_u16BounceEvent = 0xFFFF;
    std::uint8_t m_u8BumperFlags = 0;

private:
    void SetState(int a_iState) { m_u8BumperFlags = std::uint8_t((m_u8BumperFlags & ~StateMask) | a_iState); }
    void Play(int a_iEntry);
    // The mover's animation moved on by the step: false once it reached its
    // end (at once without an animation).
    bool Advance(float a_fDt);
    void HandleContacts(void* a_pContacts);
    void HandleHits(void* a_pHits);
    void Bounce(float a_fSpeed, float a_fFacing);
    SThrow m_oThrow;
};

static_assert(CKHkBumper::ClassWord == 10242u);
