#include "Engine/World/Levels/oCGameLevelDatabase.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/Application/oProgress.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"
#include "LevelTestObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace
{
// A resource root whose "Levels" archive holds the level files a test
// writes; a scene with its level manager.
class oCLevelManagerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        m_pScene.reset();
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
    }

    // Writes the files (path -> content) into Levels/ and mounts the root.
    void Mount(const std::map<std::string, oSLevelTestFile>& a_rFiles)
    {
        m_oTree.MakeFolder("Levels");
        for (const auto& [sPath, rFile] : a_rFiles)
        {
            std::string sNative = sPath;
            for (char& c : sNative)
                if (c == '\\')
                    c = '/';
            m_oTree.MakeFolder("Levels/" + sNative.substr(0, sNative.find_last_of('/') + 1));
            ASSERT_TRUE(WriteLevelTestFile(m_oTree.m_oFolder.Engine("Levels/" + sNative), rFile));
        }
        Remount();
        oSResourceManager::Get().Start();
        m_pScene = std::make_unique<oCGameScene>();
        LevelTestLog().clear();
    }

    // Mounts the root again, so that files written since are seen.
    void Remount()
    {
        oSArchiveManager::Get().Shutdown();
        m_oTree.MountGlobal();
    }
    oSLevelManager& Manager() { return m_pScene->GetLevelManager(); }
    bool Load(const char* a_pPath)
    {
        oSLoadedLevel* pRecord = nullptr;
        return Manager().LoadLevel(LevelTestKey(a_pPath), pRecord, true);
    }
    void Unload(const char* a_pPath) { EXPECT_TRUE(Manager().UnloadLevel(LevelTestKey(a_pPath))); }
    // A new scene with P, Q and R loaded in that order; false when one failed.
    [[nodiscard]] bool NewSceneWithPQR()
    {
        m_pScene = std::make_unique<oCGameScene>();
        return Load("P.level.ot") && Load("Q.level.ot") && Load("R.level.ot");
    }
    // "path:load/dependency/sub" for every held record, newest first.
    std::vector<std::string> Held()
    {
        std::vector<std::string> vs;
        for (const oSLoadedLevel* pRecord : Manager().GetLoadedLevels())
            vs.push_back(std::string(pRecord->m_oKey.GetPath().GetText()) + ":" + std::to_string(pRecord->m_iLoadCount)
                         + "/" + std::to_string(pRecord->m_iDependencyCount) + "/"
                         + std::to_string(pRecord->m_iSubLevelCount));
        return vs;
    }

    // The level file of a case's level ("P" of case 2: P_2.level.ot).
    static std::string CaseKey(const char* a_pName, std::size_t a_uCase)
    {
        return std::string(a_pName) + "_" + std::to_string(a_uCase) + ".level.ot";
    }
    // Mounts the files and loads each case's P twice: tolerant while the
    // case's level a_pLate could not be read, then strict once it is written.
    void LoadEachPTwice(const std::map<std::string, oSLevelTestFile>& a_rFiles, std::size_t a_uCases,
                        const char* a_pLate, const oSLevelTestFile& a_rLate)
    {
        Mount(a_rFiles);
        Manager().SetTolerant(true);
        for (std::size_t i = 0; i < a_uCases; ++i)
            ASSERT_TRUE(Load(CaseKey("P", i).c_str()));
        oSResourceManager::Get().ReleaseEverything();
        oSResourceManager::Get().Start();
        for (std::size_t i = 0; i < a_uCases; ++i)
            ASSERT_TRUE(WriteLevelTestFile(m_oTree.m_oFolder.Engine("Levels/" + CaseKey(a_pLate, i)), a_rLate));
        Remount();
        Manager().SetTolerant(false);
        for (std::size_t i = 0; i < a_uCases; ++i)
            ASSERT_TRUE(Load(CaseKey("P", i).c_str()));
    }
    // Unloads the case's P while a dropped-level callback notes each record
    // dropped (its key without the case's number) and does a_fnDeed at the
    // first; answers what it noted.
    std::vector<std::string> UnloadPNotingDrops(std::size_t a_uCase, std::function<void()> a_fnDeed)
    {
        struct oSHandler
        {
            std::function<void()> m_fnDeed;
            std::vector<std::string> m_vsDropped;
            static void Dropped(void* a_pUser, oSLoadedLevel* a_pRecord)
            {
                auto* pSelf = static_cast<oSHandler*>(a_pUser);
                const std::string sKey = a_pRecord->m_oKey.GetPath().GetText();
                pSelf->m_vsDropped.push_back(sKey.substr(0, sKey.find('_')));
                if (pSelf->m_vsDropped.size() == 1)
                    pSelf->m_fnDeed();
            }
        };
        oSHandler oHandler{std::move(a_fnDeed), {}};
        Manager().AddLevelDroppedCallback({&oSHandler::Dropped, &oHandler});
        Unload(CaseKey("P", a_uCase).c_str());
        Manager().RemoveLevelDroppedCallback({&oSHandler::Dropped, &oHandler});
        return oHandler.m_vsDropped;
    }
    // Checks the records held of the case and of T against a_vsHeld (newest
    // first), whose "P:1/0/0" names the case's P.
    void ExpectHeldOfCase(std::size_t a_uCase, const std::vector<std::string>& a_vsHeld)
    {
        const std::string sNumber = "_" + std::to_string(a_uCase) + ".";
        std::vector<std::string> vsHeld, vsExpected;
        for (const std::string& rsHeld : Held())
            if (rsHeld[0] == 'T' || rsHeld.find(sNumber) != std::string::npos)
                vsHeld.push_back(rsHeld);
        for (const std::string& rsHeld : a_vsHeld)
        {
            const std::size_t uColon = rsHeld.find(':');
            vsExpected.push_back(rsHeld[0] == 'T' ? rsHeld
                                                  : CaseKey(rsHeld.substr(0, uColon).c_str(), a_uCase)
                                                        + rsHeld.substr(uColon));
        }
        EXPECT_EQ(vsHeld, vsExpected);
    }

    oCResourcesTestTree m_oTree;
    std::unique_ptr<oCGameScene> m_pScene;
};

oSLevelTestFile LevelWith(std::vector<std::string> a_vsObjects, std::vector<std::string> a_vsSub = {},
                          std::vector<std::string> a_vsDependencies = {}, std::string a_sShortId = "")
{
    oSLevelTestFile oFile;
    oFile.m_vsObjects = std::move(a_vsObjects);
    oFile.m_vsSubLevels = std::move(a_vsSub);
    oFile.m_vsDependencies = std::move(a_vsDependencies);
    oFile.m_sShortId = std::move(a_sShortId);
    return oFile;
}

// One level per file, holding one object named by the file's first letter in
// lower case.
std::map<std::string, oSLevelTestFile> LetterLevels(std::initializer_list<const char*> a_lpFiles)
{
    std::map<std::string, oSLevelTestFile> mFiles;
    for (const char* pFile : a_lpFiles)
        mFiles[pFile] = LevelWith({std::string(1, char(std::tolower(pFile[0])))});
    return mFiles;
}
} // namespace

