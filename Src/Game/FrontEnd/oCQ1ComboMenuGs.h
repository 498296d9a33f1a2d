#pragma once

#include "Engine/Render/Gl/oCUiTextHooks.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Game/FrontEnd/oCQ1StateMenu.h"
#include "Game/FrontEnd/oCQ1TextDrawRectModifier.h"
#include "Game/FrontEnd/oCQ1TextPostDrawer.h"

#include <cstdint>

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

// The heroes' six combos, opened from the pause menu: on the left a picture
// per combo with its lock while it is not learned yet, on the right the
// focused combo large with its name, its input sequence (drawn with the
// input icons of the HUD's text hooks), its description and its icon. It
// takes no choice: it shows and closes on "Navigate Cancel" (result false).
// The HUD feed writes the unlocked flags of the open menu each frame from
// the legacy game's combo flags (bit i: combo i).
class oCQ1ComboMenuGs : public oCQ1StateMenu
{
    oMETA_CLASS_DECLARE(oCQ1ComboMenuGs);

public:
    static constexpr std::uint32_t ClassId = 0x1340926D;
    static constexpr std::int32_t ComboCount = 6;

    // A row of the combo table: its window, its template and the legacy
    // text numbers of its name and of its input sequence.
    struct oSCombo
    {
        const char* m_pWindow;
        const char* m_pTemplate;
        std::int32_t m_iNameText;
        std::int32_t m_iInputText;
    };
    static const oSCombo Combos[ComboCount];

    oGAME_STATE_VIRTUALS()

    oCQ1ComboMenuGs() = default;
    // A menu destroyed while open is no longer the active one.
    ~oCQ1ComboMenuGs() override;
    oCQ1ComboMenuGs& operator=(const oCQ1ComboMenuGs&) = delete;

    // Loads "Menus\ComboMenu.level.ot" (unless a window is attached
    // already), becomes the active combo menu, binds and sets up the
    // combos, combo 0 current and focused.
    void Enter(const oSTime& a_rTime) override;
    // No longer the active combo menu; the state menu's leave.
    void Leave(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;
    // The menu's window hides under a state pushed above it and shows again
    // when that closes.
    void OnChildPushed(const oSTime& a_rTime) override;
    void OnChildPopped(const oSTime& a_rTime) override;

    // Update's steps with the actions given: the navigation between the
    // combos, the locks, the current combo's panel, and the close on
    // "Navigate Cancel".
    void UpdateNavigation(const oQ1Menu::oSNavigationActions& a_rActions);
    // The combo of that index took the focus (any other index is ignored):
    // the old one's background transparent, the new one's opaque white.
    void OnComboFocused(std::int32_t a_iCombo);
    void ShowLocks();
    void ShowCurrentCombo();

    // The open combo menu (null: none).
    static oCQ1ComboMenuGs* GetActive();

    void SetUnlocked(std::int32_t a_iCombo, bool a_bUnlocked);
    bool IsUnlocked(std::int32_t a_iCombo) const;
    std::int32_t GetCurrent() const { return m_iCurrent; }
    oCUIWindow* GetComboWindow(std::int32_t a_iCombo) const;
    // A part of a combo's window: "PICTURE", "BACKGROUND", "BUTTON" or
    // "PICTURE_LOCK"; null for any other name or index.
    oCUIWindow* GetComboPart(std::int32_t a_iCombo, const char* a_pPart) const;
    oCUINavigableZone* GetZone() const { return m_pZone; }
    oCQ1TextDrawRectModifier& GetTextRectModifier() { return m_oTextRectModifier; }
    const oCUiTextHooks& GetTextHooks() const { return m_oTextHooks; }

private:
    // The hooks the input label draws its text with: the post-drawer draws
    // through the drawer of the label being drawn.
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

    struct oSComboWindows
    {
        oCUIWindow* m_pWindow = nullptr;
        oCUIPicture* m_pPicture = nullptr;
        oCUIWindow* m_pBackground = nullptr;
        oCUIGameButton* m_pButton = nullptr;
        oCUIWindow* m_pLock = nullptr;
        oCUILabel* m_pTemplateDesc = nullptr;
        oCUIPicture* m_pTemplatePicture = nullptr;
    };

    void BindElements();
    void SetupCombos();
    void BindTemplates();
    void OnButtonFocused(oCUIGameButton* a_pButton);

    bool m_abUnlocked[ComboCount] = {};
    std::int32_t m_iCurrent = 0;
    oSComboWindows m_aCombos[ComboCount];
    oCUINavigableZone* m_pZone = nullptr;
    oCUIWindow* m_pRightFrame = nullptr;
    oCUIPicture* m_pComboPicture = nullptr;
    oCUILabel* m_pComboTitle = nullptr;
    oCUILabel* m_pComboInput = nullptr;
    oCUILabel* m_pComboDesc = nullptr;
    oCUIPicture* m_pComboIcon = nullptr;
    oCUIWindow* m_pDescUnlock = nullptr;
    oCUIWindow* m_pDescLock = nullptr;
    oCUIWindow* m_pComboPictureLock = nullptr;
    oCUIWindow* m_pComboIconLock = nullptr;
    oCUIWindow* m_pMiddleFrame = nullptr;
    oCQ1TextDrawRectModifier m_oTextRectModifier;
    oCQ1TextPostDrawer m_oTextPostDrawer;
    oCTextHooks m_oTextHooks{&m_oTextRectModifier, &m_oTextPostDrawer};
    oCTResourceRef<oCTexture> m_rBackground;
};
