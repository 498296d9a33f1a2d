#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Game/Saves/oCGameSave.h"
#include "Engine/Game/Saves/oCSavesSceneContext.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/States/oCMultiStateStoreGo.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/LevelTestObjects.h"
#include "Common/Files/oObjectLoadSave.h"
#include "SaveTestObjects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// A game's slot class.
class oCSaveTestSlot : public oCGameSave
{
    oMETA_CLASS_DECLARE(oCSaveTestSlot);

public:
    static constexpr std::uint32_t ClassId = 0x7E5A0302;
    oMETA_CLASS_VIRTUALS()
    // Run once after the next apply, as a handler of the apply would: it may
    // end the slot, so nothing of it is touched after.
    static inline std::function<void()> s_fnAfterApply;
    bool ApplyToGameScene(bool a_bReloadLevels) override
    {
        const bool bResult = oCGameSave::ApplyToGameScene(a_bReloadLevels);
        if (auto fn = std::exchange(s_fnAfterApply, nullptr))
            fn();
        return bResult;
    }
};

// A game's context: a profile and settings of the test data class and three
// slots "GameSlot_<i>".
class oCSaveTestContext : public oCSavesSceneContext
{
public:
    oIMetaClass* GetProfileClass() const override { return oCSaveTestData::GetStaticMetaClass(); }
    oIMetaClass* GetSettingsClass() const override { return oCSaveTestData::GetStaticMetaClass(); }
    oIMetaClass* GetSlotClass() const override { return oCSaveTestSlot::GetStaticMetaClass(); }
    uint32_t GetSlotCount() const override { return 3; }
    oCString GetSlotName(uint32_t a_uIndex) const override
    {
        return oCString(("GameSlot_" + std::to_string(a_uIndex)).c_str());
    }
};

oMETA_CLASS_DEFINE_CONCRETE(oCSaveTestSlot, oCSaveTestSlot::ClassId, oCGameSave, oEMetaRoute::Virtual)

namespace
{
// "<kind> <target> <slot>" of each request a listener saw, with "=1" or
// "=0" for the end of one.
struct oSRequestLog
{
    std::vector<std::string> m_vs;
    std::function<void(const oSSaveRequest&)> m_fnOnStart;

    static std::string Describe(const oSSaveRequest& a_rRequest)
    {
        return std::string(oGetSaveRequestKindName(a_rRequest.m_eKind)) + " " + oGetSaveTargetName(a_rRequest.m_eTarget) +
               " " + std::to_string(a_rRequest.m_iSlot);
    }
    void OnStarted(oSSaveRequest* a_pRequest)
    {
        m_vs.push_back(Describe(*a_pRequest));
        if (m_fnOnStart)
        {
            auto fn = std::move(m_fnOnStart);
            m_fnOnStart = nullptr;
            fn(*a_pRequest);
        }
    }
    void OnFinished(oSSaveRequest* a_pRequest)
    {
        m_vs.push_back(Describe(*a_pRequest) + (a_pRequest->m_bDone ? "=1" : "=0"));
    }
    void Listen(oCSavesSceneContext& a_rContext)
    {
        oSubscribeCallback(a_rContext.m_vRequestStarted, this, &oSCallback::CallMethod<&oSRequestLog::OnStarted, oSRequestLog>);
        oSubscribeCallback(a_rContext.m_vRequestFinished, this,
                           &oSCallback::CallMethod<&oSRequestLog::OnFinished, oSRequestLog>);
    }
};

// A scene with a saves context of the test game attached, saving into a
// fresh folder.
class oCSavesContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oContext.SetSaveSystem(&m_oFolder.m_oSystem);
        m_oScene.AddContext(&m_oContext);
        m_oLog.Listen(m_oContext);
    }
    void TearDown() override { m_oScene.RemoveContext(&m_oContext); }

    oCSaveTestFolder m_oFolder;
    oCGameScene m_oScene;
    oCSaveTestContext m_oContext;
    oSRequestLog m_oLog;
};
} // namespace

TEST(oCSavesSceneContext, BaseContextCreatesNoSaveAndAddsItsStep)
{
    oCSaveTestFolder oFolder;
    oCGameScene oScene;
    oCSavesSceneContext oContext;
    EXPECT_EQ(oGetNullMetaClass(), oContext.GetProfileClass());
    EXPECT_EQ(oGetNullMetaClass(), oContext.GetSlotClass());
    EXPECT_EQ(1u, oContext.GetSlotCount());
    EXPECT_STREQ("PlayerProfile", oContext.GetProfileName().GetText());
    EXPECT_STREQ("Settings", oContext.GetSettingsName().GetText());
    EXPECT_STREQ("GameSave", oContext.GetSlotName(7).GetText());
    oContext.SetSaveSystem(&oFolder.m_oSystem);
    oScene.AddContext(&oContext);
    EXPECT_EQ(nullptr, oContext.GetProfile());
    EXPECT_EQ(nullptr, oContext.GetSettings());
    EXPECT_EQ(0u, oContext.GetSlotObjectCount());
    EXPECT_EQ(nullptr, oContext.GetSlotRecord(0));
    EXPECT_EQ(&oScene.GetMainScheduler(), oContext.GetStep().GetScheduler());
    EXPECT_EQ(7000, oContext.GetStep().m_iPriority);
    // A slot request of a context without slots is refused.
    EXPECT_FALSE(oContext.SaveSlot(0));
    oScene.RemoveContext(&oContext);
    EXPECT_EQ(nullptr, oContext.GetStep().GetScheduler());
}

