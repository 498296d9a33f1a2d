#pragma once

#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"

#include <cstddef>
#include <cstdint>

class CBillboard2d;

// The combo screen (2, 129; screen 6): six combos browsed left and right,
// one picture each ("Combos/Combo03"); a combo the player has not learned
// (its bit of the player's unlock word clear) is drawn faded and without
// its text. The combo (0-5) is bits 4-6 of the screen flags; every Enter
// starts at combo 0 (the menu's own selection is left as it was).
//
// Level record (kind 0), after the base's: eight references (two kept
// objects, the picture, a kept object, the combo text, the title, two kept
// objects) and 56 kept bytes. Every Load sets the screen id to 6.
class CKHkInterfaceEvolution : public CKHkInterfaceBase
{
public:
    static constexpr int ClassId = 129;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int ComboCount = 6;
    static constexpr std::uint32_t LearnedColour = 0xFFFFFFFFu;
    static constexpr std::uint32_t LockedColour = 0x28FFFFFFu;
    static constexpr int ComboShift = 4;
    static constexpr std::uint32_t ComboMask = 7u << ComboShift;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKHkInterfaceBase::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The base's; then, unless the kind is 4, 5 or 6, the eight references.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // 0 without a menu; else the menu hidden and 1.
    int Prepare(int a_iKind) override;
    void Enter() override;
    void Leave() override;
    void UpdateScreen(IKTime* a_pTime) override;
    // The combo's picture in white with its text when learned, faded
    // without it otherwise; the title and the text cleared.
    virtual void ShowCombo(std::uint8_t a_uCombo);

    int GetCombo() const { return int((m_u32ScreenFlags & ComboMask) >> ComboShift); }

    IKSerializable* m_pEvoKeptA = nullptr;
    IKSerializable* m_pEvoKeptB = nullptr;
    CBillboard2d* m_pComboPicture = nullptr;
    IKSerializable* m_pEvoKeptC = nullptr;
    IKNode2d* m_pComboText = nullptr;
    IKNode2d* m_pComboTitle = nullptr;
    IKSerializable* m_pEvoKeptD = nullptr;
    IKSerializable* m_pEvoKeptE = nullptr;
    std::uint8_t m_au8EvoKept[56] = {};

private:
    void SetCombo(int a_iCombo)
    {
        m_u32ScreenFlags = (m_u32ScreenFlags & ~ComboMask) | (std::uint32_t(a_iCombo) << ComboShift & ComboMask);
    }
};

static_assert(CKHkInterfaceEvolution::ClassWord == 8258u);
