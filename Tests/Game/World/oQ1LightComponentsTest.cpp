// The remaster look's light components: the ambient and directional lights
// take the blended look values of the main view's game pipeline every
// update, the sun follows the camera on the shadow-map texel grid, and the
// sun's stored form; the light calls of the legacy scene's call table.

#include "Game/World/oCQ1EntityCpntAmbientLight.h"
#include "Game/World/oCQ1EntityCpntDirectionalLight.h"
#include "Game/World/oCQ1EntityCpntAmpoule.h"
#include "Game/World/oCQ1EntityCpntCanopyLight.h"
#include "Game/World/oQ1EntityBridge.h"
#include "Game/World/oQ1LightBridge.h"
#include "oQ1EntityTestKit.h"
#include "Game/World/oCQ1GameScene.h"
#include "Tools/SampleData/oSampleRemasterEntities.h"

#include "Engine/Entities/Visual/oVisualTestEntity.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/Entities/Visual/oCEntityCpntOmniLight.h"
#include "Engine/Render/Pipeline/oSLightRecord.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Game/World/oCQ1RootSettingsGo.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Game/World/Render/oCQ1RenderPipeline.h"
#include "Game/World/Render/oQ1LookSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace oVisualTest;

namespace
{
// A main view whose pipeline is the game's, holding one ambient and one
// directional record.
struct oSLookView
{
    // The main view is registered by the address of the member m_oView, so an object of this type
    // has to stay where it was built. Declare it before the entities of a test, so that it
    // outlives their updates.
    oSLookView()
    {
        m_pPipeline = new oCQ1RenderPipeline();
        m_oView.SetPipeline(m_pPipeline);
        oSetMainRenderView(&m_oView);
    }
    // The destructor's body runs before the members are destroyed, so the global main view is
    // already null when m_oView goes and no later test finds a dead view.
    ~oSLookView() { oSetMainRenderView(nullptr); }
    void Apply(oIRenderPipelineSettings& a_rSettings) { m_pPipeline->ApplySettings(a_rSettings); }

    oCGfxView m_oView;
    oCQ1RenderPipeline* m_pPipeline = nullptr;
};

// Tells whether a_f lies on a grid of a_fStep by counting the steps and comparing with the nearest
// whole number. The tolerance is a thousandth of a step, not an absolute length: 1.015625 /
// 0.078125 = 13 passes, 1.03 / 0.078125 = 13.18 does not. A step of 0 yields infinity or NaN, and
// the comparison is then false.
bool IsMultipleOf(float a_f, float a_fStep)
{
    const float fSteps = a_f / a_fStep;
    return std::fabs(fSteps - std::round(fSteps)) < 1e-3f;
}
} // namespace

TEST(oCQ1EntityCpntAmbientLight, EachUpdateTakesTheLooksColourAndTheIntensityOfItsRenderMode)
{
    oSLookView oView;
    oCQ1AmbientSettings oAmbient;
    oAmbient.m_cColor = oCColor(0.25f, 0.5f, 0.75f, 1.0f);
    oAmbient.m_fIntensity = 3.0f;
    oAmbient.m_fForwardIntensity = 0.5f;
    oView.Apply(oAmbient);
    struct oSCase
    {
        const char* m_pName;
        std::int32_t m_iRenderMask;
        float m_fIntensity;
    };
    // The two intensities differ, so a wrong choice shows. The forward bit decides: masks 1 and 3
    // both hold bit 1 and expect 0.5, and only mask 2, without it, expects 3.0.
    const oSCase aCases[] = {{"deferred only: the intensity", 2, 3.0f},
                             {"forward and deferred: the forward intensity", 3, 0.5f},
                             {"forward only: the forward intensity", 1, 0.5f}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSVisualEntity oEntity;
        auto* pSettings = oEntity.Add<oCQ1EntityCpntAmbientLightSettings>("Ambient");
        pSettings->m_eRenderMask = rCase.m_iRenderMask;
        pSettings->m_bActivatedOnStart = true;
        oEntity.Spawn();
        auto* pLight = oEntity.Named<oCQ1EntityCpntAmbientLight>("Ambient");
        ASSERT_NE(pLight, nullptr);
        oEntity.Frame(0.1f);
        ExpectColor(pLight->GetLight().m_cColor, oAmbient.m_cColor, "colour");
        EXPECT_FLOAT_EQ(pLight->GetLight().m_fDiffuseIntensity, rCase.m_fIntensity);
        // The next update follows a change of the look.
        oAmbient.m_cColor = oCColor(1.0f, 0.0f, 0.0f, 1.0f);
        oView.Apply(oAmbient);
        oEntity.Frame(0.1f);
        ExpectColor(pLight->GetLight().m_cColor, oAmbient.m_cColor, "changed colour");
        // oAmbient outlives the pass, so its first colour is put back. Otherwise the next case
        // would start with red, and its change to red would prove nothing.
        oAmbient.m_cColor = oCColor(0.25f, 0.5f, 0.75f, 1.0f);
        oView.Apply(oAmbient);
    }
}

