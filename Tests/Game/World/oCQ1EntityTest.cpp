#include "Game/World/oCQ1Entity.h"

#include "Kernel/oCTapeSerializer.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/World/Scene/oIGameScene.h"
#include "Game/World/oCQ1EntitySceneContext.h"
#include "Game/World/oCQ1EntitySpawnData.h"
#include "Game/World/oQ1EntityBridge.h"
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "oQ1EntityTestKit.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oQ1EntityTestKit::oCLegacyProbeCpntSettings,
                            oQ1EntityTestKit::oCLegacyProbeCpntSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oEntityTestKit::oCTestCpntSettings, oEntityTestKit::oCTestCpntSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)

using namespace oQ1EntityTestKit;

namespace
{
class oCSpawnDataTape : public oCTapeSerializer
{
public:
    oCSpawnDataTape()
    {
        oSClassInfo oInfo;
        oInfo.m_uId = oCEntitySpawnData::ClassId;
        oInfo.m_uVersionMaj = 1;
        oInfo.m_uVersionMin = oCEntitySpawnData::VersionMinor;
        m_vClassTable.Add(oInfo);
        UpdateClassIndex();
    }
};

enum class oESpawnDataKind
{
    None,
    Plain,
    Q1WithoutObject,
    Q1WithObject,
};

struct oSSpawnDataCase
{
    const char* m_pName;
    oESpawnDataKind m_eKind;
    bool m_bKeepsObject;
};
} // namespace

TEST(oCQ1Entity, KeepsTheLegacyObjectOnlyOfItsOwnSpawnDataFromSpawnToDespawn)
{
    const oSSpawnDataCase aCases[] = {
        {"no spawn data", oESpawnDataKind::None, false},
        {"engine spawn data", oESpawnDataKind::Plain, false},
        {"remaster spawn data without object", oESpawnDataKind::Q1WithoutObject, false},
        {"remaster spawn data with object", oESpawnDataKind::Q1WithObject, true},
    };
    for (const oSSpawnDataCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oSQ1EntityWorld oWorld;
        oWorld.AddProbe("Probe");
        oCLegacyTestObject oHook(KMakeClassWord(2, 25));
        oCEntitySpawnData oPlain;
        oCQ1EntitySpawnData oQ1;
        oQ1.m_v3Position.Set(1.0f, 2.0f, 3.0f);
        if (r.m_eKind == oESpawnDataKind::Q1WithObject)
            oQ1.m_pLegacyObject = &oHook;
        const oCSpawnData* pData = r.m_eKind == oESpawnDataKind::None    ? nullptr
                                   : r.m_eKind == oESpawnDataKind::Plain ? static_cast<const oCSpawnData*>(&oPlain)
                                                                         : &oQ1;
        oCQ1Entity* pEntity = oWorld.Spawn(pData);
        IKBaseClass* pExpected = r.m_bKeepsObject ? &oHook : nullptr;
        EXPECT_EQ(pEntity->GetLegacyObject(), pExpected);
        EXPECT_EQ(oQ1LegacyObjectOf(pEntity), pExpected);
        // The components see the object when they spawn and still when they
        // despawn.
        EXPECT_EQ(oWorld.Probe("Probe")->m_pSeenAtSpawn, pExpected);
        if (r.m_eKind != oESpawnDataKind::None && r.m_eKind != oESpawnDataKind::Plain)
            EXPECT_EQ(pEntity->GetPosition().m_fY, 2.0f);
        const oCLegacyProbeCpnt* pProbe = oWorld.Probe("Probe");
        IKBaseClass* pSeenAtDespawn = reinterpret_cast<IKBaseClass*>(1);
        const_cast<oCLegacyProbeCpnt*>(pProbe)->m_ppSeenAtDespawn = &pSeenAtDespawn;
        pEntity->RemoveFromSpawner();
        EXPECT_EQ(pSeenAtDespawn, pExpected);
    }
}

