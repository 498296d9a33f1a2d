/*
 * Checks how a legacy object travels with an entity, and how the legacy side's opaque handles
 * behave once their entity is gone. Spawn data carries the object into the entity, whose
 * components can read it from spawn until despawn. The bridge tests create an entity in a context,
 * spawn it through its handle, then end it in various ways and use the old handle again. The count
 * of live entities and the installed bridge entries are shared between tests, so counts are
 * compared with a value taken at the start, and installed bridges are removed at the end.
 */
#include "Game/World/oCQ1Entity.h"

#include "Kernel/oCTapeSerializer.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oCEntityCpntShaderParam.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/World/Scene/oIGameScene.h"
#include "Game/World/oCQ1EntityCpntAmpoule.h"
#include "Game/World/oCQ1EntitySceneContext.h"
#include "Game/World/oCQ1EntitySpawnData.h"
#include "Game/World/oQ1EntityBridge.h"
#include "Game/World/oQ1LightBridge.h"
#include "Game/World/oQ1ShadowBridge.h"
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Shadows/KShadowGameLayer.h"
#include "oQ1EntityTestKit.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oQ1EntityTestKit::oCLegacyProbeCpntSettings,
                            oQ1EntityTestKit::oCLegacyProbeCpntSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oEntityTestKit::oCTestCpntSettings, oEntityTestKit::oCTestCpntSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)

using namespace oQ1EntityTestKit;

namespace
{
// A tape whose class table knows only the engine spawn data. Remaster spawn data has to serialise
// with that entry alone, which is what lets the two tapes be compared item by item.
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
        // Comes after the entry is added, so that the index covers it.
        UpdateClassIndex();
    }
};

// What is handed to the spawn: a null pointer, engine data, or remaster data with its object
// pointer null or set.
enum class oESpawnDataKind
{
    None,
    Plain,
    Q1WithoutObject,
    Q1WithObject,
};

// One row of the spawn test; the name appears in the trace of a failing check.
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
        // A fresh world for each case, so no entity or probe carries over from the case before.
        oSQ1EntityWorld oWorld;
        oWorld.AddProbe("Probe");
        oCLegacyTestObject oHook(KMakeClassWord(2, 25));
        oCEntitySpawnData oPlain;
        oCQ1EntitySpawnData oQ1;
        oQ1.m_v3Position.Set(1.0f, 2.0f, 3.0f);
        if (r.m_eKind == oESpawnDataKind::Q1WithObject)
            oQ1.m_pLegacyObject = &oHook;
        // Both remaster kinds pass the same oQ1; they differ only in whether its object pointer
        // was set above.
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
        // Only oQ1 was given a position, so the other two kinds have nothing to compare.
        if (r.m_eKind != oESpawnDataKind::None && r.m_eKind != oESpawnDataKind::Plain)
            EXPECT_EQ(pEntity->GetPosition().m_fY, 2.0f);
        const oCLegacyProbeCpnt* pProbe = oWorld.Probe("Probe");
        // Starts as an address that is neither null nor the hook. A probe that never reports its
        // despawn therefore fails the check even in the cases that expect null.
        IKBaseClass* pSeenAtDespawn = reinterpret_cast<IKBaseClass*>(1);
        // The probe writes to a local variable, because the result is read after the entity has
        // left its spawner, when the probe itself must no longer be touched.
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
    // Built directly and not through a spawner, so one and the same entity can be spawned and
    // despawned several times.
    oCQ1Entity oEntity(&oWorld.m_pGo->GetSettings());
    oWorld.RegisterAll();
    // Set by hand, since no context created this entity.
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
    // Checked straight after the despawn, so the object is known to be dropped there and not
    // merely overwritten by the next spawn.
    EXPECT_EQ(oEntity.GetLegacyObject(), nullptr);

    // A plain spawn after a despawn finds nothing left over.
    oCEntitySpawnData oPlain;
    oEntity.Spawn(&oPlain);
    EXPECT_EQ(oEntity.GetLegacyObject(), nullptr);
    oEntity.Despawn();

    // The same spawn data with another object: the entity must take the pointer anew at each spawn
    // and not keep the first one.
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
    // No template, a template without components and a filled one: the kind of entity made must
    // not depend on the template.
    oCEntitySettings* apTemplates[] = {nullptr, &oEmpty, &oWorld.m_pGo->GetSettings()};
    for (oCEntitySettings* pTemplate : apTemplates)
    {
        oCEntity* pEntity = oWorld.m_oContext.CreateEntity(pTemplate);
        ASSERT_NE(pEntity, nullptr);
        // Compares the exact class, so a plain engine entity would fail here. The cast two lines
        // below relies on it.
        EXPECT_EQ(pEntity->GetMetaClass(), oCQ1Entity::GetStaticMetaClass());
        EXPECT_EQ(pEntity->GetSettings(), pTemplate);
        EXPECT_EQ(static_cast<oCQ1Entity*>(pEntity)->GetLegacyObject(), nullptr);
        // Not spawned: no spawner holds it yet.
        EXPECT_EQ(pEntity->GetSpawner(), nullptr);
        // With no spawner to free it, the entity belongs to the test.
        oMetaDelete(pEntity);
    }
}

