#include "KGameTestHelpers.h"

#include "Legacy/Core/Game/CKLevel.h"
#include "Legacy/Core/Game/CKSector.h"
#include "Legacy/Core/Game/CKServiceManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Services/IKService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using KStrings = std::vector<std::string>;

namespace
{
// An object the level tells of its sectors: it logs "N<n>+<sector>" (now
// active) or "N<n>-<sector>" (left), then does what its row asks, once.
class KToldObject : public IKBaseClass
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 203; }
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        const char* pSign = a_iMessage == CKLevel::MessageActivated ? "+" : "-";
        m_pLog->push_back("N" + std::to_string(m_iName) + pSign +
                          std::to_string(reinterpret_cast<std::intptr_t>(a_pParameter)));
        if (const std::function<void()> fnAct = std::exchange(m_fnAct, nullptr))
            fnAct();
        return 0;
    }
    int m_iName = 0;
    KStrings* m_pLog = nullptr;
    std::function<void()> m_fnAct;
};

// A service that logs "S<n>" when it updates, then does what its row asks,
// once.
class KActingService : public IKService
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return 90 + m_iName; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    void Start() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime*) override
    {
        m_pLog->push_back("S" + std::to_string(m_iName));
        if (const std::function<void()> fnAct = std::exchange(m_fnAct, nullptr))
            fnAct();
    }
    int Init() override { return 1; }
    void Shutdown() override {}
    void ReleaseLevel() override {}
    int m_iName = 0;
    KStrings* m_pLog = nullptr;
    std::function<void()> m_fnAct;
};

} // namespace

// A level of two sectors: the level-wide one with hook 0, sector 1 (the
// current one) with hooks 1 then 2; three told objects.
class KLevelNoticesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        for (int i = 0; i < 3; ++i)
        {
            m_aTold[i].m_iName = i;
            m_aTold[i].m_pLog = &m_vLog;
            m_aHooks[i].m_uValue = std::uint32_t(i);
        }
        m_aSectors[0].m_pFirstHook = &m_aHooks[0];
        m_aSectors[1].m_pFirstHook = &m_aHooks[1];
        m_aHooks[1].m_pNextHook = &m_aHooks[2];
        m_oReader.m_vObjects = {&m_aSectors[0], &m_aSectors[1], &m_aTold[0], &m_aTold[1], &m_aTold[2]};
        m_pLevel = new CKLevel;
        ASSERT_EQ(1, LoadLevel());
        // Sector 1 (file 1) is read: the next update activates it.
        CKLevel::SectorLoaded(m_pLevel, 1, true);
        m_pLevel->Start();
        KTestHook::s_fnOnUpdate = [this](KTestHook& a_rHook)
        {
            m_vLog.push_back("H" + std::to_string(a_rHook.m_uValue));
            if (const std::function<void()> fnAct = std::exchange(m_afnHookActs[a_rHook.m_uValue], nullptr))
                fnAct();
        };
    }
    void TearDown() override
    {
        KTestHook::s_fnOnUpdate = nullptr;
        delete m_pLevel;
    }
    int LoadLevel()
    {
        KMemBytes oBytes(oLegacyLevelData({0x100, 0x101}, {0x102, 0x103, 0x104}, {}, {}, 1));
        oBytes.m_oFile.SetReader(&m_oReader);
        return m_pLevel->Load(&oBytes.m_oFile, KSaveLevel);
    }
    void DestroyLevel()
    {
        delete m_pLevel;
        m_pLevel = nullptr;
    }

    KStrings m_vLog;
    KToldObject m_aTold[3];
    KTestHook m_aHooks[3];
    std::function<void()> m_afnHookActs[3];
    CKSector m_aSectors[2];
    KTestReader m_oReader;
    CKLevel* m_pLevel = nullptr;
};

