#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "LevelTestObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A scene with one registered level of test objects the test owns.
class oCGameSceneTest : public ::testing::Test
{
protected:
    void SetUp() override { LevelTestLog().clear(); }
    void TearDown() override
    {
        if (m_oLevel.GetScene())
            EXPECT_TRUE(m_oScene.UnregisterLevel(&m_oLevel));
    }
    void Register(const oSLevelTestFile& a_rFile)
    {
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        FillLevelTestParts(a_rFile, m_oLevel, oIdentifier, oLinks);
        m_oScene.RegisterLevel(&m_oLevel, true);
    }
    oCLevelTestGo* Object(std::uint32_t a_uIndex) const
    {
        return static_cast<oCLevelTestGo*>(m_oLevel.GetObjects()[a_uIndex]);
    }

    oCGameScene m_oScene;
    oCGameLevel m_oLevel;
};

// A main-scheduler step that records the deltas it ran with.
struct oSSceneDeltaStep : public oIScheduleStep
{
    oSSceneDeltaStep() : oIScheduleStep(100) {}
    void Run(const oSTime& a_rTime) override { m_vfDeltas.push_back(a_rTime.m_fDelta); }
    std::vector<float> m_vfDeltas;
};
} // namespace

TEST_F(oCGameSceneTest, MultiGameObjectsRegisterFirstThenTheRestInOrder)
{
    oSLevelTestFile oFile;
    oFile.m_vsObjects = {"Plain1", "Plain2"};
    oFile.m_vsMultiObjects = {"Prefab"};
    // Written after the multi object, listed: Prefab, Plain1, Plain2; a
    // multi object in the middle of the list still registers first.
    m_oLevel.AddObject(static_cast<oCGameObject*>(oCreateSerializable(oCLevelTestGo::GetStaticMetaClass())));
    m_oLevel.GetObjects()[0]->SetName(oCString("Plain0"));
    Register(oFile);
    std::vector<std::string> vsRegistered;
    for (const std::string& s : LevelTestLog())
        if (s.rfind("Register:", 0) == 0)
            vsRegistered.push_back(s);
    EXPECT_EQ(vsRegistered, (std::vector<std::string>{"Register:Prefab", "Register:Plain0", "Register:Plain1",
                                                       "Register:Plain2"}));
    EXPECT_EQ(m_oScene.GetObjects().Count(), 4u);
    EXPECT_EQ(m_oScene.FindGoByName(oCString("Plain1")), m_oLevel.GetObjects()[2]);
    oCTVector<oCGameObject*> vpFound;
    m_oScene.FindAllGoContaining(oCString("lain"), vpFound);
    EXPECT_EQ(LevelTestNames(vpFound), (std::vector<std::string>{"Plain0", "Plain1", "Plain2"}));
    _oCTSameTypeTester<oCLevelTestMultiGo, oCGameObject> oMultiTester;
    EXPECT_EQ(m_oScene.FindObject(oMultiTester), m_oLevel.GetObjects()[1]);
}

namespace
{
// An object that answers the sound-event object's class id.
class oCSceneMusicTestGo : public oCLevelTestGo
{
public:
    std::uint32_t GetClassId() const override { return oCGameScene::FModEventGoClassId; }
};
} // namespace

TEST_F(oCGameSceneTest, SoundEventObjectsAreFoundByExactNameAndClass)
{
    for (const char* pcName : {"Music", "MenuMusic"})
    {
        m_oLevel.AddObject(oMetaNew<oCSceneMusicTestGo>());
        m_oLevel.GetObjects()[m_oLevel.GetObjects().Count() - 1]->SetName(oCString(pcName));
    }
    m_oLevel.AddObject(static_cast<oCGameObject*>(oCreateSerializable(oCLevelTestGo::GetStaticMetaClass())));
    m_oLevel.GetObjects()[2]->SetName(oCString("Plain"));
    Register(oSLevelTestFile());
    struct oSCase
    {
        const char* m_pcName;
        int m_iFound; // index in the level, -1 for none
    };
    for (const oSCase& rCase : {oSCase{"MenuMusic", 1}, oSCase{"Music", 0}, oSCase{"music", -1},
                                oSCase{"Plain", -1}, oSCase{"Menu", -1}})
        EXPECT_EQ(m_oScene.FindFModEventGo(oCString(rCase.m_pcName)),
                  rCase.m_iFound < 0 ? nullptr : m_oLevel.GetObjects()[uint32_t(rCase.m_iFound)])
            << rCase.m_pcName;
}

TEST_F(oCGameSceneTest, PausedAndSteppedFramesDriveTheGameTime)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bPaused;
        bool m_bStepping;
        oCGameScene::oSStepFlags m_oFlags;
        float m_fScale;
        float m_fExpectedGameTotal;
        std::size_t m_uMainRuns;
    };
    const oSCase aCases[] = {
        {"running", false, false, {false, false}, 1.0f, 0.5f, 1},
        {"scaled", false, false, {false, false}, 2.0f, 1.0f, 1},
        {"paused", true, false, {false, false}, 1.0f, 0.0f, 0},
        {"stepping, no press", false, true, {false, false}, 1.0f, 0.0f, 1},
        {"forced step now", false, false, {true, true}, 1.0f, 1.0f / 60.0f, 1},
        {"forced, no step", false, false, {true, false}, 1.0f, 0.0f, 1},
    };
    for (const oSCase& rCase : aCases)
    {
        oCGameScene oScene;
        oScene.Start();
        oScene.SetTimeScale(rCase.m_fScale);
        oScene.SetPaused(rCase.m_bPaused);
        oScene.SetFrameStepping(rCase.m_bStepping);
        oSSceneDeltaStep oMain, oUnscaled;
        oScene.GetMainScheduler().AddStep(&oMain);
        oScene.GetUnscaledScheduler().AddStep(&oUnscaled);
        oScene.Frame(oSTime{0.5f, 10.0f}, rCase.m_oFlags);
        EXPECT_FLOAT_EQ(oScene.GetGameTime().m_fTotal, rCase.m_fExpectedGameTotal) << rCase.m_pName;
        EXPECT_EQ(oMain.m_vfDeltas.size(), rCase.m_uMainRuns) << rCase.m_pName;
        ASSERT_EQ(oUnscaled.m_vfDeltas.size(), 1u) << rCase.m_pName;
        EXPECT_EQ(oUnscaled.m_vfDeltas[0], 0.5f);
        oScene.GetMainScheduler().RemoveStep(&oMain);
        oScene.GetUnscaledScheduler().RemoveStep(&oUnscaled);
        oScene.Stop();
    }
}

TEST_F(oCGameSceneTest, StartedObjectsWantingUpdatesGetTheScaledDelta)
{
    oSLevelTestFile oFile;
    oFile.m_vsObjects = {"Mover"};
    Register(oFile);
    m_oScene.Start();
    EXPECT_EQ(m_oScene.GetUpdateList().Count(), 1u);
    m_oScene.SetTimeScale(0.5f);
    m_oScene.Frame(oSTime{0.2f, 0.2f});
    EXPECT_FLOAT_EQ(Object(0)->m_fLastUpdateDelta, 0.1f);
    m_oScene.Stop();
    EXPECT_TRUE(m_oScene.GetUpdateList().IsEmpty());
    EXPECT_EQ(LevelTestLog().back(), "Stop:Mover");
}

namespace
{
std::vector<int> s_viSceneCallOrder;
oCGameScene* s_pSceneForCalls = nullptr;
void SceneTestCall(void* a_pCall, const void*)
{
    const int iId = static_cast<int>(reinterpret_cast<std::intptr_t>(a_pCall));
    s_viSceneCallOrder.push_back(iId);
    // Call 1 queues call 9 with no delay: it runs in the same pass.
    if (iId == 1)
        s_pSceneForCalls->QueueGameCall(0.0f, &SceneTestCall, reinterpret_cast<void*>(std::intptr_t(9)));
}
} // namespace