TEST_F(oCLevelManagerTest, LoadsAndUnloadsAreCountedPerReason)
{
    // Each step: an action ("+X" load, "-X" unload, "=X,Y" level set) and
    // the held records afterwards, newest first.
    struct oSStep
    {
        const char* m_pAction;
        std::vector<std::string> m_vsHeld;
    };
    struct oSCase
    {
        const char* m_pName;
        std::vector<oSStep> m_vSteps;
    };
    Mount({{"A.level.ot", LevelWith({"a"}, {"B.level.ot"})},
           {"B.level.ot", LevelWith({"b"})},
           {"C.level.ot", LevelWith({"c"}, {}, {"Shared.level.ot"})},
           {"D.level.ot", LevelWith({"d"}, {}, {"Shared.level.ot"})},
           {"Shared.level.ot", LevelWith({"s"})},
           {"Plain.level.ot", LevelWith({"p"})}});
    const oSCase aCases[] = {
        {"same key twice",
         {{"+Plain.level.ot", {"Plain.level.ot:1/0/0"}},
          {"+Plain.level.ot", {"Plain.level.ot:2/0/0"}},
          {"-Plain.level.ot", {"Plain.level.ot:1/0/0"}},
          {"-Plain.level.ot", {}}}},
        {"sub-level",
         {{"+A.level.ot", {"A.level.ot:1/0/0", "B.level.ot:0/0/1"}},
          {"+A.level.ot", {"A.level.ot:2/0/0", "B.level.ot:0/0/2"}},
          {"-A.level.ot", {"A.level.ot:1/0/0", "B.level.ot:0/0/1"}},
          {"-A.level.ot", {}}}},
        {"shared dependency",
         {{"+C.level.ot", {"C.level.ot:1/0/0", "Shared.level.ot:0/1/0"}},
          {"+D.level.ot", {"D.level.ot:1/0/0", "C.level.ot:1/0/0", "Shared.level.ot:0/2/0"}},
          {"-C.level.ot", {"D.level.ot:1/0/0", "Shared.level.ot:0/1/0"}},
          {"-D.level.ot", {}}}},
        {"level set",
         {{"=Plain.level.ot,A.level.ot", {"A.level.ot:1/0/0", "B.level.ot:0/0/1", "Plain.level.ot:1/0/0"}},
          {"=A.level.ot", {"A.level.ot:1/0/0", "B.level.ot:0/0/1"}},
          {"=A.level.ot", {"A.level.ot:1/0/0", "B.level.ot:0/0/1"}},
          {"=", {}}}},
        // Held only through A's link: B has no load of its own to give back.
        {"unload of a linked level",
         {{"+A.level.ot", {"A.level.ot:1/0/0", "B.level.ot:0/0/1"}},
          {"-B.level.ot", {"A.level.ot:1/0/0", "B.level.ot:0/0/1"}},
          {"-A.level.ot", {}}}},
    };
    for (const oSCase& rCase : aCases)
        for (const oSStep& rStep : rCase.m_vSteps)
        {
            const std::string sArgs = rStep.m_pAction + 1;
            if (rStep.m_pAction[0] == '+')
                EXPECT_TRUE(Load(sArgs.c_str())) << rCase.m_pName;
            else if (rStep.m_pAction[0] == '-')
                Unload(sArgs.c_str());
            else
            {
                oCTVector<oCResourceRef> vKeys;
                std::size_t uAt = 0;
                while (uAt < sArgs.size())
                {
                    const std::size_t uComma = std::min(sArgs.find(',', uAt), sArgs.size());
                    vKeys.Add(LevelTestKey(sArgs.substr(uAt, uComma - uAt).c_str()));
                    uAt = uComma + 1;
                }
                EXPECT_TRUE(Manager().SetLevelSet(vKeys)) << rCase.m_pName;
            }
            EXPECT_EQ(Held(), rStep.m_vsHeld) << rCase.m_pName << " after " << rStep.m_pAction;
        }
    EXPECT_TRUE(m_pScene->GetObjects().IsEmpty());
}

TEST_F(oCLevelManagerTest, LevelsNamingTheNextTwiceLoadOnceEachAndCountTheirLinks)
{
    // Chains where each level names the next twice: as two sub-level links,
    // or as a dependency and a sub-level. Every path through the chain would
    // double the work and the counts at each level; each level's links are
    // taken once per load instead.
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uLevels;
        bool m_bMixed;
        const char* m_pCounts; // load/dependency/sub of every linked level
    };
    const oSCase aCases[] = {
        {"twelve, two sub-level links", 12, false, "0/0/2"},
        {"sixty, two sub-level links", 60, false, "0/0/2"},
        {"sixty, dependency and sub-level", 60, true, "0/1/1"},
    };
    auto Name = [](std::size_t a_uCase, std::uint32_t a_u)
    { return "Chain" + std::to_string(a_uCase) + "_" + std::to_string(a_u) + ".level.ot"; };
    std::map<std::string, oSLevelTestFile> mFiles;
    for (std::size_t uCase = 0; uCase < std::size(aCases); ++uCase)
    {
        const oSCase& rCase = aCases[uCase];
        for (std::uint32_t u = 0; u < rCase.m_uLevels; ++u)
        {
            std::vector<std::string> vsSub, vsDependencies;
            if (u + 1 < rCase.m_uLevels)
            {
                vsSub = {Name(uCase, u + 1)};
                (rCase.m_bMixed ? vsDependencies : vsSub).push_back(Name(uCase, u + 1));
            }
            mFiles[Name(uCase, u)] = LevelWith({"o" + std::to_string(u)}, vsSub, vsDependencies);
        }
    }
    Mount(mFiles);
    for (std::size_t uCase = 0; uCase < std::size(aCases); ++uCase)
    {
        const oSCase& rCase = aCases[uCase];
        const std::string sFirst = Name(uCase, 0);
        ASSERT_TRUE(Load(sFirst.c_str())) << rCase.m_pName;
        const std::vector<std::string> vsHeld = Held();
        ASSERT_EQ(rCase.m_uLevels, vsHeld.size()) << rCase.m_pName;
        EXPECT_EQ(sFirst + ":1/0/0", vsHeld.front()) << rCase.m_pName;
        for (std::uint32_t u = 1; u < rCase.m_uLevels; ++u)
            EXPECT_NE(vsHeld.end(), std::find(vsHeld.begin(), vsHeld.end(), Name(uCase, u) + ":" + rCase.m_pCounts))
                << rCase.m_pName << " " << Name(uCase, u);
        EXPECT_EQ(rCase.m_uLevels, m_pScene->GetObjects().Count()) << rCase.m_pName;
        // A second load takes the links once more; each unload gives one back.
        ASSERT_TRUE(Load(sFirst.c_str())) << rCase.m_pName;
        Unload(sFirst.c_str());
        EXPECT_EQ(vsHeld, Held()) << rCase.m_pName;
        Unload(sFirst.c_str());
        EXPECT_TRUE(Held().empty()) << rCase.m_pName;
        EXPECT_TRUE(m_pScene->GetObjects().IsEmpty()) << rCase.m_pName;
    }
}

TEST_F(oCLevelManagerTest, SubLevelCycleAmongUnloadedLevelsFailsTheLoad)
{
    Mount({{"X.level.ot", LevelWith({"x"}, {"Y.level.ot"})},
           {"Y.level.ot", LevelWith({"y"}, {"X.level.ot"})},
           {"Z.level.ot", LevelWith({"z"}, {}, {"Y.level.ot"})}});
    EXPECT_FALSE(Load("X.level.ot"));
    EXPECT_FALSE(Load("Z.level.ot"));
    EXPECT_TRUE(Held().empty());
    EXPECT_TRUE(Manager().GetLoadOrder().IsEmpty());
    EXPECT_TRUE(m_pScene->GetObjects().IsEmpty());
    // Tolerant: the failing link is skipped and the rest loads.
    Manager().SetTolerant(true);
    EXPECT_TRUE(Load("X.level.ot"));
    EXPECT_TRUE(Manager().UnloadAll());
    EXPECT_TRUE(Held().empty());
}

TEST_F(oCLevelManagerTest, AMissingOrDamagedFileFailsAndRegistersNothing)
{
    Mount({{"Good.level.ot", LevelWith({"g"}, {"Missing.level.ot"})}});
    m_oTree.Write("Levels/Bad.level.ot", "//HALBERON oCTextSaver\n//V1.15\n{ nonsense");
    EXPECT_FALSE(Load("Missing.level.ot"));
    EXPECT_FALSE(Load("Good.level.ot"));
    EXPECT_TRUE(Held().empty());
    EXPECT_TRUE(m_pScene->GetObjects().IsEmpty());
}

