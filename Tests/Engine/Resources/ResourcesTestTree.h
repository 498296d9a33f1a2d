#pragma once

#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oResourceRoot.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <string>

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

    oCFilesTestFolder m_oFolder;
    oSArchiveManager m_oManager;
};

inline void oCResourcesTestTree::MakeFolder(const std::string& a_sName) const
{
    std::filesystem::create_directories(m_oFolder.Native(a_sName));
}
