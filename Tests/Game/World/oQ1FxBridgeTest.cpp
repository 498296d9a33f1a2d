// The legacy effects' data records, their lookup in the effect levels and
// the effect-update component.

#include "Game/World/oCQ1EntityCpntKFxUpdate.h"

#include "Engine/Entities/Visual/oCEntityCpntFx.h"
#include "Game/World/oCQ1KFxData.h"
#include "Game/World/oQ1EntityBridge.h"
#include "Game/World/oQ1FxBridge.h"
#include "Game/World/oQ1ShadowBridge.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Kernel/oCTapeSerializer.h"
#include "Game/World/oCQ1EntityCpntCheckPointArea.h"
#include "Game/World/oCQ1EntityCpntHero.h"
#include "Tools/SampleData/oSampleRemasterEntities.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Game/World/oCQ1EntitySpawnData.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"
#include "Legacy/Scene/Shadows/KShadowGameLayer.h"
#include "oQ1EntityTestKit.h"

#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Render/Pipeline/oCRenderSettingsGo.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Game/World/oCQ1EntityCpntSky.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dNode.h"
#include "Engine/Entities/Visual/oCEntityCpntOmniLight.h"
#include "Game/World/oCQ1EntityCpntAmpoule.h"
#include "Game/World/oQ1LightBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace oQ1EntityTestKit;

namespace
{
class oCFxVersionTape : public oCTapeSerializer
{
public:
    void SetVersion(std::uint32_t a_uClassId, std::uint16_t a_uMinor)
    {
        oSClassInfo oInfo;
        oInfo.m_uId = a_uClassId;
        oInfo.m_uVersionMaj = 1;
        oInfo.m_uVersionMin = a_uMinor;
        m_vClassTable.Add(oInfo);
        UpdateClassIndex();
    }
};

// Effect levels of a scene: each a named empty level holding templates
// (entity settings objects) and data records under their keys.
struct oSFxLevels
{
    oCGameScene m_oScene;

    oSLoadedLevel* Level(const char* a_pPath)
    {
        oSLoadedLevel* p = m_oScene.GetLevelManager().CreateEmptyLevel();
        p->m_oKey.Set(oSStringRef("Levels"), oSStringRef(a_pPath));
        return p;
    }
    static oCEntitySettingsGo* AddTemplate(oSLoadedLevel* a_pLevel, const char* a_pKey)
    {
        auto* p = oMetaNew<oCEntitySettingsGo>();
        p->SetName(oCString(a_pKey));
        a_pLevel->m_oLevel.AddObject(p);
        return p;
    }
    static oCQ1KFxData* AddData(oSLoadedLevel* a_pLevel, const char* a_pName, std::uint32_t a_uId)
    {
        auto* p = oMetaNew<oCQ1KFxData>();
        p->m_sName = oCString(a_pName);
        p->m_uIdentifier = a_uId;
        a_pLevel->m_oLevel.AddOwnedObject(p);
        return p;
    }
};
} // namespace

TEST(oCQ1KFxData, StoresItsValuesByPositionWithValueATwiceAndAFixedArrayOfEight)
{
    oCQ1KFxData oOut;
    oOut.m_sName = oCString("Torch");
    oOut.m_uIdentifier = 42;
    oOut.m_fValueA = 0.5f;
    oOut.m_av4Array[7] = oCVec4(1.0f, 2.0f, 3.0f, 4.0f);
    oCTapeSerializer oTape;
    ASSERT_TRUE(oOut.Serialize(oTape));
    std::vector<double> vFloats;
    std::vector<std::string> vStrings;
    for (const oCTapeSerializer::oSItem& r : oTape.m_vTape)
        if (r.m_eKind == oCTapeSerializer::Float)
            vFloats.push_back(r.m_dValue);
        else if (r.m_eKind == oCTapeSerializer::String)
            vStrings.push_back(r.m_sText);
    EXPECT_EQ(vStrings, (std::vector<std::string>{"Torch", ""}));
    // Floats: 6 and 7 (3 + 3), 8, 9, 12-15 (4), 16, 17 (3 + 3), 18 (2), the
    // first colour (4, ones), 20, value A, 24, value A again, 27, 29 and 30
    // (2 + 2), two colours (4 + 4, ones), 35 (2), the array (8 x 4).
    ASSERT_EQ(vFloats.size(), 3u + 3 + 2 + 4 + 3 + 3 + 2 + 4 + 1 + 1 + 1 + 1 + 1 + 2 + 2 + 4 + 4 + 2 + 32);
    EXPECT_EQ(std::vector<double>(vFloats.begin() + 20, vFloats.begin() + 24), (std::vector<double>(4, 1.0)));
    EXPECT_EQ(vFloats[25], 0.5); // value A
    EXPECT_EQ(vFloats[27], 0.5); // value A again
    EXPECT_EQ(vFloats.back(), 4.0);
    oTape.StartReading();
    oCQ1KFxData oIn;
    ASSERT_TRUE(oIn.Serialize(oTape));
    EXPECT_EQ(oIn.m_uIdentifier, 42u);
    EXPECT_EQ(oIn.m_u36, 1u);
    EXPECT_EQ(oIn.m_i37, 4);
    EXPECT_EQ(oIn.m_av4Array[7].m_fZ, 3.0f);
    oCString sLabel;
    oIn.AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "Torch - (42)");
}

