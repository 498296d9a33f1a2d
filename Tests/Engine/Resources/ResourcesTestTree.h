#pragma once

#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oResourceRoot.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <initializer_list>
#include <string>
#include <vector>

// A resource root in a fresh temporary folder and a manager of its own; the
// process-wide root path points at the folder while the tree lives.
class oCResourcesTestTree
{
public:
    oCResourcesTestTree() { oGetResourceRootPath() = oSStringRef(Root()); }
    ~oCResourcesTestTree()
    {
        m_oManager.Shutdown();
        oGetResourceRootPath().Reset();
    }

    // "<temp>\\" in engine form, the root of every file written here.
    std::string Root() const { return m_oFolder.Engine(); }
    void Write(const std::string& a_sName, const std::string& a_sBytes = "x") const { m_oFolder.Write(a_sName, a_sBytes); }
    void MakeFolder(const std::string& a_sName) const;
    // Mounts the tree as the process-wide archive manager's root (no cache,
    // no cook entries) and loads its archives.
    void MountGlobal() const;

    oCFilesTestFolder m_oFolder;
    oSArchiveManager m_oManager;
};

inline void oCResourcesTestTree::MakeFolder(const std::string& a_sName) const
{
    std::filesystem::create_directories(m_oFolder.Native(a_sName));
}

// A command line over literal arguments, the program name first.
class oCResourcesTestArgs
{
public:
    oCResourcesTestArgs(std::initializer_list<const char*> a_lArgs = {})
    {
        m_vpArgs.push_back("game");
        m_vpArgs.insert(m_vpArgs.end(), a_lArgs.begin(), a_lArgs.end());
        m_oLine.Set(static_cast<int>(m_vpArgs.size()), m_vpArgs.data());
    }
    operator const oSCommandLine&() const { return m_oLine; }

private:
    std::vector<const char*> m_vpArgs;
    oSCommandLine m_oLine;
};

inline void oCResourcesTestTree::MountGlobal() const
{
    oSArchiveManager& rManager = oSArchiveManager::Get();
    rManager.InitWithFolders(oSStringRef(Root()), oSStringRef(Root()), oSStringRef(""), oCResourcesTestArgs());
    rManager.ChooseCookingMode(oSStringRef(), oCResourcesTestArgs{"-usenocache", "-UseNoCookEntries"});
    rManager.LoadArchives(oSStringRef(Root()));
}
