#pragma once

#include "Kernel/Process/oSCommandLine.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// What a test of the writer's front-end levels under the root state sets up
// around the run: a resource tree for the writer (Root()), then, at Start,
// the tree mounted, the saves in a folder of their own (a_pszName names
// it), the command line "-cmdline" and the resource manager started. All of
// it is undone when the object goes, in reverse.
class oCQ1WrittenLevelRun
{
public:
    explicit oCQ1WrittenLevelRun(const char* a_pszName)
        : m_oSaves(std::filesystem::temp_directory_path() /
                   ("korvel-" + std::string(a_pszName) + "-" + std::to_string(::getpid())))
    {
    }
    ~oCQ1WrittenLevelRun()
    {
        if (m_bStarted)
        {
            oSetCommandLine(m_pPreviousLine);
            oSSaveSystem::Get().SetSaveFolder(m_sSaveFolder);
            oSResourceManager::Get().ReleaseEverything();
            oSArchiveManager::Get().Shutdown();
        }
        std::error_code oError;
        std::filesystem::remove_all(m_oSaves, oError);
    }
    oCQ1WrittenLevelRun(const oCQ1WrittenLevelRun&) = delete;
    oCQ1WrittenLevelRun& operator=(const oCQ1WrittenLevelRun&) = delete;

    std::string Root() const { return m_oTree.Root(); }
    oCResourcesTestTree& Tree() { return m_oTree; }

    void Start()
    {
        m_oTree.MountGlobal();
        std::filesystem::create_directories(m_oSaves);
        m_sSaveFolder = oSSaveSystem::Get().GetSaveFolder();
        oSSaveSystem::Get().SetSaveFolder(oCString((m_oSaves.string() + "/").c_str()));
        static const char* const s_apArgs[] = {"Korvel", "-cmdline"};
        m_oLine.Set(2, s_apArgs);
        m_pPreviousLine = oGetCommandLine();
        oSetCommandLine(&m_oLine);
        oSResourceManager::Get().Start();
        m_bStarted = true;
    }

private:
    oCResourcesTestTree m_oTree;
    std::filesystem::path m_oSaves;
    oCString m_sSaveFolder;
    oSCommandLine m_oLine;
    const oSCommandLine* m_pPreviousLine = nullptr;
    bool m_bStarted = false;
};
