#pragma once

#include "Legacy/Cinematics/CKStateTable.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"

#include <cstdint>

class IKHkTrio;

// The life of a hero hook (abstract, 3, 16; class word 1027): the frame of
// the hero, once a legacy frame, through a table of ten states, one per
// control mode 0-9, whose handlers are the concrete lives' ModeState0-9
// (phase 0 update answering the state to be in, 1 enter with the state
// left, 2 leave with the state entered next). Modes 10-15 have no state:
// the table keeps its current one while the hook is in them.
//
// Record (kind 0): the hook life's (the hook, the next life, the flags).
class IKHkTrioLife : public IKHookLife
{
public:
    static constexpr int ClassId = 16;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int ModeCount = 10;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    // Empties the state table (owner none, no entries, current none).
    void Clear() override;
    int GetGroupClassId() const override { return 12; }
    // Registers the life, then the hook declares the same kind (kinds 4-6:
    // the hook only). 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKHookLife::Load(a_pFile, a_iKind); }
    // For a life driving its hero: the restart, the first animation at once,
    // the shadow.
    void Start() override;
    // For a life driving its hero: re-rooted, the table built, the hero's
    // start.
    void Restart() override;
    // StopHero, and the hero's shadow taken out.
    void Stop() override;
    void Pause() override {}
    // Misc bit 10 (resumed this frame).
    void Resume() override;
    void Update(IKTime* a_pTime) override { (void)a_pTime; }

    // The ten entries once (later calls only set the current state to
    // none).
    void BuildStateTable();
    // Ends a whirl or a held fight move, puts the node back under the scene
    // root (taking the pose from it), nothing attached or held.
    void StopHero();
    // What a cinematic calls when it takes the hero: a whirl left for fight
    // state 0, a held fight move ended, the node placed.
    virtual void CancelActions();
    // When it gives the hero back: the pose from the node, a follower's path
    // cell, the air state 0.
    virtual void SyncFromNode();

    virtual int ModeState0(int a_iPhase, int a_iValue) = 0;
    virtual int ModeState1(int a_iPhase, int a_iValue) = 0;
    virtual int ModeState2(int a_iPhase, int a_iValue) = 0;
    virtual int ModeState3(int a_iPhase, int a_iValue) = 0;
    virtual int ModeState4(int a_iPhase, int a_iValue) = 0;
    virtual int ModeState5(int a_iPhase, int a_iValue) = 0;
    virtual int ModeState6(int a_iPhase, int a_iValue) = 0;
    virtual int ModeState7(int a_iPhase, int a_iValue) = 0;
    virtual int ModeState8(int a_iPhase, int a_iValue) = 0;
    virtual int ModeState9(int a_iPhase, int a_iValue) = 0;

    IKHkTrio* GetHero() const;
    // Whether the hook is the hero this life is made for: the mode handlers
    // of a life whose record names another hook (or none) answer the state
    // they are given and do nothing.
    virtual bool DrivesItsHero() const = 0;

    CKStateTable m_oLifeStates;

protected:
    // One legacy frame: the pre-update; for a hero taking part, the state of
    // its control mode (none changed in modes 10-15) and its handler, then
    // the post-update.
    void RunFrame(IKTime* a_pTime);
    // The steps the lives share (phase 0 update, 1 enter, 2 leave; each
    // answers the state to be in). On foot as leader (mode 0) or follower
    // (mode 1), in deep water as leader (8) or follower (9; a_bAlways: the
    // swim runs even when the mode changed during the frame).
    int LeaderOnFoot(int a_iPhase, int a_iValue);
    int FollowerOnFoot(int a_iPhase, int a_iValue);
    int LeaderSwimming(int a_iPhase, int a_iValue);
    int FollowerSwimming(int a_iPhase, int a_iValue, bool a_bAlways);
    // The fight state left (next none), the fight phase 0.
    void LeaveFight();
    // The seat the group's vehicle names for message a_iMessage: the hero
    // attaches to it; without an answer it stays where it stands.
    void AttachToVehicle(int a_iMessage);
    // The frame tail: the animation table, the props (a_bProps: not in deep
    // water), the effects, the previous-frame copies, the trails, the
    // sounds.
    void FrameTail(bool a_bProps = true);
    // Air bits 14-16: the class of the target speed among the follow speeds.
    void UpdateTargetSpeedClass();
    // The hero's restart: re-rooted, the table built, the hero's start.
    void RestartHero();
    // Start: the restart, the first animation at once, the shadow.
    void StartHero();
};
