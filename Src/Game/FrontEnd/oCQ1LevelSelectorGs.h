#pragma once

#include "Kernel/Text/oCTString.h"
#include "Game/FrontEnd/oCQ1StateMenu.h"

#include <cstdint>

class oCQ1GameScene;
class oCUILabel;
class oCUIWindow;

// The overlay over the legacy world map: the statistics of the location the
// map points at (its name, a step number, the laurels found out of those
// available, and the medal and kind of each of its challenges), the map's
// notification, and the pause menu on Escape or a pad's Start. It takes no
// choice. While it shows and is not covered the map's input runs (gameplay
// input off, map input on). The HUD feed writes its values every frame; the
// legacy map's end closes it (and anything above it) through the bridge's
// level-selector-closed list.
class oCQ1LevelSelectorGs : public oCQ1StateMenu
{
    oMETA_CLASS_DECLARE(oCQ1LevelSelectorGs);

public:
    static constexpr std::uint32_t ClassId = 0x13324088;
    static constexpr std::int32_t RomeLevel = 5;
    static constexpr std::int32_t ChallengeCount = 3;
    static constexpr std::int32_t MedalCount = 4;
    static constexpr std::uint32_t GameplayInputFlag = 0x4;
    static constexpr std::uint32_t MapInputFlag = 0x10;

    // One panel's windows.
    struct oSPanel
    {
        oCUIWindow* m_pPanel = nullptr;
        oCUILabel* m_pTitle = nullptr;
        oCUILabel* m_pStep = nullptr;
        oCUILabel* m_pLaurelsFound = nullptr;
        oCUILabel* m_pLaurelsMax = nullptr;
        oCUIWindow* m_apChallenges[ChallengeCount] = {};
        oCUILabel* m_apChallengeTitles[ChallengeCount] = {};
        oCUIWindow* m_pNotification = nullptr;
    };

    oGAME_STATE_VIRTUALS()

    oCQ1LevelSelectorGs() = default;
    // A selector destroyed while open is no longer the active one.
    ~oCQ1LevelSelectorGs() override;
    oCQ1LevelSelectorGs& operator=(const oCQ1LevelSelectorGs&) = delete;

    // Loads "Menus\LevelSelectorMenu.level.ot", becomes the active
    // selector, listens to the map's end, switches to the map's input, binds
    // and fills the panels, and shows the remaster look while it is open.
    void Enter(const oSTime& a_rTime) override;
    // Undoes Enter's steps (the original look back when Enter left it).
    void Leave(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;
    // A state above: the window hides and the map's input goes (gameplay
    // input back, before the state above enters); the map's input again
    // when it closes.
    void OnChildPushing(const oSTime& a_rTime) override;
    void OnChildPushed(const oSTime& a_rTime) override;
    void OnChildPopped(const oSTime& a_rTime) override;

    // Update's steps after the base's, with whether a pause key was pressed
    // (and consumed).
    void UpdatePanels(bool a_bPauseKey);
    void BindPanel(oSPanel& a_rPanel);
    void FindPanels();
    void FillPanel();

    // The open level selector (null: none).
    static oCQ1LevelSelectorGs* GetActive();

    // Written by the HUD feed.
    oCString m_sLevelName;
    std::int32_t m_iStep = 0;
    std::int32_t m_iLaurelsFound = 0;
    std::int32_t m_iLaurelsAvailable = 0;
    bool m_bRomeLevel = false;
    std::int32_t m_iLevelIndex = 0;
    bool m_bHidden = false;
    bool m_bNotification = false;

    // The scene the pause menu pauses (the opener's; the current game
    // scene when none is given).
    oCQ1GameScene* m_pGameScene = nullptr;

    const oSPanel& GetPanel(bool a_bRome) const { return a_bRome ? m_oRomePanel : m_oPanel; }
    bool IsLookSwitched() const { return m_bLookSwitched; }

private:
    static void OnMapEnd(void* a_pUser, std::int32_t a_iValue, std::int32_t a_iFlag, const void* a_pData);
    void SetMapInput(bool a_bOn);

    oSPanel m_oPanel;
    oSPanel m_oRomePanel;
    // The panel the references point into.
    const oSPanel* m_pBound = nullptr;
    oCUIWindow* m_pPauseInput = nullptr;
    std::int32_t m_iShownLevelIndex = 0;
    bool m_bLookSwitched = false;
    bool m_bEntered = false;
};
