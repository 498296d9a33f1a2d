/*
 * Gives the engine's modal message the game's look. Enter runs the engine's entry first, then
 * BindWindow replays the fades and wires the prompts and background to the loaded window. A click
 * on the back prompt ends in Cancel, and Leave drops the wiring before the engine's own Leave
 * runs.
 */
#include "Game/FrontEnd/oCQ1ModalSystemMessageGs.h"

#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1ModalSystemMessageGs, oCQ1ModalSystemMessageGs::ClassId, oCModalSystemMessageGs,
                            oEMetaRoute::Virtual)

void oCQ1ModalSystemMessageGs::Enter(const oSTime& a_rTime)
{
    SetCursorMode(0);
    oCModalSystemMessageGs::Enter(a_rTime);
    if (GetHolder().GetRootWindow())
        BindWindow();
}

void oCQ1ModalSystemMessageGs::BindWindow()
{
    // Enter tests the root too, but BindWindow is public and can be called without one.
    const oCUIWindow* pRoot = GetHolder().GetRootWindow();
    if (!pRoot)
        return;
    oQ1Menu::ReplayMenuElement("BLACK_LAYER", pRoot);
    oQ1Menu::ReplayMenuElement("MESSAGE_BOX", pRoot);
    m_oInputPrompts.Init(pRoot);
    if (m_oInputPrompts.m_pBackButton)
        m_oInputPrompts.m_pBackButton->AddClickDelegate(
            oSCallback::Bind<&oCQ1ModalSystemMessageGs::OnBackPressed>(this));
    if (m_oInputPrompts.m_pSelectFrame)
    {
        m_pSelectZone = dynamic_cast<oCUINavigable*>(GetHolder().FindElement("NAVIGATION_ZONE"));
        m_oInputPrompts.BindSelect(m_pSelectZone);
    }
    if (m_oInputPrompts.m_pBackFrame)
        m_oInputPrompts.m_pBackFrame->SetVisible(m_bShowBackInput, true);
    if (m_bShowMainBackground)
        oQ1Menu::ShowMenuBackground(pRoot, "MAIN_BG", m_rBackground);
}

void oCQ1ModalSystemMessageGs::Leave(const oSTime& a_rTime)
{
    // The delegate carries this state's address, so it comes off before the reset below forgets
    // the button.
    if (m_oInputPrompts.m_pBackButton)
        m_oInputPrompts.m_pBackButton->RemoveClickDelegate(
            oSCallback::Bind<&oCQ1ModalSystemMessageGs::OnBackPressed>(this));
    m_oInputPrompts = oSQ1InputPrompts{};
    m_pSelectZone = nullptr;
    oCModalSystemMessageGs::Leave(a_rTime);
}

void oCQ1ModalSystemMessageGs::OnBackPressed(oCUIGameButton*)
{
    Cancel();
}