TEST_F(oCSavesContextTest, AttachCreatesTheSavesWithTheirRecordsAndDetachDestroysThem)
{
    ASSERT_NE(nullptr, m_oContext.GetProfile());
    ASSERT_NE(nullptr, m_oContext.GetSettings());
    EXPECT_STREQ("PlayerProfile", m_oContext.GetProfileRecord().m_sName.GetText());
    EXPECT_EQ(m_oContext.GetProfile(), m_oContext.GetProfileRecord().m_pObject);
    ASSERT_EQ(3u, m_oContext.GetSlotObjectCount());
    for (uint32_t i = 0; i < 3; ++i)
    {
        ASSERT_NE(nullptr, m_oContext.GetSlot(i));
        EXPECT_EQ(oCSaveTestSlot::GetStaticMetaClass(), m_oContext.GetSlot(i)->GetMetaClass());
        EXPECT_EQ(&m_oScene, m_oContext.GetSlot(i)->GetGameScene());
        EXPECT_EQ(&m_oScene.GetLevelManager(), m_oContext.GetSlot(i)->GetLevelManager());
        EXPECT_EQ(("GameSlot_" + std::to_string(i)), m_oContext.GetSlotRecord(i)->m_sName.GetText());
    }
    EXPECT_FALSE(m_oContext.HasAnySlot());
    m_oScene.RemoveContext(&m_oContext);
    EXPECT_EQ(nullptr, m_oContext.GetProfile());
    EXPECT_EQ(0u, m_oContext.GetSlotObjectCount());
    EXPECT_EQ(nullptr, m_oContext.GetSlotRecord(0));
    m_oScene.AddContext(&m_oContext); // for TearDown
}

TEST_F(oCSavesContextTest, RequestsWaitAndRunInTheOrderMadeWithoutDuplicates)
{
    // While the first request runs, more are made: they wait.
    m_oLog.m_fnOnStart = [&](const oSSaveRequest&) {
        EXPECT_TRUE(m_oContext.SaveSlot(0));
        EXPECT_TRUE(m_oContext.SaveSlot(1));
        EXPECT_TRUE(m_oContext.SaveSettings());
        EXPECT_FALSE(m_oContext.SaveSettings()); // the same request already waits
        EXPECT_FALSE(m_oContext.SaveSlot(3));    // no such slot
        EXPECT_FALSE(m_oContext.DeleteSlot(-1));
    };
    EXPECT_TRUE(m_oContext.LoadProfile());
    EXPECT_EQ(3u, m_oContext.GetWaitingCount());
    EXPECT_EQ(nullptr, m_oContext.GetCurrentRequest());
    // The step starts the next one each frame.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m_oScene.GetMainScheduler().Run(oSTime()));
    EXPECT_EQ((std::vector<std::string>{"Load Profile -1", "Load Profile -1=0", "Save Slot 0", "Save Slot 0=1",
                                        "Save Slot 1", "Save Slot 1=1", "Save Settings -1", "Save Settings -1=1"}),
              m_oLog.m_vs);
    EXPECT_TRUE(m_oContext.IsSlotOk(0));
    EXPECT_TRUE(m_oContext.HasAnySlot());
    EXPECT_TRUE(m_oFolder.Exists("GameSlot_1.ob"));
    EXPECT_TRUE(m_oFolder.Exists("Settings.BACKUP.ob"));

    // A request like the running one is queued: only waiting ones count.
    m_oLog.m_vs.clear();
    m_oLog.m_fnOnStart = [&](const oSSaveRequest&) { EXPECT_TRUE(m_oContext.SaveSettings()); };
    m_oContext.SaveSettings();
    EXPECT_EQ(1u, m_oContext.GetWaitingCount());
}

TEST_F(oCSavesContextTest, LoadAllReadsSettingsProfileAndSlotsInOneBatch)
{
    std::vector<std::string> vOrder;
    struct oSNotice
    {
        std::vector<std::string>* m_pv;
        void OnBeforeRead(oSSaveRecord* a_pRecord) { m_pv->push_back(a_pRecord->m_sName.GetText()); }
    } oNotice{&vOrder};
    for (oSSaveRecord* pRecord : {&m_oContext.GetProfileRecord(), &m_oContext.GetSettingsRecord(),
                                  m_oContext.GetSlotRecord(0), m_oContext.GetSlotRecord(1), m_oContext.GetSlotRecord(2)})
        oSubscribeCallback(pRecord->m_vBeforeRead, &oNotice, &oSCallback::CallMethod<&oSNotice::OnBeforeRead, oSNotice>);

    m_oContext.LoadAll();
    EXPECT_EQ((std::vector<std::string>{"Settings", "PlayerProfile", "GameSlot_0", "GameSlot_1", "GameSlot_2"}), vOrder);
    EXPECT_EQ("Load  -1=0", m_oLog.m_vs.back()); // nothing to read yet

    // Once everything was written, the batch reads.
    m_oContext.SaveProfile();
    m_oContext.SaveSettings();
    for (int i = 0; i < 3; ++i)
        m_oContext.SaveSlot(i);
    m_oContext.LoadAll();
    EXPECT_EQ("Load  -1=1", m_oLog.m_vs.back());
    // One slot missing (main and backup): the batch fails.
    m_oContext.DeleteSlot(2);
    m_oContext.LoadAll();
    EXPECT_EQ("Load  -1=0", m_oLog.m_vs.back());
}

