#include "RenderSettingsTestSupport.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderSettingsGo.h"
#include "Engine/Render/Pipeline/oCRenderSettingsZoneGo.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Engine/Render/Pipeline/oRenderSettingsRecords.h"
#include "Engine/World/GameObjects/Periphery/oPlatformProfile.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

using oRenderSettingsTest::oCVersionedTape;

namespace oRenderSettingsObjectsTest
{
// A main view with the game's least pipeline, published as the engine does,
// and a scene with one empty level; everything goes at the end.
class oCRenderSettingsObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oCreateGfxViewRef(m_pView);
        ASSERT_NE(m_pView, nullptr);
        oSetMainRenderView(m_pView);
        m_pLevel = m_oScene.GetLevelManager().CreateEmptyLevel();
        m_uProfile = oGetCurrentPlatformProfile();
    }
    void TearDown() override
    {
        oSetCurrentPlatformProfile(m_uProfile);
        EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll());
        oSetMainRenderView(nullptr);
        oCRefCountObject::ReleaseAndClear(&m_pView);
    }
    oCRenderPipelineSettingsStack& Stack() { return m_pView->GetPipeline()->GetSettingsStack(); }
    template <class T> T* Add(const char* a_pName)
    {
        T* pObject = oTCreateSerializable<T>();
        pObject->SetName(oCString(a_pName));
        m_pLevel->m_oLevel.AddObject(pObject);
        return pObject;
    }
    // A zone listing the paths, placed, registered again once its list is
    // filled (it was registered before its list had paths), after the
    // scene's post-register pass.
    oCRenderSettingsZoneGo* AddZoneListing(std::initializer_list<const char*> a_lPaths, const oCVec3& a_v3Position)
    {
        auto* pZone = Add<oCRenderSettingsZoneGo>("");
        for (const char* pPath : a_lPaths)
            pZone->GetSettingsObjects().AddPath(oSStringRef(pPath));
        pZone->SetPosition(a_v3Position);
        m_pLevel->m_oLevel.RemoveObject(pZone);
        m_pLevel->m_oLevel.AddObject(pZone);
        m_oScene.RunPostRegisterPass();
        return pZone;
    }
    // A settings object (not yet in the level) holding a depth fog record
    // of that start distance.
    static oCRenderSettingsGo* MakeFog(const char* a_pName, float a_fStart, bool a_bEnabled, std::int32_t a_iPriority)
    {
        auto* pObject = oTCreateSerializable<oCRenderSettingsGo>();
        pObject->SetName(oCString(a_pName));
        auto* pFog = oTCreateSerializable<oCDepthFogSettings>();
        pFog->m_oValues.m_fFirst = a_fStart;
        pObject->AddSettings(pFog);
        pObject->m_bEnabled = a_bEnabled;
        pObject->m_iPriority = a_iPriority;
        return pObject;
    }
    float BlendedFogStart()
    {
        m_pView->GetPipeline()->EvaluateSettings();
        for (oIRenderPipelineSettings* pRecord : Stack().GetBlendedRecords())
            if (auto* pFog = dynamic_cast<oCDepthFogSettings*>(pRecord))
                return pFog->GetStartDistance();
        return -1.0f;
    }

    oCGfxView* m_pView = nullptr;
    oCGameScene m_oScene;
    oSLoadedLevel* m_pLevel = nullptr;
    std::uint32_t m_uProfile = 0;
};
} // namespace oRenderSettingsObjectsTest

using oRenderSettingsObjectsTest::oCRenderSettingsObjectsTest;