TEST_F(oCGameSceneTest, GameCallsRunWhenDueNewestFirstAmongEqualTimes)
{
    s_viSceneCallOrder.clear();
    s_pSceneForCalls = &m_oScene;
    m_oScene.Start();
    m_oScene.QueueGameCall(1.0f, &SceneTestCall, reinterpret_cast<void*>(std::intptr_t(2)));
    m_oScene.QueueGameCall(1.0f, &SceneTestCall, reinterpret_cast<void*>(std::intptr_t(3)));
    m_oScene.QueueGameCall(0.5f, &SceneTestCall, reinterpret_cast<void*>(std::intptr_t(1)));
    m_oScene.QueueGameCall(5.0f, &SceneTestCall, reinterpret_cast<void*>(std::intptr_t(4)));
    m_oScene.Frame(oSTime{0.6f, 0.6f});
    EXPECT_EQ(s_viSceneCallOrder, (std::vector<int>{1, 9}));
    m_oScene.Frame(oSTime{0.6f, 1.2f});
    EXPECT_EQ(s_viSceneCallOrder, (std::vector<int>{1, 9, 3, 2}));
    // Stop drops what is still queued; a later start does not run it.
    m_oScene.Stop();
    m_oScene.Start();
    m_oScene.Frame(oSTime{10.0f, 11.2f});
    EXPECT_EQ(s_viSceneCallOrder, (std::vector<int>{1, 9, 3, 2}));
    m_oScene.Stop();
    s_pSceneForCalls = nullptr;
}

namespace
{
std::vector<int> s_viSceneDeferred;
void SceneTestDeferred(void* a_pObject, const std::uint8_t* a_pu8Args)
{
    s_viSceneDeferred.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(a_pObject)) * 10 + a_pu8Args[0]);
}
} // namespace

TEST_F(oCGameSceneTest, DeferredCallsRunInQueueOrderUnlessCancelled)
{
    s_viSceneDeferred.clear();
    for (std::uint8_t u = 1; u <= 3; ++u)
        EXPECT_TRUE(m_oScene.QueueDeferredCall(&SceneTestDeferred, reinterpret_cast<void*>(std::intptr_t(u % 2 + 1)),
                                               &u, 1));
    std::uint8_t au8TooMany[17] = {};
    EXPECT_FALSE(m_oScene.QueueDeferredCall(&SceneTestDeferred, nullptr, au8TooMany, 17));
    m_oScene.CancelDeferredCalls(reinterpret_cast<void*>(std::intptr_t(1)));
    m_oScene.Start();
    m_oScene.Frame(oSTime{0.1f, 0.1f});
    EXPECT_EQ(s_viSceneDeferred, (std::vector<int>{21, 23}));
    m_oScene.Stop();
}

namespace
{
// What the first of three queued calls does to the scene that runs them.
enum class eDeferredChange
{
    Nothing,
    CancelNext,
    QueueOne,
    ClearAll,
    RebuildScene,
    DestroyScene,
};

struct oSDeferredRun
{
    oIGameScene* m_pScene = nullptr;
    eDeferredChange m_eChange = eDeferredChange::Nothing;
    std::string m_oCalled;
    bool m_bSceneGone = false;
};
oSDeferredRun* s_pDeferredRun = nullptr;

void ChangingDeferredCall(void* a_pObject, const std::uint8_t* a_pu8Args)
{
    oSDeferredRun& rRun = *s_pDeferredRun;
    rRun.m_oCalled += char(a_pu8Args[0]);
    if (a_pu8Args[0] != 'a')
        return;
    switch (rRun.m_eChange)
    {
        case eDeferredChange::Nothing:
            break;
        case eDeferredChange::CancelNext:
            rRun.m_pScene->CancelDeferredCalls(reinterpret_cast<void*>(std::intptr_t(2)));
            break;
        case eDeferredChange::QueueOne:
        {
            const std::uint8_t u8 = 'd';
            EXPECT_TRUE(rRun.m_pScene->QueueDeferredCall(&ChangingDeferredCall, a_pObject, &u8, 1));
            break;
        }
        case eDeferredChange::ClearAll:
            rRun.m_pScene->ClearDeferredCalls();
            break;
        case eDeferredChange::RebuildScene:
        {
            // Another scene in the same storage, with a call of its own that
            // the run must not take for the old scene's.
            rRun.m_pScene->~oIGameScene();
            oIGameScene* pNew = new (rRun.m_pScene) oIGameScene;
            const std::uint8_t u8 = 'z';
            EXPECT_TRUE(pNew->QueueDeferredCall(&ChangingDeferredCall, nullptr, &u8, 1));
            break;
        }
        case eDeferredChange::DestroyScene:
            delete rRun.m_pScene;
            rRun.m_bSceneGone = true;
            break;
    }
}
} // namespace

