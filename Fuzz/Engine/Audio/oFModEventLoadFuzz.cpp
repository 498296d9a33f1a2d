// Fuzzes events through the object-file loaders: the first byte picks the
// class (event, data-driven event, code-driven event, cue) and the text or
// binary loader, the rest is the file. A loaded event is loaded against its
// (missing) bank set, copied, saved and unloaded.
#include "Engine/Audio/oCFModDataDrivenEvent.h"
#include "oFModAudioFuzz.h"

#include <memory>

namespace
{
template<class T>
void FModEventFuzzEvent(bool a_bBinary, const uint8_t* a_pData, size_t a_uSize)
{
    T oEvent;
    if (!oFuzzLoadObject(a_bBinary, a_pData, a_uSize, oEvent))
        return;
    oEvent.Load();
    T oCopy(oEvent);
    oCopy.Assign(oEvent);
    oCString sName;
    oEvent.GetName(sName);
    oEvent.GetMinDistance();
    oEvent.GetLength();
    oFModFuzzSave(oEvent);
    oEvent.Unload();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oFModFuzzModule();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    const bool bBinary = (a_pData[0] & 4) != 0;
    switch (a_pData[0] & 3)
    {
    case 0:
        FModEventFuzzEvent<oCFModEvent>(bBinary, a_pData + 1, a_uSize - 1);
        break;
    case 1:
        FModEventFuzzEvent<oCFModDataDrivenEvent>(bBinary, a_pData + 1, a_uSize - 1);
        break;
    case 2:
        FModEventFuzzEvent<oCFModCodeDrivenEvent>(bBinary, a_pData + 1, a_uSize - 1);
        break;
    default:
    {
        oCFModCue oCue;
        if (oFuzzLoadObject(bBinary, a_pData + 1, a_uSize - 1, oCue))
            oFModFuzzSave(oCue);
        break;
    }
    }
    return 0;
}
