// pair: BM_NavMeshLoadObjectFile | BM_DetourAddTilesFromRawFile | <= 1.2 -- 1.54-1.56x (1.52..1.58, 3 reps three times, load 23; 1.63-1.65x (1.62..1.67) before in the same sitting): the binary loader's fixed-size fields (the tile's flags and words, the boxes' floats) read from memory with the copy inlined rather than a library call each, ours 33-34 us to 31 us on one pinned core; the rest: Detour's addTile the same 14 us on both sides, our object-file read about 10 us (the block check 4%, the tiles' field calls, 64 tile objects and their allocations) and a file 17% larger; would close: the tile's flags in one run (a byte run call in the serializer); earlier: 1.65x (1.62..1.80, load 11-14; 1.26-1.54x before, 61-67 against 42-46 us; now 48 us ours: findConnectingPolys 12%, connectExtLinks 9%, getTilesAt 5%, addTile 4%, oCBinaryLoader::Read 5%, oCheckDetourTileData 5%, malloc and free 8%, memmove 4%): Detour's addTile is the same 24 us on both sides; ours adds the object file's reading, about 16 us (the block check 19% of it, the tiles' field calls, 64 tile objects and their allocations) and a file 17% larger; the tiles' and boxes' 32-bit runs already go as plain words; what would close it: the tile's flags in one run too (a byte run call in the serializer) and the block check folded into one pass
// A 64-tile floor made usable two ways: loaded from its binary object file
// (a tiled mesh and its 64 tiles, every block checked once, on load) and
// added to the mesh, then freed with the mesh whole, against Detour's own
// addTile of the same blocks read from one raw file of size-prefixed
// blocks. Both read their whole file from disk in one go and parse it from
// memory, and both end with a Detour mesh of 64 tiles and a query of 65535
// nodes.
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"

#include <recastnavigation/DetourAlloc.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

// The file's root: the mesh and its tiles, as a level holds them.
class oCNavBenchFile : public oISerializable
{
    oMETA_CLASS_DECLARE(oCNavBenchFile);

public:
    static constexpr std::uint32_t ClassId = 0x7E5A0001;
    oMETA_CLASS_VIRTUALS()

    bool Serialize(oISerializer& a_rSerializer) override
    {
        if (!a_rSerializer.SerializeObject(&m_oMesh, nullptr))
            return false;
        std::uint32_t uCount = static_cast<std::uint32_t>(m_vpTiles.size());
        if (!a_rSerializer.SerializeUInt32(&uCount, nullptr) || uCount > 4096)
            return false;
        if (!a_rSerializer.IsWriting())
        {
            m_vpTiles.clear();
            for (std::uint32_t i = 0; i < uCount; ++i)
                m_vpTiles.push_back(std::make_unique<oCDetourMeshTile>());
        }
        for (auto& rpTile : m_vpTiles)
            if (!a_rSerializer.SerializeObject(rpTile.get(), nullptr))
                return false;
        return true;
    }

    // The tiles are declared first so that the mesh goes first: its Detour
    // mesh is freed whole and the tiles then free only their blocks.
    std::vector<std::unique_ptr<oCDetourMeshTile>> m_vpTiles;
    oCDetourNavMeshByTiles m_oMesh;
};

oMETA_CLASS_DEFINE_CONCRETE(oCNavBenchFile, oCNavBenchFile::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
constexpr std::int32_t BenchTiles = 8;

struct oSNavBenchFiles
{
    std::string m_sObjectFile;
    std::string m_sRawFile;
};

// The whole file in one read into a_rvBytes (a std::vector or an
// oCTVector); false when it cannot be read.
template <class TBytes> bool NavBenchReadFile(const std::string& a_rsPath, TBytes& a_rvBytes)
{
    FILE* pFile = std::fopen(a_rsPath.c_str(), "rb");
    if (!pFile)
        return false;
    std::fseek(pFile, 0, SEEK_END);
    const long lSize = std::ftell(pFile);
    std::fseek(pFile, 0, SEEK_SET);
    bool bRead = lSize > 0;
    if (bRead)
    {
        a_rvBytes.Resize(static_cast<std::uint32_t>(lSize));
        bRead = std::fread(a_rvBytes.Data(), 1, static_cast<std::size_t>(lSize), pFile) == std::size_t(lSize);
    }
    std::fclose(pFile);
    return bRead;
}

const oSNavBenchFiles& NavBenchFiles()
{
    static const oSNavBenchFiles s_oFiles = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        oSNavBenchFiles o;
        const std::string sFolder = std::filesystem::temp_directory_path().string() + "/korvel-nav-bench-" +
                                    std::to_string(::getpid());
        std::filesystem::create_directories(sFolder);
        // The folder goes when the program ends.
        static const struct oSNavBenchFolder
        {
            std::string m_sPath;
            ~oSNavBenchFolder()
            {
                std::error_code oError;
                std::filesystem::remove_all(m_sPath, oError);
            }
        } s_oFolder{sFolder};
        o.m_sObjectFile = sFolder + "/floor64.ob";
        o.m_sRawFile = sFolder + "/floor64.bin";
        oSNavigationTestFloor oFloor;
        oFloor.m_iTiles = BenchTiles;
        oCNavBenchFile oFile;
        if (!oSetUpNavigationTestFloorMesh(oFile.m_oMesh, oFloor))
            std::abort();
        std::vector<std::uint8_t> vRaw;
        for (std::int32_t z = 0; z < BenchTiles; ++z)
            for (std::int32_t x = 0; x < BenchTiles; ++x)
            {
                auto pTile = std::make_unique<oCDetourMeshTile>();
                pTile->SetTileCoordinates(x, z);
                const std::vector<std::uint8_t> vBlock = oNavigationTestFloorTileBytes(oFloor, x, z);
                const std::uint32_t uSize = static_cast<std::uint32_t>(vBlock.size());
                unsigned char* pData = static_cast<unsigned char*>(dtAlloc(uSize, DT_ALLOC_PERM));
                std::memcpy(pData, vBlock.data(), uSize);
                pTile->SetData(pData, std::int32_t(uSize));
                oFile.m_vpTiles.push_back(std::move(pTile));
                const std::uint8_t* pSize = reinterpret_cast<const std::uint8_t*>(&uSize);
                vRaw.insert(vRaw.end(), pSize, pSize + 4);
                vRaw.insert(vRaw.end(), vBlock.begin(), vBlock.end());
            }
        if (!SaveObjectFile(&oFile, oCString(oSStringRef(o.m_sObjectFile)), true))
            std::abort();
        if (FILE* pFile = std::fopen(o.m_sRawFile.c_str(), "wb"))
        {
            std::fwrite(vRaw.data(), 1, vRaw.size(), pFile);
            std::fclose(pFile);
        }
        return o;
    }();
    return s_oFiles;
}

