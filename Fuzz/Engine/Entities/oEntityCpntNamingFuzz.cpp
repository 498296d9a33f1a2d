// Fuzzes unique naming: the input is a list of requested component names,
// one a line (at most 256 of them); each is added to one template, the
// lines after the first 128 rename an earlier settings instead. Afterwards
// the template's own settings must hold pairwise different names, or the
// target stops.
#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Entities/oCEntitySettings.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
class oCNamingFuzzCpntSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCNamingFuzzCpntSettings);

public:
    static constexpr std::uint32_t ClassId = 0x7E5E71F1;
    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass)
    {
        a_pClass->SetLabel(oSStringRef("Naming"));
    }
};
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCNamingFuzzCpntSettings, oCNamingFuzzCpntSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)

    // The meta classes exist before the first input, as in the engine.
    extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oCEntitySettings oTemplate;
    const char* pText = reinterpret_cast<const char*>(a_pData);
    size_t uStart = 0;
    std::uint32_t uLine = 0;
    while (uStart <= a_uSize && uLine < 256)
    {
        const void* pEnd = a_uSize > uStart ? std::memchr(pText + uStart, '\n', a_uSize - uStart) : nullptr;
        const size_t uEnd = pEnd ? size_t(static_cast<const char*>(pEnd) - pText) : a_uSize;
        const oCString sName(oSStringRef(pText + uStart, std::uint32_t(uEnd - uStart), false, true));
        const oCTVector<oIEntityCpntSettings*>& rvpOwn = oTemplate.GetCpntSettings();
        if (uLine >= 128 && !rvpOwn.IsEmpty())
            rvpOwn[uLine % rvpOwn.Count()]->SetUniqueName(sName);
        else
        {
            oCNamingFuzzCpntSettings* p = oMetaNew<oCNamingFuzzCpntSettings>();
            p->SetName(sName);
            if (oTemplate.AddCpntSettings(p) == nullptr)
                return 0; // the settings went: nothing left to name
        }
        ++uLine;
        uStart = uEnd + 1;
    }
    const oCTVector<oIEntityCpntSettings*>& rvpOwn = oTemplate.GetCpntSettings();
    for (std::uint32_t i = 0; i < rvpOwn.Count(); ++i)
        for (std::uint32_t j = i + 1; j < rvpOwn.Count(); ++j)
            if (rvpOwn[i]->GetName() == rvpOwn[j]->GetName())
                __builtin_trap();
    return 0;
}
