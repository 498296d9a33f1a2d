// Fuzzes the build-information reader ("oBuild.nfo"): any bytes apply without
// fault, and the texts it keeps hold no line end, no zero byte and no
// trailing space, at most a line's 255 characters.
#include "Engine/Application/oBuildInfo.h"

#include <cstdlib>
#include <cstring>

namespace
{
void BuildInfoFuzzCheckText(const oCString& a_rsText)
{
    const uint32_t uLength = a_rsText.Length();
    if (uLength > 255 || std::strlen(a_rsText.GetText()) != uLength)
        std::abort();
    if (std::strpbrk(a_rsText.GetText(), "\r\n") || (uLength && a_rsText.GetText()[uLength - 1] == ' '))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oResetBuildInfo();
    oApplyBuildInfoText(reinterpret_cast<const char*>(a_pData), a_uSize);
    const oSBuildInfo& rInfo = oGetBuildInfo();
    BuildInfoFuzzCheckText(rInfo.m_sLabel);
    BuildInfoFuzzCheckText(rInfo.m_sJobName);
    oCString sVersion;
    oAppendVersionText(sVersion);
    oCString sShort;
    oAppendShortVersionText(sShort);
    if (std::strncmp(sVersion.GetText(), sShort.GetText(), sShort.Length()) != 0)
        std::abort();
    return 0;
}