TEST(oIGameSceneDeferredCalls, ACallMayChangeTheQueueOrEndTheScene)
{
    struct oSCase
    {
        eDeferredChange m_eChange;
        const char* m_pszCalled;
        bool m_bAnswer;
        std::uint32_t m_uLeft;
    };
    const oSCase aCases[] = {
        {eDeferredChange::Nothing, "abc", true, 0},
        {eDeferredChange::CancelNext, "ac", true, 0},
        {eDeferredChange::QueueOne, "abcd", true, 0},
        {eDeferredChange::ClearAll, "a", true, 0},
        {eDeferredChange::RebuildScene, "a", false, 1},
        {eDeferredChange::DestroyScene, "a", false, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(int(rCase.m_eChange));
        oSDeferredRun oRun;
        oRun.m_pScene = new oIGameScene;
        oRun.m_eChange = rCase.m_eChange;
        s_pDeferredRun = &oRun;
        for (const char c : {'a', 'b', 'c'})
        {
            const std::uint8_t u8 = std::uint8_t(c);
            EXPECT_TRUE(oRun.m_pScene->QueueDeferredCall(&ChangingDeferredCall,
                                                         reinterpret_cast<void*>(std::intptr_t(c - 'a' + 1)), &u8, 1));
        }
        EXPECT_EQ(oRun.m_pScene->RunDeferredCalls(), rCase.m_bAnswer);
        EXPECT_EQ(oRun.m_oCalled, rCase.m_pszCalled);
        if (!oRun.m_bSceneGone)
        {
            EXPECT_EQ(oRun.m_pScene->GetDeferredCallCount(), rCase.m_uLeft);
            delete oRun.m_pScene;
        }
        s_pDeferredRun = nullptr;
    }
}

TEST_F(oCGameSceneTest, ContextsHearStartAndStopNewestFirst)
{
    oCLevelTestContextA oA("A");
    oCLevelTestContextB oB("B");
    m_oScene.AddContext(&oA);
    m_oScene.AddContext(&oB);
    EXPECT_FALSE(m_oScene.AddContext(&oB));
    EXPECT_EQ(oA.GetScene(), &m_oScene);
    oSLevelTestFile oFile;
    oFile.m_vsObjects = {"Obj"};
    Register(oFile);
    LevelTestLog().clear();
    m_oScene.Start();
    m_oScene.Stop();
    EXPECT_EQ(LevelTestLog(), (std::vector<std::string>{"Starting:B", "Starting:A", "Start:Obj", "Started:B",
                                                        "Started:A", "Stopping:B", "Stopping:A", "Stop:Obj",
                                                        "Stopped:B", "Stopped:A"}));
    // Removed while started: no stop hooks.
    m_oScene.Start();
    m_oScene.RemoveContext(&oB);
    EXPECT_EQ(oB.GetScene(), nullptr);
    LevelTestLog().clear();
    m_oScene.Stop();
    EXPECT_EQ(LevelTestLog(), (std::vector<std::string>{"Stopping:A", "Stop:Obj", "Stopped:A"}));
    m_oScene.RemoveContext(&oA);
}

namespace
{
// A context that logs its starting notice and runs a hook from it once.
class oCActingSceneContext : public oIGameSceneContext
{
public:
    explicit oCActingSceneContext(std::string* a_psLog, char a_cName) : m_psLog(a_psLog), m_cName(a_cName) {}
    void OnSceneStarting() override
    {
        *m_psLog += m_cName;
        if (auto fn = std::exchange(m_fnOnce, nullptr))
            fn();
    }
    std::string* m_psLog;
    char m_cName;
    std::function<void()> m_fnOnce;
};
} // namespace

// A context that removes the next one and adds it again, or destroys it and
// builds another in its storage, while the contexts hear the start: the
// running notice passes either over (a context is told apart by identity,
// not by address), the next start tells it.
TEST_F(oCGameSceneTest, ContextsRemovedAndAddedAgainDuringANoticeWaitForTheNext)
{
    for (const bool bRebuild : {false, true})
    {
        SCOPED_TRACE(bRebuild);
        std::string sLog;
        std::optional<oCActingSceneContext> aoContexts[3];
        // Added last to first: the notice runs 1, 2, 3.
        for (int i = 2; i >= 0; --i)
        {
            aoContexts[i].emplace(&sLog, char('1' + i));
            m_oScene.AddContext(&*aoContexts[i]);
        }
        aoContexts[0]->m_fnOnce = [&] {
            m_oScene.RemoveContext(&*aoContexts[1]);
            if (bRebuild)
            {
                aoContexts[1].reset();
                aoContexts[1].emplace(&sLog, '2');
            }
            m_oScene.AddContext(&*aoContexts[1]);
        };
        m_oScene.Start();
        EXPECT_EQ(sLog, "13");
        m_oScene.Stop();
        sLog.clear();
        m_oScene.Start();
        EXPECT_EQ(sLog, "213");
        m_oScene.Stop();
        for (std::optional<oCActingSceneContext>& r : aoContexts)
            m_oScene.RemoveContext(&*r);
    }
}

TEST_F(oCGameSceneTest, ContextsAreFoundBySameTypeOrKindOfTesters)
{
    oCLevelTestContextA oOlderA("older A");
    oCLevelTestContextA oNewerA("newer A");
    oCLevelTestContextB oB("B");
    _oCTSameTypeTester<oCLevelTestContextA, oIGameSceneContext> oSameA;
    _oCTKindOfTypeTester<oCLevelTestContextA, oIGameSceneContext> oKindA;
    _oCTSameTypeTester<oCLevelTestContextB, oIGameSceneContext> oSameB;
    EXPECT_EQ(m_oScene.FindContext(oSameA), nullptr);
    m_oScene.AddContext(&oB);
    EXPECT_EQ(m_oScene.FindContext(oSameA), nullptr);
    EXPECT_EQ(m_oScene.FindContext(oKindA), &oB);
    EXPECT_EQ(m_oScene.FindContext(oSameB), &oB);
    m_oScene.AddContext(&oOlderA);
    m_oScene.AddContext(&oNewerA);
    EXPECT_EQ(m_oScene.FindContext(oSameA), &oNewerA);
    EXPECT_EQ(m_oScene.FindContext(oKindA), &oNewerA);
    m_oScene.RemoveContext(&oNewerA);
    m_oScene.RemoveContext(&oOlderA);
    m_oScene.RemoveContext(&oB);
}

TEST_F(oCGameSceneTest, NamedObjectsAreFoundByExactName)
{
    int iFirst = 0, iSecond = 0;
    m_oScene.RegisterNamedObject(oCString("Door"), &iFirst, 3);
    m_oScene.RegisterNamedObject(oCString("Door"), &iSecond, 4);
    EXPECT_EQ(m_oScene.FindNamedObject(oCString("Door")).m_pObject, &iFirst);
    EXPECT_EQ(m_oScene.FindNamedObject(oCString("door")).m_pObject, nullptr);
    m_oScene.UnregisterNamedObject(&iFirst);
    EXPECT_EQ(m_oScene.FindNamedObject(oCString("Door")).m_uType, 4u);
}

TEST_F(oCGameSceneTest, ObjectsAddedToARegisteredLevelJoinTheStartedScene)
{
    oSLevelTestFile oFile;
    oFile.m_vsObjects = {"First"};
    Register(oFile);
    m_oScene.Start();
    oCGameObject* pLate = static_cast<oCGameObject*>(oCreateSerializable(oCLevelTestGo::GetStaticMetaClass()));
    pLate->SetName(oCString("Late"));
    m_oLevel.AddObject(pLate);
    EXPECT_TRUE(pLate->IsRegistered());
    EXPECT_TRUE(pLate->IsStarted());
    EXPECT_EQ(pLate->GetScene(), &m_oScene);
    m_oLevel.RemoveObject(pLate);
    EXPECT_FALSE(pLate->IsRegistered());
    EXPECT_EQ(pLate->GetScene(), nullptr);
    EXPECT_EQ(m_oScene.GetObjects().Count(), 1u);
    oDestroySerializable(pLate);
    m_oScene.Stop();
}

TEST_F(oCGameSceneTest, DamagedLevelFileLoadsNothingIntoTheScene)
{
    oCFilesTestFolder oFolder;
    oSLevelTestFile oFile;
    oFile.m_vsObjects = {"A", "B"};
    ASSERT_TRUE(WriteLevelTestFile(oFolder.Engine("L.level.ot"), oFile));
    oFolder.Write("Cut.level.ot", "//HALBERON oCTextSaver\n//V1.15\n");
    oCGameLevel oLevel;
    EXPECT_FALSE(oLoadLevelFile(m_oScene, nullptr, oLevel, oCString(oSStringRef(oFolder.Engine("Cut.level.ot"))),
                                true, nullptr, nullptr));
    EXPECT_TRUE(m_oScene.GetObjects().IsEmpty());
    // The extension test is case-sensitive: ".OT" goes to the binary loader.
    oFolder.Write("Upper.level.OT", "");
    std::filesystem::copy_file(oFolder.Native("L.level.ot"), oFolder.Native("Upper.level.OT"),
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_FALSE(oLoadLevelFile(m_oScene, nullptr, oLevel, oCString(oSStringRef(oFolder.Engine("Upper.level.OT"))),
                                true, nullptr, nullptr));
    ASSERT_TRUE(oLoadLevelFile(m_oScene, nullptr, oLevel, oCString(oSStringRef(oFolder.Engine("L.level.ot"))), true,
                               nullptr, nullptr));
    EXPECT_EQ(m_oScene.GetObjects().Count(), 2u);
    oSCheckReport oReport;
    m_oScene.CheckData(0, oReport);
    oUnloadLevelFile(m_oScene, oLevel);
    EXPECT_TRUE(m_oScene.GetObjects().IsEmpty());
    EXPECT_TRUE(oLevel.GetObjects().IsEmpty());
}

namespace
{
oCVariant SceneSearchAt(float a_fX)
{
    oCVariant oPosition;
    oPosition.SetCopyOf(oCVec3(a_fX, 0.0f, 0.0f));
    return oPosition;
}
} // namespace

// The script searches take names containing the text within the radius
// (its edge included) of a position or of a game object; the nearest of
// equal distances is the later object; any other position finds nothing.
TEST_F(oCGameSceneTest, ScriptSearchesFindObjectsByNamePartAndDistance)
{
    struct oSPlaced
    {
        const char* m_pszName;
        float m_fX;
    };
    for (const oSPlaced& rPlaced : {oSPlaced{"DoorA", 3.0f}, oSPlaced{"Lamp", 1.0f}, oSPlaced{"DoorB", -3.0f},
                                    oSPlaced{"DoorC", 5.0f}, oSPlaced{"Ref", 4.0f}})
    {
        auto* pObject = oMetaNew<oCPosRotGo>();
        pObject->SetName(oCString(rPlaced.m_pszName));
        pObject->SetPosition(oCVec3(rPlaced.m_fX, 0.0f, 0.0f));
        m_oLevel.AddObject(pObject);
    }
    Register(oSLevelTestFile());
    oCVariant oAtRef;
    oAtRef.SetRefTo(*m_oScene.FindGoByName(oCString("Ref")));
    oCVariant oNumber;
    oNumber.SetCopyOf(2.0f);

    struct oSCase
    {
        const char* m_pszSubName;
        const oCVariant* m_pPosition;
        float m_fRadius;
        std::vector<std::string> m_vsAll;
        const char* m_pszNearest; // null: none
    };
    const oCVariant oAtZero = SceneSearchAt(0.0f);
    const oSCase aCases[] = {
        {"Door", &oAtZero, 3.0f, {"DoorA", "DoorB"}, "DoorB"},
        {"Door", &oAtZero, 2.9f, {}, nullptr},
        {"Door", &oAtZero, 100.0f, {"DoorA", "DoorB", "DoorC"}, "DoorB"},
        {"door", &oAtZero, 100.0f, {}, nullptr},
        {"", &oAtZero, 1.0f, {"Lamp"}, "Lamp"},
        {"Door", &oAtRef, 1.0f, {"DoorA", "DoorC"}, "DoorC"},
        {"Door", &oNumber, 100.0f, {}, nullptr},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string(rCase.m_pszSubName) + " within " + std::to_string(rCase.m_fRadius));
        const oCString sSubName(rCase.m_pszSubName);
        EXPECT_EQ(LevelTestNames(m_oScene.Sc_FindAllGoContaining(sSubName, *rCase.m_pPosition, rCase.m_fRadius)),
                  rCase.m_vsAll);
        oCGameObject* pNearest = m_oScene.Sc_FindNearestGoContaining(sSubName, *rCase.m_pPosition, rCase.m_fRadius);
        EXPECT_STREQ(pNearest ? pNearest->GetName().GetText() : nullptr, rCase.m_pszNearest);
    }
    // The scene's class offers them to scripts.
    std::vector<std::string> vsMethods;
    for (oIMetaMethod* pMethod : oCGameScene::GetStaticMetaClass()->GetMethods())
        vsMethods.push_back(pMethod->GetName().GetText());
    EXPECT_EQ(vsMethods,
              (std::vector<std::string>{"Sc_FindGo", "Sc_FindAllGoContaining", "Sc_FindNearestGoContaining"}));
}

TEST(oCGameScene, SuspendCounterAndBinaryObjectPaths)
{
    oCGameScene oScene;
    oScene.AdjustSuspend(true);
    oScene.AdjustSuspend(true);
    oScene.AdjustSuspend(false);
    EXPECT_EQ(oScene.GetSuspendCount(), 1);
    struct oSCase
    {
        const char* m_pszPath;
        bool m_bBinary;
    };
    for (const oSCase& rCase : {oSCase{"a.level.ot", false}, oSCase{".ot", false}, oSCase{"ot", true},
                                oSCase{"a.level.ob", true}, oSCase{"a.OT", true}, oSCase{"", true},
                                oSCase{"a.ot.bak", true}})
        EXPECT_EQ(oIsBinaryObjectPath(oCString(rCase.m_pszPath)), rCase.m_bBinary) << rCase.m_pszPath;
}

// An update that takes its own object, or another, off the scene: no object
// is skipped, a removed one is not updated, and nothing freed is touched.
TEST_F(oCGameSceneTest, UpdatesThatRemoveObjectsSkipNone)
{
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uActor;
        std::uint32_t m_uRemoved;
        std::vector<bool> m_vbUpdated;
    };
    const oSCase aCases[] = {
        {"first removes itself", 0, 0, {true, true, true}},
        {"first removes the second", 0, 1, {true, false, true}},
        {"second removes the first", 1, 0, {true, true, true}},
    };
    for (const oSCase& r : aCases)
    {
        oCGameScene oScene;
        oCGameLevel oLevel;
        oSLevelTestFile oFile;
        oFile.m_vsObjects = {"Mover1", "Mover2", "Mover3"};
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        FillLevelTestParts(oFile, oLevel, oIdentifier, oLinks);
        oScene.RegisterLevel(&oLevel, true);
        oScene.Start();
        auto Object = [&oLevel](std::uint32_t a_u) { return static_cast<oCLevelTestGo*>(oLevel.GetObjects()[a_u]); };
        std::vector<oCLevelTestGo*> vpObjects = {Object(0), Object(1), Object(2)};
        oCGameObject* pRemoved = vpObjects[r.m_uRemoved];
        vpObjects[r.m_uActor]->m_fnOnUpdate = [&oScene, pRemoved](oCLevelTestGo& a_rSelf) {
            a_rSelf.m_fnOnUpdate = nullptr;
            EXPECT_TRUE(oScene.RemoveObject(pRemoved));
        };
        oScene.Frame(oSTime{0.2f, 0.2f});
        for (std::uint32_t u = 0; u < 3; ++u)
            EXPECT_EQ(vpObjects[u]->m_fLastUpdateDelta > 0.0f, r.m_vbUpdated[u]) << r.m_pName << " " << u;
        EXPECT_EQ(oScene.GetUpdateList().Count(), 2u) << r.m_pName;
        oScene.Stop();
        EXPECT_TRUE(oScene.UnregisterLevel(&oLevel));
    }
}

