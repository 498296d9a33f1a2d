#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CDynamicGround;
class CKSoundDictionaryID;
class IKBoundingVolume;

// A cage hanging from a rope (2, 108; class words 6914, 3458, 2 and 12): it
// sways on its own, swings on two damped springs when it is hit or a hero
// stands on it, takes a number of hits and breaks open on the last one,
// swapping its intact node for the broken one, bursting, throwing debris
// and a ring of coins. A strong hit of the active hero counts three and
// multiplies the coins. It is broken exactly when its intact node is hidden.
//
// Flag bits: 0-3 the hits it takes, 4-7 the hits left (0 broken), 8-11 the
// coins thrown on breaking, 12 hit this frame, 13 hit last frame, 14-15 the
// coin multiplier of strong hits less 1.
//
// Level record (kind 0), after the hook's: rope, intact and broken cage
// nodes, top and floor grounds, sound list (1 break, 2 hit), references;
// sway amplitude and speed, damping and stiffness intact and broken, carry
// intact and broken, hit push and a kept float; the intact and broken
// walls (references). No other kind reads or writes anything.
class CKHkHelmetCage : public IKHkMeca
{
public:
    static constexpr int ClassId = 108;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 6 * 4 + 10 * 4 + 2 * 4;
    static constexpr std::uint32_t HitsMask = 0xFu;
    static constexpr int LeftShift = 4;
    static constexpr std::uint32_t LeftMask = 0xFu << LeftShift;
    static constexpr int CoinsShift = 8;
    static constexpr std::uint32_t CoinsMask = 0xFu << CoinsShift;
    static constexpr std::uint32_t FlagHitNow = 1u << 12;
    static constexpr std::uint32_t FlagHitBefore = 1u << 13;
    static constexpr int MultiplierShift = 14;
    // Told to the heroes' group when the active hero attacks it.
    static constexpr int MessageAttacked = 0x0907;
    // The camera service's class word: its volumes never hit the cage.
    static constexpr std::uint32_t CameraServiceWord = 193;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // Contacts (0x0300 pairs, 0x0301 projectile contacts) hit it; 0x0906
    // answers {position, broken flag} (four floats); 0x5196 breaks it. 0 for
    // those, 1 for any other message.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0: registers; the sound list and both walls declare kind 0. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    void UpdateBy(float a_fDt);
    void OnStart() override;
    void Activate() override;
    void Deactivate() override;

    // A hit of the partner volume on one of the cage's walls. The heroes'
    // answer to the attack may destroy the cage: false then (nothing more
    // of the hit is done).
    [[nodiscard]] bool Hit(IKBoundingVolume* a_pWall, IKBoundingVolume* a_pPartner);
    // Broken with a number of coins (one with bit 7 takes bits 8-11).
    void Break(std::uint32_t a_uCoins);

    bool IsBroken() const;
    int GetHitsLeft() const { return int((m_u32Flags & LeftMask) >> LeftShift); }
    CSGLeaf* VisibleCage() const { return IsBroken() ? m_pBrokenCage : m_pCage; }
    IKBoundingVolume* CurrentWall() const { return IsBroken() ? m_pBrokenWall : m_pWall; }

    float m_fSwaySpeed = 0.0f;
    float m_fSwayAmplitude = 0.0f;
    float m_fSwayPhase = 0.0f;
    float m_fRestX = 0.0f;
    float m_fAngleX = 0.0f;
    float m_fSpeedX = 0.0f;
    float m_fRestZ = 0.0f;
    float m_fAngleZ = 0.0f;
    float m_fSpeedZ = 0.0f;
    float m_fStiffness = 0.0f;
    float m_fStiffnessBroken = 0.0f;
    float m_fDamping = 0.0f;
    float m_fDampingBroken = 0.0f;
    float m_fCarry = 0.0f;
    float m_fCarryBroken = 0.0f;
    float m_fHitPush = 0.0f;
    float m_fKept = 0.0f;
    CSGLeaf* m_pRope = nullptr;
    CSGLeaf* m_pCage = nullptr;
    CSGLeaf* m_pBrokenCage = nullptr;
    CDynamicGround* m_pTopGround = nullptr;
    CDynamicGround* m_pFloorGround = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    IKBoundingVolume* m_pWall = nullptr;
    IKBoundingVolume* m_pBrokenWall = nullptr;
    // The time step of the last update: bumps between updates use it.
    float m_fFrameTime = 0.0f;

private:
    void SetHitsLeft(std::uint32_t a_uLeft) { m_u32Flags = (m_u32Flags & ~LeftMask) | ((a_uLeft & 0xFu) << LeftShift); }
    void SwitchWall(IKBoundingVolume* a_pWall, bool a_bOn);
    void ShowAngles();
};

static_assert(CKHkHelmetCage::ClassWord == 6914u);