TEST_F(oCSavesContextTest, SlotOperationsRunAtOnceEvenWhileARequestRuns)
{
    m_oLog.m_fnOnStart = [&](const oSSaveRequest&) {
        EXPECT_TRUE(m_oContext.SynchroniseSlot(1));
        EXPECT_FALSE(m_oContext.ApplySlot(3));
    };
    m_oContext.SaveSlot(0);
    EXPECT_EQ((std::vector<std::string>{"Save Slot 0", "Synchronise with GameScene Slot 1",
                                        "Synchronise with GameScene Slot 1=1", "Save Slot 0=1"}),
              m_oLog.m_vs);
    EXPECT_EQ(0u, m_oContext.GetWaitingCount());
}

TEST_F(oCSavesContextTest, StoppingTheSceneDropsWaitingRequests)
{
    m_oScene.Start();
    m_oLog.m_fnOnStart = [&](const oSSaveRequest&) {
        m_oContext.SaveSlot(0);
        m_oContext.SaveSlot(1);
    };
    m_oContext.SaveProfile();
    EXPECT_EQ(2u, m_oContext.GetWaitingCount());
    m_oScene.Stop();
    EXPECT_EQ(0u, m_oContext.GetWaitingCount());
    EXPECT_TRUE(m_oScene.GetMainScheduler().Run(oSTime()));
    EXPECT_FALSE(m_oFolder.Exists("GameSlot_0.ob"));
}

TEST_F(oCSavesContextTest, DetachingWhileARequestRunsLeavesNoCallbackInTheSaveSystem)
{
    // The context goes away from inside its own request, before the save
    // system answered.
    m_oLog.m_fnOnStart = [&](const oSSaveRequest&) { m_oScene.RemoveContext(&m_oContext); };
    m_oContext.LoadSettings();
    EXPECT_EQ(nullptr, m_oContext.GetCurrentRequest());
    EXPECT_TRUE(m_oFolder.m_oSystem.m_vReadFinished.m_aEntries.IsEmpty());
    EXPECT_TRUE(m_oFolder.m_oSystem.m_vWriteFinished.m_aEntries.IsEmpty());
    EXPECT_TRUE(m_oFolder.m_oSystem.m_vDeleteFinished.m_aEntries.IsEmpty());
    m_oScene.AddContext(&m_oContext);
}

// A handler of a slot's apply detaches the saves context from the scene
// or destroys it: the finished listeners are not told, and nothing of the
// context is touched after.
TEST_F(oCSavesContextTest, ApplyWhoseHandlerEndsTheContextTellsNoFinishedListener)
{
    enum class EDoes { Nothing, DetachTheContext, DestroyTheContext };
    // (what the apply's handler does, the requests the listener saw)
    const std::pair<EDoes, std::vector<std::string>> aCases[] = {
        {EDoes::Nothing, {"Apply to GameScene Slot 0", "Apply to GameScene Slot 0=0"}},
        {EDoes::DetachTheContext, {"Apply to GameScene Slot 0"}},
        {EDoes::DestroyTheContext, {"Apply to GameScene Slot 0"}},
    };
    for (const auto& [eDoes, vsSeen] : aCases)
    {
        SCOPED_TRACE(static_cast<int>(eDoes));
        auto* pContext = new oCSaveTestContext;
        pContext->SetSaveSystem(&m_oFolder.m_oSystem);
        m_oScene.AddContext(pContext);
        oSRequestLog oLog;
        oLog.Listen(*pContext);
        oCSaveTestSlot::s_fnAfterApply = [&, eDoes = eDoes] {
            if (eDoes == EDoes::Nothing)
                return;
            m_oScene.RemoveContext(pContext);
            if (eDoes == EDoes::DestroyTheContext)
            {
                delete pContext;
                pContext = nullptr;
            }
        };
        EXPECT_TRUE(pContext->ApplySlot(0));
        EXPECT_EQ(vsSeen, oLog.m_vs);
        if (pContext != nullptr)
        {
            m_oScene.RemoveContext(pContext);
            delete pContext;
        }
    }
}

