// Fuzzes a shader parameter set loaded from bytes: the first byte chooses the
// binary (even) or the text (odd) object-file form of the rest, and the set
// (plain or extended) it is loaded into. Whatever the load answers, the set
// holds only usable parameters: each is found by its hash, prints, copies,
// resets, and the set saves again.
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSetEx.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 20))
        return 0;
    const bool bText = (a_pData[0] & 1) != 0;
    const bool bExtended = (a_pData[0] & 2) != 0;
    oCShaderParamSet oPlain;
    oCShaderParamSetEx oExtended;
    oCShaderParamSet& rSet = bExtended ? oExtended : oPlain;
    if (bText)
        LoadFromText(oCString(oSStringRef(std::string_view(reinterpret_cast<const char*>(a_pData + 1), a_uSize - 1))),
                     &rSet);
    else
    {
        oCTVector<std::uint8_t> vBytes;
        vBytes.InsertCopies(0, a_pData + 1, static_cast<std::uint32_t>(a_uSize - 1));
        LoadFromBinaryBuffer(vBytes, &rSet);
    }
    for (oIShaderParam* pParam : rSet.GetParams())
    {
        if (!pParam || !rSet.FindParamByHash(pParam->GetNameHash()))
            std::abort();
        oCString sText;
        pParam->ValueToText(sText);
    }
    oCShaderParamSet oCopy;
    oCopy.CopyFrom(rSet);
    if (oCopy.GetCount() != rSet.GetCount())
        std::abort();
    oCopy.ResetValues();
    oCTVector<std::uint8_t> vSaved;
    SaveToBinaryBuffer(&oCopy, vSaved);
    return 0;
}
