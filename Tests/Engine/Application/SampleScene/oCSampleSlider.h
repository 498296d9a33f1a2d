#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <memory>

class oCEntitySpawnerGo;

// The sample level's slider in the sample scene: "Levels\Sample.level.ot"
// of the program's root (as the sample writer writes it) loaded into a game
// scene with the entity context, its "Floor" sector enabled (as if the
// player stood on it) and the slide installed, so that the slider spawns
// and slides 6 units in 6 s. The scene steps by kfStep seconds each frame
// the program draws, whatever the clock says, so that the n-th frame always
// shows the slider at n * kfStep seconds (the frame tests rely on it). With
// KORVEL_SAMPLE_SLIDE_STEPS=k in the environment (1 to kuMaxStepsPerFrame)
// it takes k such steps each frame: the n-th frame shows the slider at
// n * k * kfStep seconds, the slide stepped exactly as at one step a frame,
// for the tests that look at late frames without drawing the ones between.
class oCSampleSlider
{
public:
    static constexpr float kfStep = 0.05f;
    static constexpr unsigned kuMaxStepsPerFrame = 20;

    oCSampleSlider() = default;
    oCSampleSlider(const oCSampleSlider&) = delete;
    oCSampleSlider& operator=(const oCSampleSlider&) = delete;
    ~oCSampleSlider() { Release(); }

    // False (one log line, nothing left loaded) when the level cannot be
    // read or holds no slider spawner.
    bool Load();
    // One step of the scene.
    void Frame();
    // Where the slider's node stands; false while nothing is spawned.
    bool GetSliderPosition(oCVec3& a_rv3Position) const;
    void Release();

private:
    std::unique_ptr<oCGameScene> m_pScene;
    std::unique_ptr<oCEntitySceneContext> m_pContext;
    oCEntitySpawnerGo* m_pSpawner = nullptr;
    float m_fTime = 0.0f;
    unsigned m_uStepsPerFrame = 1;
};