// A finished listener of a request that ran through the save system
// detaches the context from the scene or destroys it: the request ends
// once, and nothing of the context is touched after.
TEST_F(oCSavesContextTest, FinishedListenerThatEndsTheContextEndsTheRequestOnce)
{
    enum class EDoes { Nothing, DetachTheContext, DestroyTheContext };
    for (const EDoes eDoes : {EDoes::Nothing, EDoes::DetachTheContext, EDoes::DestroyTheContext})
    {
        SCOPED_TRACE(static_cast<int>(eDoes));
        auto* pContext = new oCSaveTestContext;
        pContext->SetSaveSystem(&m_oFolder.m_oSystem);
        m_oScene.AddContext(pContext);
        struct SEnder
        {
            std::function<void()> m_fn;
            void OnFinished(oSSaveRequest*)
            {
                if (auto fn = std::exchange(m_fn, nullptr))
                    fn();
            }
        } oEnder;
        oEnder.m_fn = [&, eDoes = eDoes] {
            if (eDoes == EDoes::Nothing)
                return;
            m_oScene.RemoveContext(pContext);
            if (eDoes == EDoes::DestroyTheContext)
            {
                delete pContext;
                pContext = nullptr;
            }
        };
        oSubscribeCallback(pContext->m_vRequestFinished, &oEnder, &oSCallback::CallMethod<&SEnder::OnFinished, SEnder>);
        EXPECT_TRUE(pContext->SaveSettings());
        EXPECT_EQ(nullptr, oEnder.m_fn);
        if (pContext != nullptr)
        {
            EXPECT_EQ(nullptr, pContext->GetCurrentRequest());
            m_oScene.RemoveContext(pContext);
            delete pContext;
        }
    }
}

namespace
{
std::string GameSaveText(oISerializable* a_pObject)
{
    oCString sText;
    EXPECT_TRUE(SaveToText(a_pObject, sText));
    return sText.GetText();
}
bool GameSaveLoad(const std::string& a_sText, oISerializable* a_pObject)
{
    return LoadFromText(oCString(a_sText.c_str()), a_pObject);
}
std::string GameSaveReplace(std::string a_s, const std::string& a_sOld, const std::string& a_sNew)
{
    const std::size_t uAt = a_s.find(a_sOld);
    EXPECT_NE(std::string::npos, uAt) << a_sOld;
    if (uAt != std::string::npos)
        a_s.replace(uAt, a_sOld.size(), a_sNew);
    return a_s;
}
} // namespace

TEST(oCGameSave, EmptySaveRoundTripsAndTheFormerClassIdIsReadAsAGameSave)
{
    oCGameSave oSaved;
    const std::string sText = GameSaveText(&oSaved);
    EXPECT_NE(std::string::npos, sText.find("oCGameSave[199100135]")) << sText;
    oCGameSave oLoaded;
    oLoaded.GetLevels().Add(oCResourceRef(oSStringRef("Levels"), oSStringRef("X.level.ot"), nullptr));
    ASSERT_TRUE(GameSaveLoad(sText, &oLoaded));
    EXPECT_TRUE(oLoaded.GetLevels().IsEmpty());
    EXPECT_EQ(GameSaveText(&oLoaded), sText);

    oCGameSave oFormer;
    EXPECT_TRUE(GameSaveLoad(GameSaveReplace(sText, "oCGameSave[199100135]", "oCGameProgress[112423385]"), &oFormer));
    oCGameSave oOther;
    EXPECT_FALSE(GameSaveLoad(GameSaveReplace(sText, "oCGameSave[199100135]", "oCSomethingElse[112423386]"), &oOther));

    EXPECT_EQ(nullptr, oGetStaticGameSave().GetGameScene());
    EXPECT_TRUE(oGetStaticGameSave().GetLevels().IsEmpty());
}

namespace
{
// Levels "A", "B" and "C" in the "Levels" archive of a mounted root; a
// scene with a game save attached.
class oCGameSaveLevelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oTree.MakeFolder("Levels");
        for (const char* pName : {"A", "B", "C"})
        {
            oSLevelTestFile oFile;
            oFile.m_vsObjects = {std::string("in") + pName};
            ASSERT_TRUE(WriteLevelTestFile(m_oTree.m_oFolder.Engine(std::string("Levels/") + pName + ".level.ot"), oFile));
        }
        m_oTree.MountGlobal();
        oSResourceManager::Get().Start();
        m_pScene = std::make_unique<oCGameScene>();
        m_oSave.AttachToScene(m_pScene.get());
    }
    void TearDown() override
    {
        m_oSave.DetachFromScene();
        if (m_pScene)
            EXPECT_TRUE(m_pScene->GetLevelManager().UnloadAll());
        m_pScene.reset();
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
    }
    bool Load(const char* a_pName)
    {
        oSLoadedLevel* pRecord = nullptr;
        return m_pScene->GetLevelManager().LoadLevel(LevelTestKey((std::string(a_pName) + ".level.ot").c_str()), pRecord,
                                                     true);
    }
    std::vector<std::string> Order() const
    {
        std::vector<std::string> vs;
        for (const oCResourceRef& rKey : m_pScene->GetLevelManager().GetLoadOrder())
            vs.push_back(rKey.GetPath().GetText());
        return vs;
    }

    oCResourcesTestTree m_oTree;
    std::unique_ptr<oCGameScene> m_pScene;
    oCGameSave m_oSave;
};
} // namespace

