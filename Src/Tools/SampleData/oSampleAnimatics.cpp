/*
 * Fills one animatic component on the stack and saves it as an object file. Groups are made first,
 * then their weighted alternates, then the timeline event, and last the weights are copied into
 * use; that copy must follow every weight change.
 */
#include "oSampleAnimatics.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oFileSystem.h"
#include "Engine/Animation/oCAlternateAnimatic.h"
#include "Engine/Animation/oCAnimaticGeometryGoCpt.h"
#include "Engine/Animation/oCAnimaticsGroup.h"
#include "Engine/Cinematics/oCallCineBlocs.h"

namespace
{
// One alternate of the group over the wave clip.
oCAlternateAnimatic* SampleWaveAlternate(oCAnimaticsGroup& a_rGroup, bool a_bFirst, float a_fSpeed, bool a_bReversed,
                                         float a_fWeight)
{
    // A group is expected to hold its first alternate already, so that one is fetched and only
    // further ones are added.
    oCAlternateAnimatic* p = a_bFirst ? a_rGroup.GetAlternate(0) : a_rGroup.AddAlternate();
    if (!p)
        return nullptr;
    p->m_rAnimation.Set(oSStringRef("Animations"), oSStringRef("Samples\\wave.oanim"));
    p->m_fPlaySpeed = a_fSpeed;
    p->m_bRevertAnimation = a_bReversed;
    p->m_oCinematic.SetDuration(1.0f);
    // Weights are kept in a list parallel to the alternates, so the index is looked up from the
    // alternate itself.
    a_rGroup.m_vfDefaultProbabilities[std::uint32_t(a_rGroup.IndexOfAlternate(p))] = a_fWeight;
    return p;
}
} // namespace

bool oSampleWriteArmAnimatics(const std::string& a_sRoot)
{
    oCAnimaticGeometryGoCpt oComponent;
    oComponent.m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Samples\\arm.ogeo"));
    oCAnimaticsSet& rSet = oComponent.m_oPlayer.GetSet();
    oCAnimaticsGroup* pWave = rSet.AppendGroup();
    oCAnimaticsGroup* pBack = rSet.AppendGroup();
    if (!pWave || !pBack)
        return false;
    pWave->m_sName.AssignCStr("Wave");
    pWave->SetBlendInDuration(0.2f);
    oCAlternateAnimatic* pFull = SampleWaveAlternate(*pWave, true, 1.0f, false, 3.0f);
    SampleWaveAlternate(*pWave, false, 0.5f, false, 1.0f);
    pBack->m_sName.AssignCStr("WaveBack");
    pBack->SetBlendInDuration(0.3f);
    SampleWaveAlternate(*pBack, true, 1.0f, true, 1.0f);
    SampleWaveAlternate(*pBack, false, 2.0f, false, 2.0f);
    if (!pFull)
        return false;
    auto* pTop = oTCreateSerializable<oCGoNamedEventCineBloc>();
    pTop->m_sBlocName = "Top";
    // Half of the 1.0 duration that SampleWaveAlternate gave this timeline.
    pTop->m_fStartTime = 0.5f;
    pTop->m_pTarget.SetPath(oSStringRef("level:WaveMesh"));
    pTop->m_sEventName = oCString("WaveTop");
    pFull->m_oCinematic.AddBloc(pTop);
    // Gives the current probabilities the default values: 3 and 1 for "Wave", 1 and 2 for
    // "WaveBack".
    for (oCAnimaticsGroup* p : rSet.m_vpInternalGroups)
        p->m_vfProbabilities = p->m_vfDefaultProbabilities;
    // If the folder cannot be made, the save is not attempted and the result is false.
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Meshes\\Samples\\"), false) &&
           SaveObjectFile(&oComponent, oCString(oSStringRef(a_sRoot + "Meshes\\Samples\\ArmAnimatics.ot")), false);
}
