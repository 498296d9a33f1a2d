#pragma once

#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"

#include <cstdint>

class CBillboard2d;
class CKSoundDictionaryID;
class CSGLeaf;

// The gallery (2, 187; screen 8): eleven pictures, each bought in up to
// four variants (the player record's variant byte of the picture, 4 when
// all are bought), shown one at a time ("Galery1\Gal04_02": pictures 0-5
// in the first folder, 6-10 in the second, then the picture number and the
// variant), a 3D model turning beside them, the money counting down after a
// purchase, and the purchase confirmed through the game layer's purchase
// dialog. Leaving by Back without a purchase puts the variants and the
// money back as they were on entry; with one (screen flags bit 6) the
// purchases stay and the game layer is told.
//
// Screen flags: bit 4 the confirmation is open, bit 6 a purchase was made
// since the snapshot. Sounds: front-end sounds 0-2, and the gallery's own
// list (0 purchase, 1 refused, 2 money tick), each played unless playing.
//
// Level record (kind 0), after the base's: 14 references (confirmation
// panel, two kept objects, the picture, the price node, the picture text, a
// kept object, three confirmation texts, the model node, the sound list,
// two confirmation parts); 44 kept bytes; 4 kept bytes; the picture-number
// variable; 24 kept bytes; the money variable; the price variable; the 44
// prices (picture p, variant v at p * 4 + v); 8 kept bytes; a kept word and
// the model's turn speed (degrees per second). Every Load sets the screen
// id to 8.
class CKHkInterfaceGallery : public CKHkInterfaceBase
{
public:
    static constexpr int ClassId = 187;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int PictureCount = 11;
    static constexpr int VariantCount = 4;
    static constexpr int PriceCount = PictureCount * VariantCount;
    static constexpr std::uint32_t FlagConfirm = 1u << 4;
    static constexpr std::uint32_t FlagPurchased = 1u << 6;
    // Pictures below this one stand in the first folder.
    static constexpr int SecondFolderPicture = 6;
    static constexpr float ModelScale = 0.25f;
    // The gallery's sounds.
    static constexpr std::uint8_t SoundPurchase = 0;
    static constexpr std::uint8_t SoundRefused = 1;
    static constexpr std::uint8_t SoundMoneyTick = 2;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKHkInterfaceBase::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The base's; then, unless the kind is 4, 5 or 6, the confirmation
    // panel, the picture text, the picture, the price node, the kept
    // object, the three confirmation texts and the sound list.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Hides the model and clears bit 6. 1.
    int Prepare(int a_iKind) override;
    void Enter() override;
    void Leave() override;
    void UpdateScreen(IKTime* a_pTime) override;
    virtual void SetConfirmMode(std::uint8_t a_uOn);
    virtual std::uint8_t GetConfirmMode() const { return (m_u32ScreenFlags & FlagConfirm) ? 1 : 0; }

    // The current picture shown: its variant read (a byte above 4 counts as
    // 4), its name loaded, the price and the picture number set, the price
    // node hidden once every variant is bought.
    void ShowPicture();
    // The name of picture p (0-10) in variant v (0-4).
    static void PictureName(char* a_pOut, std::size_t a_uSize, int a_iPicture, int a_iVariant);
    // The price of the current picture's next variant (0 when all are
    // bought).
    std::uint32_t CurrentPrice() const;

    IKNode2d* m_pConfirmPanel = nullptr;
    IKSerializable* m_pGalleryKeptA = nullptr;
    IKSerializable* m_pGalleryKeptB = nullptr;
    CBillboard2d* m_pPicture = nullptr;
    IKNode2d* m_pPriceNode = nullptr;
    IKNode2d* m_pPictureText = nullptr;
    IKSerializable* m_pGalleryKeptC = nullptr;
    IKNode2d* m_pConfirmTextA = nullptr;
    IKNode2d* m_pConfirmTextB = nullptr;
    IKNode2d* m_pConfirmTextC = nullptr;
    CSGLeaf* m_pModelNode = nullptr;
    CKSoundDictionaryID* m_pGallerySounds = nullptr;
    IKNode2d* m_pConfirmPartA = nullptr;
    IKNode2d* m_pConfirmPartB = nullptr;
    std::uint8_t m_au8GalleryKeptA[44] = {};
    std::uint8_t m_au8GalleryKeptB[4] = {};
    std::uint32_t m_u32PictureVarId = 0;
    std::uint8_t m_au8GalleryKeptC[24] = {};
    std::uint32_t m_u32MoneyVarId = 0;
    std::uint32_t m_u32PriceVarId = 0;
    std::uint32_t m_au32PicturePrices[PriceCount] = {};
    std::uint8_t m_au8GalleryKeptD[8] = {};
    std::uint32_t m_u32GalleryKeptE = 0;
    float m_fModelTurnSpeed = 0.0f;

    std::uint8_t m_u8Picture = 0;
    std::uint8_t m_u8Variant = 0;
    std::uint8_t m_au8SavedVariants[PictureCount] = {};
    std::uint32_t m_u32SavedMoney = 0;

private:
    void PlayGallerySound(std::uint8_t a_uIndex);
    void CountMoney();
    void Browse();
    void Confirm();
    void CloseConfirmation();
    void Back();
};

static_assert(CKHkInterfaceGallery::ClassWord == 11970u);