TEST(oCQ1EntityCpntDirectionalLight, EachUpdateTurnsTheEntityAndSizesTheBoxByTheExtent)
{
    oSLookView oView;
    struct oSCase
    {
        const char* m_pName;
        float m_fExtent;
        float m_fSide;
    };
    // An extent that is zero or negative would give an empty or inverted shadow box, so those
    // cases expect a side of 1 instead: 40 stays 40, 0 and -5 both become 1.
    const oSCase aCases[] = {{"extent 40", 40.0f, 40.0f}, {"extent 0: 1 x 1", 0.0f, 1.0f}, {"negative: 1 x 1", -5.0f, 1.0f}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCQ1DirectionalSettings oSun;
        oSun.m_cColor = oCColor(1.0f, 0.9f, 0.8f, 1.0f);
        oSun.m_fIntensity = 2.5f;
        oSun.m_fExtent = rCase.m_fExtent;
        // A turn of 45 degrees about y: the parts are the sine and cosine of 22.5 degrees. It
        // differs from an unturned entity, so the orientation checks below fail if the update does
        // not set it.
        oSun.m_qRotation = oCQuaternion(0.0f, 0.38268343f, 0.0f, 0.9238795f);
        oView.Apply(oSun);
        oSVisualEntity oEntity;
        auto* pSettings = oEntity.Add<oCQ1EntityCpntDirectionalLightSettings>("Sun");
        pSettings->m_bActivatedOnStart = true;
        pSettings->m_fNearPlane = 0.5f;
        pSettings->m_fFarPlane = 300.0f;
        // The alternate far plane differs from the ordinary one, so the checks can tell that both
        // reach the light in their own fields: 300 as the shadow far and 75 as the override.
        pSettings->m_fAlternateFar = 75.0f;
        pSettings->m_bUseAlternateFar = true;
        pSettings->m_eMode = 1;
        // Set on purpose although the light must ignore it: with the flag off, the check that the
        // sun is not bounded would pass without showing anything.
        pSettings->m_bOnlyInExtent = true;
        // Refresh without follow: the orientation is set again, the
        // position stays.
        pSettings->m_bRefreshOrientation = true;
        oEntity.Spawn(oCVec3(3.0f, 4.0f, 5.0f));
        auto* pLight = oEntity.Named<oCQ1EntityCpntDirectionalLight>("Sun");
        ASSERT_NE(pLight, nullptr);
        oEntity.Frame(0.1f);
        const oC3dDirectionalLight& rLight = pLight->GetLight();
        // The one extent of the look gives both sides, so the box is square.
        EXPECT_EQ(rLight.m_fShadowWidth, rCase.m_fSide);
        EXPECT_EQ(rLight.m_fShadowHeight, rCase.m_fSide);
        EXPECT_EQ(rLight.m_fShadowNear, 0.5f);
        EXPECT_EQ(rLight.m_fShadowFar, 300.0f);
        EXPECT_EQ(rLight.m_fFarOverride, 75.0f);
        EXPECT_TRUE(rLight.m_bFarOverrideEnabled);
        EXPECT_EQ(rLight.m_uShadowMode, 1u);
        EXPECT_FALSE(rLight.m_bBounded) << "the sun is never bounded by its box";
        ExpectColor(rLight.m_cColor, oSun.m_cColor, "colour");
        EXPECT_FLOAT_EQ(rLight.m_fDiffuseIntensity, 2.5f);
        const oCQuaternion& rq = oEntity.m_pEntity->GetOrientation();
        EXPECT_FLOAT_EQ(rq.m_fY, 0.38268343f);
        EXPECT_FLOAT_EQ(rq.m_fW, 0.9238795f);
        ExpectNear(oEntity.m_pEntity->GetPosition(), oCVec3(3.0f, 4.0f, 5.0f), "position");
    }
}

