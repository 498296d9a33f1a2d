#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Time/oSTime.h"

#include <cstdint>

class oCGameScene;
class oCGfxView;
class oIGameState;
class oIMetaClass;
struct oSCheckReport;

// The game as the application shell sees it: the operations through which
// the application, the engine and its render module drive the game. The game
// library above the shell implements them (oIGame); the shell only creates
// the game through its meta class (the class id it is handed at start-up) and
// calls these. Game states stay opaque here: the shell creates the root state
// through its meta class and hands it on.
//
// The game derives from this interface alone (and through it from
// oISerializable), so an instance made by the game's meta class starts with
// it. Main thread only.
class oIEngineGame : public oISerializable
{
public:
    oIEngineGame() = default;
    oIEngineGame(const oIEngineGame&) = delete;
    oIEngineGame& operator=(const oIEngineGame&) = delete;

    // Order of a run: Setup (root state) -> CreateUiDesktop -> OnActivate ->
    // RegisterGameCategory -> PushState (root state) -> every frame Update,
    // then PostUpdate while Update answered true -> on quit
    // OnQuitRequested, PopAllStates, OnDeactivate.
    virtual void Setup(oIGameState* a_pRootState) = 0;
    virtual void CreateUiDesktop() = 0;
    virtual void OnActivate(const oSTime& a_rTime) = 0;
    virtual void RegisterGameCategory(const oSTime& a_rTime) = 0;
    virtual bool PushState(const oSTime& a_rTime, oIGameState* a_pState) = 0;
    virtual bool Update(const oSTime& a_rTime) = 0;
    virtual void PostUpdate(const oSTime& a_rTime) = 0;
    virtual void OnQuitRequested() = 0;
    virtual void PopAllStates(const oSTime& a_rTime) = 0;
    virtual void OnDeactivate(const oSTime& a_rTime) = 0;

    // Rendering start: builds the scene layer of a view (a_iKind 0: the main
    // window's view) in the view's pipeline.
    virtual void CreateSceneLayer(oCGfxView* a_pView, int32_t a_iKind) = 0;
    // The game's part of a scene's data check: the scene asks it first, with
    // the check's level and report. Nothing in the base.
    virtual void CheckSceneData(oCGameScene* /*a_pScene*/, uint32_t /*a_uLevel*/, oSCheckReport& /*a_rReport*/) {}
    // The root state's default class (when the shell was handed none).
    virtual oIMetaClass* GetRootStateClass() const = 0;
    // The game's name; the application is named after it.
    virtual const char* GetTypeName() const = 0;

    virtual bool IsActive() const = 0;
    virtual oSTime GetLastFrameTime() const = 0;
    virtual uint32_t GetStateCount() const = 0;
    // Whether the top state lets the main window close (true without states).
    virtual bool CanTopStateClose() const = 0;
};