TEST(oCQ1EntitySpawnData, StoresWhatTheEngineSpawnDataStoresAndReadsNoObject)
{
    EXPECT_EQ(oCQ1EntitySpawnData::GetStaticMetaClass()->GetBase(), oCEntitySpawnData::GetStaticMetaClass());
    oCLegacyTestObject oHook(KMakeClassWord(2, 25));
    oCQ1EntitySpawnData oQ1;
    oCEntitySpawnData oPlain;
    // The cast gives both list elements the same type, which a braced list in a range-based for
    // needs. Going through the base class also ensures that both objects receive the same values.
    for (oCEntitySpawnData* p : {static_cast<oCEntitySpawnData*>(&oQ1), &oPlain})
    {
        p->m_v3Position.Set(1.0f, 2.0f, 3.0f);
        p->m_qOrientation.m_fY = 0.5f;
        p->m_v3Scale.Set(2.0f, 3.0f, 4.0f);
    }
    // Set on one side only. If the pointer were written, the tapes would differ in length or
    // content.
    oQ1.m_pLegacyObject = &oHook;
    oCSpawnDataTape oQ1Tape;
    oCSpawnDataTape oPlainTape;
    ASSERT_TRUE(oQ1.Serialize(oQ1Tape));
    ASSERT_TRUE(oPlain.Serialize(oPlainTape));
    // Must stop the test on a mismatch, because the loop below indexes both tapes with one
    // counter.
    ASSERT_EQ(oQ1Tape.m_vTape.size(), oPlainTape.m_vTape.size());
    for (std::size_t u = 0; u < oQ1Tape.m_vTape.size(); ++u)
    {
        EXPECT_EQ(oQ1Tape.m_vTape[u].m_eKind, oPlainTape.m_vTape[u].m_eKind) << u;
        EXPECT_EQ(oQ1Tape.m_vTape[u].m_dValue, oPlainTape.m_vTape[u].m_dValue) << u;
    }
    oQ1Tape.StartReading();
    // A fresh object, so the position and scale found in it can only have come from the tape.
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
    void* pHandle = oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings());
    // The handle is opaque to the legacy side; this turns it back into the entity, or into null
    // once the entity has ended.
    oCEntity* pEntity = oQ1EntityOf(pHandle);
    ASSERT_NE(pEntity, nullptr);
    EXPECT_TRUE(oQ1EntityIsLive(pHandle));
    oQ1EntityAppend(pHandle);
    KSEntitySpawnData oData;
    oData.m_afPosition[0] = 4.0f;
    oData.m_afPosition[1] = 5.0f;
    oData.m_afPosition[2] = 6.0f;
    // One factor for all three axes, so the Y scale read below is 2.
    oData.m_fScale = 2.0f;
    oData.m_pHook = &oHook;
    ASSERT_TRUE(oQ1EntitySpawn(pHandle, &oData));
    EXPECT_EQ(oWorld.m_oContext.GetDefaultSpawner().GetCount(), 1u);
    EXPECT_EQ(oQ1LegacyObjectOf(pEntity), &oHook);
    EXPECT_EQ(pEntity->GetPosition().m_fZ, 6.0f);
    EXPECT_EQ(pEntity->GetScale().m_fY, 2.0f);
    EXPECT_EQ(oWorld.Probe(pEntity, "Probe")->m_pSeenAtSpawn, &oHook);
    // A second spawn of the same entity is refused.
    EXPECT_FALSE(oQ1EntitySpawn(pHandle, &oData));

    oQ1EntityUnlinkAndDelete(pHandle);
    // The call both despawns the entity and takes it out of the spawner; a node left behind would
    // point to freed memory.
    EXPECT_EQ(oWorld.m_oContext.GetDefaultSpawner().GetCount(), 0u);
    EXPECT_FALSE(oQ1EntityIsLive(pHandle));
    // The freed entity is not touched again (the sanitiser sees any use).
    oQ1EntityUnlinkAndDelete(pHandle);
    oQ1EntitySetValue(pHandle, oData.m_afPosition);
    EXPECT_FALSE(oQ1EntitySpawn(pHandle, &oData));
}

