#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Render/Gl/oCUiTextHooks.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Game/FrontEnd/oCQ1StateMenu.h"
#include "Game/FrontEnd/oCQ1TextDrawRectModifier.h"
#include "Game/FrontEnd/oCQ1TextPostDrawer.h"
#include "Game/FrontEnd/oSQ1InputPrompts.h"
#include "Game/FrontEnd/oSQ1LeftRightInputs.h"
#include "Game/World/oQ1FrontEndLinks.h"

#include <cstdint>

class oC2dElementAnim;
class oC2dElementDesc;
class oCUIGameButton;
class oCUINavigableZone;
class oCUIWindow;
namespace oQ1Menu
{
struct oSNavigationActions;
}

// The tutorial's illustrated pages, grouped in categories, all held in its
// UI level ("CENTER_FRAME"'s children are the categories in order, each
// category's children its pages in order). In pop-up mode (the game scene
// asks for one category, SetTutorialPage) the category's pages follow each
// other: "Navigate Validate" goes forward, "Navigate Cancel" back, and
// validating the last page closes it; a category the level does not have
// closes it at once. In browse mode (from the pause menu) a row of page
// buttons, one per page of every category, shows any page, and "Navigate
// Cancel" closes it. The HUD feed's tutorial flag is set while it is
// entered. The page texts ("DESC_1" to "DESC_3") draw with input icons.
class oCQ1TutorialGs : public oCQ1StateMenu, public oIQ1TutorialPage
{
    oMETA_CLASS_DECLARE(oCQ1TutorialGs);

public:
    static constexpr std::uint32_t ClassId = 0x1267345F;

    oGAME_STATE_VIRTUALS()

    oCQ1TutorialGs() = default;
    ~oCQ1TutorialGs() override;

    // Loads "Menus\TutorialUiDesc.level.ot" (unless a window is attached
    // already), then builds the page buttons (browse mode) and shows the
    // first page.
    void Enter(const oSTime& a_rTime) override;
    // The tutorial flag cleared; the state menu's leave.
    void Leave(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;
    void OnChildPushed(const oSTime& a_rTime) override;
    // With a true result the tutorial and the states above it close;
    // otherwise its window shows again.
    void OnChildPopped(const oSTime& a_rTime) override;

    // The game scene's pop-up opening: the category to show, pop-up mode,
    // no result callback, no menu background.
    void SetTutorialPage(std::int32_t a_iPage) override;
    std::int32_t GetTutorialPage() const { return std::int32_t(m_uCategory); }

    // Update's steps with the actions given.
    void UpdateNavigation(const oQ1Menu::oSNavigationActions& a_rActions);
    // Pop-up mode: the next page, or past the last the close (result true).
    void NextPage();
    // Pop-up mode: the previous page; nothing on page 0.
    void PreviousPage();
    // Browse mode: the page of the button's index shown (an index past the
    // last page changes no page).
    void OnPageButtonPressed(oCUIGameButton* a_pButton);
    void OnPageButtonHovered(oCUIGameButton* a_pButton);
    void OnPageButtonNormal(oCUIGameButton* a_pButton);

    std::uint32_t GetCategory() const { return m_uCategory; }
    std::uint32_t GetPage() const { return m_uPage; }
    std::uint32_t GetCategoryCount() const { return m_vCategories.Count(); }
    std::uint32_t GetPageCount(std::uint32_t a_uCategory) const;
    oCUIWindow* GetPageWindow(std::uint32_t a_uCategory, std::uint32_t a_uPage) const;
    // The animation a page last took as its transition (null: none yet).
    const oC2dElementAnim* GetPageTransition(std::uint32_t a_uCategory, std::uint32_t a_uPage) const;
    const oC2dElementAnim* GetShowInAnim() const { return m_pShowIn; }
    const oC2dElementAnim* GetShowOutAnim() const { return m_pShowOut; }
    const oCTVector<oCUIWindow*>& GetPageButtons() const { return m_vpButtonWindows; }
    oCUIWindow* GetSelectedButton() const { return m_pSelectedButton; }
    const oSQ1InputPrompts& GetPagePrompts() const { return m_oPagePrompts; }
    const oSQ1InputPrompts& GetEndPrompts() const { return m_oEndPrompts; }
    const oCUiTextHooks& GetTextHooks() const { return m_oTextHooks; }

    bool m_bBrowseMode = false;
    bool m_bBackPromptAllowed = false;

private:
    class oCTextHooks : public oCUiTextHooks
    {
    public:
        oCTextHooks(oCQ1TextDrawRectModifier* a_pModifier, oCQ1TextPostDrawer* a_pPostDrawer)
            : oCUiTextHooks(a_pModifier, a_pPostDrawer), m_pQ1PostDrawer(a_pPostDrawer)
        {
        }
        void BeginDraw(oIUIDrawer& a_rDrawer) const override { m_pQ1PostDrawer->SetDrawer(&a_rDrawer); }

    private:
        oCQ1TextPostDrawer* m_pQ1PostDrawer;
    };

    struct oSPage
    {
        oCUIWindow* m_pWindow = nullptr;
        const oC2dElementAnim* m_pTransition = nullptr;
    };
    struct oSCategory
    {
        oCUIWindow* m_pWindow = nullptr;
        oCTVector<oSPage> m_vPages;
    };

    void BindPages();
    void BuildPageButtons();
    void ShowPages();
    void SetupPrompts();
    void Transition(std::uint32_t a_uCategory, std::uint32_t a_uPage, const oC2dElementAnim* a_pAnim, bool a_bShown);
    void SetButtonSelected(oCUIWindow* a_pButtonWindow, bool a_bSelected);
    std::int32_t ButtonIndex(const oCUIGameButton* a_pButton) const;
    void CloseWithStatesAbove();
    static void SetFrameVisible(oCUIWindow* a_pFrame, bool a_bVisible, bool a_bImmediate);

    std::uint32_t m_uCategory = 0;
    std::uint32_t m_uPage = 0;
    // Whether the pop-up category is one the level has.
    bool m_bCategoryFound = false;
    oCTVector<oSCategory> m_vCategories;
    oCUIWindow* m_pCenterFrame = nullptr;
    oCUIWindow* m_pCategoryFrame = nullptr;
    oCUINavigableZone* m_pButtonZone = nullptr;
    const oC2dElementDesc* m_pButtonTemplate = nullptr;
    oCTVector<oCUIWindow*> m_vpButtonWindows;
    oCTVector<oCUIGameButton*> m_vpButtons;
    oCUIWindow* m_pSelectedButton = nullptr;
    const oC2dElementAnim* m_pShowIn = nullptr;
    const oC2dElementAnim* m_pShowOut = nullptr;
    oSQ1LeftRightInputs m_oLeftRight;
    oCUIWindow* m_pTitleFrame = nullptr;
    oSQ1InputPrompts m_oPagePrompts;
    oSQ1InputPrompts m_oEndPrompts;
    oCQ1TextDrawRectModifier m_oTextRectModifier;
    oCQ1TextPostDrawer m_oTextPostDrawer;
    oCTextHooks m_oTextHooks{&m_oTextRectModifier, &m_oTextPostDrawer};
    oCTResourceRef<oCTexture> m_rBackground;
};
