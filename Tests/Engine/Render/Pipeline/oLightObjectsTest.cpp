/*
 * Tests the light components, the light game objects that own them and the spot light shadow
 * masks, in two ways. The stored-form tests build a tape of items by hand or by writing a fresh
 * object, stamp class versions on it, switch it to reading and compare the fields and the final
 * read position. The fixture tests put objects into one empty level of a real scene, call setters
 * and then look at the render node behind the component. The global shadow level and the main
 * thread id are shared process state, so the fixture sets them before each test. Masks reach their
 * light by name, so a light called "Light" has to be in the level before one is applied.
 */
#include "RenderSettingsTestSupport.h"

#include "Kernel/Threads/oThread.h"
#include "Engine/Render/Pipeline/oCSpotLightShadowMaskGo.h"
#include "Engine/Render/Pipeline/oLightComponents.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/Render/Pipeline/oSRenderQuality.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using oRenderSettingsTest::oCVersionedTape;

namespace oLightObjectsTest
{
using Item = oCTapeSerializer::oSItem;
using Tape = oCTapeSerializer;

constexpr float Pi = 3.14159265358979f;

// The items the component's bases (atom and component) write before the
// light's own.
std::vector<Item> ComponentPrefix()
{
    // A default ambient light is written in full and its own tail cut off, so the prefix follows
    // whatever the bases store. This works because the ambient kind adds no items after the light
    // base. If the light base gains a stored member, the 17 below must grow too, or a light item
    // stays in the prefix and shifts the ones after it.
    oCVersionedTape oTape;
    oCGoCptAmbientLight oLight;
    EXPECT_TRUE(oLight.Serialize(oTape));
    // The light base writes the four colour floats and 13 members at 1.17.
    return std::vector<Item>(oTape.m_vTape.begin(), oTape.m_vTape.end() - 17);
}

// A reading tape holding the prefix and the items, with the component
// chain stored at its current versions, the light base at a_uBaseMinor and
// the kind at a_uKindMinor.
void StartOldTape(oCVersionedTape& a_rTape, std::uint32_t a_uKindId, std::uint16_t a_uKindMinor,
                  std::uint16_t a_uBaseMinor, const std::vector<Item>& a_rvItems)
{
    // The whole component chain gets its current versions first and the two versions under test
    // are set afterwards, since the order decides which value stays.
    a_rTape.StoreCurrentVersions(oCGoComponent::GetStaticMetaClass());
    a_rTape.SetStoredVersion(oCGoCptLightBase::ClassId, 1, a_uBaseMinor);
    // When the kind is the light base itself, a second store would overwrite the base minor just
    // set, so it is skipped.
    if (a_uKindId != oCGoCptLightBase::ClassId)
        a_rTape.SetStoredVersion(a_uKindId, 1, a_uKindMinor);
    // The prefix comes before the light's items because the bases are serialized first. Reading
    // starts only once the versions and items are complete.
    a_rTape.m_vTape = ComponentPrefix();
    a_rTape.m_vTape.insert(a_rTape.m_vTape.end(), a_rvItems.begin(), a_rvItems.end());
    a_rTape.StartReading();
}

// The light base's stored items of an old minor: colour, visibility,
// ambient 0.5 and diffuse 2, then what that minor holds (the dropped
// members as given).
std::vector<Item> OldBaseItems(std::uint32_t a_uMinor)
{
    // These seven items are in each minor. The later ones are appended in stored order, so the
    // order of the ifs is part of the format. Minor 0 gives 7 items, minor 11 gives 16, minor 12
    // gives 15 and minor 17 gives 17, the same 17 that ComponentPrefix cuts off.
    std::vector<Item> v = {Tape::MakeFloat(0.5f), Tape::MakeFloat(0.25f), Tape::MakeFloat(1.0f),
                           Tape::MakeFloat(1.0f), Tape::MakeBool(false), Tape::MakeFloat(0.5f),
                           Tape::MakeFloat(2.0f)};
    if (a_uMinor >= 2)
        v.push_back(Tape::MakeBool(true));
    if (a_uMinor >= 3)
    {
        // Like most values here, 4 and 0.75 differ from the light's defaults (10 and 0), so a
        // member that was not read shows up in the comparison.
        v.push_back(Tape::MakeFloat(4.0f));
        v.push_back(Tape::MakeFloat(0.75f));
    }
    if (a_uMinor >= 4)
        v.push_back(Tape::MakeUInt32(7));
    // Only minors 5 and 6 hold this integer. No field is compared with it; the reader has to
    // consume it all the same, or the items behind it land in the wrong members.
    if (a_uMinor == 5 || a_uMinor == 6)
        v.push_back(Tape::MakeInt32(-3));
    // Held by minors 6 to 11 only, which is why minor 12 stores one item less than minor 11.
    if (a_uMinor >= 6 && a_uMinor <= 11)
        v.push_back(Tape::MakeBool(true));
    if (a_uMinor > 7)
        v.push_back(Tape::MakeBool(false));
    if (a_uMinor > 8)
        v.push_back(Tape::MakeString("Layer"));
    // Minors 10 to 12 store this float although the light resets the member after loading, so the
    // item must be on the tape even where 0 is expected.
    if (a_uMinor > 9)
        v.push_back(Tape::MakeFloat(0.125f));
    if (a_uMinor > 10)
        v.push_back(Tape::MakeInt32(1));
    if (a_uMinor >= 14)
        v.push_back(Tape::MakeUInt32(50));
    if (a_uMinor >= 15)
        v.push_back(Tape::MakeBool(true));
    // Present in minor 16 alone. Being the last item, it shows up as an unread rest on the tape if
    // the reader forgets it.
    if (a_uMinor == 16)
        v.push_back(Tape::MakeUInt32(99));
    return v;
}

// A scene with one level; the objects added to it register at once.
class oCLightObjectsTest : public ::testing::Test
{
protected:
    // The scene is a member and so is built before SetUp runs; the thread is registered as the
    // main one before the first level is created. The shadow level is static and would carry over
    // from an earlier test, so it is reset here as well as in TearDown.
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        m_pLevel = m_oScene.GetLevelManager().CreateEmptyLevel();
        oSRenderQuality::SetShadowLevel(oSRenderQuality::UnsetShadowLevel);
    }
    // Objects still in the level are left to UnloadAll. A test that takes one out with
    // RemoveObject destroys it itself.
    void TearDown() override
    {
        EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll());
        oSRenderQuality::SetShadowLevel(oSRenderQuality::UnsetShadowLevel);
    }
    // Registers the object with its default values. When a value must be in place at registration,
    // as in the shadow flag cases, a test calls Make, sets the fields and adds the object by hand.
    template <class T>
    T* Add(const char* a_szName)
    {
        T* pObject = Make<T>(a_szName);
        m_pLevel->m_oLevel.AddObject(pObject);
        return pObject;
    }
    // The object belongs to no level yet, so the caller has to add it to one or destroy it.
    template <class T>
    T* Make(const char* a_szName)
    {
        T* pObject = oTCreateSerializable<T>();
        pObject->SetName(oCString(a_szName));
        return pObject;
    }
    // A mask on the light "Light" at the position, of half size 1.
    oCSpotLightShadowMaskGo* AddMask(const char* a_szName, const oCVec3& a_v3Position)
    {
        auto* pMask = Make<oCSpotLightShadowMaskGo>(a_szName);
        // Path and position are set before AddObject, since adding registers the mask at once. The
        // qualified call runs the setter of oCMatrixGo directly, without virtual dispatch.
        pMask->m_pLight.SetPath(oSStringRef("Light"));
        pMask->oCMatrixGo::SetPosition(a_v3Position);
        m_pLevel->m_oLevel.AddObject(pMask);
        return pMask;
    }

    oCGameScene m_oScene;
    // Not owned here: the level comes from the scene's level manager, which unloads it in
    // TearDown.
    oSLoadedLevel* m_pLevel = nullptr;
};
} // namespace oLightObjectsTest

