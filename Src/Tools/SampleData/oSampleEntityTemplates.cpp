// The sample entity templates, saved as text object files under "Entities".
#include "oSampleEntityTemplates.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntityCpntCounter.h"
#include "Engine/Entities/oCEntityCpntEntitySpawner.h"
#include "Engine/Entities/oCEntityCpntNamedEventSender.h"
#include "Engine/Entities/oCEntityCpntRangedRandom.h"
#include "Engine/Entities/oCEntityCpntStringFormatValue.h"
#include "Engine/Entities/oCEntityCpntValueMixer.h"
#include "Engine/Entities/oCEntityEventTargetSpawnedEntity.h"
#include "Engine/Entities/oCEntityCpntSequence.h"
#include "Engine/Entities/oCEntityCpntState.h"
#include "Engine/Entities/oCEntityCpntTimer.h"
#include "Engine/Entities/oCEntityCpntTester.h"
#include "Engine/Entities/oCEntitySettings.h"

namespace
{
// Adds a constant Bool component under the given name and returns it, or null when the template
// could not create it. The name matters beyond display: pickers and value sources refer to the
// component by it.
oCEntityCpntConstantValueSettings* SampleAddConstant(oCEntitySettings& a_rTemplate, const char* a_pName, bool a_bValue,
                                                     bool a_bOnStart)
{
    auto* p = static_cast<oCEntityCpntConstantValueSettings*>(
        a_rTemplate.CreateCpntSettings(oCEntityCpntConstantValueSettings::GetStaticMetaClass()));
    if (p == nullptr)
        return nullptr;
    p->SetUniqueName(oCString(a_pName));
    p->m_oValue.SetBool(a_bValue);
    p->m_bActivatedOnStart = a_bOnStart;
    return p;
}

// Creates a component's settings of type T in the template and names it. T must offer
// GetStaticMetaClass; the cast relies on the template creating exactly the class it was asked for.
// A null result passes through unnamed, so callers have to test it before use.
template <class T> T* SampleAdd(oCEntitySettings& a_rTemplate, const char* a_pName)
{
    T* p = static_cast<T*>(a_rTemplate.CreateCpntSettings(T::GetStaticMetaClass()));
    if (p != nullptr)
        p->SetUniqueName(oCString(a_pName));
    return p;
}

// Appends a reference to a component by its name alone. Nothing here checks that a component of
// that name exists, so a renamed component must be renamed in its pickers too.
void SampleAddPicker(oCTVector<oCEntityCpntPicker>& a_rv, const char* a_pName)
{
    oCEntityCpntPicker o;
    o.SetSelectionText(oCString(a_pName));
    a_rv.Add(o);
}

// A timer of one period of a_fSeconds that ends after it.
oCEntityCpntTimerSettings* SampleAddTimer(oCEntitySettings& a_rTemplate, const char* a_pName, float a_fSeconds)
{
    auto* p = SampleAdd<oCEntityCpntTimerSettings>(a_rTemplate, a_pName);
    if (p == nullptr)
        return nullptr;
    // Duration and loop count are values that could take a source; none is set here, so they are
    // given through their defaults.
    p->m_oDuration.m_oDefaultValue.SetFloat(a_fSeconds);
    p->m_oLoopCount.m_oDefaultValue.SetInt(1);
    return p;
}
} // namespace

// Creates all components first and wires them afterwards by name. One cycle takes 4 s: 2 s of
// "Wait", then 1 s each for "Step1" and "Step2", after which "Waiting" is activated again.
void oSampleBuildFlowTemplate(oCEntitySettings& a_rTemplate)
{
    auto* pMachine = SampleAdd<oCEntityCpntStateMachineSettings>(a_rTemplate, "Machine");
    auto* pWaiting = SampleAdd<oCEntityCpntStateSettings>(a_rTemplate, "Waiting");
    auto* pRunning = SampleAdd<oCEntityCpntStateSettings>(a_rTemplate, "Running");
    auto* pSteps = SampleAdd<oCEntityCpntSequenceSettings>(a_rTemplate, "Steps");
    auto* pWait = SampleAddTimer(a_rTemplate, "Wait", 2.0f);
    // The two step timers are created inside the condition because only their names are needed
    // later. Evaluation stops at the first null, so a failure leaves the components made so far in
    // the template, with none of them wired.
    if (pMachine == nullptr || pWaiting == nullptr || pRunning == nullptr || pSteps == nullptr || pWait == nullptr ||
        SampleAddTimer(a_rTemplate, "Step1", 1.0f) == nullptr || SampleAddTimer(a_rTemplate, "Step2", 1.0f) == nullptr)
        return;
    pMachine->m_bActivatedOnStart = true;
    SampleAddPicker(pMachine->m_voStates, "Waiting");
    SampleAddPicker(pMachine->m_voStates, "Running");
    SampleAddPicker(pWaiting->m_voActiveWhileActive, "Wait");
    // This picker and the one on the sequence close the loop: the end of "Wait" leads to
    // "Running", and the end of "Steps" leads back to "Waiting". Without either, the flow would
    // stop after one half.
    pWait->m_oEndCpnt.SetSelectionText(oCString("Running"));
    SampleAddPicker(pRunning->m_voActiveWhileActive, "Steps");
    SampleAddPicker(pSteps->m_vSteps, "Step1");
    SampleAddPicker(pSteps->m_vSteps, "Step2");
    pSteps->m_oActivateOnDeactivationPicker.SetSelectionText(oCString("Waiting"));
}