TEST_F(oCRenderSettingsObjectsTest, ObjectsPublishWhileEnabledAndAllowedOnTheProfile)
{
    oSetCurrentPlatformProfile(2);
    oCRenderSettingsGo* pDisabled = MakeFog("Disabled", 10.0f, false, 0);
    m_pLevel->m_oLevel.AddObject(pDisabled);
    EXPECT_TRUE(pDisabled->IsRegistered());
    EXPECT_EQ(pDisabled->GetUser().GetStack(), nullptr);

    oCRenderSettingsGo* pProfiled = MakeFog("Profiled", 20.0f, true, 0);
    pProfiled->m_oPlatformProfiles.SetMask(0x0001);
    m_pLevel->m_oLevel.AddObject(pProfiled);
    EXPECT_EQ(pProfiled->GetUser().GetStack(), nullptr);
    // A profile change attaches and detaches it without re-registering.
    oSetCurrentPlatformProfile(0);
    EXPECT_EQ(pProfiled->GetUser().GetStack(), &Stack());
    EXPECT_FLOAT_EQ(pProfiled->GetUser().m_fWeight, 1.0f);
    EXPECT_FLOAT_EQ(BlendedFogStart(), 20.0f);
    oSetCurrentPlatformProfile(1);
    EXPECT_EQ(pProfiled->GetUser().GetStack(), nullptr);
    EXPECT_EQ(pDisabled->GetUser().GetStack(), nullptr);
    EXPECT_FLOAT_EQ(BlendedFogStart(), oCDepthFogSettings::DefaultStart);

    oSetCurrentPlatformProfile(0);
    m_pLevel->m_oLevel.RemoveObject(pProfiled);
    EXPECT_FALSE(pProfiled->IsRegistered());
    EXPECT_EQ(pProfiled->GetUser().GetStack(), nullptr);
    EXPECT_TRUE(Stack().GetUsers().IsEmpty());
    // Unregistered, it no longer follows the profile.
    oSetCurrentPlatformProfile(1);
    oSetCurrentPlatformProfile(0);
    EXPECT_EQ(pProfiled->GetUser().GetStack(), nullptr);
    oDestroySerializable(pProfiled);
}

TEST_F(oCRenderSettingsObjectsTest, TheHigherPriorityObjectDecidesTheFog)
{
    m_pLevel->m_oLevel.AddObject(MakeFog("High", 200.0f, true, 2));
    m_pLevel->m_oLevel.AddObject(MakeFog("Low", 100.0f, true, 1));
    ASSERT_EQ(Stack().GetUsers().Count(), 2u);
    EXPECT_EQ(Stack().GetUsers()[0]->m_iPriority, 1);
    EXPECT_FLOAT_EQ(BlendedFogStart(), 200.0f);
}

TEST_F(oCRenderSettingsObjectsTest, WithoutAMainViewObjectsAndZonesDoNothing)
{
    oSetMainRenderView(nullptr);
    oCRenderSettingsGo* pFog = MakeFog("Fog", 10.0f, true, 0);
    m_pLevel->m_oLevel.AddObject(pFog);
    EXPECT_EQ(pFog->GetUser().GetStack(), nullptr);
    auto* pZone = Add<oCRenderSettingsZoneGo>("Zone");
    pZone->GetSettingsObjects().AddPath(oSStringRef("Fog"));
    m_oScene.RunPostRegisterPass();
    pZone->GameStart();
    pZone->GameUpdate(oSTime());
    EXPECT_EQ(pZone->GetUsers()[0].GetStack(), nullptr);
    pZone->GameStop();
}

TEST_F(oCRenderSettingsObjectsTest, ObjectsKeepTheirRecordsAndProfilesThroughAFile)
{
    oCRenderSettingsGo* pObject = MakeFog("Fog", 123.0f, true, 4);
    pObject->m_oPlatformProfiles.SetMask(0x0102);
    pObject->AddSettings(oTCreateSerializable<oCShadowRenderSettings>());
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(pObject, vBytes));
    auto* pRead = oTCreateSerializable<oCRenderSettingsGo>();
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, pRead));
    EXPECT_TRUE(pRead->m_bEnabled);
    EXPECT_EQ(pRead->m_iPriority, 4);
    EXPECT_EQ(pRead->m_oPlatformProfiles.GetMask(), 0x0102u);
    ASSERT_EQ(pRead->GetSettingsList().Count(), 2u);
    auto* pFog = dynamic_cast<oCDepthFogSettings*>(pRead->GetSettingsList()[0]);
    ASSERT_NE(pFog, nullptr);
    EXPECT_FLOAT_EQ(pFog->GetStartDistance(), 123.0f);
    EXPECT_NE(dynamic_cast<oCShadowRenderSettings*>(pRead->GetSettingsList()[1]), nullptr);
    oDestroySerializable(pRead);
    oDestroySerializable(pObject);

    // An object stored as 1.0 holds an old text after its flag and neither
    // profiles nor priority.
    oCVersionedTape oTape;
    for (oIMetaClass* pClass = oIImmaterialGo::GetStaticMetaClass(); pClass != nullptr; pClass = pClass->GetBase())
        oTape.SetStoredVersion(pClass->GetId(), std::uint16_t(pClass->GetVersion() & 0xFFFF),
                               std::uint16_t(pClass->GetVersion() >> 16));
    oTape.SetStoredVersion(oCRenderSettingsGo::ClassId, 1, 0);
    oCRenderSettingsGo oWritten;
    oCTapeSerializer oWriter;
    ASSERT_TRUE(static_cast<oCGameObject&>(oWritten).oCGameObject::Serialize(oWriter));
    oTape.m_vTape = oWriter.m_vTape;
    oTape.m_vTape.push_back(oCTapeSerializer::MakeBool(true));
    oTape.m_vTape.push_back(oCTapeSerializer::MakeString("old name"));
    oTape.m_vTape.push_back(oCTapeSerializer::MakeUInt32(0));
    oTape.StartReading();
    oCRenderSettingsGo oOld;
    ASSERT_TRUE(oOld.Serialize(oTape));
    EXPECT_TRUE(oOld.m_bEnabled);
    EXPECT_EQ(oOld.m_oPlatformProfiles.GetMask(), 0xFFFFu);
    EXPECT_EQ(oOld.m_iPriority, 0);
    EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size());
}

