#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class IKBaseGroup;
class INodeFx;

// A parkour stele (2, 214; class words 13698, 3458, 2 and 12): a timed
// challenge offered to the heroes. While the leader stands within 2.5 of a
// stele that is switched on, it announces itself to the heroes (0x0C11);
// 0x0996 starts its challenge, 0x0997 its countdown (the game layer's start
// banner sends it when it closes, and a starting stele waits for it; without
// a banner the countdown starts with the challenge). Mode 0 (collect): the
// bonus beacons of kinds 17 and 18 within the bonus radius of the start
// point are revealed and counted and must all be taken within the time
// limit. Mode 1 (time attack): the leader must reach the end point within
// 600 s; beaten enemies and broken crates freeze the clock; the last three
// crate components of the mechanism component are enabled for the run and
// the squads are reset. In both the leader must stay within the horizontal
// area radius of the start point. A success is judged against the best
// time and three medal times; the best time is saved (kind 4).
//
// At most one challenge runs: the running stele is the active stele, the
// one within the leader's reach the nearby stele (process-wide; both are
// forgotten when their stele goes).
//
// Flag bits (m_u32Flags): 0 the level's "starts switched off", 1 switched
// off. States (m_iState): 0 idle, 1 starting, 2 countdown, 3 running.
// Results: 0 aborted, 1 out of time, 2 left the area, 3 success.
//
// Level record (kind 0), after the hook's: a version word, the start
// offset, time limit, bonus radius, area radius (u16), end offset, mode,
// end and start events (u16), the start and end effects (references),
// needs Torvik, needs Grumbo, bronze, silver and gold times, stele index.
// Save kinds 4-6 write a version word 1; kind 4 then the best time and the
// switched-off byte (and the medal goes to the progression). Loading kind 4
// reads them back; a best time that is neither -1 nor a finite time at or
// above 0 reads as -1.
class CKHkParkourSteleTorvik : public IKHkMeca
{
public:
    static constexpr int ClassId = 214;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 2 + 12 + 4 + 4 + 2 + 12 + 1 + 2 + 2 + 4 + 4 + 1 + 1 + 4 + 4 + 4 + 1;
    static constexpr std::uint32_t FlagStartsOff = 1u << 0;
    static constexpr std::uint32_t FlagSwitchedOff = 1u << 1;
    static constexpr int StateIdle = 0;
    static constexpr int StateStarting = 1;
    static constexpr int StateCountdown = 2;
    static constexpr int StateRunning = 3;
    static constexpr int ResultAborted = 0;
    static constexpr int ResultOutOfTime = 1;
    static constexpr int ResultLeftArea = 2;
    static constexpr int ResultSuccess = 3;
    static constexpr std::uint8_t ModeCollect = 0;
    static constexpr std::uint8_t ModeTimeAttack = 1;
    static constexpr int MessageStart = 0x0996;
    static constexpr int MessageCountdown = 0x0997;
    static constexpr int MessageAnnounce = 0x0C11;
    static constexpr float ReachSquared = 6.25f;
    static constexpr float EndReachSquared = 4.0f;
    static constexpr float TimeAttackLimit = 600.0f;
    static constexpr std::uint8_t CollectKindA = 17;
    static constexpr std::uint8_t CollectKindB = 18;
    // The crate components a time attack enables (the last three of the
    // mechanism component's five).
    static constexpr int FirstChallengeCrateCpnt = 2;
    static constexpr int GoldMarginAchievement = 16;

    CKHkParkourSteleTorvik() = default;
    ~CKHkParkourSteleTorvik() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    // The stele's release: the active and nearby pointers forgotten when
    // they hold it.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // 0x090A switches a switched-off stele on; 0x090D-0x091B switch it
    // off; 0x0996 and 0x0997 (switched on only). A switched-off stele
    // answers every other message 0 and does nothing; a switched-on one 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kinds 0 and 4-6 register the stele. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    int Prepare(int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    void OnStart() override;
    void OnPause() override { m_bPaused = 1; }
    void OnResume() override { m_bPaused = 0; }
    void OnStop() override;

