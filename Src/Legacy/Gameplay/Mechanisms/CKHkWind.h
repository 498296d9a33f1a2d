#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CKHkTorch;
class CKSoundDictionaryID;
class INodeFx;

// A gusting wind zone (2, 73; class words 4674, 3458, 2 and 12): its node is
// a box volume, with two fog-box wind effects (a light wind A and a strong
// wind B) and their two looping sounds. It runs calm, wind A, wind B and
// calm again on its timers, or as messages set it. While wind A blows, the
// smoke of a torch the heroes carry inside the box bends with the wind;
// while wind B blows, a lit torch inside the box is put out.
//
// Flag bits: 0-2 the mode (ModeCalm, ModeGustA, ModeGustB, ModeGustBHeld,
// ModeSilent), 3-5 the mode it starts in (from the level), 6 put torches
// out with type 0 instead of 1.
//
// The wind works only when one of its effects is a fog box: otherwise
// Update and OnStart do nothing. When one of them is a particle effect,
// changing the mode leaves the effects and the mode as they are.
//
// Level record (kind 0), after the hook's: the sound list (0 wind A, 1 wind
// B), effects A and B (references), the start, calm, gust A and gust B
// times, the wind vector (floats) and two kept 16-bit words. After it the
// mode is the start mode. No other kind reads or writes anything.
class CKHkWind : public IKHkMeca
{
public:
    static constexpr int ClassId = 73;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 12 + 16 + 12 + 4;
    static constexpr std::uint32_t ModeMask = 0x7;
    static constexpr int StartShift = 3;
    static constexpr std::uint32_t StartMask = 0x7u << StartShift;
    static constexpr std::uint32_t FlagPutOutType0 = 1u << 6;
    static constexpr int ModeCalm = 0;
    static constexpr int ModeGustA = 1;
    static constexpr int ModeGustB = 2;
    static constexpr int ModeGustBHeld = 3;
    static constexpr int ModeSilent = 4;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // 0x5196 wind B held, 0x5197 silent, 0x5198 calm, 0x5199 wind A, 0x519A
    // wind B (0); every other message 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0: registers and the sound list declares kind 0; kind 4:
    // registers. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    void UpdateBy(float a_fDt);
    // The node hidden.
    void OnStart() override;
    // Both loops at the node, the current mode set again, the timer at the
    // start time, the node shown; Deactivate stops the loops and hides it.
    void Activate() override;
    void Deactivate() override;

    // The effects' targets for mode k (A full for 1, B full for 2 and 3,
    // both 0 otherwise), their fade rates 1.0, the timer 0, the mode k;
    // nothing while one effect is a particle effect.
    void SetMode(int a_iMode);
    int GetMode() const { return int(m_u32Flags & ModeMask); }

    KV3d m_vWind{};
    float m_fStartTime = 0.0f;
    float m_fCalmTime = 0.0f;
    float m_fGustATime = 0.0f;
    float m_fGustBTime = 0.0f;
    float m_fTimer = 0.0f;
    INodeFx* m_pEffectA = nullptr;
    INodeFx* m_pEffectB = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    std::uint16_t m_u16Spare1 = 0;
    std::uint16_t m_u16Spare2 = 0;

private:
    bool HasFogBox() const;
    bool HasParticles() const;
    // The carried torch when it is inside the box: its smoke takes the
    // wind, and its first smoke switch is set.
    CKHkTorch* BlowOnTorch();
};

static_assert(CKHkWind::ClassWord == 4674u);
