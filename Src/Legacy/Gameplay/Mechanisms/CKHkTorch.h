#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

class CKSoundDictionaryID;
class CSGBranch;

// A torch lying in the level that the first hero picks up and carries (2,
// 32; class words 2050, 3458, 2 and 12). Lit at a hearth it burns down
// through four flame levels of m_fLevelTime seconds each (counted only while
// the first hero is the active one), smokes once out, and lets the hero
// light powder kegs and hearths, which know a held torch by its class id.
// It can be put out, put back, or consumed: it then flies up spinning while
// it is drawn, and is gone once it is not.
//
// Its glint, flames and smoke are the mechanism component's indexed effects:
// 0 the glint of a lying torch, 1-4 the flames of levels 1-4, 5 the smoke of
// a burning torch, 6 the smoke of one that went out.
//
// m_u8Flags: bits 0-1 the state (StateLying, StateCarried, StateConsumed,
// StateGone), bits 2-4 the flame level (0 out, 4 full), bit 5 carries the
// mechanism marker, bits 6-7 the smoke switches.
//
// Level record (kind 0), after the hook's: sound list (0 ignition, 1 the
// burning loop, 2-4 the put-out sounds of types 0-2) and flame holder
// (references); level time, pick-up radius, marker size, fly speed, fly spin
// (floats); the flag byte; the rest matrix (64 bytes); the picked-up,
// consumed and out events (16 bits each). After it the state, the flame
// level and the timer are 0; Save writes the flag byte without them. Save
// image (kind 4): the state, one byte (a value above 3 fails the load);
// read back, the flame level is 0.
class CKHkTorch : public IKHkMeca
{
public:
    static constexpr int ClassId = 32;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 8 + 20 + 1 + 64 + 6;
    static constexpr std::uint8_t StateLying = 0;
    static constexpr std::uint8_t StateCarried = 1;
    static constexpr std::uint8_t StateConsumed = 2;
    static constexpr std::uint8_t StateGone = 3;
    static constexpr std::uint8_t StateMask = 0x03;
    static constexpr int LevelShift = 2;
    static constexpr std::uint8_t LevelMask = 0x1C;
    static constexpr std::uint8_t FlagMarker = 1u << 5;
    static constexpr std::uint8_t FlagSmokeArm = 1u << 6;
    static constexpr std::uint8_t FlagSmoke = 1u << 7;
    static constexpr int FullLevel = 4;
    // The smoke a torch keeps after going out, in seconds.
    static constexpr float SmokeTime = 0.5f;
    // To the heroes' group: the pick-up offer, and the torch burnt out in
    // the hand.
    static constexpr int MessageOffer = 0x0C06;
    static constexpr int MessageBurntOut = 0x5126;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    // Nothing to release: the rest matrix is held by value.
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // The mechanism's answer first (0 at once when it answers 0); the
    // torch's messages answer 0, the others 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0: registers and the sound list declares kind 0; kind 4:
    // registers. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the record (0 when it is cut short or a reference names
    // another kind); kind 4: the state.
    int Load(IKFile* a_pFile, int a_iKind) override;
    int Prepare(int) override { return 1; }

    void Update(IKTime* a_pTime) override;
    void UpdateBy(float a_fDt);
    void OnStart() override;
    void OnRestart() override;
    void OnSelected() override;
    void OnDeselected() override;
    // The node shown unless the torch is gone; Deactivate hides it.
    void Activate() override;
    void Deactivate() override;

    // Level 0 stops the burning loop; a level on a torch that was out plays
    // the ignition and starts the loop. The level is kept in bits 2-4.
    void SetFlameLevel(int a_iLevel);
    // Out at once: the smoke's half second, the loop stopped, level 0, the
    // put-out sound of the type (0-2; another type plays none) and the out
    // event.
    void PutOut(int a_iType);

    int GetState() const { return m_u8Flags & StateMask; }
    // The heroes' group's held object when it is a torch, else null.
    static CKHkTorch* HeldByHeroes();
    int GetFlameLevel() const { return (m_u8Flags & LevelMask) >> LevelShift; }

    float m_fPickupRadius = 0.0f;
    float m_fLevelTime = 0.0f;
    float m_fTimer = 0.0f;
    float m_fFlySpeed = 0.0f;
    float m_fFlySpin = 0.0f;
    float m_fMarkerSize = 0.0f;
    CKSoundDictionaryID* m_pSounds = nullptr;
    GfxMatrix m_oRestMatrix{};
    CSGBranch* m_pFlameHolder = nullptr;
    std::uint16_t m_u16PickedUpEvent = 0xFFFF;
    std::uint16_t m_u16ConsumedEvent = 0xFFFF;
    std::uint16_t m_u16OutEvent = 0xFFFF;
    std::uint8_t m_u8Flags = 0;

private:
    void SetState(std::uint8_t a_uState) { m_u8Flags = std::uint8_t((m_u8Flags & ~StateMask) | a_uState); }
    // The four flames switched to the level (only the current one on), put
    // at the flame holder's origin under it.
    void HangFlames();
    // The four flames switched off and taken from wherever they hang; with
    // a_bRestart their engine effects restart clearing their particles.
    void DropFlames(bool a_bRestart);
    // The flames switched on exactly when their index is the level.
    void SwitchFlames();
    // The node taken from its parent and hung under the level's root, where
    // it stays in place.
    void MoveNodeToRoot();
    void Consume();
};

static_assert(CKHkTorch::ClassWord == 2050u);
