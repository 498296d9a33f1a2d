#pragma once

#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Game/FrontEnd/oCQ1StateMenu.h"
#include "Game/FrontEnd/oSQ1InputPrompts.h"

#include <cstdint>

class oCQ1GameScene;
class oCUIGameButton;
class oCUINavigable;
class oCUIWindow;
namespace oQ1Menu
{
struct oSNavigationActions;
}

// The choice of the difficulty (0 easy, 1 normal, 2 hard, 3 extreme; extreme
// locked until the player profile unlocks it), over the main menu before a
// new game (the result goes back to the main menu) or over the pause menu
// (the choice plays "ScaleUp" and the menu closes itself after a second).
// The entries are the children of "DIFFICULTIES_FRAME" in child order;
// when it is a navigation zone (its entries its navigables, each holding
// its game button), the pad and the mouse walk it from the start entry.
// Choosing writes the difficulty, and the lowest one since the game
// started, into the root state's scene and into slot 0's record.
class oCQ1DifficultySelectMenuGs : public oCQ1StateMenu
{
    oMETA_CLASS_DECLARE(oCQ1DifficultySelectMenuGs);

public:
    static constexpr std::uint32_t ClassId = 0x117C4FE0;
    static constexpr std::int32_t EntryCount = 4;
    static constexpr float CloseDelaySeconds = 1.0f;
    static constexpr float FadeSeconds = 0.5f;
    static const char* const TemplateNames[EntryCount];

    oGAME_STATE_VIRTUALS()

    // Loads "Menus\DifficultySelectMenu.level.ot" for the root state's
    // scene (unless a window is attached already) and sets the entries up.
    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;
    void OnChildPushed(const oSTime& a_rTime) override;
    void OnChildPopped(const oSTime& a_rTime) override;

    // An entry's button took the focus: the entry is drawn focused.
    void Focus(std::int32_t a_iEntry);
    // An entry's button was pressed (only while the menu may act, and not
    // for a locked or missing entry): the scene's difficulty and lowest
    // difficulty, and slot 0's, take it; then the result is applied at the
    // next update, or, animated, the menu closes after CloseDelaySeconds.
    void Choose(std::int32_t a_iEntry);
    // The select prompt, and the end of the closing delay: the result true
    // (to the callback once), then the state above and the menu close.
    void Confirm();
    // Update's navigation, with the actions given: a zone's focus (or a
    // navigable "DIFFICULTIES_FRAME") moves and validates; "Navigate
    // Cancel" backs out; while the window holds no navigable entries,
    // "Navigate Validate" chooses the focused entry.
    void UpdateNavigation(const oQ1Menu::oSNavigationActions& a_rActions);

    std::int32_t GetFocused() const { return m_iFocused; }
    std::int32_t GetStartEntry() const { return m_iStartEntry; }
    bool IsClosing() const { return m_bClosing; }
    bool IsApplyPending() const { return m_bApplyPending; }
    float GetCloseDelay() const { return m_fCloseDelay; }
    oCUIWindow* GetEntry(std::int32_t a_iEntry) const;
    bool IsExtremeUnlocked() const;

    std::int32_t m_iLockableEntry = 3;
    // From the main menu: start on normal and mark nothing; from the pause
    // menu the difficulty in force is focused and marked.
    bool m_bStartOnNormal = true;
    bool m_bAnimateChoice = false;

private:
    void SetupEntries();
    // Links the zone's entries and focuses the start entry (by program).
    void FocusZoneOnStart();
    void DrawFocused(std::int32_t a_iEntry, bool a_bFocused);
    void OnEntryPressed(oCUIGameButton* a_pButton);
    void OnEntryFocused(oCUIGameButton* a_pButton);
    void OnSelectPressed(oCUIGameButton* a_pButton);
    void OnBackPressed(oCUIGameButton* a_pButton);
    std::int32_t EntryOfButton(const oCUIGameButton* a_pButton) const;
    void CloseWithStatesAbove();

    std::int32_t m_iFocused = 1;
    std::int32_t m_iStartEntry = 1;
    oSQ1InputPrompts m_oPrompts;
    oCUIWindow* m_pTitleFrame = nullptr;
    bool m_bClosing = false;
    float m_fCloseDelay = 0.0f;
    oCUIWindow* m_pEntries = nullptr;
    oCUIWindow* m_apEntries[EntryCount] = {};
    oCUIGameButton* m_apButtons[EntryCount] = {};
    bool m_bApplyPending = false;
    bool m_bBackPressed = false;
    oCQ1GameScene* m_pScene = nullptr;
    oCTResourceRef<oCTexture> m_rBackground;
};