// Worked weights of the zone rule, in the zone's own frame.
TEST(oCRenderSettingsZoneGo, WeightsFollowTheBlendDistance)
{
    const struct
    {
        const char* m_pName;
        oCVec3 m_v3Size;
        float m_fBlend;
        bool m_bSlab;
        oCVec3 m_v3Point;
        float m_fExpected;
    } aCases[] = {
        {"centre", {10, 3, 10}, 2, false, {0, 0, 0}, 1.0f},
        {"one outside x", {10, 3, 10}, 2, false, {6, 0, 0}, 0.5f},
        {"two outside x", {10, 3, 10}, 2, false, {7, 0, 0}, 0.0f},
        {"far", {10, 3, 10}, 2, false, {0, 40, 0}, 0.0f},
        {"corner", {10, 3, 10}, 2, false, {5.6f, 2.3f, 0}, 0.5f},
        {"inside fade, centre", {10, 10, 10}, -2, false, {0, 0, 0}, 1.0f},
        {"inside fade, one inside a face", {10, 10, 10}, -2, false, {4, 0, 0}, 0.5f},
        {"inside fade, at a face", {10, 10, 10}, -2, false, {5, 0, 0}, 0.0f},
        {"inside fade, height 3", {10, 3, 10}, -2, false, {0, 0, 0}, 0.0f},
        {"inside fade, height 6, centre", {10, 6, 10}, -2, false, {0, 0, 0}, 1.0f},
        {"inside fade, height 6, one inside a side", {10, 6, 10}, -2, false, {4, 0, 0}, 0.5f},
        {"slab, one outside x", {10, 3, 10}, 2, true, {6, 0, 0}, 0.5f},
        {"slab, far in z", {10, 3, 10}, 2, true, {6, 0, 40}, 0.0f},
        {"slab, above", {10, 3, 10}, 2, true, {0, 1.6f, 0}, 0.0f},
        {"slab, on the top face", {10, 3, 10}, 2, true, {0, 1.5f, 0}, 1.0f},
        {"hard edge, on a face", {10, 3, 10}, 0, false, {5, 0, 0}, 1.0f},
        {"hard edge, outside", {10, 3, 10}, 0, false, {5.01f, 0, 0}, 0.0f},
        {"negative size", {-10, 3, 10}, -2, false, {0, 0, 0}, 0.0f},
        {"not a number", {10, 3, 10}, std::nanf(""), false, {0, 0, 0}, 0.0f},
    };
    const oCMatrix4 m4Identity;
    for (const auto& rCase : aCases)
        EXPECT_NEAR(oCRenderSettingsZoneGo::ComputeWeight(m4Identity, rCase.m_v3Size, rCase.m_fBlend, rCase.m_bSlab,
                                                          rCase.m_v3Point),
                    rCase.m_fExpected, 1e-5f)
            << rCase.m_pName;

    // A placed, scaled frame: the point is measured in the frame's units.
    oCMatrix4 m4Placed;
    m4Placed.SetRow(0, oCVec3(0, 0, -2));
    m4Placed.SetRow(1, oCVec3(0, 2, 0));
    m4Placed.SetRow(2, oCVec3(2, 0, 0));
    m4Placed.SetRow(3, oCVec3(100, 0, 0));
    EXPECT_NEAR(oCRenderSettingsZoneGo::ComputeWeight(m4Placed, {10, 3, 10}, 2, false, {100, 0, -12}), 0.5f, 1e-5f);
    oCMatrix4 m4Flat;
    m4Flat.SetRow(1, oCVec3(0, 0, 0));
    EXPECT_EQ(oCRenderSettingsZoneGo::ComputeWeight(m4Flat, {10, 3, 10}, 2, false, {0, 0, 0}), 0.0f);
}

