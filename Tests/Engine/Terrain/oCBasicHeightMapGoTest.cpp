// The basic height map: its defaults, stored forms old and new, the calls
// it makes on its generators, its limiters, and its layer queries.

#include "oHmTestGenerator.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Common/Reflection/CopyRefusalTestHelpers.h"
#include "Engine/Terrain/RgbaImage.h"
#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oCBasicHeightMapLimiterGo.h"
#include "Engine/Terrain/oCHmCharacterInteractionLayerEffector.h"
#include "Engine/Terrain/oCHmInputLayerByteColorChannel.h"
#include "Engine/Terrain/oCHmInputLayerColor.h"
#include "Engine/Terrain/oCHmInputLayerHeight.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Pairs with oTCreateSerializable: objects made by it are given back through oDestroySerializable
// and not through delete.
struct oSHmGoDeleter
{
    void operator()(oISerializable* a_p) const { oDestroySerializable(a_p); }
};
using oHmGoPtr = std::unique_ptr<oCBasicHeightMapGo, oSHmGoDeleter>;

oHmGoPtr HmGoNew()
{
    return oHmGoPtr(oTCreateSerializable<oCBasicHeightMapGo>());
}

// Keeps the lines it is given.
class oCHmLineRecorder : public oIDebugDrawer
{
public:
    // The colour is kept with the ends, so that a test can pick out the lines it is interested in.
    // Strips and spheres are dropped, so they can't add to a count of lines.
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float) override
    {
        m_vLines.push_back({a_v3From, a_v3To, a_cColor});
    }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}

    struct oSLine
    {
        oCVec3 m_v3From, m_v3To;
        oCColor m_cColor;
    };
    std::vector<oSLine> m_vLines;
};

// The map takes the layer over and nothing here frees it. The returned pointer serves to fill the
// layer and must not outlive the map.
template <class T> T* HmGoAdd(oCBasicHeightMapGo& a_rMap)
{
    T* p = oTCreateSerializable<T>();
    a_rMap.AddInputLayer(p);
    return p;
}
} // namespace

TEST(oCBasicHeightMapGo, StartsEmptyIsNeverCopiedAndReloadsItsDefault)
{
    oCBasicHeightMapGo oMap;
    EXPECT_EQ(oMap.GetSize().m_fX, 512.0f);
    EXPECT_EQ(oMap.GetSize().m_fY, 512.0f);
    EXPECT_EQ(oMap.GetResolution().m_uX, 0u);
    EXPECT_EQ(oMap.GetInputLayers().Count(), 0u);
    EXPECT_TRUE(oMap.m_bSwitchA);
    EXPECT_FALSE(oMap.m_bSwitchB);
    EXPECT_EQ(oMap.m_oPhysicFilter.m_iProfile, -1);
    EXPECT_STREQ(oCBasicHeightMapGo::GetStaticMetaClass()->GetLabel().GetText(), "Basic Heightmap");
    oExpectCopyRefused<oCBasicHeightMapGo>("height map");
    // A built-in grid of no points reads 0 anywhere.
    EXPECT_EQ(oMap.GetHeightAt(10.0f, 10.0f), 0.0f);
    // With no points to slope between, the normal points straight up.
    EXPECT_EQ(oMap.GetGridFrameAt(1, 1).m_v3Normal.m_fY, 1.0f);
    oCBasicHeightMapGo oBack;
    ASSERT_TRUE(oLoadTextBothForms(oSaveText(&oMap), &oBack));
    // Comparing the saved texts covers every stored field at once, also those not checked by name
    // above.
    EXPECT_EQ(oSaveText(&oBack), oSaveText(&oMap));
}

TEST(oCBasicHeightMapGo, BuiltInGridAndLayeredMapsReadBack)
{
    // Built-in: heights and size; a map with layers stores no built-in grid.
    auto pMap = HmGoNew();
    ASSERT_TRUE(pMap->ResetBuiltInHeights(3, 2, 1.5f));
    // Heights run row by row, so index 5 is 1 x 3 + 2: the last of the three columns in the second
    // row.
    pMap->EditBuiltInHeights()[5] = 4.0f;
    ASSERT_TRUE(pMap->SetSize(oCVec2(30.0f, 20.0f)));
    pMap->SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    pMap->m_bSwitchB = true;
    const std::string sText = oSaveText(pMap.get());
    auto pBack = HmGoNew();
    ASSERT_TRUE(oLoadTextBothForms(sText, pBack.get())) << sText;
    ASSERT_EQ(pBack->GetBuiltInHeights().Count(), 6u);
    EXPECT_EQ(pBack->GetBuiltInHeights()[5], 4.0f);
    // The size is divided by the number of points and not by the gaps between them: 30 / 3 = 10.
    EXPECT_EQ(pBack->GetSpacing().m_fX, 10.0f);
    EXPECT_TRUE(pBack->m_bSwitchB);
    // Taking off the map's position leaves (25, 15). Divided by the spacing of 10 this is 2.5 and
    // 1.5, which comes to the last point, (2, 1), with its height of 4. The map's own height of 2
    // isn't added.
    EXPECT_FLOAT_EQ(pBack->GetHeightAt(1.0f + 25.0f, 3.0f + 15.0f), 4.0f);

    auto pLayered = HmGoNew();
    auto* pHeights = HmGoAdd<oCHmInputLayerHeight>(*pLayered);
    ASSERT_TRUE(pHeights->Reset(4, 4, 2.0f));
    auto* pColors = HmGoAdd<oCHmInputLayerColor>(*pLayered);
    ASSERT_TRUE(pColors->Reset(4, 4, 0x07000000u));
    auto* pGenerator = oTCreateSerializable<oCHmTestGenerator>();
    pGenerator->GetInputSelector().m_uLayer = 0;
    pGenerator->SetDisplayName(oCString("Mesh"));
    pLayered->AddGenerator(pGenerator);
    auto* pEffector = oTCreateSerializable<oCHmCharacterInteractionLayerEffector>();
    // Layer 1 is the colour layer added above. The selector holds just the number, which the
    // loaded map has to resolve to a layer of its own.
    pEffector->GetSelector().m_uLayer = 1;
    pEffector->GetSelector().m_uChannel = 4;
    pLayered->AddLayerEffector(pEffector);
    const std::string sLayered = oSaveText(pLayered.get());
    // With layers present, not even an empty built-in block may be written.
    EXPECT_EQ(sLayered.find("HeightMap(bin)=LEN 0"), std::string::npos);
    auto pLayeredBack = HmGoNew();
    ASSERT_TRUE(oLoadTextBothForms(sLayered, pLayeredBack.get())) << sLayered;
    ASSERT_EQ(pLayeredBack->GetInputLayers().Count(), 2u);
    // The owner isn't the map that was saved: loading has to tie each layer to the new map.
    EXPECT_EQ(pLayeredBack->GetInputLayers()[0]->GetOwner(), pLayeredBack.get());
    ASSERT_EQ(pLayeredBack->GetGenerators().Count(), 1u);
    auto* pGeneratorBack = static_cast<oCHmTestGenerator*>(pLayeredBack->GetGenerators()[0]);
    EXPECT_TRUE(pGeneratorBack->HasHeightLayer());
    EXPECT_EQ(pGeneratorBack->GetPointCount().m_uX, 4u);
    // The generator takes its grid from the height layer, so the default size gives 512 / 4 = 128.
    EXPECT_EQ(pGeneratorBack->GetSpacing().m_fX, 128.0f);
    oCString sLabel;
    pGeneratorBack->AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.c_str(), "Mesh");
    ASSERT_EQ(pLayeredBack->GetLayerEffectors().Count(), 1u);
    // Compares pointers, so the selector must find the layer of the loaded map and not an equal
    // one elsewhere.
    EXPECT_EQ(pLayeredBack->GetLayerEffectors()[0]->GetSelector().GetLayer(), pLayeredBack->GetInputLayers()[1]);
    EXPECT_EQ(oSaveText(pLayeredBack.get()), sLayered);
}