// The scene's start and stop walks while an object's start or stop removes
// and destroys another object or itself, adds an object (to its level or to
// a level the walk has not reached), takes another one out and puts it
// back, builds a new object in a destroyed one's storage, or ends the scene
// (its level unregistered, the scene destroyed): an object that left is not
// called by the walk after that, one that joined is started once (by the
// scene it joined, whatever its address), and the walk ends with the scene.
// Leaving during a walk is leaving as at any other time: an object the
// scene started (the one whose start is running too) is stopped by its
// leaving, one it stopped already (the one whose stop is running too) or
// never started is not, so that every object ends with one stop for each
// start.
TEST(oCGameScene, StartAndStopWalksWhoseObjectsRemoveAddOrEndTheScene)
{
    enum class oEAct
    {
        DestroyOther,
        DestroySelf,
        AddObject,
        AddToALaterLevel,
        PutTheOtherBack,
        RebuildTheOther,
        EndScene,
    };
    struct oSCase
    {
        const char* m_pName;
        bool m_bOnStop; // acts from GameStop, else from GameStart
        oEAct m_eAct;
        const char* m_pLog;         // the Start and Stop notes of the acting walk
        std::uint32_t m_uActor = 0; // the object that acts, of A B C
        std::uint32_t m_uOther = 1; // the one it acts on
    };
    const oSCase aCases[] = {
        {"a start destroys the next object", false, oEAct::DestroyOther, "Start:A Start:C"},
        {"a start destroys its own object", false, oEAct::DestroySelf, "Start:A Stop:A Start:B Start:C"},
        {"a start adds an object", false, oEAct::AddObject, "Start:A Start:Late Start:B Start:C"},
        {"a start adds an object to a level not reached yet", false, oEAct::AddToALaterLevel,
         "Start:A Start:Late Start:B Start:C"},
        {"a start takes the next object out and puts it back", false, oEAct::PutTheOtherBack,
         "Start:A Start:B Start:C"},
        {"a start builds a new object in the next one's storage", false, oEAct::RebuildTheOther,
         "Start:A Start:Late Start:C"},
        {"a start ends the scene", false, oEAct::EndScene, "Start:A Stop:A"},
        {"the last start destroys the first object", false, oEAct::DestroyOther,
         "Start:A Start:B Start:C Stop:A", 2, 0},
        {"the last start takes the first object out and puts it back", false, oEAct::PutTheOtherBack,
         "Start:A Start:B Start:C Stop:A Start:A", 2, 0},
        {"the last start builds a new object in the first one's storage", false, oEAct::RebuildTheOther,
         "Start:A Start:B Start:C Stop:A Start:Late", 2, 0},
        {"the middle start ends the scene", false, oEAct::EndScene, "Start:A Start:B Stop:A Stop:B", 1},
        {"a stop destroys the next object", true, oEAct::DestroyOther, "Stop:A Stop:B Stop:C"},
        {"a stop destroys its own object", true, oEAct::DestroySelf, "Stop:A Stop:B Stop:C"},
        {"a stop ends the scene", true, oEAct::EndScene, "Stop:A Stop:B Stop:C"},
        {"a stop adds an object", true, oEAct::AddObject, "Stop:A Stop:B Stop:C"},
        {"a stop takes the next object out and puts it back", true, oEAct::PutTheOtherBack,
         "Stop:A Stop:B Stop:C"},
        {"a stop builds a new object in the next one's storage", true, oEAct::RebuildTheOther,
         "Stop:A Stop:B Stop:C"},
        {"the last stop destroys the first object", true, oEAct::DestroyOther, "Stop:A Stop:B Stop:C", 2, 0},
        {"the last stop takes the first object out and puts it back", true, oEAct::PutTheOtherBack,
         "Stop:A Stop:B Stop:C", 2, 0},
        {"the middle stop ends the scene", true, oEAct::EndScene, "Stop:A Stop:B Stop:C", 1},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        LevelTestLog().clear();
        auto pScene = std::make_unique<oCGameScene>();
        oCGameLevel oLevel;
        oSLevelTestFile oFile;
        oFile.m_vsObjects = {"A", "B", "C"};
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        FillLevelTestParts(oFile, oLevel, oIdentifier, oLinks);
        // Registered first, so walked after oLevel (the newest level comes
        // first).
        oCGameLevel oLater;
        const bool bLater = r.m_eAct == oEAct::AddToALaterLevel;
        if (bLater)
            pScene->RegisterLevel(&oLater, true);
        pScene->RegisterLevel(&oLevel, true);
        auto* pActor = static_cast<oCLevelTestGo*>(oLevel.GetObjects()[r.m_uActor]);
        oCGameObject* pB = oLevel.GetObjects()[r.m_uOther];
        const auto fnLate = []
        {
            oCGameObject* pLate = static_cast<oCGameObject*>(oCreateSerializable(oCLevelTestGo::GetStaticMetaClass()));
            pLate->SetName(oCString("Late"));
            return pLate;
        };
        const std::function<void(oCLevelTestGo&)> fnAct = [&r, &oLevel, &oLater, &pScene, pB,
                                                            fnLate](oCLevelTestGo& a_rSelf) {
            a_rSelf.m_fnOnStart = nullptr;
            a_rSelf.m_fnOnStop = nullptr;
            switch (r.m_eAct)
            {
            case oEAct::AddToALaterLevel:
                oLater.AddObject(fnLate());
                break;
            case oEAct::PutTheOtherBack:
                oLevel.RemoveObject(pB);
                oLevel.AddObject(pB);
                break;
            case oEAct::RebuildTheOther:
            {
                oLevel.RemoveObject(pB);
                void* pStorage = dynamic_cast<void*>(pB);
                pB->~oCGameObject();
                oCGameObject* pLate = new (pStorage) oCLevelTestGo;
                ASSERT_EQ(pLate, pB);
                pLate->SetName(oCString("Late"));
                oLevel.AddObject(pLate);
                break;
            }
            case oEAct::DestroyOther:
                oLevel.RemoveObject(pB);
                oDestroySerializable(pB);
                break;
            case oEAct::DestroySelf:
                oLevel.RemoveObject(&a_rSelf);
                oDestroySerializable(&a_rSelf);
                break;
            case oEAct::AddObject:
                oLevel.AddObject(fnLate());
                break;
            case oEAct::EndScene:
                EXPECT_TRUE(pScene->UnregisterLevel(&oLevel));
                pScene.reset();
                break;
            }
        };
        if (r.m_bOnStop)
        {
            pScene->Start();
            pActor->m_fnOnStop = fnAct;
        }
        else
            pActor->m_fnOnStart = fnAct;
        const std::size_t uActFrom = LevelTestLog().size();
        if (r.m_bOnStop)
            pScene->Stop();
        else
            pScene->Start();
        EXPECT_EQ(LevelTestNotesSince(uActFrom, {"Start", "Stop"}), r.m_pLog) << r.m_pName;
        if (pScene != nullptr)
        {
            if (!r.m_bOnStop)
                pScene->Stop();
            EXPECT_TRUE(pScene->UnregisterLevel(&oLevel));
            if (bLater)
                EXPECT_TRUE(pScene->UnregisterLevel(&oLater));
        }
        else
            EXPECT_EQ(oLevel.GetScene(), nullptr) << r.m_pName;
        // Once all is stopped and gone, every object was stopped once after
        // each start, never twice in a row nor before it started.
        EXPECT_EQ(LevelTestLifeCycleFaults(), "");
    }
}