TEST_F(oCLevelManagerTest, LoadedLevelsAreRegisteredAndPostRegisteredInTheScene)
{
    Mount({{"Menus\\MainMenu.level.ot", LevelWith({"m1", "m2"}, {"Sub.level.ot"}, {}, "Menu")},
           {"Sub.level.ot", LevelWith({"s1"})}});
    oSLoadedLevel* pRecord = nullptr;
    ASSERT_TRUE(Manager().LoadLevel(LevelTestKey("Menus\\MainMenu.level.ot"), pRecord, true));
    ASSERT_NE(pRecord, nullptr);
    EXPECT_TRUE(pRecord->m_oLevel.IsLoaded());
    EXPECT_EQ(pRecord->m_oLevel.GetScene(), m_pScene.get());
    EXPECT_EQ(LevelTestNames(m_pScene->GetObjects()), (std::vector<std::string>{"s1", "m1", "m2"}));
    // Each completed batch runs the pass once, the activation once more.
    EXPECT_EQ(std::count(LevelTestLog().begin(), LevelTestLog().end(), "PostRegister:m1"), 2);

    oCString sName;
    ASSERT_TRUE(Manager().GetLevelShortName(&pRecord->m_oLevel, sName));
    EXPECT_EQ(std::string(sName.GetText()), "Menus\\MainMenu");
    EXPECT_EQ(Manager().FindLevelByShortId(oCString("Menu")), &pRecord->m_oLevel);
    EXPECT_EQ(Manager().FindLevelByShortId(oCString("menu")), nullptr);
    oCString sPath;
    pRecord->m_oLevel.GetStreamPath(sPath);
    EXPECT_EQ(std::string(sPath.GetText()), "Menus\\MainMenu.level.ot");

    EXPECT_TRUE(Manager().UnloadAll());
    EXPECT_TRUE(m_pScene->GetObjects().IsEmpty());
    EXPECT_EQ(LevelTestLog().back().substr(0, 10), "Unregister");
}

namespace
{
// A level callback that logs "<tag> <kind>" and runs an action once.
struct oSLevelCallbackLog
{
    std::vector<std::string>* m_pLog = nullptr;
    std::string m_sTag;
    std::function<void()> m_fnOnce;
    static void Loaded(void* a_pUser, oSLoadedLevel*) { static_cast<oSLevelCallbackLog*>(a_pUser)->Heard("loaded"); }
    static void Dropped(void* a_pUser, oSLoadedLevel*) { static_cast<oSLevelCallbackLog*>(a_pUser)->Heard("dropped"); }
    void Heard(const char* a_pKind)
    {
        m_pLog->push_back(m_sTag + " " + a_pKind);
        if (auto fn = std::exchange(m_fnOnce, nullptr))
            fn();
    }
};
} // namespace

// The first callback takes the second out, destroys what it told, and adds a
// third: the second is not called, the third hears the next level on.
TEST_F(oCLevelManagerTest, LevelCallbacksMayTakeOutDestroyAndAddCallbacksWhileCalled)
{
    Mount({{"A.level.ot", LevelWith({"a"})}, {"B.level.ot", LevelWith({"b"})}});
    std::vector<std::string> vsLog;
    for (const bool bDropped : {false, true})
    {
        SCOPED_TRACE(bDropped ? "dropped" : "loaded");
        vsLog.clear();
        const auto fnAdd = [&](oSLevelCallbackLog* a_p) {
            const oSLevelManager::oSCallback oCallback{bDropped ? &oSLevelCallbackLog::Dropped : &oSLevelCallbackLog::Loaded,
                                                       a_p};
            bDropped ? Manager().AddLevelDroppedCallback(oCallback) : Manager().AddLevelLoadedCallback(oCallback);
        };
        const auto fnRemove = [&](oSLevelCallbackLog* a_p) {
            const oSLevelManager::oSCallback oCallback{bDropped ? &oSLevelCallbackLog::Dropped : &oSLevelCallbackLog::Loaded,
                                                       a_p};
            bDropped ? Manager().RemoveLevelDroppedCallback(oCallback) : Manager().RemoveLevelLoadedCallback(oCallback);
        };
        oSLevelCallbackLog oFirst{&vsLog, "first"}, oThird{&vsLog, "third"};
        auto pSecond = std::make_unique<oSLevelCallbackLog>(oSLevelCallbackLog{&vsLog, "second"});
        oFirst.m_fnOnce = [&] {
            fnRemove(pSecond.get());
            pSecond.reset();
            fnAdd(&oThird);
        };
        fnAdd(&oFirst);
        fnAdd(pSecond.get());
        ASSERT_TRUE(Load("A.level.ot"));
        ASSERT_TRUE(Load("B.level.ot"));
        Unload("A.level.ot");
        Unload("B.level.ot");
        const std::string sKind = bDropped ? " dropped" : " loaded";
        EXPECT_EQ(vsLog, (std::vector<std::string>{"first" + sKind, "first" + sKind, "third" + sKind}));
        fnRemove(&oFirst);
        fnRemove(&oThird);
    }
}

TEST_F(oCLevelManagerTest, EmptyLevelsAndLevelsFromMemoryCountOneLoad)
{
    Mount({{"Sub.level.ot", LevelWith({"s1"})}});
    oSLoadedLevel* pEmpty = Manager().CreateEmptyLevel();
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(pEmpty->m_iLoadCount, 1);
    EXPECT_EQ(pEmpty->m_oLevel.GetScene(), m_pScene.get());

    oCGameLevel oSource;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    FillLevelTestParts(LevelWith({"mem"}, {"Sub.level.ot"}), oSource, oIdentifier, oLinks);
    oCMemoryBinaryStream oCopy;
    ASSERT_TRUE(oSource.SaveLevelToStream(oCopy, 0, &oIdentifier, &oLinks));
    oCopy.Rewind();
    oSLoadedLevel* pRecord = nullptr;
    ASSERT_TRUE(Manager().AddLevelFromStream(LevelTestKey("Mem.level.ot"), oCopy, pRecord));
    EXPECT_EQ(Held(), (std::vector<std::string>{"Mem.level.ot:1/0/0", "Sub.level.ot:0/0/1", ":1/0/0"}));
    EXPECT_TRUE(Manager().UnloadAll());
    EXPECT_TRUE(Held().empty());
}

TEST_F(oCLevelManagerTest, DatabaseListsTheLevelFilesOfVisibleArchives)
{
    Mount({{"A.level.ot", LevelWith({"a"})}});
    m_oTree.MakeFolder("_Hidden");
    m_oTree.Write("_Hidden/H.level.ot", "x");
    m_oTree.Write("Levels/A.level.ot.bak", "x");
    m_oTree.Write("Levels/Notes.txt", "x");
    Remount();

    oCGameLevelDatabase oDatabase;
    std::vector<std::string> vsListed;
    for (const oCGameLevelDatabase::oSEntry& rEntry : oDatabase.GetEntries())
        vsListed.push_back(std::string(rEntry.m_oId.m_oRef.GetCategory().GetText()) + "/"
                           + rEntry.m_oId.m_oRef.GetPath().GetText());
    EXPECT_EQ(vsListed, (std::vector<std::string>{"Levels/A.level.ot"}));
    EXPECT_NE(oDatabase.FindByKey(LevelTestKey("A.level.ot")), nullptr);
    EXPECT_EQ(oDatabase.FindByKey(LevelTestKey("a.level.ot")), nullptr);
    // Built once: a file added later is not seen.
    m_oTree.Write("Levels/Late.level.ot", "x");
    EXPECT_EQ(oDatabase.GetEntries().Count(), 1u);
}

TEST_F(oCLevelManagerTest, ShippedSampleLevelLoadsWithItsSubLevel)
{
    Mount({});
    for (const char* pName : {"Sample.level.ot", "SampleSub.level.ot"})
    {
        std::ifstream oIn(std::string(KORVEL_DATA_DIR "Levels/") + pName, std::ios::binary);
        std::stringstream oText;
        oText << oIn.rdbuf();
        ASSERT_FALSE(oText.str().empty()) << pName;
        m_oTree.Write(std::string("Levels/") + pName, oText.str());
    }
    Remount();
    ASSERT_TRUE(Load("Sample.level.ot"));
    EXPECT_EQ(Held(), (std::vector<std::string>{"Sample.level.ot:1/0/0", "SampleSub.level.ot:0/0/1"}));
    EXPECT_EQ(LevelTestNames(m_pScene->GetObjects()), (std::vector<std::string>{"Crate", "Prefab", "Door", "Lamp", "Hum", "Music", "HumEvent"}));
    EXPECT_NE(Manager().FindLevelByShortId(oCString("Sample")), nullptr);
    EXPECT_TRUE(Manager().UnloadAll());
}

