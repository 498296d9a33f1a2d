#pragma once

#include "Engine/Game/oCGameOptionsMenuGs.h"
#include "Engine/Ui/oC2dWindowDescHolder.h"
#include "Engine/Ui/oSOptionsDisplay.h"
#include "Game/FrontEnd/oSQ1InputPrompts.h"

#include <cstdint>

class oCModalSystemMessageGs;
class oCOptionsMenuElementGameUi;
class oCQ1GameScene;
class oCQ1SettingsProfile;
class oCUIGameButton;
class oCUINavigable;
class oCUINavigableZone;
class oCUIWindow;
namespace oQ1Menu
{
struct oSNavigationActions;
}

// The options menu through which the player edits the settings profile:
// four categories (0 game, 1 controls, 2 audio and display, 3 remaster)
// behind tab buttons, each a scroll panel "CATEG_n_FRAME" whose navigation
// zone "NAVIGATION_FRAME" stacks one options line per entry. Most changes
// apply at once; an entry whose title ends with "*" needs a restart, which
// a message asks for when the menu is left; the settings are saved on leave
// when anything changed. The creator sets m_pGameScene (and, from the main
// menu, m_bInGame false and m_bOfferLanguages true) and hands it to the
// state stack as its next state.
class oCGlyphAtlas;

class oCQ1GameOptionsMenuGs : public oCGameOptionsMenuGs
{
    oMETA_CLASS_DECLARE(oCQ1GameOptionsMenuGs);

public:
    static constexpr std::uint32_t ClassId = 0x0F81160A;
    static constexpr std::int32_t CategoryCount = 4;
    static constexpr std::int32_t BuiltAll = 4;
    // Key slots the controls category offers.
    static constexpr std::uint32_t KeyBindingEntryCount = 15;

    // What a change of an entry does, beside its feedback.
    enum EChange : std::uint32_t
    {
        ChangeDirty = 1u << 0,
        ChangeAudio = 1u << 1,
        ChangeDisplay = 1u << 2,
        ChangeRestart = 1u << 3,
        ChangeVoice = 1u << 4,
        ChangeTitle = 1u << 5,
        ChangeAutoSave = 1u << 6,
        ChangeKeys = 1u << 7,
        ChangeDriver = 1u << 8,
        ChangeResolution = 1u << 9,
    };

    struct oSEntry
    {
        oCOptionsMenuElementGameUi* m_pElement = nullptr;
        std::int32_t m_iCategory = 0;
        std::uint32_t m_uChanges = 0;
        // The HUD effect restarted on a change (null: none).
        const char* m_pFeedback = nullptr;
        // The volume sound restarted after the audio applied (null: none).
        const char* m_pVolumeFeedback = nullptr;
    };

    struct oSCategory
    {
        oCUIWindow* m_pTab = nullptr;
        oCUIWindow* m_pLabel = nullptr;
        oCUIGameButton* m_pButton = nullptr;
        oCUIWindow* m_pFrame = nullptr;
        oCUINavigableZone* m_pZone = nullptr;
        std::int32_t m_iFocused = 0;
        oCTVector<std::int32_t> m_viEntries;
    };

    oGAME_STATE_VIRTUALS()

    oCQ1GameOptionsMenuGs();
    ~oCQ1GameOptionsMenuGs() override;

