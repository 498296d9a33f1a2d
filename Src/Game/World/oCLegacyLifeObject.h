#pragma once

#include <string>

struct oSTime;

// The game layer's owner of the legacy game's life, in its least form: it
// starts the legacy game on the engine's resource root, steps it once per
// engine frame with the game scene's frame time, releases its level and
// stops it when destroyed. It fills the legacy engine's call table with the
// scene's frame time and recording notifications (KCallRecord: "Layer.*").
// One at a time, main thread only.
class oCLegacyLifeObject
{
public:
    // a_pSceneTime: the game scene's time record (its delta is the legacy
    // frame time); it must outlive the object.
    explicit oCLegacyLifeObject(const oSTime* a_pSceneTime);
    oCLegacyLifeObject(const oCLegacyLifeObject&) = delete;
    oCLegacyLifeObject& operator=(const oCLegacyLifeObject&) = delete;
    // Stops the legacy game and clears the call table.
    ~oCLegacyLifeObject();

    // The first time: the legacy start on the root ("-Path"). Once started:
    // a new read of the game file and the game manager's begin game. False
    // when the legacy game does not run.
    bool Start(const std::string& a_rResourceRoot);
    // One legacy frame; false when none ran.
    bool Frame();
    // Releases the legacy level (before a level change or the quit).
    void ReleaseLevel();
    bool IsStarted() const;
};