TEST(oCBasicHeightMapGo, OldMinorsReadTheirOwnLayouts)
{
    auto pMap = HmGoNew();
    ASSERT_TRUE(pMap->ResetBuiltInHeights(2, 1, 0.0f));
    pMap->EditBuiltInHeights()[1] = 7.0f;
    ASSERT_TRUE(pMap->SetSize(oCVec2(8.0f, 4.0f)));
    const std::string s10 = oSaveText(pMap.get());
    // Before minor 8 there is no list of input layers after the resolution.
    const auto Minor = [&](std::uint32_t a_uMinor)
    {
        // Changes just the number in the head and takes out the list of input layers. The rest is
        // still laid out as minor 10, and each part below cuts it down to its own minor.
        const std::string s = oReplaceFirst(s10, "oCBasicHeightMapGo[277207242](1.10)",
                                            "oCBasicHeightMapGo[277207242](1." + std::to_string(a_uMinor) + ")");
        return oReplaceFirst(s, "u|(null)=2\nu|(null)=1\nu|Vector.Length=0\n", "u|(null)=2\nu|(null)=1\n");
    };
    // Minor 6: after the colour map one UInt32 and one Float are dropped;
    // no generators, switches C and B, flags or effectors.
    std::string s6 = Minor(6);
    // The inner search finds the empty colour map, a flag and two zero sizes. The next list length
    // behind it belongs to the generators, where the part that minor 6 doesn't have begins.
    const std::size_t uVector = s6.find("u|Vector.Length=0", s6.find("b|(null)=0\nu|(null)=0\nu|(null)=0"));
    ASSERT_NE(uVector, std::string::npos) << s6;
    // Erases up to the object's closing brace, which has to stay for the text to be readable.
    s6.erase(uVector, s6.rfind("}") - uVector);
    s6.insert(uVector, "u|(null)=77\nf|(null)=0.5\n");
    auto p6 = HmGoNew();
    ASSERT_TRUE(oLoadTextBothForms(s6, p6.get())) << s6;
    ASSERT_EQ(p6->GetBuiltInHeights().Count(), 2u);
    EXPECT_EQ(p6->GetBuiltInHeights()[1], 7.0f);
    EXPECT_EQ(p6->GetSize().m_fX, 8.0f);
    // Minor 4: the heights as a vector, then one string; after switch A
    // the dropped UInt32 and Float, and nothing more.
    std::string s4 = Minor(4);
    const std::size_t uBlock = s4.find("HeightMap(bin)");
    ASSERT_NE(uBlock, std::string::npos);
    // The line with 8 is the width of the map, the first field behind the heights, so it marks
    // where their block ends.
    const std::size_t uBlockEnd = s4.find("f|(null)=8", uBlock);
    ASSERT_NE(uBlockEnd, std::string::npos) << s4;
    s4.replace(uBlock, uBlockEnd - uBlock,
               "u|Vector.Length=2\nf|Vector[0]=0\nf|Vector[1]=7\ns|(null)=dropped\n");
    // The line with 4 is the map's depth. The first true flag behind it is switch A, and adding
    // that line's length gives the position just after it.
    const std::size_t uAfterA = s4.find("b|(null)=1\n", s4.find("f|(null)=4")) + std::string("b|(null)=1\n").size();
    s4.erase(uAfterA, s4.rfind("}") - uAfterA);
    s4.insert(uAfterA, "u|(null)=3\nf|(null)=1\n");
    auto p4 = HmGoNew();
    ASSERT_TRUE(oLoadTextBothForms(s4, p4.get())) << s4;
    ASSERT_EQ(p4->GetBuiltInHeights().Count(), 2u);
    EXPECT_EQ(p4->GetBuiltInHeights()[1], 7.0f);
    EXPECT_EQ(p4->GetSize().m_fY, 4.0f);
    // Heights that are not the grid's fail: three for a grid of two, and a
    // minor 0 map (which stores no heights) with a grid.
    auto pWrong = HmGoNew();
    // Three heights against a 2 x 1 grid: the number stored has to be the product of the two
    // counts.
    EXPECT_FALSE(oLoadText(oReplaceFirst(s4, "u|Vector.Length=2\nf|Vector[0]=0\n",
                                         "u|Vector.Length=3\nf|Vector[0]=0\nf|Vector[2]=0\n"),
                           pWrong.get()));
    std::string s0 = oReplaceFirst(s4, "oCBasicHeightMapGo[277207242](1.4)", "oCBasicHeightMapGo[277207242](1.0)");
    // Cuts from the heights to the end and puts the two dropped fields back, so the text has a 2 x
    // 1 resolution with no heights for it.
    const std::size_t uVector0 = s0.find("u|Vector.Length=2");
    s0.erase(uVector0, s0.rfind("}") - uVector0);
    s0.insert(uVector0, "u|(null)=3\nf|(null)=1\n");
    auto pZero = HmGoNew();
    EXPECT_FALSE(oLoadText(s0, pZero.get())) << s0;
    // The same text loads once the resolution is 0 x 0, which shows that the grid without heights
    // was the reason for the failure.
    EXPECT_TRUE(oLoadText(oReplaceFirst(s0, "u|(null)=2\nu|(null)=1\n", "u|(null)=0\nu|(null)=0\n"), pZero.get()));
    // A layered map stores no built-in heights: a generator that reads none
    // of its layers sees no grid, whatever resolution it keeps.
    auto pLayered = HmGoNew();
    ASSERT_TRUE(pLayered->ResetBuiltInHeights(2, 1));
    HmGoAdd<oCHmInputLayerHeight>(*pLayered)->Reset(2, 2);
    auto* pGenerator = oTCreateSerializable<oCHmTestGenerator>();
    pLayered->AddGenerator(pGenerator);
    auto pLayeredBack = HmGoNew();
    ASSERT_TRUE(oLoadTextBothForms(oSaveText(pLayered.get()), pLayeredBack.get()));
    // The resolution comes back although its heights weren't stored, so it alone doesn't tell
    // whether there is a grid to read.
    EXPECT_EQ(pLayeredBack->GetResolution().m_uX, 2u);
    ASSERT_EQ(pLayeredBack->GetGenerators().Count(), 1u);
    EXPECT_EQ(pLayeredBack->GetGenerators()[0]->GetPointCount().m_uX, 0u);
    EXPECT_EQ(pLayeredBack->GetGenerators()[0]->GetHeights(), nullptr);
}