namespace
{
std::vector<std::int32_t> g_viLevelManagerProgressKinds;
std::int32_t LevelManagerTestProgress(std::int32_t a_iKind, const oSProgressReport&)
{
    g_viLevelManagerProgressKinds.push_back(a_iKind);
    return 0;
}
} // namespace

TEST_F(oCLevelManagerTest, UiLevelsLoadWithoutProgressAndAreShared)
{
    Mount({{"Menus\\Menu.level.ot", LevelWith({"m"}, {"Sub.level.ot"})}, {"Sub.level.ot", LevelWith({"s"})}});
    g_viLevelManagerProgressKinds.clear();
    oProgressSetCallback(&LevelManagerTestProgress);
    oSLoadedLevel* pFirst = nullptr;
    oSLoadedLevel* pSecond = nullptr;
    ASSERT_TRUE(Manager().LoadUiLevel(LevelTestKey("Menus\\Menu.level.ot"), pFirst));
    ASSERT_TRUE(Manager().LoadUiLevel(LevelTestKey("Menus\\Menu.level.ot"), pSecond));
    EXPECT_EQ(pFirst, pSecond);
    EXPECT_EQ(Held(), (std::vector<std::string>{"Menus\\Menu.level.ot:2/0/0", "Sub.level.ot:0/0/2"}));
    for (std::int32_t iKind : g_viLevelManagerProgressKinds)
        EXPECT_EQ(iKind, oEProgress_Step) << "no begin or end";
    EXPECT_EQ(std::count(LevelTestLog().begin(), LevelTestLog().end(), "Register:m"), 1);
    // The full load reports its beginning and end.
    oSLoadedLevel* pFull = nullptr;
    ASSERT_TRUE(Manager().LoadLevel(LevelTestKey("Menus\\Menu.level.ot"), pFull, true));
    EXPECT_EQ(std::count(g_viLevelManagerProgressKinds.begin(), g_viLevelManagerProgressKinds.end(), oEProgress_Begin), 1);
    oProgressSetCallback(nullptr);
    EXPECT_TRUE(Manager().ReleaseLevel(pFirst));
    EXPECT_TRUE(Manager().ReleaseLevel(pFirst));
    EXPECT_TRUE(Manager().ReleaseLevel(pFirst));
    EXPECT_TRUE(Manager().GetLoadedLevels().IsEmpty());
    EXPECT_FALSE(Manager().LoadUiLevel(LevelTestKey("Menus\\Missing.level.ot"), pFirst));
    EXPECT_EQ(pFirst, nullptr);
    EXPECT_TRUE(Manager().GetLoadedLevels().IsEmpty());
}

// The level set from P, Q and R (loaded in that order) to P and S, while a
// level-loaded or level-dropped callback, once, when it hears the named
// level, loads or unloads levels, sets the levels again or ends the scene
// (and the manager with it). The explicit loads held at the start are given
// back by identity: one unloaded meanwhile is passed over, also when its key
// was loaded again; loads made meanwhile stay.
TEST_F(oCLevelManagerTest, LevelSetSurvivesCallbacksThatLoadUnloadOrEndTheScene)
{
    enum class EDeed
    {
        Nothing,
        UnloadR,
        UnloadAndLoadR,
        LoadT,
        SetOnlyP,
        EndScene,
    };
    struct oSCase
    {
        const char* m_pName;
        bool m_bOnDrop; // the trigger is a drop, else a load
        const char* m_pTrigger;
        EDeed m_eDeed;
        bool m_bAnswer;
        std::vector<std::string> m_vsHeld; // newest first; empty with the scene ended
    };
    const oSCase aCases[] = {
        {"nothing", false, "S.level.ot", EDeed::Nothing, true, {"S.level.ot:1/0/0", "P.level.ot:1/0/0"}},
        {"a load unloads a later old level", false, "S.level.ot", EDeed::UnloadR, true,
         {"S.level.ot:1/0/0", "P.level.ot:1/0/0"}},
        {"a load unloads a later old level and loads it again", false, "S.level.ot", EDeed::UnloadAndLoadR, true,
         {"R.level.ot:1/0/0", "S.level.ot:1/0/0", "P.level.ot:1/0/0"}},
        {"a drop unloads the next old level", true, "Q.level.ot", EDeed::UnloadR, true,
         {"S.level.ot:1/0/0", "P.level.ot:1/0/0"}},
        {"a drop loads another level", true, "Q.level.ot", EDeed::LoadT, true,
         {"T.level.ot:1/0/0", "S.level.ot:1/0/0", "P.level.ot:1/0/0"}},
        {"a load sets the levels again", false, "S.level.ot", EDeed::SetOnlyP, true, {"P.level.ot:1/0/0"}},
        {"a load ends the scene", false, "S.level.ot", EDeed::EndScene, false, {}},
        {"a drop ends the scene", true, "Q.level.ot", EDeed::EndScene, false, {}},
        {"the last drop ends the scene", true, "R.level.ot", EDeed::EndScene, false, {}},
    };
    using oCSelf = std::remove_pointer_t<decltype(this)>;
    struct oSHandler
    {
        oCSelf* m_pTest = nullptr;
        const oSCase* m_pCase = nullptr;
        bool m_bDone = false;
        bool m_bInnerAnswer = true;
        static void Loaded(void* a_pUser, oSLoadedLevel* a_pRecord)
        {
            static_cast<oSHandler*>(a_pUser)->Heard(false, a_pRecord);
        }
        static void Dropped(void* a_pUser, oSLoadedLevel* a_pRecord)
        {
            static_cast<oSHandler*>(a_pUser)->Heard(true, a_pRecord);
        }
        void Heard(bool a_bDrop, oSLoadedLevel* a_pRecord)
        {
            if (m_bDone || a_bDrop != m_pCase->m_bOnDrop
                || std::string(a_pRecord->m_oKey.GetPath().GetText()) != m_pCase->m_pTrigger)
                return;
            m_bDone = true;
            oSLevelManager& rManager = m_pTest->Manager();
            oSLoadedLevel* pRecord = nullptr;
            switch (m_pCase->m_eDeed)
            {
            case EDeed::Nothing:
                break;
            case EDeed::UnloadR:
                EXPECT_TRUE(rManager.UnloadLevel(LevelTestKey("R.level.ot")));
                break;
            case EDeed::UnloadAndLoadR:
                EXPECT_TRUE(rManager.UnloadLevel(LevelTestKey("R.level.ot")));
                m_bInnerAnswer = rManager.LoadLevel(LevelTestKey("R.level.ot"), pRecord, false);
                break;
            case EDeed::LoadT:
                m_bInnerAnswer = rManager.LoadLevel(LevelTestKey("T.level.ot"), pRecord, false);
                break;
            case EDeed::SetOnlyP:
            {
                oCTVector<oCResourceRef> vKeys;
                vKeys.Add(LevelTestKey("P.level.ot"));
                m_bInnerAnswer = rManager.SetLevelSet(vKeys);
                break;
            }
            case EDeed::EndScene:
                m_pTest->m_pScene.reset();
                break;
            }
        }
    };
    Mount(LetterLevels({"P.level.ot", "Q.level.ot", "R.level.ot", "S.level.ot", "T.level.ot"}));
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        ASSERT_TRUE(NewSceneWithPQR());
        oSHandler oHandler{this, &rCase};
        const oSLevelManager::oSCallback oLoaded{&oSHandler::Loaded, &oHandler};
        const oSLevelManager::oSCallback oDropped{&oSHandler::Dropped, &oHandler};
        Manager().AddLevelLoadedCallback(oLoaded);
        Manager().AddLevelDroppedCallback(oDropped);
        oCTVector<oCResourceRef> vKeys;
        vKeys.Add(LevelTestKey("P.level.ot"));
        vKeys.Add(LevelTestKey("S.level.ot"));
        EXPECT_EQ(rCase.m_bAnswer, Manager().SetLevelSet(vKeys));
        EXPECT_TRUE(oHandler.m_bDone);
        EXPECT_TRUE(oHandler.m_bInnerAnswer);
        EXPECT_EQ(rCase.m_bAnswer, m_pScene != nullptr);
        if (!m_pScene)
            continue;
        EXPECT_EQ(rCase.m_vsHeld, Held());
        Manager().RemoveLevelLoadedCallback(oLoaded);
        Manager().RemoveLevelDroppedCallback(oDropped);
        EXPECT_TRUE(Manager().UnloadAll());
        EXPECT_TRUE(Held().empty());
        m_pScene.reset();
    }
}

