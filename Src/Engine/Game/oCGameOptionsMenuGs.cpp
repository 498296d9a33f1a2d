/*
 * Turns the previous and next input actions into presses of the focused option element's buttons,
 * and records that some element changed. AddElement ties each element's change callback to this
 * menu, and DestroyElements, reached from both Leave and the destructor, ends the elements' life.
 */
#include "Engine/Game/oCGameOptionsMenuGs.h"

#include "Engine/Application/oSUIManager.h"
#include "Engine/Ui/oCOptionsMenuElementGameUi.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/Ui/oINavigableListener.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGameOptionsMenuGs, 244997077, oIGameState, oEMetaRoute::Virtual)

oCGameOptionsMenuGs::~oCGameOptionsMenuGs()
{
    // Covers a menu destroyed without Leave; after Leave the list is already empty and nothing is
    // deleted twice.
    DestroyElements();
}

void oCGameOptionsMenuGs::DestroyElements()
{
    for (oCOptionsMenuElementGameUi* pElement : m_vpElements)
    {
        pElement->UnloadWindowDesc();
        delete pElement;
    }
    m_vpElements.Clear();
}

void oCGameOptionsMenuGs::AddElement(oCOptionsMenuElementGameUi* a_pElement)
{
    m_vpElements.Add(a_pElement);
    // The callback holds this menu's address, so an element must not outlive the menu.
    a_pElement->AddChangeListener(oSCallback::Bind<&oCGameOptionsMenuGs::OnElementChanged>(this));
}

void oCGameOptionsMenuGs::OnElementChanged(oCOptionsMenuElementGameUi*)
{
    m_bChanged = true;
}

void oCGameOptionsMenuGs::Leave(const oSTime& a_rTime)
{
    DestroyElements();
    oIGameState::Leave(a_rTime);
}

void oCGameOptionsMenuGs::Update(const oSTime& a_rTime)
{
    oIGameState::Update(a_rTime);
    if (!MayUpdate())
        return;
    const oSUIManager* pManager = oGetUIManager();
    const oCUIWindow* pFocus = pManager ? pManager->m_pFocusWindow : nullptr;
    for (oCOptionsMenuElementGameUi* pElement : m_vpElements)
    {
        // The element's window holds the focus: the UI's, or its navigation
        // zone's when the window is a cell of one.
        const auto* pCell = dynamic_cast<const oINavigableListenerHost*>(pElement->m_pWindow);
        const bool bFocused = pElement->m_pWindow && (pElement->m_pWindow == pFocus || (pCell && pCell->IsZoneFocus()));
        if (!bFocused || !pElement->m_pWindow->IsShownInTree())
            continue;
        // TakeJustStroke comes last because it consumes the press: an element that cannot
        // decrease, or has no left button, leaves the stroke untaken.
        if (pElement->m_bCanDecrease && pElement->m_pLeftButton && m_pPreviousAction && m_pPreviousAction->TakeJustStroke())
            pElement->m_pLeftButton->Press();
        if (pElement->m_bCanIncrease && pElement->m_pRightButton && m_pNextAction && m_pNextAction->TakeJustStroke())
            pElement->m_pRightButton->Press();
    }
}
