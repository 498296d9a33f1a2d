#pragma once

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"

#include <cstdint>

class CBillboardList2d;
class CContainer2d;
class CKTorvikGameManager;
class IKNode2d;

// The front end's options screen (2, 133; screen 3): four pages on menus of
// their own. The main page (3) sets the language, opens the other pages,
// restores the default settings and accepts; the sound page (0) the sound
// mode and the music, effects and third volumes (steps of 0.1, shown as bars
// of ten cells); the display page (2) the video mode (a new one is kept only
// when the player says so, else it goes back after ten seconds) and a
// numeric display value; the controls page (1) rebinds 23 commands, each to
// every input action it stands for, over three sub-pages, and switches pad
// vibration. Changes act at once; Back on the main page puts back what was
// set when the screen was entered (language, volumes, sound mode, setting
// bit 4 and vibration) and the default display mode. The selected item
// pulses between the defaults item's two colours, with what it sets.
//
// Level record (kind 0), after the base's, nineteen groups of references
// and raw blocks (see Load). The controls' binding table is built after each
// Load from the input groups of the registry's input module.
class CKHkInterfaceOption : public CKHkInterfaceBase
{
public:
    static constexpr int ClassId = 133;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint8_t ScreenId = 3;
    static constexpr int LanguageSlots = 5;
    static constexpr int CompanionCount = 15;
    static constexpr int CommandCount = 23;
    static constexpr int SubPageCount = 3;
    static constexpr int MaxTargets = 10;
    static constexpr int CaptureCooldownFrames = 2;
    static constexpr float PulseSpeed = 4.0f;
    static constexpr float ModeQuestionSeconds = 10.0f;
    static constexpr std::uint32_t CaptureColour = 0xFF0000FFu;
    static constexpr std::uint32_t FlagsColour = 0xFFFFFFFFu;
    // The highest display value (the value is kept in a signed word and
    // shown through a localisation variable).
    static constexpr std::int32_t MaxDialValue = 9999;

    enum EPage : std::uint8_t
    {
        PageSound = 0,
        PageControls = 1,
        PageDisplay = 2,
        PageMain = 3
    };

    // A command's input action: the action at a position of map m of an
    // input group (looked up by name after Load).
    struct KTarget
    {
        std::uint32_t m_u32Action = 0;
        std::uint32_t m_u32Group = 255;
        std::uint32_t m_u32Map = 0;
    };
    struct KCommandTargets
    {
        KTarget m_aTargets[MaxTargets];
        std::uint32_t m_u32Count = 0;
    };

    // What Enter keeps and Back on the main page puts back.
    struct KSnapshot
    {
        std::uint16_t m_u16Language = 0;
        float m_fMusic = 0.5f;
        float m_fEffects = 0.5f;
        float m_fThird = 0.5f;
        bool m_bSetting4 = false;
        std::uint8_t m_u8SoundMode = 0;
        bool m_bVibration = false;
    };

    CKHkInterfaceOption();

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKHkInterfaceBase::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // Release: the binding table emptied.
    void Clear() override;
    // Kinds 4-6 nothing; else the base's, then the twenty references of the
    // first two groups in record order.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Hides m_pHiddenNode. 1.
    int Prepare(int a_iKind) override;

    void Enter() override;
    void Leave() override;
    void UpdateScreen(IKTime* a_pTime) override;

    // The binding table from the input module's groups: targets of a group
    // the module does not have are dropped.
    void BuildBindingTable();
    const KCommandTargets& GetCommandTargets(int a_iCommand) const { return m_aBindingTable[a_iCommand]; }

    // Cells 0 to ceil(10 v) - 1 of each bar lit (picture 1), the others
    // unlit (picture 0); never more cells than a bar has.
    void RefreshVolumeBars();
    static std::uint32_t LitCells(float a_fVolume);