// Unloading all (or the last, or one by its key or record, or releasing one)
// of P, Q and R while a level-dropped callback, once, when it hears the
// named level, unloads or loads another level or ends the scene (and the
// manager with it): the unloads go on over what is left, and end at once
// when the manager went, answering false then (true else).
TEST_F(oCLevelManagerTest, UnloadAllAndLastSurviveDropCallbacksThatEndTheScene)
{
    enum class EDeed
    {
        Nothing,
        UnloadR,
        LoadT,
        EndScene,
    };
    enum class ECall
    {
        All,
        Last,
        LevelR, // UnloadLevel of R's key
        RecordR, // UnloadRecord of R's record
        ReleaseR, // ReleaseLevel of R's record (its key stays in the load order)
    };
    struct oSCase
    {
        const char* m_pName;
        ECall m_eCall;
        const char* m_pTrigger;
        EDeed m_eDeed;
        std::vector<std::string> m_vsDropped;
        bool m_bSceneAfter;
        std::vector<std::string> m_vsHeld; // newest first
    };
    const oSCase aCases[] = {
        {"all, nothing", ECall::All, "P.level.ot", EDeed::Nothing, {"P.level.ot", "Q.level.ot", "R.level.ot"}, true,
         {}},
        {"all, a drop unloads a later level", ECall::All, "P.level.ot", EDeed::UnloadR,
         {"P.level.ot", "R.level.ot", "Q.level.ot"}, true, {}},
        {"all, a drop loads another level", ECall::All, "Q.level.ot", EDeed::LoadT,
         {"P.level.ot", "Q.level.ot", "R.level.ot", "T.level.ot"}, true, {}},
        {"all, the first drop ends the scene", ECall::All, "P.level.ot", EDeed::EndScene, {"P.level.ot"}, false, {}},
        {"all, a middle drop ends the scene", ECall::All, "Q.level.ot", EDeed::EndScene, {"P.level.ot", "Q.level.ot"},
         false, {}},
        {"last, nothing", ECall::Last, "R.level.ot", EDeed::Nothing, {"R.level.ot"}, true,
         {"Q.level.ot:1/0/0", "P.level.ot:1/0/0"}},
        {"last, the drop ends the scene", ECall::Last, "R.level.ot", EDeed::EndScene, {"R.level.ot"}, false, {}},
        {"by key, a drop loads another level", ECall::LevelR, "R.level.ot", EDeed::LoadT, {"R.level.ot"}, true,
         {"T.level.ot:1/0/0", "Q.level.ot:1/0/0", "P.level.ot:1/0/0"}},
        {"by key, the drop ends the scene", ECall::LevelR, "R.level.ot", EDeed::EndScene, {"R.level.ot"}, false, {}},
        {"by record, nothing", ECall::RecordR, "R.level.ot", EDeed::Nothing, {"R.level.ot"}, true,
         {"Q.level.ot:1/0/0", "P.level.ot:1/0/0"}},
        {"by record, the drop ends the scene", ECall::RecordR, "R.level.ot", EDeed::EndScene, {"R.level.ot"}, false,
         {}},
        {"release, nothing", ECall::ReleaseR, "R.level.ot", EDeed::Nothing, {"R.level.ot"}, true,
         {"Q.level.ot:1/0/0", "P.level.ot:1/0/0"}},
        {"release, the drop ends the scene", ECall::ReleaseR, "R.level.ot", EDeed::EndScene, {"R.level.ot"}, false, {}},
    };
    using oCSelf = std::remove_pointer_t<decltype(this)>;
    struct oSHandler
    {
        oCSelf* m_pTest = nullptr;
        const oSCase* m_pCase = nullptr;
        bool m_bDone = false;
        std::vector<std::string> m_vsDropped;
        static void Dropped(void* a_pUser, oSLoadedLevel* a_pRecord)
        {
            static_cast<oSHandler*>(a_pUser)->Heard(a_pRecord);
        }
        void Heard(oSLoadedLevel* a_pRecord)
        {
            const std::string sKey(a_pRecord->m_oKey.GetPath().GetText());
            m_vsDropped.push_back(sKey);
            if (m_bDone || sKey != m_pCase->m_pTrigger)
                return;
            m_bDone = true;
            oSLoadedLevel* pRecord = nullptr;
            switch (m_pCase->m_eDeed)
            {
            case EDeed::Nothing:
                break;
            case EDeed::UnloadR:
                EXPECT_TRUE(m_pTest->Manager().UnloadLevel(LevelTestKey("R.level.ot")));
                break;
            case EDeed::LoadT:
                EXPECT_TRUE(m_pTest->Manager().LoadLevel(LevelTestKey("T.level.ot"), pRecord, false));
                break;
            case EDeed::EndScene:
                m_pTest->m_pScene.reset();
                break;
            }
        }
    };
    Mount(LetterLevels({"P.level.ot", "Q.level.ot", "R.level.ot", "T.level.ot"}));
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        ASSERT_TRUE(NewSceneWithPQR());
        oSHandler oHandler{this, &rCase};
        Manager().AddLevelDroppedCallback(oSLevelManager::oSCallback{&oSHandler::Dropped, &oHandler});
        oSLoadedLevel* pR = Manager().FindLevel(LevelTestKey("R.level.ot"));
        ASSERT_NE(pR, nullptr);
        bool bAnswer = false;
        switch (rCase.m_eCall)
        {
        case ECall::All:
            bAnswer = Manager().UnloadAll();
            break;
        case ECall::Last:
            bAnswer = Manager().UnloadLast();
            break;
        case ECall::LevelR:
            bAnswer = Manager().UnloadLevel(LevelTestKey("R.level.ot"));
            break;
        case ECall::RecordR:
            bAnswer = Manager().UnloadRecord(pR);
            break;
        case ECall::ReleaseR:
            bAnswer = Manager().ReleaseLevel(pR);
            break;
        }
        EXPECT_TRUE(oHandler.m_bDone);
        EXPECT_EQ(rCase.m_vsDropped, oHandler.m_vsDropped);
        EXPECT_EQ(rCase.m_bSceneAfter, m_pScene != nullptr);
        EXPECT_EQ(rCase.m_bSceneAfter, bAnswer);
        if (!m_pScene)
            continue;
        EXPECT_EQ(rCase.m_vsHeld, Held());
        Manager().RemoveLevelDroppedCallback(oSLevelManager::oSCallback{&oSHandler::Dropped, &oHandler});
        EXPECT_TRUE(Manager().UnloadAll());
        m_pScene.reset();
    }
}