TEST(oQ1FxBridge, FindsTemplatesAndDataInTheCommonLevelFirstThenInTheLevelsOwn)
{
    oSFxLevels oLevels;
    oSLoadedLevel* pCommon = oLevels.Level("Fx/FxCommon.level.ot");
    oSLoadedLevel* pOwn = oLevels.Level("Fx/FxLvl03.level.ot");
    oSLoadedLevel* pOther = oLevels.Level("Fx/FxLvl04.level.ot");
    oCEntitySettingsGo* pCommonTorch = oSFxLevels::AddTemplate(pCommon, "Torch - (1)");
    oSFxLevels::AddTemplate(pOwn, "Torch - (1)");
    oCEntitySettingsGo* pOwnFog = oSFxLevels::AddTemplate(pOwn, "Fog\\Cavee - (2)");
    oSFxLevels::AddTemplate(pOther, "Spark - (3)");
    oCQ1KFxData* pCommonData = oSFxLevels::AddData(pCommon, "Torch", 1);
    oSFxLevels::AddData(pOwn, "Torch", 1);
    oCQ1KFxData* pOwnData = oSFxLevels::AddData(pOwn, "Fog/Cave\xE9", 2);
    const oSLevelManager& rLevels = oLevels.m_oScene.GetLevelManager();

    struct oSCase
    {
        const char* m_pKey;
        oCEntitySettings* m_pTemplate;
        oCQ1KFxData* m_pData;
    };
    const oSCase aCases[] = {
        {"Torch - (1)", &pCommonTorch->GetSettings(), pCommonData},
        // "/" reads "\", e-acute "e", an apostrophe a space; the case stays.
        {"Fog/Cave\xE9 - (2)", &pOwnFog->GetSettings(), pOwnData},
        {"Fog/Cave' - (2)", nullptr, nullptr},
        {"fog/cave\xE9 - (2)", nullptr, nullptr},
        // Another level's effects are not this level's.
        {"Spark - (3)", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pKey);
        EXPECT_EQ(oFindQ1FxSettings(rLevels, 3, r.m_pKey), r.m_pTemplate);
        EXPECT_EQ(oFindQ1KFxData(rLevels, 3, r.m_pKey), r.m_pData);
    }
    // Without a level of its own only the common level answers.
    EXPECT_EQ(oFindQ1FxSettings(rLevels, 9, "Fog/Cave\xE9 - (2)"), nullptr);
    EXPECT_EQ(oFindQ1FxSettings(rLevels, -1, "Torch - (1)"), &pCommonTorch->GetSettings());
    // Without a current game scene nothing is found.
    EXPECT_EQ(GetKFxData("Torch", 1), nullptr);
}