TEST(oCQ1Entity, ForgetsTheObjectAtDespawnAndTakesTheNextSpawnsOne)
{
    oSQ1EntityWorld oWorld;
    oCLegacyTestObject oFirst(KMakeClassWord(2, 25));
    oCLegacyTestObject oSecond(KMakeClassWord(2, 26));
    oCQ1Entity oEntity(&oWorld.m_pGo->GetSettings());
    oWorld.RegisterAll();
    oEntity.m_pSceneContext = &oWorld.m_oContext;

    oCQ1EntitySpawnData oWithout;
    oEntity.Spawn(&oWithout);
    EXPECT_EQ(oEntity.GetLegacyObject(), nullptr);
    oEntity.Despawn();

    oCQ1EntitySpawnData oWith;
    oWith.m_pLegacyObject = &oFirst;
    oEntity.Spawn(&oWith);
    EXPECT_EQ(oEntity.GetLegacyObject(), &oFirst);
    oEntity.Despawn();
    EXPECT_EQ(oEntity.GetLegacyObject(), nullptr);

    // A plain spawn after a despawn finds nothing left over.
    oCEntitySpawnData oPlain;
    oEntity.Spawn(&oPlain);
    EXPECT_EQ(oEntity.GetLegacyObject(), nullptr);
    oEntity.Despawn();

    oWith.m_pLegacyObject = &oSecond;
    oEntity.Spawn(&oWith);
    EXPECT_EQ(oEntity.GetLegacyObject(), &oSecond);
    oEntity.Despawn();
}

TEST(oCQ1EntitySceneContext, MakesARemasterEntityForEveryTemplate)
{
    oSQ1EntityWorld oWorld;
    oWorld.AddProbe("Probe");
    oCEntitySettings oEmpty;
    oCEntitySettings* apTemplates[] = {nullptr, &oEmpty, &oWorld.m_pGo->GetSettings()};
    for (oCEntitySettings* pTemplate : apTemplates)
    {
        oCEntity* pEntity = oWorld.m_oContext.CreateEntity(pTemplate);
        ASSERT_NE(pEntity, nullptr);
        EXPECT_EQ(pEntity->GetMetaClass(), oCQ1Entity::GetStaticMetaClass());
        EXPECT_EQ(pEntity->GetSettings(), pTemplate);
        EXPECT_EQ(static_cast<oCQ1Entity*>(pEntity)->GetLegacyObject(), nullptr);
        // Not spawned: no spawner holds it yet.
        EXPECT_EQ(pEntity->GetSpawner(), nullptr);
        oMetaDelete(pEntity);
    }
}

TEST(oCQ1EntitySpawnData, StoresWhatTheEngineSpawnDataStoresAndReadsNoObject)
{
    EXPECT_EQ(oCQ1EntitySpawnData::GetStaticMetaClass()->GetBase(), oCEntitySpawnData::GetStaticMetaClass());
    oCLegacyTestObject oHook(KMakeClassWord(2, 25));
    oCQ1EntitySpawnData oQ1;
    oCEntitySpawnData oPlain;
    for (oCEntitySpawnData* p : {static_cast<oCEntitySpawnData*>(&oQ1), &oPlain})
    {
        p->m_v3Position.Set(1.0f, 2.0f, 3.0f);
        p->m_qOrientation.m_fY = 0.5f;
        p->m_v3Scale.Set(2.0f, 3.0f, 4.0f);
    }
    oQ1.m_pLegacyObject = &oHook;
    oCSpawnDataTape oQ1Tape;
    oCSpawnDataTape oPlainTape;
    ASSERT_TRUE(oQ1.Serialize(oQ1Tape));
    ASSERT_TRUE(oPlain.Serialize(oPlainTape));
    ASSERT_EQ(oQ1Tape.m_vTape.size(), oPlainTape.m_vTape.size());
    for (std::size_t u = 0; u < oQ1Tape.m_vTape.size(); ++u)
    {
        EXPECT_EQ(oQ1Tape.m_vTape[u].m_eKind, oPlainTape.m_vTape[u].m_eKind) << u;
        EXPECT_EQ(oQ1Tape.m_vTape[u].m_dValue, oPlainTape.m_vTape[u].m_dValue) << u;
    }
    oQ1Tape.StartReading();
    oCQ1EntitySpawnData oRead;
    ASSERT_TRUE(oRead.Serialize(oQ1Tape));
    EXPECT_EQ(oRead.m_pLegacyObject, nullptr);
    EXPECT_EQ(oRead.m_v3Position.m_fZ, 3.0f);
    EXPECT_EQ(oRead.m_v3Scale.m_fZ, 4.0f);
}