// Moving the shadow box only in whole texels keeps shadow edges from crawling as the camera moves.
// The camera is passed in directly, so this test needs no view and no entity.
TEST(oCQ1EntityCpntDirectionalLight, TheCameraPlaceStandsAheadAndSnapsToTheTexelGrid)
{
    struct oSCase
    {
        const char* m_pName;
        oCVec3 m_v3Position;
        oCVec3 m_v3Target;
        float m_fMapSize;
        oCVec3 m_v3Expected; // before the snap (the snap is checked apart)
        bool m_bSnapped;
    };
    // The 20.1 ahead equals the camera's near distance 0.1 plus half the box side, 40 / 2. It
    // follows the view direction, on z in the first case and on x in the second, while the -50
    // stays on z in each case. Looking straight down leaves no horizontal direction to move along,
    // and a map size of 0 leaves no texel to snap to.
    const oSCase aCases[] = {
        {"at the origin looking along +z", oCVec3(0, 0, 0), oCVec3(0, 0, 1), 512.0f, oCVec3(0, 0, 20.1f - 50.0f), true},
        {"off the grid, looking along +x", oCVec3(1.03f, -2.51f, 0.0f), oCVec3(2.03f, -2.51f, 0.0f), 512.0f,
         oCVec3(1.03f + 20.1f, -2.51f, -50.0f), true},
        {"looking straight down: no offset", oCVec3(1.03f, 7.0f, 0.0f), oCVec3(1.03f, 0.0f, 0.0f), 512.0f,
         oCVec3(1.03f, 7.0f, -50.0f), true},
        {"map size 0: no snap", oCVec3(1.03f, -2.51f, 0.0f), oCVec3(1.03f, -2.51f, 1.0f), 0.0f,
         oCVec3(1.03f, -2.51f, 20.1f - 50.0f), false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCCamera oCamera;
        oCamera.m_v3Position = rCase.m_v3Position;
        oCamera.m_v3Target = rCase.m_v3Target;
        oCamera.m_fNear = 0.1f;
        // With the default rotation the snapping grid lies along world x and y, so the checks can
        // compare those axes directly. Depth is not snapped: the first case expects z = -29.9,
        // which is no multiple of the texel.
        const oCVec3 v3Place =
            oCQ1EntityCpntDirectionalLight::PlaceForCamera(oCamera, oCQuaternion(), 40.0f, 40.0f, rCase.m_fMapSize);
        // Checked first because two cases invite a division by zero: a view with no horizontal
        // part has no length to normalise by, and a map of size 0 has no texel size.
        ASSERT_TRUE(std::isfinite(v3Place.m_fX) && std::isfinite(v3Place.m_fY) && std::isfinite(v3Place.m_fZ));
        EXPECT_NEAR(v3Place.m_fZ, rCase.m_v3Expected.m_fZ, 1e-4f);
        // Box side over map size, 0.078125, as in the cases with a 512 map. The case with size 0
        // takes the other branch and does not use it.
        const float fTexel = 40.0f / 512.0f;
        if (rCase.m_bSnapped)
        {
            // Multiples of the texel, moved towards zero by less than one.
            for (float fAxis : {0.0f, 1.0f})
            {
                const float fPlaced = fAxis == 0.0f ? v3Place.m_fX : v3Place.m_fY;
                const float fBefore = fAxis == 0.0f ? rCase.m_v3Expected.m_fX : rCase.m_v3Expected.m_fY;
                // The second case has x = 21.13, which is 270.46 texels and becomes 270 of them,
                // 21.09375. Its y = -2.51 is -32.13 texels and becomes -32, which is -2.5.
                EXPECT_TRUE(IsMultipleOf(fPlaced, fTexel)) << fPlaced;
                // The size may not grow, which rules out other roundings. Rounding down would turn
                // -2.51 into -33 texels, -2.578125, and rounding to the nearest would turn 7.0
                // (89.6 texels) into 90, 7.03125. The small margin allows for float error.
                EXPECT_LE(std::fabs(fPlaced), std::fabs(fBefore) + 1e-5f);
                EXPECT_LT(std::fabs(fPlaced - fBefore), fTexel);
            }
        }
        else
        {
            EXPECT_NEAR(v3Place.m_fX, rCase.m_v3Expected.m_fX, 1e-5f);
            EXPECT_NEAR(v3Place.m_fY, rCase.m_v3Expected.m_fY, 1e-5f);
        }
    }
}

TEST(oCQ1EntityCpntDirectionalLightSettings, TheStoredFormRoundTripsAndRefusesAnUnknownMode)
{
    oCQ1EntityCpntDirectionalLightSettings oSettings;
    oSettings.m_fNearPlane = 0.25f;
    oSettings.m_fFarPlane = 250.0f;
    oSettings.m_v2BoxSize = oCVec2(3.0f, 4.0f);
    oSettings.m_bFollowCamera = true;
    oSettings.m_fAlternateFar = 60.0f;
    oSettings.m_eMode = 1;
    oSettings.m_bUseAlternateFar = true;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSettings, sText));
    oCQ1EntityCpntDirectionalLightSettings oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
    EXPECT_EQ(oRead.m_fFarPlane, 250.0f);
    EXPECT_EQ(oRead.m_v2BoxSize.m_fY, 4.0f);
    EXPECT_TRUE(oRead.m_bFollowCamera);
    EXPECT_EQ(oRead.m_fAlternateFar, 60.0f);
    EXPECT_EQ(oRead.m_eMode, 1);
    EXPECT_TRUE(oRead.m_bUseAlternateFar);
    for (const char* pMode : {"2", "-1"})
    {
        // Each pass starts again from the good text, so the second bad mode does not build on the
        // first.
        std::string s = sText.GetText();
        // The stored lines carry no field names, so the mode is found by the line before it: the
        // alternate far plane of 60 set above, then the mode of 1. Changing either value, or the
        // order in which the two are stored, means changing this pattern too.
        const std::string sMode = "f|(null)=60\ni|(null)=1\n";
        const std::size_t uAt = s.find(sMode);
        // Without this stop a pattern that is no longer found would make the replace below throw
        // std::out_of_range.
        ASSERT_NE(uAt, std::string::npos) << s;
        // Only the mode's number changes and the rest is the text that loaded above, so a refusal
        // comes from the mode alone. The values lie just past the accepted 1 and below zero.
        s.replace(uAt, sMode.size(), std::string("f|(null)=60\ni|(null)=") + pMode + "\n");
        oCQ1EntityCpntDirectionalLightSettings oBad;
        EXPECT_FALSE(LoadFromText(oCString(s.c_str()), &oBad)) << pMode;
    }
}