    // The two bars, language pictures, items and texts of the record.
    CBillboardList2d* m_pVolumeBarMusic = nullptr;
    CBillboardList2d* m_pVolumeBarEffects = nullptr;
    CBillboardList2d* m_pVolumeBarThird = nullptr;
    CBillboardList2d* m_pLanguageFlags = nullptr;
    IKNode2d* m_pLanguageItem = nullptr;
    // Group 2, in record order (the items the companions go with).
    IKNode2d* m_pSoundModeItem = nullptr;
    IKNode2d* m_pMusicItem = nullptr;
    IKNode2d* m_pEffectsItem = nullptr;
    IKNode2d* m_pThirdVolumeItem = nullptr;
    IKNode2d* m_pVibrationItem = nullptr;
    IKNode2d* m_pDefaultsItem = nullptr;
    IKNode2d* m_pSettingsText = nullptr;
    IKNode2d* m_pSoundModeText = nullptr;
    IKNode2d* m_pVibrationText = nullptr;
    IKNode2d* m_pHiddenNode = nullptr;
    IKNode2d* m_pHelpText = nullptr;
    IKNode2d* m_pKeptA = nullptr;
    IKNode2d* m_pKeptB = nullptr;
    IKNode2d* m_pAcceptItem = nullptr;
    IKNode2d* m_pKeptC = nullptr;
    std::uint8_t m_au8KeptBlock3[36] = {};
    std::uint32_t m_au32LanguageCodes[LanguageSlots] = {};
    std::uint32_t m_u32SoundMenuIndex = 0;
    std::uint32_t m_u32DisplayMenuIndex = 0;
    std::uint32_t m_u32BackdropMenuIndex = 0;
    IKNode2d* m_pSoundPageItem = nullptr;
    IKNode2d* m_pControlsPageItem = nullptr;
    IKNode2d* m_pDisplayPageItem = nullptr;
    IKBaseClass* m_apKeptRefs7[2] = {};
    // Group 8: the variable that shows the controls' sub-page number.
    std::uint32_t m_u32SubPageVarId = 0;
    IKNode2d* m_apCompanions[CompanionCount] = {};
    IKNode2d* m_apCommandButtons[CommandCount] = {};
    IKNode2d* m_apKeyTexts[CommandCount] = {};
    std::uint32_t m_au32ControlsMenuIndexes[SubPageCount] = {};
    IKNode2d* m_apControlsTabs[SubPageCount] = {};
    IKNode2d* m_pDisplayModeItem = nullptr;
    IKNode2d* m_pDisplayModeText = nullptr;
    std::uint32_t m_au32ModeVarIds[3] = {};
    IKBaseClass* m_apKeptRefs13[3] = {};
    std::uint32_t m_u32KeptValue14 = 0;
    IKNode2d* m_pDialItem = nullptr;
    IKNode2d* m_pDialText = nullptr;
    std::uint32_t m_u32DialVarId = 0;
    std::uint8_t m_au8KeptBlock17[8] = {};
    std::uint32_t m_u32ModeQuestionTextId = 0;
    std::uint32_t m_au32KeptValues19[2] = {};

    // Run time.
    std::uint32_t m_u32SelectedColor = 0;
    std::uint32_t m_u32TextColor = 0;
    CKColourFader m_oFader;
    KSnapshot m_Snapshot;
    std::uint8_t m_u8Page = PageMain;
    std::int32_t m_i32ModeListIndex = -1;
    // The list index of the mode in use when the display page showed it or
    // the player kept a new one: where a refused mode goes back to.
    std::int32_t m_i32KeptModeListIndex = -1;
    std::int32_t m_i32DialValue = 0;
    // The video-mode question's count-down (seconds left).
    float m_fQuestionTimeLeft = 0.0f;
    // Controls page.
    std::int32_t m_i32SubPage = 0;
    std::uint8_t m_bCapturing = 0;
    std::uint32_t m_u32CaptureCommand = 0;
    std::uint32_t m_u32CaptureCooldown = 0;
    KCommandTargets m_aBindingTable[CommandCount];

private:
    // The pages: each answers the selected element for the pulse.
    IKNode2d* RunMainPage(CKTorvikGameManager* a_pManager);
    IKNode2d* RunSoundPage(CKTorvikGameManager* a_pManager);
    IKNode2d* RunDisplayPage(CKTorvikGameManager* a_pManager);
    IKNode2d* RunControlsPage(CKTorvikGameManager* a_pManager);
    void OpenControlsPage();
    void ShowSubPage(std::int32_t a_i32SubPage);
    // The capture of the command's key; true when a key was bound.
    bool CaptureCommandKey(std::uint32_t a_u32Command);

    void TakeSnapshot(const CKTorvikGameManager* a_pManager);
    void PutSnapshotBack(CKTorvikGameManager* a_pManager);
    void SwitchLanguage(int a_iStep);
    void ShowLanguageFlag();
    // The sound module's effects volume on every flagged sound entry.
    static void SetFlaggedVolume(float a_fVolume);
    static float CurrentEffectsVolume();
    // Video modes.
    void ShowCurrentMode();
    void ShowMode(std::int32_t a_i32ListIndex);
    void StepMode(int a_iStep);
    void ValidateMode(CKTorvikGameManager* a_pManager);
    // The message box's question whether to keep the new mode, counting
    // ten seconds down (the count-down callback of the question).
    int AskModeQuestion();
    static bool CountDown(void* a_pContext);
    void StepDial(int a_iStep);

    void SetEveryColourBack();
    void Pulse(IKNode2d* a_pElement, float a_fDt);
    // The indicator an element's pulse also colours, or null.
    IKNode2d* IndicatorOf(const IKNode2d* a_pElement) const;
    // The item a companion stands for (the element itself otherwise).
    const IKNode2d* ItemOf(const IKNode2d* a_pElement) const;
    static IKNode2d* SelectedIn(CContainer2d* a_pMenu);
};
