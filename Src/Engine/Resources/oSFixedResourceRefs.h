#pragma once

#include "Engine/Resources/oCResourceRef.h"

// References to fixed assets, built before the entry point and destroyed at
// exit, for the code that shows or loads them. They name files by category
// and path only: none is resolved here.
struct oSFixedResourceRefs
{
    static const oCResourceRef RootLevel;              // "Levels", "Game\\Game_Root.level.ot"
    static const oCResourceRef EngagementUi;           // "Ui", "Menus\\EngagementUiDesc.level.ot"
    static const oCResourceRef EngagementModalUi;      // "Ui", "Menus\\EngagementModalUiDesc.level.ot"
    static const oCResourceRef NowSavingUi;            // "Ui", "Menus\\NowSavingUiDesc.level.ot"
    static const oCResourceRef CreditsUi;              // "Ui", "Menus\\CreditsUiDesc.level.ot"
    static const oCResourceRef CreditsBigTitleUi;      // "Ui", "Menus\\CreditsBigTitleUiDesc.level.ot"
    static const oCResourceRef CreditsTitleUi;         // "Ui", "Menus\\CreditsTitleUiDesc.level.ot"
    static const oCResourceRef CreditsNameUi;          // "Ui", "Menus\\CreditsNameUiDesc.level.ot"
    static const oCResourceRef HeightMapSelectionMaterial; // "Editor", "Materials\\HeightMapSelection.mat.ot"
    static const oCResourceRef DefaultResource;        // ">DEFARCHIVE", ">DEFRSC"
    // Two empty references (the front end and game flow use one, material
    // code the other).
    static const oCResourceRef Empty;
    static const oCResourceRef EmptyForMaterials;
};
