// 100,000 (category, path) lookups on a tree of 10,000 files in 10
// categories: the archive manager's lookup (archive by name, entry by the
// name hash) beside PhysFS answering whether the same file exists in the same
// tree packed as one zip archive and mounted from memory. Both answer from an
// index built before the timing (PhysFS reads a zip's central directory into
// its own hashed entry tree; a folder mount would ask the file system each
// time instead). Items per second are lookups.
// pair: BM_ArchiveManagerLookup | BM_PhysfsExists | <= 1
#include "Common/Files/oResourceRoot.h"
#include "Engine/Resources/oSArchiveManager.h"

#include "oStoredZip.h"

#include <benchmark/benchmark.h>
#include <physfs.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

constexpr int kCategories = 10;
constexpr int kFilesPerCategory = 1000;
constexpr int kLookups = 100000;

struct oSLookupBenchTree
{
    std::string m_sNative;                       // the root, '/' separated, with a trailing '/'
    std::vector<std::string> m_vsCategories;     // per lookup
    std::vector<std::string> m_vsBackslashPaths; // per lookup, as data writes them
    std::vector<std::string> m_vsPhysfsPaths;    // per lookup, "Category/Sub/File"
    std::vector<std::uint8_t> m_vZip;            // the tree as a zip archive, mounted by PhysFS
    oSArchiveManager m_oManager;

    oSLookupBenchTree()
    {
        std::string sTemplate = (std::filesystem::temp_directory_path() / "korvel-bench-XXXXXX").string();
        m_sNative = std::string(::mkdtemp(sTemplate.data())) + "/";
        std::vector<std::string> vsFiles;
        oCStoredZip oZip;
        for (int c = 0; c < kCategories; ++c)
            for (int f = 0; f < kFilesPerCategory; ++f)
            {
                const std::string sRelative =
                    "Sub" + std::to_string(f % 20) + "/Deep" + std::to_string(f % 7) + "/File" + std::to_string(f) + ".png";
                const std::string sCategory = "Category" + std::to_string(c);
                std::filesystem::create_directories(std::filesystem::path(m_sNative + sCategory + "/" + sRelative).parent_path());
                std::ofstream(m_sNative + sCategory + "/" + sRelative) << 'x';
                vsFiles.push_back(sCategory + "/" + sRelative);
                oZip.Add(vsFiles.back(), 'x');
            }
        m_vZip = oZip.Finish();
        std::mt19937 oRandom(2026);
        for (int i = 0; i < kLookups; ++i)
        {
            const std::string& sFile = vsFiles[oRandom() % vsFiles.size()];
            const std::size_t uSlash = sFile.find('/');
            m_vsCategories.push_back(sFile.substr(0, uSlash));
            std::string sPath = sFile.substr(uSlash + 1);
            m_vsPhysfsPaths.push_back(sFile);
            for (char& c : sPath)
                if (c == '/')
                    c = '\\';
            m_vsBackslashPaths.push_back(sPath);
        }

        std::string sRoot = m_sNative;
        for (char& c : sRoot)
            if (c == '/')
                c = '\\';
        oGetResourceRootPath() = oSStringRef(sRoot);
        m_oManager.m_bLoadSourceFolders = true;
        m_oManager.LoadArchives(oSStringRef(sRoot));
        // Scan every on-demand archive now, outside the timing.
        for (oCArchive* p = m_oManager.m_lArchives.GetFirst(); p; p = m_oManager.m_lArchives.GetNext(p))
            p->EnsureScanned();

        if (!PHYSFS_init(nullptr) ||
            !PHYSFS_mountMemory(m_vZip.data(), m_vZip.size(), nullptr, "tree.zip", nullptr, 1))
            std::fprintf(stderr, "PhysFS could not mount the tree: %s\n",
                         PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
    }
    ~oSLookupBenchTree()
    {
        PHYSFS_deinit();
        m_oManager.Shutdown();
        std::error_code oError;
        std::filesystem::remove_all(m_sNative, oError);
    }
};

oSLookupBenchTree& oGetLookupBenchTree()
{
    static oSLookupBenchTree s_oTree;
    return s_oTree;
}

void BM_ArchiveManagerLookup(benchmark::State& a_rState)
{
    oSLookupBenchTree& rTree = oGetLookupBenchTree();
    for (auto _ : a_rState)
    {
        int iFound = 0;
        for (int i = 0; i < kLookups; ++i)
            iFound += rTree.m_oManager.FindEntryOfReference(oSStringRef(rTree.m_vsCategories[i]),
                                                            oSStringRef(rTree.m_vsBackslashPaths[i])) != nullptr;
        if (iFound != kLookups)
            a_rState.SkipWithError("a file was not found");
        benchmark::DoNotOptimize(iFound);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kLookups);
}
BENCHMARK(BM_ArchiveManagerLookup)->Unit(benchmark::kMillisecond);

void BM_PhysfsExists(benchmark::State& a_rState)
{
    oSLookupBenchTree& rTree = oGetLookupBenchTree();
    for (auto _ : a_rState)
    {
        int iFound = 0;
        for (int i = 0; i < kLookups; ++i)
            iFound += PHYSFS_exists(rTree.m_vsPhysfsPaths[i].c_str()) != 0;
        if (iFound != kLookups)
            a_rState.SkipWithError("a file was not found");
        benchmark::DoNotOptimize(iFound);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kLookups);
}
BENCHMARK(BM_PhysfsExists)->Unit(benchmark::kMillisecond);
} // namespace
