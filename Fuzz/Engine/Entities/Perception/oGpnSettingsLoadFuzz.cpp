// Fuzzes the stored perception settings through both object-file loaders:
// the first byte picks the binary loader (bit 0x80) or the text one and, in
// its low three bits, the root read: a GPN filter, the GPN component's
// settings, a GPN Id picker, a named custom flag, a filter's flag
// condition, the GPN traverser component's settings (with its traversers
// and filters), the target computer's settings (with its score computers)
// or the detector's settings. The rest is the file. What loads is used as
// its readers use it: a filter sets up a flag tester that screens a node,
// the component settings size their bit pickers from a context that
// declares the GPN Id, a picker labels itself, the traverser, target
// computer and detector settings take an owner and lose it, and every
// traverser, filter and score computer they hold is made for an entity,
// prepared, asked about a candidate and drawn; then the object is written
// again in both forms. With bit 0x10 the root is instead a path-finding
// profile's settings, with bit 0x08 (and not 0x10) a navigation-mesh mark
// area's: they take an owner and lose it, give their edition notes and are
// written again in both forms.
#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnDetector.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTargetComputer.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTraverser.h"
#include "Engine/Entities/Perception/oCGpnFilter.h"
#include "Engine/Entities/Perception/oCGpnFlagTester.h"
#include "Engine/Entities/Perception/oCGpnIdPicker.h"
#include "Engine/Entities/Perception/oCGpnSceneContext.h"
#include "Engine/Entities/oCEntityCpntDetourMarkArea.h"
#include "Engine/Entities/oCEntityCpntPathfindingProfile.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "../../../Common/Files/oObjectBytesFuzz.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
// A drawer that takes every shape and keeps nothing.
class oCGpnFuzzDrawer : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override {}
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
};

// The traversers and filters of traverser settings, made for an entity of
// an empty template and used once.
void GpnFuzzRunTraversers(const oCEntityCpntGpnTraverserSettings& a_rSettings)
{
    oCEntitySettings oTemplate;
    oCEntity oEntity(&oTemplate);
    oCEntityCpntGpnSettings oNodeSettings;
    oCEntityCpntGpn oCandidate(&oNodeSettings);
    oCGpnFuzzDrawer oDrawer;
    for (const oIEntityGpnTraverserSettings* p : a_rSettings.m_vpTraversers)
    {
        if (p == nullptr)
            continue;
        oIEntityGpnTraverser* pTraverser = p->CreateTraverser(&oEntity, &a_rSettings.m_oCommon);
        (void)pTraverser->Prepare();
        pTraverser->GetEngineTraverser().UpdateBounds();
        pTraverser->DebugDraw(oDrawer, oCColor(0.0f, 0.0f, 1.0f, 1.0f), 0.0f, 1.0f, 0.0f);
        pTraverser->Unbind();
        delete pTraverser;
    }
    for (const oIEntityGpnFilterSettings* p : a_rSettings.m_vpFilters)
    {
        if (p == nullptr)
            continue;
        oIEntityGpnFilter* pFilter = p->CreateFilter(&oEntity);
        pFilter->Prepare();
        (void)pFilter->Accept(&oCandidate);
        pFilter->DebugDraw(oDrawer, oCColor(0.0f, 0.0f, 1.0f, 1.0f), 0.0f, 0.0f, 0.0f);
        pFilter->Unbind();
        delete pFilter;
    }
}

void GpnFuzzRunScoreComputers(const oCEntityCpntGpnTargetComputerSettings& a_rSettings)
{
    oCEntitySettings oTemplate;
    oCEntity oEntity(&oTemplate);
    oCEntityCpntGpnSettings oNodeSettings;
    oCEntityCpntGpn oCandidate(&oNodeSettings);
    for (const oIEntityGpnScoreComputerSettings* p : a_rSettings.m_vpScoreComputers)
    {
        if (p == nullptr)
            continue;
        oIEntityGpnScoreComputer* pComputer = p->CreateScoreComputer(&oEntity);
        pComputer->Prepare();
        (void)pComputer->ComputeWeightedScore(&oCandidate);
        pComputer->Unbind();
        delete pComputer;
    }
}