TEST(oQ1EntityBridge, ForgetsEntitiesTheSceneFreesAndFreesUnspawnedOnes)
{
    // The count covers entities of every world, so only the difference from this value says
    // anything about the test.
    const std::uint32_t uLiveBefore = oQ1EntityLiveCount();
    {
        oSQ1EntityWorld oWorld;
        oWorld.RegisterAll();
        void* pSpawned = oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings());
        // Null spawn data is accepted; the entity then spawns with its defaults.
        ASSERT_TRUE(oQ1EntitySpawn(pSpawned, nullptr));
        void* pUnspawned = oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings());
        // An entity counts from its creation, spawned or not.
        EXPECT_EQ(oQ1EntityLiveCount(), uLiveBefore + 2);
        oQ1EntityUnlinkAndDelete(pUnspawned);
        EXPECT_EQ(oQ1EntityLiveCount(), uLiveBefore + 1);
        // The scene frees what its spawner holds.
        oWorld.m_oContext.GetDefaultSpawner().DespawnAll();
        EXPECT_EQ(oQ1EntityLiveCount(), uLiveBefore);
        // The scene has already freed this entity, so the late call must find a dead handle and do
        // nothing.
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
    // Four combinations: the context's storage is released or holds a new context, and the entity
    // is freed with or without a refused spawn before it.
    for (const bool bRebuilt : {false, true})
    {
        for (const bool bSpawnFirst : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "rebuilt " << bRebuilt << ", spawn first " << bSpawnFirst);
            const std::uint32_t uLiveBefore = oQ1EntityLiveCount();
            oSQ1EntityWorld oWorld;
            auto pContext = std::make_unique<oCQ1EntitySceneContext>();
            void* pHandle = oQ1EntityCreateIn(pContext.get(), &oWorld.m_pGo->GetSettings());
            oCEntity* pEntity = oQ1EntityOf(pHandle);
            ASSERT_NE(pEntity, nullptr);
            if (bRebuilt)
            {
                // Ends the context but keeps its storage for the new one built at the same
                // address. A check that compared only addresses would take the new context for the
                // old. The unique pointer still owns the storage and later deletes the new context
                // in it.
                oCQ1EntitySceneContext* pStorage = pContext.get();
                pStorage->~oCQ1EntitySceneContext();
                ::new (static_cast<void*>(pStorage)) oCQ1EntitySceneContext;
            }
            else
                pContext.reset();
            // The entity was never spawned, so the end of its context did not free it.
            EXPECT_TRUE(oQ1EntityIsLive(pHandle));
            if (bSpawnFirst)
            {
                EXPECT_FALSE(oQ1EntitySpawn(pHandle, nullptr));
                EXPECT_EQ(pEntity->GetSpawner(), nullptr);
                // Null when the context was released. When it was rebuilt, the new context must
                // not have received the entity.
                if (pContext)
                    EXPECT_EQ(pContext->GetDefaultSpawner().GetCount(), 0u);
            }
            oQ1EntityUnlinkAndDelete(pHandle);
            EXPECT_FALSE(oQ1EntityIsLive(pHandle));
            EXPECT_EQ(oQ1EntityLiveCount(), uLiveBefore);
        }
    }
}

