// 10,000 legacy model paths (mixed case, either separator, ".KIF" or
// ".kif") resolved for the remaster look in a "Meshes" archive of 20,000
// entries (both looks of 10,000 models): the bridge's resolution (normalise,
// cut after "data\torvik", ".fbx", look up the archive's hash index) beside
// PhysFS answering whether the same file exists in the same entries packed
// as one zip archive mounted from memory, after the same path rewrite done
// with the standard library. Both find every file. Items per second are
// paths resolved.
// pair: BM_ResolveRemasterMeshPath | BM_PhysfsResolveExists | <= 1
#include "Common/Files/oCArchive.h"
#include "Game/World/oQ1RemasterAssets.h"

#include "../../../Engine/Resources/oStoredZip.h"

#include <benchmark/benchmark.h>
#include <physfs.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int kModels = 10000;
constexpr int kLookups = 10000;

struct oSResolveBenchArchive
{
    oCArchive m_oArchive;
    oCQ1RemasterAssetBridge m_oBridge;
    std::vector<std::string> m_vsLegacyPaths;
    std::vector<std::uint8_t> m_vZip;

    oSResolveBenchArchive()
    {
        oCStoredZip oZip;
        for (int i = 0; i < kModels; ++i)
        {
            const std::string sRelative = "items\\folder" + std::to_string(i % 50) + "\\sub" + std::to_string(i % 7) +
                                          "\\model" + std::to_string(i) + ".fbx";
            for (const char* pRoot : {"Origin\\", "Remaster\\"})
            {
                const std::string sName = pRoot + sRelative;
                m_oArchive.AddEntry(oSStringRef(), oSStringRef(sName));
                std::string sZipName = sName;
                for (char& c : sZipName)
                    if (c == '\\')
                        c = '/';
                oZip.Add(sZipName, 'x');
            }
        }
        m_vZip = oZip.Finish();
        m_oBridge.Init(&m_oArchive);
        std::mt19937 oRandom(2026);
        for (int i = 0; i < kLookups; ++i)
        {
            const int iModel = int(oRandom() % kModels);
            std::string sPath = "C:\\Program Files\\Game\\Data\\Torvik\\Items\\Folder" + std::to_string(iModel % 50) +
                                "\\Sub" + std::to_string(iModel % 7) + "\\Model" + std::to_string(iModel) +
                                (i % 2 ? ".KIF" : ".kif");
            if (i % 3 == 0)
                for (char& c : sPath)
                    if (c == '\\')
                        c = '/';
            m_vsLegacyPaths.push_back(std::move(sPath));
        }
        if (!PHYSFS_init(nullptr) ||
            !PHYSFS_mountMemory(m_vZip.data(), m_vZip.size(), nullptr, "meshes.zip", nullptr, 1))
            std::fprintf(stderr, "PhysFS could not mount the archive: %s\n",
                         PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
    }
    ~oSResolveBenchArchive() { PHYSFS_deinit(); }
};

oSResolveBenchArchive& oGetResolveBenchArchive()
{
    static oSResolveBenchArchive s_oArchive;
    return s_oArchive;
}

void BM_ResolveRemasterMeshPath(benchmark::State& a_rState)
{
    oSResolveBenchArchive& rArchive = oGetResolveBenchArchive();
    for (auto _ : a_rState)
    {
        int iFound = 0;
        for (const std::string& rPath : rArchive.m_vsLegacyPaths)
            iFound += !rArchive.m_oBridge.ResolvePath(rPath, oQ1RemasterLook).empty();
        if (iFound != kLookups)
            a_rState.SkipWithError("a model was not found");
        benchmark::DoNotOptimize(iFound);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kLookups);
}
BENCHMARK(BM_ResolveRemasterMeshPath)->Unit(benchmark::kMillisecond);

// The same rewrite, written plainly: lower case, '/' separators, the part
// after "data/torvik/", ".kif" to ".fbx", under "Remaster/".
void BM_PhysfsResolveExists(benchmark::State& a_rState)
{
    oSResolveBenchArchive& rArchive = oGetResolveBenchArchive();
    std::string sPath;
    for (auto _ : a_rState)
    {
        int iFound = 0;
        for (const std::string& rLegacy : rArchive.m_vsLegacyPaths)
        {
            std::string sLower = rLegacy;
            for (char& c : sLower)
                c = c == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(c)));
            const std::size_t uAt = sLower.find("data/torvik/");
            if (uAt == std::string::npos)
                continue;
            sPath.assign("Remaster/").append(sLower, uAt + 12, std::string::npos);
            for (std::size_t uKif = sPath.find(".kif"); uKif != std::string::npos; uKif = sPath.find(".kif", uKif))
                sPath.replace(uKif, 4, ".fbx");
            iFound += PHYSFS_exists(sPath.c_str()) != 0;
        }
        if (iFound != kLookups)
            a_rState.SkipWithError("a model was not found");
        benchmark::DoNotOptimize(iFound);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kLookups);
}
BENCHMARK(BM_PhysfsResolveExists)->Unit(benchmark::kMillisecond);
} // namespace