TEST(oQ1LightBridge, TheCallTableReachesTheLightTemplateTheBulbAndItsSwitch)
{
    oInstallQ1LightBridge();
    // A reference to the shared call table, not a copy, so the checks at the end of the test see
    // what removing the bridge does to it.
    KSceneGameLayer& r = KGetSceneGameLayer();
    EXPECT_EQ(r.m_pfnLightEntitySettings, &oQ1LightEntitySettings);
    EXPECT_EQ(r.m_pfnLightBulb, &oQ1LightBulb);
    EXPECT_EQ(r.m_pfnLightBulbSwitch, &oQ1LightBulbSwitch);
    // No running game: no template (the legacy light spawns nothing).
    EXPECT_EQ(KLightEntitySettings(), nullptr);
    oCEntitySettingsGo oTemplateGo;
    // The result is the address of the object's own settings, so it is valid only as long as the
    // object lives.
    EXPECT_EQ(oQ1LightTemplateOf(&oTemplateGo), &oTemplateGo.GetSettings());
    EXPECT_EQ(oQ1LightTemplateOf(nullptr), nullptr);

    // The bulb names the ampoule of the entity the handle names; switching
    // it requests its lit component on and off.
    oQ1EntityTestKit::oSQ1EntityWorld oWorld;
    auto* pAmpoule = oWorld.Add<oCQ1EntityCpntAmpouleSettings>("Ampoule");
    pAmpoule->m_bActivatedOnStart = true;
    // The ampoule finds its lit component by name, so this text has to match the name given to the
    // component below.
    pAmpoule->m_oLitCpntPicker.SetSelectionText(oCString("Lit"));
    auto* pLit = oWorld.Add<oCEntityCpntConstantValueSettings>("Lit");
    // Starts inactive, so that the first switch to on makes a visible difference.
    pLit->m_bActivatedOnStart = false;
    oWorld.RegisterAll();
    void* pHandle = oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings());
    ASSERT_TRUE(oQ1EntitySpawn(pHandle, nullptr));
    oCEntity* pEntity = oQ1EntityOf(pHandle);
    // Runs one frame on both schedulers. Switching the bulb only requests the change, so each
    // check of IsActive below comes after a call of this.
    const auto Frame = [&oWorld] {
        const oSTime oTime{0.1f, 0.0f};
        EXPECT_TRUE(oWorld.m_oScene.GetUnscaledScheduler().Run(oTime));
        EXPECT_TRUE(oWorld.m_oScene.GetMainScheduler().Run(oTime));
    };
    void* pBulb = KLightBulb(pHandle);
    ASSERT_NE(pBulb, nullptr);
    oIEntityCpnt* pLitCpnt = oWorld.Named<oIEntityCpnt>(pEntity, "Lit");
    ASSERT_NE(pLitCpnt, nullptr);
    EXPECT_FALSE(pLitCpnt->IsActive());
    KLightBulbSwitch(pBulb, true);
    Frame();
    EXPECT_TRUE(pLitCpnt->IsActive());
    KLightBulbSwitch(pBulb, false);
    Frame();
    EXPECT_FALSE(pLitCpnt->IsActive());
    // Nothing is checked afterwards: the call has to accept a missing bulb and simply return.
    KLightBulbSwitch(nullptr, true);
    // A handle whose entity is gone has no bulb.
    oQ1EntityUnlinkAndDelete(pHandle);
    // The handle is passed again on purpose after its entity was deleted. The pointers to the
    // entity, the bulb and the lit component taken earlier are not used past that point.
    EXPECT_EQ(KLightBulb(pHandle), nullptr);
    // An entity without an ampoule has no bulb.
    oQ1EntityTestKit::oSQ1EntityWorld oPlainWorld;
    oPlainWorld.Add<oCEntityCpntConstantValueSettings>("Value");
    oPlainWorld.RegisterAll();
    void* pPlain = oQ1EntityCreateIn(&oPlainWorld.m_oContext, &oPlainWorld.m_pGo->GetSettings());
    ASSERT_TRUE(oQ1EntitySpawn(pPlain, nullptr));
    EXPECT_EQ(KLightBulb(pPlain), nullptr);
    oQ1EntityUnlinkAndDelete(pPlain);

    // The call table outlives the test, so the bridge's entries are taken out again for the tests
    // that follow.
    oRemoveQ1LightBridge();
    EXPECT_EQ(r.m_pfnLightEntitySettings, nullptr);
    EXPECT_EQ(r.m_pfnLightBulb, nullptr);
    EXPECT_EQ(r.m_pfnLightBulbSwitch, nullptr);
}