// The update tells the objects of sector 1, then of the level (from the
// last object to the first), then updates the hooks of sector 1 and of the
// level. What one of them does to the level ends what is left of it.
TEST_F(KLevelNoticesTest, ObjectsAndHooksThatSwitchClearReloadOrDestroyTheLevelDuringItsUpdate)
{
    const KStrings vAll = {"N2+1", "N1+1", "N0+1", "N2+0", "N1+0", "N0+0", "H1", "H2", "H0"};
    struct SRow
    {
        const char* m_pName;
        bool m_bHook;
        int m_iWho;
        int m_iAct; // 0 nothing, 1 switch to sector 0, 2 clear, 3 load again, 4 destroy
        KStrings m_vLog;
    };
    const SRow aRows[] = {
        {"nothing", false, 2, 0, vAll},
        // The nested notice tells every object; the outer one goes on.
        {"the first told switches to sector 0",
         false,
         2,
         1,
         {"N2+1", "N2-1", "N1-1", "N0-1", "N1+1", "N0+1", "N2+0", "N1+0", "N0+0", "H0"}},
        {"the first told clears the level", false, 2, 2, {"N2+1"}},
        {"the first told loads the level again", false, 2, 3, {"N2+1"}},
        {"the second told destroys the level", false, 1, 4, {"N2+1", "N1+1"}},
        {"the last told destroys the level", false, 0, 4, {"N2+1", "N1+1", "N0+1"}},
        // The sector's own walk goes on: its hooks stand on the sector.
        {"the first hook of sector 1 clears the level",
         true,
         1,
         2,
         {"N2+1", "N1+1", "N0+1", "N2+0", "N1+0", "N0+0", "H1", "H2"}},
        {"the first hook of sector 1 destroys the level",
         true,
         1,
         4,
         {"N2+1", "N1+1", "N0+1", "N2+0", "N1+0", "N0+0", "H1", "H2"}},
        {"the level-wide hook destroys the level", true, 0, 4, vAll},
    };
    for (const SRow& rRow : aRows)
    {
        SCOPED_TRACE(rRow.m_pName);
        TearDown();
        m_vLog.clear();
        m_pLevel = nullptr;
        SetUp();
        std::function<void()> fnAct;
        switch (rRow.m_iAct)
        {
        case 1:
            fnAct = [this] { m_pLevel->SwitchToSector(0, false); };
            break;
        case 2:
            fnAct = [this] { m_pLevel->Clear(); };
            break;
        case 3:
            fnAct = [this] { EXPECT_EQ(1, LoadLevel()); };
            break;
        case 4:
            fnAct = [this] { DestroyLevel(); };
            break;
        default:
            break;
        }
        if (rRow.m_bHook)
            m_afnHookActs[rRow.m_iWho] = fnAct;
        else
            m_aTold[rRow.m_iWho].m_fnAct = fnAct;
        m_pLevel->Update(nullptr);
        EXPECT_EQ(rRow.m_vLog, m_vLog);
        if (m_pLevel && rRow.m_iAct == 0)
            EXPECT_EQ(0, m_pLevel->GetUpdateFlags() & 3);
    }
}

// The level's stop tells the objects that the level and then the current
// sector are left; an object that destroys the level ends it.
TEST_F(KLevelNoticesTest, AStopWhoseNoticeDestroysTheLevelEndsThere)
{
    m_pLevel->Update(nullptr);
    m_vLog.clear();
    m_pLevel->Stop();
    EXPECT_EQ((KStrings{"N2-0", "N1-0", "N0-0", "N2-1", "N1-1", "N0-1"}), m_vLog);
    m_vLog.clear();
    m_aTold[1].m_fnAct = [this] { DestroyLevel(); };
    m_pLevel->Stop();
    EXPECT_EQ((KStrings{"N2-0", "N1-0"}), m_vLog);
}

// Three services in the run list; one of them acts during the first update.
TEST(KServiceRunListTest, ServicesThatReloadTheRunListOrDestroyTheManagerWhileCalled)
{
    struct SRow
    {
        const char* m_pName;
        int m_iWho;
        int m_iAct; // 0 nothing, 1 load S0 and S2, 2 load the same list again, 3 destroy
        KStrings m_vFirst;
        KStrings m_vSecond;
    };
    const SRow aRows[] = {
        {"nothing", 0, 0, {"S0", "S1", "S2"}, {"S0", "S1", "S2"}},
        {"the first loads a shorter list: it runs from the next update", 0, 1, {"S0"}, {"S0", "S2"}},
        {"the second loads the same list again", 1, 2, {"S0", "S1"}, {"S0", "S1", "S2"}},
        {"the second destroys the manager", 1, 3, {"S0", "S1"}, {}},
    };
    for (const SRow& rRow : aRows)
    {
        SCOPED_TRACE(rRow.m_pName);
        oRestoreLegacyCore();
        KStrings vLog;
        KActingService aServices[3];
        KTestReader oReader;
        for (int i = 0; i < 3; ++i)
        {
            aServices[i].m_iName = i;
            aServices[i].m_pLog = &vLog;
            oReader.m_vObjects.push_back(&aServices[i]);
        }
        auto pManager = std::make_unique<CKServiceManager>();
        auto Load = [&](const std::vector<std::uint32_t>& a_rList)
        {
            KMemBytes oBytes(oLegacyRunListData(a_rList));
            oBytes.m_oFile.SetReader(&oReader);
            EXPECT_EQ(1, pManager->Load(&oBytes.m_oFile, KSaveLevel));
        };
        Load({0x100, 0x101, 0x102});
        switch (rRow.m_iAct)
        {
        case 1:
            aServices[rRow.m_iWho].m_fnAct = [&] { Load({0x100, 0x102}); };
            break;
        case 2:
            aServices[rRow.m_iWho].m_fnAct = [&] { Load({0x100, 0x101, 0x102}); };
            break;
        case 3:
            aServices[rRow.m_iWho].m_fnAct = [&] { pManager.reset(); };
            break;
        default:
            break;
        }
        CKTime oTime;
        oTime.Start();
        ASSERT_EQ(IKTime::Running, oTime.GetState());
        pManager->Update(&oTime);
        EXPECT_EQ(rRow.m_vFirst, vLog);
        vLog.clear();
        if (pManager)
            pManager->Update(&oTime);
        EXPECT_EQ(rRow.m_vSecond, vLog);
    }
}
