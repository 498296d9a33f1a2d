#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/World/GameObjects/States/oCStateSave.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

class oCGameScene;
class oSLevelManager;

// What one save slot holds for the running game: the saved states of the
// scene's state stores and the levels to load when the slot is applied. The
// game derives its slot class from it. Attached to a scene (and its level
// manager) by the saves context for as long as the context lives; not
// owned links.
//
// Class id 0xBDE06E7; a stored class id 0x6B371D9 met where a game save is
// read is read as a game save.
class oCGameSave : public oISerializable
{
    oMETA_CLASS_DECLARE(oCGameSave);

public:
    static constexpr std::uint32_t ClassId = 0xBDE06E7;
    // The id saves of an earlier build stored for this class.
    static constexpr std::uint32_t FormerClassId = 0x6B371D9;

    oMETA_CLASS_VIRTUALS()
    // The label "Game save"; no members (everything goes through Serialize).
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGameSave() = default;
    oCGameSave(const oCGameSave&) = delete;
    oCGameSave& operator=(const oCGameSave&) = delete;
    ~oCGameSave() override;

    // The state save as an embedded object, then the level list.
    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    // Empties the state save and the level list.
    virtual void Clear();
    // Puts the saved levels and states back into the scene. With
    // a_bReloadLevels the scene is stopped, the last loaded level is
    // replaced by the save's first level (every level is unloaded and the
    // new set loaded), and the scene started again when it ran. Then the
    // saved states are applied. False, with nothing changed, when levels are
    // to be reloaded and the save's level list or the scene's loaded levels
    // are empty (there is no level to put in place of another); false, with
    // the scene left stopped and no state applied, when the new levels do
    // not load, or when a handler of the stop, the unloads, the loads, the
    // start or the states' apply ended the scene or destroyed this save
    // (nothing of either is touched then); false without a scene.
    virtual bool ApplyToGameScene(bool a_bReloadLevels);
    // The level list becomes the scene's most recently loaded level alone;
    // the state save gains entries for new stores and captures every state.
    // True; a game's save answers false when it could not take the game
    // (the saves context then reports the request as failed).
    virtual bool SynchroniseWithGameScene();

    void AttachToScene(oCGameScene* a_pScene);
    void DetachFromScene();
    oCGameScene* GetGameScene() const { return m_pScene; }
    oSLevelManager* GetLevelManager() const { return m_pLevelManager; }

    oCStateSave& GetStateSave() { return m_oStateSave; }
    oCTVector<oCResourceRef>& GetLevels() { return m_vLevels; }
    const oCTVector<oCResourceRef>& GetLevels() const { return m_vLevels; }

private:
    oCStateSave m_oStateSave;
    oCTVector<oCResourceRef> m_vLevels;
    oSLevelManager* m_pLevelManager = nullptr;
    oCGameScene* m_pScene = nullptr;
    // ApplyToGameScene calls out while it stands on this save.
    oCLifeAnchor m_oLife;
};

// Levels are stored in the reference's own form.
oCONTAINER_SELF(oCResourceRef);

// The game save that exists for the whole run, tied to no scene: the object
// of save records that stand alone.
oCGameSave& oGetStaticGameSave();
