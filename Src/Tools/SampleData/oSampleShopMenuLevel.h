#pragma once

#include <string>

// Writes the shop menu's UI level "Ui\\Menus\\ShopMenuUiDesc.level.ot"
// under the root (engine path ending with a backslash), with the main
// menu's panel picture and the system font: the screen "ShopMenuUiDesc"
// (root "SHOP_MENU") holding
// - "CONTENT_FRAME" with "LEFT_CONTENT_FRAME" (the scroll frame
//   "ITEMS_LIST_FRAME" and its navigation zone "NAVIGATION_ZONE", empty: the
//   menu builds the rows), "RIGHT_FRAME" ("TITLE_LABEL", "LARGE_PICTURE",
//   "PRICE_PANEL" with "PRICE_CURRENT_LABEL", "PRICE_SLASH_LABEL" and
//   "PRICE_LABEL", a hidden "OWNED_PANEL", "DESC_OBJECT" and "DESC_COMBO"
//   each with "DESC_LABEL", the combo's "COMBO_PICTURE" and "COMBO_INPUT")
//   and "BOTTOM_FRAME" with the "BACK_INPUT" and "SELECT_INPUT" prompts;
// - the hidden templates: "SHOP_ELEMENT_TEMPLATE" (a navigable row:
//   "MAIN_BG", "BUTTON", "SMALL_PICTURE", "TITLE_LABEL", "PRICE_FRAME" with
//   "PRICE_LABEL" and "PRICE_ICON", "OWNED_ICON"), "SHOP_FRAME_TEMPLATE"
//   with the four colour templates ("SELECTED_ENOUGH_MONEY",
//   "UNSELECTED_ENOUGH_MONEY", "SELECTED_NOT_ENOUGH_MONEY",
//   "UNSELECTED_NOT_ENOUGH_MONEY", each "TITLE_LABEL", "PRICE_LABEL" and
//   "MAIN_BG"), and "DESCRIPTION_LIST" with one description per kind group
//   ("0_HEALTH", "4_BUCKLER" and the six combos "7_MASSUE_TEMPLATE" ...
//   "12_WUFFEL_TEMPLATE"), each "SMALL_PICTURE", "LARGE_PICTURE",
//   "DESC_LABEL" (an English description) and, for combos,
//   "COMBO_PICTURE".
bool oSampleWriteShopMenuLevel(const std::string& a_sRoot);
