#pragma once

#include "Engine/Game/oIGameState.h"
#include "Engine/Resources/oCResourceRef.h"

class oCGameScene;
struct oSLoadedLevel;

// How run-level states reach the level manager of their scene: installed by
// the level manager; without it no level loads. Load fills the handle with
// the loaded-level record (null on failure) and activates the level when
// asked; Unload gives back the load of a reference and does nothing when the
// reference is not loaded.
struct oSRunLevelRoad
{
    void (*m_pfnLoad)(oCGameScene* a_pScene, const oCResourceRef& a_rLevel, oSLoadedLevel*& a_rpHandle,
                      bool a_bActivate) = nullptr;
    void (*m_pfnUnload)(oCGameScene* a_pScene, const oCResourceRef& a_rLevel) = nullptr;
};

// Installs the road (null removes it); the caller keeps it alive.
void oSetRunLevelRoad(const oSRunLevelRoad* a_pRoad);
const oSRunLevelRoad* oGetRunLevelRoad();

// Keeps one level loaded while it is on the stack: Enter loads the level
// reference through the scene's level manager (with activation), Leave
// unloads it. The creator sets the scene and the level reference before the
// push. A failed load is not checked: the handle stays null, and Leave still
// asks for the unload, which then does nothing.
class oCRunLevelGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oCRunLevelGs);

public:
    oGAME_STATE_VIRTUALS()

    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;

    void SetLevel(oCGameScene* a_pScene, const oCResourceRef& a_rLevel);
    oCGameScene* GetScene() const { return m_pScene; }
    const oCResourceRef& GetLevelRef() const { return m_oLevelRef; }
    oSLoadedLevel* GetLoadedLevel() const { return m_pLoadedLevel; }

private:
    oCGameScene* m_pScene = nullptr;
    oSLoadedLevel* m_pLoadedLevel = nullptr;
    oCResourceRef m_oLevelRef;
};