TEST(oCBasicHeightMapGo, DamagedCountsBlocksAndSizesFailTheLoad)
{
    auto pMap = HmGoNew();
    ASSERT_TRUE(pMap->ResetBuiltInHeights(2, 2, 1.0f));
    const std::string s = oSaveText(pMap.get());
    // The resolution as the text holds it. The four heights stay in the text, and each case below
    // changes these two lines alone.
    const std::string sCounts = "u|(null)=2\nu|(null)=2\n";
    ASSERT_NE(s.find(sCounts), std::string::npos) << s;
    // 2 x 2147483650 wraps to the stored 4 in 32 bits.
    for (const char* pCounts : {"u|(null)=65536\nu|(null)=65536\n", "u|(null)=2\nu|(null)=2147483650\n",
                                "u|(null)=3\nu|(null)=2\n",
                                "u|(null)=1\nu|(null)=1\n"})
    {
        auto pBack = HmGoNew();
        // 65536 x 65536 is 2 to the power of 32 and comes out as 0 in 32 bits. 3 x 2 asks for six
        // heights and 1 x 1 for one, while four are stored.
        EXPECT_FALSE(oLoadText(oReplaceFirst(s, sCounts, pCounts), pBack.get())) << pCounts;
    }
    auto pBack = HmGoNew();
    // NaN answers false to every ordering comparison, so a plain test for a negative size would
    // let it through.
    EXPECT_FALSE(oLoadText(oReplaceFirst(s, "f|(null)=512\nf|(null)=512", "f|(null)=nan\nf|(null)=512"), pBack.get()));
    // The calls refuse what the load refuses: a product beyond 32 bits, and below it a negative
    // side.
    EXPECT_FALSE(pMap->ResetBuiltInHeights(65536, 65536));
    EXPECT_FALSE(pMap->SetSize(oCVec2(-1.0f, 2.0f)));
}

TEST(oCBasicHeightMapGo, DrivesItsGeneratorsThroughTheirLifeAndEveryFrame)
{
    oCGameScene oScene;
    auto pLevel = std::make_unique<oCGameLevel>();
    auto* pMap = oTCreateSerializable<oCBasicHeightMapGo>();
    auto* pOn = oTCreateSerializable<oCHmTestGenerator>();
    auto* pOff = oTCreateSerializable<oCHmTestGenerator>();
    // Switched off before it is added, so that the registration already finds it disabled.
    pOff->m_bEnabled = false;
    pMap->AddGenerator(pOn);
    pMap->AddGenerator(pOff);
    pLevel->AddObject(pMap);
    oScene.RegisterLevel(pLevel.get(), true);
    // Both generators are told of the registration, but just the enabled one is built; the other
    // one is cleared.
    EXPECT_EQ(pOn->m_sJournal, "reg gen01 ");
    EXPECT_EQ(pOff->m_sJournal, "reg clear ");
    // The map's update step is in the scene's scheduler from the registration until the level
    // leaves, and is found by its priority and class id.
    ASSERT_NE(oScene.GetMainScheduler().FindStep(oCBasicHeightMapGo::UpdatePriority, oCBasicHeightMapGo::ClassId),
              nullptr);
    pOn->m_sJournal.clear();
    pOff->m_sJournal.clear();
    EXPECT_TRUE(oScene.GetMainScheduler().Run(oSTime{0.1f, 0.1f}));
    EXPECT_EQ(pOn->m_sJournal, "upd ");
    // Being disabled keeps a generator from being built but not from being updated.
    EXPECT_EQ(pOff->m_sJournal, "upd ");
    pOn->m_sJournal.clear();
    // Moves reach the generators, turns do not; visibility does.
    pMap->SetPosition(oCVec3(5.0f, 0.0f, 5.0f));
    pMap->SetRotation(oCQuaternion(0.0f, 0.7071068f, 0.0f, 0.7071068f));
    pMap->SetVisible(false);
    // The journal holds the move and the change of visibility in the order of the calls; the
    // rotation between them left no entry.
    EXPECT_EQ(pOn->m_sJournal, "moved vis0 ");
    oCBox3 oBounds;
    pMap->GetBounds(oBounds);
    EXPECT_EQ(oBounds.m_v3Min.m_fY, -100.0f);
    // The map stands at 5 and is 512 wide, so the box ends at 517. Downwards it reaches 100 below
    // the map's height of 0.
    EXPECT_EQ(oBounds.m_v3Max.m_fX, 517.0f);
    pOn->m_sJournal.clear();
    pOff->m_sJournal.clear();
    EXPECT_TRUE(oScene.UnregisterLevel(pLevel.get()));
    // Leaving the level clears both generators, also the disabled one, which was never built.
    EXPECT_EQ(pOn->m_sJournal, "unreg clear ");
    EXPECT_EQ(pOff->m_sJournal, "unreg clear ");
    EXPECT_EQ(oScene.GetMainScheduler().FindStep(oCBasicHeightMapGo::UpdatePriority, oCBasicHeightMapGo::ClassId),
              nullptr);
}

