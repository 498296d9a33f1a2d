/*
 * Drives journal-keeping modules through binding, start, rendering notices and shutdown, and
 * compares the journal with an expected sequence, so that the order of the calls is checked as
 * well as their presence. The tests share two pieces of process-wide state: the journal, cleared
 * before the calls under test, and the resource root, pointed at a temporary folder with a
 * settings file and reset at the end. Modules live in an inner scope so that they are destroyed
 * before the settings object they were bound to.
 */
#include "Common/Files/oFilesFakeClock.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Application/oIEngineModule.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace
{
// File times later than the file's status change, which the watch also reads.
int32_t oModuleFutureTime(int32_t a_iOffset)
{
    return static_cast<int32_t>(std::time(nullptr)) + 100000 + a_iOffset;
}

std::vector<std::string>& ModuleJournal()
{
    static std::vector<std::string> s_vJournal;
    return s_vJournal;
}

class oCJournalModule : public oIEngineModule
{
public:
    oCJournalModule(const char* a_pName, bool a_bWindow) : m_pName(a_pName), m_bWindow(a_bWindow) {}

    void ApplySettings(const oSIniFile& a_rAccessor) override
    {
        // Notes whether the accessor was set, so an expected "apply audio set" also fails if the
        // module is handed empty settings.
        ModuleJournal().push_back(std::string("apply ") + m_pName + (a_rAccessor.IsSet() ? " set" : " empty"));
    }
    void Start() override { ModuleJournal().push_back(std::string("start ") + m_pName); }
    void OnRenderingStarted() override { ModuleJournal().push_back(std::string("started ") + m_pName); }
    void OnRenderingStopping() override { ModuleJournal().push_back(std::string("stopping ") + m_pName); }
    void Shutdown() override { ModuleJournal().push_back(std::string("shutdown ") + m_pName); }
    const char* GetModuleName() const override { return m_pName; }
    bool NeedsRenderWindow() const override { return m_bWindow; }

private:
    // Kept as a bare pointer, not copied: the name must outlive the module, which string literals
    // do.
    const char* m_pName;
    bool m_bWindow;
};

void ModuleListenerNote(void* a_pUserData, const oSIniFile&)
{
    // The user data is read as a zero-terminated string, so whoever adds this listener must pass
    // one that stays alive.
    ModuleJournal().push_back(std::string("listener ") + static_cast<const char*>(a_pUserData));
}
} // namespace

TEST(oIEngineModuleTest, ModulesRunInListOrderAndStopInReverse)
{
    oCFilesTestFolder oFolder;
    oGetResourceRootPath() = oSStringRef(oFolder.Engine());
    oFolder.Write("EngineSettings.ini", "[Render]\n");
    oCFilesFakeClock oClock;
    oCEngineSettings oSettings;
    ModuleJournal().clear();
    {
        // Built in this order, listed newest first: render, audio, input.
        oCJournalModule oInput("input", false), oAudio("audio", false), oRender("render", true);
        oCEngineModuleSet oSet;
        oSet.Collect();
        oCJournalModule oLate("late", false); // after the copy: never driven
        // Stops the test here on a shorter list, because the indexing below would read past its
        // end.
        ASSERT_GE(oSet.GetModules().Count(), 3u);
        EXPECT_EQ(&oRender, oSet.GetModules()[0]);
        EXPECT_EQ(&oAudio, oSet.GetModules()[1]);
        EXPECT_EQ(&oInput, oSet.GetModules()[2]);
        oSet.BindAll(oSettings);
        oSet.StartWindowless();
        oSet.StartWindowed();
        oSet.NotifyRenderingStarted();
        oSet.NotifyRenderingStopping();
        oSet.ShutdownAll();
        EXPECT_EQ(0u, oSettings.GetReaderCount());
        // Windowless modules start first, although render heads the list, and each gets its
        // settings right after its own start. The started notice then follows list order (render,
        // audio, input); stopping and shutdown run through it backwards.
        const std::vector<std::string> vExpected = {
            "start audio",   "apply audio set", "start input",       "apply input set",  "start render",
            "apply render set", "started render", "started audio",  "started input",    "stopping input",
            "stopping audio", "stopping render", "shutdown input",  "shutdown audio",   "shutdown render"};
        EXPECT_EQ(vExpected, ModuleJournal());
    }
    oSettings.Shutdown();
    oGetResourceRootPath().Reset();
}

TEST(oIEngineModuleTest, SettingsChangeReachesListenersThenApplyOncePerChange)
{
    oCFilesTestFolder oFolder;
    oGetResourceRootPath() = oSStringRef(oFolder.Engine());
    oFolder.Write("EngineSettings.ini", "[Render]\n");
    oSetFileTime(oSStringRef(oFolder.Engine("EngineSettings.ini")), oModuleFutureTime(1000));
    oCFilesFakeClock oClock;
    oCEngineSettings oSettings;
    {
        oCJournalModule oModule("audio", false);
        // A writable array, since the listener's user data is a plain void pointer; it is declared
        // after the module but used only while both live.
        char aName[] = "one";
        oModule.AddSettingsListener({&ModuleListenerNote, aName});
        oModule.Bind(oSettings);
        oSettings.GetSettingsFilePath();
        // Drops whatever binding and the first query wrote, leaving the journal to the file change
        // alone.
        ModuleJournal().clear();
        oSetFileTime(oSStringRef(oFolder.Engine("EngineSettings.ini")), oModuleFutureTime(2000));
        oClock.AdvanceMilliseconds(2000);
        oSettings.GetSettingsFilePath();
        // A second wait with no new file time: the expected journal holds one listener call and
        // one apply, so this query must add nothing.
        oClock.AdvanceMilliseconds(2000);
        oSettings.GetSettingsFilePath();
        EXPECT_EQ((std::vector<std::string>{"listener one", "apply audio set"}), ModuleJournal());
        EXPECT_STREQ("audio", oModule.GetModuleName());
    }
    // A destroyed module leaves no reader behind.
    EXPECT_EQ(0u, oSettings.GetReaderCount());
    oSettings.Shutdown();
    oGetResourceRootPath().Reset();
}
