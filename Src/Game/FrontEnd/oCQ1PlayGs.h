#pragma once

#include "Kernel/Memory/oCTSingleton.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Game/oCGamePlayGs.h"
#include "Game/FrontEnd/oCQ1HelpPanel.h"
#include "Game/FrontEnd/oSQ1LeaderWatch.h"
#include "Game/World/oQ1FrontEndLinks.h"

#include <cstdint>

class oCQ1Game;
class oCQ1GameScene;
struct oSSaveRequest;
namespace oQ1Menu
{
struct oSNavigationActions;
}

// The game state of a running game. The main menu creates it with a launch
// mode (new game, continue from slot 0, load the current slot) and puts it
// above itself; while it is on the stack the legacy game runs inside the
// root state's scene. On entering it restores or captures the slots the
// mode asks for and sends the legacy game to its start level (1 for a new
// game, 7, the map, for continue and load, 0 in the automatic level loop of
// "-exportAllData" and "-loopLevel"); on leaving it sends it back to level
// 0 and pauses it. A state opened above pauses the game, except the shop,
// the level selector and the credits. One at a time: the running play
// state is GetInstance().
class oCQ1PlayGs : public oCGamePlayGs, public oCTSingleton<oCQ1PlayGs>, public oIQ1LookLabelHolder
{
    oMETA_CLASS_DECLARE(oCQ1PlayGs);

public:
    static constexpr std::uint32_t ClassId = 0x127847C8;
    static constexpr int NewGameLevel = 1;
    static constexpr int SavedGameLevel = 7;
    static constexpr int LoopStartLevel = 0;
    static constexpr int LeaveLevel = 0;
    // The automatic level loop waits this long in a level or a sector.
    static constexpr float AutoLoopSeconds = 2.0f;

    // What the play state asks of the HUD (the scene's); null entries do
    // nothing. The HUD fills them while it exists.
    struct oSHudCalls
    {
        // Shows "HUD_ROOT" when hidden and, of the three indicator groups,
        // only the one named.
        void (*m_pfnShowIndicatorGroup)(oCQ1GameScene* a_pScene, const char* a_pGroup) = nullptr;
        // Hides the three indicator groups.
        void (*m_pfnHideIndicatorGroups)(oCQ1GameScene* a_pScene) = nullptr;
        // The HUD shown or hidden (by look: only the current look's copy),
        // cinematic off.
        void (*m_pfnShowHud)(oCQ1GameScene* a_pScene, bool a_bShow, bool a_bByLook) = nullptr;
    };
    static oSHudCalls& GetHudCalls();
    // The indicator group of a look: "REMASTER", or, in the legacy look,
    // "ORIGINAL_FOR_TMP_VERTICAL_BLACK_BARS" with vertical black bars and
    // "ORIGINAL" without.
    static const char* IndicatorGroupFor(bool a_bLegacyLook, bool a_bVerticalBars);

    // Where the automatic level loop jumps next: the level, and the sector
    // it starts in.
    struct oSAutoLoopJump
    {
        int m_iLevel = 0;
        int m_iSector = 0;
    };
    // From a chapter level (1 to 6) one draw modulo 29: below 20 a sector
    // of the same level, otherwise level r - 20 at sector 0; from any other
    // level draws modulo 9 until one differs from it, at sector 0. Draws
    // with oRand.
    static oSAutoLoopJump ChooseAutoLoopJump(int a_iCurrentLevel);

    oGAME_STATE_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1PlayGs();
    ~oCQ1PlayGs() override;

    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    // A state opened above pauses the legacy game, unless it is the shop,
    // the level selector or the credits; the game runs again when it closes.
    void OnChildPushed(const oSTime& a_rTime) override;
    void OnChildPopped(const oSTime& a_rTime) override;
    // The automatic loop's step, then the pause check.
    void PostUpdate(const oSTime& a_rTime) override;
    // Whether a state of that class pauses the game under it.
    static bool PausesGame(const char* a_pClassName);

    // "Navigate Start" fired (not consumed, masked or disabled) while the
    // state may act, the scene has started and pausing is allowed: the
    // action is consumed and the pause menu pushed at once. True when it
    // opened.
    bool CheckPause(const oQ1Menu::oSNavigationActions& a_rActions);
    // One step of the automatic level loop (see ChooseAutoLoopJump): once
    // armed, after AutoLoopSeconds, and while the level flow has no level
    // pending. True when it jumped.
    bool StepAutoLoop();

