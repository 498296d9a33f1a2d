#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Game/World/oSQ1EntityBox.h"

#include <cstddef>
#include <cstdint>

class IKGameManager;

// The settings of the checkpoint area (class 0x1330C67A, "Korvel1 CheckPoint
// Area", version 1.0): the detection box in entity space, the watched
// dummy game object (the hero marker) and a checkpoint value (Int, default
// 0) that the component follows but does not read yet.
//
// Stored form, after the base part: the watched-object pointer, the box
// (six floats), the checkpoint value picker (embedded).
class oCQ1EntityCpntCheckPointAreaSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntCheckPointAreaSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1330C67A;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1EntityCpntCheckPointAreaSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The watched pointer as the GO detector's; the checkpoint value's
    // default takes its references with the owner and releases them with it.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ResolveOwnerLinks(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCBox3 m_oBox = oSQ1EntityBox::DefaultBox();
    oCTGoPtrImpl<oCDummyGo> m_pWatched;
    oCEntityCpntValuePicker m_oCheckpointValue;
};

// What reaching the legacy checkpoint did.
enum class oEQ1CheckpointReach : std::uint8_t
{
    Nothing,  // no game manager, checkpoint group or hook, no checkpoint
              // index, or a level outside 1 to 6
    Recorded, // recorded in the legacy game; the autosave timer still ran
    Saved,    // recorded, and the run saved automatically
};

// Reaches the legacy checkpoint: the first hook of the level's checkpoint
// group (a checkpoint stone) names the checkpoint; in a level 1 to 6 the
// game manager marks it reached, the current player's record takes it as
// its last checkpoint and the whole minutes of play, and the level flow
// saves the run when its autosave timer has run out (AutoSave).
oEQ1CheckpointReach oReachQ1LegacyCheckpoint(IKGameManager* a_pManager);

// Where the current player's record restarts and what it carries, as the
// run's log names it: "level <l>'s checkpoint <c> with <h> lives and <m>
// money" (the level the last checkpoint was passed in, the last checkpoint
// reached, -1 for none). False, with an empty text, without a game manager
// or a player.
bool oDescribeQ1RunCheckpoint(IKGameManager* a_pManager, char* a_pText, std::size_t a_uSize);

// The checkpoint area (class 0x1330C679): a detector whose entering reaches
// the legacy checkpoint once per entry (staying inside does nothing, leaving
// and entering again reaches it again). Box and watched object are taken
// when the links resolve; tested every post-update (priority 950) while
// active. No watched object: nothing. Main thread only.
class oCQ1EntityCpntCheckPointArea : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntCheckPointArea);

public:
    static constexpr std::uint32_t ClassId = 0x1330C679;
    static constexpr std::int32_t PostUpdatePriority = 950;

    oMETA_CLASS_VIRTUALS()

    explicit oCQ1EntityCpntCheckPointArea(const oCQ1EntityCpntCheckPointAreaSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    // As the GO detector's.
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;

    bool IsInside() const { return m_bInside; }
    oCGameObject* GetWatched() const { return m_pWatched; }
    const oCEntityCpntValueListener& GetCheckpointValue() const { return m_oCheckpointValue; }
    // What the last entry did (Nothing before any).
    oEQ1CheckpointReach GetLastReach() const { return m_eLastReach; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnPostUpdate(const oSTime& a_rTime) override;

private:
    const oCQ1EntityCpntCheckPointAreaSettings& Settings() const
    {
        return *static_cast<const oCQ1EntityCpntCheckPointAreaSettings*>(m_pSettings);
    }

    oSQ1EntityBox m_oBox;
    oCGameObject* m_pWatched = nullptr;
    oCEntityCpntValueListener m_oCheckpointValue;
    bool m_bInside = false;
    oEQ1CheckpointReach m_eLastReach = oEQ1CheckpointReach::Nothing;
};