using namespace oLightObjectsTest;

// --- stored forms

TEST(oLightComponentsStored, EveryBaseMinorReadsWholeWithItsDefaults)
{
    // Covers each minor from 0 to 17, so both sides of each version threshold are read. The
    // ternaries below give the stored value from the minor that introduced the member and the
    // default before it.
    for (std::uint16_t uMinor = 0; uMinor <= 17; ++uMinor)
    {
        SCOPED_TRACE(uMinor);
        oCVersionedTape oTape;
        StartOldTape(oTape, oCGoCptAmbientLight::ClassId, 0, uMinor, OldBaseItems(uMinor));
        oCGoCptAmbientLight oLight;
        ASSERT_TRUE(oLight.Serialize(oTape));
        // Catches a reader that takes too few items, even when the compared fields happen to come
        // out right.
        EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size()) << "the stored form is not read whole";
        EXPECT_EQ(oLight.m_cColor.m_fG, 0.25f);
        EXPECT_FALSE(oLight.m_bLightVisible);
        EXPECT_EQ(oLight.m_fDiffuseIntensity, 2.0f);
        EXPECT_EQ(oLight.m_bCastShadows, uMinor >= 2);
        EXPECT_EQ(oLight.m_fSpecularPower, uMinor >= 3 ? 4.0f : 10.0f);
        EXPECT_EQ(oLight.m_fSpecularIntensity, uMinor >= 3 ? 0.75f : 0.0f);
        EXPECT_EQ(oLight.m_uLightParamD, uMinor >= 4 ? 7u : 1u);
        // The default is true and the stored value false, so the flag turns false from minor 8 on,
        // the first one that holds it.
        EXPECT_EQ(oLight.m_bKeepLightParam, uMinor <= 7);
        EXPECT_EQ(oLight.m_sLayerName.EqualsCStr("Layer"), uMinor > 8);
        // Files of minor 12 or less reset the second parameter.
        EXPECT_EQ(oLight.m_fLightParamB, uMinor > 12 ? 0.125f : 0.0f);
        EXPECT_EQ(oLight.m_iLightParamC, uMinor > 10 ? 1 : 2);
        EXPECT_EQ(oLight.m_uShadowMinLevel, uMinor >= 14 ? 50u : 100u);
        EXPECT_EQ(oLight.m_bRefreshFlag, uMinor >= 15);
    }
}