TEST(oQ1EntityBridge, NonFiniteSpawnValuesLeaveTheDefaults)
{
    oSQ1EntityWorld oWorld;
    oWorld.RegisterAll();
    void* pHandle = oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings());
    oCEntity* pEntity = oQ1EntityOf(pHandle);
    KSEntitySpawnData oData;
    // Each value is judged by itself: the NaN leaves Y at 0, and the infinite scale leaves the
    // scale at 1.
    oData.m_afPosition[1] = std::numeric_limits<float>::quiet_NaN();
    oData.m_fScale = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(oQ1EntitySpawn(pHandle, &oData));
    EXPECT_EQ(pEntity->GetPosition().m_fY, 0.0f);
    EXPECT_EQ(pEntity->GetScale().m_fX, 1.0f);
    oQ1EntityUnlinkAndDelete(pHandle);
}

TEST(oQ1EntityBridge, TheValueReachesTheFirstVec3Constant)
{
    oSQ1EntityWorld oWorld;
    // Added ahead of the vector constant, so the value has to pass over a constant of another type
    // to reach its target.
    auto* pFloat = oWorld.Add<oCEntityCpntConstantValueSettings>("FloatValue");
    pFloat->m_oValue.SetFloat(1.0f);
    auto* pVec3 = oWorld.Add<oCEntityCpntConstantValueSettings>("Vec3Value");
    pVec3->m_oValue.SetVec3(oCVec3(0.0f, 0.0f, 0.0f));
    oWorld.RegisterAll();
    void* pHandle = oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings());
    oCEntity* pEntity = oQ1EntityOf(pHandle);
    ASSERT_TRUE(oQ1EntitySpawn(pHandle, nullptr));
    auto* pConstant = static_cast<oCEntityCpntConstantValue*>(
        pEntity->FindCpntByName(oCHashId(oSStringRef("Vec3Value")).GetHash()));
    ASSERT_NE(pConstant, nullptr);
    std::vector<oCVec3> vHeard;
    oCEntityCpntOutput* pOutput = pConstant->GetOutput(oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Vec3));
    ASSERT_NE(pOutput, nullptr);
    // The lambda captures nothing; the vector reaches it through the user pointer. The listener is
    // added after the spawn, so an output sent during the spawn would not be counted.
    pOutput->Add({&vHeard, [](void* a_pUser, const oCEntityValueUnion& a_rValue) {
                      static_cast<std::vector<oCVec3>*>(a_pUser)->push_back(a_rValue.AsVec3());
                  }});
    const float afTexel[3] = {0.25f, 0.5f, 1.0f};
    oQ1EntitySetValue(pHandle, afTexel);
    ASSERT_EQ(vHeard.size(), 1u);
    EXPECT_EQ(vHeard[0].m_fY, 0.5f);
    EXPECT_EQ(vHeard[0].m_fZ, 1.0f);
    oQ1EntityUnlinkAndDelete(pHandle);
}

namespace
{
// A remaster context that builds its next entity in the storage it is
// given (where an entity was destroyed in place), else as usual.
class oCStorageReusingContext : public oCQ1EntitySceneContext
{
public:
    oCEntity* CreateEntity(oCEntitySettings* a_pSettings) override
    {
        // Without storage set, entities are made as in the base class.
        if (m_pStorage == nullptr)
            return oCQ1EntitySceneContext::CreateEntity(a_pSettings);
        // The pointer is cleared as it is taken, so the storage serves one entity only. A second
        // one built there would overwrite a live object.
        return new (std::exchange(m_pStorage, nullptr)) oCQ1Entity(a_pSettings);
    }
    // Raw storage for the next entity. It must be large enough for an oCQ1Entity and hold no live
    // object; null means none is waiting.
    void* m_pStorage = nullptr;
};

// A scene with the reusing context attached for as long as both live.
struct oSReusingScene
{
    // Declared before the context and so destroyed after it, which is why the destructor has to
    // detach the context itself.
    oIGameScene m_oScene;
    oCStorageReusingContext m_oContext;
    oSReusingScene() { m_oScene.AddContext(&m_oContext); }
    ~oSReusingScene()
    {
        // Entities go first, while their context is still attached to the scene.
        m_oContext.GetDefaultSpawner().DespawnAll();
        m_oScene.RemoveContext(&m_oContext);
    }
    // The scene was given the address of the member context, so a copy would be left with a
    // pointer into the original.
    oSReusingScene(const oSReusingScene&) = delete;
    oSReusingScene& operator=(const oSReusingScene&) = delete;
};
} // namespace

