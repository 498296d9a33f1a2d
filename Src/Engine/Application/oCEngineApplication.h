#pragma once

#include "Engine/Application/oCResourceApplication.h"

#include <cstdint>

class oIEngine;
class oIEngineGame;
class oIGameState;

// The application of the engine: each frame is one engine frame, quitting is
// the engine's quit request, and at the end of Init the game (when one was
// created during the start-up hooks) names the application, is activated,
// registers its class category at time zero and receives the root game
// state.
class oCEngineApplication : public oCResourceApplication
{
public:
    // a_pEngine may be null (a run without an engine quits at once).
    oCEngineApplication(const char* a_pRootFolder, oIEngine* a_pEngine, uint32_t a_uGameClassId,
                        uint32_t a_uRootStateClassId);

    bool IsKindOf(uint32_t a_uType) const override;
    // As the base, then the name as passed (empty stays empty) becomes the
    // engine's name and, when the engine has a main window, its title.
    void SetName(const char* a_pName) override;
    void Init() override;
    // Asks the engine to quit with window release, then as the base.
    void Exit() override;
    // One engine frame.
    void Frame() override;
    // The engine's quit request; true without an engine.
    bool IsQuitRequested() const override;

    oIEngine* GetEngine() const { return m_pEngine; }
    uint32_t GetGameClassId() const { return m_uGameClassId; }
    uint32_t GetRootStateClassId() const { return m_uRootStateClassId; }
    // Set by the start-up hooks that create the game and the root state.
    oIEngineGame* GetGame() const { return m_pGame; }
    void SetGame(oIEngineGame* a_pGame) { m_pGame = a_pGame; }
    oIGameState* GetRootState() const { return m_pRootState; }
    void SetRootState(oIGameState* a_pState) { m_pRootState = a_pState; }

protected:
    oIEngine* m_pEngine;
    uint32_t m_uGameClassId;
    uint32_t m_uRootStateClassId; // 0: the game's default root state
    oIEngineGame* m_pGame = nullptr;
    oIGameState* m_pRootState = nullptr;
};