void oSampleBuildTesterTemplate(oCEntitySettings& a_rTemplate)
{
    SampleAddConstant(a_rTemplate, "Switch", true, true);
    // "On" and "Off" are not activated on start, so it is the tester's first result that decides
    // which of them becomes active.
    SampleAddConstant(a_rTemplate, "On", true, false);
    SampleAddConstant(a_rTemplate, "Off", false, false);
    auto* pTester = static_cast<oCEntityCpntTesterSettings*>(
        a_rTemplate.CreateCpntSettings(oCEntityCpntTesterSettings::GetStaticMetaClass()));
    if (pTester == nullptr)
        return;
    pTester->SetUniqueName(oCString("Tester"));
    pTester->m_bActivatedOnStart = true;
    pTester->m_bAutoDeactivate = false;
    // Each outcome activates one constant and also deactivates the other. With the activations
    // alone, both would be active once the Switch had changed.
    pTester->m_oActivateOnTrue.SetSelectionText(oCString("On"));
    pTester->m_oDeactivateOnTrue.SetSelectionText(oCString("Off"));
    pTester->m_oActivateOnFalse.SetSelectionText(oCString("Off"));
    pTester->m_oDeactivateOnFalse.SetSelectionText(oCString("On"));
    auto* pTest = oTCreateSerializable<oCEntityCpntSimpleBoolTestSettings>();
    if (pTest == nullptr)
        return;
    // ResetDefaults runs before the source is set, so that the defaults cannot replace it.
    pTest->ResetDefaults(pTester);
    // The source is the hash of the component's name plus the number of one of its outputs. The
    // name has to match the "Switch" added above, and the Bool output has to match the SetBool in
    // SampleAddConstant.
    pTest->m_oValue.SetSource(oCHashId("Switch"),
                              std::int32_t(oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Bool)));
    pTester->m_oTest.AddTest(pTest);
}

// Nothing here names the event to count: the counter keeps its default settings for that, and the
// parent's sender has to send the event that they expect.
void oSampleBuildSpawnedChildTemplate(oCEntitySettings& a_rTemplate)
{
    if (auto* pCount = SampleAdd<oCEntityCpntCounterSettings>(a_rTemplate, "Count"))
        pCount->m_bActivatedOnStart = true;
}

void oSampleBuildSpawnerTemplate(oCEntitySettings& a_rTemplate, const char* a_pChildObject)
{
    auto* pSpawner = SampleAdd<oCEntityCpntEntitySpawnerSettings>(a_rTemplate, "Spawner");
    auto* pSend = SampleAdd<oCEntityCpntNamedEventSenderSettings>(a_rTemplate, "Send");
    auto* pTarget = oTCreateSerializable<oCEntityEventTargetSpawnedEntitySettings>();
    // The target is created on its own and not by the template, so until AddTarget hands it over
    // this function must delete it on failure. The two components came from the template and are
    // left to it.
    if (pSpawner == nullptr || pSend == nullptr || pTarget == nullptr)
    {
        if (pTarget != nullptr)
            oMetaDelete(pTarget);
        return;
    }
    pSpawner->m_oEntitySettingsGo.SetPath(oSStringRef(a_pChildObject));
    pSpawner->m_eSpawnMode = oSEntityCpntEntitySpawnerMode::WorldSpawn;
    pSpawner->m_bAutoDeactivate = false;
    pSpawner->m_bActivatedOnStart = true;
    // The spawner's activation starts the sender, and the target points back to "Spawner" by name
    // to find the entities to send to. Both texts must follow any renaming.
    pSpawner->m_oActivateOnActivationPicker.SetSelectionText(oCString("Send"));
    pSend->m_sEventName = oCString("COUNTER_INC");
    pTarget->m_oEntitySpawner.SetSelectionText(oCString("Spawner"));
    pSend->AddTarget(pTarget);
}

