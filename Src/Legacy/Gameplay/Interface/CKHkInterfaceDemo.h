#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceInGame.h"

#include <cstdint>

class IKButton2d;
class IKNode2d;

// The chapter select screen (2, 179; screen 10): six buttons, button k for
// chapter k + 1, in menu order. Up and down move the menu's selection; the
// newly selected button slides out by the slide distance (up: towards +,
// down: towards -) and back to its place, then its selected colour pulses
// between the first button's selected colour (captured on Enter) and the
// record's pulse colour until it loses the selection. Validate hides the
// buttons and the legend, shows the two start nodes and starts the chosen
// chapter through the game manager at the highest level of it the player
// has done, or at its start (255) when none is.
//
// Hook flags: bits 4-6 the selected button; bits 7 + 2k and 8 + 2k button
// k's highlight (0 idle, 1 pulsing, 2 sliding).
//
// Level record (kind 0), after the base's: the six buttons, the legend, the
// two start nodes (references); the slide speed, the pulse speed, the slide
// distance (f32) and the pulse colour (u32). Every Load sets the screen id
// to 10.
class CKHkInterfaceDemo : public CKHkInterfaceBase
{
public:
    static constexpr int ClassId = 179;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int ButtonCount = 6;
    static constexpr std::uint8_t ChapterStart = 255;
    static constexpr int SelectionShift = 4;
    static constexpr std::uint32_t SelectionMask = 7u << SelectionShift;
    static constexpr int HighlightShift = 7;
    enum EHighlight : int
    {
        HighlightIdle = 0,
        HighlightPulsing = 1,
        HighlightSliding = 2
    };
    // The first-chapter mark of the progress word (chapter 1's new-outfit
    // flag) and the one it moves to (chapter 2's).
    static constexpr std::uint32_t FreshStartMark = 1u << 15;
    static constexpr std::uint32_t FreshStartTaken = 1u << 16;

    using SSlide = CKHkInterfaceInGame::SApproach;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKHkInterfaceBase::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The base's; then, unless the kind is 4, 5 or 6, the six buttons, the
    // legend and the two start nodes.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Enter() override;
    void Leave() override;
    void UpdateScreen(IKTime* a_pTime) override;

    int GetSelectedButton() const { return int((m_u32Flags & SelectionMask) >> SelectionShift); }
    int GetHighlight(int a_iButton) const { return int(m_u32Flags >> (HighlightShift + 2 * a_iButton) & 3u); }
    // The level chapter a_iChapter (1-6) starts at: 255 (its start) once
    // right after the first-chapter mark was set, which then moves to the
    // next flag so that it counts only once; else the highest level of the
    // chapter the current player has done, 255 when none is.
    static std::uint8_t ChooseStartLevel(int a_iChapter);

    IKButton2d* m_apChapterButtons[ButtonCount] = {};
    IKNode2d* m_pLegendNode = nullptr;
    IKNode2d* m_pStartNodeA = nullptr;
    IKNode2d* m_pStartNodeB = nullptr;
    float m_fSlideSpeed = 0.0f;
    float m_fPulseSpeed = 0.0f;
    float m_fSlideDistance = 0.0f;
    std::uint32_t m_u32PulseColorA = 0;
    // Run time: each button's resting second coordinate (saved on Enter),
    // its slide, the pulse, the first button's selected colour and the
    // direction of the last move (+1 up, -1 down).
    float m_afRestY[ButtonCount] = {};
    SSlide m_aSlides[ButtonCount];
    CKColourFader m_oFader;
    std::uint32_t m_u32PulseColorB = 0;
    float m_fSlideDirection = 1.0f;

private:
    void SetSelectedButton(int a_iButton)
    {
        m_u32Flags = (m_u32Flags & ~SelectionMask) | (std::uint32_t(a_iButton) << SelectionShift & SelectionMask);
    }
    void SetHighlight(int a_iButton, int a_iState)
    {
        const int iShift = HighlightShift + 2 * a_iButton;
        m_u32Flags = (m_u32Flags & ~(3u << iShift)) | (std::uint32_t(a_iState & 3) << iShift);
    }
    void RestartPulse();
    void StartChapter();
    void StepHighlights(float a_fDt);
};

static_assert(CKHkInterfaceDemo::ClassWord == 11458u);