    // The requests of the legacy game's interface. A save point opens the
    // save menu in save mode on that slot (0 for a negative one).
    void OnShopRequested(const void* a_pShopData);
    void OnSavePointRequested(std::int32_t a_iSlot);
    void OnLevelSelectorRequested();
    // A level selector was asked for (or a map's request was kept when the
    // state entered): the next update that may act pushes it, while the
    // request's map is still there and no selector is open.
    bool m_bLevelSelectorPending = false;
    // The save menu of a save point closed (saved or not). At the end of
    // the game: without a save the play state closes at once; with one it
    // closes once that save has been written.
    void OnSaveMenuClosed(bool a_bSaved);
    // The legacy game reached its end (only the first report counts): no
    // more pausing, and the credits open above.
    void OnEndOfGame();

    // The HUD, for the other states (nothing without a scene).
    void SetHudVisible(bool a_bShow, bool a_bByLook);
    // The help panel hidden while a state that pauses the level is above
    // this one or a cinematic shows its bars, shown otherwise.
    void UpdateHelpPanelShown();
    // A cinematic that shows its bars holds the player's control: the
    // gameplay input goes off while the bars show with no state above this
    // one and comes back once they have gone (a state above that closes
    // meanwhile sets it as it leaves). Called every frame.
    void UpdateCinematicControl();
    bool IsControlHeldByCinematic() const { return m_bControlHeldByCinematic; }
    void ShowHudDefault(bool a_bByLook) { SetHudVisible(true, a_bByLook); }
    void HideHudDefault(bool a_bByLook) { SetHudVisible(false, a_bByLook); }

    // The help panel names the look.
    void SetRenderType(bool a_bLegacyLook) override;
    // Opened at Enter, closed at Leave.
    oCQ1HelpPanel& GetHelpPanel() { return m_oHelpPanel; }

    // The legacy level the last entry sent the game to (-1 before).
    int GetStartLevel() const { return m_iStartLevel; }
    bool IsEndOfGame() const { return m_bEndOfGame; }
    bool IsPauseAllowed() const { return m_bPauseAllowed; }
    bool IsAutoLoop() const { return m_bAutoLoop; }
    bool IsAutoLoopArmed() const { return m_bAutoLoopArmed; }
    float GetAutoLoopTime() const { return m_fAutoLoopTime; }
    bool IsWaitingForEndSave() const { return m_bEndSaveListening; }

    // The root state's scene, set by the creator.
    oCQ1GameScene* m_pScene = nullptr;
    // How the game was launched: from the current slot (load), from slot 0
    // (continue), or neither (a new game).
    bool m_bLaunchLoad = false;
    bool m_bLaunchContinue = false;
    // The legacy game already plays the level the start switches chose
    // ("-Level="): entering sends it nowhere.
    bool m_bKeepLegacyLevel = false;
    bool m_bPauseMenuOption = false;
    bool m_bPauseBlocked = false;

private:
    oCQ1Game* GetQ1Game() const;
    // The legacy game and its sounds paused or running.
    void SetLegacyRunning(bool a_bRunning);
    void SendLegacyLevel(int a_iLevel, int a_iSector, bool a_bNewRun);
    void ArmAutoLoop();
    void RegisterHandlers();
    void UnregisterHandlers();
    void StopEndSaveListening();
    static void OnLevelStarted(void* a_pUser, std::int32_t a_iValue);
    static void OnSectorEntered(void* a_pUser, std::int32_t a_iSector);
    void OnSaveStarted(oSSaveRequest* a_pRequest);
    void OnSaveFinished(oSSaveRequest* a_pRequest);
    void OnEndSaveFinished(oSSaveRequest* a_pRequest);

    bool m_bExportAllData = false;
    bool m_bAutoLoop = false;
    bool m_bAutoLoopArmed = false;
    float m_fAutoLoopTime = 0.0f;
    bool m_bEndOfGame = false;
    bool m_bEndOfGameReported = false;
    bool m_bPauseAllowed = true;
    bool m_bHandlersRegistered = false;
    bool m_bEndSaveListening = false;
    bool m_bControlHeldByCinematic = false;
    int m_iStartLevel = -1;
    oCQ1HelpPanel m_oHelpPanel;
    // Logs where the legacy heroes' leader stands, and where it comes to
    // rest after each move.
    oSQ1LeaderWatch m_oLeaderWatch;
};
