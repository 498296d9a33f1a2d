#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CKSoundDictionaryID;
class CSGLeaf;

// A fireplace that is lit and put out (2, 33; class words 2114, 3458, 2 and
// 12). Lit, it crackles, feeds the mechanism component's three flame
// effects every frame and offers itself to the heroes' group when the
// active hero holds a torch close by; level messages light it, put it out
// and switch the events it raises. It is selectable while its selectable
// bit is set.
//
// Flag bits (the hook's flag word): level bits 0 lit, 1 offers the torch
// even unlit, 3 signal events on, 7 burning event, 9 selectable; run-time
// bits 4 lit, 2 signal events on, 6 burning event, 8 selectable now, 5
// carries the mechanism marker. Load and OnStop give the run-time bits the
// level bits' values.
//
// Level record (kind 0), after the hook's: sound list (0 crackling loop, 1
// ignition, 2 put out) and fire node (references); the lit, burning,
// signal A, signal B and put-out events (16 bits each); the offer radius,
// the marker size (floats), the flames' offset from the node and three kept
// floats. Save-image record (kind 4): the run-time bits 4, 2, 6 and 8, a
// byte each.
class CKHkHearth : public IKHkMeca
{
public:
    static constexpr int ClassId = 33;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 8 + 10 + 8 + 24;
    static constexpr std::uint32_t LevelLit = 1u << 0;
    static constexpr std::uint32_t LevelOffersUnlit = 1u << 1;
    static constexpr std::uint32_t FlagSignals = 1u << 2;
    static constexpr std::uint32_t LevelSignals = 1u << 3;
    static constexpr std::uint32_t FlagLit = 1u << 4;
    static constexpr std::uint32_t FlagMarker = 1u << 5;
    static constexpr std::uint32_t FlagBurningEvent = 1u << 6;
    static constexpr std::uint32_t LevelBurningEvent = 1u << 7;
    static constexpr std::uint32_t FlagSelectable = 1u << 8;
    static constexpr std::uint32_t LevelSelectable = 1u << 9;
    // The fire node's display bits.
    static constexpr std::uint16_t FireShown = 1u << 3;
    static constexpr std::uint16_t FireBurning = 1u << 4;
    static constexpr int TorchClassId = 32;
    static constexpr int MessageOffer = 0x511D;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    // The sound list's release.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0: registers and the sound list declares kind 0; kind 4:
    // registers. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the record (0 when it is cut short or a reference names
    // another kind), then the run-time bits from the level bits; kind 4:
    // the four bits.
    int Load(IKFile* a_pFile, int a_iKind) override;
    int Prepare(int) override { return 1; }

    void Update(IKTime* a_pTime) override;
    // Node hidden, marker bit cleared.
    void OnStart() override;
    // The run-time bits back to the level's.
    void OnStop() override;
    void OnSelected() override;
    void OnDeselected() override;
    bool IsSelectable() override { return true; }
    bool CanBeSelectedNow() override { return (m_u32Flags & FlagSelectable) != 0; }
    // Node shown, the fire node shown, burning with the crackling loop when
    // lit; Deactivate hides the node and stops the loop.
    void Activate() override;
    void Deactivate() override;

    // Bit 4 on, the crackling loop and the ignition at the node, the fire
    // burning; PutOut the reverse with the put-out sound. Neither raises an
    // event (the enemies put hearths out directly).
    void Light();
    void PutOut();
    bool IsLit() const { return (m_u32Flags & FlagLit) != 0; }
    KV3d GetPosition() const;

    CKSoundDictionaryID* m_pSounds = nullptr;
    CSGLeaf* m_pFireNode = nullptr;
    float m_fOfferRadius = 0.0f;
    float m_fMarkerSize = 0.0f;
    KV3d m_vFlameOffset{};
    float m_afKept[3] = {};
    std::uint16_t m_u16LitEvent = 0xFFFF;
    std::uint16_t m_u16BurningEvent = 0xFFFF;
    std::uint16_t m_u16SignalAEvent = 0xFFFF;
    std::uint16_t m_u16SignalBEvent = 0xFFFF;
    std::uint16_t m_u16PutOutEvent = 0xFFFF;

private:
    void TakeLevelBits();
    void SetFlag(std::uint32_t a_uBit, bool a_bOn) { m_u32Flags = a_bOn ? (m_u32Flags | a_uBit) : (m_u32Flags & ~a_uBit); }
};

static_assert(CKHkHearth::ClassWord == 2114u);
