#pragma once

#include "Kernel/Process/oSCommandLine.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "../../Common/Files/oFuzzTempFolder.h"

#include <filesystem>
#include <string>
#include <vector>

// Starts the resources on the fuzz resource root with its files read as they
// are (no cache, no cooked entries), after writing the given files, empty,
// into its "Levels" folder: the "Levels" archive lists them from the start,
// and each input rewrites them (every resource is released after an input,
// so their streams are read again).
inline void oFuzzStartLevelArchive(const std::vector<std::string>& a_rLevelFiles)
{
    const std::string& sRoot = oFuzzResourceRoot();
    std::string sNative = sRoot;
    for (char& c : sNative)
        if (c == '\\')
            c = '/';
    std::filesystem::create_directories(sNative + "Levels");
    for (const std::string& rFile : a_rLevelFiles)
        oFuzzWriteFile(sNative + "Levels/" + rFile, "", 0);
    static const char* s_apArgs[] = {"fuzz", "-usenocache", "-UseNoCookEntries"};
    static oSCommandLine s_oArgs;
    s_oArgs.Set(3, s_apArgs);
    oSArchiveManager& rArchives = oSArchiveManager::Get();
    rArchives.InitWithFolders(oSStringRef(sRoot.c_str()), oSStringRef(sRoot.c_str()), oSStringRef(""), s_oArgs);
    rArchives.ChooseCookingMode(oSStringRef(), s_oArgs);
    rArchives.LoadArchives(oSStringRef(sRoot.c_str()));
    oSResourceManager::Get().Start();
}