// An object of a started scene whose own start takes it out of its level and
// puts it back, only takes it out, or destroys it, directly or from the start
// of an object it adds: the object is stopped once after each start, never
// started twice in a row, and the level and the scene agree on what is left.
TEST(oCGameScene, StartsThatTakeTheirOwnObjectOutPutItBackOrDestroyIt)
{
    enum class oEAct
    {
        PutBack,
        TakeOut,
        Destroy,
    };
    struct oSCase
    {
        const char* m_pName;
        oEAct m_eAct;
        bool m_bFromAnAddedOne;            // done by the start of an object the start adds
        const char* m_pLog;                // the Start and Stop notes of the addition
        std::vector<std::string> m_vsLeft; // the level's objects after it, also the scene's
    };
    const oSCase aCases[] = {
        {"the start takes its object out and puts it back", oEAct::PutBack, false, "Start:A Stop:A Start:A",
         {"B", "A"}},
        {"the start takes its object out", oEAct::TakeOut, false, "Start:A Stop:A", {"B"}},
        {"the start destroys its object", oEAct::Destroy, false, "Start:A Stop:A", {"B"}},
        {"an added one's start takes the object out and puts it back", oEAct::PutBack, true,
         "Start:A Start:Late Stop:A Start:A", {"B", "Late", "A"}},
        {"an added one's start destroys the object", oEAct::Destroy, true, "Start:A Start:Late Stop:A",
         {"B", "Late"}},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        LevelTestLog().clear();
        oCGameScene oScene;
        oCGameLevel oLevel;
        oSLevelTestFile oFile;
        oFile.m_vsObjects = {"B"};
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        FillLevelTestParts(oFile, oLevel, oIdentifier, oLinks);
        oScene.RegisterLevel(&oLevel, true);
        oScene.Start();
        auto* pA = static_cast<oCLevelTestGo*>(oCreateSerializable(oCLevelTestGo::GetStaticMetaClass()));
        pA->SetName(oCString("A"));
        const oCLifeGuard oA(pA->GetObjectLife());
        const auto fnAct = [&r, &oLevel, pA] {
            if (r.m_eAct == oEAct::TakeOut)
                oLevel.RemoveObject(pA);
            else
                EXPECT_TRUE(LevelTestAct(r.m_eAct == oEAct::PutBack ? oELevelTestAct::PutTheOtherBack
                                                                     : oELevelTestAct::DestroyOther,
                                         oLevel, *pA, pA));
        };
        pA->m_fnOnStart = [&r, &oLevel, fnAct](oCLevelTestGo& a_rSelf) {
            a_rSelf.m_fnOnStart = nullptr;
            if (!r.m_bFromAnAddedOne)
            {
                fnAct();
                return;
            }
            auto* pLate = static_cast<oCLevelTestGo*>(oCreateSerializable(oCLevelTestGo::GetStaticMetaClass()));
            pLate->SetName(oCString("Late"));
            pLate->m_fnOnStart = [fnAct](oCLevelTestGo& a_rLate) {
                a_rLate.m_fnOnStart = nullptr;
                fnAct();
            };
            oLevel.AddObject(pLate);
        };
        const std::size_t uFrom = LevelTestLog().size();
        oLevel.AddObject(pA);
        EXPECT_EQ(LevelTestNotesSince(uFrom, {"Start", "Stop"}), r.m_pLog);
        EXPECT_EQ(LevelTestNames(oLevel.GetObjects()), r.m_vsLeft);
        EXPECT_EQ(LevelTestNames(oScene.GetObjects()), r.m_vsLeft);
        oScene.Stop();
        EXPECT_TRUE(oScene.UnregisterLevel(&oLevel));
        // What the removal gave back is the caller's to destroy.
        if (oA.IsAlive() && pA->GetLevel() == nullptr)
        {
            EXPECT_EQ(pA->GetScene(), nullptr);
            oDestroySerializable(pA);
        }
        EXPECT_EQ(LevelTestLifeCycleFaults(), "");
    }
}