// A zone's list may name any object (paths come from files): one that is
// not a render-settings object owns no user and names no zone.
TEST_F(oCRenderSettingsObjectsTest, AZoneListingAnObjectOfAnotherClassGivesItNoUser)
{
    m_pLevel->m_oLevel.AddObject(MakeFog("Fog", 1000.0f, false, 3));
    Add<oCRenderSettingsZoneGo>("Other");
    auto* pZone = AddZoneListing({"Other", "Fog"}, oCVec3(0.0f, 0.0f, 0.0f));
    oCString sName;
    pZone->GetDisplayName(sName);
    EXPECT_STRNE(sName.GetText(), "Other");
    pZone->GameStart();
    ASSERT_EQ(pZone->GetUsers().Count(), 2u);
    EXPECT_EQ(pZone->GetUsers()[0].m_pOwner, nullptr);
    EXPECT_NE(pZone->GetUsers()[1].m_pOwner, nullptr);
    pZone->GameStop();
}

TEST_F(oCRenderSettingsObjectsTest, ZonesFadeTheirObjectsInAndOutWithTheViewpoint)
{
    m_pLevel->m_oLevel.AddObject(MakeFog("Fog", 1000.0f, false, 3));
    auto* pZone = AddZoneListing({"Fog", "Missing"}, oCVec3(50.0f, 0.0f, 0.0f));
    oCString sName;
    pZone->GetDisplayName(sName);
    EXPECT_STREQ(sName.GetText(), "Fog");

    pZone->GameStart();
    ASSERT_EQ(pZone->GetUsers().Count(), 2u);
    EXPECT_NE(pZone->GetUsers()[0].m_pOwner, nullptr);
    EXPECT_EQ(pZone->GetUsers()[1].m_pOwner, nullptr);

    m_oScene.SetViewpointPosition(0, oCVec3(56.0f, 0.0f, 0.0f));
    pZone->GameUpdate(oSTime());
    EXPECT_TRUE(pZone->IsInside());
    EXPECT_EQ(pZone->GetUsers()[0].GetStack(), &Stack());
    EXPECT_EQ(pZone->GetUsers()[0].m_iPriority, 3);
    EXPECT_FLOAT_EQ(pZone->GetUsers()[0].m_fWeight, 0.5f);
    EXPECT_EQ(pZone->GetUsers()[1].GetStack(), nullptr);
    EXPECT_FLOAT_EQ(BlendedFogStart(), 5000.0f * 0.5f + 1000.0f * 0.5f);

    // The second viewpoint, selected, is at the zone's centre.
    m_oScene.SetViewpointPosition(1, oCVec3(50.0f, 0.0f, 0.0f));
    m_oScene.SelectSecondViewpoint(true);
    pZone->GameUpdate(oSTime());
    EXPECT_FLOAT_EQ(BlendedFogStart(), 1000.0f);

    // Out of reach: off the stack with weight 0 in the same update.
    m_oScene.SetViewpointPosition(1, oCVec3(0.0f, 0.0f, 0.0f));
    pZone->GameUpdate(oSTime());
    EXPECT_FALSE(pZone->IsInside());
    EXPECT_EQ(pZone->GetUsers()[0].GetStack(), nullptr);
    EXPECT_FLOAT_EQ(pZone->GetUsers()[0].m_fWeight, 0.0f);
    EXPECT_FLOAT_EQ(BlendedFogStart(), oCDepthFogSettings::DefaultStart);

    m_oScene.SetViewpointPosition(1, oCVec3(50.0f, 0.0f, 0.0f));
    pZone->GameUpdate(oSTime());
    ASSERT_EQ(pZone->GetUsers()[0].GetStack(), &Stack());
    pZone->SetDynamicPosition(oCVec3(7.0f, 7.0f, 7.0f));
    pZone->GameStop();
    EXPECT_TRUE(pZone->GetUsers().IsEmpty());
    EXPECT_TRUE(Stack().GetUsers().IsEmpty());
    EXPECT_EQ(pZone->GetDynamicPosition(), oCVec3(50.0f, 0.0f, 0.0f));
    // A new run makes its users again, owned by the listed objects.
    pZone->GameStart();
    ASSERT_EQ(pZone->GetUsers().Count(), 2u);
    EXPECT_NE(pZone->GetUsers()[0].m_pOwner, nullptr);
    pZone->GameUpdate(oSTime());
    EXPECT_EQ(pZone->GetUsers()[0].GetStack(), &Stack());
    // A zone that goes while attached takes its users off the stack.
    m_pLevel->m_oLevel.RemoveObject(pZone);
    oDestroySerializable(pZone);
    EXPECT_TRUE(Stack().GetUsers().IsEmpty());
}

