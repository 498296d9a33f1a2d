#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <memory>

class oCCamera;
class oIGame;

// The sample scene's test entity: the sample name plate (a game UI whose
// label and gauge show the entity's name and health) on an entity standing
// in the air over the far right of the floor, in a game scene of the
// program's game. The game's camera takes the sample scene's, so the plate
// is centred on the entity as the frame shows it, in the upper right of
// the frame, clear of the scene's objects. A desktop without layers gets
// one (id 0, "Sample"): the placement measures the first layer.
class oCSampleUiEntity
{
public:
    oCSampleUiEntity() = default;
    oCSampleUiEntity(const oCSampleUiEntity&) = delete;
    oCSampleUiEntity& operator=(const oCSampleUiEntity&) = delete;
    ~oCSampleUiEntity() { Release(); }

    // Nothing without the game's UI desktop, or when spawned already.
    void Spawn(oIGame& a_rGame, const oCCamera& a_rCamera);
    // One frame of the scene's entity phases (the plate follows its entity
    // in the last one).
    void Frame(const oSTime& a_rTime);
    // Despawns the entity and takes the scene's context away.
    void Release();
    oCEntity* GetEntity() const { return m_pEntity.get(); }

private:
    std::unique_ptr<oCGameScene> m_pScene;
    std::unique_ptr<oCEntitySceneContext> m_pContext;
    std::unique_ptr<oCEntitySettings> m_pTemplate;
    std::unique_ptr<oCEntity> m_pEntity;
};
