#pragma once

#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"

#include <cstdint>

class CBillboardButton2d;
class CBillboardList2d;

// The shop (2, 144; screen 7): nine items in a menu (item k is menu element
// k), a picture of the selected item (cell 0 of the picture list shows
// picture k), two texts cleared on every change, the price shown through a
// text variable and a mark shown while the selected item is owned. Buying
// takes the price from the player's money (the money setter below) and sets
// the item's bit of the player's unlock word; items 0-6 also set their
// mark of the game manager's seven unlocks and are drawn in the owned
// colours once bought. Items 7 and 8 can be bought but never count as owned
// for the display. The selection (0-8) is bits 4-7 of the screen flags; it
// starts at item 7 on every Enter and wraps over the nine items.
//
// Level record (kind 0), after the base's: 15 references (a kept object,
// the picture list, the nine item buttons, the two texts, the owned mark,
// a second kept object); 112 raw bytes (18 kept words, the nine prices,
// the price variable, -1 for none); the four colour words (owned picture,
// other picture, owned selected, other selected). Every Load sets the
// screen id to 7.
class CKHkInterfaceShop : public CKHkInterfaceBase
{
public:
    static constexpr int ClassId = 144;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int ItemCount = 9;
    // Items below this one can be shown as owned (the seven unlocks).
    static constexpr int OwnableItems = 7;
    static constexpr int FirstItem = 7;
    static constexpr int KeptWords = 18;
    static constexpr std::uint32_t NoVariable = 0xFFFFFFFFu;
    static constexpr int SelectionShift = 4;
    static constexpr std::uint32_t SelectionMask = 0xFu << SelectionShift;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKHkInterfaceBase::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The base's; then, unless the kind is 4, 5 or 6, the nine buttons and
    // the six further references.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Enter() override;
    void Leave() override;
    void UpdateScreen(IKTime* a_pTime) override;

    int GetSelectedItem() const { return int((m_u32ScreenFlags & SelectionMask) >> SelectionShift); }
    // Whether item k counts as owned for the display: below 7 and its bit
    // of the current player's unlock word set.
    static bool IsOwned(int a_iItem);

    IKSerializable* m_pShopKeptA = nullptr;
    CBillboardList2d* m_pItemPictures = nullptr;
    CBillboardButton2d* m_apItemButtons[ItemCount] = {};
    IKNode2d* m_pItemTextA = nullptr;
    IKNode2d* m_pItemTextB = nullptr;
    IKNode2d* m_pOwnedMark = nullptr;
    IKSerializable* m_pShopKeptB = nullptr;
    std::uint32_t m_au32ShopKept[KeptWords] = {};
    std::uint32_t m_au32Prices[ItemCount] = {};
    std::uint32_t m_u32PriceVarId = NoVariable;
    std::uint32_t m_u32OwnedPictureColor = 0;
    std::uint32_t m_u32OtherPictureColor = 0;
    std::uint32_t m_u32OwnedSelectedColor = 0;
    std::uint32_t m_u32OtherSelectedColor = 0;

private:
    void SetSelectedItem(int a_iItem)
    {
        m_u32ScreenFlags = (m_u32ScreenFlags & ~SelectionMask) | (std::uint32_t(a_iItem) << SelectionShift & SelectionMask);
    }
    void ShowPicture(int a_iItem);
    void ClearTexts();
    void ColourItem(int a_iItem);
    void ShowDetails(int a_iItem);
    // Previous or next item: the menu, the picture, the texts and the mark.
    void Step(int a_iDelta);
    void Buy(int a_iItem);
};

static_assert(CKHkInterfaceShop::ClassWord == 9218u);
