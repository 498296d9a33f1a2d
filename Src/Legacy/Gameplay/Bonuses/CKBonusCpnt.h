#pragma once

#include "Legacy/Core/IKComponent.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

class CKSoundDictionaryID;
class IKTime;

// The tuning shared by the bonuses of one kind (class word 1542, abstract):
// the attraction range (a bonus is attracted by the leader when this value
// is at least their squared distance), the lifetime of bonuses spawned by
// the kind's pool (0 or less: none) and the sound list (entry 0 the collect
// sound).
//
// Reset: kinds 4-6 nothing; otherwise the component registers with the
// saving manager and, for kind 0, has its sound list declare kind 0.
class IKBonusCpnt : public IKComponent
{
public:
    static constexpr int ClassId = 24;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    // The shared head of the records: range, sound list, lifetime.
    static constexpr int HeadSize = 12;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKComponent::IsKindOf(a_uClassWord);
    }
    int DeclareSave(int a_iKind) override;
    // Nothing is saved for any kind: only the level file carries the
    // tuning. 1.
    int Save(IKFile*, int) override { return 1; }

    float m_fAttractRange = 0.0f;
    float m_fLifetime = 0.0f;
    CKSoundDictionaryID* m_pSounds = nullptr;

protected:
    // The head of the level record (kind 0): false when it is cut short or
    // the sound list names an object of another kind.
    bool LoadHead(IKFile* a_pFile);
};

// The tuning and shared animation of a bonus kind (6, 22; class word 1414):
// every bonus that uses the component takes its spin, scale and bob from one
// matrix that the pool steps once a frame.
//
// Level record (kind 0; other kinds read nothing and keep every value), 57
// bytes: attraction range, sound list, lifetime, spin frequency (turns per
// second), base height, bob amplitude, bob frequency (bobs per second), jump
// speed, attraction acceleration, attraction smoothing (0-1), attraction
// launch speed, a spare value, scale, rest height (times the scale), then
// the collect mode byte (1: an attracted bonus is collected at once). A
// record cut short fails the load.
class CKBonusCpnt : public IKBonusCpnt
{
public:
    static constexpr int ClassId = 22;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 57;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKBonusCpnt::IsKindOf(a_uClassWord);
    }
    // The animation matrix goes.
    void Clear() override { m_pAnimMatrix = nullptr; }
    int GetClassId() const override { return ClassId; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    // With T the total time: a turn about the vertical axis by frac(spin x
    // T) whole turns, every axis scaled by m_fScale, and the translation (0,
    // sin(frac(bob x T) x 2 pi) x amplitude + base height, 0); the identity
    // and orthonormal flags cleared. Nothing before the component is loaded.
    void UpdateAnimation(IKTime* a_pTime);
    // The same for a total time in seconds.
    void UpdateAnimationAt(float a_fTotalTime);
    // Scale x rest height: the height at which a falling or hopping bonus
    // counts as on its ground.
    float GetRestRadius() const { return m_fScale * m_fRestHeight; }

    // The shared matrix, made by Load (null before).
    GfxMatrix* m_pAnimMatrix = nullptr;
    float m_fSpinFreq = 0.0f;
    float m_fRestHeight = 0.0f;
    float m_fBaseHeight = 0.0f;
    float m_fBobAmp = 0.0f;
    float m_fJumpSpeed = 0.0f;
    float m_fBobFreq = 0.0f;
    float m_fScale = 1.0f;
    float m_fBonusSpare = 0.0f;
    float m_fAttractAccel = 0.0f;
    float m_fAttractLaunch = 0.0f;
    float m_fAttractSmoothing = 0.0f;
    std::uint8_t m_u8CollectMode = 0;

private:
    GfxMatrix m_oAnimMatrix{};
};

// The tuning of the wild boars (6, 25; class word 1606), which the enemies
// run as bonus-like hooks of their pool: the shared head (its sound list's
// entry 0 is the squeal), then the run's speed, its length in seconds and
// the seconds of the run during which a struck boar's volume stays off.
//
// Level record (kind 0; other kinds read nothing), 24 bytes: the head, then
// the three values. A record cut short fails the load.
class CKWildBoarCpnt : public IKBonusCpnt
{
public:
    static constexpr int ClassId = 25;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 24;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKBonusCpnt::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    float m_fRunSpeed = 0.0f;
    float m_fRunTime = 0.0f;
    float m_fVolumeOffTime = 0.0f;
};

static_assert(IKBonusCpnt::ClassWord == 1542u && CKBonusCpnt::ClassWord == 1414u && CKWildBoarCpnt::ClassWord == 1606u);