TEST(oCQ1EntityCpntKFxUpdateSettings, AFileOfVersionOneOneReadsTheFirstFlagOnly)
{
    oCQ1EntityCpntKFxUpdateSettings oOut;
    oOut.m_bKeepPlayingFirst = true;
    oOut.m_bKeepPlayingSecond = true;
    oOut.m_fStopDelay = 2.0f;
    for (const std::uint16_t uMinor : {0, 1, 2, 3})
    {
        SCOPED_TRACE(uMinor);
        oCFxVersionTape oTape;
        ASSERT_TRUE(oOut.Serialize(oTape));
        oTape.SetVersion(oCQ1EntityCpntKFxUpdateSettings::ClassId, uMinor);
        oTape.SetVersion(oIEntityCpntSettings::ClassId, oIEntityCpntSettings::VersionMinor);
        oTape.StartReading();
        oCQ1EntityCpntKFxUpdateSettings oIn;
        ASSERT_TRUE(oIn.Serialize(oTape));
        EXPECT_EQ(oIn.m_bKeepPlayingFirst, uMinor >= 1);
        EXPECT_EQ(oIn.m_bKeepPlayingSecond, uMinor >= 2);
        EXPECT_EQ(oIn.m_fStopDelay, uMinor >= 3 ? 2.0f : 0.0f);
    }
}

TEST(oCQ1EntityCpntKFxUpdate, APendingStopEndsOnceItsDelayHasPassed)
{
    struct oSCase
    {
        float m_fDelay;
        float m_fQueuedAt;
        std::vector<float> m_vfUpdates;
        std::size_t m_uEndsAt; // index of the update that ends it (size: never)
    };
    const oSCase aCases[] = {
        // A delay of 0 ends at the first post-update after the request.
        {0.0f, 1.0f, {1.0f, 1.02f}, 1},
        {0.5f, 1.0f, {1.02f, 1.5f, 1.52f}, 2},
        {0.5f, 1.0f, {1.2f, 1.4f}, 2},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_fDelay);
        // The legacy effect outlives its entity.
        oCLegacyTestObject oFx(oCQ1EntityCpntKFxUpdate::FxObjectClassWord);
        oSQ1EntityWorld oWorld;
        auto* pSettings = oWorld.Add<oCQ1EntityCpntKFxUpdateSettings>("Update");
        pSettings->m_fStopDelay = r.m_fDelay;
        pSettings->m_oFxPicker.m_sSelection = oCHashId(oSStringRef("Effect"));
        oWorld.Add<oCEntityCpntFxSettings>("Effect")->m_bActivatedOnStart = false;
        oCQ1EntitySpawnData oData;
        oData.m_pLegacyObject = &oFx;
        oCQ1Entity* pEntity = oWorld.Spawn(&oData);
        auto* pUpdate = oWorld.Named<oCQ1EntityCpntKFxUpdate>(pEntity, "Update");
        ASSERT_TRUE(pUpdate->IsRegistered());
        EXPECT_EQ(pUpdate->GetLegacyFx(), &oFx);
        EXPECT_EQ(pUpdate->GetFxCpnt(), oWorld.Named(pEntity, "Effect"));
        oWorld.m_oContext.m_oPostScheduler.Run(oSTime{0.02f, r.m_fQueuedAt});
        pUpdate->QueueKFxStop(true);
        EXPECT_EQ(pUpdate->GetFireTime(), r.m_fQueuedAt);
        for (std::size_t u = 0; u < r.m_vfUpdates.size(); ++u)
        {
            oWorld.m_oContext.m_oPostScheduler.Run(oSTime{0.02f, r.m_vfUpdates[u]});
            EXPECT_EQ(pUpdate->IsPending(), u < r.m_uEndsAt) << u;
        }
        EXPECT_EQ(pUpdate->GetStops(), r.m_uEndsAt < r.m_vfUpdates.size() ? 1u : 0u);
    }
}