void BM_NavMeshLoadObjectFile(benchmark::State& a_rState)
{
    const oSNavBenchFiles& rFiles = NavBenchFiles();
    for (auto _ : a_rState)
    {
        // Read whole into one buffer, as the raw side reads its file, then
        // parsed from memory.
        oCMemoryBinaryStream oBytes;
        oCNavBenchFile oFile;
        if (!NavBenchReadFile(rFiles.m_sObjectFile, oBytes.Bytes) || !LoadFromBinaryStream(&oFile, oBytes) ||
            !oFile.m_oMesh.Initialise(oCVec3(0, 0, 0)))
            a_rState.SkipWithError("load failed");
        std::int32_t iAdded = 0;
        for (auto& rpTile : oFile.m_vpTiles)
        {
            rpTile->SetOwner(&oFile.m_oMesh);
            iAdded += rpTile->AddToNavMesh(oFile.m_oMesh) ? 1 : 0;
        }
        if (iAdded != BenchTiles * BenchTiles)
            a_rState.SkipWithError("tiles refused");
        benchmark::DoNotOptimize(oFile.m_oMesh.GetDetourMesh());
    }
}
BENCHMARK(BM_NavMeshLoadObjectFile)->Unit(benchmark::kMicrosecond);

void BM_DetourAddTilesFromRawFile(benchmark::State& a_rState)
{
    const oSNavBenchFiles& rFiles = NavBenchFiles();
    oCDetourNavMeshByTiles oParamsSource;
    oSNavigationTestFloor oFloor;
    oFloor.m_iTiles = BenchTiles;
    oSetUpNavigationTestFloorMesh(oParamsSource, oFloor);
    const dtNavMeshParams oParams = oParamsSource.GetDetourParams();
    for (auto _ : a_rState)
    {
        oCTVector<std::uint8_t> vRaw;
        if (!NavBenchReadFile(rFiles.m_sRawFile, vRaw))
            a_rState.SkipWithError("read failed");
        dtNavMesh* pMesh = dtAllocNavMesh();
        dtNavMeshQuery oQuery;
        if (dtStatusFailed(pMesh->init(&oParams)) ||
            dtStatusFailed(oQuery.init(pMesh, oCDetourNavMeshByTiles::QueryNodes)))
            a_rState.SkipWithError("init failed");
        std::size_t uAt = 0;
        std::int32_t iAdded = 0;
        while (uAt + 4 <= vRaw.Count())
        {
            std::uint32_t uSize = 0;
            std::memcpy(&uSize, vRaw.Data() + uAt, 4);
            uAt += 4;
            if (uSize > vRaw.Count() - uAt)
                break;
            unsigned char* pData = static_cast<unsigned char*>(dtAlloc(uSize, DT_ALLOC_PERM));
            std::memcpy(pData, vRaw.Data() + uAt, uSize);
            uAt += uSize;
            if (dtStatusSucceed(pMesh->addTile(pData, int(uSize), DT_TILE_FREE_DATA, 0, nullptr)))
                ++iAdded;
            else
                dtFree(pData);
        }
        if (iAdded != BenchTiles * BenchTiles)
            a_rState.SkipWithError("tiles refused");
        benchmark::DoNotOptimize(pMesh);
        dtFreeNavMesh(pMesh);
    }
}
BENCHMARK(BM_DetourAddTilesFromRawFile)->Unit(benchmark::kMicrosecond);
} // namespace
