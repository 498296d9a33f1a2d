#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Game/FrontEnd/oCQ1StateMenu.h"
#include "Game/FrontEnd/oSQ1InputPrompts.h"
#include "Game/FrontEnd/oSQ1LeftRightInputs.h"
#include "Game/FrontEnd/oSQ1SideIndicators.h"

#include <cstdint>

class oCModalSystemMessageGs;
class oCUIGameButton;
class oCUILabel;
class oCUINavigable;
class oCUINavigableZone;
class oCUIPicture;
class oCUIWindow;
namespace oQ1Menu
{
struct oSNavigationActions;
}

// The collection, opened from the pause menu over the world map: the
// heroes' outfits (choose which won outfit each hero wears, applied to the
// legacy game) and the legacy gallery (eleven pictures, the four pieces of
// each found so far, the price of the next one, bought through the
// gallery's purchase question). The HUD feed writes its figures every frame
// while it is the active state; the menu shows them and turns the player's
// choices into requests to the legacy game.
class oCQ1CollectionGs : public oCQ1StateMenu
{
    oMETA_CLASS_DECLARE(oCQ1CollectionGs);

public:
    static constexpr std::uint32_t ClassId = 0x13409350;
    static constexpr std::int32_t HeroCount = 2;
    static constexpr std::int32_t SkinCount = 4;
    static constexpr std::int32_t PictureCount = 11;
    static constexpr std::int32_t PieceCount = 4;
    static constexpr std::int32_t WorldCount = 6;
    static constexpr std::uint32_t GalleryInputFlag = 0x10;

    struct oSSkin
    {
        bool m_bUnlocked = false;
        std::int32_t m_iWorld = 0;
        std::int32_t m_iLaurelsFound = 0;
        std::int32_t m_iLaurelsNeeded = 0;
    };

    struct oSSkinWindows
    {
        oCUIWindow* m_pWindow = nullptr;
        oCUIPicture* m_pAvailable = nullptr;
        oCUIPicture* m_pNotAvailable = nullptr;
        oCUILabel* m_pTitle = nullptr;
        oCUIWindow* m_pTitleBackground = nullptr;
    };

    struct oSHero
    {
        oCUIWindow* m_pFrame = nullptr;
        oCUINavigable* m_pNavigable = nullptr;
        oCUIGameButton* m_pMainButton = nullptr;
        oSSkinWindows m_aSkins[SkinCount];
        oCUIWindow* m_pLaurelFrame = nullptr;
        oCUILabel* m_pLaurelTitle = nullptr;
        oCUIWindow* m_pLaurelTitleBackground = nullptr;
        oCUILabel* m_pLaurelsFound = nullptr;
        oCUILabel* m_pLaurelsMax = nullptr;
        oSQ1SideIndicators m_oIndicators;
    };

    struct oSCategory
    {
        oCUINavigable* m_pWindow = nullptr;
        oCUILabel* m_pLabel = nullptr;
        oCUIWindow* m_pBackground = nullptr;
        oCUIWindow* m_pShadow = nullptr;
        oCUIGameButton* m_pButton = nullptr;
    };

    oGAME_STATE_VIRTUALS()

    oCQ1CollectionGs();
    // A menu destroyed while open is no longer the active one.
    ~oCQ1CollectionGs() override;
    oCQ1CollectionGs& operator=(const oCQ1CollectionGs&) = delete;

    // Loads "Menus\CollectionMenu.level.ot", becomes the active collection,
    // binds the categories, the outfits (each hero at its legacy outfit)
    // and the gallery, category 0 first.
    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;
    void OnChildPushed(const oSTime& a_rTime) override;
    void OnChildPopped(const oSTime& a_rTime) override;