// --- The legacy scene's entity calls ----------------------------------------

TEST(oQ1EntityBridge, SpawnsTheHooksEntityWithTheHookAsItsLegacyObjectAndFreesItOnce)
{
    oSQ1EntityWorld oWorld;
    oWorld.AddProbe("Probe");
    oWorld.RegisterAll();
    oCLegacyTestObject oHook(KMakeClassWord(2, 25));
    oCEntity* pEntity = oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings());
    ASSERT_NE(pEntity, nullptr);
    EXPECT_TRUE(oQ1EntityIsLive(pEntity));
    oQ1EntityAppend(pEntity);
    KSEntitySpawnData oData;
    oData.m_afPosition[0] = 4.0f;
    oData.m_afPosition[1] = 5.0f;
    oData.m_afPosition[2] = 6.0f;
    oData.m_fScale = 2.0f;
    oData.m_pHook = &oHook;
    ASSERT_TRUE(oQ1EntitySpawn(pEntity, &oData));
    EXPECT_EQ(oWorld.m_oContext.GetDefaultSpawner().GetCount(), 1u);
    EXPECT_EQ(oQ1LegacyObjectOf(pEntity), &oHook);
    EXPECT_EQ(pEntity->GetPosition().m_fZ, 6.0f);
    EXPECT_EQ(pEntity->GetScale().m_fY, 2.0f);
    EXPECT_EQ(oWorld.Probe(pEntity, "Probe")->m_pSeenAtSpawn, &oHook);
    // A second spawn of the same entity is refused.
    EXPECT_FALSE(oQ1EntitySpawn(pEntity, &oData));

    oQ1EntityUnlinkAndDelete(pEntity);
    EXPECT_EQ(oWorld.m_oContext.GetDefaultSpawner().GetCount(), 0u);
    EXPECT_FALSE(oQ1EntityIsLive(pEntity));
    // The freed entity is not touched again (the sanitiser sees any use).
    oQ1EntityUnlinkAndDelete(pEntity);
    oQ1EntitySetValue(pEntity, oData.m_afPosition);
    EXPECT_FALSE(oQ1EntitySpawn(pEntity, &oData));
}

TEST(oQ1EntityBridge, ForgetsEntitiesTheSceneFreesAndFreesUnspawnedOnes)
{
    const std::uint32_t uLiveBefore = oQ1EntityLiveCount();
    {
        oSQ1EntityWorld oWorld;
        oWorld.RegisterAll();
        oCEntity* pSpawned = oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings());
        ASSERT_TRUE(oQ1EntitySpawn(pSpawned, nullptr));
        oCEntity* pUnspawned = oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings());
        EXPECT_EQ(oQ1EntityLiveCount(), uLiveBefore + 2);
        oQ1EntityUnlinkAndDelete(pUnspawned);
        EXPECT_EQ(oQ1EntityLiveCount(), uLiveBefore + 1);
        // The scene frees what its spawner holds.
        oWorld.m_oContext.GetDefaultSpawner().DespawnAll();
        EXPECT_EQ(oQ1EntityLiveCount(), uLiveBefore);
        oQ1EntityUnlinkAndDelete(pSpawned);
    }
    // Nothing is made without a template or a context.
    EXPECT_EQ(oQ1EntityCreateIn(nullptr, nullptr), nullptr);
    EXPECT_EQ(oQ1EntityLiveCount(), uLiveBefore);
}

// The context an entity was made in may end before the entity spawns or is
// freed (it frees only what it spawned), or another context may be built in
// its storage: the spawn is refused and the free does not reach the context.
TEST(oQ1EntityBridge, AnEntityWhoseContextEndedIsNotSpawnedAndIsFreedWithoutIt)
{
    for (const bool bRebuilt : {false, true})
    {
        for (const bool bSpawnFirst : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "rebuilt " << bRebuilt << ", spawn first " << bSpawnFirst);
            const std::uint32_t uLiveBefore = oQ1EntityLiveCount();
            oSQ1EntityWorld oWorld;
            auto pContext = std::make_unique<oCQ1EntitySceneContext>();
            oCEntity* pEntity = oQ1EntityCreateIn(pContext.get(), &oWorld.m_pGo->GetSettings());
            ASSERT_NE(pEntity, nullptr);
            if (bRebuilt)
            {
                oCQ1EntitySceneContext* pStorage = pContext.get();
                pStorage->~oCQ1EntitySceneContext();
                ::new (static_cast<void*>(pStorage)) oCQ1EntitySceneContext;
            }
            else
                pContext.reset();
            EXPECT_TRUE(oQ1EntityIsLive(pEntity));
            if (bSpawnFirst)
            {
                EXPECT_FALSE(oQ1EntitySpawn(pEntity, nullptr));
                EXPECT_EQ(pEntity->GetSpawner(), nullptr);
                if (pContext)
                    EXPECT_EQ(pContext->GetDefaultSpawner().GetCount(), 0u);
            }
            oQ1EntityUnlinkAndDelete(pEntity);
            EXPECT_FALSE(oQ1EntityIsLive(pEntity));
            EXPECT_EQ(oQ1EntityLiveCount(), uLiveBefore);
        }
    }
}