// A removal tells its caller whether the object's leaving finished there:
// false when the object's stop destroyed it, or took it out again (and put it
// back), so the caller knows to find out what stands; true when the stop
// changed only others.
TEST(oCGameScene, ARemovalSaysWhetherTheLeavingFinishedThere)
{
    struct oSCase
    {
        const char* m_pName;
        std::optional<oELevelTestAct> m_oAct; // what A's stop does
        bool m_bFinished;                     // RemoveObject's answer
        bool m_bInScene;                      // A in the scene after it
        std::vector<std::string> m_vsLevel;   // the level's objects after it
    };
    const oSCase aCases[] = {
        {"the stop does nothing", std::nullopt, true, false, {"A", "B"}},
        {"the stop destroys another", oELevelTestAct::DestroyOther, true, false, {"A"}},
        {"the stop destroys its object", oELevelTestAct::DestroySelf, false, false, {"B"}},
        {"the stop takes its object out and puts it back", oELevelTestAct::PutItselfBack, false, true, {"B", "A"}},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        LevelTestLog().clear();
        oCGameScene oScene;
        oCGameLevel oLevel;
        oSLevelTestFile oFile;
        oFile.m_vsObjects = {"A", "B"};
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        FillLevelTestParts(oFile, oLevel, oIdentifier, oLinks);
        oScene.RegisterLevel(&oLevel, true);
        oScene.Start();
        auto* pA = static_cast<oCLevelTestGo*>(oLevel.GetObjects()[0]);
        oCGameObject* pB = oLevel.GetObjects()[1];
        const oCLifeGuard oA(pA->GetObjectLife());
        if (r.m_oAct)
            pA->m_fnOnStop = [&r, &oLevel, pB](oCLevelTestGo& a_rSelf) {
                a_rSelf.m_fnOnStop = nullptr;
                EXPECT_TRUE(LevelTestAct(*r.m_oAct, oLevel, a_rSelf, pB));
            };
        EXPECT_EQ(oScene.RemoveObject(pA), r.m_bFinished);
        EXPECT_EQ(oA.IsAlive(), r.m_oAct != oELevelTestAct::DestroySelf);
        if (oA.IsAlive())
            EXPECT_EQ(pA->GetScene() == &oScene, r.m_bInScene);
        EXPECT_EQ(LevelTestNames(oLevel.GetObjects()), r.m_vsLevel);
        // Out of the scene, still in the level: the level's removal would go
        // on and take it out; it is then the caller's.
        if (oA.IsAlive() && pA->GetScene() == nullptr)
        {
            oLevel.RemoveObject(pA);
            oDestroySerializable(pA);
        }
        oScene.Stop();
        EXPECT_TRUE(oScene.UnregisterLevel(&oLevel));
        EXPECT_EQ(LevelTestLifeCycleFaults(), "");
    }
}

// A level registered in a started scene whose objects' registrations, or
// post-registrations, add objects to it or put one back: those start by
// their joining, and the level's start passes over them, so each object of
// the level starts once.
TEST(oCGameScene, ObjectsThatJoinALevelWhileItRegistersStartOnce)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bPostRegister;
        oELevelTestAct m_eAct;
        const char* m_pLog;                // the Start notes of the registration
        std::vector<std::string> m_vsLeft; // the level's objects after it, also the scene's
    };
    const oSCase aCases[] = {
        {"a registration adds one", false, oELevelTestAct::AddLate, "Start:Late Start:B Start:C", {"B", "C", "Late"}},
        {"a registration puts another back", false, oELevelTestAct::PutTheOtherBack, "Start:C Start:B",
         {"B", "C"}},
        {"a registration rebuilds another in place", false, oELevelTestAct::RebuildTheOther, "Start:Late Start:B",
         {"B", "Late"}},
        {"a registration destroys another", false, oELevelTestAct::DestroyOther, "Start:B", {"B"}},
        {"a post-registration adds one", true, oELevelTestAct::AddLate, "Start:Late Start:B Start:C",
         {"B", "C", "Late"}},
        {"a post-registration puts another back", true, oELevelTestAct::PutTheOtherBack, "Start:C Start:B",
         {"B", "C"}},
        {"a post-registration rebuilds another in place", true, oELevelTestAct::RebuildTheOther,
         "Start:Late Start:B", {"B", "Late"}},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        LevelTestLog().clear();
        oCGameScene oScene;
        oScene.Start();
        oCGameLevel oLevel;
        oSLevelTestFile oFile;
        oFile.m_vsObjects = {"B", "C"};
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        FillLevelTestParts(oFile, oLevel, oIdentifier, oLinks);
        ASSERT_EQ(oLevel.GetObjects().Count(), 2u);
        auto* pB = static_cast<oCLevelTestGo*>(oLevel.GetObjects()[0]);
        oCGameObject* pC = oLevel.GetObjects()[1];
        const auto fnAct = [&r, &oLevel, pC](oCLevelTestGo& a_rSelf) {
            EXPECT_TRUE(LevelTestAct(r.m_eAct, oLevel, a_rSelf, pC));
        };
        if (r.m_bPostRegister)
            pB->m_fnOnPostRegister = [fnAct](oCLevelTestGo& a_rSelf) {
                a_rSelf.m_fnOnPostRegister = nullptr;
                fnAct(a_rSelf);
            };
        else
            pB->m_fnOnRegister = [fnAct](oCLevelTestGo& a_rSelf) {
                a_rSelf.m_fnOnRegister = nullptr;
                fnAct(a_rSelf);
            };
        const std::size_t uFrom = LevelTestLog().size();
        oScene.RegisterLevel(&oLevel, r.m_bPostRegister);
        EXPECT_EQ(LevelTestNotesSince(uFrom, {"Start"}), r.m_pLog);
        EXPECT_EQ(LevelTestNames(oLevel.GetObjects()), r.m_vsLeft);
        EXPECT_EQ(LevelTestNames(oScene.GetObjects()), r.m_vsLeft);
        oScene.Stop();
        EXPECT_TRUE(oScene.UnregisterLevel(&oLevel));
        EXPECT_EQ(LevelTestLifeCycleFaults(), "");
    }
}

// A removal from a started scene whose stop, or whose unregistration, takes
// the object's level out of the scene and registers it again (as a prefab
// that loads a state does), which starts the object anew: the removal leaves
// it as those calls left it, in its level and in the scene, started, and the
// two agree on what is left.
TEST(oCGameScene, RemovalsWhoseLevelLeavesTheSceneAndComesBackLeaveTheObject)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bOnUnregister; // the unregistration acts, else the stop
        const char* m_pLog;   // the Start and Stop notes of the removal
    };
    const oSCase aCases[] = {
        {"the stop re-registers the level", false, "Stop:A Stop:B Stop:C Start:A Start:B Start:C"},
        {"the unregistration re-registers the level", true, "Stop:A Stop:B Stop:C Start:A Start:B Start:C"},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        LevelTestLog().clear();
        oCGameScene oScene;
        oCGameLevel oLevel;
        oSLevelTestFile oFile;
        oFile.m_vsObjects = {"A", "B", "C"};
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        FillLevelTestParts(oFile, oLevel, oIdentifier, oLinks);
        oScene.RegisterLevel(&oLevel, true);
        oScene.Start();
        auto* pA = static_cast<oCLevelTestGo*>(oLevel.GetObjects()[0]);
        const std::function<void(oCLevelTestGo&)> fnRejoin = [&oScene, &oLevel](oCLevelTestGo& a_rSelf) {
            a_rSelf.m_fnOnStop = nullptr;
            a_rSelf.m_fnOnUnregister = nullptr;
            EXPECT_TRUE(oScene.UnregisterLevel(&oLevel));
            oScene.RegisterLevel(&oLevel, false);
        };
        (r.m_bOnUnregister ? pA->m_fnOnUnregister : pA->m_fnOnStop) = fnRejoin;
        const std::size_t uFrom = LevelTestLog().size();
        oLevel.RemoveObject(pA);
        EXPECT_EQ(LevelTestNotesSince(uFrom, {"Start", "Stop"}), r.m_pLog);
        const std::vector<std::string> vsLeft = {"A", "B", "C"};
        EXPECT_EQ(LevelTestNames(oLevel.GetObjects()), vsLeft);
        EXPECT_EQ(pA->GetLevel(), &oLevel);
        EXPECT_EQ(pA->GetScene(), &oScene);
        oScene.Stop();
        EXPECT_TRUE(oScene.UnregisterLevel(&oLevel));
        EXPECT_EQ(LevelTestLifeCycleFaults(), "");
    }
}