// The enemies' templates: a kind's own entity settings, else the default
// enemy settings' (also for a kind outside the table, as the sample's basic
// enemy, -1), and none from an object that holds no template; the bridge
// puts the lookup into the enemies' call table and takes only its own out.
TEST(oQ1LightBridge, EnemiesTakeTheirKindsTemplateElseTheDefaultOne)
{
    oCGameScene oScene;
    oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
    ASSERT_NE(pLevel, nullptr);
    // The name is what the "level:" paths below refer to, so it must match the text after the
    // colon. The object comes back as its base type, hence the casts at the calls that need the
    // settings.
    const auto Add = [&](oCGameObject* a_pObject, const char* a_pName) {
        a_pObject->SetName(oCString(a_pName));
        pLevel->m_oLevel.AddObject(a_pObject);
        return a_pObject;
    };
    auto* pDefault = static_cast<oCEntitySettingsGo*>(Add(oTCreateSerializable<oCEntitySettingsGo>(), "Enemy"));
    auto* pPirate = static_cast<oCEntitySettingsGo*>(Add(oTCreateSerializable<oCEntitySettingsGo>(), "Pirate"));
    Add(oTCreateSerializable<oCGameObject>(), "Plain");
    auto* pSettings = oTCreateSerializable<oCQ1RootSettingsGo>();
    pSettings->m_pDefaultEnemySettings.SetPath(oSStringRef("level:Enemy"));
    pSettings->m_apEnemySettingsByKind[25].SetPath(oSStringRef("level:Pirate"));
    // Kind 3 is linked to an object that exists but holds no entity settings, unlike the kinds
    // with no link at all.
    pSettings->m_apEnemySettingsByKind[3].SetPath(oSStringRef("level:Plain"));
    pLevel->m_oLevel.AddObject(pSettings);
    oScene.RunPostRegisterPass();
    EXPECT_EQ(oQ1EnemyTemplateOf(pSettings, 25), &pPirate->GetSettings());
    // 24 and 26 stand on either side of the linked 25, so a lookup that is off by one would return
    // the pirate's template. -1 and 1 << 30 must be turned away before they are used as an index.
    for (std::int32_t iKind : {0, 24, 26, -1, 27, 1 << 30})
        EXPECT_EQ(oQ1EnemyTemplateOf(pSettings, iKind), &pDefault->GetSettings()) << iKind;
    // A link to the wrong sort of object gives no template. It does not fall back to the default
    // as a missing link does.
    EXPECT_EQ(oQ1EnemyTemplateOf(pSettings, 3), nullptr);
    EXPECT_EQ(oQ1EnemyTemplateOf(nullptr, 0), nullptr);

    KEnemyGameLayer& rEnemies = KGetEnemyGameLayer();
    oInstallQ1LightBridge();
    ASSERT_EQ(rEnemies.m_pfnEntitySettings, &oQ1EnemyEntitySettings);
    // No running game: no template (the legacy enemy spawns nothing).
    EXPECT_EQ(rEnemies.m_pfnEntitySettings(0), nullptr);
    oRemoveQ1LightBridge();
    EXPECT_EQ(rEnemies.m_pfnEntitySettings, nullptr);
    const auto pfnOther = [](std::int32_t) -> const void* { return nullptr; };
    // Puts a foreign function into the entry. Removal has to compare the entry with the bridge's
    // own function before clearing it, or it would throw out what someone else installed.
    rEnemies.m_pfnEntitySettings = pfnOther;
    oRemoveQ1LightBridge();
    EXPECT_EQ(rEnemies.m_pfnEntitySettings, pfnOther);
    // The foreign function is cleared by hand, since the removal rightly leaves it in the shared
    // table and later tests would find it there.
    rEnemies.m_pfnEntitySettings = nullptr;
    // Taken out of the level before it is destroyed, so that the level holds no pointer to a dead
    // object when it is unloaded below.
    pLevel->m_oLevel.RemoveObject(pSettings);
    oDestroySerializable(pSettings);
    EXPECT_TRUE(oScene.GetLevelManager().UnloadAll());
}