TEST(oQ1EntityBridge, NonFiniteSpawnValuesLeaveTheDefaults)
{
    oSQ1EntityWorld oWorld;
    oWorld.RegisterAll();
    oCEntity* pEntity = oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings());
    KSEntitySpawnData oData;
    oData.m_afPosition[1] = std::numeric_limits<float>::quiet_NaN();
    oData.m_fScale = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(oQ1EntitySpawn(pEntity, &oData));
    EXPECT_EQ(pEntity->GetPosition().m_fY, 0.0f);
    EXPECT_EQ(pEntity->GetScale().m_fX, 1.0f);
    oQ1EntityUnlinkAndDelete(pEntity);
}

TEST(oQ1EntityBridge, TheValueReachesTheFirstVec3Constant)
{
    oSQ1EntityWorld oWorld;
    auto* pFloat = oWorld.Add<oCEntityCpntConstantValueSettings>("FloatValue");
    pFloat->m_oValue.SetFloat(1.0f);
    auto* pVec3 = oWorld.Add<oCEntityCpntConstantValueSettings>("Vec3Value");
    pVec3->m_oValue.SetVec3(oCVec3(0.0f, 0.0f, 0.0f));
    oWorld.RegisterAll();
    oCEntity* pEntity = oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings());
    ASSERT_TRUE(oQ1EntitySpawn(pEntity, nullptr));
    auto* pConstant = static_cast<oCEntityCpntConstantValue*>(
        pEntity->FindCpntByName(oCHashId(oSStringRef("Vec3Value")).GetHash()));
    ASSERT_NE(pConstant, nullptr);
    std::vector<oCVec3> vHeard;
    oCEntityCpntOutput* pOutput = pConstant->GetOutput(oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Vec3));
    ASSERT_NE(pOutput, nullptr);
    pOutput->Add({&vHeard, [](void* a_pUser, const oCEntityValueUnion& a_rValue) {
                      static_cast<std::vector<oCVec3>*>(a_pUser)->push_back(a_rValue.AsVec3());
                  }});
    const float afTexel[3] = {0.25f, 0.5f, 1.0f};
    oQ1EntitySetValue(pEntity, afTexel);
    ASSERT_EQ(vHeard.size(), 1u);
    EXPECT_EQ(vHeard[0].m_fY, 0.5f);
    EXPECT_EQ(vHeard[0].m_fZ, 1.0f);
    oQ1EntityUnlinkAndDelete(pEntity);
}

TEST(oQ1EntityBridge, FillsAndClearsTheLegacySceneEntries)
{
    KSceneGameLayer& r = KGetSceneGameLayer();
    oInstallQ1EntityBridge();
    EXPECT_EQ(r.m_pfnEntityCreate, &oQ1EntityCreate);
    EXPECT_EQ(r.m_pfnEntitySpawn, &oQ1EntitySpawn);
    EXPECT_EQ(r.m_pfnEntitySetValue, &oQ1EntitySetValue);
    // Without a current game scene nothing is made.
    oCEntitySettings oTemplate;
    EXPECT_EQ(KEntityCreate(&oTemplate), nullptr);
    oRemoveQ1EntityBridge();
    EXPECT_EQ(r.m_pfnEntityCreate, nullptr);
    EXPECT_EQ(r.m_pfnEntityAppend, nullptr);
    EXPECT_EQ(r.m_pfnEntityUnlinkAndDelete, nullptr);
}
