// User binding records of arbitrary bytes loaded into the sample input
// configuration: whatever they bind, the bindings saved afterwards load back
// to the same bindings.
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKInput.h"
#include "Tools/LegacyRecords/oLegacyInputRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Returns a copy of the saved bytes, which outlives the local record and can be compared with ==.
// It is empty if the record cannot be set up.
std::vector<std::uint8_t> KFuzzSaveBindings(CKInput& a_rInput)
{
    CFileInMem oRecord;
    if (!oRecord.Init(16, 16))
        return {};
    CKFileMem oOut;
    oOut.Open(&oRecord, 1, 0);
    if (a_rInput.SaveBindings(&oOut) != 1)
        __builtin_trap();
    return std::vector<std::uint8_t>(oRecord.m_pData, oRecord.m_pData + oRecord.m_iUsed);
}

// The extra byte keeps the requested size above zero for empty input, while m_iUsed still gives
// the true length.
bool KFuzzLoad(CKInput& a_rInput, const std::uint8_t* a_pData, std::size_t a_uSize, bool a_bBindings)
{
    CFileInMem oRecord;
    if (!oRecord.Init(int(a_uSize) + 1, 16))
        return false;
    if (a_uSize)
        std::memcpy(oRecord.m_pData, a_pData, a_uSize);
    oRecord.m_iUsed = int(a_uSize);
    CKFileMem oFile;
    oFile.Open(&oRecord, 0, 0);
    return (a_bBindings ? a_rInput.LoadBindings(&oFile) : a_rInput.LoadConfiguration(&oFile)) == 1;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > (1u << 16))
        return 0;
    static const std::vector<std::uint8_t> s_vConfig = oLegacyInputConfigData(oLegacySampleInputConfig());
    CKInput oInput;
    oInput.Init(nullptr);
    if (!KFuzzLoad(oInput, s_vConfig.data(), s_vConfig.size(), false))
        __builtin_trap();
    // Taken before the fuzzed load, as the reference for a load that fails.
    const std::vector<std::uint8_t> vBefore = KFuzzSaveBindings(oInput);
    const bool bLoaded = KFuzzLoad(oInput, a_pData, a_uSize, true);
    // Size alone decides success: one full record per action is enough, whatever the bytes hold,
    // and surplus bytes are accepted. One byte less must fail.
    if (bLoaded != (a_uSize >= std::size_t(oInput.GetActionCount()) * CKInput::BindingsRecordSize))
        __builtin_trap();
    // A refused load must leave the earlier bindings untouched.
    if (!bLoaded && KFuzzSaveBindings(oInput) != vBefore)
        __builtin_trap();
    // This runs after a refused load too, so the round trip then covers the sample bindings.
    // Prepare comes before both saves, so that the two are made after the same steps.
    oInput.Prepare(KSaveOptions);
    const std::vector<std::uint8_t> vSaved = KFuzzSaveBindings(oInput);
    if (!KFuzzLoad(oInput, vSaved.data(), vSaved.size(), true))
        __builtin_trap();
    oInput.Prepare(KSaveOptions);
    // The comparison is byte for byte: saving what was just loaded must reproduce the same record.
    if (KFuzzSaveBindings(oInput) != vSaved)
        __builtin_trap();
    oInput.Shutdown();
    return 0;
}