// A handle kept past its entity's end names no entity: not once the bridge
// freed it, not once its scene despawned it, and not once another entity
// was built in its storage. The calls on the old handle leave the other
// entity alone.
TEST(oQ1EntityBridge, AHandleKeptPastItsEntitysEndIsRefusedAlsoWhenAnotherTakesItsStorage)
{
    enum class oEEnd
    {
        FreedByTheBridge,
        DespawnedByItsScene,
        RebuiltInItsStorage,
    };
    const struct
    {
        const char* m_pWhat;
        oEEnd m_eEnd;
    } aCases[] = {
        {"freed by the bridge", oEEnd::FreedByTheBridge},
        {"despawned by its scene", oEEnd::DespawnedByItsScene},
        {"destroyed, another built in its storage", oEEnd::RebuiltInItsStorage},
    };
    // Needed for the KShadow calls made on the old handle further down.
    oInstallQ1ShadowBridge(nullptr);
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        const std::uint32_t uLiveBefore = oQ1EntityLiveCount();
        oSQ1EntityWorld oWorld;
        oWorld.Add<oCEntityCpntConstantValueSettings>("Vec3Value")->m_oValue.SetVec3(oCVec3(0.0f, 0.0f, 0.0f));
        oWorld.RegisterAll();
        oSReusingScene oReusing;
        oCEntitySettings* pSettings = &oWorld.m_pGo->GetSettings();
        void* pOld = oQ1EntityCreateIn(&oReusing.m_oContext, pSettings);
        oCEntity* pOldEntity = oQ1EntityOf(pOld);
        ASSERT_NE(pOldEntity, nullptr);
        switch (r.m_eEnd)
        {
        case oEEnd::FreedByTheBridge:
            oQ1EntityUnlinkAndDelete(pOld);
            break;
        case oEEnd::DespawnedByItsScene:
            // The spawner holds only what was spawned, so without this DespawnAll would not reach
            // the entity.
            ASSERT_TRUE(oQ1EntitySpawn(pOld, nullptr));
            oReusing.m_oContext.GetDefaultSpawner().DespawnAll();
            break;
        case oEEnd::RebuiltInItsStorage:
            // dynamic_cast to void gives the start of the whole object, which is where the next
            // entity must be built even if the oCEntity part does not lie at the start.
            oReusing.m_oContext.m_pStorage = dynamic_cast<void*>(pOldEntity);
            // Runs the destructor without releasing the storage. The entity was not spawned, so
            // there is no spawner list to take it out of.
            static_cast<oCQ1Entity*>(pOldEntity)->~oCQ1Entity();
            break;
        }
        void* pNew = oQ1EntityCreateIn(&oReusing.m_oContext, pSettings);
        oCEntity* pNewEntity = oQ1EntityOf(pNew);
        ASSERT_NE(pNewEntity, nullptr);
        // Makes sure this case tests what it claims: old and new entity share one address. In the
        // other cases the allocator decides, so nothing is asserted.
        if (r.m_eEnd == oEEnd::RebuiltInItsStorage)
            ASSERT_EQ(static_cast<void*>(pNewEntity), static_cast<void*>(pOldEntity));
        EXPECT_FALSE(oQ1EntityIsLive(pOld));
        EXPECT_EQ(oQ1EntityOf(pOld), nullptr);
        // The old handle spawns nothing: the new entity is still to spawn.
        EXPECT_FALSE(oQ1EntitySpawn(pOld, nullptr));
        ASSERT_TRUE(oQ1EntitySpawn(pNew, nullptr));
        auto* pConstant = oWorld.Named<oCEntityCpntConstantValue>(pNewEntity, "Vec3Value");
        ASSERT_NE(pConstant, nullptr);
        // Listens on the new entity, so a value sent through the old handle by mistake would be
        // recorded here.
        std::vector<oCVec3> vHeard;
        oCEntityCpntOutput* pOutput = pConstant->GetOutput(oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Vec3));
        ASSERT_NE(pOutput, nullptr);
        pOutput->Add({&vHeard, [](void* a_pUser, const oCEntityValueUnion& a_rValue) {
                          static_cast<std::vector<oCVec3>*>(a_pUser)->push_back(a_rValue.AsVec3());
                      }});
        const float afValue[3] = {1.0f, 2.0f, 3.0f};
        oQ1EntitySetValue(pOld, afValue);
        auto* pOldFx = static_cast<KFxEntity*>(pOld);
        // Had this reached the new entity, its position would be (7, 8, 9) and not the origin
        // checked below.
        KShadowPlaceEntity(pOldFx, oCVec3(7.0f, 8.0f, 9.0f), oCQuaternion());
        EXPECT_EQ(KShadowFindComponent(pOldFx, EKShadowComponent::GraphicObject), nullptr);
        oQ1EntityUnlinkAndDelete(pOld);
        EXPECT_TRUE(vHeard.empty());
        EXPECT_EQ(pNewEntity->GetPosition(), oCVec3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(oQ1EntityOf(pNew), pNewEntity);
        // Deleting through the old handle must not have taken the new entity out of the spawner.
        EXPECT_EQ(oReusing.m_oContext.GetDefaultSpawner().GetCount(), 1u);
        // The new handle reaches its entity.
        oQ1EntitySetValue(pNew, afValue);
        EXPECT_EQ(vHeard.size(), 1u);
        oQ1EntityUnlinkAndDelete(pNew);
        EXPECT_FALSE(oQ1EntityIsLive(pNew));
        EXPECT_EQ(oQ1EntityLiveCount(), uLiveBefore);
    }
    oRemoveQ1ShadowBridge();
}

