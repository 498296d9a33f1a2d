/*
 * Loads an overlay window, finds its elements by name and keeps raw pointers to them. Those
 * pointers are good only while m_oHolder keeps the window, so Close clears them before it unloads.
 * An element that is not found leaves a null pointer, which the code here tests before use.
 */
#include "Game/FrontEnd/oCQ1HelpPanel.h"

#include "Kernel/Math/oCIntRect.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oQ1LookTransition.h"

namespace oQ1HelpPanelParts
{
constexpr std::uint32_t HelpPanelLayerIndex = 3;
} // namespace oQ1HelpPanelParts

void oCQ1HelpPanel::Open(oIGame* a_pGame, oCGameScene* a_pScene)
{
    // Without a desktop there is nothing to lay the panel over.
    const oCGameUiDesktop* pDesktop = a_pGame ? a_pGame->GetUiDesktop() : nullptr;
    // A second Open loads nothing but still binds again and refreshes the label. If no window
    // could be loaded, both calls below do nothing.
    if (!m_oHolder.GetRootWindow() && pDesktop && a_pScene)
    {
        oCUIWindow* pLayer = oQ1Menu::MenuLayer(a_pGame, oQ1HelpPanelParts::HelpPanelLayerIndex);
        const oCIntRect oRect = oQ1Menu::MenuScreenRect(a_pGame);
        m_oHolder.LoadWindowDesc(
            a_pScene, oCResourceRef(oSStringRef("Ui"), oSStringRef("InGame\\MessageBoxHudUiDesc.level.ot"), nullptr),
            pLayer, oRect);
    }
    BindWindow();
    SetRenderType(oGetQ1LookTransition().m_bOriginalLookAsked);
}

void oCQ1HelpPanel::BindWindow()
{
    if (!m_oHolder.GetRootWindow())
        return;
    // The cast gives null both for a missing name and for an element of another type.
    m_pHelpControlPanel = dynamic_cast<oCUIPicture*>(m_oHolder.FindElement("HELP_CONTROL_PANEL"));
    m_pRenderTypeLabel = dynamic_cast<oCUILabel*>(m_oHolder.FindElement("RENDER_TYPE_LABEL"));
    m_pSixAxisDebug = m_oHolder.FindElement("SIXAXIS_DEBUG");
    if (m_pSixAxisDebug)
    {
        m_pSixAxisDebug->HideAndClosePopup();
        const oCUIWindow* pFocus = oCUIWindow::GetFocus();
        // Focus may sit on the element itself or on something inside it; either way it must not
        // stay on a hidden window.
        if (pFocus && (pFocus == m_pSixAxisDebug || pFocus->IsDescendantOf(m_pSixAxisDebug)))
            oCUIWindow::ClearFocus();
    }
    m_pStartPosModifier = m_oHolder.FindElement("START_POS_MODIFIER");
    if (!m_pStartPosModifier)
        return;
    // Only y is forced to 0; x stays as it was.
    m_pStartPosModifier->SetPosition(m_pStartPosModifier->m_iX, 0);
    // A second bind keeps the lines it made.
    if (m_apLines[0])
        return;
    for (std::uint32_t i = 0; i < LineCount; ++i)
    {
        oCUILabel* pLine = m_pStartPosModifier->CreateChild<oCUILabel>();
        pLine->SetText(m_sText.GetText());
        pLine->SetPosition(0, LineY(i));
        pLine->SetVisible(true, true);
        m_apLines[i] = pLine;
    }
}

void oCQ1HelpPanel::SetRenderType(bool a_bLegacyLook)
{
    if (m_pRenderTypeLabel)
        m_pRenderTypeLabel->SetText(a_bLegacyLook ? "Rendu Original" : "Rendu Remaster");
}

void oCQ1HelpPanel::SetShown(bool a_bShown)
{
    oCUIWindow* pRoot = m_oHolder.GetRootWindow();
    // Asking for the current state does nothing, so callers may repeat the request freely.
    if (pRoot && pRoot->IsVisible() != a_bShown)
        pRoot->SetVisible(a_bShown, true);
}

void oCQ1HelpPanel::Close()
{
    m_pRenderTypeLabel = nullptr;
    m_pHelpControlPanel = nullptr;
    m_pSixAxisDebug = nullptr;
    m_pStartPosModifier = nullptr;
    // BindWindow made these lines itself, so they are deleted while their parent is still loaded.
    // The reference matters: it resets the array entries, and a null first entry lets the next
    // bind make a new column.
    for (oCUILabel*& rpLine : m_apLines)
    {
        if (rpLine)
            rpLine->CloseAndDelete();
        rpLine = nullptr;
    }
    m_oHolder.UnloadWindowDesc();
    m_bFlag = false;
}
