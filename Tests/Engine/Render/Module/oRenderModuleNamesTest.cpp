#include "Kernel/Hash/oHash.h"
#include "Engine/Render/Module/oRenderModuleNames.h"

#include <gtest/gtest.h>

#include <string>

TEST(oSRenderModuleNames, BuiltBeforeTheEntryWithTheirTextsAndHashes)
{
    EXPECT_STREQ("u_color", oSRenderModuleNames::Color.GetNameString().GetText());
    EXPECT_STREQ("GsViewProj", oSRenderModuleNames::GsViewProj.GetNameString().GetText());
    // Both ways of building an identifier give the same hash.
    EXPECT_EQ(oSRenderModuleNames::ModelViewProj, oCHashId(oSStringRef(std::string("modelViewProj"))));
    EXPECT_EQ(oStringHash("time", 4), oSRenderModuleNames::Time.GetHash());
    EXPECT_FALSE(oSRenderModuleNames::ViewPos == oSRenderModuleNames::GsViewPos);
    // Built from a literal: the name shares the literal's text.
    EXPECT_FALSE(oSRenderModuleNames::World.GetNameString().IsOwned());
    EXPECT_EQ(0u, oCHashId("").GetHash());
}
