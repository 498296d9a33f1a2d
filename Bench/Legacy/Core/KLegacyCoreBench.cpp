// The save image's CRC beside Boost's table-driven CRC of the same variant,
// and 4-byte reads from a memory file beside glibc's fmemopen and fread.
// pair: BM_ImageCrc | BM_ImageCrcBoost | <= 1.2 -- within 1.2x of Boost's CRC of the same variant
// pair: BM_MemFileRead4 | BM_MemFileRead4Fmemopen | <= 0.5 -- 4-byte reads at least twice as fast as fmemopen and fread
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/IKMCFile.h"

#include <benchmark/benchmark.h>
#include <boost/crc.hpp>

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// A save image without a card: only its CRC is measured.
class KBenchCardFile : public IKMCFile
{
public:
    // The overrides from here on only make the class concrete and report failure or zero.
    // ComputeCrc is not among them, so the benchmark runs the one inherited from IKMCFile.
    bool Open(const char*, int, int) override { return false; }
    int RawRead(void*, int) override { return 0; }
    int RawWrite(const void*, int) override { return 0; }
    int RawSeek(std::int64_t, int) override { return -1; }
    int RawReserved32() override { return 0; }
    int RawFlush() override { return 0; }
    int RawReserved34() override { return 0; }
    bool RawOpen(const char*, int, int) override { return false; }
    int DeviceClose() override { return 0; }
};

// Fills the buffer with a repeatable pattern, so both sides of a pair work on identical data. The
// cast keeps the low eight bits: indices 0, 1 and 2 give 7, 138 and 13 (269 - 256). As 131 is odd,
// each run of 256 bytes holds every value once.
std::vector<std::uint8_t> BenchBytes(std::size_t a_uSize)
{
    std::vector<std::uint8_t> vBytes(a_uSize);
    for (std::size_t i = 0; i < a_uSize; ++i)
        vBytes[i] = std::uint8_t(i * 131 + 7);
    return vBytes;
}

constexpr std::size_t s_uBenchBytes = 64 * 1024;

void BM_ImageCrc(benchmark::State& a_rState)
{
    const std::vector<std::uint8_t> vBytes = BenchBytes(s_uBenchBytes);
    KBenchCardFile oFile;
    for (auto _ : a_rState)
        benchmark::DoNotOptimize(oFile.ComputeCrc(vBytes.data(), std::uint32_t(vBytes.size())));
    // The product is taken in 64 bits because at 65,536 bytes a pass, 32,768 iterations already
    // reach 2^31.
    a_rState.SetBytesProcessed(std::int64_t(a_rState.iterations()) * std::int64_t(vBytes.size()));
}
BENCHMARK(BM_ImageCrc);

void BM_ImageCrcBoost(benchmark::State& a_rState)
{
    const std::vector<std::uint8_t> vBytes = BenchBytes(s_uBenchBytes);
    for (auto _ : a_rState)
    {
        // The parameters are the width, polynomial, initial remainder and final XOR, then no bit
        // reflection of input or result. The object is built anew in each iteration because
        // process_bytes continues from the remainder it holds.
        boost::crc_optimal<32, 0x04C11DB7, 0xFFFFFFFF, 0xFFFFFFFF, false, false> oCrc;
        oCrc.process_bytes(vBytes.data(), vBytes.size());
        benchmark::DoNotOptimize(oCrc.checksum());
    }
    a_rState.SetBytesProcessed(std::int64_t(a_rState.iterations()) * std::int64_t(vBytes.size()));
}
BENCHMARK(BM_ImageCrcBoost);

void BM_MemFileRead4(benchmark::State& a_rState)
{
    const std::vector<std::uint8_t> vBytes = BenchBytes(s_uBenchBytes);
    CFileInMem oRecord;
    oRecord.Init(int(vBytes.size()), 16);
    std::memcpy(oRecord.m_pData, vBytes.data(), vBytes.size());
    // The memcpy fills the buffer directly, so the used length is set by hand, before the file is
    // opened on the record.
    oRecord.m_iUsed = int(vBytes.size());
    CKFileMem oFile;
    oFile.Open(&oRecord, 0, 0);
    IKFile* pFile = &oFile;
    for (auto _ : a_rState)
    {
        // Each pass consumes the whole buffer, 16,384 reads of 4 bytes, so the next one has to
        // start again from offset 0.
        pFile->Seek(0, 0);
        std::uint32_t uSum = 0, uWord = 0;
        for (std::size_t i = 0; i < s_uBenchBytes / 4; ++i)
        {
            pFile->Read(&uWord, 4);
            uSum += uWord;
        }
        benchmark::DoNotOptimize(uSum);
    }
    a_rState.SetBytesProcessed(std::int64_t(a_rState.iterations()) * std::int64_t(s_uBenchBytes));
}
BENCHMARK(BM_MemFileRead4);

void BM_MemFileRead4Fmemopen(benchmark::State& a_rState)
{
    // Not const, unlike the other benchmarks' buffers, because fmemopen takes a pointer to
    // non-const memory even for reading.
    std::vector<std::uint8_t> vBytes = BenchBytes(s_uBenchBytes);
    FILE* pFile = ::fmemopen(vBytes.data(), vBytes.size(), "rb");
    for (auto _ : a_rState)
    {
        std::fseek(pFile, 0, SEEK_SET);
        std::uint32_t uSum = 0, uWord = 0;
        for (std::size_t i = 0; i < s_uBenchBytes / 4; ++i)
        {
            // One item of 4 bytes is requested, so a result of 1 means a complete word; a short
            // read adds nothing to the sum.
            if (std::fread(&uWord, 4, 1, pFile) == 1)
                uSum += uWord;
        }
        benchmark::DoNotOptimize(uSum);
    }
    // The stream reads straight from the storage of vBytes, so it is closed while the vector is
    // still alive.
    std::fclose(pFile);
    a_rState.SetBytesProcessed(std::int64_t(a_rState.iterations()) * std::int64_t(s_uBenchBytes));
}
BENCHMARK(BM_MemFileRead4Fmemopen);
} // namespace
