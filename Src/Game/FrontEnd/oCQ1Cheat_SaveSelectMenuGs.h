#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Game/oIWindowDescGs.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

class oC2dElementDesc;
class oCUIGameButton;
class oCUINavigableZone;
class oCUIScrollPanel;
class oCUIWindow;
namespace oQ1Menu
{
struct oSNavigationActions;
}

// A development menu above the main menu: one row "<n> - <file>" per save
// file of the resource root's "_Cheat_Saves" folder (the rows wrap around
// at both ends); choosing a row hands that file to the main menu below,
// which starts the game from it, and closes. Nothing in the game opens it:
// it is created from its class identifier and pushed at once.
class oCQ1Cheat_SaveSelectMenuGs : public oIWindowDescGs
{
    oMETA_CLASS_DECLARE(oCQ1Cheat_SaveSelectMenuGs);

public:
    static constexpr std::uint32_t ClassId = 0x11A934C9;

    struct oSFile
    {
        oCString m_sName;
        oCString m_sPath;
    };

    oGAME_STATE_VIRTUALS()

    // Loads "Menus\Cheat_SaveSelectMenu.level.ot" (unless a window is
    // attached already), lists the folder and builds the rows.
    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;
    // Hides the menu under a state above.
    void OnChildPushed(const oSTime& a_rTime) override;

    // The rows of the files (none without files), in place of those built
    // before; the first takes the focus.
    void BuildRows(const oCTVector<oSFile>& a_rvFiles);
    void OnRowFocused(std::uint32_t a_uRow);
    // While the menu may act and for a row of a file: the main menu below
    // starts from that file, and the menu closes (with the states above).
    void OnRowPressed(std::uint32_t a_uRow);
    void UpdateNavigation(const oQ1Menu::oSNavigationActions& a_rActions);

    const oCTVector<oSFile>& GetFiles() const { return m_vFiles; }
    oCUIWindow* GetRow(std::uint32_t a_uRow) const { return a_uRow < m_vpRows.Count() ? m_vpRows[a_uRow] : nullptr; }
    std::uint32_t GetRowCount() const { return m_vpRows.Count(); }
    std::uint32_t GetFocusedRow() const { return m_uFocusedRow; }
    oCUINavigableZone* GetZone() const { return m_pZone; }
    const oCResourceRef& GetChosenSave() const { return m_oChosenSave; }

private:
    void DrawRow(std::uint32_t a_uRow, bool a_bFocused);
    void OnButtonPressed(oCUIGameButton* a_pButton);
    void OnButtonFocused(oCUIGameButton* a_pButton);
    std::uint32_t RowOfButton(const oCUIGameButton* a_pButton) const;
    void CloseWithStatesAbove();

    oCResourceRef m_oChosenSave;
    oC2dElementDesc* m_pRowTemplate = nullptr;
    oCUINavigableZone* m_pZone = nullptr;
    oCUIScrollPanel* m_pScrollPanel = nullptr;
    std::uint32_t m_uFocusedRow = 0;
    oCTVector<oSFile> m_vFiles;
    oCTVector<oCUIWindow*> m_vpRows;
    oCTVector<oCUIGameButton*> m_vpButtons;
    oCUIWindow* m_pTitleFrame = nullptr;
};
