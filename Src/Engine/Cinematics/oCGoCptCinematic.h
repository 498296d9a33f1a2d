#pragma once

#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/World/GameObjects/oITransformedGoCpt.h"

struct oSTime;

// What a cinematic component saves and restores: the player's play state
// (playing, looping, held, time) and whether the cinematic has ever played.
struct oSCinematicPlayRecord : oSCinematicPlayState
{
    bool m_bHasEverPlayed = false;
};

// The game-object component that owns a cinematic and plays it in its
// owner's scene (class 0x1671C44, version 1.7, "Cinematic component"): it
// registers the blocs with its owner, keeps the cinematic's placement on the
// owner's transform, starts it at game start when asked, and advances it
// once a frame from the scene's cinematic step (priority 10, shared by every
// cinematic component of the scene, made on first use and removed when its
// last member leaves). Scripts and blocs start, loop, hold, pause and stop
// it; the play state goes into the owner's saved state.
//
// Stored form (no keys): the component's part (before 1.6 the plain
// component's, from 1.6 the transformed component's); from 1.1 the
// cinematic as an embedded object; from 1.2 play on start; from 1.3 loop
// on start; from 1.4 play only once (earlier files take play on start);
// from 1.5 save play state.
class oCGoCptCinematic : public oITransformedGoCpt
{
    oMETA_CLASS_DECLARE(oCGoCptCinematic);

public:
    static constexpr std::uint32_t ClassId = 0x1671C44;
    static constexpr std::uint16_t VersionMinor = 7;
    static constexpr std::int32_t UpdatePriority = 10;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCptCinematic();
    oCGoCptCinematic(const oCGoCptCinematic&) = delete;
    oCGoCptCinematic& operator=(const oCGoCptCinematic&) = delete;
    // Out of the step; the blocs are neither stopped nor unregistered (the
    // owner's stop and unregistration do that).
    ~oCGoCptCinematic() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    // The component's registration; with the owner's scene the cinematic
    // takes its scene, level and world placement, and the blocs register
    // (once).
    void GameRegister() override;
    void OnPostGameRegister() override;
    // The blocs unregister (running ones are stopped first), then the
    // component's part.
    void GameUnregister() override;
    // The cinematic's own check, then at level 2 a warning when save play
    // state or play only once is set on an owner that is not saved.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    // Started; has ever played cleared; a play with loop on start when play
    // on start is set.
    void GameStart() override;
    // Stop, has ever played cleared, not started.
    void GameStop() override;
    void OnOwnerTransformChanged(std::uint32_t a_uFlags, bool a_bLocal) override;

    // Plays from 0 unless already playing, already played under play only
    // once, or refused by the scene; then joins the step.
    void Play(bool a_bLoop, bool a_bAdvanceNow);
    // Out of the step when playing; then the player is reset (running blocs
    // stopped, time 0; the loop flag stays). False when a bloc's stop
    // destroyed the component: the caller touches nothing then.
    [[nodiscard]] bool Stop();
    // The step's member: one advance by the frame delta (0 while held), then
    // out of the step once the player no longer plays. At most one advance
    // in a run of the scene's scheduler: a component that left the step and
    // joined it again during the run is met again by it, and only leaves
    // it then when it no longer plays.
    void UpdateStep(const oSTime& a_rTime);
    void SaveState(oSCinematicPlayRecord& a_rOut) const;
    void RestoreState(const oSCinematicPlayRecord& a_rRecord);

    bool IsPlaying() const { return m_oCinematic.GetPlayer().IsPlaying(); }
    float GetPlayTime() const { return m_oCinematic.GetPlayer().GetTime(); }
    float GetDuration() const { return m_oCinematic.GetDuration(); }
    bool HasEverPlayed() const { return m_bHasEverPlayed; }
    bool IsInUpdateStep() const { return m_bInUpdateStep; }
    // The previous hold flag.
    bool Stick();
    bool Unstick();
    // Playing cleared, no bloc stopped: the step drops the component at its
    // next run.
    void Pause();

    oCCinematic m_oCinematic;
    bool m_bPlayOnStart = false;
    bool m_bPlayOnlyOnce = false;
    bool m_bLoopOnStart = false;
    bool m_bSavePlayState = false;

private:
    void JoinStep();
    void LeaveStep();
    void Place(bool a_bLocal);

    bool m_bHasEverPlayed = false;
    bool m_bInUpdateStep = false;
    // The scheduler run of the last advance from the step.
    bool m_bAdvancedInRun = false;
    std::uint32_t m_uAdvancedRun = 0;
};
