// The sample perceived entity template, saved as a text object file under "Entities".
#include "oSampleGpnTemplates.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnDetector.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTargetComputer.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTraverser.h"
#include "Engine/Entities/Perception/oCEntityGpnDistanceScoreComputer.h"
#include "Engine/Entities/Perception/oCEntityGpnLosFilter.h"
#include "Engine/Entities/Perception/oEntityGpnTraverserKinds.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntitySettings.h"

// Adds the two constants before the node whose flags read them. Each creation can fail, and the
// build then stops with whatever the template already holds.
void oSampleBuildGpnTemplate(oCEntitySettings& a_rTemplate)
{
    for (const auto& [pName, bValue] : {std::pair{"Hostile", true}, std::pair{"Hidden", false}})
    {
        auto* p = static_cast<oCEntityCpntConstantValueSettings*>(
            a_rTemplate.CreateCpntSettings(oCEntityCpntConstantValueSettings::GetStaticMetaClass()));
        if (p == nullptr)
            return;
        p->SetUniqueName(oCString(pName));
        p->m_oValue.SetBool(bValue);
        p->m_bActivatedOnStart = true;
    }
    auto* pGpn = static_cast<oCEntityCpntGpnSettings*>(
        a_rTemplate.CreateCpntSettings(oCEntityCpntGpnSettings::GetStaticMetaClass()));
    if (pGpn == nullptr)
        return;
    pGpn->SetUniqueName(oCString("Node"));
    pGpn->m_bActivatedOnStart = true;
    pGpn->m_oRadius.m_oDefaultValue.SetFloat(0.5f);
    // The names here must match those of the constants above: each one serves both as the flag's
    // own id and as the id of the component that feeds it.
    for (const char* pName : {"Hostile", "Hidden"})
    {
        auto* pFlag = oMetaNew<oCEntityGpnCustomFlagSettings>();
        pFlag->m_oFlag = oCHashId(oSStringRef(pName));
        // The source is a pair, component id and output id. The output id is derived from the Bool
        // type, so it has to agree with the SetBool that filled the constant.
        pFlag->m_oValue.SetSource(oCHashId(oSStringRef(pName)),
                                  std::int32_t(oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Bool)));
        pFlag->m_oValue.m_oDefaultValue.SetBool(false);
        pGpn->AddNamedCustomFlag(pFlag);
    }
}

namespace
{
// Creates a component from T's own meta class, which is what makes the downcast valid. A failed
// creation comes back as null, so callers test the result before using it.
template <class T> T* SampleGuardCpnt(oCEntitySettings& a_rTemplate, const char* a_pName)
{
    auto* p = static_cast<T*>(a_rTemplate.CreateCpntSettings(T::GetStaticMetaClass()));
    if (p != nullptr)
    {
        p->SetUniqueName(oCString(a_pName));
        p->m_bActivatedOnStart = true;
    }
    return p;
}

void SampleFloat(oCEntityCpntValuePicker& a_rPicker, float a_f) { a_rPicker.m_oDefaultValue.SetFloat(a_f); }
} // namespace

// Creates the four components first and checks them together, then sets them up. The links between
// them are made by name, not by pointer.
void oSampleBuildGuardTemplate(oCEntitySettings& a_rTemplate)
{
    auto* pNode = SampleGuardCpnt<oCEntityCpntGpnSettings>(a_rTemplate, "Node");
    auto* pTraverser = SampleGuardCpnt<oCEntityCpntGpnTraverserSettings>(a_rTemplate, "Traverser");
    auto* pTargets = SampleGuardCpnt<oCEntityCpntGpnTargetComputerSettings>(a_rTemplate, "Targets");
    auto* pDetector = SampleGuardCpnt<oCEntityCpntGpnDetectorSettings>(a_rTemplate, "Detector");
    if (pNode == nullptr || pTraverser == nullptr || pTargets == nullptr || pDetector == nullptr)
        return;
    pNode->m_oRadius.m_oDefaultValue.SetFloat(0.5f);
    // The four helper objects are all made before the first is attached, so a failure here leaves
    // the components without traversers, filter or score.
    auto* pAround = oTCreateSerializable<oCEntityGpnAroundPositionTraverserSettings>();
    auto* pClosest = oTCreateSerializable<oCEntityGpnClosestTraverserSettings>();
    auto* pSight = oTCreateSerializable<oCEntityGpnLosFilterSettings>();
    auto* pScore = oTCreateSerializable<oCEntityGpnDistanceScoreComputerSettings>();
    if (pAround == nullptr || pClosest == nullptr || pSight == nullptr || pScore == nullptr)
        return;
    SampleFloat(pAround->m_oMaxRadius, 15.0f);
    pTraverser->AddTraverser(pAround);
    SampleFloat(pClosest->m_oMaxDistance, 30.0f);
    pTraverser->AddTraverser(pClosest);
    pTraverser->AddFilter(pSight);
    // Must repeat the unique name given to the traverser component above; the detector below
    // selects it by the same text.
    pTargets->m_oGpnTraverserCpnt.SetSelectionText(oCString("Traverser"));
    pTargets->m_oMaxTargetCount.m_oDefaultValue.SetInt(1);
    SampleFloat(pScore->m_oFullScoreDistance, 0.0f);
    // The closest traverser reaches 30 units, but the score is already down to zero at 20.
    SampleFloat(pScore->m_oZeroScoreDistance, 20.0f);
    pTargets->AddScoreComputer(pScore);
    pDetector->m_oGpnTraverserCpnt.SetSelectionText(oCString("Traverser"));
}

// The root is joined without a separator, so it must end with a backslash: "Data\" gives
// "Data\Entities\Guard.ot".
bool oSampleWriteGpnTemplate(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Entities\\"), false))
        return false;
    oCEntitySettings oTemplate;
    oSampleBuildGpnTemplate(oTemplate);
    oCEntitySettings oGuard;
    oSampleBuildGuardTemplate(oGuard);
    // The second save runs only if the first succeeds, so a false result can still leave
    // "Perceived.ot" on disk.
    return SaveObjectFile(&oTemplate, oCString(oSStringRef(a_sRoot + "Entities\\Perceived.ot")), false) &&
           SaveObjectFile(&oGuard, oCString(oSStringRef(a_sRoot + "Entities\\Guard.ot")), false);
}