TEST_F(oCGameSaveLevelsTest, SynchroniseKeepsTheLastLoadedLevelAndApplyPutsItBack)
{
    ASSERT_TRUE(Load("A"));
    ASSERT_TRUE(Load("B"));
    m_oSave.SynchroniseWithGameScene();
    ASSERT_EQ(1u, m_oSave.GetLevels().Count());
    EXPECT_STREQ("B.level.ot", m_oSave.GetLevels()[0].GetPath().GetText());

    EXPECT_TRUE(m_pScene->GetLevelManager().UnloadLevel(LevelTestKey("B.level.ot")));
    ASSERT_TRUE(Load("C"));
    m_pScene->Start();
    EXPECT_TRUE(m_oSave.ApplyToGameScene(true));
    EXPECT_EQ((std::vector<std::string>{"A.level.ot", "B.level.ot"}), Order());
    EXPECT_TRUE(m_pScene->IsStarted());
    EXPECT_NE(nullptr, m_pScene->FindGoByName(oCString("inB")));
    EXPECT_EQ(nullptr, m_pScene->FindGoByName(oCString("inC")));
    m_pScene->Stop();
}

TEST_F(oCGameSaveLevelsTest, ApplyWithAnEmptyLevelListOnEitherSideFailsAndChangesNothing)
{
    ASSERT_TRUE(Load("A"));
    m_pScene->Start();
    // The save names no level.
    EXPECT_FALSE(m_oSave.ApplyToGameScene(true));
    EXPECT_TRUE(m_pScene->IsStarted());
    EXPECT_EQ((std::vector<std::string>{"A.level.ot"}), Order());
    // The scene holds no level.
    m_oSave.SynchroniseWithGameScene();
    m_pScene->Stop();
    EXPECT_TRUE(m_pScene->GetLevelManager().UnloadAll());
    m_pScene->Start();
    EXPECT_FALSE(m_oSave.ApplyToGameScene(true));
    EXPECT_TRUE(m_pScene->IsStarted());
    EXPECT_TRUE(Order().empty());
    // Without reloading, the states are applied whatever the lists.
    EXPECT_TRUE(m_oSave.ApplyToGameScene(false));
    m_pScene->Stop();
}

// A level-dropped callback of the reload's unloads ends the scene (the
// owner lets the save go of it first): the apply answers false and touches
// nothing of the scene or its level manager after.
TEST_F(oCGameSaveLevelsTest, ApplyWhoseUnloadsEndTheSceneFailsAndTouchesNothingOfIt)
{
    using oCSelf = std::remove_pointer_t<decltype(this)>;
    struct oSEnder
    {
        oCSelf* m_pTest = nullptr;
        const char* m_pTrigger = nullptr;
        std::vector<std::string> m_vsDropped;
        static void Dropped(void* a_pUser, oSLoadedLevel* a_pRecord)
        {
            auto* pSelf = static_cast<oSEnder*>(a_pUser);
            pSelf->m_vsDropped.push_back(a_pRecord->m_oKey.GetPath().GetText());
            if (pSelf->m_vsDropped.back() != pSelf->m_pTrigger)
                return;
            pSelf->m_pTest->m_oSave.DetachFromScene();
            pSelf->m_pTest->m_pScene.reset();
        }
    };
    // (the level whose drop ends the scene, the drops heard)
    const std::pair<const char*, std::vector<std::string>> aCases[] = {
        {"A.level.ot", {"A.level.ot"}},
        {"B.level.ot", {"A.level.ot", "B.level.ot"}},
    };
    for (const auto& [pTrigger, vsDropped] : aCases)
    {
        SCOPED_TRACE(pTrigger);
        if (!m_pScene)
        {
            m_pScene = std::make_unique<oCGameScene>();
            m_oSave.AttachToScene(m_pScene.get());
        }
        ASSERT_TRUE(Load("A"));
        ASSERT_TRUE(Load("B"));
        m_oSave.SynchroniseWithGameScene();
        oSEnder oEnder{this, pTrigger, {}};
        m_pScene->GetLevelManager().AddLevelDroppedCallback(oSLevelManager::oSCallback{&oSEnder::Dropped, &oEnder});
        EXPECT_FALSE(m_oSave.ApplyToGameScene(true));
        EXPECT_EQ(nullptr, m_pScene);
        EXPECT_EQ(vsDropped, oEnder.m_vsDropped);
    }
}

namespace
{
// A context that runs a hook once when the scene has stopped or started.
class oCSaveHookContext : public oIGameSceneContext
{
public:
    void OnSceneStopped() override
    {
        if (auto fn = std::exchange(m_fnStopped, nullptr))
            fn();
    }
    void OnSceneStarted() override
    {
        if (auto fn = std::exchange(m_fnStarted, nullptr))
            fn();
    }
    std::function<void()> m_fnStopped;
    std::function<void()> m_fnStarted;
};
} // namespace

