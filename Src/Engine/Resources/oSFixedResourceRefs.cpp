/*
 * Defines the shared constant references, the named ones built through oFixedRef from a category
 * and a path. They are constructed in the order written here, but static initialisers in other
 * source files have no guaranteed order relative to them and must not read them.
 */
#include "Engine/Resources/oSFixedResourceRefs.h"

namespace
{
oCResourceRef oFixedRef(const char* a_pCategory, const char* a_pPath)
{
    return oCResourceRef(oSStringRef(a_pCategory), oSStringRef(a_pPath), nullptr);
}
} // namespace

const oCResourceRef oSFixedResourceRefs::RootLevel = oFixedRef("Levels", "Game\\Game_Root.level.ot");
const oCResourceRef oSFixedResourceRefs::EngagementUi = oFixedRef("Ui", "Menus\\EngagementUiDesc.level.ot");
const oCResourceRef oSFixedResourceRefs::EngagementModalUi = oFixedRef("Ui", "Menus\\EngagementModalUiDesc.level.ot");
const oCResourceRef oSFixedResourceRefs::NowSavingUi = oFixedRef("Ui", "Menus\\NowSavingUiDesc.level.ot");
const oCResourceRef oSFixedResourceRefs::CreditsUi = oFixedRef("Ui", "Menus\\CreditsUiDesc.level.ot");
const oCResourceRef oSFixedResourceRefs::CreditsBigTitleUi = oFixedRef("Ui", "Menus\\CreditsBigTitleUiDesc.level.ot");
const oCResourceRef oSFixedResourceRefs::CreditsTitleUi = oFixedRef("Ui", "Menus\\CreditsTitleUiDesc.level.ot");
const oCResourceRef oSFixedResourceRefs::CreditsNameUi = oFixedRef("Ui", "Menus\\CreditsNameUiDesc.level.ot");
const oCResourceRef oSFixedResourceRefs::HeightMapSelectionMaterial =
    oFixedRef("Editor", "Materials\\HeightMapSelection.mat.ot");
// Uses the name for which oSArchiveManager::FindArchive returns the default archive, so this
// category is not a folder under the root.
const oCResourceRef oSFixedResourceRefs::DefaultResource = oFixedRef(">DEFARCHIVE", ">DEFRSC");
// Two distinct objects, so their addresses differ although both are empty.
const oCResourceRef oSFixedResourceRefs::Empty;
const oCResourceRef oSFixedResourceRefs::EmptyForMaterials;