TEST(oCQ1EntityCpntKFxUpdate, FiringsNeedTheEffectComponentAndActivationReachesIt)
{
    oSQ1EntityWorld oWorld;
    auto* pWith = oWorld.Add<oCQ1EntityCpntKFxUpdateSettings>("With");
    pWith->m_oFxPicker.m_sSelection = oCHashId(oSStringRef("Effect"));
    auto* pWithout = oWorld.Add<oCQ1EntityCpntKFxUpdateSettings>("Without");
    pWithout->m_oFxPicker.m_sSelection = oCHashId(oSStringRef("Missing"));
    oWorld.Add<oCEntityCpntFxSettings>("Effect")->m_bActivatedOnStart = false;
    oCQ1EntitySpawnData oData;
    oCQ1Entity* pEntity = oWorld.Spawn(&oData);
    auto* pWithCpnt = oWorld.Named<oCQ1EntityCpntKFxUpdate>(pEntity, "With");
    auto* pWithoutCpnt = oWorld.Named<oCQ1EntityCpntKFxUpdate>(pEntity, "Without");
    // No legacy effect: not registered for the post-update.
    EXPECT_FALSE(pWithCpnt->IsRegistered());
    pWithoutCpnt->FireKFxUpdate();
    EXPECT_EQ(pWithoutCpnt->GetFirings(), 0u);
    EXPECT_FALSE(pWithoutCpnt->IsFiredByLegacy());
    // The effect's activations, heard on its activated output (an Fx
    // without set-ups deactivates again at once).
    struct oSActivations
    {
        int m_iCount = 0;
        static void On(void* a_p, const oCEntityValueUnion& a_rValue)
        {
            if (a_rValue.AsBool())
                ++static_cast<oSActivations*>(a_p)->m_iCount;
        }
    } oActivations;
    oCEntityCpntValuePicker oActivated;
    oActivated.SetSource(oCHashId(oSStringRef("Effect")), 0xFD2832A);
    oActivated.m_oDefaultValue.SetBool(false);
    oCEntityCpntValueListener oListener;
    oListener.BindWithHandler(pEntity, &oActivations, &oSActivations::On, oActivated);
    pWithCpnt->RequestActivate();
    EXPECT_EQ(oActivations.m_iCount, 1);
    pWithCpnt->RequestDeactivate();
    EXPECT_FALSE(oWorld.Named(pEntity, "Effect")->IsActive());
    pWithCpnt->FireKFxUpdate();
    pWithCpnt->FireKFxUpdate();
    EXPECT_EQ(pWithCpnt->GetFirings(), 2u);
    // Fired by the legacy effect, its activation leaves the effect alone.
    pWithCpnt->RequestActivate();
    EXPECT_EQ(oActivations.m_iCount, 1);
    oListener.Unbind();
}

TEST(oQ1FxBridge, FillsTheEffectsTableButTheMirrorsColourEntry)
{
    KFxGameLayer& r = KGetFxGameLayer();
    auto pfnColour = [](CNode*) {};
    r.m_pfnSyncNodeMaterialColour = pfnColour;
    oInstallQ1FxBridge();
    EXPECT_NE(r.m_pfnFindSettings, nullptr);
    EXPECT_NE(r.m_pfnDespawnEntity, nullptr);
    // Nothing is found without a game scene, and an unknown entity is left
    // alone.
    EXPECT_EQ(KFxFindSettings("Torch - (1)"), nullptr);
    int iNotAnEntity = 0;
    KFxRequestRestart(reinterpret_cast<KFxEntity*>(&iNotAnEntity), 1);
    KFxDespawnEntity(reinterpret_cast<KFxEntity*>(&iNotAnEntity));
    oRemoveQ1FxBridge();
    EXPECT_EQ(r.m_pfnFindSettings, nullptr);
    EXPECT_EQ(r.m_pfnRestartNow, nullptr);
    EXPECT_NE(r.m_pfnSyncNodeMaterialColour, nullptr);
    r.m_pfnSyncNodeMaterialColour = nullptr;
}