TEST(oCBasicHeightMapGo, LayerChangesRebuildTheGeneratorsThatReadThem)
{
    auto pMap = HmGoNew();
    // The order of adding gives the layer numbers used below: heights 0, colours 1, bytes 2.
    auto* pHeights = HmGoAdd<oCHmInputLayerHeight>(*pMap);
    ASSERT_TRUE(pHeights->Reset(4, 4));
    HmGoAdd<oCHmInputLayerColor>(*pMap)->Reset(4, 4);
    auto* pBytes = HmGoAdd<oCHmInputLayerByteColorChannel>(*pMap);
    ASSERT_TRUE(pBytes->Reset(4, 4));
    auto* pReader = oTCreateSerializable<oCHmTestGenerator>();
    auto* pOther = oTCreateSerializable<oCHmTestGenerator>();
    pOther->GetInputSelector().m_uLayer = 0;
    pMap->AddGenerator(pReader);
    pMap->AddGenerator(pOther);
    // The reader's selector wants a height layer: layer 2 is not one, so
    // it reads layer 2 for the rebuild only through its list.
    pReader->GetInputSelector().m_uLayer = 2;
    pMap->OnInputLayerChanged(2);
    // Layer 2 did change, but it holds no heights, so the selector finds nothing to read and no
    // rebuild follows.
    EXPECT_EQ(pReader->m_sJournal, "");
    pReader->GetInputSelector().m_uLayer = 0;
    pMap->OnInputLayerChanged(2);
    // Neither generator reads layer 2 now, so this second change passes both by. The change of
    // layer 0 below rebuilds each of them once.
    EXPECT_EQ(pOther->m_sJournal, "");
    pMap->OnInputLayerChanged(0);
    EXPECT_EQ(pReader->m_sJournal, "gen00 ");
    EXPECT_EQ(pOther->m_sJournal, "gen00 ");
    // After a rebuild no region is dirty; a paint is, through the map.
    EXPECT_FALSE(pMap->IsLayerDirtyInPointRect({0, 0, 4, 4}, 0));
    pBytes->MarkDirtyPoints({1, 1, 1, 1});
    // Rectangles are given as corner and extent. This one covers columns and rows 0 and 1, and so
    // holds the painted point (1, 1).
    EXPECT_TRUE(pMap->IsLayerDirtyInPointRect({0, 0, 2, 2}, 2));
    // The same question in units of length: with 512 / 4 = 128 to a point, the far corner at 128
    // comes to index 1, the painted point.
    EXPECT_TRUE(pMap->IsLayerDirtyInArea(0.0f, 0.0f, 128.0f, 128.0f, 2));
    // There are three layers, so number 3 lies past the list. The answer is false and not a
    // failure.
    EXPECT_FALSE(pMap->IsLayerDirtyInPointRect({0, 0, 2, 2}, 3));
    pMap->ResetDirtyRegions();
    // By its effect the call above marks regions dirty and doesn't clean them: layer 0 was clean
    // after the rebuild and no paint touched it, yet its last point now answers dirty.
    EXPECT_TRUE(pMap->IsLayerDirtyInPointRect({3, 3, 1, 1}, 0));
    // Without layers the built-in grid and colour map answer.
    auto pBuiltIn = HmGoNew();
    ASSERT_TRUE(pBuiltIn->ResetBuiltInHeights(4, 4));
    EXPECT_TRUE(pBuiltIn->IsLayerDirtyInPointRect({3, 3, 1, 1}, 0));
    // Columns run from 0 to 3, so column 4 is outside the grid and can't be dirty.
    EXPECT_FALSE(pBuiltIn->IsLayerDirtyInPointRect({4, 0, 1, 1}, 0));
    // The question by area answers false even over the whole map, unlike the one by points:
    // without layers the two differ.
    EXPECT_FALSE(pBuiltIn->IsLayerDirtyInArea(0.0f, 0.0f, 512.0f, 512.0f, 0));
    // Channels counted over the layers: 1 + 5 + 1.
    struct oSCase
    {
        // The channel counted over all layers, then the layer it falls in and its number inside
        // that layer.
        std::uint32_t m_uChannel, m_uLayer, m_uInLayer;
    };
    for (const oSCase& r : {oSCase{0, 0, 0}, oSCase{1, 1, 0}, oSCase{5, 1, 4}, oSCase{6, 2, 0}, oSCase{7, 0, 0}})
    {
        // Channel 5 is 5 - 1 = 4 in the colour layer, and channel 6 is 6 - 1 - 5 = 0 in the layer
        // of bytes. Channel 7 is past the end and gives (0, 0), which a caller can't tell from the
        // answer for channel 0.
        const oCUInt2 u2 = pMap->FindLayerChannel(r.m_uChannel);
        EXPECT_EQ(u2.m_uX, r.m_uLayer) << r.m_uChannel;
        EXPECT_EQ(u2.m_uY, r.m_uInLayer) << r.m_uChannel;
    }
}