TEST(oLightComponentsStored, OldOmniAndSpotDistancesBecomeRadiusOrDistanceAndFalloff)
{
    // The light base stays at minor 17 in all cases, so only the version of the kind changes what
    // is read.
    const std::vector<Item> vBase = OldBaseItems(17);
    struct Case
    {
        bool m_bSpot;
        std::uint16_t m_uMinor;
        std::vector<Item> m_vItems;
        // The expected radius of an omni or distance of a spot; the next field is the expected
        // falloff of either.
        float m_fCentre;
        float m_fFalloff;
    };
    // A filler for the three floats of the old vector. The spot cases compare nothing with it, but
    // an omni reads it as its position offset from minor 1 on, hence the 9 expected below.
    const Item oDropped = Tape::MakeFloat(9.0f);
    // The old forms hold a minimum and a maximum, which become their middle and half their
    // difference: 4 and 10 give (4 + 10) / 2 = 7 and (10 - 4) / 2 = 3, while 2 and 4 give 3 and 1.
    // Omni minor 2 and spot minor 3 already hold the new pair, so 6 and 1.5 or 12 and 2 come
    // through unchanged.
    const std::vector<Case> vCases = {
        // Omni 1.0: minimum 4, maximum 10; no offset yet.
        {false, 0, {Tape::MakeFloat(4.0f), Tape::MakeFloat(10.0f)}, 7.0f, 3.0f},
        {false, 1, {Tape::MakeFloat(4.0f), Tape::MakeFloat(10.0f), oDropped, oDropped, oDropped}, 7.0f, 3.0f},
        {false, 2, {Tape::MakeFloat(6.0f), Tape::MakeFloat(1.5f), oDropped, oDropped, oDropped}, 6.0f, 1.5f},
        // Spot 1.2: angles, the two distances and the old vector, the kinds.
        {true, 2,
         {Tape::MakeFloat(0.1f), Tape::MakeFloat(0.5f), Tape::MakeFloat(4.0f), Tape::MakeFloat(10.0f), oDropped,
          oDropped, oDropped, Tape::MakeBool(true), Tape::MakeBool(true)},
         7.0f, 3.0f},
        {true, 0,
         {Tape::MakeFloat(0.1f), Tape::MakeFloat(0.5f), Tape::MakeFloat(2.0f), Tape::MakeFloat(4.0f), oDropped,
          oDropped, oDropped},
         3.0f, 1.0f},
        {true, 3,
         {Tape::MakeFloat(0.1f), Tape::MakeFloat(0.5f), Tape::MakeFloat(12.0f), Tape::MakeFloat(2.0f),
          Tape::MakeBool(false), Tape::MakeBool(true)},
         12.0f, 2.0f},
    };
    for (const Case& rCase : vCases)
    {
        SCOPED_TRACE(testing::Message() << (rCase.m_bSpot ? "spot " : "omni ") << rCase.m_uMinor);
        std::vector<Item> vItems = vBase;
        vItems.insert(vItems.end(), rCase.m_vItems.begin(), rCase.m_vItems.end());
        oCVersionedTape oTape;
        if (rCase.m_bSpot)
        {
            StartOldTape(oTape, oCGoCptSpotLight::ClassId, rCase.m_uMinor, 17, vItems);
            oCGoCptSpotLight oSpot;
            ASSERT_TRUE(oSpot.Serialize(oTape));
            EXPECT_EQ(oSpot.m_fDistance, rCase.m_fCentre);
            EXPECT_EQ(oSpot.m_fDistanceFalloff, rCase.m_fFalloff);
            EXPECT_EQ(oSpot.m_fAngleMax, 0.5f);
            // The second of the two trailing bools, as the minor 3 case shows with false followed
            // by true. Minor 0 stores neither, which leaves the default false.
            EXPECT_EQ(oSpot.m_bSpotKind2, rCase.m_uMinor >= 2);
        }
        else
        {
            StartOldTape(oTape, oCGoCptOmniLight::ClassId, rCase.m_uMinor, 17, vItems);
            oCGoCptOmniLight oOmni;
            ASSERT_TRUE(oOmni.Serialize(oTape));
            EXPECT_EQ(oOmni.m_fRadius, rCase.m_fCentre);
            EXPECT_EQ(oOmni.m_fFalloff, rCase.m_fFalloff);
            EXPECT_EQ(oOmni.m_v3PosOffset.m_fX, rCase.m_uMinor >= 1 ? 9.0f : 0.0f);
        }
        EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size()) << "the stored form is not read whole";
    }
}

TEST(oLightComponentsStored, EachKindReadsBackWhatItWrote)
{
    oCGoCptDirectionnalLight oDirectional;
    // The three values are set away from the defaults so that a fresh object cannot match them
    // without reading.
    oDirectional.m_fShadowSize = 20.0f;
    oDirectional.m_fShadowFar = 80.0f;
    oDirectional.m_sLayerName = oCString("Sun");
    oCVersionedTape oTape;
    ASSERT_TRUE(oDirectional.Serialize(oTape));
    // The tape is written first, then given the versions of the whole class chain and only then
    // turned to reading, so the reader takes the current path for each class.
    oTape.StoreCurrentVersions(oCGoCptDirectionnalLight::GetStaticMetaClass());
    oTape.StartReading();
    oCGoCptDirectionnalLight oRead;
    ASSERT_TRUE(oRead.Serialize(oTape));
    EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size());
    EXPECT_EQ(oRead.m_fShadowSize, 20.0f);
    EXPECT_EQ(oRead.m_fShadowFar, 80.0f);
    EXPECT_TRUE(oRead.m_sLayerName.EqualsCStr("Sun"));
    // A cut stored form fails as a whole.
    oTape.m_vTape.pop_back();
    // Starting again puts the tape back at its first item; the stored versions stay. With the last
    // item gone, the final read runs out and Serialize has to return false.
    oTape.StartReading();
    oCGoCptDirectionnalLight oCut;
    EXPECT_FALSE(oCut.Serialize(oTape));
}

