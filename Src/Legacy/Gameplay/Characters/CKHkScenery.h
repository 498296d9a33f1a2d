#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"

#include <cstdint>

// The level's backdrop (2, 209; class words 13378, 2 and 12): a far model
// scaled by the camera's far distance that follows the camera by the follow
// factor: each frame its node's frame becomes the far distance times the
// identity, placed at camera - camera x (follow x far).
//
// Level record: the hook's, then, when the record still holds it (its end
// offset leaves room), the follow factor (f32); 1 otherwise. Save writes
// nothing.
class CKHkBackGround : public IKHook
{
public:
    static constexpr int ClassId = 209;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(2, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // Registers the hook as itself and its source, for every kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    // The life's Start: every geometry of the node keeps render mode 0.
    void LockRenderMode();
    // The life's Update: follows the renderer's current camera.
    void FollowCamera();

    float m_fFollow = 1.0f;
    KV3d m_v3Camera;
    KV3d m_v3Scaled;
    KV3d m_v3Offset;
    float m_fFraction = 0.0f;
    float m_fFar = 0.0f;
};

class CKHkBackGroundLife : public IKHookLife
{
public:
    static constexpr int ClassId = 132;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(3, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // Registers the life for every kind, then the hook.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKHookLife::Load(a_pFile, a_iKind); }
    void Start() override;
    void Restart() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;
    int GetGroupClassId() const override { return 59; }

    CKHkBackGround* BackGround() const;
};

// The level's sky (2, 163; class words 10434, 2 and 12): its life ramps the
// renderer's background colour, the renderer's second colour and the sky
// effect of its node (colour and intensity). Its record is the hook's; it
// saves nothing.
class CKHkSky : public IKHook
{
public:
    static constexpr int ClassId = 163;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(2, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // Kind 0 registers the hook as itself and its source. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKHook::Load(a_pFile, a_iKind); }
    int Prepare(int) override { return 1; }
};

// The sky's life (3, 112; class words 7171, 3, 766, 1022, 12). Record (kind
// 0): the life's, then colour A (the renderer's) and colour B (the sky
// effect's), four 8-bit channels each, least significant first. Other kinds
// read nothing (a sky life saves nothing). Its ramps start on these colours
// at Load, Start and Restart; while its flag bit 2 is set each frame moves
// the colours towards their targets and the intensity towards its target.
class CKHkSkyLife : public IKHookLife
{
public:
    static constexpr int ClassId = 112;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(3, ClassId);
    static constexpr std::uint32_t FlagRuns = 0x4;
    static constexpr int RecordSize = 8;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // The hook first; kind 0 registers the life.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Start() override;
    void Restart() override;
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;
    int GetGroupClassId() const override { return 59; }

    // Targets of the ramps (the sky's own operations set none after Start).
    void SetTargets(std::uint32_t a_uColourA, std::uint32_t a_uColourB, float a_fValue);

    float m_fValueTarget = 1.0f;
    float m_fValueRate = 1.0f;
    float m_fValue = 1.0f;
    CKColourFader m_oRampA{0, 0, 1.0f, 0.0f};
    CKColourFader m_oRampB{0, 0, 1.0f, 0.0f};
    std::uint32_t m_u32ColourA = 0;
    std::uint32_t m_u32ColourB = 0;

private:
    void ResetRamps();
};