TEST(oCBasicHeightMapLimiterGo, CutsBoxesInsideItsWorldBoxAtAnyHeight)
{
    oCGameScene oScene;
    auto pLevel = std::make_unique<oCGameLevel>();
    auto* pMap = oTCreateSerializable<oCBasicHeightMapGo>();
    auto* pLimiter = oTCreateSerializable<oCBasicHeightMapLimiterGo>();
    EXPECT_EQ(pLimiter->GetSize().m_fY, 3.0f);
    pLimiter->SetPosition(oCVec3(100.0f, 0.0f, 100.0f));
    pLevel->AddObject(pMap);
    pLevel->AddObject(pLimiter);
    oScene.RegisterLevel(pLevel.get(), true);
    // The limiter isn't handed to the map; the map knows it once the level with both of them is
    // registered.
    ASSERT_EQ(pMap->GetLimiters().Count(), 1u);
    struct oSCase
    {
        float m_fMinX, m_fMaxX, m_fMinY, m_fMaxY;
        bool m_bCut;
    };
    // The limiter spans 95 to 105, and a box counts as cut when it lies wholly inside: 96..106 and
    // 94..104 each stick out on one side. Its height of 3 plays no part; the limit upwards and
    // downwards is 100000, so -100001 fails by 1.
    const oSCase aCases[] = {
        {96.0f, 104.0f, -1000.0f, 1000.0f, true},   {96.0f, 104.0f, -100000.0f, 100000.0f, true},
        {96.0f, 106.0f, -10.0f, 10.0f, false},       {94.0f, 104.0f, -10.0f, 10.0f, false},
        {96.0f, 104.0f, -100001.0f, 0.0f, false},
    };
    for (const oSCase& r : aCases)
        EXPECT_EQ(pMap->IsCutByLimiters(oCBox3(oCVec3(r.m_fMinX, r.m_fMinY, 98.0f), oCVec3(r.m_fMaxX, r.m_fMaxY, 102.0f))),
                  r.m_bCut)
            << r.m_fMinX << ".." << r.m_fMaxX;
    // Turned a quarter about Y the box still spans 95..105 on both axes.
    pLimiter->SetRotation(oCQuaternion(0.0f, 0.7071068f, 0.0f, 0.7071068f));
    EXPECT_TRUE(pMap->IsCutByLimiters(oCBox3(oCVec3(96.0f, 0.0f, 98.0f), oCVec3(104.0f, 1.0f, 102.0f))));
    // Scaled down, each side stays at least 1.
    pLimiter->Scale(oCVec3(0.01f, 1.0f, 0.01f));
    // 10 x 0.01 would be 0.1, which is raised to 1. The height has the factor 1 and keeps its 3.
    EXPECT_EQ(pLimiter->GetSize().m_fX, 1.0f);
    EXPECT_EQ(pLimiter->GetSize().m_fY, 3.0f);
    EXPECT_EQ(pLimiter->GetSize().m_fZ, 1.0f);
    // The limiter now reaches from 99.5 to 100.5. It lies inside the tested box, but the box
    // doesn't lie inside it, so nothing is cut.
    EXPECT_FALSE(pMap->IsCutByLimiters(oCBox3(oCVec3(96.0f, 0.0f, 98.0f), oCVec3(104.0f, 1.0f, 102.0f))));
    // Drawn as its twelve turned edges in the options' colour, each one side
    // long, inside its world box.
    oCHmLineRecorder oDrawer;
    oSDebugDrawContext oOptions;
    oOptions.m_cColor = oCColor(0.0f, 1.0f, 0.0f, 1.0f);
    // Half the angle goes into the quaternion: the sine and cosine of 22.5 degrees make a turn of
    // 45 degrees about Y.
    pLimiter->SetRotation(oCQuaternion(0.0f, 0.3826834f, 0.0f, 0.9238795f));
    pLimiter->DebugDraw(oDrawer, oOptions);
    oCBox3 oWorld;
    pLimiter->GetBounds(oWorld);
    std::size_t uEdges = 0;
    for (const oCHmLineRecorder::oSLine& r : oDrawer.m_vLines)
    {
        // Lines in another colour aren't taken for edges of the box and stay out of the count.
        if (!(r.m_cColor == oOptions.m_cColor))
            continue;
        ++uEdges;
        const float fLength = (r.m_v3To - r.m_v3From).Length();
        // The box is 1 x 3 x 1 by now, so each edge is either 1 or 3 long whatever the turn. The
        // tolerance takes up the rounding of the rotation.
        EXPECT_TRUE(std::fabs(fLength - 1.0f) < 1e-4f || std::fabs(fLength - 3.0f) < 1e-4f) << fLength;
        for (const oCVec3& v3 : {r.m_v3From, r.m_v3To})
            EXPECT_TRUE(v3.m_fX >= oWorld.m_v3Min.m_fX - 1e-4f && v3.m_fX <= oWorld.m_v3Max.m_fX + 1e-4f);
    }
    EXPECT_EQ(uEdges, 12u);
    // Stored: the moving object's part and the size.
    auto* pBack = oTCreateSerializable<oCBasicHeightMapLimiterGo>();
    ASSERT_TRUE(oLoadTextBothForms(oSaveText(pLimiter), pBack));
    EXPECT_EQ(pBack->GetSize().m_fX, 1.0f);
    oCBox3 oBox;
    pBack->GetBounds(oBox);
    // Turned an eighth, the 1 x 1 box reaches half its diagonal.
    EXPECT_NEAR(oBox.m_v3Max.m_fX, 100.0f + 0.70710678f, 1e-4f);
    // This limiter was never given to a level, so the test has to destroy it itself.
    oDestroySerializable(pBack);
    EXPECT_TRUE(oScene.UnregisterLevel(pLevel.get()));
    // Leaving the level takes the limiter off the map's list. The map may still be asked, because
    // its level object exists until the test ends.
    EXPECT_EQ(pMap->GetLimiters().Count(), 0u);
}