    // Update's steps with the actions given.
    void UpdateWithActions(const oQ1Menu::oSNavigationActions& a_rActions);
    void SetGalleryMode(bool a_bGallery);
    void SetHeroSelected(std::int32_t a_iHero, bool a_bSelected);
    void ShowSkins();
    void ShowGallery();
    void OnCategoryPressed(oCUIGameButton* a_pButton);
    void OnHeroFocused(std::int32_t a_iHero);
    // The selected hero's outfit one up (a_bUp) or down.
    void StepSkin(bool a_bUp);
    void OnApplySkins(oCUIGameButton* a_pButton);
    void OnBuyPicture(oCUIGameButton* a_pButton);
    void OnBuyAnswer(bool a_bYes);
    void OnPreviousPicture(oCUIGameButton* a_pButton);
    void OnNextPicture(oCUIGameButton* a_pButton);
    void OnBack(oCUIGameButton* a_pButton);

    // The open collection (null: none).
    static oCQ1CollectionGs* GetActive();

    // Written by the HUD feed.
    oSSkin m_aSkins[HeroCount][SkinCount];
    std::int32_t m_iPieces = 0;
    std::int32_t m_iPicture = 0;
    std::uint32_t m_uPrice = 0;
    std::uint32_t m_uLaurels = 0;
    std::int32_t m_iCompletion = 0;
    oCString m_sPictureName;

    std::int32_t GetCategory() const { return m_iCategory; }
    std::int32_t GetSelectedHero() const { return m_iSelectedHero; }
    std::int32_t GetSelectedSkin(std::int32_t a_iHero) const
    {
        return a_iHero >= 0 && a_iHero < HeroCount ? m_aiSelectedSkins[a_iHero] : 0;
    }
    const oSHero& GetHero(std::int32_t a_iHero) const { return m_aHeroes[a_iHero == 1 ? 1 : 0]; }
    const oSQ1InputPrompts& GetSkinPrompts() const { return m_oSkinPrompts; }
    const oSQ1InputPrompts& GetGalleryPrompts() const { return m_oGalleryPrompts; }
    oCUIWindow* FindElement(const char* a_pName);

    // The legacy game's outfit word (bits 0-1 hero 0, 2-3 hero 1), and the
    // write of a hero's outfit: the running legacy game's by default; tests
    // give their own.
    struct oSLegacySkins
    {
        void* m_pUser = nullptr;
        std::uint32_t (*m_pfnRead)(void* a_pUser) = nullptr;
        void (*m_pfnWrite)(void* a_pUser, std::int32_t a_iHero, std::int32_t a_iSkin) = nullptr;
    };
    static oSLegacySkins& GetLegacySkins();

private:
    static void OnBuyMessageAnswered(void* a_pUser, oCModalSystemMessageGs* a_pState, bool a_bAccepted);
    void BindElements();
    void BindSkinPanel();
    void BindGallery();
    void SetupCategories();
    void SetCategoryColours(const oSCategory& a_rCategory, bool a_bSelected);
    void SkinInput(const oQ1Menu::oSNavigationActions& a_rActions);
    void GalleryInput(const oQ1Menu::oSNavigationActions& a_rActions);
    void OnSkinStepPressed(oCUIGameButton* a_pButton);
    void OnMainButtonHovered(oCUIGameButton* a_pButton);
    void StepPicture(bool a_bNext);
    void ShowMessage(const char* a_pKey, std::int32_t a_iLayout, bool a_bAnswered);
    std::uint32_t ReadLegacySkins() const;

    oCUIWindow* m_pFixFrame = nullptr;
    oCUINavigableZone* m_pCategoriesZone = nullptr;
    oSCategory m_aCategories[2];
    oCUINavigableZone* m_pSkinZone = nullptr;
    oCUIWindow* m_pGalleryPanel = nullptr;
    oCUIWindow* m_pSkinBottom = nullptr;
    oCUIWindow* m_pGalleryBottom = nullptr;
    oSQ1LeftRightInputs m_oCategoryInputs;
    oSQ1InputPrompts m_oSkinPrompts;
    oSQ1InputPrompts m_oGalleryPrompts;
    oSHero m_aHeroes[HeroCount];
    oCUIGameButton* m_pLeftButton = nullptr;
    oCUIGameButton* m_pRightButton = nullptr;
    std::int32_t m_aiSelectedSkins[HeroCount] = {};
    std::int32_t m_iSelectedHero = 0;
    std::int32_t m_iCategory = 0;
    const oSCategory* m_pCurrentCategory = nullptr;
    oCTResourceRef<oCTexture> m_rBackground;
};