TEST_F(oCLevelManagerTest, ALoadWhoseDropCallbackUnloadsTheLevelBeingLinkedFails)
{
    // Each case's A<n> was loaded while its dependency D<n> could not be
    // read. D<n> is readable for the second, strict load of A<n>: D<n>'s
    // sub-level S<n> is linked, D<n>'s missing sub-level fails it, and
    // S<n>'s drop calls back while A<n>'s dependencies are walked.
    enum class EDeed
    {
        UnloadA,
        LoadT,
        UnloadAAndLoadT, // T's record may be made in A's freed storage
        UnloadAAndLoadA, // the load meets S while S's drop is called
        EndScene,
    };
    struct oSCase
    {
        const char* m_pName;
        EDeed m_eDeed;
        std::vector<std::string> m_vsDropped; // keys without the case's number
        std::vector<std::string> m_vsHeld; // newest first
    };
    const oSCase aCases[] = {
        {"unload A", EDeed::UnloadA, {"S", "A", "E"}, {}},
        {"load another", EDeed::LoadT, {"S"}, {"T.level.ot:1/0/0", "A:1/0/0", "E:0/1/0"}},
        {"unload A and load another", EDeed::UnloadAAndLoadT, {"S", "A", "E"}, {"T.level.ot:1/0/0"}},
        {"unload A and load it again", EDeed::UnloadAAndLoadA, {"S", "A", "E", "S", "E"}, {}},
        {"end the scene", EDeed::EndScene, {"S"}, {}},
    };
    std::map<std::string, oSLevelTestFile> mFiles{{"T.level.ot", LevelWith({"t"})}};
    const auto fnKey = [](char a_cLetter, std::size_t a_uCase) {
        return std::string(1, a_cLetter) + std::to_string(a_uCase) + ".level.ot";
    };
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        mFiles[fnKey('A', i)] = LevelWith({"a"}, {}, {fnKey('D', i), fnKey('E', i)});
        mFiles[fnKey('E', i)] = LevelWith({"e"});
        mFiles[fnKey('S', i)] = LevelWith({"s"});
    }
    Mount(mFiles);
    using oCSelf = std::remove_pointer_t<decltype(this)>;
    struct oSHandler
    {
        oCSelf* m_pTest = nullptr;
        const oSCase* m_pCase = nullptr;
        std::string m_sA;
        std::vector<std::string> m_vsDropped;
        static void Dropped(void* a_pUser, oSLoadedLevel* a_pRecord)
        {
            auto* pSelf = static_cast<oSHandler*>(a_pUser);
            const std::string sKey = a_pRecord->m_oKey.GetPath().GetText();
            pSelf->m_vsDropped.push_back(sKey.substr(0, 1));
            if (pSelf->m_vsDropped.size() != 1)
                return;
            switch (pSelf->m_pCase->m_eDeed)
            {
                case EDeed::UnloadA:
                    EXPECT_TRUE(pSelf->m_pTest->Manager().UnloadLevel(LevelTestKey(pSelf->m_sA.c_str())));
                    break;
                case EDeed::LoadT:
                    EXPECT_TRUE(pSelf->m_pTest->Load("T.level.ot"));
                    break;
                case EDeed::UnloadAAndLoadT:
                    EXPECT_TRUE(pSelf->m_pTest->Manager().UnloadLevel(LevelTestKey(pSelf->m_sA.c_str())));
                    EXPECT_TRUE(pSelf->m_pTest->Load("T.level.ot"));
                    break;
                case EDeed::UnloadAAndLoadA:
                    // The load of A fails as strictly as the outer one; S,
                    // still being dropped, is not taken up again by it.
                    EXPECT_TRUE(pSelf->m_pTest->Manager().UnloadLevel(LevelTestKey(pSelf->m_sA.c_str())));
                    EXPECT_FALSE(pSelf->m_pTest->Load(pSelf->m_sA.c_str()));
                    break;
                case EDeed::EndScene:
                    pSelf->m_pTest->m_pScene.reset();
                    break;
            }
        }
    };
    Manager().SetTolerant(true);
    for (std::size_t i = 0; i < std::size(aCases); ++i)
        ASSERT_TRUE(Load(fnKey('A', i).c_str()));
    // Everything the library holds goes (and its libraries are listed again),
    // so that it keeps no name of the first mount's files.
    oSResourceManager::Get().ReleaseEverything();
    oSResourceManager::Get().Start();
    for (std::size_t i = 0; i < std::size(aCases); ++i)
        ASSERT_TRUE(WriteLevelTestFile(m_oTree.m_oFolder.Engine("Levels/" + fnKey('D', i)),
                                       LevelWith({"d"}, {fnKey('S', i), "Missing.level.ot"})));
    Remount();
    Manager().SetTolerant(false);
    // The end of the scene comes last: the other cases share it.
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        const oSCase& rCase = aCases[i];
        SCOPED_TRACE(rCase.m_pName);
        const std::string sA = fnKey('A', i), sNumber = std::to_string(i) + ".";
        oSHandler oHandler{this, &rCase, sA, {}};
        Manager().AddLevelDroppedCallback({&oSHandler::Dropped, &oHandler});
        EXPECT_FALSE(Load(sA.c_str()));
        EXPECT_EQ(oHandler.m_vsDropped, rCase.m_vsDropped);
        EXPECT_EQ(m_pScene != nullptr, rCase.m_eDeed != EDeed::EndScene);
        if (!m_pScene)
            continue;
        std::vector<std::string> vsHeld, vsExpected;
        for (const std::string& rsHeld : Held())
            if (rsHeld[0] == 'T' || rsHeld.compare(1, sNumber.size(), sNumber) == 0)
                vsHeld.push_back(rsHeld);
        for (const std::string& rsHeld : rCase.m_vsHeld)
            vsExpected.push_back(rsHeld[0] == 'T' ? rsHeld : fnKey(rsHeld[0], i) + rsHeld.substr(1));
        EXPECT_EQ(vsHeld, vsExpected);
        Manager().RemoveLevelDroppedCallback({&oSHandler::Dropped, &oHandler});
        if (rCase.m_eDeed == EDeed::LoadT || rCase.m_eDeed == EDeed::UnloadAAndLoadT)
            Unload("T.level.ot");
    }
}

TEST_F(oCLevelManagerTest, ASubLevelLinkedForAnOwnerThatWentIsGivenBack)
{
    // Each case's T<n> names A<n> among its sub-levels, A<n> names X<n>, X<n>
    // depends on D<n> and F<n>, and D<n> names S<n> and a missing level. A<n>
    // was loaded while X<n> and D<n> could not be read. In the strict load of
    // T<n>, S<n>'s drop calls back while X<n> (new) is linked for A<n>; the
    // callback lets the loads go on tolerantly, so X<n> is linked, and then
    // finds A<n> gone (or still there).
    enum class EDeed
    {
        UnloadA,
        LoadV,
        UnloadAAndLoadV, // V's record may be made in A's freed storage
        EndScene,
    };
    struct oSCase
    {
        const char* m_pName;
        EDeed m_eDeed;
        std::vector<std::string> m_vsDropped; // keys without the case's number
        std::vector<std::string> m_vsHeld; // newest first
    };
    const oSCase aCases[] = {
        {"unload A", EDeed::UnloadA, {"S", "A", "X", "F"}, {"T:1/0/0"}},
        {"load another", EDeed::LoadV, {"S"},
         {"T:1/0/0", "X:0/0/1", "F:0/1/0", "V.level.ot:1/0/0", "A:1/0/1"}},
        {"unload A and load another", EDeed::UnloadAAndLoadV, {"S", "A", "X", "F"}, {"T:1/0/0", "V.level.ot:1/0/0"}},
        {"end the scene", EDeed::EndScene, {"S"}, {}},
    };
    std::map<std::string, oSLevelTestFile> mFiles{{"V.level.ot", LevelWith({"v"})}};
    const auto fnKey = [](char a_cLetter, std::size_t a_uCase) {
        return std::string(1, a_cLetter) + std::to_string(a_uCase) + ".level.ot";
    };
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        mFiles[fnKey('T', i)] = LevelWith({"t"}, {fnKey('A', i)});
        mFiles[fnKey('A', i)] = LevelWith({"a"}, {fnKey('X', i)});
        mFiles[fnKey('F', i)] = LevelWith({"f"});
        mFiles[fnKey('S', i)] = LevelWith({"s"});
    }
    Mount(mFiles);
    using oCSelf = std::remove_pointer_t<decltype(this)>;
    struct oSHandler
    {
        oCSelf* m_pTest = nullptr;
        const oSCase* m_pCase = nullptr;
        std::string m_sA;
        std::vector<std::string> m_vsDropped;
        static void Dropped(void* a_pUser, oSLoadedLevel* a_pRecord)
        {
            auto* pSelf = static_cast<oSHandler*>(a_pUser);
            const std::string sKey = a_pRecord->m_oKey.GetPath().GetText();
            pSelf->m_vsDropped.push_back(sKey.substr(0, 1));
            if (pSelf->m_vsDropped.size() != 1)
                return;
            oSLevelManager& rManager = pSelf->m_pTest->Manager();
            rManager.SetTolerant(true);
            switch (pSelf->m_pCase->m_eDeed)
            {
                case EDeed::UnloadA:
                    EXPECT_TRUE(rManager.UnloadLevel(LevelTestKey(pSelf->m_sA.c_str())));
                    break;
                case EDeed::LoadV:
                    EXPECT_TRUE(pSelf->m_pTest->Load("V.level.ot"));
                    break;
                case EDeed::UnloadAAndLoadV:
                    EXPECT_TRUE(rManager.UnloadLevel(LevelTestKey(pSelf->m_sA.c_str())));
                    EXPECT_TRUE(pSelf->m_pTest->Load("V.level.ot"));
                    break;
                case EDeed::EndScene:
                    pSelf->m_pTest->m_pScene.reset();
                    break;
            }
        }
    };
    Manager().SetTolerant(true);
    for (std::size_t i = 0; i < std::size(aCases); ++i)
        ASSERT_TRUE(Load(fnKey('A', i).c_str()));
    // As in the test above: the library keeps no name of the first mount's
    // files, and X<n> and D<n> are readable from now on.
    oSResourceManager::Get().ReleaseEverything();
    oSResourceManager::Get().Start();
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        ASSERT_TRUE(WriteLevelTestFile(m_oTree.m_oFolder.Engine("Levels/" + fnKey('X', i)),
                                       LevelWith({"x"}, {}, {fnKey('D', i), fnKey('F', i)})));
        ASSERT_TRUE(WriteLevelTestFile(m_oTree.m_oFolder.Engine("Levels/" + fnKey('D', i)),
                                       LevelWith({"d"}, {fnKey('S', i), "Missing.level.ot"})));
    }
    Remount();
    // The end of the scene comes last: the other cases share it.
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        const oSCase& rCase = aCases[i];
        SCOPED_TRACE(rCase.m_pName);
        Manager().SetTolerant(false);
        const std::string sNumber = std::to_string(i) + ".";
        oSHandler oHandler{this, &rCase, fnKey('A', i), {}};
        Manager().AddLevelDroppedCallback({&oSHandler::Dropped, &oHandler});
        EXPECT_EQ(Load(fnKey('T', i).c_str()), rCase.m_eDeed != EDeed::EndScene);
        EXPECT_EQ(oHandler.m_vsDropped, rCase.m_vsDropped);
        EXPECT_EQ(m_pScene != nullptr, rCase.m_eDeed != EDeed::EndScene);
        if (!m_pScene)
            continue;
        std::vector<std::string> vsHeld, vsExpected;
        for (const std::string& rsHeld : Held())
            if (rsHeld[0] == 'V' || rsHeld.compare(1, sNumber.size(), sNumber) == 0)
                vsHeld.push_back(rsHeld);
        for (const std::string& rsHeld : rCase.m_vsHeld)
            vsExpected.push_back(rsHeld[0] == 'V' ? rsHeld : fnKey(rsHeld[0], i) + rsHeld.substr(1));
        EXPECT_EQ(vsHeld, vsExpected);
        Manager().RemoveLevelDroppedCallback({&oSHandler::Dropped, &oHandler});
        if (rCase.m_eDeed == EDeed::LoadV || rCase.m_eDeed == EDeed::UnloadAAndLoadV)
            Unload("V.level.ot");
    }
}