TEST(oQ1ShadowBridge, PlacesAndShowsLiveEntitiesOnlyAndHasNoTemplateWithoutRootSettings)
{
    oInstallQ1ShadowBridge(nullptr);
    EXPECT_EQ(KShadowSpotTemplate(), nullptr);
    oSQ1EntityWorld oWorld;
    oWorld.RegisterAll();
    oCEntity* pEntity = oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings());
    ASSERT_TRUE(oQ1EntitySpawn(pEntity, nullptr));
    auto* pHandle = reinterpret_cast<KFxEntity*>(pEntity);
    EXPECT_EQ(KShadowFindComponent(pHandle, EKShadowComponent::GraphicObject), nullptr);
    std::vector<bool> vShown;
    pEntity->m_oVisibilityListeners.Connect(&vShown, [](void* a_pUser, bool a_bShown) {
        static_cast<std::vector<bool>*>(a_pUser)->push_back(a_bShown);
    });
    KShadowShowEntity(pHandle, false);
    KShadowPlaceEntity(pHandle, oCVec3(1.0f, 2.0f, 3.0f), oCQuaternion(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(vShown, (std::vector<bool>{false}));
    EXPECT_EQ(pEntity->GetPosition(), oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pEntity->GetOrientation().m_fY, 1.0f);
    oQ1EntityUnlinkAndDelete(pEntity);
    // The entity is gone: the calls leave it alone.
    KShadowPlaceEntity(pHandle, oCVec3(), oCQuaternion());
    KShadowShowEntity(pHandle, true);
    oRemoveQ1ShadowBridge();
    EXPECT_EQ(KGetShadowGameLayer().m_pfnPlaceEntity, nullptr);
}

TEST(oSampleRemasterEntities, TheEffectLevelsReadBackWithTheirTemplatesAndRecordsUnderTheirKeys)
{
    oCGameLevel oWritten;
    oSampleBuildFxCommonLevel(oWritten);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oWritten, sText));
    oSFxLevels oLevels;
    oSLoadedLevel* pCommon = oLevels.Level("Levels/FxCommon.level.ot");
    ASSERT_TRUE(LoadFromText(sText, &pCommon->m_oLevel));
    oCGameLevel oWritten01;
    oSampleBuildFxLevel01(oWritten01);
    ASSERT_TRUE(SaveToText(&oWritten01, sText));
    oSLoadedLevel* pLevel01 = oLevels.Level("Levels/FxLvl01.level.ot");
    ASSERT_TRUE(LoadFromText(sText, &pLevel01->m_oLevel));
    const oSLevelManager& rLevels = oLevels.m_oScene.GetLevelManager();

    for (const char* pKey : {"Lamp - (1)", "Glow - (2)", "FogBox - (3)"})
    {
        SCOPED_TRACE(pKey);
        oCEntitySettings* pTemplate = oFindQ1FxSettings(rLevels, 1, pKey);
        ASSERT_NE(pTemplate, nullptr);
        EXPECT_NE(pTemplate->FindCpntSettings<oCQ1EntityCpntKFxUpdateSettings>(0), nullptr);
        EXPECT_NE(oFindQ1KFxData(rLevels, 1, pKey), nullptr);
    }
    // The level's own effects are not another level's.
    EXPECT_EQ(oFindQ1FxSettings(rLevels, 2, "Glow - (2)"), nullptr);
    auto* pHero = static_cast<oCEntitySettingsGo*>(pCommon->m_oLevel.FindGoByName(oCString("HeroTemplate")));
    ASSERT_NE(pHero, nullptr);
    auto* pHeroCpnt = pHero->GetSettings().FindCpntSettings<oCQ1EntityCpntHeroSettings>(0);
    ASSERT_NE(pHeroCpnt, nullptr);
    EXPECT_STREQ(pHeroCpnt->m_pHeroMarker.GetPath().GetText(), "HeroMarker");
    auto* pCheckpoint = static_cast<oCEntitySettingsGo*>(pCommon->m_oLevel.FindGoByName(oCString("CheckpointTemplate")));
    ASSERT_NE(pCheckpoint, nullptr);
    auto* pArea = pCheckpoint->GetSettings().FindCpntSettings<oCQ1EntityCpntCheckPointAreaSettings>(0);
    ASSERT_NE(pArea, nullptr);
    EXPECT_EQ(pArea->m_oBox.m_v3Max.m_fY, 2.0f);

    // The sky: its pointers name the level's two disabled render settings,
    // and its template holds the three domes the data check asks for.
    auto* pSkyGo = static_cast<oCEntitySettingsGo*>(pLevel01->m_oLevel.FindGoByName(oCString("SkyTemplate")));
    ASSERT_NE(pSkyGo, nullptr);
    auto* pSky = pSkyGo->GetSettings().FindCpntSettings<oCQ1EntityCpntSkySettings>(0);
    ASSERT_NE(pSky, nullptr);
    EXPECT_TRUE(pSky->m_bActivatedOnStart);
    EXPECT_FALSE(pSky->m_bOriginalLook);
    for (const oIGoPtr* pPointer : {static_cast<const oIGoPtr*>(&pSky->m_pPotionRenderSettings),
                                    static_cast<const oIGoPtr*>(&pSky->m_pTwisterRenderSettings)})
    {
        auto* pTarget = dynamic_cast<oCRenderSettingsGo*>(pLevel01->m_oLevel.FindGoByName(pPointer->GetName()));
        ASSERT_NE(pTarget, nullptr) << pPointer->GetPath().GetText();
        EXPECT_FALSE(pTarget->m_bEnabled);
        EXPECT_EQ(pTarget->GetSettingsList().Count(), 1u);
    }
    oSCheckReport oReport;
    pSky->CollectEditionNotes(0, oReport, pSkyGo);
    EXPECT_EQ(oReport.GetCount(2), 0u);
    for (const char* pDome : oCQ1EntityCpntSkySettings::DomeNames)
    {
        auto* pGraphic = pSkyGo->GetSettings().FindCpntSettings<oCEntityCpnt3dGraphicObjectSettings>(
            oCHashId(oSStringRef(pDome)).GetHash());
        ASSERT_NE(pGraphic, nullptr) << pDome;
        EXPECT_STREQ(pGraphic->m_rGeometry.GetPath().GetText(), "Remaster\\decors\\ciel\\sky.fbx");
        EXPECT_EQ(pGraphic->m_bActivatedOnStart, pDome == oCQ1EntityCpntSkySettings::DomeNames[0]) << pDome;
    }
}