TEST(oLightGameObjectsStored, BaseMinorsAndTheEngineLightsFirstForm)
{
    // The base light object's own members after the game object's, by
    // minor: position and rotation always, then one member per minor.
    for (std::uint16_t uMinor = 0; uMinor <= 6; ++uMinor)
    {
        SCOPED_TRACE(uMinor);
        oCOmniLightGo oWritten;
        // Both flags default to false and are written as true, so after reading, true means that
        // the minor held the item and false that it did not.
        oWritten.m_bIgnoreCameraActivation = true;
        oWritten.m_bUseLensFlareOffset = true;
        oCVersionedTape oTape;
        ASSERT_TRUE(oWritten.Serialize(oTape));
        // Drop the members the minor does not hold: the counts of items
        // after the rotation are flare 1, offset 3, flag 1, two pointers of
        // 2 each, flag 1; the component comes last.
        const std::size_t auItems[] = {1, 3, 1, 2, 2, 1};
        std::size_t uAfter = 1; // the component
        // Adds up the items of the minors above uMinor. For minor 6 nothing is added and uAfter
        // stays 1; for minor 3 it is 1 + 1 + 2 + 2 = 6; for minor 0 it is 11.
        for (std::uint16_t u = 6; u > uMinor; --u)
            uAfter += auItems[u - 1];
        // The component is the last item in each minor, so it is saved before the cut and put back
        // behind it. For minor 3 six items are erased and one returns, a net loss of five.
        std::vector<Item> vTail(oTape.m_vTape.end() - 1, oTape.m_vTape.end());
        oTape.m_vTape.erase(oTape.m_vTape.end() - std::ptrdiff_t(uAfter), oTape.m_vTape.end());
        oTape.m_vTape.insert(oTape.m_vTape.end(), vTail.begin(), vTail.end());
        oTape.StoreCurrentVersions(oCGameObject::GetStaticMetaClass());
        oTape.SetStoredVersion(oCBaseLightGo::ClassId, 1, uMinor);
        oTape.StartReading();
        oCOmniLightGo oRead;
        ASSERT_TRUE(oRead.Serialize(oTape));
        EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size());
        EXPECT_EQ(oRead.m_bUseLensFlareOffset, uMinor >= 3);
        EXPECT_EQ(oRead.m_bIgnoreCameraActivation, uMinor >= 6);
    }
    // The engine light of minor 0: position and omni only; its spot stays
    // hidden.
    oCLightGo oWritten;
    oCVersionedTape oTape;
    ASSERT_TRUE(oWritten.Serialize(oTape));
    oTape.m_vTape.erase(oTape.m_vTape.end() - 6, oTape.m_vTape.end()); // spot, rotation, directional
    oTape.StoreCurrentVersions(oCGameObject::GetStaticMetaClass());
    oTape.SetStoredVersion(oCLightGo::ClassId, 1, 0);
    oTape.StartReading();
    oCLightGo oRead;
    // Set to true beforehand, so the false expected below must come from reading the old form and
    // not from the value the object started with.
    oRead.m_oSpot.m_bLightVisible = true;
    ASSERT_TRUE(oRead.Serialize(oTape));
    EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size());
    EXPECT_FALSE(oRead.m_oSpot.m_bLightVisible);
}

// --- components