// Owner given and taken back, as a template does.
void GpnFuzzOwn(oIEntityCpntSettings& a_rSettings)
{
    oCEntitySettings oTemplate;
    a_rSettings.SetOwner(&oTemplate);
    a_rSettings.ClearOwner(&oTemplate);
}

// Navigation settings read, owned and let go, their notes collected.
template <class T> void GpnFuzzNavigationSettings(bool a_bBinary, const uint8_t* a_pFile, size_t a_uFile)
{
    auto pSettings = std::make_unique<T>();
    if (!oFuzzLoadObject(a_bBinary, a_pFile, a_uFile, *pSettings))
        return;
    GpnFuzzOwn(*pSettings);
    oSCheckReport oReport;
    pSettings->CollectEditionNotes(0, oReport, nullptr);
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
    if ((a_pData[0] & 0x10) != 0)
    {
        GpnFuzzNavigationSettings<oCEntityCpntPathfindingProfileSettings>(bBinary, pFile, uFile);
        return 0;
    }
    if ((a_pData[0] & 0x08) != 0)
    {
        GpnFuzzNavigationSettings<oCEntityCpntDetourMarkAreaSettings>(bBinary, pFile, uFile);
        return 0;
    }
    switch (a_pData[0] & 7)
    {
    case 0:
    {
        oCGpnFilter oFilter;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oFilter))
            return 0;
        oCGpnFlagTester oTester;
        oFilter.SetupTester(oTester);
        oSGpnNode oNode;
        oNode.m_uCustomFlags = 0x5A5A5A5Au;
        oNode.AddCustomFlagId(oCHashId("Enemy").GetHash());
        (void)oTester.Test(oNode);
        oFuzzSaveBothForms(oFilter);
        return 0;
    }
    case 1:
    {
        auto pSettings = std::make_unique<oCEntityCpntGpnSettings>();
        if (!oFuzzLoadObject(bBinary, pFile, uFile, *pSettings))
            return 0;
        oCGpnSceneContext oContext;
        oContext.AddWorld(pSettings->m_iGpnId, oSStringRef("Fuzz"), 5);
        pSettings->SizeCustomFlags(oContext);
        if (pSettings->m_iGpnId != 0 && pSettings->m_vCustomFlags.Count() != 5)
            __builtin_trap();
        oFuzzSaveBothForms(*pSettings);
        return 0;
    }
    case 2:
    {
        oCGpnIdPicker oPicker;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oPicker))
            return 0;
        oCGpnSceneContext oContext;
        oPicker.m_pContext = &oContext;
        oCString sLabel;
        oPicker.AppendLabel(sLabel);
        oFuzzSaveBothForms(oPicker);
        return 0;
    }
    case 3:
    {
        oCEntityGpnCustomFlagSettings oFlag;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oFlag))
            oFuzzSaveBothForms(oFlag);
        return 0;
    }
    case 4:
    {
        oCGpnFilterCustomFlag oFlag;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oFlag))
            oFuzzSaveBothForms(oFlag);
        return 0;
    }
    case 5:
    {
        auto pSettings = std::make_unique<oCEntityCpntGpnTraverserSettings>();
        if (!oFuzzLoadObject(bBinary, pFile, uFile, *pSettings))
            return 0;
        GpnFuzzOwn(*pSettings);
        GpnFuzzRunTraversers(*pSettings);
        oFuzzSaveBothForms(*pSettings);
        return 0;
    }
    case 6:
    {
        auto pSettings = std::make_unique<oCEntityCpntGpnTargetComputerSettings>();
        if (!oFuzzLoadObject(bBinary, pFile, uFile, *pSettings))
            return 0;
        GpnFuzzOwn(*pSettings);
        GpnFuzzRunScoreComputers(*pSettings);
        oFuzzSaveBothForms(*pSettings);
        return 0;
    }
    default:
    {
        auto pSettings = std::make_unique<oCEntityCpntGpnDetectorSettings>();
        if (oFuzzLoadObject(bBinary, pFile, uFile, *pSettings))
            oFuzzSaveBothForms(*pSettings);
        return 0;
    }
    }
}