TEST(oSampleRemasterEntities, TheRootLampTemplateReadsBackWithAnAmpouleSwitchingItsBulb)
{
    oCGameLevel oWritten;
    oSampleAddRootLampTemplate(oWritten);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oWritten, sText));
    oCGameLevel oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead));
    // The light bridge takes the template from the object the root settings
    // name.
    auto* pTemplate = const_cast<oCEntitySettings*>(
        oQ1LightTemplateOf(oRead.FindGoByName(oCString(oSampleRootLampTemplate))));
    ASSERT_NE(pTemplate, nullptr);
    auto* pAmpoule = pTemplate->FindCpntSettings<oCQ1EntityCpntAmpouleSettings>(0);
    ASSERT_NE(pAmpoule, nullptr);
    EXPECT_TRUE(pAmpoule->m_bActivatedOnStart);
    EXPECT_EQ(pAmpoule->m_oLitCpntPicker.m_sSelection, oCHashId(oSStringRef("Bulb")));
    // Only the ampoule switches the bulb on, after the legacy light's state.
    auto* pBulb = pTemplate->FindCpntSettings<oCEntityCpntOmniLightSettings>(0);
    ASSERT_NE(pBulb, nullptr);
    EXPECT_FALSE(pBulb->m_bActivatedOnStart);
    EXPECT_EQ(pBulb->m_oNodeCpntLocator.m_oCpnt.m_sSelection, oCHashId(oSStringRef("Node")));
    EXPECT_EQ(pBulb->m_oRangePicker.m_oDefaultValue.AsFloat(), 2.0f);
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(pBulb->m_oTransformPicker.Part(i).m_oDefaultValue.AsFloat(), 0.0f) << i;
    // The node stands off the entity in world axes.
    auto* pNode = pTemplate->FindCpntSettings<oCEntityCpnt3dNodeSettings>(oCHashId(oSStringRef("Node")).GetHash());
    ASSERT_NE(pNode, nullptr);
    EXPECT_EQ(pNode->m_oLocator.m_ePositionMode, oSEntityLocatorPositionOverride::WorldDecalValue);
    EXPECT_EQ(pNode->m_oLocator.m_eOrientationMode, oSEntityLocatorOrientationOverride::WorldAtValue);
    const oCVec3 v3At = pNode->m_oLocator.m_oPositionValue.m_oDefaultValue.AsVec3();
    EXPECT_EQ(v3At.m_fX, oSampleRootLampAt[0]);
    EXPECT_EQ(v3At.m_fY, oSampleRootLampAt[1]);
    EXPECT_EQ(v3At.m_fZ, oSampleRootLampAt[2]);
}