// A<n>'s dependency D is held by a load of its own, and names X (readable
// from the start) and Y among its sub-levels. Y depends on Q, which names S
// and a missing level; Y and Q were not readable at the first loads. In the
// second, strict load of A, S's drop unloads A and lets the loads go on
// tolerantly: the sub-levels that load took for D are given back with A, so
// that D's own unload leaves nothing held.
TEST_F(oCLevelManagerTest, TheSubLevelsTakenForAFoundDependencyGoBackWhenItsOwnerGoes)
{
    Mount({{"A.level.ot", LevelWith({"a"}, {}, {"D.level.ot"})},
           {"D.level.ot", LevelWith({"d"}, {"X.level.ot", "Y.level.ot"})},
           {"X.level.ot", LevelWith({"x"})},
           {"S.level.ot", LevelWith({"s"})}});
    Manager().SetTolerant(true);
    ASSERT_TRUE(Load("D.level.ot"));
    ASSERT_TRUE(Load("A.level.ot"));
    oSResourceManager::Get().ReleaseEverything();
    oSResourceManager::Get().Start();
    ASSERT_TRUE(WriteLevelTestFile(m_oTree.m_oFolder.Engine("Levels/Y.level.ot"), LevelWith({"y"}, {}, {"Q.level.ot"})));
    ASSERT_TRUE(WriteLevelTestFile(m_oTree.m_oFolder.Engine("Levels/Q.level.ot"),
                                   LevelWith({"q"}, {"S.level.ot", "Missing.level.ot"})));
    Remount();
    Manager().SetTolerant(false);
    using oCSelf = std::remove_pointer_t<decltype(this)>;
    struct oSHandler
    {
        oCSelf* m_pTest = nullptr;
        std::vector<std::string> m_vsDropped;
        static void Dropped(void* a_pUser, oSLoadedLevel* a_pRecord)
        {
            auto* pSelf = static_cast<oSHandler*>(a_pUser);
            pSelf->m_vsDropped.push_back(a_pRecord->m_oKey.GetPath().GetText());
            if (pSelf->m_vsDropped.size() != 1)
                return;
            pSelf->m_pTest->Manager().SetTolerant(true);
            EXPECT_TRUE(pSelf->m_pTest->Manager().UnloadLevel(LevelTestKey("A.level.ot")));
        }
    };
    oSHandler oHandler{this, {}};
    Manager().AddLevelDroppedCallback({&oSHandler::Dropped, &oHandler});
    EXPECT_FALSE(Load("A.level.ot"));
    EXPECT_EQ(oHandler.m_vsDropped, (std::vector<std::string>{"S.level.ot", "A.level.ot", "Y.level.ot"}));
    EXPECT_EQ(Held(), (std::vector<std::string>{"D.level.ot:1/0/0", "X.level.ot:0/0/1"}));
    Unload("D.level.ot");
    EXPECT_EQ(Held(), std::vector<std::string>{});
    Manager().RemoveLevelDroppedCallback({&oSHandler::Dropped, &oHandler});
}

// P names S1 and S2 as sub-levels and is loaded twice, the first time while
// S1 could not be read: S1 holds one count, S2 two. Unloading P once drops
// S1, whose callback acts while P's sub-levels are walked.
TEST_F(oCLevelManagerTest, ASubLevelDropCallbackThatUnloadsTheRecordBeingReleasedLeavesNoCountBehind)
{
    enum class EDeed
    {
        UnloadP, // P goes: its own release gives back its first load's count
        LoadT,
        UnloadPAndLoadP, // P's new record may be made in the freed one's storage
    };
    const struct
    {
        const char* m_pName;
        EDeed m_eDeed;
        std::vector<std::string> m_vsDropped; // keys without the case's number
        std::vector<std::string> m_vsHeld; // newest first
    } aCases[] = {
        {"unload P", EDeed::UnloadP, {"S1", "P", "S2"}, {}},
        {"load another", EDeed::LoadT, {"S1"}, {"T.level.ot:1/0/0", "P:1/0/0", "S2:0/0/1"}},
        {"unload P and load it again", EDeed::UnloadPAndLoadP, {"S1", "P"}, {"P:1/0/0", "S1:0/0/1", "S2:0/0/1"}},
    };
    std::map<std::string, oSLevelTestFile> mFiles{{"T.level.ot", LevelWith({"t"})}};
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        mFiles[CaseKey("P", i)] = LevelWith({"p"}, {CaseKey("S1", i), CaseKey("S2", i)});
        mFiles[CaseKey("S2", i)] = LevelWith({"s"});
    }
    ASSERT_NO_FATAL_FAILURE(LoadEachPTwice(mFiles, std::size(aCases), "S1", LevelWith({"s"})));
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        const auto& rCase = aCases[i];
        SCOPED_TRACE(rCase.m_pName);
        const std::string sP = CaseKey("P", i);
        EXPECT_EQ(UnloadPNotingDrops(i,
                                     [&] {
                                         switch (rCase.m_eDeed)
                                         {
                                             case EDeed::UnloadP: Unload(sP.c_str()); break;
                                             case EDeed::LoadT: EXPECT_TRUE(Load("T.level.ot")); break;
                                             case EDeed::UnloadPAndLoadP:
                                                 Unload(sP.c_str());
                                                 EXPECT_TRUE(Load(sP.c_str()));
                                                 break;
                                         }
                                     }),
                  rCase.m_vsDropped);
        ExpectHeldOfCase(i, rCase.m_vsHeld);
        if (rCase.m_eDeed == EDeed::LoadT)
            Unload("T.level.ot");
    }
}

