/*
 * Caches the windows that one shop row is drawn into, looked up by fixed names under the row's
 * root. The pointers are borrowed, so the row's destructor closes no window.
 */
#include "Game/FrontEnd/oCQ1ShopMenuElementGameUi.h"

#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"

oCQ1ShopMenuElementGameUi::~oCQ1ShopMenuElementGameUi() = default;

void oCQ1ShopMenuElementGameUi::FindWindows(oCUIWindow* a_pRootWindow)
{
    m_pRoot = m_pRootWindow = a_pRootWindow;
    // A null root clears only the two root pointers; the others keep what an earlier call found.
    if (!a_pRootWindow)
        return;
    m_pButton = a_pRootWindow->FindTypedDescendant<oCUIGameButton>("BUTTON");
    m_pSmallPicture = a_pRootWindow->FindTypedDescendant<oCUIPicture>("SMALL_PICTURE");
    m_pTitle = a_pRootWindow->FindTypedDescendant<oCUILabel>("TITLE_LABEL");
    m_pPriceFrame = a_pRootWindow->FindDescendant("PRICE_FRAME");
    m_pPrice = a_pRootWindow->FindTypedDescendant<oCUILabel>("PRICE_LABEL");
    m_pPriceIcon = a_pRootWindow->FindDescendant("PRICE_ICON");
    m_pOwnedIcon = a_pRootWindow->FindDescendant("OWNED_ICON");
    m_pMainBg = a_pRootWindow->FindDescendant("MAIN_BG");
}
