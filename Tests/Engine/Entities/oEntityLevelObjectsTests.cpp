// The entity game objects of levels in a started scene with an entity
// context: settings objects and the pointers to them; spawners and sectors
// (when entities exist, what sectors and the sectorization switch do to
// them, saved states, stored versions, the list faults); retrievers; event
// targets.

#include "oEntitySettingsTestKit.h"
#include "oAddedCpntSettings.h"

#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Kernel/oCTapeSerializer.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Engine/Entities/oCEntityCpntFilter.h"
#include "Engine/Entities/oCEntityCpntRangedRandom.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Game/Saves/oCGameSave.h"
#include "Engine/Game/Saves/oCSavesSceneContext.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/World/GameObjects/States/oCMonoStateStoreGo.h"
#include "Engine/Entities/oCEntitySectorGo.h"
#include "Engine/Entities/oCEntitySettingsGoPtr.h"
#include "Engine/Entities/oCEntitySpawnerGo.h"
#include "Engine/Entities/oEntityEventTargets.h"
#include "Engine/Entities/oIEntityRetriever.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Kernel/Containers/oListenerWalkTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace oEntityTestKit;

namespace
{
// A scene with an entity context and one level "L"; objects are set up
// before they join it.
struct oSLevelScene
{
    oSLevelScene()
    {
        m_oScene.AddContext(&m_oContext);
        m_pLevel = m_oScene.GetLevelManager().CreateEmptyLevel();
        // The short id is the part before the colon in paths such as "L:Sector" and "L:Spawner";
        // the tests spell it out, so changing it here means changing those paths too.
        m_pLevel->m_oIdentifier.UiSetShortId(oCString("L"));
    }
    // A test may end before Start, so Stop is called on a started scene alone. The levels are
    // unloaded while the context is still attached, so the objects leave a scene that still has
    // the context they joined with.
    ~oSLevelScene()
    {
        if (m_oScene.IsStarted())
            m_oScene.Stop();
        EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll());
        m_oScene.RemoveContext(&m_oContext);
    }
    // The object is made through its meta class, the counterpart of the oDestroySerializable calls
    // in the tests. It gets its name here, before it is registered, since paths find it by that
    // name. It stays out of the level until Start, so a test can still set its fields.
    template <class C> C* Add(const char* a_pName)
    {
        auto* p = static_cast<C*>(oCreateSerializable(C::GetStaticMetaClass()));
        p->SetName(oCString(a_pName));
        m_vpPending.push_back(p);
        return p;
    }
    // A spawner whose template has one persistent component "Cpnt".
    oCEntitySpawnerGo* AddSpawner(const char* a_pName, const char* a_pSectorPath = nullptr, bool a_bAtStart = true)
    {
        // A null sector path leaves the sector pointer as constructed, which means the spawner
        // belongs to no sector.
        oCEntitySpawnerGo* p = Add<oCEntitySpawnerGo>(a_pName);
        p->m_bSpawnAtStart = a_bAtStart;
        if (a_pSectorPath != nullptr)
            p->GetSectorPointer().SetPath(oSStringRef(a_pSectorPath));
        auto* pCpnt = oEntityTestKit::Added<oCTestCpntSettings>(
            p->GetSettings().AddCpntSettings(oMetaNew<oCTestCpntSettings>()));
        if (pCpnt == nullptr)
            return p;
        pCpnt->SetName(oCString("Cpnt"));
        // Being persistent gives the component a record in the spawner, which the tests look up
        // with FindPersistentData by the hash of "Cpnt". That hash is made from the name set just
        // above.
        pCpnt->m_bPersistent = true;
        return p;
    }
    // The objects join the level as a loaded level's do (registered, then
    // post-registered), then the scene starts.
    void Start()
    {
        // Every object is in the level before the post-register pass begins. Spawners look up
        // their sector in that pass, so a spawner finds its sector whichever of the two was added
        // first.
        for (oCGameObject* p : m_vpPending)
            m_pLevel->m_oLevel.AddObject(p);
        m_vpPending.clear();
        m_oScene.RunPostRegisterPass();
        m_oScene.Start();
    }
    void Frame(float a_fDelta = 0.02f)
    {
        // Time adds up over the calls, so each frame gets its own delta and a total that includes
        // it: two default frames give totals of 0.02 and 0.04.
        m_fTime += a_fDelta;
        m_oScene.Frame(oSTime{a_fDelta, m_fTime});
    }

    oCGameScene m_oScene;
    // Declared after the scene, so it is destroyed before it. That is why the destructor takes it
    // out of the scene by hand: the scene would otherwise outlive a context it still lists.
    oCEntitySceneContext m_oContext;
    oSLoadedLevel* m_pLevel = nullptr;
    // Objects made by Add that no level holds yet. Start hands them over in the order they were
    // added and empties the list.
    std::vector<oCGameObject*> m_vpPending;
    float m_fTime = 0.0f;
};

// A tape that records the spawner class at a minor version (and its bases
// at their newest layouts, as the writer wrote them).
class oCSpawnerTape : public oCTapeSerializer
{
public:
    explicit oCSpawnerTape(std::uint16_t a_uMinor)
    {
        // The same oInfo is filled again for each entry. The major version 1 set here therefore
        // also goes into the entries of the base classes, where just the id and the minor version
        // are replaced.
        oSClassInfo oInfo;
        oInfo.m_uId = oCEntitySpawnerGo::ClassId;
        oInfo.m_uVersionMaj = 1;
        oInfo.m_uVersionMin = a_uMinor;
        m_vClassTable.Add(oInfo);
        // The walk starts at oCPosRotGo and follows GetBase to the root, so each base gets an
        // entry. 0xFFFF is the largest 16-bit minor, so a check for "at least version n" passes
        // for the bases and the spawner's own minor alone decides what is read.
        for (oIMetaClass* p = oCPosRotGo::GetStaticMetaClass(); p != nullptr; p = p->GetBase())
        {
            oInfo.m_uId = p->GetId();
            oInfo.m_uVersionMin = 0xFFFF;
            m_vClassTable.Add(oInfo);
        }
        // Comes after the last Add, so the index is built over the whole class table.
        UpdateClassIndex();
    }
};

// False has two meanings: the entity is running, or there is no entity. Where the difference
// matters, the tests check Sc_IsSpawned as well.
bool Suspended(const oCEntitySpawnerGo& a_rSpawner)
{
    return a_rSpawner.GetEntity() != nullptr && a_rSpawner.GetEntity()->IsDisabled();
}
} // namespace

TEST(oCEntitySpawnerGo, ConditionsAtStart)
{
    enum class oESector
    {
        None,
        Enabled,
        Disabled,
        Missing
    };
    struct oSCase
    {
        bool m_bAtStart;
        oESector m_eSector;
        bool m_bWish;
        bool m_bEntity;
    };
    // The wish follows m_bAtStart alone, whatever the sector. An entity needs the wish and no
    // disabled sector: row four wishes but gets none. A path that finds no sector counts as having
    // no sector, so the last row spawns.
    const oSCase aCases[] = {
        {true, oESector::None, true, true},      {false, oESector::None, false, false},
        {true, oESector::Enabled, true, true},   {true, oESector::Disabled, true, false},
        {false, oESector::Enabled, false, false}, {true, oESector::Missing, true, true},
    };
    for (const oSCase& r : aCases)
    {
        // The row's index comes from its address in the array, so r has to stay a reference; for a
        // copy the subtraction would mean nothing.
        const int iCase = static_cast<int>(&r - aCases);
        oSLevelScene oScene;
        // The sector is added for each row, also where the spawner has no path to it. In those
        // rows it is disabled and its count must be 0, which shows that a sector the spawner
        // doesn't belong to has no say.
        oCEntitySectorGo* pSector = oScene.Add<oCEntitySectorGo>("Sector");
        // Unregistered: only the flag changes.
        pSector->SetEnabled(r.m_eSector == oESector::Enabled);
        const char* pPath = r.m_eSector == oESector::None      ? nullptr
                            : r.m_eSector == oESector::Missing ? "L:Nowhere"
                                                               : "L:Sector";
        oCEntitySpawnerGo* pSpawner = oScene.AddSpawner("Spawner", pPath, r.m_bAtStart);
        oScene.Start();
        EXPECT_EQ(pSpawner->GetSpawnWish(), r.m_bWish) << iCase;
        EXPECT_EQ(pSpawner->Sc_IsSpawned(), r.m_bEntity) << iCase;
        // The count covers linked spawners whether the sector is on or off: 1 for both the enabled
        // and the disabled row, 0 where the path is null or finds nothing.
        EXPECT_EQ(pSector->GetSectorObjectCount(),
                  r.m_eSector == oESector::Enabled || r.m_eSector == oESector::Disabled ? 1u : 0u)
            << iCase;
        // The template's persistent component has its live record.
        EXPECT_NE(pSpawner->FindPersistentData(oCHashId(oSStringRef("Cpnt")).GetHash()), nullptr) << iCase;
    }
}