// A handler of the reload (the stop, a level's drop, the start) destroys the
// save, builds another save in its storage, or ends the scene and the save
// with it, as the saves context does when it leaves the scene: the apply
// answers false and touches nothing of the save, of one built in its place
// or of the scene after.
TEST_F(oCGameSaveLevelsTest, ApplyWhoseHandlersEndTheSaveFailsAndTouchesNothingOfIt)
{
    enum class EWhen { Stop, Drop, Start };
    enum class EDoes { DestroySave, RebuildSave, EndSceneAndSave };
    struct SCase
    {
        const char* m_pName;
        EWhen m_eWhen;
        EDoes m_eDoes;
        // The levels in the scene after the apply (when it lives): the
        // unloads go on to their end whatever their drops did.
        std::vector<std::string> m_vsOrder;
    };
    const SCase aCases[] = {
        {"the stop destroys the save", EWhen::Stop, EDoes::DestroySave, {"A.level.ot", "C.level.ot"}},
        {"the stop rebuilds the save in place", EWhen::Stop, EDoes::RebuildSave, {"A.level.ot", "C.level.ot"}},
        {"the stop ends the scene", EWhen::Stop, EDoes::EndSceneAndSave, {}},
        {"a drop destroys the save", EWhen::Drop, EDoes::DestroySave, {}},
        {"a drop rebuilds the save in place", EWhen::Drop, EDoes::RebuildSave, {}},
        {"the start destroys the save", EWhen::Start, EDoes::DestroySave, {"A.level.ot", "B.level.ot"}},
        {"the start rebuilds the save in place", EWhen::Start, EDoes::RebuildSave, {"A.level.ot", "B.level.ot"}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        if (!m_pScene)
        {
            m_pScene = std::make_unique<oCGameScene>();
            m_oSave.AttachToScene(m_pScene.get());
        }
        ASSERT_TRUE(Load("A"));
        ASSERT_TRUE(Load("B"));
        // The save names B; the scene then holds A and C.
        void* pStorage = ::operator new(sizeof(oCGameSave));
        oCGameSave* pSave = new (pStorage) oCGameSave();
        pSave->AttachToScene(m_pScene.get());
        pSave->SynchroniseWithGameScene();
        EXPECT_TRUE(m_pScene->GetLevelManager().UnloadLevel(LevelTestKey("B.level.ot")));
        ASSERT_TRUE(Load("C"));
        oCGameSave* pRebuilt = nullptr;
        bool bSaveGone = false;
        int iDrops = 0;
        const std::function<void()> fnAct = [&] {
            pSave->~oCGameSave();
            bSaveGone = true;
            if (c.m_eDoes == EDoes::RebuildSave)
            {
                // Another save in the same storage, with levels of its own.
                pRebuilt = new (pStorage) oCGameSave();
                pRebuilt->AttachToScene(m_pScene.get());
                pRebuilt->GetLevels().Add(LevelTestKey("A.level.ot"));
            }
            else if (c.m_eDoes == EDoes::EndSceneAndSave)
            {
                m_oSave.DetachFromScene();
                m_pScene.reset();
            }
        };
        m_pScene->Start();
        oCSaveHookContext oHooks;
        m_pScene->AddContext(&oHooks);
        if (c.m_eWhen == EWhen::Stop)
            oHooks.m_fnStopped = fnAct;
        else if (c.m_eWhen == EWhen::Start)
            oHooks.m_fnStarted = fnAct;
        struct SDrop
        {
            const std::function<void()>* m_pfnAct;
            int* m_piDrops;
        } oDrop{&fnAct, &iDrops};
        const oSLevelManager::oSCallback oCallback{[](void* a_pUser, oSLoadedLevel*) {
                                                       auto& r = *static_cast<SDrop*>(a_pUser);
                                                       if (++*r.m_piDrops == 1)
                                                           (*r.m_pfnAct)();
                                                   },
                                                   &oDrop};
        if (c.m_eWhen == EWhen::Drop)
            m_pScene->GetLevelManager().AddLevelDroppedCallback(oCallback);
        EXPECT_FALSE(pSave->ApplyToGameScene(true));
        EXPECT_TRUE(bSaveGone);
        if (c.m_eDoes == EDoes::EndSceneAndSave)
        {
            EXPECT_EQ(nullptr, m_pScene);
            ::operator delete(pStorage);
            continue;
        }
        ASSERT_NE(nullptr, m_pScene);
        m_pScene->GetLevelManager().RemoveLevelDroppedCallback(oCallback);
        m_pScene->RemoveContext(&oHooks);
        EXPECT_EQ(c.m_vsOrder, Order());
        if (pRebuilt != nullptr)
        {
            // The save built in the storage keeps its scene and its levels.
            EXPECT_EQ(m_pScene.get(), pRebuilt->GetGameScene());
            ASSERT_EQ(1u, pRebuilt->GetLevels().Count());
            EXPECT_STREQ("A.level.ot", pRebuilt->GetLevels()[0].GetPath().GetText());
            pRebuilt->~oCGameSave();
        }
        ::operator delete(pStorage);
        if (m_pScene->IsStarted())
            m_pScene->Stop();
        EXPECT_TRUE(m_pScene->GetLevelManager().UnloadAll());
    }
}

// A handler of the stop changes the levels the scene holds or the save
// names while both live: the reload builds its set from what is there then.
TEST_F(oCGameSaveLevelsTest, ApplyWhoseStopChangesTheLevelsReloadsFromWhatIsThere)
{
    enum class EDoes { Nothing, UnloadEveryLevel, UnloadTheLastLevel, ForgetTheSavesLevels };
    // (what the stop's handler does, the levels in the scene after the apply)
    const std::pair<EDoes, std::vector<std::string>> aCases[] = {
        {EDoes::Nothing, {"A.level.ot", "B.level.ot"}},
        {EDoes::UnloadEveryLevel, {"B.level.ot"}},
        {EDoes::UnloadTheLastLevel, {"B.level.ot"}},
        {EDoes::ForgetTheSavesLevels, {"A.level.ot", "C.level.ot"}},
    };
    for (const auto& [eDoes, vsOrder] : aCases)
    {
        SCOPED_TRACE(static_cast<int>(eDoes));
        ASSERT_TRUE(Load("A"));
        ASSERT_TRUE(Load("B"));
        // The save names B; the scene then holds A and C.
        m_oSave.SynchroniseWithGameScene();
        EXPECT_TRUE(m_pScene->GetLevelManager().UnloadLevel(LevelTestKey("B.level.ot")));
        ASSERT_TRUE(Load("C"));
        m_pScene->Start();
        oCSaveHookContext oHooks;
        m_pScene->AddContext(&oHooks);
        oHooks.m_fnStopped = [this, eDoes = eDoes] {
            if (eDoes == EDoes::UnloadEveryLevel)
                EXPECT_TRUE(m_pScene->GetLevelManager().UnloadAll());
            else if (eDoes == EDoes::UnloadTheLastLevel)
                EXPECT_TRUE(m_pScene->GetLevelManager().UnloadLevel(LevelTestKey("C.level.ot")));
            else if (eDoes == EDoes::ForgetTheSavesLevels)
                m_oSave.GetLevels().Clear();
        };
        EXPECT_TRUE(m_oSave.ApplyToGameScene(true));
        m_pScene->RemoveContext(&oHooks);
        EXPECT_EQ(vsOrder, Order());
        EXPECT_TRUE(m_pScene->IsStarted());
        m_pScene->Stop();
        EXPECT_TRUE(m_pScene->GetLevelManager().UnloadAll());
        m_oSave.GetLevels().Clear();
    }
}

TEST_F(oCGameSaveLevelsTest, ApplyWhoseLevelDoesNotLoadLeavesTheSceneStopped)
{
    ASSERT_TRUE(Load("A"));
    m_oSave.GetLevels().Add(LevelTestKey("Missing.level.ot"));
    m_pScene->Start();
    EXPECT_FALSE(m_oSave.ApplyToGameScene(true));
    EXPECT_FALSE(m_pScene->IsStarted());
}

TEST_F(oCSavesContextTest, SlotKeepsTheSceneStatesThroughItsFileAndAppliesThemBack)
{
    oSLoadedLevel* pLevel = m_oScene.GetLevelManager().CreateEmptyLevel();
    auto* pSwitch = static_cast<oCMultiStateStoreGo*>(oCreateSerializable(oCMultiStateStoreGo::GetStaticMetaClass()));
    pSwitch->SetName(oCString("Switch"));
    pLevel->m_oLevel.AddObject(pSwitch);
    pSwitch->Select(2);

    ASSERT_TRUE(m_oContext.SynchroniseSlot(0));
    ASSERT_TRUE(m_oContext.SaveSlot(0));
    EXPECT_EQ("Save Slot 0=1", m_oLog.m_vs.back());
    oCGameSave* pSlot = m_oContext.GetSlot(0);
    ASSERT_EQ(1u, pSlot->GetStateSave().GetMultiEntries().Count());

    pSwitch->Select(0);
    // Reading empties the slot first: its entries are the file's, once.
    ASSERT_TRUE(m_oContext.Request(oESaveTarget::Slot, oESaveRequestKind::Load, 0));
    EXPECT_EQ("Load Slot 0=1", m_oLog.m_vs.back());
    EXPECT_EQ(1u, pSlot->GetStateSave().GetMultiEntries().Count());
    EXPECT_EQ(1u, pSlot->GetLevels().Count());
    EXPECT_TRUE(pSlot->ApplyToGameScene(false));
    EXPECT_EQ(2u, pSwitch->GetCurrentState());
    EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll());
}