// The legacy side keeps a light's bulb and a shadow spot's component
// handles past their entity's end: once the entity is freed, despawned by
// its scene or destroyed with another built in its storage, switching the
// bulb and driving the spot's graphic object and colour reach nothing, and
// the other entity is left alone; its own handles still reach it.
TEST(oQ1EntityBridge, ComponentHandlesKeptPastTheirEntitysEndReachNothing)
{
    enum class oEEnd
    {
        FreedByTheBridge,
        DespawnedByItsScene,
        RebuiltInItsStorage,
    };
    const struct
    {
        const char* m_pWhat;
        oEEnd m_eEnd;
    } aCases[] = {
        {"freed by the bridge", oEEnd::FreedByTheBridge},
        {"despawned by its scene", oEEnd::DespawnedByItsScene},
        {"destroyed, another built in its storage", oEEnd::RebuiltInItsStorage},
    };
    oInstallQ1LightBridge();
    oInstallQ1ShadowBridge(nullptr);
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        oSQ1EntityWorld oWorld;
        auto* pAmpoule = oWorld.Add<oCQ1EntityCpntAmpouleSettings>("Ampoule");
        // The lamp component starts active while the component it lights starts inactive, so the
        // lit component's state shows whether a switch got through.
        pAmpoule->m_bActivatedOnStart = true;
        pAmpoule->m_oLitCpntPicker.SetSelectionText(oCString("Lit"));
        oWorld.Add<oCEntityCpntConstantValueSettings>("Lit")->m_bActivatedOnStart = false;
        oWorld.Add<oCEntityCpnt3dGraphicObjectSettings>("Graphic");
        // The shader parameter finds its graphic object by the hash of the name, so this must
        // match the name given in the line above.
        oWorld.Add<oCEntityCpntShaderParamSettings>("Shade")->m_oGraphicObjectPicker.m_sSelection =
            oCHashId(oSStringRef("Graphic"));
        oWorld.RegisterAll();
        oSReusingScene oReusing;
        // Runs both schedulers once. The bulb checks follow a frame, so a switch that takes effect
        // only during one is seen too.
        const auto Frame = [&oReusing] {
            const oSTime oTime{0.1f, 0.0f};
            EXPECT_TRUE(oReusing.m_oScene.GetUnscaledScheduler().Run(oTime));
            EXPECT_TRUE(oReusing.m_oScene.GetMainScheduler().Run(oTime));
        };
        oCEntitySettings* pSettings = &oWorld.m_pGo->GetSettings();
        void* pOld = oQ1EntityCreateIn(&oReusing.m_oContext, pSettings);
        oCEntity* pOldEntity = oQ1EntityOf(pOld);
        ASSERT_NE(pOldEntity, nullptr);
        // The components are made at the spawn.
        ASSERT_TRUE(oQ1EntitySpawn(pOld, nullptr));
        // These three are component handles, not entity handles, and can be fetched only after the
        // spawn. They are kept across the entity's end on purpose.
        void* pOldBulb = KLightBulb(pOld);
        KShadowComponent* pOldGraphic = KShadowFindComponent(static_cast<KFxEntity*>(pOld), EKShadowComponent::GraphicObject);
        KShadowComponent* pOldParams = KShadowFindComponent(static_cast<KFxEntity*>(pOld), EKShadowComponent::ShaderParams);
        ASSERT_NE(pOldBulb, nullptr);
        ASSERT_NE(pOldGraphic, nullptr);
        ASSERT_NE(pOldParams, nullptr);
        switch (r.m_eEnd)
        {
        case oEEnd::FreedByTheBridge:
            oQ1EntityUnlinkAndDelete(pOld);
            break;
        case oEEnd::DespawnedByItsScene:
            oReusing.m_oContext.GetDefaultSpawner().DespawnAll();
            break;
        case oEEnd::RebuiltInItsStorage:
        {
            // Despawned and taken out of the spawner as the spawner does, but
            // destroyed in place, keeping its storage.
            pOldEntity->Despawn();
            // The spawner gives out its list as const, hence the cast. The entity must leave the
            // list before it is destroyed, or the list would keep a node in storage that is about
            // to be reused.
            auto& rSpawned = const_cast<oCTNodeList<oCSpawnable, 0>&>(oReusing.m_oContext.GetDefaultSpawner().GetSpawned());
            oUnlinkListNode(rSpawned, static_cast<oCSpawnable*>(pOldEntity));
            oReusing.m_oContext.m_pStorage = dynamic_cast<void*>(pOldEntity);
            static_cast<oCQ1Entity*>(pOldEntity)->~oCQ1Entity();
            break;
        }
        }
        void* pNew = oQ1EntityCreateIn(&oReusing.m_oContext, pSettings);
        oCEntity* pNewEntity = oQ1EntityOf(pNew);
        ASSERT_NE(pNewEntity, nullptr);
        if (r.m_eEnd == oEEnd::RebuiltInItsStorage)
            ASSERT_EQ(static_cast<void*>(pNewEntity), static_cast<void*>(pOldEntity));
        ASSERT_TRUE(oQ1EntitySpawn(pNew, nullptr));
        auto* pLit = oWorld.Named<oIEntityCpnt>(pNewEntity, "Lit");
        auto* pGraphic = oWorld.Named<oCEntityCpnt3dGraphicObject>(pNewEntity, "Graphic");
        auto* pShade = oWorld.Named<oCEntityCpntShaderParam>(pNewEntity, "Shade");
        ASSERT_NE(pLit, nullptr);
        ASSERT_NE(pGraphic, nullptr);
        ASSERT_NE(pShade, nullptr);
        ASSERT_NE(pShade->GetColorParam(), nullptr);
        // Taken before the old handle is used, so the check does not depend on the parameter's
        // default.
        const float fGreenBefore = pShade->GetColorParam()->GetValue().m_fY;

        // The old handles reach nothing.
        KLightBulbSwitch(pOldBulb, true);
        Frame();
        // The new entity's lit component started inactive and must still be so after the frame.
        EXPECT_FALSE(pLit->IsActive());
        // A dead handle answers with a scale of 1, not with an error.
        EXPECT_EQ(KShadowGetGraphicScale(pOldGraphic), oCVec3(1.0f, 1.0f, 1.0f));
        KShadowSetGraphicScale(pOldGraphic, oCVec3(4.0f, 5.0f, 6.0f));
        KShadowMarkGraphicDirty(pOldGraphic);
        const float afColour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
        KShadowSetShaderColour(pOldParams, afColour);
        // Read from the component itself and not through a handle; (4, 5, 6) here would mean that
        // the old handle had reached the new entity.
        EXPECT_EQ(pGraphic->GetNode().GetScale(), oCVec3(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(pShade->GetColorParam()->GetValue().m_fY, fGreenBefore);

        // The new entity's own handles reach it.
        void* pNewBulb = KLightBulb(pNew);
        ASSERT_NE(pNewBulb, nullptr);
        // The same calls as before, now with live handles. They show that the checks above passed
        // because the handles were dead and not because the calls have no effect.
        KLightBulbSwitch(pNewBulb, true);
        Frame();
        EXPECT_TRUE(pLit->IsActive());
        KShadowComponent* pNewGraphic = KShadowFindComponent(static_cast<KFxEntity*>(pNew), EKShadowComponent::GraphicObject);
        KShadowSetGraphicScale(pNewGraphic, oCVec3(2.0f, 1.0f, 3.0f));
        EXPECT_EQ(pGraphic->GetNode().GetScale(), oCVec3(2.0f, 1.0f, 3.0f));
        EXPECT_EQ(KShadowGetGraphicScale(pNewGraphic), oCVec3(2.0f, 1.0f, 3.0f));
        KShadowSetShaderColour(KShadowFindComponent(static_cast<KFxEntity*>(pNew), EKShadowComponent::ShaderParams), afColour);
        // The second colour component, 0.5, arrives in m_fY.
        EXPECT_EQ(pShade->GetColorParam()->GetValue().m_fY, 0.5f);
        oQ1EntityUnlinkAndDelete(pNew);
    }
    oRemoveQ1ShadowBridge();
    oRemoveQ1LightBridge();
}

// An entity destroyed without the bridge hearing of it (no despawn signal)
// is not counted, even before its handle is looked up again.
TEST(oQ1EntityBridge, TheLiveCountLeavesOutAnEntityDestroyedUnheard)
{
    oSQ1EntityWorld oWorld;
    oWorld.RegisterAll();
    const std::uint32_t uLiveBefore = oQ1EntityLiveCount();
    void* pKept = oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings());
    void* pGone = oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings());
    ASSERT_EQ(oQ1EntityLiveCount(), uLiveBefore + 2);
    // Deletes the entity directly and not through its handle, so no bridge call announces its end.
    oMetaDelete(oQ1EntityOf(pGone));
    // The count is read before the handle is asked about, so it cannot depend on that lookup
    // noticing the death first.
    EXPECT_EQ(oQ1EntityLiveCount(), uLiveBefore + 1);
    EXPECT_FALSE(oQ1EntityIsLive(pGone));
    EXPECT_TRUE(oQ1EntityIsLive(pKept));
    oQ1EntityUnlinkAndDelete(pKept);
    EXPECT_EQ(oQ1EntityLiveCount(), uLiveBefore);
}

TEST(oQ1EntityBridge, FillsAndClearsTheLegacySceneEntries)
{
    // A reference to the shared table, so the checks after the removal read its current entries.
    KSceneGameLayer& r = KGetSceneGameLayer();
    oInstallQ1EntityBridge();
    EXPECT_EQ(r.m_pfnEntityCreate, &oQ1EntityCreate);
    EXPECT_EQ(r.m_pfnEntitySpawn, &oQ1EntitySpawn);
    EXPECT_EQ(r.m_pfnEntitySetValue, &oQ1EntitySetValue);
    // Without a current game scene nothing is made.
    oCEntitySettings oTemplate;
    EXPECT_EQ(KEntityCreate(&oTemplate), nullptr);
    // Leaves the table empty for whatever runs next; the checks below cover entries that were not
    // looked at after the install.
    oRemoveQ1EntityBridge();
    EXPECT_EQ(r.m_pfnEntityCreate, nullptr);
    EXPECT_EQ(r.m_pfnEntityAppend, nullptr);
    EXPECT_EQ(r.m_pfnEntityUnlinkAndDelete, nullptr);
}