// A level's removal of objects from a started scene, while the stop of the
// first one (which its leaving calls) destroys itself, destroys or rebuilds
// the next one on the list in its storage, takes it out and puts it back,
// adds an object, or ends the level: nothing freed is touched, an object
// that went or came back meanwhile is not removed again, one built in a
// removed one's storage stays, and the level and the scene agree on what
// is left.
TEST(oCGameScene, RemovalsWhoseStopsRemoveAddRebuildOrEndTheLevel)
{
    using oEAct = oELevelTestAct;
    struct oSCase
    {
        const char* m_pName;
        oEAct m_eAct;
        const char* m_pLog;                // the Start and Stop notes of the removal
        std::vector<std::string> m_vsLeft; // the level's objects after it, also the scene's
    };
    const oSCase aCases[] = {
        {"the stop destroys its own object", oEAct::DestroySelf, "Stop:A Stop:B", {"C"}},
        {"the stop destroys the next one", oEAct::DestroyOther, "Stop:A Stop:B", {"C"}},
        {"the stop builds a new object in the next one's storage", oEAct::RebuildTheOther,
         "Stop:A Stop:B Start:Late", {"C", "Late"}},
        {"the stop takes the next one out and puts it back", oEAct::PutTheOtherBack, "Stop:A Stop:B Start:B",
         {"C", "B"}},
        {"the stop adds an object", oEAct::AddLate, "Stop:A Start:Late Stop:B", {"C", "Late"}},
        {"the stop takes its own object out and puts it back", oEAct::PutItselfBack, "Stop:A Start:A Stop:B",
         {"C", "A"}},
        {"the stop puts its own object back while it leaves", oEAct::PutItselfBackAtOnce, "Stop:A Start:A Stop:B",
         {"C", "A"}},
        {"the stop ends the level", oEAct::EndLevel, "Stop:A Stop:B Stop:C", {}},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oCGameScene oScene;
        auto pLevel = std::make_unique<oCGameLevel>();
        oSLevelTestFile oFile;
        oFile.m_vsObjects = {"A", "B", "C"};
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        FillLevelTestParts(oFile, *pLevel, oIdentifier, oLinks);
        oScene.RegisterLevel(pLevel.get(), true);
        oScene.Start();
        auto* pA = static_cast<oCLevelTestGo*>(pLevel->GetObjects()[0]);
        oCGameObject* pB = pLevel->GetObjects()[1];
        pA->m_fnOnStop = [&r, &oScene, &pLevel, pB](oCLevelTestGo& a_rSelf) {
            a_rSelf.m_fnOnStop = nullptr;
            if (!LevelTestAct(r.m_eAct, *pLevel, a_rSelf, pB))
            {
                EXPECT_TRUE(oScene.UnregisterLevel(pLevel.get()));
                pLevel.reset();
            }
        };
        oCTVector<oCGameObject*> vpRemoved;
        vpRemoved.Add(pA);
        vpRemoved.Add(pB);
        const oCLifeGuard oA(pA->GetObjectLife());
        const oCLifeGuard oB(pB->GetObjectLife());
        const std::size_t uFrom = LevelTestLog().size();
        pLevel->RemoveObjects(vpRemoved, true);
        EXPECT_EQ(LevelTestNotesSince(uFrom, {"Start", "Stop"}), r.m_pLog);
        EXPECT_EQ(LevelTestNames(oScene.GetObjects()), r.m_vsLeft);
        if (pLevel != nullptr)
        {
            EXPECT_EQ(LevelTestNames(pLevel->GetObjects()), r.m_vsLeft);
            oScene.Stop();
            EXPECT_TRUE(oScene.UnregisterLevel(pLevel.get()));
        }
        // What the removal gave back is the caller's to destroy.
        for (const auto& [pObject, pAlive] : {std::pair{static_cast<oCGameObject*>(pA), &oA}, std::pair{pB, &oB}})
            if (pAlive->IsAlive() && pObject->GetLevel() == nullptr)
            {
                EXPECT_EQ(pObject->GetScene(), nullptr) << pObject->GetName().GetText();
                oDestroySerializable(pObject);
            }
    }
}

// A level leaving a started scene while the stop or the unregistration of
// one of its objects destroys itself or another, takes another out and puts
// it back, rebuilds it in its storage, adds an object, or ends the level or
// the scene (each after unregistering the level, as an owner does): no
// destroyed object is called, each object is stopped and unregistered once,
// one put back or added does not join the scene, and the answer says
// whether the level and the scene still stand.
TEST(oCGameScene, UnregistrationsWhoseStopsOrUnregistrationsRemoveAddRebuildOrEnd)
{
    using oEAct = oELevelTestAct;
    struct oSCase
    {
        const char* m_pName;
        bool m_bOnUnregister; // acts from GameUnregister, else from GameStop
        oEAct m_eAct;
        std::uint32_t m_uActor; // of A B C
        std::uint32_t m_uOther;
        const char* m_pLog; // the Stop and Unregister notes of the unregistration
        bool m_bAnswer;
        std::vector<std::string> m_vsLeft; // the level's objects after it (when it stands)
    };
    const char* const pAll = "Stop:A Stop:B Stop:C Unregister:A Unregister:B Unregister:C";
    const oSCase aCases[] = {
        {"a stop destroys its own object", false, oEAct::DestroySelf, 0, 0,
         "Stop:A Unregister:A Stop:B Stop:C Unregister:B Unregister:C", true, {"B", "C"}},
        {"a stop destroys the next object", false, oEAct::DestroyOther, 0, 1,
         "Stop:A Stop:B Unregister:B Stop:C Unregister:A Unregister:C", true, {"A", "C"}},
        {"a stop takes the next object out and puts it back", false, oEAct::PutTheOtherBack, 0, 1,
         "Stop:A Stop:B Unregister:B Stop:C Unregister:A Unregister:C", true, {"A", "C", "B"}},
        {"a stop builds a new object in the next one's storage", false, oEAct::RebuildTheOther, 0, 1,
         "Stop:A Stop:B Unregister:B Stop:C Unregister:A Unregister:C", true, {"A", "C", "Late"}},
        {"a stop adds an object", false, oEAct::AddLate, 0, 0, pAll, true, {"A", "B", "C", "Late"}},
        {"the last stop destroys the first object", false, oEAct::DestroyOther, 2, 0,
         "Stop:A Stop:B Stop:C Unregister:A Unregister:B Unregister:C", true, {"B", "C"}},
        {"the last stop takes the first object out and puts it back", false, oEAct::PutTheOtherBack, 2, 0, pAll,
         true, {"B", "C", "A"}},
        {"a stop ends the level", false, oEAct::EndLevel, 0, 0, pAll, false, {}},
        {"the middle stop ends the level", false, oEAct::EndLevel, 1, 0, pAll, false, {}},
        {"a stop ends the scene", false, oEAct::EndScene, 0, 0, pAll, false, {"A", "B", "C"}},
        {"an unregistration destroys its own object", true, oEAct::DestroySelf, 0, 0, pAll, true, {"B", "C"}},
        {"an unregistration destroys the next object", true, oEAct::DestroyOther, 0, 1, pAll, true, {"A", "C"}},
        {"the last unregistration destroys the first object", true, oEAct::DestroyOther, 2, 0, pAll, true,
         {"B", "C"}},
        {"the last unregistration takes the first object out and puts it back", true, oEAct::PutTheOtherBack, 2, 0,
         pAll, true, {"B", "C", "A"}},
        {"an unregistration builds a new object in the next one's storage", true, oEAct::RebuildTheOther, 0, 1,
         pAll, true, {"A", "C", "Late"}},
        {"an unregistration adds an object", true, oEAct::AddLate, 0, 0, pAll, true, {"A", "B", "C", "Late"}},
        {"an unregistration ends the level", true, oEAct::EndLevel, 0, 0, pAll, false, {}},
        {"the middle unregistration ends the scene", true, oEAct::EndScene, 1, 0, pAll, false, {"A", "B", "C"}},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        LevelTestLog().clear();
        auto pScene = std::make_unique<oCGameScene>();
        auto pLevel = std::make_unique<oCGameLevel>();
        oSLevelTestFile oFile;
        oFile.m_vsObjects = {"A", "B", "C"};
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        FillLevelTestParts(oFile, *pLevel, oIdentifier, oLinks);
        pScene->RegisterLevel(pLevel.get(), true);
        pScene->Start();
        auto* pActor = static_cast<oCLevelTestGo*>(pLevel->GetObjects()[r.m_uActor]);
        oCGameObject* pOther = pLevel->GetObjects()[r.m_uOther];
        const std::function<void(oCLevelTestGo&)> fnAct = [&r, &pLevel, &pScene, pOther](oCLevelTestGo& a_rSelf) {
            a_rSelf.m_fnOnStop = nullptr;
            a_rSelf.m_fnOnUnregister = nullptr;
            if (LevelTestAct(r.m_eAct, *pLevel, a_rSelf, pOther))
                return;
            // As an owner does: out of the scene first.
            EXPECT_TRUE(pScene->UnregisterLevel(pLevel.get()));
            if (r.m_eAct == oEAct::EndLevel)
                pLevel.reset();
            else
                pScene.reset();
        };
        if (r.m_bOnUnregister)
            pActor->m_fnOnUnregister = fnAct;
        else
            pActor->m_fnOnStop = fnAct;
        const std::size_t uFrom = LevelTestLog().size();
        oCGameScene* const pTheScene = pScene.get();
        EXPECT_EQ(pTheScene->UnregisterLevel(pLevel.get()), r.m_bAnswer);
        EXPECT_EQ(LevelTestNotesSince(uFrom, {"Stop", "Unregister"}), r.m_pLog);
        if (pScene != nullptr)
        {
            EXPECT_TRUE(pScene->GetObjects().IsEmpty());
            EXPECT_TRUE(pScene->GetUpdateList().IsEmpty());
            EXPECT_TRUE(pScene->GetLevels().IsEmpty());
        }
        if (pLevel != nullptr)
        {
            EXPECT_EQ(LevelTestNames(pLevel->GetObjects()), r.m_vsLeft);
            EXPECT_EQ(pLevel->GetScene(), nullptr);
            for (const oCGameObject* pObject : pLevel->GetObjects())
            {
                EXPECT_EQ(pObject->GetScene(), nullptr) << pObject->GetName().GetText();
                EXPECT_FALSE(pObject->IsRegistered()) << pObject->GetName().GetText();
            }
        }
        // Every object was stopped once after each start and unregistered
        // once.
        EXPECT_EQ(LevelTestLifeCycleFaults(true), "");
    }
}