// After a load the context tends the files it read before its listeners
// hear of it: a damaged settings file beside a good backup is repaired from
// it, a damaged profile without one is moved aside, so a listener that
// writes a fresh save on a failed read (as the game does) replaces neither;
// each is said once, with its file; the live objects keep what they held.
TEST_F(oCSavesContextTest, ALoadTendsDamagedFilesBeforeAListenerCanWriteOverThem)
{
    auto* pSettings = static_cast<oCSaveTestData*>(m_oContext.GetSettings());
    auto* pProfile = static_cast<oCSaveTestData*>(m_oContext.GetProfile());
    pSettings->m_iScore = 11;
    pProfile->m_iScore = 22;
    m_oContext.SaveSettings();
    m_oContext.SaveProfile();
    const std::string sSettings = m_oFolder.Read("Settings.ob");
    const std::string sProfile = m_oFolder.Read("PlayerProfile.ob");
    std::string sDamaged = sSettings;
    sDamaged.back() = char(~sDamaged.back());
    m_oFolder.Write("Settings.ob", sDamaged);
    sDamaged = sProfile;
    sDamaged.back() = char(~sDamaged.back());
    m_oFolder.Write("PlayerProfile.ob", sDamaged);
    m_oFolder.Remove("PlayerProfile.BACKUP.ob");
    pSettings->m_iScore = 1;
    pProfile->m_iScore = 2;

    struct oSFreshWriter
    {
        oCSaveTestContext* m_pContext;
        void OnFinished(oSSaveRequest* a_pRequest)
        {
            if (a_pRequest->m_eKind != oESaveRequestKind::LoadAll)
                return;
            if (!m_pContext->GetProfileRecord().m_bOk)
                m_pContext->SaveProfile();
        }
    } oWriter{&m_oContext};
    oSubscribeCallback(m_oContext.m_vRequestFinished, &oWriter,
                       &oSCallback::CallMethod<&oSFreshWriter::OnFinished, oSFreshWriter>);
    testing::internal::CaptureStderr();
    m_oContext.LoadProfile(); // a load of one target tends that target alone
    m_oContext.LoadAll();
    m_oContext.ProcessNextRequest(); // the fresh save asked for by the listener
    const std::string sSaid = testing::internal::GetCapturedStderr();
    oRemoveCallback(m_oContext.m_vRequestFinished, oSCallback::Bind<&oSFreshWriter::OnFinished>(&oWriter));

    // The settings read from their backup, which repaired the main file.
    EXPECT_TRUE(m_oContext.GetSettingsRecord().m_bOk);
    EXPECT_EQ(11, pSettings->m_iScore);
    EXPECT_EQ(sSettings, m_oFolder.Read("Settings.ob"));
    // The profile did not read: it kept its live value, its file was moved
    // aside, and the fresh save took the free name.
    EXPECT_EQ(2, pProfile->m_iScore);
    bool bKept = false;
    for (const auto& rEntry : std::filesystem::directory_iterator(m_oFolder.Native("")))
    {
        const std::string sName = rEntry.path().filename().string();
        bKept = bKept || (sName.rfind("PlayerProfile.ob.", 0) == 0 && rEntry.path().extension() == ".damaged" &&
                          m_oFolder.Read(sName) == sDamaged);
    }
    EXPECT_TRUE(bKept);
    EXPECT_TRUE(m_oFolder.Exists("PlayerProfile.ob"));
    EXPECT_NE(sDamaged, m_oFolder.Read("PlayerProfile.ob"));
    // Each said once, with its file.
    const auto Count = [&](const std::string& a_sText) {
        std::size_t uCount = 0;
        for (std::size_t uAt = sSaid.find(a_sText); uAt != std::string::npos; uAt = sSaid.find(a_sText, uAt + 1))
            ++uCount;
        return uCount;
    };
    EXPECT_EQ(1u, Count("Settings.ob\" is damaged; it was read from")) << sSaid;
    EXPECT_EQ(1u, Count("PlayerProfile.ob\" is damaged and has no backup that reads; kept as")) << sSaid;
}

