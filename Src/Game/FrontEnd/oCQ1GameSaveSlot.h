#pragma once

#include "Engine/Game/Saves/oCGameSave.h"
#include "Game/World/oQ1FrontEndLinks.h"

#include <cstdint>

// One save slot of the game: the engine's game save (states and levels)
// followed by the run record of the game scene, by position: chapter,
// difficulty, lowest difficulty, the 27 stele results, six chapter flags,
// six play times, four tutorial flags, the completion. Synchronising takes
// the current game scene's run; applying hands it back (the scene checks
// the values, oCQ1GameScene::ReadRunRecord).
class oCQ1GameSaveSlot : public oCGameSave
{
    oMETA_CLASS_DECLARE(oCQ1GameSaveSlot);

public:
    static constexpr std::uint32_t ClassId = 0x118EF87E;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Clear() override;
    bool ApplyToGameScene(bool a_bReloadLevels) override;
    void SynchroniseWithGameScene() override;

    oSQ1RunRecord m_oRun;
};
