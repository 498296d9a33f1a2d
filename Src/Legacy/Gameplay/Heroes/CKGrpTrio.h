#pragma once

#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"

#include <cstdint>

class CKInputDico;

// The heroes' group (4, 12; class words 772, 3332 for the trio base, 3140,
// 382, 4 and 12) in its least form, until the heroes come: its answers are
// set by hand (tests, tools), and every message it receives is recorded
// (KCallRecord) as "Trio.OnMessage(<message in hex>)" and answered with
// m_iMessageAnswer, but for 0x0B00 and 0x0B01 with a word given, which
// write the ground under the leader or the companion into it (0). Its level
// record is the group record.
class CKGrpTrio : public IKGrpLeader
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(4, 12);
    static constexpr std::uint32_t TrioClassWord = KMakeClassWord(4, 52);
    static constexpr int HeroCount = 3;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || a_uClassWord == TrioClassWord || IKGrpLeader::IsKindOf(a_uClassWord);
    }
    void Clear() override { ClearGroup(); }
    int GetClassId() const override { return 12; }
    int GetParentClassId() const override { return 1; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kinds 0-3 register the group with the saving manager; then the base
    // declaration. 1.
    int DeclareSave(int a_iKind) override;
    // Kind 0: the group record. 1; 0 when it is damaged.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    IKHook* GetLeader() override { return GetActiveHero(); }
    CSGLeaf* GetLeaderNode() override { return m_pLeaderNode; }
    const KV3d& GetLeaderPosition() override { return m_vLeaderPosition; }
    const KV3d& GetLeaderForward() override { return m_vLeaderForward; }
    IKBaseClass* GetLeaderGround() override { return m_pLeaderGround; }
    bool IsLeaderInAction() override { return m_bLeaderInAction; }
    float GetLeaderStrength() override { return m_fLeaderStrength; }
    float GetLeaderSpeed() override { return m_fLeaderSpeed; }

    // The trio's own questions.
    IKHook* GetActiveHero() const { return HeroAt(m_iActiveHero); }
    // The second hero index.
    IKHook* GetCompanion() const { return HeroAt(m_iCompanion); }
    IKBaseClass* GetHeldObject() const { return m_pHeldObject; }
    // The object the first hero holds (null: none); the power number of
    // what it holds is bits 2-4 of m_u8FirstHeroHeldPower.
    IKBaseClass* GetFirstHeroHeldObject() const { return m_pFirstHeroHeld; }
    int GetFirstHeroHeldPower() const { return m_pFirstHeroHeld ? (m_u8FirstHeroHeldPower >> 2) & 7 : 0; }
    bool IsFirstHeroActive() const { return m_iActiveHero == 0; }
    // 0, 1 or 2; 3 for a hook that is not one of the heroes (and for null).
    int GetHeroIndex(const IKHook* a_pHook) const;
    // The scene node of hero 0, 1 or 2 (null for another index or a hero
    // without one).
    CSGLeaf* GetHeroNode(int a_iHero) const
    {
        const IKHook* pHero = HeroAt(a_iHero);
        return pHero ? pHero->m_pNode : nullptr;
    }
    // How the group classes an object: 1 one of the heroes, 3 an enemy
    // (one of the near enemies, or an enemy hook), 0 anything else.
    int RelationOf(const IKBaseClass* a_pObject) const;
    IKBaseClass* GetCompanionGround() const { return m_pCompanionGround; }
    const KV3d& GetCompanionPosition() const { return m_vCompanionPosition; }
    // The grounds the active hero and the companion count as carried by.
    IKBaseClass* GetCarrierGround() const { return m_pCarrierGround; }
    IKBaseClass* GetCompanionCarrierGround() const { return m_pCompanionCarrierGround; }

    IKHook* m_apHeroes[HeroCount] = {};
    int m_iActiveHero = 0;
    int m_iCompanion = 1;
    CSGLeaf* m_pLeaderNode = nullptr;
    KV3d m_vLeaderPosition{};
    KV3d m_vLeaderForward{};
    KV3d m_vCompanionPosition{};
    IKBaseClass* m_pLeaderGround = nullptr;
    IKBaseClass* m_pCompanionGround = nullptr;
    IKBaseClass* m_pCarrierGround = nullptr;
    IKBaseClass* m_pCompanionCarrierGround = nullptr;
    IKBaseClass* m_pHeldObject = nullptr;
    IKBaseClass* m_pFirstHeroHeld = nullptr;
    std::uint8_t m_u8FirstHeroHeldPower = 0;
    bool m_bLeaderInAction = false;
    float m_fLeaderStrength = 0.0f;
    float m_fLeaderSpeed = 0.0f;
    int m_iMessageAnswer = 1;
    // Bit 6 of the group flags: a fight is in progress.
    bool IsInFight() const { return (m_uGroupFlags & (1u << 6)) != 0; }
    std::uint32_t m_uGroupFlags = 0;
    // The camera's position and the control direction (cos h, 0, sin h) of
    // the frame, and whether the followers keep their wide formation.
    KV3d m_v3CameraPos{};
    KV3d m_v3ControlDir{};
    // Where the followers gather round the leader.
    KV3d m_vGatheringPoint{};
    // What the leader is offered this frame: the two interaction queries'
    // answers and the interaction kind, a push-pull block (bit 0 it may be
    // pushed, bit 1 pulled; 0 none), an object to take, and whether a
    // special action is offered here at all.
    bool m_abInteraction[2] = {};
    std::uint8_t m_u8InteractionKind = 0;
    std::uint8_t m_u8PushPull = 0;
    bool m_bObjectOffered = false;
    bool m_bSpecialActionHere = false;
    // The enemies near the heroes this frame (the first m_u8NearCount).
    static constexpr int NearEnemies = 50;
    IKHook* m_apNearEnemies[NearEnemies] = {};
    std::uint8_t m_u8NearCount = 0;
    bool m_bWideFormation = false;
    // What the group announces to the leader for its punch press: a torch
    // to take, a vehicle (kind bit 10 a boat, bit 11 a ballista, both the
    // parkour stele) and the object offered to take.
    IKHook* m_pTorch = nullptr;
    IKHook* m_pVehicle = nullptr;
    std::uint32_t m_uVehicleKind = 0;
    IKHook* m_pOfferedObject = nullptr;
    // The reference position a held enemy is let go against, and the points
    // the heroes' fights hand the group: the last swing point and the last
    // slam (counted, so that each hand-off shows).
    KV3d m_vReferencePosition{};
    KV3d m_vSwingPoint{};
    KV3d m_vSlamPoint{};
    int m_iSwingPoints = 0;
    int m_iSlamPoints = 0;
    void TakeSwingPoint(const KV3d& a_rPoint)
    {
        m_vSwingPoint = a_rPoint;
        ++m_iSwingPoints;
    }
    void TakeSlamPoint(const KV3d& a_rPoint)
    {
        m_vSlamPoint = a_rPoint;
        ++m_iSlamPoints;
    }
    // The whirl attack's tuning (m_afFollowTuning by entry: 0 spin time, 1
    // whirl time, 2 radius, 3 choice range, 4 hit range, 5 pull, 6 circling
    // rate, 7 aura growth, 8 meeting distance, 9 early flash lead, 10 spin
    // rate), the camera shake and screen filter values, the action flash's
    // time, the level events raised at its start and end, the aura's
    // scale, rate and target, the whirl bit (bit 1) of the spare object's
    // flags and the effect flags (bit 5 the whirl's).
    float m_afFollowTuning[11] = {};
    float m_afShakeAlt[3] = {};
    float m_afFilterAlt[3] = {};
    float m_afSpare3[1] = {};
    std::uint16_t m_u16FollowEventA = 0xFFFF;
    std::uint16_t m_u16FollowEventB = 0xFFFF;
    float m_fAuraScale = 0.0f;
    float m_fAuraRate = 0.0f;
    float m_fAuraTarget = 0.0f;
    std::uint8_t m_u8Spare2Flags = 0;
    std::uint32_t m_uFxFlags = 0;
    // The whirl's effects, which the group shows (the aura pairs by hero
    // index, the action flash, the two lightning strikes, the screen
    // filter, the heroes' own whirl effects). The least form records each
    // as "Trio.WhirlFx(<effect>,<hero>)" and answers that no effect runs.
    enum class EWhirlFx : std::uint8_t
    {
        HeroFxOn,      // the hero's effects attached to it and on
        GroupFxOn,     // the hero's effects attached to the group and on
        FxOff,         // the hero's effects off
        HideAura,
        ShowAura,
        UpdateAura,    // at the point, turned by the value
        UpdateAuraForced,
        PlaceFx,       // halfway to the camera, turned by the value
        StartFlash,    // the value: its time
        ReleaseFlash,
        PlaceImpact,
        StartLightning, // the value: its duration
        StrikeA,       // the value: the draw; at the point
        StrikeB,
        StretchA,      // between the point and the second point
        ReleaseA,
        ReleaseB,
        FilterWhirl,
        FilterRestore,
        FilterPowerUp,
        ClearInterfaceFlag,
    };
    virtual void WhirlFx(EWhirlFx a_eFx, int a_iHero, float a_fValue, const KV3d& a_rPoint, const KV3d& a_rSecond);
    // Whether the action flash, strike A or strike B runs (least form: no).
    virtual bool IsWhirlFxRunning(EWhirlFx a_eFx) const;
    // An enemy group hit by a whirl is handed the point its enemies
    // scatter to (least form: recorded as "Trio.Scatter").
    virtual void ScatterEnemies(IKBaseClass* a_pEnemyGroup, const KV3d& a_rPoint);
    // The player's input block: the slots of the heroes' input map, read
    // through the map's input module (null: no input).
    const CKInputDico* m_pInputBlock = nullptr;

private:
    IKHook* HeroAt(int a_iIndex) const
    {
        return a_iIndex >= 0 && a_iIndex < HeroCount ? m_apHeroes[a_iIndex] : nullptr;
    }
};