// The scene's registration walks (a level's objects registered, then the
// post-registration pass) while a registration removes and destroys the
// next object or itself, or ends the scene (its level unregistered, the
// scene destroyed): an object that left is not called after that, and the
// walk ends with the scene.
TEST(oCGameScene, RegistrationWalksWhoseObjectsRemoveOrEndTheScene)
{
    enum class oEAct
    {
        DestroyNext,
        DestroySelf,
        EndScene,
    };
    struct oSCase
    {
        const char* m_pName;
        bool m_bPost; // acts from OnPostGameRegister, else from GameRegister
        oEAct m_eAct;
        const char* m_pLog; // the notes of the acting walk
    };
    const oSCase aCases[] = {
        {"a registration destroys the next object", false, oEAct::DestroyNext, "Register:A Register:C"},
        {"a registration destroys its own object", false, oEAct::DestroySelf, "Register:A Register:B Register:C"},
        {"a registration ends the scene", false, oEAct::EndScene, "Register:A"},
        {"a post-registration destroys the next object", true, oEAct::DestroyNext,
         "PostRegister:A PostRegister:C"},
        {"a post-registration destroys its own object", true, oEAct::DestroySelf,
         "PostRegister:A PostRegister:B PostRegister:C"},
        {"a post-registration ends the scene", true, oEAct::EndScene, "PostRegister:A"},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        auto pScene = std::make_unique<oCGameScene>();
        oCGameLevel oLevel;
        oSLevelTestFile oFile;
        oFile.m_vsObjects = {"A", "B", "C"};
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        FillLevelTestParts(oFile, oLevel, oIdentifier, oLinks);
        auto* pA = static_cast<oCLevelTestGo*>(oLevel.GetObjects()[0]);
        oCGameObject* pB = oLevel.GetObjects()[1];
        const std::function<void(oCLevelTestGo&)> fnAct = [&r, &oLevel, &pScene, pB](oCLevelTestGo& a_rSelf) {
            a_rSelf.m_fnOnRegister = nullptr;
            a_rSelf.m_fnOnPostRegister = nullptr;
            switch (r.m_eAct)
            {
            case oEAct::DestroyNext:
                oLevel.RemoveObject(pB);
                oDestroySerializable(pB);
                break;
            case oEAct::DestroySelf:
                oLevel.RemoveObject(&a_rSelf);
                oDestroySerializable(&a_rSelf);
                break;
            case oEAct::EndScene:
                EXPECT_TRUE(pScene->UnregisterLevel(&oLevel));
                pScene.reset();
                break;
            }
        };
        if (r.m_bPost)
            pA->m_fnOnPostRegister = fnAct;
        else
            pA->m_fnOnRegister = fnAct;
        LevelTestLog().clear();
        pScene->RegisterLevel(&oLevel, true);
        const char* pPrefix = r.m_bPost ? "PostRegister:" : "Register:";
        std::string sLog;
        for (const std::string& rs : LevelTestLog())
            if (rs.rfind(pPrefix, 0) == 0)
                sLog += (sLog.empty() ? "" : " ") + rs;
        EXPECT_EQ(sLog, r.m_pLog);
        if (pScene != nullptr)
        {
            pScene->Start();
            pScene->Stop();
            EXPECT_TRUE(pScene->UnregisterLevel(&oLevel));
        }
        else
            EXPECT_EQ(oLevel.GetScene(), nullptr);
    }
}

// A frame whose unscaled step (or main step) ends the scene: the frame ends
// with it, and nothing of the freed scene is touched (ASan sees it).
TEST(oCGameScene, AFrameWhoseStepEndsTheSceneEndsWithIt)
{
    struct oSEndStep : public oIScheduleStep
    {
        oSEndStep() : oIScheduleStep(100) {}
        void Run(const oSTime&) override
        {
            ++m_iRuns;
            m_ppScene->reset();
        }
        std::unique_ptr<oCGameScene>* m_ppScene = nullptr;
        int m_iRuns = 0;
    };
    for (const bool bUnscaled : {true, false})
    {
        SCOPED_TRACE(bUnscaled ? "an unscaled step" : "a main step");
        auto pScene = std::make_unique<oCGameScene>();
        pScene->Start();
        oSEndStep oEnd;
        oEnd.m_ppScene = &pScene;
        oSSceneDeltaStep oMain;
        if (bUnscaled)
        {
            pScene->GetUnscaledScheduler().AddStep(&oEnd);
            pScene->GetMainScheduler().AddStep(&oMain);
        }
        else
            pScene->GetMainScheduler().AddStep(&oEnd);
        pScene->Frame(oSTime{0.5f, 10.0f});
        EXPECT_EQ(pScene, nullptr);
        EXPECT_EQ(oEnd.m_iRuns, 1);
        EXPECT_TRUE(oMain.m_vfDeltas.empty()) << "no update after the scene ended";
    }
}
