#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Scene/Shadows/CKShadowSpot.h"

#include <cstdint>

class CAnimationDictionary;
class CKShadowCpnt;
class IKBoundingVolume;

// A decorative character of a level (2, 97; class words 6210, 2 and 12):
// it plays the first animation of its list, may carry a ground shadow and a
// collision volume, and may wander in a box, steering towards random
// points. It wakes when its sector is activated (0x1202 with its sector)
// and sleeps when it goes (0x1203); it is updated only while awake and only
// does its work while seen.
//
// Flag bits (the hook's): 0 shadow, 1 collision volume, 2 wanders, 3 awake
// (run time).
//
// Level record (kind 0) after the hook's, 145 bytes: one run of three
// references (animation list, shadow component, collision volume), the
// placement matrix (16 f32: right, up, at and position rows with their
// fourth words), the wander box's centre and half extents, the steering
// record (wanted and current direction, turn rate), the arrival tolerance,
// the speed, the pull towards the target, the least accepted turn dot
// product and the sector (u8). Save writes nothing.
class CKHkAnimatedCharacter : public IKHook
{
public:
    static constexpr int ClassId = 97;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(2, ClassId);
    static constexpr int RecordSize = 145;
    static constexpr std::uint32_t FlagShadow = 0x1;
    static constexpr std::uint32_t FlagCollision = 0x2;
    static constexpr std::uint32_t FlagWanders = 0x4;
    static constexpr std::uint32_t FlagAwake = 0x8;
    // A new target whose direction turns too far is drawn again at most
    // this many times.
    static constexpr int TargetRedraws = 8;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // 0x1202 and 0x1203 with the sector (0; other messages 1).
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    // 1; 0 for a record cut short or a reference of another kind. Every
    // kind clears the shadow state.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The placement becomes the new node's local matrix.
    void OnNodeChanged(CSGLeaf* a_pNewNode) override;
    // The character's shadow record, m_oShadow.
    CKGroundContact* GetGroundContact() override { return &m_oShadow; }

    // Waking: the first animation, the shadow, the steering from the node
    // and the placement back on the node. Nothing while the life is frozen.
    void WakeUp();
    // Bit 0 := a_uOn; off takes the shadow's slot back.
    void SetShadowEnabled(std::uint8_t a_uOn);
    // One frame (the life's Update).
    void UpdateCharacter(IKTime* a_pTime);
    // The first animation of the list on the node, without blending.
    void PlayFirstAnimation();
    bool IsAwake() const { return (m_u32Flags & FlagAwake) != 0; }
    // The wander box's sphere against the current view's planes.
    bool IsZoneInView() const;

    CAnimationDictionary* m_pAnimations = nullptr;
    CKShadowCpnt* m_pShadow = nullptr;
    IKBoundingVolume* m_pCollision = nullptr;
    GfxMatrix m_oPlacement{};
    // Where the shadow lies; its registered byte is the shadow state (1
    // while the shadow service holds a slot for it).
    KSShadowRequest m_oShadow;
    KV3d m_v3ZoneCentre;
    KV3d m_v3ZoneHalfSize;
    // Target: the wanted direction; current: the current one; speed: the
    // turn rate.
    KPointMover m_oSteering;
    KV3d m_v3Position;
    KV3d m_v3ToTarget;
    KV3d m_v3Target;
    float m_fArriveTolerance = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fPull = 0.0f;
    float m_fMinTurnDot = 0.0f;
    std::uint8_t m_u8Sector = 0;

private:
    void ProbeShadow();
    void AskShadow();
    void DropShadow();
    void SetCollision(bool a_bOn);
    void Wander(float a_fStep);
    KV3d DrawTarget() const;
};

// The life of an animated character (3, 99): Start plays the first
// animation for sector 0 and leaves the character asleep; Update runs the
// character; the level's thaw plays the first animation again while it is
// awake. Its lives belong to the storage group.
class CKHkAnimatedCharacterLife : public IKHookLife
{
public:
    static constexpr int ClassId = 99;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(3, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // The hook first; kind 0 registers the life.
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
    void OnThaw() override;

    CKHkAnimatedCharacter* Character() const;
};
