// The replay program of a group of libFuzzer targets in the test build: each
// target's sources are compiled with its entry points renamed
// (LLVMFuzzerTestOneInput to oFuzzEntry_<Target>, LLVMFuzzerInitialize to
// oFuzzInit_<Target>), and a generated table names them. CTest runs
//
//   <replay program> <Target> <Fuzz folder>
//
// which initialises the target as libFuzzer would, feeds it an empty input
// and then every file of every "corpus/<Target>" folder under the Fuzz
// folder, in name order. A seed that crashes or trips a sanitizer ends the
// process there; the seed's path is printed before it runs, so the failure
// names it.
#include "oFuzzReplayTable.h"
#include "../../Fuzz/Common/Files/oFuzzTempFolder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The seed files of the target: every regular file of a folder named after
// it whose parent is a "corpus" folder, anywhere under the root.
std::vector<fs::path> oReplaySeeds(const fs::path& a_oRoot, const std::string& a_sTarget)
{
    std::vector<fs::path> vSeeds;
    std::error_code oError;
    for (fs::recursive_directory_iterator it(a_oRoot, oError), end; !oError && it != end; it.increment(oError))
    {
        if (!it->is_directory() || it->path().filename() != a_sTarget ||
            it->path().parent_path().filename() != "corpus")
            continue;
        for (const fs::directory_entry& rSeed : fs::directory_iterator(it->path()))
            if (rSeed.is_regular_file())
                vSeeds.push_back(rSeed.path());
        it.disable_recursion_pending();
    }
    std::sort(vSeeds.begin(), vSeeds.end());
    return vSeeds;
}

bool oReadSeed(const fs::path& a_oPath, std::vector<std::uint8_t>& a_rvBytes)
{
    std::ifstream oFile(a_oPath, std::ios::binary);
    if (!oFile)
        return false;
    a_rvBytes.assign(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
    return !oFile.bad();
}
// Feeds one input in a block of exactly its size (never a null pointer, not
// even for the empty input), so that a read past its end is caught as
// libFuzzer catches it.
void oReplayOne(const oSFuzzReplayTarget& a_rTarget, const std::vector<std::uint8_t>& a_rvBytes)
{
    const std::unique_ptr<std::uint8_t[]> pInput(new std::uint8_t[a_rvBytes.size()]);
    std::copy(a_rvBytes.begin(), a_rvBytes.end(), pInput.get());
    a_rTarget.m_pEntry(pInput.get(), a_rvBytes.size());
}
} // namespace

int main(int a_iArgc, char** a_ppArgv)
{
    if (a_iArgc != 3)
    {
        std::fprintf(stderr, "usage: %s <target> <Fuzz folder>\n", a_ppArgv[0]);
        return 2;
    }
    const oSFuzzReplayTarget* pTarget = nullptr;
    for (std::size_t i = 0; i < g_uFuzzReplayTargetCount; ++i)
        if (std::strcmp(g_aFuzzReplayTargets[i].m_pName, a_ppArgv[1]) == 0)
            pTarget = &g_aFuzzReplayTargets[i];
    if (pTarget == nullptr)
    {
        std::fprintf(stderr, "%s: no fuzz target %s in this replay program\n", a_ppArgv[0], a_ppArgv[1]);
        return 2;
    }
    const std::vector<fs::path> vSeeds = oReplaySeeds(a_ppArgv[2], pTarget->m_pName);
    // libFuzzer hands its own command line to the initialisation; the target
    // sees its name alone, as a run with no switches.
    int iArgc = 1;
    char* apArgv[] = {a_ppArgv[0], nullptr};
    char** ppArgv = apArgv;
    if (pTarget->m_pInit != nullptr)
        pTarget->m_pInit(&iArgc, &ppArgv);
    // libFuzzer runs the empty input first; so does the replay.
    std::fprintf(stderr, "replay: %s, the empty input\n", pTarget->m_pName);
    oReplayOne(*pTarget, {});
    std::vector<std::uint8_t> vBytes;
    for (const fs::path& rSeed : vSeeds)
    {
        if (!oReadSeed(rSeed, vBytes))
        {
            std::fprintf(stderr, "replay: cannot read %s\n", rSeed.c_str());
            return 1;
        }
        std::fprintf(stderr, "replay: %s\n", rSeed.c_str());
        std::fflush(stderr);
        oReplayOne(*pTarget, vBytes);
    }
    std::printf("replay: %s: %zu seeds replayed\n", pTarget->m_pName, vSeeds.size());
    // The process's folder of input files (the targets' shared helper makes
    // it in memory), which a fuzzing run leaves and a replay need not.
    std::error_code oError;
    fs::remove_all(oFuzzFolder(), oError);
    return 0;
}
