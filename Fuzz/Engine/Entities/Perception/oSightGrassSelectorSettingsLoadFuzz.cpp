// Fuzzes the stored settings of line-of-sight occluders and areas, grass
// fields and platform profile selectors through both object-file loaders:
// the first byte picks the binary loader (bit 0x80) or the text one and, in
// its low three bits, the root read: an occluder, a sight area, a grass
// field component's settings, the grass rules alone, a Float, Int or Bool
// platform profile selector, or one selector entry. The rest is the file.
// What loads is used as its readers use it: settings take an owner and
// lose it, an occluder's edge mesh is filed in a line-of-sight tree, placed
// and taken out, grass rules of a modest size build their points, and a
// selector's entries are asked for every profile; then the object is
// written again in both forms.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Action/oCEntityCpntGrassField.h"
#include "Engine/Entities/Action/oCEntityCpntPlatformProfileSelector.h"
#include "Engine/Entities/Perception/oCEntityCpntLineOfSight.h"
#include "Engine/Entities/Perception/oCEntityCpntLosOccluder.h"
#include "Engine/Entities/Perception/oCLosSceneContext.h"
#include "Engine/Entities/Perception/oSLosOccluderShape.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Terrain/oCGrassField.h"
#include "../../../Common/Files/oObjectBytesFuzz.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
// Owner given and taken back, as a template does.
void SightFuzzOwn(oIEntityCpntSettings& a_rSettings)
{
    oCEntitySettings oTemplate;
    a_rSettings.SetOwner(&oTemplate);
    a_rSettings.ClearOwner(&oTemplate);
}

void SightFuzzFileShape(const oCEntityCpntLosOccluderSettings& a_rSettings)
{
    const oC2dEdgeMesh& rMesh = a_rSettings.GetEdgeMesh();
    if (rMesh.m_vEdges.Count() > oCEntityCpntLosOccluderSettings::MaxSegments &&
        rMesh.m_vEdges.Count() > a_rSettings.m_vv2Points.Count())
        __builtin_trap();
    oCLosSceneContext oContext;
    oSLosOccluderShape oShape;
    oShape.SetMesh(&rMesh);
    oShape.Register(&oContext.GetTree());
    oShape.SetTransform(0.0f, -1.0f, 1.0f, 0.0f, 3.0f, -2.0f);
    oShape.Update();
    oContext.GetTree().Rebalance();
    oShape.Unregister();
}

void SightFuzzGrass(const oCGrassFieldSettings& a_rRules)
{
    // Fields past a modest count are left alone: the field bounds them
    // itself, and the fuzzer stays fast.
    const double dCount = double(a_rRules.m_v2AreaMax.m_fX - a_rRules.m_v2AreaMin.m_fX) *
                          double(a_rRules.m_v2AreaMax.m_fY - a_rRules.m_v2AreaMin.m_fY) * double(a_rRules.m_fDensity);
    if (!(dCount < 4096.0))
        return;
    oCGrassField oField;
    oField.RebuildPoints(a_rRules);
    oField.UpdateBounds(a_rRules);
    if (oField.GetPoints().Count() > oCGrassField::MaxAttempts)
        __builtin_trap();
}

template <class T> void SightFuzzSelector(bool a_bBinary, const uint8_t* a_pFile, size_t a_uFile)
{
    auto pSettings = std::make_unique<T>();
    if (!oFuzzLoadObject(a_bBinary, a_pFile, a_uFile, *pSettings))
        return;
    SightFuzzOwn(*pSettings);
    for (std::uint32_t i = 0; i < pSettings->m_vEntries.Count(); ++i)
        for (std::uint32_t uProfile = 0; uProfile < 40; ++uProfile)
            (void)pSettings->m_vEntries[i].m_oProfiles.HasProfile(uProfile);
    oFuzzSaveBothForms(*pSettings);
}
} // namespace

// The meta classes exist before the first input, as in the engine.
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
    switch (a_pData[0] & 7)
    {
    case 0:
    {
        auto pSettings = std::make_unique<oCEntityCpntLosOccluderSettings>();
        if (!oFuzzLoadObject(bBinary, pFile, uFile, *pSettings))
            return 0;
        SightFuzzOwn(*pSettings);
        SightFuzzFileShape(*pSettings);
        oFuzzSaveBothForms(*pSettings);
        return 0;
    }
    case 1:
    {
        auto pSettings = std::make_unique<oCEntityCpntLineOfSightSettings>();
        if (!oFuzzLoadObject(bBinary, pFile, uFile, *pSettings))
            return 0;
        SightFuzzOwn(*pSettings);
        oFuzzSaveBothForms(*pSettings);
        return 0;
    }
    case 2:
    {
        auto pSettings = std::make_unique<oCEntityCpntGrassFieldSettings>();
        if (!oFuzzLoadObject(bBinary, pFile, uFile, *pSettings))
            return 0;
        SightFuzzOwn(*pSettings);
        SightFuzzGrass(pSettings->m_oGrass);
        oFuzzSaveBothForms(*pSettings);
        return 0;
    }
    case 3:
    {
        oCGrassFieldSettings oRules;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oRules))
            return 0;
        SightFuzzGrass(oRules);
        oFuzzSaveBothForms(oRules);
        return 0;
    }
    case 4:
        SightFuzzSelector<oCEntityCpntFloatPlatformProfileSelectorSettings>(bBinary, pFile, uFile);
        return 0;
    case 5:
        SightFuzzSelector<oCEntityCpntIntPlatformProfileSelectorSettings>(bBinary, pFile, uFile);
        return 0;
    case 6:
        SightFuzzSelector<oCEntityCpntBoolPlatformProfileSelectorSettings>(bBinary, pFile, uFile);
        return 0;
    default:
    {
        oCEntityCpntPlatformProfileSelectorEntrySettings oEntry;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oEntry))
            oFuzzSaveBothForms(oEntry);
        return 0;
    }
    }
}
