#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"

#include <cstdint>

class CKSoundDictionaryID;
class IKButton2d;

// The main menu (2, 136; screen 1): two faces on one 2D menu. The title
// prompt blinks and waits for the start action (12) of the heroes' input
// map; its action 18 held at 255 gives the title bonus (the everything
// unlocked flag, with a jingle, once). The menu proper starts a new game,
// loads a saved game, opens the options (screen 3), starts the credits
// (then asks for screen 12) or asks whether to quit. A colour fader blinks
// the prompt and pulses the selected button's colour.
//
// Level record (kind 0), after the base's: the title sound list, decoration
// A, decoration B, the new-game, load-game, options and credits buttons,
// decorations C and D, the prompt text (references), the blink and pulse
// speeds (two f32), the two start texts and the quit button (references),
// the quit question's text id (u32). Every Load sets the screen id to 1.
class CKHkInterfaceMain : public CKHkInterfaceBase
{
public:
    static constexpr int ClassId = 136;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    // The heroes' map entries the title reads.
    static constexpr int HeroActionStart = 12;
    static constexpr int HeroActionBonus = 18;
    static constexpr std::uint8_t BonusPressed = 255;
    // What m_u8NextScreen asks for besides the screens.
    static constexpr std::uint8_t NextCredits = 12;
    // The start selector's values: chapter 1, the map.
    static constexpr std::uint8_t StartChapterOne = 1;
    static constexpr std::uint8_t StartMap = 7;
    static constexpr std::uint32_t AlphaMask = 0xFF000000u;
    static constexpr std::uint32_t BonusBlinkLow = 0x000000FFu;
    static constexpr std::uint32_t BonusBlinkHigh = 0xFF0000FFu;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKHkInterfaceBase::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // Kinds 4 to 6 nothing; otherwise the base's, then the sound list and
    // the nodes (not the quit button) with the kind.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Hides the menu, whatever the phase. 1.
    int Prepare(int a_iKind) override;
    void Enter() override;
    void Leave() override;
    void UpdateScreen(IKTime* a_pTime) override;

    // Whether the title shows (the prompt or decoration C is shown): the
    // game manager picks its front-end scene from it.
    bool IsTitleShown() const { return IsShown(m_pPromptText) || IsShown(m_pDecorC); }

    CKSoundDictionaryID* m_pTitleSounds = nullptr;
    IKNode2d* m_pDecorA = nullptr;
    IKNode2d* m_pStartTextA = nullptr;
    IKNode2d* m_pDecorB = nullptr;
    IKButton2d* m_pNewGameButton = nullptr;
    IKButton2d* m_pLoadGameButton = nullptr;
    IKButton2d* m_pOptionsButton = nullptr;
    IKButton2d* m_pCreditsButton = nullptr;
    IKNode2d* m_pDecorC = nullptr;
    IKNode2d* m_pDecorD = nullptr;
    IKNode2d* m_pPromptText = nullptr;
    IKNode2d* m_pStartTextB = nullptr;
    float m_fPromptBlinkSpeed = 0.0f;
    float m_fSelectionPulseSpeed = 0.0f;
    std::uint32_t m_u32SelectedColor = 0;
    std::uint32_t m_u32TextColor = 0;
    std::uint32_t m_u32PromptColor = 0;
    CKColourFader m_oFader;
    IKButton2d* m_pQuitButton = nullptr;
    std::uint32_t m_u32QuitTextId = 0;

private:
    // The menu's elements shown (with the prompt hidden), the pulse set up
    // on the first button: the menu state.
    void ShowMenuState(CContainer2d* a_pMenu);
    void StartPulse(CContainer2d* a_pMenu);
    void UpdateTitle(IKTime* a_pTime);
    void UpdateMenu(CContainer2d* a_pMenu);
    void Validate(CContainer2d* a_pMenu);
    void PlayTitleJingle();
    void ShowDecorations(bool a_bShow);
    void ShowStartTexts(bool a_bShow);
};

static_assert(CKHkInterfaceMain::ClassWord == 8706u);