TEST_F(oCLightObjectsTest, SpotAndOmniRangesFollowTheirSetters)
{
    struct Case
    {
        const char* m_szCall;
        float m_fValue;
        float m_fDistance;
        float m_fFalloff;
    };
    // From distance 10, falloff 2.
    const Case aCases[] = {
        {"falloff", -1.0f, 10.0f, 0.0f}, {"falloff", 0.0f, 10.0f, 0.0f}, {"falloff", 15.0f, 10.0f, 10.0f},
        {"falloff", 3.0f, 10.0f, 3.0f},  {"distance", 1.0f, 2.0f, 2.0f}, {"distance", 12.0f, 12.0f, 2.0f},
    };
    for (const Case& rCase : aCases)
    {
        SCOPED_TRACE(testing::Message() << rCase.m_szCall << " " << rCase.m_fValue);
        oCGoCptSpotLight oSpot;
        // Puts the falloff at 2; the distance of 10 is the component's default.
        oSpot.SetDistanceFalloff(2.0f);
        // The first letter of the case's name selects the setter. A falloff is limited to 0 up to
        // the distance, so -1 becomes 0 and 15 becomes 10. A distance is not allowed below the
        // falloff, so 1 becomes 2.
        if (rCase.m_szCall[0] == 'f')
            oSpot.SetDistanceFalloff(rCase.m_fValue);
        else
            oSpot.SetDistance(rCase.m_fValue);
        EXPECT_EQ(oSpot.m_fDistance, rCase.m_fDistance);
        EXPECT_EQ(oSpot.m_fDistanceFalloff, rCase.m_fFalloff);
        // The node gets the outer and inner ends of the fade: distance 12 with falloff 2 gives 14
        // and 10. GetNode can be used on this lone component, although it belongs to no object or
        // scene.
        EXPECT_EQ(oSpot.GetNode().m_fRange, rCase.m_fDistance + rCase.m_fFalloff);
        EXPECT_EQ(oSpot.GetNode().m_fUnused, rCase.m_fDistance - rCase.m_fFalloff);
    }
    auto* pOmni = Add<oCOmniLightGo>("Omni");
    pOmni->m_oLight.SetRadius(7.0f);
    pOmni->m_oLight.SetFalloff(3.0f);
    // The omni node takes its ends in the same way, 7 - 3 = 4 and 7 + 3 = 10, and the outer end
    // also serves as its far override.
    EXPECT_EQ(pOmni->m_oLight.GetNode().m_fDistMin, 4.0f);
    EXPECT_EQ(pOmni->m_oLight.GetNode().m_fDistMax, 10.0f);
    EXPECT_EQ(pOmni->m_oLight.GetNode().m_fFarOverride, 10.0f);
    pOmni->SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    // The offset is added to the object's position, so y becomes 2 + 1 = 3 while x and z stay.
    pOmni->m_oLight.SetPosOffset(oCVec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(pOmni->m_oLight.GetNode().GetTranslation(), oCVec3(1.0f, 3.0f, 3.0f));
    // A directional light without a shadow size gets a box of 1 by 1.
    oCGoCptDirectionnalLight oDirectional;
    oDirectional.SetShadowSize(0.0f);
    EXPECT_EQ(oDirectional.GetNode().m_fShadowWidth, 1.0f);
    EXPECT_EQ(oDirectional.GetNode().m_fShadowHeight, 1.0f);
}

TEST_F(oCLightObjectsTest, ShadowsNeedTheCastFlagAndTheGlobalLevel)
{
    struct Case
    {
        bool m_bCast;
        std::uint32_t m_uMinLevel;
        std::uint32_t m_uGlobal;
        bool m_bShadows;
    };
    // Shadows need the cast flag and a global level that is either unset or at least the light's
    // minimum: 100 against 100 passes and 99 fails. The last case meets the level with ease and
    // still has no shadows, because the flag is off.
    const Case aCases[] = {
        {true, 100, oSRenderQuality::UnsetShadowLevel, true},
        {true, 100, 100, true},
        {true, 100, 99, false},
        {false, 0, 100, false},
    };
    for (const Case& rCase : aCases)
    {
        SCOPED_TRACE(testing::Message() << rCase.m_bCast << " " << rCase.m_uMinLevel << " " << rCase.m_uGlobal);
        oSRenderQuality::SetShadowLevel(rCase.m_uGlobal);
        // Made but not yet added: the fields are written directly, without setters, so they must
        // be in place when registration hands them to the node.
        auto* pLight = Make<oCSpotLightGo>("Spot");
        pLight->m_oLight.m_bCastShadows = rCase.m_bCast;
        pLight->m_oLight.m_uShadowMinLevel = rCase.m_uMinLevel;
        m_pLevel->m_oLevel.AddObject(pLight);
        ASSERT_NE(pLight->m_oLight.GetLightNode(), nullptr);
        EXPECT_EQ(pLight->m_oLight.GetNode().m_bCastsShadows, rCase.m_bShadows);
    }
    // Lowering the minimum turns shadows on at once.
    oSRenderQuality::SetShadowLevel(10);
    auto* pLight = Make<oCSpotLightGo>("Lowered");
    pLight->m_oLight.m_bCastShadows = true;
    m_pLevel->m_oLevel.AddObject(pLight);
    // The minimum is still the default 100, above the global 10. The setter below, unlike a plain
    // field write, also updates the node, and 10 against 10 is enough.
    EXPECT_FALSE(pLight->m_oLight.GetNode().m_bCastsShadows);
    pLight->m_oLight.SetShadowMinLevel(10);
    EXPECT_TRUE(pLight->m_oLight.GetNode().m_bCastsShadows);
}

TEST_F(oCLightObjectsTest, OverrideStackKeepsOneEntryPerOwnerAndAppliesTheTop)
{
    auto* pLight = Add<oCSpotLightGo>("Spot");
    oCGoCptSpotLight& rLight = pLight->m_oLight;
    const oC3dSpotLight& rNode = rLight.GetNode();
    // Only the addresses of these two variables count; they are the keys that tell one owner from
    // another.
    int iFirst = 0;
    int iSecond = 0;
    oSLightShadowOverride oA;
    oA.m_fHalfAngle = 0.25f;
    oSLightShadowOverride oB;
    oB.m_fHalfAngle = 0.5f;
    struct Step
    {
        const char* m_szWhat;
        bool m_bPush;
        const void* m_pOwner;
        const oSLightShadowOverride* m_pEntry;
        std::uint32_t m_uCount;
        float m_fApplied; // 0: no override
    };
    // Each step builds on the stack left by the one before, so the order matters. Removing the
    // first owner while the second is on top leaves 0.5 applied, and pushing the first again puts
    // it on top with 0.25. Removing an owner without an entry changes nothing.
    const Step aSteps[] = {
        {"first pushes", true, &iFirst, &oA, 1, 0.25f},
        {"second pushes", true, &iSecond, &oB, 2, 0.5f},
        {"first removed", false, &iFirst, nullptr, 1, 0.5f},
        {"first again", true, &iFirst, &oA, 2, 0.25f},
        // The same owner pushing again replaces its entry.
        {"first once more", true, &iFirst, &oB, 2, 0.5f},
        {"first removed", false, &iFirst, nullptr, 1, 0.5f},
        {"last removed", false, &iSecond, nullptr, 0, 0.0f},
        {"nothing to remove", false, &iSecond, nullptr, 0, 0.0f},
    };
    for (const Step& rStep : aSteps)
    {
        SCOPED_TRACE(rStep.m_szWhat);
        if (rStep.m_bPush)
            pLight->PushShadowOverride(*rStep.m_pEntry, rStep.m_pOwner);
        else
            pLight->RemoveShadowOverride(rStep.m_pOwner);
        EXPECT_EQ(rLight.GetOverrides().Count(), rStep.m_uCount);
        EXPECT_EQ(rNode.m_bShadowProjectionOverride, rStep.m_fApplied != 0.0f);
        if (rStep.m_fApplied != 0.0f)
            EXPECT_EQ(rNode.m_fShadowOverrideHalfAngle, rStep.m_fApplied);
    }
    // Overrides pushed without a node wait and apply when it is made.
    oCGoCptOmniLight oLone;
    oLone.PushOverride(oA, &iFirst);
    EXPECT_FALSE(oLone.GetNode().m_bShadowProjectionOverride);
    oLone.ShowLightNode();
    EXPECT_TRUE(oLone.GetNode().m_bShadowProjectionOverride);
}

TEST_F(oCLightObjectsTest, NodeIsMadeAtRegistrationOnlyWhenVisibleAndValuesReachIt)
{
    // Hidden while unregistered: no node, not at registration either.
    auto* pHidden = Make<oCOmniLightGo>("Hidden");
    // Both visibilities are switched off before the object joins the level, as registration would
    // otherwise make the node.
    pHidden->SetVisible(false);
    pHidden->SetStoppedVisibility(false);
    m_pLevel->m_oLevel.AddObject(pHidden);
    EXPECT_EQ(pHidden->m_oLight.GetLightNode(), nullptr);
    // Showing the component of a registered light makes the missing node on the spot, enabled and
    // hung under the root of the scene graph.
    pHidden->m_oLight.SetLightVisible(true);
    ASSERT_NE(pHidden->m_oLight.GetLightNode(), nullptr);
    EXPECT_TRUE(pHidden->m_oLight.GetNode().IsEnabled());
    EXPECT_EQ(pHidden->m_oLight.GetNode().GetParent(), &m_oScene.GetSceneGraph().GetRoot());

    auto* pLight = Add<oCOmniLightGo>("Shown");
    oC3dOmniLight& rNode = pLight->m_oLight.GetNode();
    ASSERT_EQ(pLight->m_oLight.GetLightNode(), &rNode);
    EXPECT_EQ(rNode.m_uRenderState, 2u);
    pLight->Sc_SetDiffuseIntensity(3.0f);
    pLight->Sc_SetSpecularPower(16.0f);
    pLight->m_oLight.SetLayerName(oCString("Glass"));
    EXPECT_EQ(rNode.m_fDiffuseIntensity, 3.0f);
    EXPECT_EQ(rNode.m_fSpecularPower, 16.0f);
    EXPECT_TRUE(rNode.m_sLayerFilter.EqualsCStr("Glass"));
    // A node made before the light joined a scene joins the scene with it.
    auto* pEarly = Make<oCSpotLightGo>("Early");
    // Switched off and on again so that the second call is a real change; that change makes the
    // node, which has no parent until the light is added to the level.
    pEarly->SetVisible(false);
    pEarly->SetVisible(true);
    ASSERT_NE(pEarly->m_oLight.GetLightNode(), nullptr);
    EXPECT_EQ(pEarly->m_oLight.GetNode().GetParent(), nullptr);
    m_pLevel->m_oLevel.AddObject(pEarly);
    EXPECT_EQ(pEarly->m_oLight.GetNode().GetParent(), &m_oScene.GetSceneGraph().GetRoot());
    // Removal detaches the node and GetLightNode returns null, but the node object itself lives on
    // with the light. That is why rNode may still be read here, and why the light is destroyed
    // only after the check.
    m_pLevel->m_oLevel.RemoveObject(pLight);
    EXPECT_EQ(pLight->m_oLight.GetLightNode(), nullptr);
    EXPECT_EQ(rNode.GetParent(), nullptr);
    oDestroySerializable(pLight);
}

// --- light objects

TEST_F(oCLightObjectsTest, VisibilityNeedsTheObjectAndTheCameraUnlessCamerasAreIgnored)
{
    struct Case
    {
        bool m_bVisible;
        bool m_bCamera;
        bool m_bIgnore;
        bool m_bShown;
    };
    // The light shows when it is visible and either its camera switch is on or cameras are
    // ignored. The last case has the camera off and is shown through the ignore flag alone.
    const Case aCases[] = {
        {true, true, false, true},  {true, false, false, false}, {false, true, false, false},
        {false, false, false, false}, {true, false, true, true},
    };
    for (const Case& rCase : aCases)
    {
        SCOPED_TRACE(testing::Message() << rCase.m_bVisible << rCase.m_bCamera << rCase.m_bIgnore);
        auto* pLight = Add<oCSpotLightGo>("Spot");
        pLight->m_bIgnoreCameraActivation = rCase.m_bIgnore;
        pLight->SetCameraEnabled(rCase.m_bCamera);
        // The opposite value goes first, so the second call is a change and the node is brought up
        // to date with the camera and ignore settings made above.
        pLight->SetVisible(!rCase.m_bVisible);
        pLight->SetVisible(rCase.m_bVisible);
        EXPECT_EQ(pLight->m_oLight.GetNode().IsEnabled(), rCase.m_bShown);
        EXPECT_EQ(pLight->GetLensFlare().GetHelper().IsEnabled(), rCase.m_bShown);
    }
    // A light a camera hid stays hidden when a script shows it.
    auto* pLight = Add<oCOmniLightGo>("Omni");
    pLight->SetCameraEnabled(false);
    // The script call touches only the visible switch, so the saved state below has it true and
    // the camera switch false.
    pLight->Sc_ShowLight();
    EXPECT_FALSE(pLight->m_oLight.GetNode().IsEnabled());
    // The saved state keeps both switches.
    oCGoStateBaseLight oState;
    pLight->SaveState(&oState);
    EXPECT_TRUE(oState.m_bVisible);
    EXPECT_FALSE(oState.m_bCameraEnabled);
    // Changing the saved copy and loading it shows that LoadState restores the camera switch and
    // refreshes the node too.
    oState.m_bCameraEnabled = true;
    pLight->LoadState(&oState);
    EXPECT_TRUE(pLight->m_oLight.GetNode().IsEnabled());
}

TEST_F(oCLightObjectsTest, FlareSourceFollowsTheLightAndClampsItsIntensity)
{
    auto* pLight = Add<oCSpotLightGo>("Spot");
    pLight->SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    pLight->m_v3LensFlareOffset = oCVec3(0.0f, 5.0f, 0.0f);
    struct Case
    {
        float m_fDiffuse;
        bool m_bOffset;
        float m_fIntensity;
        float m_fY;
    };
    // The flare intensity is the diffuse intensity held between 0 and 1, so 3 gives 1 and -1 gives
    // 0. The offset is set for all three cases but counts only with its flag, which moves y from 2
    // to 2 + 5 = 7. An unrotated light points along +Z.
    const Case aCases[] = {{3.0f, false, 1.0f, 2.0f}, {-1.0f, false, 0.0f, 2.0f}, {0.5f, true, 0.5f, 7.0f}};
    for (const Case& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_fDiffuse);
        pLight->Sc_SetDiffuseIntensity(rCase.m_fDiffuse);
        pLight->m_bUseLensFlareOffset = rCase.m_bOffset;
        oSLensFlareSource oSource;
        pLight->FillFlareSource(oSource);
        EXPECT_EQ(oSource.m_fIntensity, rCase.m_fIntensity);
        EXPECT_EQ(oSource.m_v3Position, oCVec3(1.0f, rCase.m_fY, 3.0f));
        EXPECT_EQ(oSource.m_v3Direction, oCVec3(0.0f, 0.0f, 1.0f));
    }
}