TEST(oCEntitySpawnerGo, ScriptSpawnAndDespawn)
{
    oSLevelScene oScene;
    // With the start wish off, nothing has spawned when the scene starts, so each entity below
    // comes from a script call.
    oCEntitySpawnerGo* pSpawner = oScene.AddSpawner("Spawner", nullptr, false);
    oScene.Start();
    ASSERT_FALSE(pSpawner->Sc_IsSpawned());

    pSpawner->Sc_Spawn();
    oCEntity* pFirst = pSpawner->GetEntity();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_TRUE(pSpawner->GetSpawnWish());
    // A wish already set changes nothing.
    pSpawner->Sc_Spawn();
    EXPECT_EQ(pSpawner->GetEntity(), pFirst);

    pSpawner->Sc_Despawn();
    EXPECT_FALSE(pSpawner->Sc_IsSpawned());
    EXPECT_FALSE(pSpawner->GetSpawnWish());
    EXPECT_EQ(pSpawner->GetSpawnerRecord().GetCount(), 0u);

    // An entity that despawns on its own clears the wish.
    pSpawner->Sc_Spawn();
    ASSERT_NE(pSpawner->GetEntity(), nullptr);
    // This is a request, not a despawn on the spot, so the test runs two frames before it looks at
    // the result. The spawner has to notice the loss by itself, for Sc_Despawn isn't called here.
    pSpawner->GetEntity()->RequestDespawn();
    oScene.Frame();
    oScene.Frame();
    EXPECT_EQ(pSpawner->GetEntity(), nullptr);
    EXPECT_FALSE(pSpawner->GetSpawnWish());
    EXPECT_EQ(pSpawner->GetSpawnerRecord().GetCount(), 0u);
}

