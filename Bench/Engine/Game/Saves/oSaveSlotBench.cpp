// Writing a 1 MB save slot and reading it back: the save system (save image
// with its CRC-32, temporary file put on the disk and renamed over the main
// file, then the same for the backup; the read parses and checks the image)
// beside SQLite storing the same image bytes as one blob in a transaction
// and selecting it back. Both keep their files in a fresh temporary folder
// and use the system's default durability (SQLite: synchronous FULL,
// rollback journal).
// pair: SaveSlotWriteReadSaveSystem | SaveSlotWriteReadSqlite | <= 1
#include "Common/Files/oISerializable.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Game/Saves/oSSaveSystem.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// One slot's data: a megabyte of game state, stored as one block.
class oCSaveSlotBenchData : public oISerializable
{
    oMETA_CLASS_DECLARE(oCSaveSlotBenchData);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override
    {
        uint32_t uSize = uint32_t(m_vBytes.size());
        if (!a_rSerializer.SerializeUInt32(&uSize, "uSize"))
            return false;
        if (!a_rSerializer.IsWriting())
        {
            if (uSize > a_rSerializer.GetBytesLeft())
                return false;
            m_vBytes.resize(uSize);
        }
        return uSize == 0 || a_rSerializer.SerializeBytes(m_vBytes.data(), uSize, "m_vBytes");
    }
    std::vector<uint8_t> m_vBytes;
};

oMETA_CLASS_DEFINE_CONCRETE(oCSaveSlotBenchData, 0x7E5A0401, oISerializable, oEMetaRoute::Virtual)

namespace
{
constexpr size_t kSaveSlotBenchBytes = 1u << 20;

struct oSSaveSlotBenchFolder
{
    oSSaveSlotBenchFolder()
    {
        // The hooks start once for the whole run (the benchmark functions
        // run several times).
        static const bool s_bStarted = [] {
            oSortInitHooks();
            oRunInitHooks(true);
            return true;
        }();
        (void)s_bStarted;
        std::string sTemplate = (std::filesystem::temp_directory_path() / "korvel-savebench-XXXXXX").string();
        m_sNative = ::mkdtemp(sTemplate.data());
        m_sNative += '/';
    }
    ~oSSaveSlotBenchFolder()
    {
        std::error_code oError;
        std::filesystem::remove_all(m_sNative, oError);
    }
    std::string m_sNative;
};

void FillSaveSlotBenchData(oCSaveSlotBenchData& a_rData)
{
    a_rData.m_vBytes.resize(kSaveSlotBenchBytes);
    uint32_t uState = 12345;
    for (uint8_t& rByte : a_rData.m_vBytes)
    {
        uState = uState * 214013u + 2531011u;
        rByte = uint8_t(uState >> 16);
    }
}

void SaveSlotWriteReadSaveSystem(benchmark::State& a_rState)
{
    oSSaveSlotBenchFolder oFolder;
    oSSaveSystem oSystem;
    oSystem.SetSaveFolder(oCString(oFolder.m_sNative.c_str()));
    oCSaveSlotBenchData oSaved, oLoaded;
    FillSaveSlotBenchData(oSaved);
    oSSaveRecord oWriter, oReader;
    oWriter.Setup(&oSaved, oCString("GameSlot_0"), oSystem);
    oReader.Setup(&oLoaded, oCString("GameSlot_0"), oSystem);
    for (auto _ : a_rState)
    {
        oSystem.Write(&oWriter, 0.0f);
        oSystem.Read(&oReader);
        if (!oWriter.m_bOk || !oReader.m_bOk || oLoaded.m_vBytes.size() != kSaveSlotBenchBytes)
        {
            a_rState.SkipWithError("save slot did not round-trip");
            break;
        }
        benchmark::DoNotOptimize(oLoaded.m_vBytes.data());
    }
    a_rState.SetBytesProcessed(int64_t(a_rState.iterations()) * int64_t(kSaveSlotBenchBytes));
}
BENCHMARK(SaveSlotWriteReadSaveSystem)->Unit(benchmark::kMillisecond);

void SaveSlotWriteReadSqlite(benchmark::State& a_rState)
{
    oSSaveSlotBenchFolder oFolder;
    // The same bytes the save system writes: the slot's save image.
    oCSaveSlotBenchData oSaved;
    FillSaveSlotBenchData(oSaved);
    oSSaveSystem oSystem;
    oSystem.SetSaveFolder(oCString(oFolder.m_sNative.c_str()));
    oSSaveRecord oRecord;
    oRecord.Setup(&oSaved, oCString("Image"), oSystem);
    oSystem.Write(&oRecord, 0.0f);
    const std::vector<uint8_t> vImage(oRecord.m_oImage.Bytes.Data(),
                                      oRecord.m_oImage.Bytes.Data() + oRecord.m_oImage.Bytes.Count());

    sqlite3* pDb = nullptr;
    const std::string sPath = oFolder.m_sNative + "saves.db";
    if (sqlite3_open(sPath.c_str(), &pDb) != SQLITE_OK ||
        sqlite3_exec(pDb, "CREATE TABLE slots(name TEXT PRIMARY KEY, data BLOB)", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
    {
        a_rState.SkipWithError("sqlite could not open its database");
        sqlite3_close(pDb);
        return;
    }
    sqlite3_stmt* pPut = nullptr;
    sqlite3_stmt* pGet = nullptr;
    sqlite3_prepare_v2(pDb, "INSERT OR REPLACE INTO slots(name, data) VALUES('GameSlot_0', ?)", -1, &pPut, nullptr);
    sqlite3_prepare_v2(pDb, "SELECT data FROM slots WHERE name = 'GameSlot_0'", -1, &pGet, nullptr);
    std::vector<uint8_t> vRead;
    for (auto _ : a_rState)
    {
        bool bOk = sqlite3_exec(pDb, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_bind_blob(pPut, 1, vImage.data(), int(vImage.size()), SQLITE_STATIC);
        bOk = bOk && sqlite3_step(pPut) == SQLITE_DONE;
        sqlite3_reset(pPut);
        bOk = bOk && sqlite3_exec(pDb, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        bOk = bOk && sqlite3_step(pGet) == SQLITE_ROW;
        if (bOk)
        {
            const uint8_t* pBlob = static_cast<const uint8_t*>(sqlite3_column_blob(pGet, 0));
            vRead.assign(pBlob, pBlob + sqlite3_column_bytes(pGet, 0));
        }
        sqlite3_reset(pGet);
        if (!bOk || vRead.size() != vImage.size())
        {
            a_rState.SkipWithError("sqlite did not round-trip");
            break;
        }
        benchmark::DoNotOptimize(vRead.data());
    }
    a_rState.SetBytesProcessed(int64_t(a_rState.iterations()) * int64_t(kSaveSlotBenchBytes));
    sqlite3_finalize(pPut);
    sqlite3_finalize(pGet);
    sqlite3_close(pDb);
}
BENCHMARK(SaveSlotWriteReadSqlite)->Unit(benchmark::kMillisecond);
} // namespace
