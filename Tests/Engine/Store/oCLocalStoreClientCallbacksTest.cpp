#include "Engine/Store/oCLocalStoreClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

namespace
{
// A client that runs without the switch, its file in a folder of the test's.
class oCRunningStoreClient : public oCLocalStoreClient
{
public:
    bool Init() override
    {
        m_bRunning = true;
        return true;
    }
};

// Logs each callback and runs the hook once, at the first one.
struct oSHookedCallbacks : oIStoreCallbacks
{
    std::string m_sLog;
    std::function<void()> m_fnHook;
    void OnUserStatsReceived(uint64_t, int32_t) override { Tell("stats,"); }
    void OnOverlayActivated(bool) override {}
    void OnScreenshotRequested() override { Tell("shot,"); }
    void Tell(const char* a_pName)
    {
        m_sLog += a_pName;
        if (m_fnHook)
        {
            const std::function<void()> fn = std::move(m_fnHook);
            m_fnHook = nullptr;
            fn();
        }
    }
};

enum class eStoreCase
{
    Nothing,
    ShutDown,
    QueueMore,
    RebuildInPlace,
    Destroy,
};
} // namespace

// The callbacks of one run, told while a callback shuts the client down,
// queues more (they wait for the next run), builds another client in its
// storage or destroys it: the run ends with the client it began on.
TEST(oCLocalStoreClient, ACallbackThatEndsTheClientEndsTheRun)
{
    struct oSCase
    {
        const char* m_pName;
        eStoreCase m_eCase;
        const char* m_pFirstRun;
        const char* m_pSecondRun; // null: no client to run again
    };
    const oSCase aCases[] = {
        {"nothing", eStoreCase::Nothing, "stats,shot,", ""},
        {"shut down", eStoreCase::ShutDown, "stats,", ""},
        {"queue more", eStoreCase::QueueMore, "stats,shot,", "stats,"},
        {"rebuild in place", eStoreCase::RebuildInPlace, "stats,", ""},
        {"destroy", eStoreCase::Destroy, "stats,", nullptr},
    };
    const std::filesystem::path oFolder =
        std::filesystem::temp_directory_path() / ("LocalStoreCallbacks_" + std::to_string(::getpid()));
    std::filesystem::create_directories(oFolder);
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCRunningStoreClient* pClient = new oCRunningStoreClient;
        pClient->m_sFolder = oFolder.string() + "/";
        ASSERT_TRUE(pClient->Init());
        pClient->HookScreenshots(true);
        ASSERT_TRUE(pClient->RequestCurrentStats());
        pClient->PressScreenshotKey();
        oSHookedCallbacks oCallbacks;
        oCallbacks.m_fnHook = [&]() {
            switch (rCase.m_eCase)
            {
                case eStoreCase::Nothing:
                    break;
                case eStoreCase::ShutDown:
                    pClient->Shutdown();
                    break;
                case eStoreCase::QueueMore:
                    (void)pClient->RequestCurrentStats();
                    break;
                case eStoreCase::RebuildInPlace:
                    pClient->~oCRunningStoreClient();
                    new (pClient) oCRunningStoreClient;
                    pClient->m_sFolder = oFolder.string() + "/";
                    break;
                case eStoreCase::Destroy:
                    delete pClient;
                    pClient = nullptr;
                    break;
            }
        };
        oCLocalStoreClient* pRun = pClient;
        pRun->RunCallbacks(oCallbacks);
        EXPECT_EQ(oCallbacks.m_sLog, rCase.m_pFirstRun);
        if (!pClient)
        {
            EXPECT_EQ(rCase.m_pSecondRun, nullptr);
            continue;
        }
        oCallbacks.m_sLog.clear();
        pClient->RunCallbacks(oCallbacks);
        EXPECT_STREQ(oCallbacks.m_sLog.c_str(), rCase.m_pSecondRun);
        delete pClient;
    }
    std::filesystem::remove_all(oFolder);
}