    void SwitchOn();
    void SwitchOff();
    bool IsSwitchedOff() const { return (m_u32Flags & FlagSwitchedOff) != 0; }
    void StartChallenge();
    void RunChallenge(float a_fDelta);
    void FinishChallenge(int a_iResult, bool a_bKeepLeader);
    void StartCollect();
    void StartTimeAttack();
    void EndTimeAttack();
    // Bonus beacons of a kind around a point: every beacon of each set up
    // to the first one farther (horizontally) than the radius revealed and
    // counted, or withheld; or every beacon of the kind withheld.
    void RevealBonusBeacons(std::uint8_t a_uKind, const KV3d& a_rPoint, float a_fRadius);
    void WithholdBonusBeaconsNear(std::uint8_t a_uKind, const KV3d& a_rPoint, float a_fRadius);
    void WithholdBonusBeacons(std::uint8_t a_uKind);

    KV3d GetStartPoint() const;
    KV3d GetEndPoint() const;
    // The medal of a best time: 3 at or below gold, 2 silver, 1 bronze, else
    // 0 (and 0 for -1).
    int MedalOf(float a_fTime) const;
    static int GetMedal(const CKHkParkourSteleTorvik* a_pStele);

    // The process-wide operations (nothing without an active stele).
    static void AddBonusTotal();
    static void AddBonusTaken();
    static void AddFreezeTime(float a_fSeconds);
    static CKHkParkourSteleTorvik* GetActiveStele() { return s_pActiveStele; }
    static CKHkParkourSteleTorvik* GetNearbyStele() { return s_pNearbyStele; }
    // Another active stele is finished (aborted) before this one is taken.
    static void SetActiveStele(CKHkParkourSteleTorvik* a_pStele);
    static void ClearActiveStele(const CKHkParkourSteleTorvik* a_pStele);
    static void SetNearbyStele(CKHkParkourSteleTorvik* a_pStele) { s_pNearbyStele = a_pStele; }
    static void ClearNearbyStele(const CKHkParkourSteleTorvik* a_pStele);

    float m_fBonusRadius = 15.0f;
    KV3d m_v3StartOffset{};
    KV3d m_v3EndOffset{};
    float m_fTimeLimit = 120.0f;
    std::uint16_t m_u16AreaRadius = 30;
    float m_fGoldTime = 0.0f;
    float m_fSilverTime = 0.0f;
    float m_fBronzeTime = 0.0f;
    std::uint16_t m_u16StartEvent = 0xFFFF;
    std::uint16_t m_u16EndEvent = 0xFFFF;
    std::uint8_t m_bNeedsTorvik = 0;
    std::uint8_t m_bNeedsGrumbo = 0;
    std::uint8_t m_u8SteleIndex = 0;
    std::int32_t m_iState = StateIdle;
    std::int32_t m_iPrevMedal = 0;
    std::int32_t m_iMedal = 0;
    float m_fPrevBest = -1.0f;
    float m_fLastTime = -1.0f;
    std::uint8_t m_u8Mode = ModeCollect;
    std::uint8_t m_bPaused = 0;
    float m_fElapsed = 0.0f;
    float m_fFreeze = 0.0f;
    float m_fFreezeGranted = 0.0f;
    float m_fCountdown = 0.0f;
    float m_fCountdownLength = 4.0f;
    std::uint8_t m_u8BonusTotal = 0;
    std::uint8_t m_u8BonusTaken = 0;
    INodeFx* m_pStartFx = nullptr;
    INodeFx* m_pEndFx = nullptr;
    std::uint8_t m_bLeaderSwitched = 0;
    float m_fBestTime = -1.0f;

private:
    void CheckProximity();
    void EndHud(int a_iResult) const;
    void ResetRun();
    void BonusBeaconWalk(std::uint8_t a_uKind, const KV3d& a_rPoint, float a_fRadius, bool a_bReveal);
    // The time-attack crate components disabled (bit 5 set) or enabled.
    static void SwitchChallengeCrates(bool a_bEnabled);
    static bool HasMechanismComponent();
    static void TellHeroes(int a_iMessage);

    static CKHkParkourSteleTorvik* s_pNearbyStele;
    static CKHkParkourSteleTorvik* s_pActiveStele;
};

// The squads of the enemy group set for a time attack (on) or back: each
// squad's pending start is whether it differs from its start byte; a squad
// with a start byte is restarted and its two event bits cleared; a pending
// one releases its members.
void KSetSquadsForChallenge(bool a_bOn);
// The same on the squads under a given enemy group: a restart or a
// deactivation that lets squads or the group go is met (squads that went
// are passed over, a group that went ends the walk).
void KSetSquadsForChallenge(IKBaseGroup& a_rEnemyGroup, bool a_bOn);

static_assert(CKHkParkourSteleTorvik::ClassWord == 13698u);
