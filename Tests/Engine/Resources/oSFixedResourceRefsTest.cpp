/*
 * Reads the fixed resource references and pins the category and path texts of some and the
 * emptiness of others; the root level's texts are built from pointer and length, so a wrong length
 * fails like a wrong character.
 */
#include "Engine/Resources/oSFixedResourceRefs.h"

#include <gtest/gtest.h>

#include <string>

TEST(oSFixedResourceRefs, NameTheirAssetsBeforeTheEntry)
{
    const oCResourceRef& rRoot = oSFixedResourceRefs::RootLevel;
    EXPECT_EQ("Levels", std::string(rRoot.GetCategory().GetText(), rRoot.GetCategory().Length()));
    EXPECT_EQ("Game\\Game_Root.level.ot", std::string(rRoot.GetPath().GetText(), rRoot.GetPath().Length()));
    EXPECT_FALSE(rRoot.IsEmpty());
    EXPECT_TRUE(oSFixedResourceRefs::Empty.IsEmpty());
    EXPECT_TRUE(oSFixedResourceRefs::EmptyForMaterials.IsEmpty());
    EXPECT_TRUE(oSFixedResourceRefs::DefaultResource.GetPath().Equals(oSStringRef(">DEFRSC")));
    EXPECT_TRUE(oSFixedResourceRefs::CreditsNameUi.GetPath().Equals(oSStringRef("Menus\\CreditsNameUiDesc.level.ot")));
}