// P depends on D and names S as a sub-level; it is loaded twice, the first
// time while D could not be read. Unloading P once drops D, whose callback
// acts while P's dependencies are released, before its sub-levels are.
TEST_F(oCLevelManagerTest, ADependencyDropCallbackThatDestroysTheRecordBeingReleasedStillGivesBackItsSubLevels)
{
    enum class EDeed
    {
        UnloadP, // P goes: its own release gives back its first load's count of S
        LoadT,
    };
    const struct
    {
        const char* m_pName;
        EDeed m_eDeed;
        std::vector<std::string> m_vsDropped;
        std::vector<std::string> m_vsHeld; // newest first
    } aCases[] = {
        {"unload P", EDeed::UnloadP, {"D", "P", "S"}, {}},
        {"load another", EDeed::LoadT, {"D"}, {"T.level.ot:1/0/0", "P:1/0/0", "S:0/0/1"}},
    };
    std::map<std::string, oSLevelTestFile> mFiles{{"T.level.ot", LevelWith({"t"})}};
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        mFiles[CaseKey("P", i)] = LevelWith({"p"}, {CaseKey("S", i)}, {CaseKey("D", i)});
        mFiles[CaseKey("S", i)] = LevelWith({"s"});
    }
    ASSERT_NO_FATAL_FAILURE(LoadEachPTwice(mFiles, std::size(aCases), "D", LevelWith({"d"})));
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        const auto& rCase = aCases[i];
        SCOPED_TRACE(rCase.m_pName);
        const std::string sP = CaseKey("P", i);
        EXPECT_EQ(UnloadPNotingDrops(i,
                                     [&] {
                                         if (rCase.m_eDeed == EDeed::UnloadP)
                                             Unload(sP.c_str());
                                         else
                                             EXPECT_TRUE(Load("T.level.ot"));
                                     }),
                  rCase.m_vsDropped);
        ExpectHeldOfCase(i, rCase.m_vsHeld);
        if (rCase.m_eDeed == EDeed::LoadT)
            Unload("T.level.ot");
    }
}

TEST_F(oCLevelManagerTest, AReleaseWhoseDropCallbackUnloadsTheRecordBeingReleasedStillGivesBackItsOtherLinks)
{
    // Each case's A<n> depends on D<n> and E<n> and names a missing
    // sub-level; it was loaded while D<n> could not be read. In the second,
    // strict load of A<n> the missing sub-level fails it, and the release of
    // the dependencies that load took drops D<n>, whose callback acts while
    // A<n>'s dependencies are walked.
    enum class EDeed
    {
        UnloadA,
        LoadT,
        UnloadAAndLoadA, // A's new record may be made in the freed one's storage
        EndScene,
    };
    struct oSCase
    {
        const char* m_pName;
        EDeed m_eDeed;
        std::vector<std::string> m_vsDropped; // keys without the case's number
        std::vector<std::string> m_vsHeld; // newest first
    };
    // When A goes, its own release gives back the count of E its first load
    // took, and the failed load's release gives back its own: E is dropped.
    // A loaded again (and failing again) takes and gives back one more.
    const oSCase aCases[] = {
        {"unload A", EDeed::UnloadA, {"D", "A", "E"}, {}},
        {"load another", EDeed::LoadT, {"D"}, {"T.level.ot:1/0/0", "A:1/0/0", "E:0/1/0"}},
        {"unload A and load it again", EDeed::UnloadAAndLoadA, {"D", "A", "D", "E"}, {}},
        {"end the scene", EDeed::EndScene, {"D"}, {}},
    };
    std::map<std::string, oSLevelTestFile> mFiles{{"T.level.ot", LevelWith({"t"})}};
    const auto fnKey = [](char a_cLetter, std::size_t a_uCase) {
        return std::string(1, a_cLetter) + std::to_string(a_uCase) + ".level.ot";
    };
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        mFiles[fnKey('A', i)] = LevelWith({"a"}, {"Missing.level.ot"}, {fnKey('D', i), fnKey('E', i)});
        mFiles[fnKey('E', i)] = LevelWith({"e"});
    }
    Mount(mFiles);
    using oCSelf = std::remove_pointer_t<decltype(this)>;
    struct oSHandler
    {
        oCSelf* m_pTest = nullptr;
        const oSCase* m_pCase = nullptr;
        std::string m_sA;
        std::vector<std::string> m_vsDropped;
        static void Dropped(void* a_pUser, oSLoadedLevel* a_pRecord)
        {
            auto* pSelf = static_cast<oSHandler*>(a_pUser);
            const std::string sKey = a_pRecord->m_oKey.GetPath().GetText();
            pSelf->m_vsDropped.push_back(sKey.substr(0, 1));
            if (pSelf->m_vsDropped.size() != 1)
                return;
            oSLevelManager& rManager = pSelf->m_pTest->Manager();
            switch (pSelf->m_pCase->m_eDeed)
            {
                case EDeed::UnloadA:
                    EXPECT_TRUE(rManager.UnloadLevel(LevelTestKey(pSelf->m_sA.c_str())));
                    break;
                case EDeed::LoadT:
                    EXPECT_TRUE(pSelf->m_pTest->Load("T.level.ot"));
                    break;
                case EDeed::UnloadAAndLoadA:
                    EXPECT_TRUE(rManager.UnloadLevel(LevelTestKey(pSelf->m_sA.c_str())));
                    EXPECT_FALSE(pSelf->m_pTest->Load(pSelf->m_sA.c_str()));
                    break;
                case EDeed::EndScene:
                    pSelf->m_pTest->m_pScene.reset();
                    break;
            }
        }
    };
    Manager().SetTolerant(true);
    for (std::size_t i = 0; i < std::size(aCases); ++i)
        ASSERT_TRUE(Load(fnKey('A', i).c_str()));
    // As in the tests above: the library keeps no name of the first mount's
    // files, and D<n> is readable from now on.
    oSResourceManager::Get().ReleaseEverything();
    oSResourceManager::Get().Start();
    for (std::size_t i = 0; i < std::size(aCases); ++i)
        ASSERT_TRUE(WriteLevelTestFile(m_oTree.m_oFolder.Engine("Levels/" + fnKey('D', i)), LevelWith({"d"})));
    Remount();
    Manager().SetTolerant(false);
    // The end of the scene comes last: the other cases share it.
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        const oSCase& rCase = aCases[i];
        SCOPED_TRACE(rCase.m_pName);
        const std::string sNumber = std::to_string(i) + ".";
        oSHandler oHandler{this, &rCase, fnKey('A', i), {}};
        Manager().AddLevelDroppedCallback({&oSHandler::Dropped, &oHandler});
        EXPECT_FALSE(Load(fnKey('A', i).c_str()));
        EXPECT_EQ(oHandler.m_vsDropped, rCase.m_vsDropped);
        EXPECT_EQ(m_pScene != nullptr, rCase.m_eDeed != EDeed::EndScene);
        if (!m_pScene)
            continue;
        std::vector<std::string> vsHeld, vsExpected;
        for (const std::string& rsHeld : Held())
            if (rsHeld[0] == 'T' || rsHeld.compare(1, sNumber.size(), sNumber) == 0)
                vsHeld.push_back(rsHeld);
        for (const std::string& rsHeld : rCase.m_vsHeld)
            vsExpected.push_back(rsHeld[0] == 'T' ? rsHeld : fnKey(rsHeld[0], i) + rsHeld.substr(1));
        EXPECT_EQ(vsHeld, vsExpected);
        Manager().RemoveLevelDroppedCallback({&oSHandler::Dropped, &oHandler});
        if (rCase.m_eDeed == EDeed::LoadT)
            Unload("T.level.ot");
    }
}