// What a profile change does to a registered object: the current stack
// gains it when it is enabled and its mask has the profile's bit (at its
// priority's place), loses it otherwise; a user on another pipeline's stack
// stays there; profile 16 and later match no mask; setting the profile it
// already is tells no one.
TEST_F(oCRenderSettingsObjectsTest, AProfileChangeMovesObjectsInAndOutOfTheCurrentStackOnly)
{
    oSetCurrentPlatformProfile(0);
    oCRenderSettingsGo* pLow = MakeFog("Low", 10.0f, true, 1);
    oCRenderSettingsGo* pHigh = MakeFog("High", 30.0f, true, 9);
    oCRenderSettingsGo* pMasked = MakeFog("Masked", 20.0f, true, 5);
    pMasked->m_oPlatformProfiles.SetMask(0x0001);
    for (oCRenderSettingsGo* p : {pLow, pHigh, pMasked})
        m_pLevel->m_oLevel.AddObject(p);
    ASSERT_EQ(Stack().GetUsers().Count(), 3u);
    const auto Order = [&]() {
        std::string s;
        for (const oCRenderPipelineSettingsUser* pUser : Stack().GetUsers())
            s += pUser == &pLow->GetUser() ? "L" : pUser == &pHigh->GetUser() ? "H" : pUser == &pMasked->GetUser() ? "M" : "?";
        return s;
    };
    EXPECT_EQ(Order(), "LMH");
    // The bit missing: out; back on the profile: in, at its priority's place.
    oSetCurrentPlatformProfile(1);
    EXPECT_EQ(Order(), "LH");
    oSetCurrentPlatformProfile(0);
    EXPECT_EQ(Order(), "LMH");
    // Disabled without a new registration: out at the next change, whatever
    // its mask; the same profile again tells no one.
    pLow->m_bEnabled = false;
    oSetCurrentPlatformProfile(0);
    EXPECT_EQ(Order(), "LMH") << "no change, no evaluation";
    oSetCurrentPlatformProfile(2);
    EXPECT_EQ(Order(), "H");
    // Profile 16 matches no mask, not even all bits set.
    ASSERT_EQ(pHigh->m_oPlatformProfiles.GetMask(), 0xFFFFu);
    ASSERT_TRUE(oSetCurrentPlatformProfile(16));
    EXPECT_EQ(Order(), "");
    oSetCurrentPlatformProfile(15);
    EXPECT_EQ(Order(), "H");

    // A user on the stack of a pipeline that is no longer the main one
    // stays there, and is not added to the new one.
    oCGfxView* pOther = nullptr;
    oCreateGfxViewRef(pOther);
    ASSERT_NE(pOther, nullptr);
    oCRenderPipelineSettingsStack& rOld = Stack();
    oSetMainRenderView(pOther);
    oSetCurrentPlatformProfile(16);
    EXPECT_EQ(pHigh->GetUser().GetStack(), &rOld);
    oSetCurrentPlatformProfile(0);
    EXPECT_EQ(pHigh->GetUser().GetStack(), &rOld);
    EXPECT_EQ(pMasked->GetUser().GetStack(), &pOther->GetPipeline()->GetSettingsStack());
    EXPECT_EQ(pLow->GetUser().GetStack(), nullptr);
    EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll());
    EXPECT_TRUE(pOther->GetPipeline()->GetSettingsStack().GetUsers().IsEmpty());
    oSetMainRenderView(m_pView);
    oCRefCountObject::ReleaseAndClear(&pOther);
    EXPECT_TRUE(Stack().GetUsers().IsEmpty());
}