TEST(oCBasicHeightMapGo, ChannelAndEffectorComeFromTheMixMapOfLayerOne)
{
    auto pMap = HmGoNew();
    ASSERT_TRUE(pMap->SetSize(oCVec2(4.0f, 4.0f)));
    // Fewer than two layers: no channel, no effector.
    EXPECT_EQ(pMap->GetChannelAt(1.0f, 1.0f), 0u);
    EXPECT_EQ(pMap->GetEffectorAt(1.0f, 1.0f), nullptr);
    HmGoAdd<oCHmInputLayerHeight>(*pMap)->Reset(2, 2);
    // One layer isn't enough, whatever it holds: the channel is read from layer 1, and so far
    // there is just layer 0.
    EXPECT_EQ(pMap->GetChannelAt(1.0f, 1.0f), 0u);
    EXPECT_EQ(pMap->GetEffectorAt(1.0f, 1.0f), nullptr);
    auto* pColors = HmGoAdd<oCHmInputLayerColor>(*pMap);
    RgbaImage oImage;
    ASSERT_TRUE(oImage.Resize(2, 2));
    const std::uint8_t au8Texel[4] = {10, 0, 0, 7};
    // Fills the first of the four pixels. A map of 4 x 4 over 2 x 2 pixels has 2 units to a pixel,
    // so (0, 0) falls on this one and (3.9, 3.9) on the last.
    std::copy(std::begin(au8Texel), std::end(au8Texel), oImage.m_vPixels.begin());
    ASSERT_TRUE(pColors->SetImage(oImage)); // the map refreshes its mix map
    ASSERT_NE(pMap->GetMixMapTexture(), nullptr);
    EXPECT_EQ(pMap->GetChannelAt(0.0f, 0.0f), 4u);
    EXPECT_EQ(pMap->GetChannelAt(3.9f, 3.9f), 0u);
    auto* pEffector = oTCreateSerializable<oCHmCharacterInteractionLayerEffector>();
    pEffector->GetSelector().m_uLayer = 1;
    pEffector->GetSelector().m_uChannel = 4;
    pMap->AddLayerEffector(pEffector);
    // The effector is found by matching layer 1 and channel 4 of its selector with the channel
    // under the point. The last pixel has channel 0, which no effector selects, so the answer
    // there is null.
    EXPECT_EQ(pMap->GetEffectorAt(0.0f, 0.0f), pEffector);
    EXPECT_EQ(pMap->GetEffectorAt(3.9f, 3.9f), nullptr);
}

TEST(oCBasicHeightMapGo, StoredColourMapFillsTheMixMapAndIsWrittenBack)
{
    auto pMap = HmGoNew();
    ASSERT_TRUE(pMap->SetSize(oCVec2(4.0f, 2.0f)));
    const std::string s = oSaveText(pMap.get());
    // Mix map filled, then a 2 x 1 colour map: (4, 3, 2, 1) and (0, 0, 0, 255).
    const std::string sEmpty = "b|(null)=0\nu|(null)=0\nu|(null)=0\n";
    // Makes sure that the text has an empty colour map to replace; otherwise the load below would
    // test the plain text.
    ASSERT_NE(s.find(sEmpty), std::string::npos) << s;
    const std::string sColours = oReplaceFirst(
        s, sEmpty,
        "b|(null)=1\nu|(null)=2\nu|(null)=1\nColorMap(bin)=LEN 8 CHUNKS 1 CHUNKSIZE 2048\nChunk0=BAMCAQAAAP8=\n");
    auto pBack = HmGoNew();
    ASSERT_TRUE(oLoadTextBothForms(sColours, pBack.get())) << sColours;
    ASSERT_NE(pBack->GetMixMapTexture(), nullptr);
    EXPECT_EQ(pBack->GetMixMapTexture()->GetWidth(), 2);
    // The first byte of a pixel is the lowest of the packed value: 4, 3, 2, 1 becomes 0x01020304,
    // and 0, 0, 0, 255 becomes 0xFF000000.
    EXPECT_EQ(pBack->GetBuiltInColorAt(0.0f, 0.0f), 0x01020304u);
    // The map is 4 wide, so 9 lies beyond its edge and the last column answers.
    EXPECT_EQ(pBack->GetBuiltInColorAt(9.0f, 0.0f), 0xFF000000u);
    EXPECT_EQ(oSaveText(pBack.get()), sColours);
    // A block shorter than the size fails.
    auto pShort = HmGoNew();
    // 3 x 1 pixels of 4 bytes need 12 bytes, while the block holds 8.
    EXPECT_FALSE(oLoadText(oReplaceFirst(sColours, "u|(null)=2\nu|(null)=1\nColorMap", "u|(null)=3\nu|(null)=1\nColorMap"),
                           pShort.get()));
}