// Chains three components by name: a roll of 4 gives 4 x 1.0 + 10 x 1.0 = 14 in the mixer, and the
// text reads "Roll 4 + 10 = 14". The sum therefore runs from 11 to 16.
void oSampleBuildDiceTemplate(oCEntitySettings& a_rTemplate)
{
    auto* pRoll = SampleAdd<oCEntityCpntRangedRandomSettings>(a_rTemplate, "Roll");
    auto* pMix = SampleAdd<oCEntityCpntValueMixerSettings>(a_rTemplate, "Mix");
    auto* pText = SampleAdd<oCEntityCpntStringFormatValueSettings>(a_rTemplate, "Text");
    if (pRoll == nullptr || pMix == nullptr || pText == nullptr)
        return;
    // The roll's outputs are numbered by value type from ValueOutputId on. The type used here must
    // be the one set in m_eValueType below, because both the mixer and the text read this output.
    const std::int32_t iRollOutput = std::int32_t(oCEntityCpntRangedRandom::ValueOutputId) + oEEntityRandomValueType_Int;
    pRoll->m_eValueType = oEEntityRandomValueType_Int;
    pRoll->m_oIntMin.m_oDefaultValue.SetInt(1);
    pRoll->m_oIntMax.m_oDefaultValue.SetInt(6);
    pRoll->m_bPersistent = true;
    pMix->m_eValueType = 1;
    pMix->m_eOperation = oEMixerOperation_Add;
    oCMixerValue oRolled;
    oRolled.m_oValue.SetSource(oCHashId(oSStringRef("Roll")), iRollOutput);
    oRolled.m_oValue.m_oDefaultValue.SetInt(0);
    oRolled.m_oWeight.m_oDefaultValue.SetFloat(1.0f);
    pMix->m_vEntries.Add(oRolled);
    // The bonus has no source, so its default value of 10 is what gets added.
    oCMixerValue oBonus;
    oBonus.m_oValue.m_oDefaultValue.SetInt(10);
    oBonus.m_oWeight.m_oDefaultValue.SetFloat(1.0f);
    pMix->m_vEntries.Add(oBonus);
    // {0} and {1} take the entries with the same index below. The "+ 10" is plain text, so a
    // different bonus must be changed here as well.
    pText->m_sFormat = oCString("Roll {0} + 10 = {1}");
    pText->m_aEntries[0].m_eType = std::uint32_t(oCEntityValueUnion::oEType::Int);
    pText->m_aEntries[0].m_oValue.SetSource(oCHashId(oSStringRef("Roll")), iRollOutput);
    pText->m_aEntries[1].m_eType = std::uint32_t(oCEntityValueUnion::oEType::Int);
    pText->m_aEntries[1].m_oValue.SetSource(oCHashId(oSStringRef("Mix")),
                                            std::int32_t(oCEntityCpntValueMixer::ValueOutputId));
}

// Builds all five templates in memory, then saves them one after the other, stopping at the first
// save that fails; files saved before it stay. The builders return nothing, so the result speaks
// only for the folder and the saves.
bool oSampleWriteEntityTemplates(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Entities\\"), false))
        return false;
    oCEntitySettings oTester;
    oSampleBuildTesterTemplate(oTester);
    oCEntitySettings oFlow;
    oSampleBuildFlowTemplate(oFlow);
    oCEntitySettings oSpawner;
    oSampleBuildSpawnerTemplate(oSpawner, "Child");
    oCEntitySettings oChild;
    oSampleBuildSpawnedChildTemplate(oChild);
    oCEntitySettings oDice;
    oSampleBuildDiceTemplate(oDice);
    return SaveObjectFile(&oTester, oCString(oSStringRef(a_sRoot + "Entities\\Tester.ot")), false) &&
           SaveObjectFile(&oFlow, oCString(oSStringRef(a_sRoot + "Entities\\Flow.ot")), false) &&
           SaveObjectFile(&oSpawner, oCString(oSStringRef(a_sRoot + "Entities\\Spawner.ot")), false) &&
           SaveObjectFile(&oChild, oCString(oSStringRef(a_sRoot + "Entities\\SpawnedChild.ot")), false) &&
           SaveObjectFile(&oDice, oCString(oSStringRef(a_sRoot + "Entities\\Dice.ot")), false);
}
