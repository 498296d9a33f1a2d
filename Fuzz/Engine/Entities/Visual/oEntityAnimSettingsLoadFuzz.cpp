// Fuzzes the stored animation-node settings through both object-file
// loaders: the first byte picks the binary loader (bit 0x80) or the text
// one and, in its low three bits, the root read: the layer node's settings
// (0), the player's (1), the animatic's (2), the quad-direction animatic's
// (3), the two-speed one's (4; 5 to 7 read as 4). The rest is the file.
// What loads gets an owner (its clip references emptied first: the fuzzer
// has no resource libraries) and loses it, a component made from it answers
// its node queries without entity, and it is written again in both forms.
// A root-motion mode beyond its enumeration must have failed the read.
#include "../../../Common/Files/oObjectBytesFuzz.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimLayerNode.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimPlayer.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimatic.h"
#include "Engine/Entities/Visual/oCEntityCpntQuadDirAnimatic.h"
#include "Engine/Entities/Visual/oCEntityCpntQuadDirTwoSpeedAnimatic.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{
void AnimFuzzClearClips(oCEntityCpntAnimaticSettings& a_rSettings)
{
    a_rSettings.m_rAnimation.Clear();
    a_rSettings.m_rAltAnimation.Clear();
}
void AnimFuzzClearClips(oCEntityCpntQuadDirAnimaticSettings& a_rSettings)
{
    for (oCTResourceRef<oCAnimation>& rRef : a_rSettings.m_arAnimations)
        rRef.Clear();
}
void AnimFuzzClearClips(oCEntityCpntQuadDirTwoSpeedAnimaticSettings& a_rSettings)
{
    for (oCTResourceRef<oCAnimation>& rRef : a_rSettings.m_arAnimations)
        rRef.Clear();
}
void AnimFuzzClearClips(oIEntityCpntAnimNodeSettings&) {}

// Queries on a component without entity or links: whatever was loaded,
// they answer without touching anything unset.
void AnimFuzzQueries(oIEntityCpntAnimNode& a_rNode)
{
    a_rNode.SetTime(0.5f);
    if (!std::isfinite(a_rNode.GetTime()))
        __builtin_trap();
    (void)a_rNode.WillReachEnd(0.1f);
    (void)a_rNode.IsReversed();
    (void)a_rNode.GetDuration();
}

template <class TSettings, class TCpnt>
void AnimFuzzOne(bool a_bBinary, const uint8_t* a_pFile, size_t a_uFile)
{
    TSettings oSettings;
    if (!oFuzzLoadObject(a_bBinary, a_pFile, a_uFile, oSettings))
        return;
    oFuzzSaveBothForms(oSettings);
    AnimFuzzClearClips(oSettings);
    oSettings.SetOwner(nullptr);
    {
        TCpnt oCpnt(&oSettings);
        AnimFuzzQueries(oCpnt);
    }
    oSettings.ClearOwner(nullptr);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    const bool bBinary = (a_pData[0] & 0x80) != 0;
    const uint8_t* pFile = a_pData + 1;
    const size_t uFile = a_uSize - 1;
    switch (a_pData[0] & 0x07)
    {
    case 0:
        AnimFuzzOne<oCEntityCpntAnimLayerNodeSettings, oCEntityCpntAnimLayerNode>(bBinary, pFile, uFile);
        break;
    case 1:
        AnimFuzzOne<oCEntityCpntAnimPlayerSettings, oCEntityCpntAnimPlayer>(bBinary, pFile, uFile);
        break;
    case 2:
    {
        oCEntityCpntAnimaticSettings oSettings;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oSettings) && std::uint32_t(oSettings.m_eRootMotion) > 2)
            __builtin_trap();
        AnimFuzzOne<oCEntityCpntAnimaticSettings, oCEntityCpntAnimatic>(bBinary, pFile, uFile);
        break;
    }
    case 3:
        AnimFuzzOne<oCEntityCpntQuadDirAnimaticSettings, oCEntityCpntQuadDirAnimatic>(bBinary, pFile, uFile);
        break;
    default:
        AnimFuzzOne<oCEntityCpntQuadDirTwoSpeedAnimaticSettings, oCEntityCpntQuadDirTwoSpeedAnimatic>(bBinary, pFile,
                                                                                                      uFile);
        break;
    }
    return 0;
}
