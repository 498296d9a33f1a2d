#pragma once

#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"

#include <cstdint>

class IKButton2d;

// The opening (2, 192; screen 11), the legacy game's first screen: while no
// language was chosen it offers up to five language buttons and sets the
// game language from the one validated; then it shows two panels one after
// the other, each for m_fPanelTime seconds, and goes back to the screen
// that opened it. The stage is bits 4-5 of the hook's flag word: 0 the
// language choice, 1 the first stage begins, 3 the first panel, 2 the
// second panel.
//
// Level record (kind 0), after the base's: the five language buttons, the
// language frame and the second panel (references), a 20-byte block kept
// as it is, the panel time (f32), the background (reference), a kept word,
// the first panel and its text (references). Every Load sets the screen id
// to 11.
class CKHkInterfaceOpening : public CKHkInterfaceBase
{
public:
    static constexpr int ClassId = 192;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int LanguageCount = 5;
    static constexpr int BlockSize = 20;
    static constexpr std::uint32_t StageShift = 4;
    static constexpr std::uint32_t StageMask = 3u << StageShift;
    enum EStage : std::uint32_t
    {
        StageLanguage = 0,
        StageFirstBegins = 1,
        StageSecondPanel = 2,
        StageFirstPanel = 3
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKHkInterfaceBase::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The base's; then, unless the kind is 4, 5 or 6, the buttons, the
    // language frame, the second panel and the background with the kind.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    // With a menu: the interface map fetched, both input groups on, the
    // language choice, its frame and the panels hidden, the background and
    // the menu shown, stage 0, the graphics module's fade colour cleared.
    void Enter() override;
    // With a menu: the manager's "opening first" flag (bit 10) cleared.
    void Leave() override;
    // With a menu: the current stage.
    void UpdateScreen(IKTime* a_pTime) override;
    // Hides the menu and the background (the game manager, from its front
    // end while no screen is current).
    void HideScreen();

    std::uint32_t GetStage() const { return (m_u32Flags & StageMask) >> StageShift; }
    void SetStage(std::uint32_t a_uStage) { m_u32Flags = (m_u32Flags & ~StageMask) | ((a_uStage << StageShift) & StageMask); }

    IKButton2d* m_apLanguageButtons[LanguageCount] = {};
    IKNode2d* m_pLanguageFrame = nullptr;
    IKNode2d* m_pSecondPanel = nullptr;
    std::uint8_t m_au8Block[BlockSize] = {};
    float m_fPanelTime = 0.0f;
    float m_fElapsed = 0.0f;
    IKNode2d* m_pOpeningBackground = nullptr;
    std::uint32_t m_u32Word = 0;
    IKNode2d* m_pFirstPanel = nullptr;
    IKNode2d* m_pFirstPanelText = nullptr;

private:
    void ChooseLanguage();
    // A panel stays while the time spent does not exceed the panel time.
    bool PanelStays(IKTime* a_pTime);
};

static_assert(CKHkInterfaceOpening::ClassWord == 12290u);
