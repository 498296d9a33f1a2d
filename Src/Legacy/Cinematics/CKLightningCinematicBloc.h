#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"
#include "Legacy/Scene/Effects/CKLightningObjectNodeFx.h"

#include <cstdint>

class IKFx;

// Strikes lightning between two points (8, 27; class words 1736, 2056,
// 2124, 12): at its start it takes a free lightning effect of the effect
// service, bound to the bloc's own description (m_oRecord), and launches
// it. A single strike ends the bloc when it has finished; with FlagRepeat
// a finished strike is followed by a new one until the duration has run
// out, when a strike still running is killed. No free effect ends the bloc
// (at its start, or when a repeat cannot be taken). Every strike starts at
// a random time of its animation and runs between the two points; the
// colour is read but never applied (the bolt keeps its own).
//
// Its own fields (kind 0; 49 bytes): the start and end points (three
// floats each), the strike time, width and length scale (floats), the
// random-start switch (1 byte; bit 0 the description's flag 0x1), the
// animation speed (float), the colour (32 bits, red in the lowest byte),
// the duration (float). Saved: the base record only.
class CKLightningCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 27;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);
    static constexpr std::uint32_t FlagRepeat = 0x800;

    CKLightningCinematicBloc();
    CKLightningCinematicBloc(const CKLightningCinematicBloc&) = delete;
    CKLightningCinematicBloc& operator=(const CKLightningCinematicBloc&) = delete;
    // A strike still running reads the bloc's description: it is killed.
    ~CKLightningCinematicBloc() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    void Start() override;
    void End() override { (void)Finish(); }
    void Update(IKTime* a_pTime) override;
    // Kills a strike still running, then as every bloc's.
    void Stop() override;
    void Rewind() override {}

    // True while the current strike is this bloc's and has not finished
    // (an effect finished and taken by another owner since is not).
    bool IsStriking() const;

    CKLightningRecord m_oRecord;
    float m_fDuration = 0.0f;
    // Runtime.
    float m_fCountdown = 0.0f;
    IKFx* m_pStrike = nullptr;

protected:
    int OwnRecordSize() const override { return 49; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile*) const override {}
    void OnLoaded() override { m_pStrike = nullptr; }

private:
    // Takes and launches a free lightning effect; false when none is free.
    // The effect's start may destroy this bloc: nothing of it is touched
    // after it.
    bool Strike();
    // Stops this bloc's strike and forgets it; false when the effect's stop
    // destroyed this bloc (nothing of it is touched then).
    [[nodiscard]] bool KillStrike();
};