TEST_F(oCLightObjectsTest, KindsMoveTheirNodesAndTheSpotTakesDegrees)
{
    auto* pSpot = Add<oCSpotLightGo>("Spot");
    pSpot->SetPosition(oCVec3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(pSpot->m_oLight.GetNode().GetTranslation(), oCVec3(4.0f, 0.0f, 0.0f));
    // The script call takes degrees while the component and the node hold radians: 45 becomes pi /
    // 4. The node's half angle follows the maximum angle.
    pSpot->Sc_SetAngleMax(45.0f);
    EXPECT_NEAR(pSpot->m_oLight.m_fAngleMax, Pi / 4.0f, 1e-6f);
    EXPECT_NEAR(pSpot->m_oLight.GetNode().m_fHalfAngle, Pi / 4.0f, 1e-6f);
    pSpot->Sc_SetAngleMin(10.0f);
    EXPECT_NEAR(pSpot->m_oLight.m_fAngleMax, Pi / 4.0f, 1e-6f);
    // 50 lies beyond the distance, so the falloff stops at the distance, as in the setter cases
    // above.
    pSpot->Sc_SetDistanceFalloff(50.0f);
    EXPECT_EQ(pSpot->m_oLight.m_fDistanceFalloff, pSpot->m_oLight.m_fDistance);
    // An ambient light does not move at run time.
    auto* pAmbient = Add<oCAmbientLightGo>("Ambient");
    pAmbient->SetPosition(oCVec3(9.0f, 9.0f, 9.0f));
    EXPECT_EQ(pAmbient->GetPosition(), oCVec3(0.0f, 0.0f, 0.0f));
    // A new engine light shows its omni component only.
    auto* pEngine = Add<oCLightGo>("Engine");
    EXPECT_NE(pEngine->m_oOmni.GetLightNode(), nullptr);
    EXPECT_EQ(pEngine->m_oSpot.GetLightNode(), nullptr);
    EXPECT_EQ(pEngine->m_oDirectional.GetLightNode(), nullptr);
    pEngine->SetPosition(oCVec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(pEngine->m_oOmni.GetNode().GetTranslation(), oCVec3(0.0f, 1.0f, 0.0f));
    // The bounds reach 0.25 from the position on each axis, so at y = 1 the upper corner is at
    // 1.25.
    oCBox3 oBounds;
    pEngine->GetBounds(oBounds);
    EXPECT_EQ(oBounds.m_v3Max, oCVec3(0.25f, 1.25f, 0.25f));
}

// --- shadow masks

TEST_F(oCLightObjectsTest, MaskConeHoldsTheBoxAndSkipsABoxOnTheLight)
{
    auto* pLight = Add<oCSpotLightGo>("Light");
    oCGoCptSpotLight& rLight = pLight->m_oLight;
    struct Case
    {
        const char* m_szWhat;
        oCVec3 m_v3Centre;
        oCVec3 m_v3Half;
        bool m_bApplied;
        float m_fAngle;
    };
    // The light sits at the origin. A centre that nearly coincides with it gives no usable
    // direction, so no override is pushed. With the light inside the box no cone can hold it, and
    // the angle stops 0.01 short of pi / 2, about 1.5708. For the box ahead, the near corners lie
    // sqrt 2 off the axis at depth 9, about 0.156 rad; the far ones at depth 11 give only 0.128.
    const Case aCases[] = {
        {"centre on the light", oCVec3(0.05f, -0.05f, 0.05f), oCVec3(1.0f, 1.0f, 1.0f), false, 0.0f},
        {"box around the light", oCVec3(0.5f, 0.0f, 0.0f), oCVec3(1.0f, 1.0f, 1.0f), true, 1.5607964f},
        // A cube of half size 1 at distance 10: the farthest corner is seen
        // at atan(sqrt 2 / 9) from the near face... the widest is a near
        // corner.
        {"box ahead", oCVec3(0.0f, 0.0f, 10.0f), oCVec3(1.0f, 1.0f, 1.0f), true, std::atan(std::sqrt(2.0f) / 9.0f)},
    };
    for (const Case& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szWhat);
        auto* pMask = AddMask("Mask", rCase.m_v3Centre);
        pMask->SetHalfSize(rCase.m_v3Half);
        pMask->Sc_Activate();
        EXPECT_EQ(pMask->IsApplied(), rCase.m_bApplied);
        EXPECT_EQ(rLight.GetOverrides().Count(), rCase.m_bApplied ? 1u : 0u);
        if (rCase.m_bApplied)
            EXPECT_NEAR(pMask->ConeHalfAngle(), rCase.m_fAngle, 1e-5f);
        // The mask is still active when it is taken out, so leaving the level or being destroyed
        // has to withdraw its override. The light stays for the next case, which expects an empty
        // stack.
        m_pLevel->m_oLevel.RemoveObject(pMask);
        oDestroySerializable(pMask);
        EXPECT_EQ(rLight.GetOverrides().Count(), 0u) << "the mask's override outlived it";
    }
}

TEST_F(oCLightObjectsTest, MasksStackOnTheirLightOneEntryEach)
{
    auto* pLight = Add<oCSpotLightGo>("Light");
    // The listener is handed a game object and compares it with the one the mask is linked to, so
    // plain omni lights can stand as cameras here.
    auto* pCamera = Add<oCOmniLightGo>("Camera");
    auto* pOther = Add<oCOmniLightGo>("Other camera");
    oCGoCptSpotLight& rLight = pLight->m_oLight;
    auto* pEarly = AddMask("Early", oCVec3(0.0f, 0.0f, 10.0f));
    auto* pLate = AddMask("Late", oCVec3(10.0f, 0.0f, 0.0f));
    // The override direction runs from the light at the origin to the mask's centre, so +Z on the
    // node means Early is applied and +X means Late.
    pEarly->Sc_Activate();
    pLate->Sc_Activate();
    ASSERT_EQ(rLight.GetOverrides().Count(), 2u);
    EXPECT_EQ(rLight.GetNode().m_v3ShadowOverrideDirection, oCVec3(1.0f, 0.0f, 0.0f)) << "the later one is on top";
    pLate->Sc_Deactivate();
    EXPECT_EQ(rLight.GetNode().m_v3ShadowOverrideDirection, oCVec3(0.0f, 0.0f, 1.0f));
    // Activating twice pushes one entry; deactivating an inactive mask does
    // nothing.
    pEarly->Sc_Activate();
    EXPECT_EQ(rLight.GetOverrides().Count(), 1u);
    pLate->Sc_Deactivate();
    EXPECT_EQ(rLight.GetOverrides().Count(), 1u);
    pEarly->Sc_Deactivate();
    EXPECT_EQ(rLight.GetOverrides().Count(), 0u);

    // The camera listener applies the mask of its camera, inactive or not,
    // once however often it fires.
    pLate->m_pCamera.SetPath(oSStringRef("Camera"));
    // The path is set after the mask was registered, so the pointer has to be linked by hand
    // before the listener can recognise its camera.
    pLate->m_pCamera.Link(oEGoPtrLinkReason::Link);
    pLate->OnActiveCameraChanged(pCamera);
    pLate->OnActiveCameraChanged(pCamera);
    EXPECT_EQ(rLight.GetOverrides().Count(), 1u);
    pLate->OnActiveCameraChanged(pOther);
    EXPECT_EQ(rLight.GetOverrides().Count(), 0u);
    // Moving the mask re-applies it at once.
    pLate->OnActiveCameraChanged(pCamera);
    pLate->SetPosition(oCVec3(0.0f, 10.0f, 0.0f));
    EXPECT_EQ(rLight.GetOverrides().Count(), 1u);
    EXPECT_EQ(rLight.GetNode().m_v3ShadowOverrideDirection, oCVec3(0.0f, 1.0f, 0.0f));
    // Stopping an inactive mask that a camera applied removes its entry.
    m_oScene.Start();
    pLate->OnActiveCameraChanged(pCamera);
    ASSERT_EQ(rLight.GetOverrides().Count(), 1u);
    pLate->GameStop();
    EXPECT_EQ(rLight.GetOverrides().Count(), 0u) << "a stale override outlived the stopped mask";
    // With the stack empty the node's flag must be cleared as well, or the light would go on using
    // the last projection.
    EXPECT_FALSE(rLight.GetNode().m_bShadowProjectionOverride);
}
