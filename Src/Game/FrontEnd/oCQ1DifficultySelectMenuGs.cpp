#include "Game/FrontEnd/oCQ1DifficultySelectMenuGs.h"

#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUIWindow.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1DifficultySelectMenuGs, 0x117C4FE0, oCQ1StateMenu, oEMetaRoute::Virtual)

namespace
{
oCUIGameButton* DifficultyMenuBarButton(oC2dWindowDescHolder& a_rHolder, const char* a_pcBar)
{
    oCUIWindow* pBar = a_rHolder.FindElement(a_pcBar);
    return pBar ? dynamic_cast<oCUIGameButton*>(pBar->FindDescendant("BUTTON")) : nullptr;
}
} // namespace

void oCQ1DifficultySelectMenuGs::Enter(const oSTime& a_rTime)
{
    oCQ1StateMenu::Enter(a_rTime);
    m_pSelectButton = DifficultyMenuBarButton(m_oHolder, "SELECT_INPUT");
    m_pBackButton = DifficultyMenuBarButton(m_oHolder, "BACK_INPUT");
    if (m_pSelectButton)
        m_pSelectButton->AddClickDelegate(oSCallback::Bind<&oCQ1DifficultySelectMenuGs::OnSelectClicked>(this));
    if (m_pBackButton)
        m_pBackButton->AddClickDelegate(oSCallback::Bind<&oCQ1DifficultySelectMenuGs::OnBackClicked>(this));
}

void oCQ1DifficultySelectMenuGs::Leave(const oSTime& a_rTime)
{
    if (m_pSelectButton)
        m_pSelectButton->RemoveClickDelegate(oSCallback::Bind<&oCQ1DifficultySelectMenuGs::OnSelectClicked>(this));
    if (m_pBackButton)
        m_pBackButton->RemoveClickDelegate(oSCallback::Bind<&oCQ1DifficultySelectMenuGs::OnBackClicked>(this));
    m_pSelectButton = m_pBackButton = nullptr;
    oCQ1StateMenu::Leave(a_rTime);
}

void oCQ1DifficultySelectMenuGs::OnSelectClicked(oCUIGameButton*)
{
    SetResult(true);
    if (oIGameState* pChild = GetChild())
    {
        if (oIGameState* pAbove = pChild->GetChild())
            pAbove->RequestClose();
        pChild->RequestClose();
    }
    RequestClose();
}

void oCQ1DifficultySelectMenuGs::OnBackClicked(oCUIGameButton*)
{
    RequestClose();
}