TEST(oCEntitySpawnerGo, PlacementFollowsTheEntity)
{
    oSLevelScene oScene;
    oCEntitySpawnerGo* pSpawner = oScene.AddSpawner("Spawner");
    pSpawner->SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    pSpawner->m_v3Scale = oCVec3(2.0f, 2.0f, 2.0f);
    oScene.Start();
    ASSERT_NE(pSpawner->GetEntity(), nullptr);
    EXPECT_EQ(pSpawner->GetEntity()->GetPosition().m_fZ, 3.0f);
    EXPECT_EQ(pSpawner->GetScale().m_fY, 2.0f);
    // While an entity lives, a world move goes to the entity: its x turns from 1 to 5 and
    // GetWorldPosition answers 5 from there, whereas GetPosition below still reads 1.
    pSpawner->SetWorldPosition(oCVec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(pSpawner->GetEntity()->GetPosition().m_fX, 5.0f);
    EXPECT_EQ(pSpawner->GetWorldPosition().m_fX, 5.0f);
    // The stored placement is for the next spawn.
    EXPECT_EQ(pSpawner->GetPosition().m_fX, 1.0f);
}

// Moving the spawner teleports its entity: a listener of that teleport may
// despawn the entity (the spawner goes on and tells its move listeners) or
// destroy the spawner (nothing of it is touched after).
TEST(oCEntitySpawnerGo, AnEntityListenerThatDestroysTheSpawnerEndsTheSpawnersMove)
{
    enum class oESignal
    {
        Position,
        Teleport,
    };
    enum class oEAct
    {
        Keep,
        DespawnEntity,
        DestroySpawner,
    };
    const struct
    {
        const char* m_pWhat;
        oESignal m_eSignal;
        oEAct m_eAct;
    } aCases[] = {
        {"position, kept", oESignal::Position, oEAct::Keep},
        {"position, entity despawned", oESignal::Position, oEAct::DespawnEntity},
        {"position, spawner destroyed", oESignal::Position, oEAct::DestroySpawner},
        {"teleport, entity despawned", oESignal::Teleport, oEAct::DespawnEntity},
        {"teleport, spawner destroyed", oESignal::Teleport, oEAct::DestroySpawner},
    };
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        oSLevelScene oScene;
        oCEntitySpawnerGo* pSpawner = oScene.AddSpawner("Spawner");
        oScene.Start();
        oCEntity* pEntity = pSpawner->GetEntity();
        ASSERT_NE(pEntity, nullptr);
        // The hook is plain data with static functions, since the listeners take a void pointer
        // and a function pointer. One object serves both the entity's signal and the spawner's
        // move listener, so both counts can be compared after the move.
        struct oSHook
        {
            oSLevelScene* m_pScene;
            oCEntitySpawnerGo* m_pSpawner;
            oCEntity* m_pEntity;
            oEAct m_eAct;
            int m_iHeard = 0, m_iSpawnerMoved = 0;
            static void Act(void* a_p)
            {
                auto& rHook = *static_cast<oSHook*>(a_p);
                ++rHook.m_iHeard;
                if (rHook.m_eAct == oEAct::DespawnEntity)
                    rHook.m_pEntity->RemoveFromSpawner();
                else if (rHook.m_eAct == oEAct::DestroySpawner)
                {
                    // The level gives the object up first and the object is destroyed after, so
                    // the level isn't left with a pointer to freed memory. From here on m_pSpawner
                    // must not be used.
                    rHook.m_pScene->m_pLevel->m_oLevel.RemoveObject(rHook.m_pSpawner);
                    oDestroySerializable(rHook.m_pSpawner);
                }
            }
            static void SpawnerMoved(void* a_p, std::uint32_t) { ++static_cast<oSHook*>(a_p)->m_iSpawnerMoved; }
        } oHook{&oScene, pSpawner, pEntity, r.m_eAct};
        if (r.m_eSignal == oESignal::Position)
            pEntity->m_oPositionListeners.Connect(&oHook, [](void* a_p, const oCVec3&) { oSHook::Act(a_p); });
        else
            pEntity->m_oTeleportListeners.Connect(&oHook, [](void* a_p, oCEntity&) { oSHook::Act(a_p); });
        // The same listener is passed for both arguments of SetTransformListener, and one
        // Translate must still be counted once. The last argument switches it on here and off at
        // the end of the loop.
        const oSGoTransformListener oMoved{&oHook, &oSHook::SpawnerMoved};
        pSpawner->SetTransformListener(oMoved, oMoved, true);
        // Taken before the move, the guard can tell afterwards whether the spawner still exists
        // without reading through pSpawner, which dangles in the rows that destroy it.
        const oCLifeGuard oSpawnerAlive(pSpawner->GetObjectLife());
        const float fX = pSpawner->GetWorldPosition().m_fX;
        pSpawner->Translate(oCVec3(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(oHook.m_iHeard, 1);
        EXPECT_EQ(oSpawnerAlive.IsAlive(), r.m_eAct != oEAct::DestroySpawner);
        // Leaves the loop pass before any further use of pSpawner. A spawner destroyed by its
        // entity's listener must not have reported its own move, hence the count of 0.
        if (!oSpawnerAlive.IsAlive())
        {
            EXPECT_EQ(oHook.m_iSpawnerMoved, 0);
            continue;
        }
        // Despawning the entity in the middle of the move doesn't cut the move short: the
        // spawner's own listener hears it once in both remaining cases.
        EXPECT_EQ(oHook.m_iSpawnerMoved, 1);
        EXPECT_EQ(pSpawner->GetEntity() != nullptr, r.m_eAct == oEAct::Keep);
        if (r.m_eAct == oEAct::Keep)
            EXPECT_EQ(pSpawner->GetWorldPosition().m_fX, fX + 1.0f);
        pSpawner->SetTransformListener(oMoved, oMoved, false);
    }
}

TEST(oCEntitySpawnerGo, ScaleAccessors)
{
    struct oSCase
    {
        bool m_bUniform;
        oCVec3 m_v3Factors;
        oCVec3 m_v3Scaled;
        oCVec3 m_v3Set;
    };
    // ScaleBy starts from a scale of 1. Without uniform scale it multiplies each axis. With it,
    // the first factor from x to z that isn't 1 applies to all axes: {1, 3, 4} gives 3 and {1, 1,
    // 4} gives 4. SetScaleUniformAware takes x as it is, so both of those give 1.
    const oSCase aCases[] = {
        {false, {2, 3, 4}, {2, 3, 4}, {2, 3, 4}},
        {true, {2, 3, 4}, {2, 2, 2}, {2, 2, 2}},
        {true, {1, 3, 4}, {3, 3, 3}, {1, 1, 1}},
        {true, {1, 1, 4}, {4, 4, 4}, {1, 1, 1}},
    };
    for (const oSCase& r : aCases)
    {
        const int iCase = static_cast<int>(&r - aCases);
        // No scene is needed: the scale accessors work on the spawner's own fields, so an
        // unregistered object on the stack will do.
        oCEntitySpawnerGo oSpawner;
        oSpawner.m_bUniformScale = r.m_bUniform;
        oSpawner.ScaleBy(r.m_v3Factors);
        EXPECT_EQ(oSpawner.GetScale(), r.m_v3Scaled) << iCase;
        oSpawner.SetScaleUniformAware(r.m_v3Factors);
        EXPECT_EQ(oSpawner.GetScale(), r.m_v3Set) << iCase;
    }
}

TEST(oCEntitySectorGo, EnableAndDisable)
{
    oSLevelScene oScene;
    oCEntitySectorGo* pSector = oScene.Add<oCEntitySectorGo>("Sector");
    oCEntitySpawnerGo* pWished = oScene.AddSpawner("Wished", "L:Sector");
    oCEntitySpawnerGo* pUnwished = oScene.AddSpawner("Unwished", "L:Sector", false);
    oScene.Start();
    // A loaded sector is disabled: nothing spawned although wished.
    EXPECT_FALSE(pWished->Sc_IsSpawned());

    pSector->Sc_SetEnabled();
    EXPECT_TRUE(pWished->Sc_IsSpawned());
    EXPECT_FALSE(pUnwished->Sc_IsSpawned());
    // One sector is active but two objects are: the statistics count each linked spawner, also the
    // one that has no wish and so no entity.
    EXPECT_EQ(oScene.m_oContext.GetSectorStatistics().m_uActiveSectors, 1u);
    EXPECT_EQ(oScene.m_oContext.GetSectorStatistics().m_uActiveObjects, 2u);
    oCEntity* pEntity = pWished->GetEntity();

    // Disabling doesn't despawn. The entity stays with its spawner, disabled, and enabling the
    // sector again must bring back that same entity, which the pointer kept in pEntity proves.
    pSector->Sc_SetDisabled();
    EXPECT_TRUE(pSector->Sc_IsDisabled());
    EXPECT_TRUE(Suspended(*pWished));
    // Twice changes nothing.
    pSector->Sc_SetDisabled();
    EXPECT_TRUE(Suspended(*pWished));

    pSector->Sc_SetEnabled();
    EXPECT_EQ(pWished->GetEntity(), pEntity);
    EXPECT_FALSE(Suspended(*pWished));

    // A script spawn does not ask the sector.
    pSector->Sc_SetDisabled();
    // The sector is off at this point, yet the script's entity is made and runs. The sector's
    // state is applied when it switches, not when a script spawns.
    pUnwished->Sc_Spawn();
    EXPECT_TRUE(pUnwished->Sc_IsSpawned());
    EXPECT_FALSE(Suspended(*pUnwished));
}

namespace
{
// Logs its leaving and rejoining the scene, and runs the hook it is given
// the first time it does either.
class oCSceneLoggedSpawnable : public oCSpawnable
{
public:
    void DetachFromScene() override { Log("D"); }
    void AttachToScene() override { Log("A"); }

    std::string m_sName;
    std::function<void()> m_fnOnce;
    // One log shared by all instances, so the order across spawnables shows. It outlives each test
    // case, which therefore has to clear it before it starts.
    static inline std::string s_sLog;

private:
    // The hook is moved into a local before it runs. It may destroy this object, and the closure
    // being executed must not be destroyed with it. Emptying the member first also means a hook
    // that triggers another log entry here isn't run a second time.
    void Log(const char* a_pWhat)
    {
        s_sLog += a_pWhat + m_sName + " ";
        // Last: the hook may destroy this spawnable.
        if (std::function<void()> fn = std::move(m_fnOnce))
        {
            // A moved-from std::function is left in an unspecified state, so the member is emptied
            // explicitly.
            m_fnOnce = nullptr;
            fn();
        }
    }
};

// Puts the spawnable straight into the spawner's record without going through the template, so a
// sector switch reaches it along with the entity the spawner made itself.
oCSceneLoggedSpawnable* SpawnLogged(oCEntitySpawnerGo& a_rSpawner, const char* a_pName)
{
    oCSceneLoggedSpawnable* p = oMetaNew<oCSceneLoggedSpawnable>();
    p->m_sName = a_pName;
    a_rSpawner.GetSpawnerRecord().AttachSpawned(p, nullptr);
    return p;
}
} // namespace

// A sector's switch suspends or resumes what the spawner holds while those
// it tells change the spawner's record, or destroy the spawner.
TEST(oCEntitySpawnerGo, SectorSwitchWhileTheSpawnedChange)
{
    enum class oEAct
    {
        RemoveSelf,
        RemoveNext,
        SpawnOne,
        RemoveNextAndSpawnOne,
        DestroySpawner,
    };
    struct oSCase
    {
        const char* m_pName;
        bool m_bOnResume; // the hook runs when a rejoins, else when it leaves
        oEAct m_eAct;
        const char* m_pLog;
    };
    // D marks a leave and A a rejoin; what precedes the bar comes from disabling the sector, what
    // follows it from enabling it. One that is removed before its turn is skipped. One that is
    // added waits: d spawned on leaving gets no D in that pass but an A in the next, and d spawned
    // on rejoining gets no A.
    const oSCase aCases[] = {
        {"a removes itself on leaving", false, oEAct::RemoveSelf, "Da Db Dc | Ab Ac "},
        {"a removes b on leaving", false, oEAct::RemoveNext, "Da Dc | Aa Ac "},
        {"a spawns d on leaving", false, oEAct::SpawnOne, "Da Db Dc | Aa Ab Ac Ad "},
        // d may be built where b stood: it is another spawnable.
        {"a removes b and spawns d on leaving", false, oEAct::RemoveNextAndSpawnOne, "Da Dc | Aa Ac Ad "},
        {"a destroys the spawner on leaving", false, oEAct::DestroySpawner, "Da | "},
        {"a removes itself on rejoining", true, oEAct::RemoveSelf, "Da Db Dc | Aa Ab Ac "},
        {"a spawns d on rejoining", true, oEAct::SpawnOne, "Da Db Dc | Aa Ab Ac "},
        {"a removes b and spawns d on rejoining", true, oEAct::RemoveNextAndSpawnOne, "Da Db Dc | Aa Ac "},
        {"a destroys the spawner on rejoining", true, oEAct::DestroySpawner, "Da Db Dc | Aa "},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oSLevelScene oScene;
        oCEntitySectorGo* pSector = oScene.Add<oCEntitySectorGo>("Sector");
        oCEntitySpawnerGo* pSpawner = oScene.AddSpawner("Spawner", "L:Sector");
        oScene.Start();
        pSector->Sc_SetEnabled();
        ASSERT_TRUE(pSpawner->Sc_IsSpawned());
        // The entity from the template is in the record too but writes nothing to the log, so the
        // expected strings hold just a, b, c and d.
        oCSceneLoggedSpawnable* pA = SpawnLogged(*pSpawner, "a");
        oCSceneLoggedSpawnable* pB = SpawnLogged(*pSpawner, "b");
        SpawnLogged(*pSpawner, "c");
        oCSceneLoggedSpawnable::s_sLog.clear();
        // pA and pB are copied into the closure, while pSpawner is captured by reference because
        // the last case sets it to null for the check after the switch.
        pA->m_fnOnce = [&, pA, pB] {
            switch (r.m_eAct)
            {
            case oEAct::RemoveSelf:
                pA->RemoveFromSpawner();
                break;
            case oEAct::RemoveNext:
                pB->RemoveFromSpawner();
                break;
            case oEAct::SpawnOne:
                SpawnLogged(*pSpawner, "d");
                break;
            case oEAct::RemoveNextAndSpawnOne:
                pB->RemoveFromSpawner();
                SpawnLogged(*pSpawner, "d");
                break;
            case oEAct::DestroySpawner:
                // The spawner is destroyed from inside its own suspend or resume walk. The walk
                // has to stop there: the log then shows a alone, with neither b nor c told.
                oScene.m_pLevel->m_oLevel.RemoveObject(pSpawner);
                oDestroySerializable(pSpawner);
                pSpawner = nullptr;
                break;
            }
        };
        if (r.m_bOnResume)
        {
            // Armed again after the first pass.
            std::function<void()> fnHook = std::move(pA->m_fnOnce);
            // The hook fires at the first D or A. For the cases about rejoining it is therefore
            // taken off a while the sector is disabled and put back just before the sector is
            // enabled.
            pA->m_fnOnce = nullptr;
            pSector->Sc_SetDisabled();
            pA->m_fnOnce = std::move(fnHook);
        }
        else
            pSector->Sc_SetDisabled();
        // Separates the two passes in the log, so an entry that turns up in the wrong pass fails
        // the comparison.
        oCSceneLoggedSpawnable::s_sLog += "| ";
        pSector->Sc_SetEnabled();
        EXPECT_EQ(r.m_pLog, oCSceneLoggedSpawnable::s_sLog);
        if (pSpawner != nullptr)
            EXPECT_FALSE(Suspended(*pSpawner));
    }
}

TEST(oCEntitySectorGo, SectorizationSwitch)
{
    struct oSCase
    {
        bool m_bSectorEnabled;
        bool m_bSectorizationOn;
        bool m_bEntity;
        bool m_bSuspended;
    };
    // With sectorization off, a disabled sector has no effect: the last row has a running entity
    // although the sector's flag is false. With it on, the flag counts, and the second row is
    // suspended.
    const oSCase aCases[] = {
        {true, true, true, false},
        {false, true, true, true},
        {true, false, true, false},
        {false, false, true, false},
    };
    for (const oSCase& r : aCases)
    {
        const int iCase = static_cast<int>(&r - aCases);
        oSLevelScene oScene;
        oCEntitySectorGo* pSector = oScene.Add<oCEntitySectorGo>("Sector");
        oCEntitySpawnerGo* pSpawner = oScene.AddSpawner("Spawner", "L:Sector");
        oScene.Start();
        // Enabled first in each row, so that the entity exists before the switch and the flag
        // change. The rows then differ in suspension alone, not in whether anything was spawned.
        pSector->SetEnabled(true);
        // The argument says whether to disable, so the row's "on" is negated. The request is made
        // under the name of the game, and the call below withdraws it under that same name.
        oScene.m_oContext.SetSectorizationDisabled(oCEntitySceneContext::oESectorizationRequest::Game,
                                                   !r.m_bSectorizationOn);
        pSector->SetEnabled(r.m_bSectorEnabled);
        EXPECT_EQ(pSpawner->Sc_IsSpawned(), r.m_bEntity) << iCase;
        EXPECT_EQ(Suspended(*pSpawner), r.m_bSuspended) << iCase;
        // Switching sectorization back on applies the sector's flag.
        oScene.m_oContext.SetSectorizationDisabled(oCEntitySceneContext::oESectorizationRequest::Game, false);
        // The flag set while sectorization was off was kept, not lost: the last row goes from
        // running to suspended as soon as sectorization is back on.
        EXPECT_EQ(Suspended(*pSpawner), !r.m_bSectorEnabled) << iCase;
    }
}

// A spawn run by a sector's switch calls the spawner's callbacks, which may
// change the sector's list: the first spawner's post-spawn callback (the
// list's head) acts. A spawner that left or went, or one built
// in a destroyed one's storage, is passed over; one that joined waits; a
// destroyed sector ends the switch. Each of the other spawners then reads
// 'S' (switched and spawned), '-' (not switched) or 'x' (destroyed).
TEST(oCEntitySectorGo, SwitchWhileSpawnersChange)
{
    enum class oEAct
    {
        None,
        RemoveNext,
        DestroyNext,
        RebuildNext,
        AddOne,
        DestroySector,
    };
    struct oSCase
    {
        const char* m_pName;
        oEAct m_eAct;
        const char* m_pSeen; // the second and third spawners of the list, then the one added
    };
    // Read "-S-" as: the second spawner wasn't switched, the third was, the added one wasn't. When
    // the sector itself goes, none of the three is switched, although the first spawner, whose
    // callback did it, has its entity.
    const oSCase aCases[] = {
        {"nothing", oEAct::None, "SS-"},
        {"the next leaves", oEAct::RemoveNext, "-S-"},
        {"the next is destroyed", oEAct::DestroyNext, "xS-"},
        {"the next is rebuilt in its storage", oEAct::RebuildNext, "-S-"},
        {"one joins", oEAct::AddOne, "SS-"},
        {"the sector is destroyed", oEAct::DestroySector, "---"},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oSLevelScene oScene;
        oCEntitySectorGo* pSector = oScene.Add<oCEntitySectorGo>("Sector");
        oScene.AddSpawner("A", "L:Sector");
        oScene.AddSpawner("B", "L:Sector");
        oScene.AddSpawner("C", "L:Sector");
        oCEntitySpawnerGo* pAdded = oScene.AddSpawner("D", nullptr, false);
        oScene.Start();
        // The order is read from the sector's list instead of being assumed from the order of the
        // AddSpawner calls, because the test depends on who is the head and who comes next.
        std::vector<oCEntitySpawnerGo*> vpList;
        for (oCEntitySpawnerGo* p : pSector->GetSpawners())
            vpList.push_back(p);
        ASSERT_EQ(vpList.size(), 3u);
        oCEntitySpawnerGo* pNext = vpList[1];
        bool bDestroyed = false;
        bool bRebuilt = false;
        bool bSectorGone = false;
        pAdded->SetSectorEnabled(false);
        const std::function<void()> fnAct = [&] {
            switch (r.m_eAct)
            {
            case oEAct::None: break;
            case oEAct::RemoveNext: pNext->ForgetSector(); break;
            case oEAct::DestroyNext:
                oScene.m_pLevel->m_oLevel.RemoveObject(pNext);
                oDestroySerializable(pNext);
                bDestroyed = true;
                break;
            // The new spawner stands at the old one's address, so comparing pointers can't tell
            // them apart. It is linked during the walk and must be treated as one that joined: not
            // switched in this pass.
            case oEAct::RebuildNext:
                oScene.m_pLevel->m_oLevel.RemoveObject(pNext);
                pNext->~oCEntitySpawnerGo();
                new (pNext) oCEntitySpawnerGo();
                pNext->SetSectorEnabled(false);
                pSector->LinkSpawner(pNext);
                bRebuilt = true;
                break;
            case oEAct::AddOne: pSector->LinkSpawner(pAdded); break;
            case oEAct::DestroySector:
                oScene.m_pLevel->m_oLevel.RemoveObject(pSector);
                oDestroySerializable(pSector);
                bSectorGone = true;
                break;
            }
        };
        // The callback carries a void pointer, so the const function object is cast to fit and
        // cast back to the same type inside. The function itself isn't changed.
        const oCEntitySpawnerGo::oSSpawnCallback oCallback{
            const_cast<std::function<void()>*>(&fnAct),
            [](void* a_pAct, oCEntitySpawnerGo&) { (*static_cast<std::function<void()>*>(a_pAct))(); }};
        // The removal after the switch passes the same oCallback value. It has to come off before
        // fnAct goes out of scope, as the spawner would otherwise keep a pointer to it.
        vpList[0]->AddPostSpawnCallback(oCallback);
        pSector->SetEnabled(true);
        vpList[0]->RemovePostSpawnCallback(oCallback);
        EXPECT_TRUE(vpList[0]->Sc_IsSpawned());
        std::string sSeen;
        // The test for 'x' comes first and decides by address and flag alone, so a destroyed
        // spawner isn't read. The spawned check follows the sector check, so 'S' needs both.
        for (oCEntitySpawnerGo* p : {vpList[1], vpList[2], pAdded})
            sSeen += p == pNext && bDestroyed ? 'x' : p->IsSectorEnabled() && p->Sc_IsSpawned() ? 'S' : '-';
        EXPECT_EQ(sSeen, r.m_pSeen);
        // After the sector was destroyed there is nothing left to ask or to unlink from. In the
        // other cases its flag is on, whatever its spawners did during the switch.
        if (!bSectorGone)
        {
            EXPECT_TRUE(pSector->IsEnabled());
            pSector->UnlinkSpawner(pAdded);
        }
        // The rebuilt spawner was not added to the level again, so unloading the level wouldn't
        // free it; the test unlinks and destroys it by hand.
        if (bRebuilt)
        {
            pSector->UnlinkSpawner(pNext);
            oDestroySerializable(pNext);
        }
    }
}

TEST(oCEntitySpawnerGo, SavedStateRestores)
{
    oSLevelScene oScene;
    oCEntitySpawnerGo* pSpawner = oScene.AddSpawner("Spawner");
    oCEntitySpawnerGo* pReset = oScene.AddSpawner("Reset", nullptr, false);
    pReset->m_bResetOnRestore = true;
    oScene.Start();
    const std::uint32_t uHash = oCHashId(oSStringRef("Cpnt")).GetHash();
    // The live record is changed before the save, so the state must show the run's value and not
    // the one the template started with.
    pSpawner->FindPersistentData(uHash)->m_bActivated = true;

    oCEntitySpawnerGoState oState;
    pSpawner->SaveState(&oState);
    EXPECT_TRUE(oState.m_bSpawned);
    ASSERT_EQ(oState.m_vpPersistentDatas.Count(), 1u);
    EXPECT_TRUE(oState.m_vpPersistentDatas[0]->m_bActivated);
    // A deep copy.
    oCEntitySpawnerGoState oCopy(oState);
    ASSERT_EQ(oCopy.m_vpPersistentDatas.Count(), 1u);
    EXPECT_NE(oCopy.m_vpPersistentDatas[0], oState.m_vpPersistentDatas[0]);

    pSpawner->Sc_Despawn();
    pSpawner->FindPersistentData(uHash)->m_bActivated = false;
    // The live side was moved the other way first, despawned and with the flag cleared, so both
    // expectations below can be met by the load alone. It loads the copy, which shows that the
    // copy is complete.
    pSpawner->LoadState(&oCopy);
    EXPECT_TRUE(pSpawner->Sc_IsSpawned());
    EXPECT_TRUE(pSpawner->FindPersistentData(uHash)->m_bActivated);

    // Fewer records than live: only the wish.
    oCEntitySpawnerGoState oEmpty;
    oEmpty.m_bSpawned = false;
    pSpawner->LoadState(&oEmpty);
    EXPECT_FALSE(pSpawner->Sc_IsSpawned());
    EXPECT_TRUE(pSpawner->FindPersistentData(uHash)->m_bActivated);

    // Reset on restore saves its flag alone and restarts afresh.
    pReset->Sc_Spawn();
    // Saved while spawned, yet the state holds no records. Loading it starts the spawner over from
    // its own settings, and since its start wish is off it ends up without an entity.
    oCEntitySpawnerGoState oResetState;
    pReset->SaveState(&oResetState);
    EXPECT_TRUE(oResetState.m_bResetOnRestore);
    EXPECT_EQ(oResetState.m_vpPersistentDatas.Count(), 0u);
    pReset->LoadState(&oResetState);
    EXPECT_FALSE(pReset->Sc_IsSpawned());
}

namespace
{
// The scene's saves: one slot of the engine's game-save class, kept in a
// folder of the test's own.
class oCFilterSavesContext : public oCSavesSceneContext
{
public:
    oIMetaClass* GetSlotClass() const override { return oCGameSave::GetStaticMetaClass(); }
};

// The components the spawner's entity has, of A1, B1 and Free.
std::string FilterCreated(const oCEntitySpawnerGo& a_rSpawner)
{
    const oCEntity* pEntity = a_rSpawner.GetEntity();
    if (pEntity == nullptr)
        return "<no entity>";
    std::string s;
    for (const char* p : {"A1", "B1", "Free"})
        if (pEntity->FindCpntByName(oCHashId(oSStringRef(p)).GetHash()) != nullptr)
            s += std::string(s.empty() ? "" : " ") + p;
    return s;
}
} // namespace

// A spawner's filter choices go into a slot through the saves context, its
// file and back: the entity the restored spawner makes has the components
// of the saved choice.
TEST(oCEntitySpawnerGo, FilterChoicesSurviveASaveSlotFile)
{
    oCFilesTestFolder oFolder;
    // The save system and the saves context are declared before the scene, so they are destroyed
    // after it and the scene doesn't outlast a context it may still use.
    oSSaveSystem oSystem;
    oSystem.SetSaveFolder(oCString(oFolder.Engine().c_str()));
    oCFilterSavesContext oSaves;
    oSaves.SetSaveSystem(&oSystem);

    oSLevelScene oScene;
    oScene.m_oScene.AddContext(&oSaves);
    // Declared after oScene, so its destructor runs first and takes the saves context out while
    // the scene still exists. Being an object, it also does so when an ASSERT leaves the test
    // early.
    struct oSDetach
    {
        ~oSDetach() { m_rScene.RemoveContext(&m_rSaves); }
        oCGameScene& m_rScene;
        oCSavesSceneContext& m_rSaves;
    } oDetach{oScene.m_oScene, oSaves};
    oCEntitySpawnerGo* pSpawner = oScene.Add<oCEntitySpawnerGo>("Spawner");
    auto* pFilter = oMetaNew<oCEntityCpntFilterSettings>();
    ASSERT_EQ(pSpawner->GetSettings().AddCpntSettings(pFilter), pFilter);
    pFilter->SetName(oCString("Filter"));
    pFilter->m_bPersistent = true;
    // Group G gets the items A and B, which pick the components A1 and B1. No item names Free, so
    // it is created whatever the choice and shows that the filter touches just what it lists.
    for (const char* pItem : {"A", "B"})
    {
        oCEntityCpntPicker oPicker;
        oPicker.SetSelectionText(oCString((std::string(pItem) + "1").c_str()));
        pFilter->AddItem(oCString("G"), oCString(pItem))->m_voCpnts.Add(oPicker);
    }
    for (const char* pName : {"A1", "B1", "Free"})
    {
        oCTestCpntSettings* pCpnt = oMetaNew<oCTestCpntSettings>();
        ASSERT_EQ(pSpawner->GetSettings().AddCpntSettings(pCpnt), pCpnt);
        pCpnt->SetName(oCString(pName));
    }
    // The level's own choice: G|A.
    auto* pInitial = oTCreateSerializable<oCEntityCpntFilterPersistentData>();
    // The record finds its component by name, so this has to match the name given to the filter
    // settings above.
    pInitial->m_oName.SetNameString(oSStringRef("Filter"));
    pInitial->AddChoice(oCString("G"), oCString("G|A"));
    pSpawner->GetInitialPersistentData().Add(pInitial);
    oCMonoStateStoreGo* pStore = oScene.Add<oCMonoStateStoreGo>("Store");
    // The entry names the spawner by level id and object name, so it stops matching if either
    // changes.
    pStore->AddEntry(oSStringRef("L:Spawner"));
    oScene.Start();
    ASSERT_EQ(FilterCreated(*pSpawner), "A1 Free");

    // The run chose G|B; the slot takes it into its file.
    const std::uint32_t uFilter = oCHashId(oSStringRef("Filter")).GetHash();
    auto* pLive = dynamic_cast<oCEntityCpntFilterPersistentData*>(pSpawner->FindPersistentData(uFilter));
    ASSERT_NE(pLive, nullptr);
    ASSERT_EQ(pLive->m_vpGroupData.Count(), 1u);
    // This changes the record alone; the entity that exists was already built with A1. The 7 is an
    // arbitrary mark that the test looks for again after the load.
    pLive->m_vpGroupData[0]->m_sItem = oCString("G|B");
    pLive->m_vpGroupData[0]->m_uChoiceData = 7;
    // The order matters: the slot first takes the live state, then the slot is written to its
    // file. The record of the slot tells whether the writing succeeded.
    ASSERT_TRUE(oSaves.SynchroniseSlot(0));
    ASSERT_TRUE(oSaves.SaveSlot(0));
    ASSERT_TRUE(oSaves.GetSlotRecord(0)->m_bOk);
    // A fresh spawn takes the level's choice again; the slot is read back
    // from its file and applied.
    pSpawner->Sc_Despawn();
    pSpawner->Sc_Spawn();
    // Proves that the respawn put the choice back to G|A. The B1 found at the end can thus come
    // from the slot alone and not from the edit above.
    ASSERT_EQ(FilterCreated(*pSpawner), "A1 Free");
    // With the slot emptied in memory, what is applied below has to come from the file.
    oSaves.GetSlot(0)->Clear();
    ASSERT_TRUE(oSaves.Request(oESaveTarget::Slot, oESaveRequestKind::Load, 0));
    ASSERT_TRUE(oSaves.GetSlotRecord(0)->m_bOk);
    // The states alone: the scene keeps its levels.
    ASSERT_TRUE(oSaves.GetSlot(0)->ApplyToGameScene(false));

    EXPECT_EQ(FilterCreated(*pSpawner), "B1 Free");
    // The record is looked up again because the old pointer dates from before the respawn and the
    // applied state.
    pLive = dynamic_cast<oCEntityCpntFilterPersistentData*>(pSpawner->FindPersistentData(uFilter));
    ASSERT_NE(pLive, nullptr);
    ASSERT_EQ(pLive->m_vpGroupData.Count(), 1u);
    const oCEntityCpntFilterGroupPersistentData* pChoice = pLive->m_vpGroupData[0];
    EXPECT_STREQ(pChoice->m_sGroup.GetText(), "G");
    EXPECT_STREQ(pChoice->m_sItem.GetText(), "G|B");
    EXPECT_EQ(pChoice->m_eChoice, oEEntityCpntFilterChoice_Item);
    EXPECT_EQ(pChoice->m_uChoiceData, 7u);
    // The group record must point to the live record that now holds it, not to the one it was read
    // or copied from.
    EXPECT_EQ(pChoice->m_pOwner, pLive);
}

TEST(oCEntitySpawnerGo, InitialRecordsOverrideOrStayExtra)
{
    oSLevelScene oScene;
    oCEntitySpawnerGo* pSpawner = oScene.AddSpawner("Spawner");
    auto* pOverride = oTCreateSerializable<oCEntityCpntPersistentData>();
    pOverride->m_oName.SetNameString(oSStringRef("Cpnt"));
    pOverride->m_bActivated = true;
    auto* pExtra = oTCreateSerializable<oCEntityCpntPersistentData>();
    pExtra->m_oName.SetNameString(oSStringRef("Gone"));
    pSpawner->GetInitialPersistentData().Add(pOverride);
    pSpawner->GetInitialPersistentData().Add(pExtra);
    oScene.Start();
    // One record for the component, overridden by the initial one of the same name, plus the
    // "Gone" record. That one matches no component but is kept, giving 2, not 1 or 3.
    ASSERT_EQ(pSpawner->GetLivePersistentData().Count(), 2u);
    EXPECT_TRUE(pSpawner->FindPersistentData(oCHashId(oSStringRef("Cpnt")).GetHash())->m_bActivated);
    oCTVector<std::uint32_t> vIds;
    pSpawner->ListPersistentDataIds(vIds);
    EXPECT_EQ(vIds.Count(), 2u);
    // An id that no record has leaves the output as it was, so a caller can preset a fallback. The
    // preset text makes that visible.
    oSStringRef oName("untouched");
    pSpawner->GetPersistentDataName(12345u, oName);
    EXPECT_EQ(std::string(oName.m_pText, oName.Length()), "untouched");
}

TEST(oCEntitySpawnerGo, ReadsEveryStoredVersion)
{
    oCEntitySpawnerGo oOut;
    oOut.m_bFlagB = true;
    oOut.m_v3Scale = oCVec3(2.0f, 3.0f, 4.0f);
    oOut.m_bUniformScale = true;
    oOut.m_bFlagC = true;
    oOut.m_bSpawnAtStart = false;
    oCTapeSerializer oWriter;
    ASSERT_TRUE(oOut.Serialize(oWriter));
    const std::vector<oCTapeSerializer::oSItem> vFull = oWriter.m_vTape;
    // 1.0 ends before the scale, 1.1 before uniform scale, 1.2 before flag C.
    const std::size_t aDropped[] = {5, 2, 1, 0};
    // The newer values stand at the end of the tape, so cutting the end gives the older forms.
    // Minor 0 lacks three scale numbers, uniform scale and flag C, which is 5 items; minor 1 lacks
    // the last 2, minor 2 the last 1, minor 3 none.
    for (std::uint16_t uMinor = 0; uMinor <= 3; ++uMinor)
    {
        oCSpawnerTape oIn(uMinor);
        oIn.m_vTape.assign(vFull.begin(), vFull.end() - static_cast<std::ptrdiff_t>(aDropped[uMinor]));
        oIn.StartReading();
        oCEntitySpawnerGo oBack;
        ASSERT_TRUE(oBack.Serialize(oIn)) << uMinor << " at " << oIn.m_uPosition << " of " << oIn.m_vTape.size();
        // Success isn't enough: the reader must also have consumed the whole tape, or it would
        // have taken one version's layout for another's.
        EXPECT_EQ(oIn.m_uPosition, oIn.m_vTape.size()) << uMinor;
        EXPECT_TRUE(oBack.m_bFlagB) << uMinor;
        EXPECT_FALSE(oBack.m_bSpawnAtStart) << uMinor;
        // A value the stored version doesn't have keeps its default: for minor 0 the scale reads
        // 1, not the 2 that was written.
        EXPECT_EQ(oBack.m_v3Scale.m_fX, uMinor >= 1 ? 2.0f : 1.0f) << uMinor;
        EXPECT_EQ(oBack.m_bUniformScale, uMinor >= 2) << uMinor;
        EXPECT_EQ(oBack.m_bFlagC, uMinor >= 3) << uMinor;
        // One value short fails.
        oCSpawnerTape oShort(uMinor);
        oShort.m_vTape.assign(oIn.m_vTape.begin(), oIn.m_vTape.end() - 1);
        oShort.StartReading();
        oCEntitySpawnerGo oCut;
        EXPECT_FALSE(oCut.Serialize(oShort)) << uMinor;
    }
}

TEST(oCEntitySectorGo, AreaStoredFormAndBounds)
{
    struct oSCase
    {
        std::int32_t m_iKind;
        bool m_bReads;
    };
    for (const oSCase& r : {oSCase{0, true}, oSCase{1, true}, oSCase{2, true}, oSCase{3, true}, oSCase{4, true},
                            oSCase{5, false}, oSCase{-1, false}})
    {
        // Writing doesn't refuse a kind out of range, so the tape can carry 5 or -1. The reading
        // call is the one that has to reject them; 0 to 4 pass.
        oSVolumeShape oShape;
        oShape.m_iKind = r.m_iKind;
        oCTapeSerializer oTape;
        oSerializeVolumeShape(oTape, oShape);
        oTape.StartReading();
        oSVolumeShape oBack;
        EXPECT_EQ(oSerializeVolumeShape(oTape, oBack), r.m_bReads) << r.m_iKind;
    }
    // A degenerate area gives the unit box about the position.
    oCEntitySectorGo oSector;
    // One half extent of 0 makes the whole area degenerate, so the y extent of 1 isn't used
    // either. The box reaches 0.5 to each side: x starts at 10 - 0.5 = 9.5 and y ends at 0 + 0.5 =
    // 0.5 instead of 1.
    oSector.SetPosition(oCVec3(10.0f, 0.0f, 0.0f));
    oSector.m_oArea.m_v3BoxHalfExtents = oCVec3(0.0f, 1.0f, 1.0f);
    oCBox3 oBounds;
    oSector.GetBounds(oBounds);
    EXPECT_FLOAT_EQ(oBounds.m_v3Min.m_fX, 9.5f);
    EXPECT_FLOAT_EQ(oBounds.m_v3Max.m_fY, 0.5f);
}

// The faults of the lists: a sector that goes clears its spawners' links;
// an unregistered sector changes only its flag; a spawner whose sector
// pointer names another sector leaves the old list first.
TEST(oCEntitySectorGo, ListFaults)
{
    {
        oSLevelScene oScene;
        oScene.Add<oCEntitySectorGo>("Sector")->SetEnabled(true);
        oCEntitySpawnerGo* pSpawner = oScene.AddSpawner("Spawner", "L:Sector");
        oScene.Start();
        auto* pSector = static_cast<oCEntitySectorGo*>(pSpawner->GetSectorPointer().GetTarget());
        ASSERT_NE(pSector, nullptr);
        // Out of the level (unregistered, its spawner still listed), then
        // destroyed: the spawner's later unregistration must not reach it.
        oScene.m_pLevel->m_oLevel.RemoveObject(pSector);
        // Leaving the level doesn't take the sector off its spawner; destroying it does. The
        // destructor has to clear both the list link and the target of the spawner's pointer,
        // since the spawner outlives the sector here.
        ASSERT_EQ(pSpawner->GetListSector(), pSector);
        oDestroySerializable(pSector);
        EXPECT_EQ(pSpawner->GetListSector(), nullptr);
        EXPECT_EQ(pSpawner->GetSectorPointer().GetTarget(), nullptr);
    }
    {
        // Neither object is in a scene. The sector is linked and its flag changes, but the spawner
        // isn't told, so its own flag stays false.
        oCEntitySectorGo oSector;
        oCEntitySpawnerGo oSpawner;
        oSector.LinkSpawner(&oSpawner);
        oSpawner.SetSectorEnabled(false);
        oSector.SetEnabled(true);
        EXPECT_TRUE(oSector.IsEnabled());
        EXPECT_FALSE(oSpawner.IsSectorEnabled());
        // oSpawner was declared last and is destroyed first, so it is taken out of the sector's
        // list before that happens.
        oSector.UnlinkSpawner(&oSpawner);
    }
    {
        oSLevelScene oScene;
        oCEntitySectorGo* pA = oScene.Add<oCEntitySectorGo>("A");
        oCEntitySectorGo* pB = oScene.Add<oCEntitySectorGo>("B");
        oCEntitySpawnerGo* pSpawner = oScene.AddSpawner("Spawner", "scene:A");
        oScene.Start();
        ASSERT_EQ(pA->GetSectorObjectCount(), 1u);
        pSpawner->GetSectorPointer().SetPath(oSStringRef("scene:B"));
        // The path was changed after registration, so the step that looks up the sector is run
        // again by hand. The spawner has to leave A's list on the way into B's: the counts go from
        // 1 and 0 to 0 and 1.
        pSpawner->OnPostGameRegister();
        EXPECT_EQ(pA->GetSectorObjectCount(), 0u);
        EXPECT_EQ(pB->GetSectorObjectCount(), 1u);
        EXPECT_EQ(pSpawner->GetListSector(), pB);
    }
}

TEST(oCEntitySettingsGoPtr, PathsLinksAndEquality)
{
    struct oSCase
    {
        const char* m_pPath;
        bool m_bSet;
    };
    // A prefix alone doesn't count as set, as "level:" names no object. A name does, with or
    // without a prefix.
    for (const oSCase& r : {oSCase{"", false}, oSCase{"level:", false}, oSCase{"level:T", true}, oSCase{"T", true}})
    {
        oCEntitySettingsGoPtr oPtr;
        oPtr.SetPath(oSStringRef(r.m_pPath));
        EXPECT_EQ(oPtr.IsSet(), r.m_bSet) << r.m_pPath;
    }

    oSLevelScene oScene;
    oCEntitySettingsGo* pTemplate = oScene.Add<oCEntitySettingsGo>("T");
    oCEntitySpawnerGo* pOwner = oScene.AddSpawner("Owner");
    oScene.Start();

    // From a game object: its level's name, or the default prefix (empty
    // while the game sets none) for a level without one.
    oCEntitySettingsGoPtr oA(pTemplate);
    EXPECT_EQ(std::string(oA.GetPointer().GetPath().GetText()), "L:T");
    // Takes the level's name away for a moment, so the pointer built next has no level to name.
    // The name is put back after it, because the path "L:T" below has to resolve.
    oScene.m_pLevel->m_oIdentifier.UiSetShortId(oCString(""));
    oCEntitySettingsGoPtr oUnnamed(pTemplate);
    EXPECT_EQ(std::string(oUnnamed.GetPointer().GetPath().GetText()), std::string(oIGoPtr::GetDefaultPrefix().GetText()) + "T");
    oScene.m_pLevel->m_oIdentifier.UiSetShortId(oCString("L"));

    oCEntitySettingsGoPtr oB;
    // The owner is the game object on whose behalf the path is resolved, so both pointers get it
    // before Resolve.
    oA.SetOwnerGo(pOwner);
    oB.SetOwnerGo(pOwner);
    oB.SetPath(oSStringRef("L:T"));
    // Same path, not resolved: never equal.
    EXPECT_FALSE(oA == oB);
    // Equality needs both sides resolved and the same target. That is why unresolving just one of
    // them below makes the two unequal again, although their paths still match.
    EXPECT_TRUE(oA.Resolve());
    EXPECT_TRUE(oB.Resolve());
    EXPECT_TRUE(oA == oB);
    EXPECT_EQ(oA.GetSettings(), &pTemplate->GetSettings());
    // Nothing new to find: no change.
    EXPECT_FALSE(oA.Refresh());
    oB.Unresolve();
    EXPECT_FALSE(oA == oB);
    oA.Clear();
    EXPECT_FALSE(oA.IsSet());
    EXPECT_FALSE(oA.IsLinked());
}

TEST(oCSpawnerGoEntityRetriever, FollowsItsSpawnerAcrossRespawns)
{
    oSLevelScene oScene;
    oCEntitySpawnerGo* pSpawner = oScene.AddSpawner("Spawner");
    oCEntitySpawnerGo* pHolder = oScene.AddSpawner("Holder", nullptr, false);
    oScene.Start();

    oCEntityRetrieverSelector oSelector;
    oSelector.SetRelayTarget(pHolder);
    // Resolving installs a spawner retriever, which finds nothing yet.
    oSelector.Resolve(7);
    ASSERT_NE(oSelector.GetRetriever(), nullptr);
    EXPECT_EQ(oSelector.Retrieve(), nullptr);
    oSCheckReport oReport;
    oSelector.CheckData(0, oReport, pHolder);
    EXPECT_TRUE(oReport.HasEntriesFrom(0));
    // Released before the path changes, so the next Resolve looks the spawner up again instead of
    // working with the earlier result.
    oSelector.Unresolve();

    // The static cast relies on the Resolve above having installed a retriever of exactly this
    // class.
    auto* pRetriever = static_cast<oCSpawnerGoEntityRetriever*>(oSelector.GetRetriever());
    pRetriever->m_pSpawner.SetPath(oSStringRef("L:Spawner"));
    oSelector.Resolve(7);
    EXPECT_EQ(pRetriever->GetContext(), 7u);
    EXPECT_EQ(oSelector.Retrieve(), pSpawner->GetEntity());
    oCString sLabel;
    oSelector.AppendLabel(sLabel);
    EXPECT_EQ(std::string(sLabel.GetText()), "Spawner");

    // The answer follows despawns and new spawns without a new resolve.
    struct oSStep
    {
        bool m_bSpawn;
        bool m_bEntity;
    };
    // Starts with a despawn because the entity is still alive from the start of the scene. The
    // pair is run twice, so the second spawn gives an entity that didn't exist at the last
    // Resolve.
    for (const oSStep& r : {oSStep{false, false}, oSStep{true, true}, oSStep{false, false}, oSStep{true, true}})
    {
        if (r.m_bSpawn)
            pSpawner->Sc_Spawn();
        else
            pSpawner->Sc_Despawn();
        EXPECT_EQ(oSelector.Retrieve() != nullptr, r.m_bEntity);
        EXPECT_EQ(oSelector.Retrieve(), pSpawner->GetEntity());
    }

    // A copy has its own retriever; either goes on its own.
    auto* pCopy = new oCEntityRetrieverSelector(oSelector);
    ASSERT_NE(pCopy->GetRetriever(), nullptr);
    EXPECT_NE(pCopy->GetRetriever(), oSelector.GetRetriever());
    // The copy is resolved by itself, here with context 0. Releasing and deleting it must leave
    // the original's link in place, which the Retrieve after the delete checks.
    pCopy->Resolve(0);
    EXPECT_EQ(pCopy->Retrieve(), pSpawner->GetEntity());
    pCopy->Unresolve();
    delete pCopy;
    EXPECT_EQ(oSelector.Retrieve(), pSpawner->GetEntity());
    oSelector.Unresolve();
    EXPECT_EQ(oSelector.Retrieve(), nullptr);
}

TEST(oCEntityRetrieverSelector, StoredRetrieverMustBeARetriever)
{
    oCEntityRetrieverSelector oOut;
    auto* pRetriever = oTCreateSerializable<oCSpawnerGoEntityRetriever>();
    pRetriever->m_pSpawner.SetPath(oSStringRef("L:Spawner"));
    oOut.SetRetriever(pRetriever);
    oCMemoryTextStream oText;
    oCTextSaver oSaver;
    ASSERT_TRUE(oSaver.WriteHeader(oText) && oSaver.Process(&oOut, "Object"));
    const std::string sSaved(oText.Text.GetText(), oText.Text.Length());
    // Mirrors the saving above: header first, then the object under the same name "Object". The
    // result is false if either step fails.
    auto Load = [](const std::string& a_rs, oCEntityRetrieverSelector& a_rInto) {
        oCMemoryTextStream oIn;
        oIn.Text.Assign(oSStringRef(a_rs.c_str(), static_cast<std::uint32_t>(a_rs.size()), false, true));
        oCTextLoader oLoader;
        return oLoader.ReadHeader(oIn) && oLoader.Process(&a_rInto, "Object");
    };
    oCEntityRetrieverSelector oBack;
    ASSERT_TRUE(Load(sSaved, oBack)) << sSaved;
    ASSERT_NE(oBack.GetRetriever(), nullptr);
    EXPECT_EQ(std::string(static_cast<oCSpawnerGoEntityRetriever*>(oBack.GetRetriever())->m_pSpawner.GetPath().GetText()),
              "L:Spawner");
    // The same stored form naming another class that stores a path alone.
    std::string sForeign = sSaved;
    // The saved text names a class as its name followed by its id in brackets. Both are replaced,
    // so the text names the other class consistently and the refusal can't come from a name and id
    // that disagree.
    const std::string sName = "oCSpawnerGoEntityRetriever[" + std::to_string(oCSpawnerGoEntityRetriever::ClassId) + "]";
    const std::size_t uAt = sForeign.find(sName);
    // Must hold before the replacement, since replace throws for a position of npos.
    ASSERT_NE(uAt, std::string::npos) << sSaved;
    sForeign.replace(uAt, sName.size(),
                     "oCEntitySettingsGoPtr[" + std::to_string(oCEntitySettingsGoPtr::ClassId) + "]");
    oCEntityRetrieverSelector oForeign;
    EXPECT_FALSE(Load(sForeign, oForeign));
    // The refused object isn't kept: the selector ends up without a retriever instead of holding
    // one of the wrong class.
    EXPECT_EQ(oForeign.GetRetriever(), nullptr);
}

namespace
{
// "<receiver>:<event>" for every event heard.
std::vector<std::string>& HeardEvents()
{
    static std::vector<std::string> s_v;
    return s_v;
}
// The receiver's pointer is the text of its name, so a test that registers with this function has
// to pass a zero-terminated string.
void Hear(void* a_pWho, const oCGameNamedEvent& a_rEvent)
{
    HeardEvents().push_back(std::string(static_cast<const char*>(a_pWho)) + ":" + a_rEvent.GetName().GetText());
}
} // namespace

TEST(oIEntityEventTarget, EachKindReachesItsReceivers)
{
    oSLevelScene oScene;
    oCEntitySpawnerGo* pSender = oScene.AddSpawner("Sender");
    oCEntitySpawnerGo* pOther = oScene.AddSpawner("Other");
    oScene.Start();
    oCEntity* pEntity = pSender->GetEntity();
    oCEntity* pParent = pOther->GetEntity();
    ASSERT_NE(pEntity, nullptr);
    ASSERT_NE(pParent, nullptr);
    // The arrays serve as the receivers' names and, by address, as their identities; removing the
    // scene listener at the end passes the same address again. Being static, they outlast the
    // scene.
    static const char s_szScene[] = "scene";
    static const char s_szSender[] = "sender";
    static const char s_szOther[] = "other";
    oScene.m_oContext.AddNamedEventListener(const_cast<char*>(s_szScene), &Hear);
    pEntity->AddNamedEventReceiver(const_cast<char*>(s_szSender), &Hear);
    pParent->AddNamedEventReceiver(const_cast<char*>(s_szOther), &Hear);

    oCEntityEventTargetRetrievedEntitySettings oRetrieved;
    // The settings need an owner before ResolveRefs, so that the path "L:Other" is looked up on
    // behalf of an object in the scene. The sender's first component settings serve as that owner.
    oRetrieved.SetOwner(pSender->GetSettings().GetCpntSettings()[0]);
    oRetrieved.m_oEntityRetriever.SetRetriever(oTCreateSerializable<oCSpawnerGoEntityRetriever>());
    static_cast<oCSpawnerGoEntityRetriever*>(oRetrieved.m_oEntityRetriever.GetRetriever())
        ->m_pSpawner.SetPath(oSStringRef("L:Other"));
    oRetrieved.ResolveRefs();

    struct oSCase
    {
        oIEntityEventTargetSettings* m_pSettings;
        bool m_bParent;
        bool m_bOtherSpawned;
        std::vector<std::string> m_vsHeard;
    };
    oCEntityEventTargetSceneSettings oScene_;
    oCEntityEventTargetEntitySettings oEntity_;
    oCEntityEventTargetOwnerSettings oOwner_;
    // The owner target reaches the parent entity, and without a parent nothing is heard. The
    // retrieved target follows the spawner, so after Other is despawned it sends to nobody. That
    // row comes last because the ones before it need Other alive.
    const oSCase aCases[] = {
        {&oScene_, false, true, {"scene:Go"}},
        {&oEntity_, false, true, {"sender:Go"}},
        {&oOwner_, true, true, {"other:Go"}},
        {&oOwner_, false, true, {}},
        {&oRetrieved, false, true, {"other:Go"}},
        {&oRetrieved, false, false, {}},
    };
    for (const oSCase& r : aCases)
    {
        const int iCase = static_cast<int>(&r - aCases);
        if (r.m_bOtherSpawned && !pOther->Sc_IsSpawned())
        {
            // A new entity starts without the receiver of the one before, so a row that needs
            // Other again after a despawn has to register it anew and refresh pParent.
            pOther->Sc_Spawn();
            pParent = pOther->GetEntity();
            pParent->AddNamedEventReceiver(const_cast<char*>(s_szOther), &Hear);
        }
        else if (!r.m_bOtherSpawned)
            pOther->Sc_Despawn();
        // After a despawn pParent refers to an entity that is gone, so a row with Other despawned
        // must not ask for a parent.
        pEntity->SetParentEntity(r.m_bParent ? pParent : nullptr);
        oIMetaClass* pClass = r.m_pSettings->GetTargetMetaClass();
        // The settings name the class of their target, so the instance is made through that meta
        // class and also given back through it below, in two steps: Destruct ends the object, Free
        // returns its memory.
        auto* pTarget = static_cast<oIEntityEventTarget*>(pClass->CreateInstance());
        ASSERT_NE(pTarget, nullptr) << iCase;
        pTarget->Bind(pEntity, r.m_pSettings);
        HeardEvents().clear();
        const oCGameNamedEvent oEvent(oCString("Go"));
        pTarget->Send(oEvent);
        EXPECT_EQ(HeardEvents(), r.m_vsHeard) << iCase;
        // The caller keeps its event.
        EXPECT_EQ(std::string(oEvent.GetName().GetText()), "Go") << iCase;
        pTarget->Unbind();
        EXPECT_EQ(pTarget->GetEntity(), nullptr) << iCase;
        pClass->Destruct(pTarget);
        pClass->Free(pTarget);
    }
    // The links between the objects are undone while the scene still runs: the parent, the
    // resolved references and the listener on the context.
    pEntity->SetParentEntity(nullptr);
    oRetrieved.ReleaseRefs();
    oScene.m_oContext.RemoveNamedEventListener(const_cast<char*>(s_szScene), &Hear);
}

TEST(oCEntityEventTargetRetrievedEntitySettings, TheRetrieverIsAReflectedMember)
{
    oIMetaClass* pClass = oCEntityEventTargetRetrievedEntitySettings::GetStaticMetaClass();
    oIMetaAttribute* pMember =
        pClass->FindAttributeById(oCEntityEventTargetRetrievedEntitySettings::TargetMemberId, false);
    ASSERT_NE(pMember, nullptr);
    EXPECT_EQ(pMember->GetValueType(), oCEntityRetrieverSelector::GetStaticMetaClass());
    oCEntityEventTargetRetrievedEntitySettings oSettings;
    // Index 0 because the member is a single value. The address must be that of the real field, so
    // that what is written through reflection lands in the settings.
    EXPECT_EQ(pMember->GetElementAddress(&oSettings, 0), static_cast<void*>(&oSettings.m_oEntityRetriever));
    EXPECT_STREQ(pMember->GetName().GetText(), "m_oEntityRetriever");
}

// A persistent ranged random keeps its seed in the spawner's record: a save
// slot's file carries it, and the entity spawned after the slot is applied
// draws from it again.
TEST(oCEntitySpawnerGo, ARandomSeedSurvivesASaveSlotFile)
{
    oCFilesTestFolder oFolder;
    oSSaveSystem oSystem;
    oSystem.SetSaveFolder(oCString(oFolder.Engine().c_str()));
    oCFilterSavesContext oSaves;
    oSaves.SetSaveSystem(&oSystem);

    oSLevelScene oScene;
    oScene.m_oScene.AddContext(&oSaves);
    struct oSDetach
    {
        ~oSDetach() { m_rScene.RemoveContext(&m_rSaves); }
        oCGameScene& m_rScene;
        oCSavesSceneContext& m_rSaves;
    } oDetach{oScene.m_oScene, oSaves};
    oCEntitySpawnerGo* pSpawner = oScene.Add<oCEntitySpawnerGo>("Spawner");
    auto* pRoll = oMetaNew<oCEntityCpntRangedRandomSettings>();
    ASSERT_EQ(pSpawner->GetSettings().AddCpntSettings(pRoll), pRoll);
    pRoll->SetName(oCString("Roll"));
    pRoll->m_bPersistent = true;
    pRoll->m_eValueType = oEEntityRandomValueType_Int;
    // The range 0 to 30000 includes both ends, so it holds 30001 values; the expected draw below
    // divides by that number.
    pRoll->m_oIntMin.m_oDefaultValue.SetInt(0);
    pRoll->m_oIntMax.m_oDefaultValue.SetInt(30000);
    oCMonoStateStoreGo* pStore = oScene.Add<oCMonoStateStoreGo>("Store");
    pStore->AddEntry(oSStringRef("L:Spawner"));
    oScene.Start();
    auto Rolled = [pSpawner]() {
        const oCEntity* pEntity = pSpawner->GetEntity();
        const auto* pCpnt = pEntity == nullptr ? nullptr
                                               : static_cast<const oCEntityCpntRangedRandom*>(
                                                     pEntity->FindCpntByName(oCHashId(oSStringRef("Roll")).GetHash()));
        // -1 lies outside the range, so a missing entity or component can't pass for a draw.
        return pCpnt == nullptr ? -1 : pCpnt->GetValue().AsInt();
    };
    const std::uint32_t uRoll = oCHashId(oSStringRef("Roll")).GetHash();
    auto* pLive = dynamic_cast<oCEntityCpntRangedRandomPersistentData*>(pSpawner->FindPersistentData(uRoll));
    ASSERT_NE(pLive, nullptr);
    // The draw made when links were resolved, from the seed.
    const auto Expected = [](std::uint32_t a_uSeed) {
        // Two steps of the generator in 32-bit arithmetic that wraps round; the result is bits 16
        // to 30 of the second state, modulo the size of the range. Seed 0 gives 2531011, then
        // 505908858; shifted by 16 that is 7719, which is below 30001 and stays 7719. A raw 32767
        // would become 2766.
        std::uint32_t uState = a_uSeed * 214013u + 2531011u;
        uState = uState * 214013u + 2531011u;
        return std::int32_t((uState >> 16) & 0x7FFF) % 30001;
    };
    // Checks the formula against a draw from the spawner's own seed first, so a mismatch further
    // down points to the saved seed and not to the arithmetic.
    ASSERT_EQ(Rolled(), Expected(pLive->m_uRandomSeed));
    // Just the record changes; the living entity keeps the value it has drawn. The new seed shows
    // in a value once an entity is spawned from the applied slot.
    pLive->m_uRandomSeed = 0x5EED;
    ASSERT_TRUE(oSaves.SynchroniseSlot(0));
    ASSERT_TRUE(oSaves.SaveSlot(0));
    ASSERT_TRUE(oSaves.GetSlotRecord(0)->m_bOk);
    // A fresh spawn draws a new seed; the slot's is read back from its file
    // and applied.
    pSpawner->Sc_Despawn();
    pSpawner->Sc_Spawn();
    pLive = dynamic_cast<oCEntityCpntRangedRandomPersistentData*>(pSpawner->FindPersistentData(uRoll));
    ASSERT_NE(pLive, nullptr);
    // The respawned entity agrees with the seed its record holds now, so the state before the load
    // is consistent and owes nothing to the slot.
    ASSERT_EQ(Rolled(), Expected(pLive->m_uRandomSeed));
    oSaves.GetSlot(0)->Clear();
    ASSERT_TRUE(oSaves.Request(oESaveTarget::Slot, oESaveRequestKind::Load, 0));
    ASSERT_TRUE(oSaves.GetSlotRecord(0)->m_bOk);
    ASSERT_TRUE(oSaves.GetSlot(0)->ApplyToGameScene(false));
    pLive = dynamic_cast<oCEntityCpntRangedRandomPersistentData*>(pSpawner->FindPersistentData(uRoll));
    ASSERT_NE(pLive, nullptr);
    EXPECT_EQ(pLive->m_uRandomSeed, 0x5EEDu);
    EXPECT_EQ(Rolled(), Expected(0x5EED)) << "the entity applied from the slot";
}

// The pre- and post-spawn callbacks while the first one removes the next,
// removes and frees it, adds one, takes the next out and adds it again, or
// destroys the spawner: a callback removed before its turn is not called,
// one added (or added again) is called from the next spawn on, and a
// destroyed spawner ends the spawn, nothing of it touched (an entity made
// for it goes too). A spawner that spawns at start spawns from within the
// restart a script spawn begins with: the callbacks run there.
TEST(oCEntitySpawnerGo, SpawnCallbacksMayRemoveAddOrDestroyTheSpawner)
{
    // The shared walk cases cover removing and adding; the case added here destroys the spawner,
    // so just A is heard and the walk ends with it.
    std::vector<oSListenerWalkCase> vCases(std::begin(g_aListenerWalkCases), std::end(g_aListenerWalkCases));
    vCases.push_back({"A destroys the spawner", oEListenerAct::Custom, "A"});
    for (const bool bAtStart : {false, true})
        for (const bool bPre : {true, false})
            for (const oSListenerWalkCase& r : vCases)
            {
                SCOPED_TRACE(std::string(bAtStart ? "spawns at start, " : "") +
                             (bPre ? "pre-spawn: " : "post-spawn: ") + r.m_pName);
                oSLevelScene oScene;
                oCEntitySpawnerGo* pSpawner = oScene.AddSpawner("Spawner", nullptr, bAtStart);
                oScene.Start();
                // Builds an equal callback for the same cell on each call, with the cell's address
                // and one and the same function. Removing can therefore pass a freshly built value
                // and still match the one added.
                const auto fnCallback = [](oSListenerCell& a_rCell) {
                    return oCEntitySpawnerGo::oSSpawnCallback{&a_rCell, [](void* a_p, oCEntitySpawnerGo&) {
                                                                  static_cast<oSListenerCell*>(a_p)->Heard();
                                                              }};
                };
                const std::function<void(oSListenerCell&)> fnAdd = [&](oSListenerCell& a_rCell) {
                    if (bPre)
                        pSpawner->AddPreSpawnCallback(fnCallback(a_rCell));
                    else
                        pSpawner->AddPostSpawnCallback(fnCallback(a_rCell));
                };
                const std::function<void(oSListenerCell&)> fnRemove = [&](oSListenerCell& a_rCell) {
                    if (bPre)
                        pSpawner->RemovePreSpawnCallback(fnCallback(a_rCell));
                    else
                        pSpawner->RemovePostSpawnCallback(fnCallback(a_rCell));
                };
                const oCLifeGuard oSpawnerAlive(pSpawner->GetObjectLife());
                int iSpawns = 0;
                const auto fnSpawn = [&] {
                    // Sc_Spawn does nothing while the wish is set, so the spawner is despawned
                    // first. The first round skips this if nothing was spawned at start. The
                    // counter stands on the left of the condition so that it is raised in each
                    // round.
                    if (iSpawns++ != 0 || bAtStart)
                        pSpawner->Sc_Despawn();
                    pSpawner->Sc_Spawn();
                    // The callback may have destroyed the spawner inside Sc_Spawn. The guard is
                    // asked before pSpawner is used again, and false tells the runner that the
                    // spawner is gone.
                    if (!oSpawnerAlive.IsAlive())
                        return false;
                    EXPECT_NE(pSpawner->GetEntity(), nullptr);
                    return true;
                };
                const std::function<void()> fnDestroySpawner = [&] {
                    oScene.m_pLevel->m_oLevel.RemoveObject(pSpawner);
                    oDestroySerializable(pSpawner);
                };
                // The runner drives the case through these four functions and returns the names it
                // heard. fnDestroySpawner serves the Custom case; the others use fnAdd and
                // fnRemove on the list that bPre selects.
                EXPECT_EQ(oRunListenerWalkCase(r.m_eAct, fnAdd, fnRemove, fnSpawn, fnDestroySpawner), r.m_pHeard);
            }
}
