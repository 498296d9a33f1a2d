// Layer selectors (what they select and show) and the character-interaction
// effector's stored forms.

#include "oHmTestOwner.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "TestHelpers.h"
#include "Engine/Terrain/oCHmCharacterInteractionLayerEffector.h"
#include "Engine/Terrain/oCHmInputLayerByteColorChannel.h"
#include "Engine/Terrain/oCHmInputLayerColor.h"
#include "Engine/Terrain/oCHmInputLayerHeight.h"

#include <gtest/gtest.h>

#include <string>

// Both selectors hang in one list, and the loop rewrites their public fields before each query.
// GetLayer and GetDisplayText therefore have to answer from the current index and channel, not
// from a layer resolved when the selector was attached.
TEST(oCHmInputLayerSelector, SelectsLayersOfTheRequiredClassAndShowsWhy)
{
    oCHmTestOwner oOwner;
    oOwner.Add<oCHmInputLayerHeight>().SetDisplayName(oCString("Ground"));
    oOwner.Add<oCHmInputLayerColor>();
    oOwner.Add<oCHmInputLayerByteColorChannel>().SetDisplayName(oCString("Rocks"));
    oSHmSelectorList oList;
    oList.Reset(&oOwner, nullptr);
    oCHmInputLayerSelector oHeights, oBytes;
    oHeights.AttachToList(oList, oCHmInputLayerHeight::GetStaticMetaClass());
    // The class asked for here is an interface, not a concrete layer. The colour layer and the
    // byte channel layer both satisfy it (rows 1 and 2 of the byte cases select), while the height
    // layer does not.
    oBytes.AttachToList(oList, oIHmColorByteInputLayer::GetStaticMetaClass());
    ASSERT_EQ(oList.m_vpSelectors.Count(), 2u);
    EXPECT_EQ(oList.m_vpSelectors[1], &oBytes);
    struct oSCase
    {
        oCHmInputLayerSelector* m_pSelector;
        std::uint32_t m_uLayer, m_uChannel;
        bool m_bSelects;
        const char* m_pText;
    };
    // The owner's indexes follow the order of Add: 0 "Ground", 1 the unnamed colour layer, 2
    // "Rocks". Index 3 is the first one past the end. An invalid index and a wrong class give
    // different texts, though both select nothing.
    const oSCase aCases[] = {
        {&oHeights, oCHmInputLayerSelector::None, 0, false, "-"},
        {&oHeights, 7, 0, false, "*** Index 7 invalid ***"},
        {&oHeights, 3, 0, false, "*** Index 3 invalid ***"},
        {&oHeights, 0, 0, true, "Ground"},
        {&oHeights, 1, 0, false, "*** Index 1 is not of type 'Height layer' ***"},
        {&oBytes, 0, 0, false, "*** Index 0 is not of type 'Byte layer' ***"},
        {&oBytes, 1, 1, true, "Green"},
        {&oBytes, 1, 4, true, ""},
        {&oBytes, 2, 3, true, "Rocks-3"},
    };
    for (const oSCase& r : aCases)
    {
        r.m_pSelector->m_uLayer = r.m_uLayer;
        r.m_pSelector->m_uChannel = r.m_uChannel;
        EXPECT_EQ(r.m_pSelector->GetLayer() != nullptr, r.m_bSelects) << r.m_pText;
        EXPECT_EQ(Text(r.m_pSelector->GetDisplayText()), r.m_pText);
    }
    // Stored: layer then channel, read back by value.
    oBytes.m_uLayer = 2;
    // Channel 9 lies beyond the channels tried above. It must come back unchanged, so loading may
    // not clamp it to what a layer offers.
    oBytes.m_uChannel = 9;
    oCHmInputLayerSelector oBack;
    ASSERT_TRUE(oLoadTextBothForms(oSaveText(&oBytes), &oBack));
    EXPECT_EQ(oBack.m_uLayer, 2u);
    EXPECT_EQ(oBack.m_uChannel, 9u);
    EXPECT_EQ(oBack.GetLayer(), nullptr); // in no list yet
}

TEST(oCHmCharacterInteractionLayerEffector, StoredFormsKeepHashesAndMarkOldEffectorsLegacy)
{
    oCHmCharacterInteractionLayerEffector oEffector;
    oEffector.m_oFirst.SetNameString(oSStringRef("Mud"));
    oEffector.m_oSecond.SetNameString(oSStringRef("Splash"));
    oEffector.GetSelector().m_uLayer = 1;
    oEffector.GetSelector().m_uChannel = 3;
    const std::string s = oSaveText(&oEffector);
    oCHmCharacterInteractionLayerEffector oBack;
    ASSERT_TRUE(oLoadTextBothForms(s, &oBack)) << s;
    EXPECT_EQ(oBack.m_oFirst.GetHash(), oEffector.m_oFirst.GetHash());
    EXPECT_EQ(oBack.m_oSecond.GetHash(), oEffector.m_oSecond.GetHash());
    // Rules out that both names were filled from the same stored value, which the two comparisons
    // above would miss if the saved effector had equal hashes.
    EXPECT_NE(oBack.m_oFirst.GetHash(), oBack.m_oSecond.GetHash());
    EXPECT_FALSE(oBack.m_bLegacy);
    EXPECT_EQ(oBack.GetSelector().m_uChannel, 3u);
    // A 1.0 effector has no mark and is legacy; a 1.0 base has no selector.
    std::string sOld = oReplaceFirst(s, "oCHmCharacterInteractionLayerEffector[295349987](1.1)",
                                     "oCHmCharacterInteractionLayerEffector[295349987](1.0)");
    // The mark's line has to go together with the version change, since the older form has no such
    // field. The selector's layer 1 must still be read correctly around the gap.
    sOld = oReplaceFirst(sOld, "b|(null)=0\n", "");
    oCHmCharacterInteractionLayerEffector oOld;
    ASSERT_TRUE(oLoadTextBothForms(sOld, &oOld)) << sOld;
    EXPECT_TRUE(oOld.m_bLegacy);
    EXPECT_EQ(oOld.GetSelector().m_uLayer, 1u);
    // Attached, the selector wants an RGBA layer of the height map.
    oCHmTestOwner oOwner;
    oOwner.Add<oCHmInputLayerHeight>();
    oOwner.Add<oCHmInputLayerColor>();
    oBack.AttachToHeightMap(&oOwner);
    EXPECT_EQ(oBack.GetSelectorList().m_pHolder, &oBack);
    // The index 1 came from the loaded text and now meets the colour layer, added second. Index 0
    // below exists as well, but is a height layer and so yields null.
    EXPECT_EQ(oBack.GetSelector().GetLayer(), oOwner.GetHmLayer(1));
    oBack.GetSelector().m_uLayer = 0;
    EXPECT_EQ(oBack.GetSelector().GetLayer(), nullptr);
}
