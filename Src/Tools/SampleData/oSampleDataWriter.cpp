// SampleDataWriter: builds the sample resource root from the text sources in
// Data/. Usage: SampleDataWriter <Data folder> <output folder>; the root is
// written to <output folder>/Korvel1Resources/. Running it again gives the
// same bytes.
//
// The root holds so far the engine settings ("EngineSettings.ini"), which
// boot the engine without cooked data: the archives come from the source
// folders, not from the resource cache; and two small levels in the "Levels"
// archive: "Sample.level.ot" (a prefab and two objects with their graph
// nodes, short id "Sample") and its sub-level "SampleSub.level.ot".
#include "Common/Files/oFileSystem.h"

#include <cstdio>
#include <string>

namespace
{
// Engine form of a command-line folder, ending with a backslash.
std::string oSampleFolder(const char* a_pPath)
{
    std::string s(a_pPath);
    for (char& c : s)
        if (c == '/')
            c = '\\';
    if (s.empty() || s.back() != '\\')
        s += '\\';
    return s;
}

// The text sources copied as they stand, relative to Data/ and to the root.
const char* const s_apSampleTextSources[] = {"EngineSettings.ini", "Levels\\Sample.level.ot",
                                             "Levels\\SampleSub.level.ot"};
} // namespace

int main(int a_iArgCount, char** a_ppArgs)
{
    if (a_iArgCount != 3)
    {
        std::fprintf(stderr, "usage: SampleDataWriter <Data folder> <output folder>\n");
        return 2;
    }
    const std::string sData = oSampleFolder(a_ppArgs[1]);
    const std::string sRoot = oSampleFolder(a_ppArgs[2]) + "Korvel1Resources\\";
    if (!oCreateFolderRecursive(oSStringRef(sRoot), false))
    {
        std::fprintf(stderr, "SampleDataWriter: cannot create %s\n", sRoot.c_str());
        return 1;
    }
    for (const char* pName : s_apSampleTextSources)
    {
        const std::string sTarget = sRoot + pName;
        if (!oCreateFolderRecursive(oSStringRef(sTarget.substr(0, sTarget.find_last_of('\\') + 1)), false)
            || !oCopyFile(true, oSStringRef(sData + pName), oSStringRef(sTarget)))
        {
            std::fprintf(stderr, "SampleDataWriter: cannot copy %s\n", pName);
            return 1;
        }
    }
    std::printf("SampleDataWriter: wrote %s\n", sRoot.c_str());
    return 0;
}
