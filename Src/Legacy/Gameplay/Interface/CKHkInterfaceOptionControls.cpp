// The options screen's controls page: three sub-pages of command buttons,
// each command's key captured and bound to every action it stands for, and
// the pad vibration switch.
#include "Legacy/Core/CKInput.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceOption.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"

namespace
{
// Selects the last button of a menu.
void OptionSelectLastButton(CContainer2d* a_pMenu)
{
    // A null menu and an empty one both keep their selection: with a count of 0, count - 1 would
    // be no valid position. With eight buttons, the one at index 7 is selected.
    const CScene2d* pButtons = a_pMenu ? a_pMenu->GetButtons() : nullptr;
    if (pButtons && pButtons->GetCount() > 0)
        a_pMenu->SelectAt(pButtons->GetCount() - 1);
}
} // namespace

// The argument indexes the menu table unchecked, so callers pass 0 to 2. The menu shown before is
// not hidden here; the caller does that first, or two menus would be up together.
void CKHkInterfaceOption::ShowSubPage(std::int32_t a_i32SubPage)
{
    m_i32SubPage = a_i32SubPage;
    // Counted from 1 for the player: sub-page 0 shows as 1 and sub-page 2 as 3.
    KSetInterfaceVariable(m_u32SubPageVarId, a_i32SubPage + 1);
    CContainer2d* pMenu = GetMenuAt(std::int32_t(m_au32ControlsMenuIndexes[a_i32SubPage]));
    ShowNode(pMenu);
    OptionSelectLastButton(pMenu);
}

void CKHkInterfaceOption::OpenControlsPage()
{
    m_u8Page = PageControls;
    PlayFrontEndSound(0);
    HideMenu();
    ShowSubPage(0);
}

// One attempt at a binding, repeated by RunControlsPage on each run while m_bCapturing is set;
// false means keep waiting.
bool CKHkInterfaceOption::CaptureCommandKey(std::uint32_t a_u32Command)
{
    CKInput* pInput = KInterfaceInputModule();
    if (!pInput || a_u32Command >= CommandCount)
        return false;
    const KCommandTargets& rCommand = m_aBindingTable[a_u32Command];
    KBindingTarget aTargets[MaxTargets];
    // The local array holds MaxTargets entries, so the command's count must stay within that.
    // Entries past the count are left unset and the count goes along with the array.
    for (std::uint32_t i = 0; i < rCommand.m_u32Count; ++i)
    {
        const KTarget& rTarget = rCommand.m_aTargets[i];
        aTargets[i] = {int(rTarget.m_u32Action), pInput->GetCell(int(rTarget.m_u32Group), int(rTarget.m_u32Map))};
    }
    // Starts as "nothing bound", so the answer is true only if the call writes a non-zero first
    // value.
    std::int32_t aiResult[2] = {0, -1};
    pInput->CaptureBinding(aTargets, int(rCommand.m_u32Count), aiResult);
    return aiResult[0] != 0;
}

IKNode2d* CKHkInterfaceOption::RunControlsPage(CKTorvikGameManager* a_pManager)
{
    // Any stored value outside 0 to 2 falls back to 0, because it indexes both the menu and the
    // tab arrays below.
    const std::int32_t iSubPage = m_i32SubPage >= 0 && m_i32SubPage < SubPageCount ? m_i32SubPage : 0;
    CContainer2d* pMenu = GetMenuAt(std::int32_t(m_au32ControlsMenuIndexes[iSubPage]));
    IKNode2d* pSelected = SelectedIn(pMenu);
    // A bound key sets this to 2: the next two runs count 2 to 1 and 1 to 0 and return early, and
    // the third reads input again.
    if (m_u32CaptureCooldown != 0)
    {
        // The key just bound must not also act on the menu.
        --m_u32CaptureCooldown;
        return pSelected;
    }
    if (m_bCapturing)
    {
        if (CaptureCommandKey(m_u32CaptureCommand))
        {
            ClearText(KTextOf(m_apKeyTexts[m_u32CaptureCommand]));
            m_bCapturing = 0;
            m_u32CaptureCooldown = CaptureCooldownFrames;
        }
    }
    else
    {
        const bool bLeft = IsPressed(ActionLeft) || IsPressed(ActionLeftAlt);
        const bool bRight = IsPressed(ActionRight) || IsPressed(ActionRightAlt);
        int iCommand = -1;
        // Stays -1 when the selected element is no command button, which is what the validate
        // branch tests.
        for (int k = 0; pSelected && k < CommandCount; ++k)
            if (m_apCommandButtons[k] == pSelected)
                iCommand = k;
        // A handled step uses up the frame: pSelected and iCommand were read before it and may no
        // longer match the selection.
        if (StepMenu(pMenu))
        {
        }
        else if ((bLeft || bRight) && pSelected && pSelected == m_apControlsTabs[iSubPage])
        {
            HideNode(pMenu);
            // Adding 2 instead of subtracting 1 keeps the remainder positive: left from 0 gives 2
            // % 3 = 2, right from 2 gives 3 % 3 = 0. Right wins when both are pressed.
            ShowSubPage((iSubPage + (bRight ? 1 : SubPageCount - 1)) % SubPageCount);
            PlayFrontEndSound(0);
        }
        else if ((bLeft || bRight) && pSelected && pSelected == m_pVibrationItem)
        {
            PlayFrontEndSound(0);
            if (a_pManager)
                a_pManager->SetVibration(!a_pManager->GetGameFlag(CKTorvikGameManager::FlagVibration));
            ClearText(KTextOf(m_pVibrationText));
        }
        else if (IsPressed(ActionValidate) && iCommand >= 0)
        {
            // A command whose every input group is missing has nothing to
            // bind: waiting for its key would hold the page for good.
            if (m_aBindingTable[iCommand].m_u32Count != 0)
            {
                // The command is stored, so later frames wait for this one without looking at the
                // selection.
                m_u32CaptureCommand = std::uint32_t(iCommand);
                m_bCapturing = 1;
                ClearText(KTextOf(m_apKeyTexts[iCommand]));
            }
        }
        else if (IsPressed(ActionBack))
        {
            HideNode(pMenu);
            m_u8Page = PageMain;
            ShowMenu();
        }
    }
    ClearText(KTextOf(m_pHelpText));
    // Read again instead of reusing pSelected, since StepMenu may have moved the selection.
    return SelectedIn(pMenu);
}