// With KORVEL_LEVEL_SEEDS set to a folder, the level fuzzer's seed of a
// level holding a height map (a small built-in grid) is written there.
TEST(oCBasicHeightMapGo, LevelSeeds)
{
    const char* pDir = std::getenv("KORVEL_LEVEL_SEEDS");
    // Without the variable the test is skipped and not failed, since an ordinary run has no folder
    // to write to.
    if (pDir == nullptr)
        GTEST_SKIP() << "KORVEL_LEVEL_SEEDS not set";
    oCGameLevel oLevel;
    auto* pMap = oTCreateSerializable<oCBasicHeightMapGo>();
    ASSERT_TRUE(pMap->ResetBuiltInHeights(3, 3, 1.0f));
    ASSERT_TRUE(pMap->SetSize(oCVec2(30.0f, 30.0f)));
    oLevel.AddObject(pMap);
    oLevel.AddObject(oTCreateSerializable<oCBasicHeightMapLimiterGo>());
    // The level is saved to a file of its own first, because the seed needs one more byte in front
    // of the text.
    const std::string sTemp = std::string(pDir) + "/text_height_map.level.ot";
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    ASSERT_TRUE(oLevel.SaveLevelText(oCString(oSStringRef(sTemp.c_str())), 0, &oIdentifier, &oLinks));
    // The fuzzer's first byte: even, the text file.
    std::ifstream oIn(sTemp, std::ios::binary);
    const std::string sText((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
    // The space is the leading byte: its code is 32 and so even, which selects the text form.
    std::ofstream(std::string(pDir) + "/text_height_map", std::ios::binary) << ' ' << sText;
    // Removed once it is copied, so that the folder keeps the seed and not this file, which lacks
    // the leading byte.
    std::remove(sTemp.c_str());
}

TEST(oCBasicHeightMapGo, MinorsOneAndSevenReadTheirOwnLayouts)
{
    auto pMap = HmGoNew();
    ASSERT_TRUE(pMap->ResetBuiltInHeights(2, 1, 0.0f));
    pMap->EditBuiltInHeights()[1] = 7.0f;
    ASSERT_TRUE(pMap->SetSize(oCVec2(8.0f, 4.0f)));
    // Switch B is off by default, so setting it shows whether minor 7 really reads it.
    pMap->m_bSwitchB = true;
    const std::string s10 = oSaveText(pMap.get());
    const auto Minor = [&](std::uint32_t a_uMinor)
    {
        const std::string s = oReplaceFirst(s10, "oCBasicHeightMapGo[277207242](1.10)",
                                            "oCBasicHeightMapGo[277207242](1." + std::to_string(a_uMinor) + ")");
        return oReplaceFirst(s, "u|(null)=2\nu|(null)=1\nu|Vector.Length=0\n", "u|(null)=2\nu|(null)=1\n");
    };
    // Minor 7: the heights block, the size, filter, switch A, the empty
    // colour map, then the generators and switches C and B; no physics
    // flags and no effectors.
    std::string s7 = Minor(7);
    const std::size_t uGenerators = s7.find("u|Vector.Length=0", s7.find("b|(null)=0\nu|(null)=0\nu|(null)=0"));
    ASSERT_NE(uGenerators, std::string::npos) << s7;
    const std::string sSwitches = "u|Vector.Length=0\nb|(null)=0\nb|(null)=1\n";
    // Confirms what the cut rests on: no generators, then switch C off and switch B on. If the
    // saved form changed, the test would stop here and not cut in the wrong place.
    ASSERT_EQ(s7.compare(uGenerators, sSwitches.size(), sSwitches), 0) << s7;
    const std::size_t uAfter = uGenerators + sSwitches.size();
    // Everything behind switch B goes, up to the closing brace, because minor 7 ends there.
    s7.erase(uAfter, s7.rfind("}") - uAfter);
    auto p7 = HmGoNew();
    ASSERT_TRUE(oLoadTextBothForms(s7, p7.get())) << s7;
    ASSERT_EQ(p7->GetBuiltInHeights().Count(), 2u);
    EXPECT_EQ(p7->GetBuiltInHeights()[1], 7.0f);
    EXPECT_TRUE(p7->m_bSwitchB);
    EXPECT_EQ(p7->GetSize().m_fX, 8.0f);
    // One field more or fewer than minor 7 holds fails.
    auto pShort = HmGoNew();
    // Without the line for switch B the reader comes up one field short and has to fail; it must
    // not fall back to the default.
    EXPECT_FALSE(oLoadText(oReplaceFirst(s7, sSwitches, "u|Vector.Length=0\nb|(null)=0\n"), pShort.get()));

    // Minor 1: the resolution, the heights as a vector and one string, then
    // the dropped UInt32 and Float: no size (the default stays), no filter,
    // no switch A, no colour map.
    std::string s1 = Minor(1);
    const std::size_t uBlock = s1.find("HeightMap(bin)");
    ASSERT_NE(uBlock, std::string::npos) << s1;
    // Cuts from the heights to the end and with them the size, so the 8 x 4 set above is lost in
    // this text.
    s1.erase(uBlock, s1.rfind("}") - uBlock);
    s1.insert(uBlock, "u|Vector.Length=2\nf|Vector[0]=0\nf|Vector[1]=7\ns|(null)=dropped\nu|(null)=3\nf|(null)=1\n");
    auto p1 = HmGoNew();
    ASSERT_TRUE(oLoadTextBothForms(s1, p1.get())) << s1;
    ASSERT_EQ(p1->GetBuiltInHeights().Count(), 2u);
    EXPECT_EQ(p1->GetBuiltInHeights()[1], 7.0f);
    EXPECT_EQ(p1->GetSize().m_fX, 512.0f);
    // The default width over the two stored columns: 512 / 2 = 256.
    EXPECT_EQ(p1->GetSpacing().m_fX, 256.0f);
    EXPECT_TRUE(p1->m_bSwitchA) << "not stored before minor 4";
    // Written again, both read back as this version's form.
    auto pAgain = HmGoNew();
    // Saving writes the present form whatever minor was read, so an old map is carried over by
    // loading and saving it.
    ASSERT_TRUE(oLoadTextBothForms(oSaveText(p1.get()), pAgain.get()));
    EXPECT_EQ(pAgain->GetBuiltInHeights()[1], 7.0f);
}

TEST(oCBasicHeightMapGo, GeneratorsThatAddGeneratorsWhileTheMapWalksThem)
{
    // A generator holds its map: one that adds generators from its
    // registration or its update grows the map's list under the walk. The
    // ones added are registered and built by AddGenerator itself and wait
    // for the next walk; the others are still each reached once.
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bFromUpdate;
    };
    for (const oSCase& rCase : {oSCase{"registration", false}, oSCase{"update", true}})
    {
        SCOPED_TRACE(rCase.m_pWhat);
        oCGameScene oScene;
        auto pLevel = std::make_unique<oCGameLevel>();
        auto* pMap = oTCreateSerializable<oCBasicHeightMapGo>();
        auto* pFirst = oTCreateSerializable<oCHmTestGenerator>();
        auto* pSecond = oTCreateSerializable<oCHmTestGenerator>();
        pMap->AddGenerator(pFirst);
        pMap->AddGenerator(pSecond);
        std::vector<oCHmTestGenerator*> vpAdded;
        auto fnAdd = [&vpAdded](oCHmTestGenerator& a_rSelf) {
            // The update hook runs again in the second Run below. Without this check it would add
            // sixteen more generators then, which that update wouldn't reach.
            if (!vpAdded.empty())
                return;
            // Sixteen more in a list of two make it likely that its storage has to move, which
            // would break a walk that holds on to a pointer into it.
            for (int i = 0; i < 16; ++i)
            {
                vpAdded.push_back(oTCreateSerializable<oCHmTestGenerator>());
                a_rSelf.GetHeightMap()->AddGenerator(vpAdded.back());
            }
        };
        (rCase.m_bFromUpdate ? pFirst->m_fnOnUpdate : pFirst->m_fnOnRegister) = fnAdd;
        pLevel->AddObject(pMap);
        oScene.RegisterLevel(pLevel.get(), true);
        if (rCase.m_bFromUpdate)
        {
            // The registration alone must not have run the update hook, or the additions wouldn't
            // fall into the walk under test.
            EXPECT_TRUE(vpAdded.empty());
            EXPECT_TRUE(oScene.GetMainScheduler().Run(oSTime{0.1f, 0.1f}));
        }
        ASSERT_EQ(vpAdded.size(), 16u);
        EXPECT_EQ(pSecond->m_sJournal.find("reg "), 0u);
        // The first and the last "reg " are at the same place, position 0, so there is exactly
        // one.
        EXPECT_EQ(pSecond->m_sJournal.rfind("reg "), 0u) << "registered once";
        for (oCHmTestGenerator* p : vpAdded)
        {
            EXPECT_EQ(p->m_sJournal.find("reg "), 0u) << "registered as it was added";
            EXPECT_EQ(p->m_sJournal.rfind("reg "), 0u) << "and only then";
            // In the registration case no update has run yet; in the update case one has, and it
            // must have passed the added ones by.
            EXPECT_EQ(p->m_sJournal.find("upd "), std::string::npos) << "an added one waits for the next update";
        }
        if (rCase.m_bFromUpdate)
            EXPECT_NE(pSecond->m_sJournal.find("upd "), std::string::npos);
        // This second walk starts with the grown list and so reaches all eighteen generators.
        EXPECT_TRUE(oScene.GetMainScheduler().Run(oSTime{0.1f, 0.1f}));
        for (oCHmTestGenerator* p : vpAdded)
            EXPECT_NE(p->m_sJournal.find("upd "), std::string::npos) << "the next update reaches it";
        EXPECT_TRUE(oScene.UnregisterLevel(pLevel.get()));
    }
}

TEST(oCBasicHeightMapGo, EffectorsThatAddEffectorsWhileTheMapWalksThem)
{
    // An effector holds its map: one that adds effectors from its
    // registration, unregistration or detach grows the map's list under the
    // walk. The added ones wait for the next walk; the others are still each
    // reached once.
    struct oSCase
    {
        const char* m_pWhat;
        // Points to a member and not to an object: it says which of the three hooks a case sets,
        // and ->* applies it to the first effector.
        std::function<void(oCHmTestEffector&)> oCHmTestEffector::* m_pHook;
        // What the later walks tell an added one.
        const char* m_pAddedJournal;
    };
    // The journals show that an effector added later isn't told of a registration that is already
    // under way. Added while registering, it still sees the unregistration and the detach; added
    // while unregistering, just the detach; added during the detach, nothing.
    const oSCase aCases[] = {
        {"registration", &oCHmTestEffector::m_fnOnRegister, "unreg detach "},
        {"unregistration", &oCHmTestEffector::m_fnOnUnregister, "detach "},
        {"detach", &oCHmTestEffector::m_fnOnDetach, ""},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        oCGameScene oScene;
        auto pLevel = std::make_unique<oCGameLevel>();
        auto* pMap = oTCreateSerializable<oCBasicHeightMapGo>();
        auto* pFirst = oTCreateSerializable<oCHmTestEffector>();
        auto* pSecond = oTCreateSerializable<oCHmTestEffector>();
        pMap->AddLayerEffector(pFirst);
        pMap->AddLayerEffector(pSecond);
        std::vector<oCHmTestEffector*> vpAdded;
        pFirst->*rCase.m_pHook = [&vpAdded](oCHmTestEffector& a_rSelf) {
            if (!vpAdded.empty())
                return;
            for (int i = 0; i < 16; ++i)
            {
                vpAdded.push_back(oTCreateSerializable<oCHmTestEffector>());
                // GetHeightMap has a more general type here, and the cast gives access to
                // AddLayerEffector. It holds because this test puts its effectors into no other
                // kind of map.
                static_cast<oCBasicHeightMapGo*>(a_rSelf.GetHeightMap())->AddLayerEffector(vpAdded.back());
            }
        };
        pLevel->AddObject(pMap);
        oScene.RegisterLevel(pLevel.get(), true);
        // Runs two walks one after the other: the effectors are told of the unregistration first
        // and then detached.
        EXPECT_TRUE(oScene.UnregisterLevel(pLevel.get()));
        ASSERT_EQ(vpAdded.size(), 16u);
        EXPECT_EQ(pSecond->m_sJournal, "reg unreg detach ");
        // 2 + 16 = 18: being detached doesn't take an effector off the map's list.
        EXPECT_EQ(pMap->GetLayerEffectors().Count(), 18u);
        for (oCHmTestEffector* p : vpAdded)
            EXPECT_EQ(p->m_sJournal, rCase.m_pAddedJournal) << "an added one waits for the next walk";
    }
}

TEST(oCBasicHeightMapGo, AGeneratorThatDestroysItsMapEndsTheWalk)
{
    // The first generator's update destroys the map and with it every
    // generator: the walk touches neither the map nor the second one.
    auto* pMap = oTCreateSerializable<oCBasicHeightMapGo>();
    auto* pFirst = oTCreateSerializable<oCHmTestGenerator>();
    auto* pSecond = oTCreateSerializable<oCHmTestGenerator>();
    pMap->AddGenerator(pFirst);
    pMap->AddGenerator(pSecond);
    // Kept outside the generators, because the second one's journal is gone together with the map.
    bool bSecondUpdated = false;
    pSecond->m_fnOnUpdate = [&bSecondUpdated](oCHmTestGenerator&) { bSecondUpdated = true; };
    // The generator is destroyed while its own hook is running, so the function captures nothing
    // and doesn't touch a_rSelf after the call.
    pFirst->m_fnOnUpdate = [](oCHmTestGenerator& a_rSelf) { oDestroySerializable(a_rSelf.GetHeightMap()); };
    // Called directly on a map that belongs to no level, so there is no other owner to destroy it
    // a second time. Afterwards pMap, pFirst and pSecond all point to destroyed objects, and just
    // the flag may be read.
    pMap->_GameUpdate(oSTime{0.1f, 0.1f});
    EXPECT_FALSE(bSecondUpdated);
}
