#pragma once

#include "Engine/Game/oCConsolesRootGs.h"
#include "Engine/Game/Saves/oCSavesSceneContext.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1RootSettingsGo.h"

#include <cstdint>

// The game's root state, in its least form: the bottom of the stack for the
// whole run. It owns the game scene (the current game scene while it is
// entered), puts the front end's links, the legacy sound routing and the
// front end's calls in place, and starts the legacy game through the game's
// life cycle. With "-Level=" the chosen level plays at once (a play state
// is pushed); otherwise the engine's main menu is shown over the legacy
// front end, the legacy game waits paused, and Return starts level 1. On
// entry the saves load from the user folder (StartSavesLoad); the first load
// also hands the settings' voice language to the audio module.
// Leaving stops the legacy game and takes everything out again. The root
// settings object of the root settings level registers itself here.
class oCQ1RootGs : public oCConsolesRootGs, public oIQ1RootSettingsHolder
{
    oMETA_CLASS_DECLARE(oCQ1RootGs);

public:
    static constexpr std::uint32_t ClassId = 0x12771958;
    // The key code of Return in the input module's key table.
    static constexpr std::uint32_t StartKey = 74;
    static constexpr int FirstChapter = 1;

    oGAME_STATE_VIRTUALS()

    oCQ1RootGs();
    ~oCQ1RootGs() override;

    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    // The base; Return in the front end; then the game scene's frame.
    void Update(const oSTime& a_rTime) override;
    void OnEngagementClosed() override {}

    // Starts level 1 from the front end: a play state is queued on the top
    // state and the legacy game is asked for the level. False when a play
    // state is there already, the top state has a state queued or no legacy
    // game runs.
    bool StartFirstLevel();

    oCQ1GameScene& GetScene() { return m_oScene; }
    // The registered root settings (null while none is). Settings that
    // register copy their bonus distance of the current performance profile
    // into the process-wide one (oSetQ1BonusDistance); while the state is
    // entered, the life cycle's Start copies it again from them.
    void SetRootSettings(oCQ1RootSettingsGo* a_pSettings) override;
    oCQ1RootSettingsGo* GetRootSettings() const override { return m_pRootSettings; }
    // The resource root the legacy game starts on (the engine's when empty);
    // set before the state is entered.
    void SetLegacyRoot(const char* a_pRoot) { m_sLegacyRoot.AssignCStr(a_pRoot ? a_pRoot : ""); }

private:
    bool HasPlayState() const;
    bool QueuePlayState();
    // The saves context back to its defaults and the player profile's
    // achievements bound to the platform's service (until Leave), then one
    // request loads the settings, the player profile and the slots from the
    // user folder; when it ends, a settings or profile file that did not
    // read is written, and the settings are applied.
    void StartSavesLoad();
    void OnSavesRequestFinished(oSSaveRequest* a_pRequest);

    oCQ1GameScene m_oScene;
    oCString m_sLegacyRoot;
    oCQ1RootSettingsGo* m_pRootSettings = nullptr;
    bool m_bInstalled = false;
    bool m_bVoiceLanguageApplied = false;
};