// A context whose records wait in the save system (queued behind a delayed
// write, or in the delayed batch itself) is detached and destroyed before
// their turn: the batches run without them and nothing of the freed records
// is read; the other client's write still lands.
TEST_F(oCSavesContextTest, RecordsOfAContextThatGoesAreTakenOutOfTheWaitingBatches)
{
    enum class EWaits { SlotQueued, ProfileQueued, SlotDelayed };
    for (const EWaits eWaits : {EWaits::SlotQueued, EWaits::ProfileQueued, EWaits::SlotDelayed})
    {
        SCOPED_TRACE(static_cast<int>(eWaits));
        oSSaveSystem& rSystem = m_oFolder.m_oSystem;
        auto* pContext = new oCSaveTestContext;
        pContext->SetSaveSystem(&rSystem);
        m_oScene.AddContext(pContext);
        oCSaveTestData oOtherData;
        oSSaveRecord oOther;
        oOther.Setup(&oOtherData, oCString("Outside"), rSystem);
        if (eWaits == EWaits::SlotDelayed)
        {
            rSystem.Write(pContext->GetSlotRecord(0), 0.2f);
            rSystem.Write(&oOther, 0.0f);
        }
        else
        {
            rSystem.Write(&oOther, 0.2f);
            EXPECT_TRUE(eWaits == EWaits::SlotQueued ? pContext->SaveSlot(0) : pContext->SaveProfile());
        }
        EXPECT_TRUE(rSystem.HasDelayedStart());
        EXPECT_EQ(1u, rSystem.GetQueuedBatchCount());
        m_oScene.RemoveContext(pContext);
        delete pContext;
        for (int i = 0; i < 8; ++i)
            rSystem.Update(0.1f);
        EXPECT_FALSE(rSystem.HasDelayedStart());
        EXPECT_EQ(0u, rSystem.GetQueuedBatchCount());
        EXPECT_TRUE(rSystem.IsIdle());
        EXPECT_TRUE(oOther.m_bOk);
        EXPECT_TRUE(m_oFolder.Exists("Outside.ob"));
    }
}
