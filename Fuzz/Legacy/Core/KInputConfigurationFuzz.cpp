// Input configuration records of arbitrary bytes: a record that loads is
// run for a few frames with every group switched on and off, its bindings
// are saved, and the rebinding query runs over its devices; a record that
// fails leaves the module empty.
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/KLegacyGameLayer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
// Values and presses that change from frame to frame.
class KFuzzInputBridge : public IKInputBridge
{
public:
    // Gives -1 to 7 for dictionaries from 0 up: 0 and 9 both map to -1, 8 maps to 7.
    int GetContext(int a_iDictionary) override { return a_iDictionary % 9 - 1; }
    bool IsUnavailable(int a_iContext, int a_iPosition) override { return ((a_iContext + a_iPosition + m_iFrame) & 7) == 0; }
    // The mask keeps values in 0 to 511, even when context -1 makes the sum negative. Context 1,
    // position 2 in frame 3 gives 37 + 22 + 159 = 218.
    int GetValue(int a_iContext, int a_iPosition) override { return (a_iContext * 37 + a_iPosition * 11 + m_iFrame * 53) & 0x1FF; }
    int IsPressed(int, int a_iPosition) override { return ((a_iPosition + m_iFrame) & 1) ? 255 : 0; }
    float GetTimeSincePress(int a_iContext, int a_iPosition) override { return float((a_iContext + a_iPosition + m_iFrame) % 4) * 0.25f; }
    void QueueVibration(int, float, float) override {}
    void DropVibration() override {}
    bool GetPadStick(KPadStick&) override { return false; }
    int m_iFrame = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > (1u << 20))
        return 0;
    // Static because the game layer keeps this pointer after the call returns.
    static KFuzzInputBridge s_oBridge;
    KGetLegacyGameLayer().m_pInputBridge = &s_oBridge;
    CFileInMem oRecord;
    // The extra byte keeps the requested size above zero for an empty input.
    if (!oRecord.Init(int(a_uSize) + 1, 16))
        return 0;
    if (a_uSize)
        std::memcpy(oRecord.m_pData, a_pData, a_uSize);
    // The copy bypasses the file's own writing, so the used length is set by hand, without the
    // extra byte.
    oRecord.m_iUsed = int(a_uSize);
    CKFileMem oFile;
    oFile.Open(&oRecord, 0, 0);

    CKInput oInput;
    oInput.Init(nullptr);
    if (oInput.LoadConfiguration(&oFile) != 1)
    {
        if (oInput.GetActionCount() || oInput.GetComboCount() || !oInput.m_vPads.empty() || oInput.GetDictionaryCount())
            __builtin_trap();
        oInput.Shutdown();
        return 0;
    }
    oInput.Prepare(KSaveGame);
    for (int g = 0; g < oInput.GetGroupCount(); ++g)
        oInput.SetMappingEnabled(g, 1);
    for (int i = 0; i < 6; ++i)
    {
        // Set before BeginFrame, so the bridge's answers differ between frames.
        s_oBridge.m_iFrame = i;
        oInput.BeginFrame(nullptr);
    }
    for (int a = 0; a < oInput.GetActionCount(); ++a)
    {
        oInput.GetBoundCode(a);
        std::int32_t aiResult[2];
        oInput.RebindAction(a, aiResult);
    }
    CFileInMem oSaved;
    if (oSaved.Init(16, 16))
    {
        CKFileMem oOut;
        oOut.Open(&oSaved, 1, 0);
        // The saved size must be exactly one bindings record per action, so no actions means zero
        // bytes.
        if (oInput.SaveBindings(&oOut) != 1 || oSaved.m_iUsed != oInput.GetActionCount() * CKInput::BindingsRecordSize)
            __builtin_trap();
        // Saving left the position at the end; loading has to start from the first byte.
        oOut.Seek(0, 0);
        if (oInput.LoadBindings(&oOut) != 1)
            __builtin_trap();
    }
    // Runs one more frame after group 0 goes from on to off; the bridge still answers as frame 5.
    if (oInput.GetGroupCount())
        oInput.SetMappingEnabled(0, 0);
    oInput.BeginFrame(nullptr);
    oInput.Shutdown();
    return 0;
}