    // Loads "Menus\OptionMenuUiDesc.level.ot" (unless a window is attached
    // already), builds the tabs and the entries of categories 3, 0, 1 and 2.
    void Enter(const oSTime& a_rTime) override;
    // Releases the elements; a changed voice restarts "MAINMENU"; a change
    // queues the settings' save.
    void Leave(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;
    // Update's steps past the base's, with the actions given.
    void UpdateNavigation(const oQ1Menu::oSNavigationActions& a_rActions);

    // The tab of category n was pressed.
    void SelectCategory(std::int32_t a_iCategory);
    // Restores the defaults of the current category (not in picture mode).
    void ResetCategory();
    // The current set's device name chose the pictures of the controls.
    void ApplyDeviceName(const char* a_pDeviceName);
    bool IsPictureMode() const;

    std::int32_t GetCategory() const { return m_iCategory; }
    std::int32_t GetBuildingCategory() const { return m_iBuildingCategory; }
    const oSCategory& GetCategoryRecord(std::int32_t a_iCategory) const { return m_aCategories[a_iCategory]; }
    const oCTVector<oSEntry>& GetEntries() const { return m_vEntries; }
    // The entry of the category at that index (null past its entries).
    oCOptionsMenuElementGameUi* GetEntryElement(std::int32_t a_iCategory, std::int32_t a_iIndex) const;
    bool IsDirty() const { return m_bDirty; }
    bool IsRestartNeeded() const { return m_bRestartNeeded; }
    bool IsVoiceLanguageChanged() const { return m_bVoiceLanguageChanged; }
    bool IsLeaveRequested() const { return m_bLeaveRequested; }
    bool IsBindingsShown() const { return m_bBindingsShown; }
    bool IsXOnePictureShown() const { return m_bXOneShown; }
    bool IsPs4PictureShown() const { return m_bPs4Shown; }
    oCQ1SettingsProfile* GetProfile() const { return m_pProfile; }
    oC2dWindowDescHolder& GetHolder() { return m_oHolder; }

    // Where the platform gives the game's language (no text-language entry);
    // tests replace it.
    static bool (*s_pfnIsPlatformLanguage)();
    // The settings profile edited when the scene gives none (tests).
    static oCQ1SettingsProfile* s_pTestProfile;

    oCQ1GameScene* m_pGameScene = nullptr;
    bool m_bInGame = true;
    bool m_bOfferLanguages = false;

private:
    void BuildTabs();
    void BuildCategory(std::int32_t a_iCategory);
    void BuildGameEntries();
    void BuildControlsEntries();
    void BuildDisplayEntries();
    void BuildRemasterEntries();
    void FinishCategory(std::int32_t a_iCategory);
    void AddEntry(oCOptionsMenuElementGameUi* a_pElement, const char* a_pLevel, const oCString& a_rsTitle,
                  std::uint32_t a_uChanges, const char* a_pFeedback, const char* a_pVolumeFeedback = nullptr);
    void AddToggle(std::uint32_t a_uTitle, bool a_bRestartMark, bool* a_pbValue, std::uint32_t a_uChanges,
                   bool a_bFeedback = true);
    void AddGauge(std::uint32_t a_uTitle, float* a_pfValue, std::uint32_t a_uChanges, const char* a_pVolumeFeedback);
    oCString Title(std::uint32_t a_uKey, bool a_bRestartMark) const;
    void DrawEntry(std::int32_t a_iEntry, bool a_bFocused);
    void HighlightTab(std::int32_t a_iCategory);
    void UpdateSideInputs();
    void RefreshPrompts();
    void RefreshAll();
    void RestartHudEffect(const char* a_pName) const;
    void OnEntryChanged(oCOptionsMenuElementGameUi* a_pElement);
    void OnZoneFocus(oCUINavigable* a_pNavigable);
    void OnTabPressed(oCUIGameButton* a_pButton);
    void OnTabFocusLost(oCUIGameButton* a_pButton);
    void OnResetPressed(oCUIGameButton* a_pButton);
    void OnSelectPressed(oCUIGameButton* a_pButton);
    void ShowNeedRestartMessage();
    void ShowAutoSaveMessage();
    static void OnRestartAnswered(void* a_pUser, oCModalSystemMessageGs* a_pMessage, bool a_bAccepted);
    // The icon tracker's current set changed: its device name chooses the
    // controls' pictures (listened to from Enter to Leave).
    static void OnIconSetChanged(void* a_pUser, oCGlyphAtlas* a_pCurrent);
    void ListenToIconSets(bool a_bListen);
    static void OnAutoSaveAnswered(void* a_pUser, oCModalSystemMessageGs* a_pMessage, bool a_bAccepted);
    std::int32_t EntryOfElement(const oCOptionsMenuElementGameUi* a_pElement) const;
    std::int32_t EntryOfWindow(const oCUIWindow* a_pWindow) const;
    oCUINavigableZone* CategoriesZone() const;

    oC2dWindowDescHolder m_oHolder;
    oCUIWindow* m_pCategoriesFrame = nullptr;
    std::int32_t m_iCategory = 3;
    std::int32_t m_iBuildingCategory = 3;
    oSCategory m_aCategories[CategoryCount];
    oCTVector<oSEntry> m_vEntries;
    oCUIWindow* m_apControllerPictures[3] = {};
    oCUIWindow* m_pNeedRebootTitle = nullptr;
    bool m_bBindingsShown = false;
    bool m_bXOneShown = false;
    bool m_bPs4Shown = false;
    bool m_bLeaveRequested = false;
    bool m_bRestartMessageShown = false;
    bool m_bDirty = false;
    bool m_bRestartNeeded = false;
    bool m_bVoiceLanguageChanged = false;
    oCQ1SettingsProfile* m_pProfile = nullptr;
    oCUIWindow* m_pLeftInput = nullptr;
    oCUIWindow* m_pRightInput = nullptr;
    oSQ1InputPrompts m_oPrompts;
    oCUIWindow* m_pTitleFrame = nullptr;
    oCUIWindow* m_pResetFrame = nullptr;
    oCUIGameButton* m_pResetButton = nullptr;
    oCUIWindow* m_pHighlightedTab = nullptr;
    // The resolution entry edits this and hands it to the profile.
    oSOptionsDisplayMode m_oResolution;
    std::int32_t m_iAutoSaveEntry = -1;
    // The elements re-read their values (no change delegates).
    bool m_bRereading = false;
};