TEST(oCQ1EntityCpntCanopyLight, ANewCanopyIsBoundedAndWithoutASpawnerKeepsItsOwnValues)
{
    oSLookView oView;
    oCQ1DirectionalSettings oSun;
    // A sun colour far from white, so a canopy that wrongly took the look's colour would fail the
    // check for its own.
    oSun.m_cColor = oCColor(0.9f, 0.8f, 0.1f, 1.0f);
    oView.Apply(oSun);
    oCQ1EntityCpntCanopyLightSettings oDefaults;
    EXPECT_TRUE(oDefaults.m_bLightOnlyInExtent);
    EXPECT_TRUE(oDefaults.m_bKeepLastShadow);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oDefaults, sText));
    oCQ1EntityCpntCanopyLightSettings oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
    EXPECT_FALSE(oRead.m_pSpawner.IsLinked());

    oSVisualEntity oCanopy;
    auto* pSettings = oCanopy.Add<oCQ1EntityCpntCanopyLightSettings>("Canopy");
    pSettings->m_bActivatedOnStart = true;
    pSettings->m_iSceneLightByte = 7;
    oCanopy.Spawn();
    auto* pLight = oCanopy.Named<oCQ1EntityCpntCanopyLight>("Canopy");
    ASSERT_NE(pLight, nullptr);
    oCanopy.Frame(0.1f);
    // Its own directional update: white from the colour picker's default,
    // bounded by its box, its own byte.
    ExpectColor(pLight->GetLight().m_cColor, oCColor(1.0f, 1.0f, 1.0f, 1.0f), "own colour");
    // The opposite of the sun light, which stays unbounded even when its settings ask for the
    // bound.
    EXPECT_TRUE(pLight->GetLight().m_bBounded);
    EXPECT_EQ(pLight->GetLight().m_au8FurtherSettings[0], 7u);
}

