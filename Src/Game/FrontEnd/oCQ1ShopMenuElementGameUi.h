#pragma once

#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>

class oCUIGameButton;
class oCUILabel;
class oCUIPicture;
class oCUIWindow;

// One row of the shop menu's list: the row's windows (borrowed from the
// menu's tree) and what the menu last drew in it.
class oCQ1ShopMenuElementGameUi
{
public:
    oCQ1ShopMenuElementGameUi() = default;
    oCQ1ShopMenuElementGameUi(const oCQ1ShopMenuElementGameUi&) = delete;
    oCQ1ShopMenuElementGameUi& operator=(const oCQ1ShopMenuElementGameUi&) = delete;
    virtual ~oCQ1ShopMenuElementGameUi();

    // Finds the row's windows under its root window.
    void FindWindows(oCUIWindow* a_pRootWindow);

    bool m_bShown = true;
    bool m_bEnoughMoney = true;
    bool m_bEnabled = true;
    bool m_bSelected = false;
    bool m_bOwned = false;
    std::int32_t m_iPrice = -1;
    std::int32_t m_iIndex = -1;
    // The item kind of the legacy shop's entry (-1 until filled).
    std::int32_t m_iKind = -1;

    // Its place in the menu's list: rows leave the list only to be deleted,
    // so it ends with the row.
    oCLifeAnchor m_oPlace;
    oCUIWindow* m_pRoot = nullptr;
    oCUIWindow* m_pRootWindow = nullptr;
    oCUIGameButton* m_pButton = nullptr;
    oCUIPicture* m_pSmallPicture = nullptr;
    oCUILabel* m_pTitle = nullptr;
    oCUIWindow* m_pPriceFrame = nullptr;
    oCUILabel* m_pPrice = nullptr;
    oCUIWindow* m_pPriceIcon = nullptr;
    oCUIWindow* m_pOwnedIcon = nullptr;
    oCUIWindow* m_pMainBg = nullptr;
};