// The game scene turns an ampoule's entity to face the camera every frame:
// the sample lamp's bulb stands at its world place whichever way its entity
// faces, the ground within its reach lit (the deferred light layers light
// the sphere of the record's range).
TEST(oSampleRemasterEntities, TheRootLampsBulbKeepsItsWorldPlaceWhileTheEntityFacesTheCamera)
{
    oCGameLevel oLevel;
    oSampleAddRootLampTemplate(oLevel);
    const oCEntitySettings* pSample = oQ1LightTemplateOf(oLevel.FindGoByName(oCString(oSampleRootLampTemplate)));
    ASSERT_NE(pSample, nullptr);
    oSVisualEntity oEntity;
    // The entity gets copies of the sample's component settings, so it is built from the same
    // values as the lamp while the template in oLevel stays as it is.
    for (const oIEntityCpntSettings* p : pSample->GetCpntSettings())
        ASSERT_NE(oEntity.m_pGo->GetSettings().AddCpntSettingsCopy(*p), nullptr);
    oEntity.Spawn();
    auto* pBulb = oEntity.Named<oCEntityCpntOmniLight>("Bulb");
    ASSERT_NE(pBulb, nullptr);
    auto* pAmpoule = oEntity.m_pEntity->FindCpnt<oCQ1EntityCpntAmpoule>();
    ASSERT_NE(pAmpoule, nullptr);
    // Only a request, as with the bulb switch: the bulb is checked for being active after the next
    // frame.
    pAmpoule->SetLit(true);
    oEntity.Frame(0.1f);
    ASSERT_TRUE(pBulb->IsActive());
    const oCVec3 v3At(oSampleRootLampAt[0], oSampleRootLampAt[1], oSampleRootLampAt[2]);
    for (const oCVec3& v3Camera : {oCVec3(0.0f, 0.0f, -5.0f), oCVec3(1.0f, 6.0f, -8.0f), oCVec3(-6.0f, 3.0f, 2.0f)})
    {
        // A bulb held off the entity's turning axis would swing around with every turn. The same
        // world place is therefore expected for all three cameras, and a frame runs after each
        // turn before it is read.
        EXPECT_TRUE(oEntity.m_pEntity->SetOrientation(oQ1FaceRotation(oEntity.m_pEntity->GetPosition(), v3Camera)));
        oEntity.Frame(0.1f);
        const std::string sWhat = "camera at " + std::to_string(v3Camera.m_fX) + ", " + std::to_string(v3Camera.m_fY) +
                                  ", " + std::to_string(v3Camera.m_fZ);
        ExpectNear(pBulb->GetLight().GetWorldTransform().GetTranslation(), v3At, sWhat);
        oSLightRecord oRecord;
        oRecord.FillFrom(pBulb->GetLight());
        EXPECT_EQ(oRecord.m_fRange, 2.0f) << sWhat;
        // With the ground at height 0, the sphere of light touches it only if the range of 2 is
        // greater than the bulb's height.
        EXPECT_GT(oRecord.m_fRange, v3At.m_fY) << sWhat << ": the bulb reaches the ground";
    }
}
