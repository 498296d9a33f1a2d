// Fuzzes the entity values through the object-file loaders: the first byte
// picks the class (value union, float modifier, vec3 modifier, value picker,
// entity spawn data, entity template, template pointer, template game
// object, component persistent data, component settings, component picker)
// and, with bit 0x80, the binary loader instead of the text one; the rest is
// the file. A loaded template is labelled, flattened, resolved, registered
// without owner, checked and saved. A loaded value is shown, copied, taken by
// UpdateFrom into values of every type, resolved and released, and saved
// through both savers; a loaded modifier is folded through every combine rule
// of its kind. Loaded component settings are named, checked, copied into a
// template beside a second component, spawned (their pickers resolved, the
// component switched through its links) and saved; a loaded picker resolves
// on such an entity. A loaded value picker binds a listener on an entity
// with a constant value of every type. Constant values and testers (with
// their tests) are loaded as component settings, named, copied into a
// template beside a constant "Other" and the second component, spawned and
// run three frames, switched, and saved; a loaded combiner is attached
// (its depth bounded), copied, evaluated on such an entity and detached.
// Selectors 11 to 13 pick them. Selector 14 loads steering-angle settings,
// copies them and steers headings with them (toward targets near and far,
// from sticks within and beyond their range, over short and long steps)
// before saving them. Selector 15 loads a component filter's persistent
// data, copies it and spawns an entity with it through a filter whose items
// are the records' choices and one stale item, then saves it. Selectors 16
// to 24 load the flow-control settings (component selector, switch
// selector, value selector, value switch selector, sequence, state, state
// machine, timer, component filter) and use them as component settings.
// Every other selector keeps its meaning modulo 11.
#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntityCpntFilter.h"
#include "Engine/Entities/oCEntityCpntSelector.h"
#include "Engine/Entities/oCEntityCpntSequence.h"
#include "Engine/Entities/oCEntityCpntState.h"
#include "Engine/Entities/oCEntityCpntTimer.h"
#include "Engine/Entities/oCEntityCpntValueSelector.h"
#include "Engine/Entities/oCEntityCpntPersistentData.h"
#include "Engine/Entities/oCEntityCpntTester.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oCEntityModifiers.h"
#include "Engine/Entities/oCEntityModifiersHolder.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/Entities/oCEntitySettingsGoPtr.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Engine/Entities/oCEntityValueUnion.h"
#include "Engine/Entities/oCSteeringAngle.h"
#include "Engine/Entities/oCSteeringAngleSettings.h"
#include "Engine/Resources/oILibrary.h"
#include "../../Common/Files/oObjectBytesFuzz.h"

#include <cstddef>
#include <cstdint>

namespace
{
// A kind whose components join the last phase while active.
class oCEntityFuzzCpnt : public oIEntityCpnt
{
public:
    explicit oCEntityFuzzCpnt(const oIEntityCpntSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

protected:
    void _OnActivate() override { _RegisterLastUpdate(0); }
    void _OnDeactivate() override { _UnregisterLastUpdate(); }
};

class oCEntityFuzzCpntSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityFuzzCpntSettings);

public:
    static constexpr std::uint32_t ClassId = 0x7E5E7F01;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef("Fuzz")); }
    bool GetDefaultAutoDeactivate() const override { return true; }
    oIEntityCpnt* CreateCpnt() const override { return new oCEntityFuzzCpnt(this); }
};
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCEntityFuzzCpntSettings, oCEntityFuzzCpntSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)

namespace
{
void EntityFuzzSave(oISerializable& a_rObject)
{
    oCMemoryTextStream oText;
    oCTextSaver oTextSaver;
    if (oTextSaver.WriteHeader(oText))
        oTextSaver.Process(&a_rObject, "Object");
    oCMemoryBinaryStream oBinary;
    oCBinarySaver oBinarySaver;
    if (oBinarySaver.WriteHeader(oBinary))
        oBinarySaver.Process(&a_rObject, "Object");
}

void EntityFuzzUseValue(oCEntityValueUnion& a_rValue)
{
    oCString sText;
    a_rValue.ToString(sText);
    a_rValue.GetText();
    oCEntityValueUnion oCopy(a_rValue);
    for (std::uint32_t u = 0; u < oCEntityValueUnion::TypeCount; ++u)
    {
        oCEntityValueUnion oListener;
        oListener.SetTag(oCEntityValueUnion::oEType(u));
        oListener.UpdateFrom(a_rValue);
        oListener.UpdateFrom(a_rValue);
    }
    oCopy.ReleaseRefs();
    EntityFuzzSave(a_rValue);
}

void EntityFuzzFold(oIEntityModifier& a_rModifier, bool a_bFloat)
{
    oCEntityModifiersHolder oHolder;
    oHolder.AddPermanentModifier(&a_rModifier);
    oHolder.AddTemporaryModifier(&a_rModifier, 0.0f);
    if (a_bFloat)
    {
        oCEntityModifierFloatAddComputer oAdd;
        oCEntityModifierFloatMulComputer oMul;
        oCEntityModifierFloatMinComputer oMin;
        oCEntityModifierFloatMaxComputer oMax;
        oCEntityModifierSliceCountComputer oSlices;
        oSlices.m_fAmount = static_cast<oCEntityFloatModifier&>(a_rModifier).m_fValue * 3.0f;
        for (oIEntityModifierComputer* p : {static_cast<oIEntityModifierComputer*>(&oAdd),
                                            static_cast<oIEntityModifierComputer*>(&oMul),
                                            static_cast<oIEntityModifierComputer*>(&oMin),
                                            static_cast<oIEntityModifierComputer*>(&oMax),
                                            static_cast<oIEntityModifierComputer*>(&oSlices)})
            oHolder.ComputeModifiers(*p);
    }
    else
    {
        oCEntityModifierVec3AddComputer oAdd;
        oHolder.ComputeModifiers(oAdd);
    }
    oHolder._TempModUpdate(oSTime{0.02f, 0.02f});
    EntityFuzzSave(a_rModifier);
}
void EntityFuzzUseTemplate(oCEntitySettings& a_rSettings)
{
    oCString sLabel;
    a_rSettings.AppendLabel(sLabel);
    a_rSettings.GetFlattened();
    a_rSettings.GetWithPersistentData();
    a_rSettings.Register();
    a_rSettings.LateRegister();
    oSCheckReport oReport;
    a_rSettings.CheckData(0, oReport);
    a_rSettings.Unregister();
    EntityFuzzSave(a_rSettings);
}
// A template holding a copy of the settings and a second component named
// "Other", spawned in a context: the components resolve their pickers, the
// copy is switched and the phases run.
void EntityFuzzSpawn(const oIEntityCpntSettings& a_rSettings, const oCEntityCpntPicker* a_pPicker)
{
    oCEntitySettings oTemplate;
    oIEntityCpntSettings* pCopy = oTemplate.AddCpntSettingsCopy(a_rSettings);
    oIEntityCpntSettings* pOther = oTemplate.CreateCpntSettings(oCEntityFuzzCpntSettings::GetStaticMetaClass());
    if (pOther != nullptr)
        pOther->SetUniqueName(oCString("Other"));
    // Constants of every type, named "Value0" to "Value8", for pickers to
    // follow.
    for (std::uint32_t u = 0; u < oCEntityValueUnion::TypeCount; ++u)
        if (auto* pValue = static_cast<oCEntityCpntConstantValueSettings*>(
                oTemplate.CreateCpntSettings(oCEntityCpntConstantValueSettings::GetStaticMetaClass())))
        {
            pValue->m_oValue.SetTag(oCEntityValueUnion::oEType(u));
            pValue->SetUniqueName(oCString(oSStringRef("Value0")));
        }
    oTemplate.Register();
    oTemplate.LateRegister();
    if (pCopy != nullptr)
    {
        oTemplate.HasNameConflictDeep(*pCopy);
        oCTVector<oIEntityCpntSettings*> vpConflicts;
        oTemplate.CollectNameConflicts(*pCopy, vpConflicts);
    }
    {
        oCEntitySceneContext oContext;
        oCEntity oEntity(&oTemplate);
        oEntity.m_pSceneContext = &oContext;
        oEntity.Spawn(nullptr);
        if (a_pPicker != nullptr)
            a_pPicker->Resolve(&oEntity);
        for (oIEntityCpnt* p : oCTVector<oIEntityCpnt*>(oEntity.GetCpnts()))
        {
            p->RequestActivate();
            if (!oContext.m_oLastScheduler.Run(oSTime{0.02f, 0.02f}))
                __builtin_trap();
            if (!oContext.RunDeferredCalls())
                __builtin_trap();
            p->RequestDeactivate();
        }
        // Three frames with every component active, the constants sent again.
        for (int iFrame = 0; iFrame < 3; ++iFrame)
        {
            for (oIEntityCpnt* p : oCTVector<oIEntityCpnt*>(oEntity.GetCpnts()))
                p->RequestActivate();
            if (!oContext.m_oLastScheduler.Run(oSTime{0.02f, 0.02f}))
                __builtin_trap();
            if (!oContext.RunDeferredCalls())
                __builtin_trap();
            for (oIEntityCpnt* p : oCTVector<oIEntityCpnt*>(oEntity.GetCpnts()))
                p->RequestDeactivate();
            if (!oContext.RunDeferredCalls())
                __builtin_trap();
        }
        oEntity.FindCpnt(nullptr, a_rSettings.GetNameId(), true);
        oEntity.Despawn();
    }
    oSCheckReport oReport;
    oTemplate.CheckData(0, oReport);
    oTemplate.Unregister();
}

void EntityFuzzUseSettings(oIEntityCpntSettings& a_rSettings)
{
    oCString sText;
    a_rSettings.GetDisplayName(sText);
    a_rSettings.GetFullName(sText, true);
    oSCheckReport oReport;
    a_rSettings.CollectEditionNotes(0, oReport, nullptr);
    oCEntityCpntPersistentData* pData = a_rSettings.CreatePersistentData();
    if (pData != nullptr)
    {
        a_rSettings.FillPersistentData(*pData);
        oDestroySerializable(pData);
    }
    EntityFuzzSpawn(a_rSettings, nullptr);
    // Unique naming from the loaded name (which may be longer than allowed).
    a_rSettings.SetUniqueName(a_rSettings.GetName());
    EntityFuzzSave(a_rSettings);
}
// A listener of the picker on an entity with a constant of every type
// ("Value0" to "Value8"); the constants are activated, then pushed a value.
void EntityFuzzBindPicker(const oCEntityCpntValuePicker& a_rPicker)
{
    oCEntitySettings oTemplate;
    for (std::uint32_t u = 0; u < oCEntityValueUnion::TypeCount; ++u)
        if (auto* pValue = static_cast<oCEntityCpntConstantValueSettings*>(
                oTemplate.CreateCpntSettings(oCEntityCpntConstantValueSettings::GetStaticMetaClass())))
        {
            pValue->m_oValue.SetTag(oCEntityValueUnion::oEType(u));
            pValue->SetUniqueName(oCString(oSStringRef("Value0")));
        }
    oTemplate.Register();
    {
        oCEntitySceneContext oContext;
        oCEntity oEntity(&oTemplate);
        oEntity.m_pSceneContext = &oContext;
        oEntity.Spawn(nullptr);
        int iHeard = 0;
        oCEntityCpntValueListener oListener;
        oListener.BindWithHandler(&oEntity, &iHeard, [](void* a_p, const oCEntityValueUnion&) { ++*static_cast<int*>(a_p); },
                                  a_rPicker);
        for (oIEntityCpnt* p : oCTVector<oIEntityCpnt*>(oEntity.GetCpnts()))
        {
            p->RequestActivate();
            if (!static_cast<oCEntityCpntConstantValue*>(p)->PushValue(a_rPicker.m_oDefaultValue))
                break; // a receiver destroyed the component
        }
        oListener.Unbind();
        oEntity.Despawn();
    }
    oTemplate.Unregister();
}

void EntityFuzzSteer(oCSteeringAngleSettings& a_rSettings)
{
    const oCSteeringAngleSettings oCopy(a_rSettings);
    oCSteeringAngle oAngle(&oCopy);
    const float afTargets[] = {3.0f, -3.0f, 0.1f, 1e30f, -1e30f};
    const float afDeltas[] = {1.0f / 60.0f, 0.5f, 1e6f};
    for (float fTarget : afTargets)
        for (float fDelta : afDeltas)
        {
            oAngle.Reset(fTarget * -0.5f);
            oAngle.SetTarget(fTarget);
            for (int i = 0; i < 4; ++i)
                oAngle.Update(fDelta);
            for (float fInput : {1.0f, -1.0f, 50.0f})
                oAngle.UpdateFromInput(fInput, fDelta);
        }
    oHeadingToQuaternion(oAngle.GetHeading());
    EntityFuzzSave(a_rSettings);
}

void EntityFuzzUseCombiner(oCCombinerCpntTestSettings& a_rSettings)
{
    a_rSettings.Attach(nullptr);
    oCCombinerCpntTestSettings oCopy(a_rSettings);
    oCopy.ResetDefaults(nullptr);
    oCEntityCpntTesterSettings oTester;
    oTester.m_oTest = a_rSettings;
    oTester.m_bAutoDeactivate = false;
    EntityFuzzSpawn(oTester, nullptr);
    a_rSettings.Detach();
    EntityFuzzSave(a_rSettings);
}
} // namespace

// The meta classes exist before the first input, as in the engine.
namespace
{
const oCEntityCpntPersistentDataList* EntityFuzzFilterRecords(void* a_pList)
{
    return static_cast<const oCEntityCpntPersistentDataList*>(a_pList);
}

// An entity of a template whose filter has an item per record (the
// record's item under its group, naming "Other") and a stale one, spawned
// with the records as its saved state and switched through one frame.
void EntityFuzzUseFilterData(oCEntityCpntFilterPersistentData& a_rData)
{
    oCEntitySettings oTemplate;
    auto* pFilter = static_cast<oCEntityCpntFilterSettings*>(
        oTemplate.CreateCpntSettings(oCEntityCpntFilterSettings::GetStaticMetaClass()));
    if (pFilter == nullptr)
        return;
    pFilter->SetName(a_rData.m_oName.GetNameString());
    oCEntityCpntPicker oOther;
    oOther.SetSelectionText(oCString("Other"));
    // Bounded by the records the file held.
    for (const oCEntityCpntFilterGroupPersistentData* p : a_rData.m_vpGroupData)
        if (oCEntityCpntFilterSettingsItem* pItem = pFilter->AddItem(p->m_sGroup, p->m_sItem))
            pItem->m_voCpnts.Add(oOther);
    if (oCEntityCpntFilterSettingsItem* pItem = pFilter->AddItem(oCString("G"), oCString("Stale")))
        pItem->m_voCpnts.Add(oOther);
    if (oIEntityCpntSettings* p = oTemplate.CreateCpntSettings(oCEntityFuzzCpntSettings::GetStaticMetaClass()))
        p->SetUniqueName(oCString("Other"));
    oTemplate.Register();
    {
        oCEntityCpntPersistentDataList vpRecords;
        vpRecords.Add(&a_rData);
        oCEntitySpawnData oData;
        oData.m_pPersistentDataSource = &vpRecords;
        oData.m_pfnPersistentData = &EntityFuzzFilterRecords;
        oCEntitySceneContext oContext;
        oCEntity oEntity(&oTemplate);
        oEntity.m_pSceneContext = &oContext;
        oEntity.Spawn(&oData);
        for (oIEntityCpnt* p : oCTVector<oIEntityCpnt*>(oEntity.GetCpnts()))
            p->RequestActivate();
        if (!oContext.RunDeferredCalls())
            __builtin_trap();
        oEntity.Despawn();
    }
    oTemplate.Unregister();
}

template <class T> void EntityFuzzUseKind(bool a_bBinary, const uint8_t* a_pFile, size_t a_uFile)
{
    T oSettings;
    if (oFuzzLoadObject(a_bBinary, a_pFile, a_uFile, oSettings))
        EntityFuzzUseSettings(oSettings);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The resource libraries as the program has them once it started: a
    // reference read resolves through its class's library.
    oSResourceManager::Get().Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    const bool bBinary = (a_pData[0] & 0x80) != 0;
    const uint8_t* pFile = a_pData + 1;
    const size_t uFile = a_uSize - 1;
    const unsigned uSelector = a_pData[0] & 0x7F;
    switch (uSelector >= 11 && uSelector <= 24 ? uSelector : uSelector % 11)
    {
    case 0:
    {
        oCEntityValueUnion oValue;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oValue))
            EntityFuzzUseValue(oValue);
        break;
    }
    case 1:
    {
        oCEntityFloatModifier oModifier;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oModifier))
            EntityFuzzFold(oModifier, true);
        break;
    }
    case 2:
    {
        oCEntityVec3Modifier oModifier;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oModifier))
            EntityFuzzFold(oModifier, false);
        break;
    }
    case 3:
    {
        oCEntityCpntValuePicker oPicker;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oPicker))
        {
            oCEntityCpntValuePicker oCopy(oPicker);
            oCopy.CopyFrom(oPicker);
            oCopy.ResolveRefs();
            EntityFuzzBindPicker(oPicker);
            oCopy.ReleaseRefs();
            EntityFuzzUseValue(oPicker.m_oDefaultValue);
            EntityFuzzSave(oPicker);
        }
        break;
    }
    case 4:
    {
        oCEntitySpawnData oData;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oData))
            EntityFuzzSave(oData);
        break;
    }
    case 5:
    {
        oCEntitySettings oSettings;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            EntityFuzzUseTemplate(oSettings);
        break;
    }
    case 6:
    {
        oCEntitySettingsGoPtr oPointer;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oPointer))
        {
            oCString sLabel;
            oPointer.AppendLabel(sLabel);
            oPointer.Resolve();
            oSCheckReport oReport;
            oPointer.CheckData(0, oReport, oSStringRef("Model"), nullptr);
            EntityFuzzSave(oPointer);
        }
        break;
    }
    case 7:
    {
        oCEntitySettingsGo oGo;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oGo))
        {
            EntityFuzzUseTemplate(oGo.GetSettings());
            EntityFuzzSave(oGo);
        }
        break;
    }
    case 8:
    {
        oCEntityCpntPersistentData oData;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oData))
        {
            oCString sName;
            oData.GetDisplayName(sName);
            oCEntityCpntPersistentData oCopy(oData);
            oCopy.Sc_ToggleActivation();
            oData.CopyFrom(oCopy);
            oData.IsSameRecord(oCopy);
            EntityFuzzSave(oData);
        }
        break;
    }
    case 9:
    {
        oCEntityFuzzCpntSettings oSettings;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            EntityFuzzUseSettings(oSettings);
        break;
    }
    case 10:
    {
        oCEntityCpntPicker oPicker(nullptr, nullptr, (a_pData[0] & 0x40) != 0);
        if (oFuzzLoadObject(bBinary, pFile, uFile, oPicker))
        {
            oCEntityFuzzCpntSettings oSettings;
            oSettings.SetName(oPicker.GetEffectiveName().GetNameString());
            EntityFuzzSpawn(oSettings, &oPicker);
            EntityFuzzSave(oPicker);
        }
        break;
    }
    case 11:
    {
        oCEntityCpntConstantValueSettings oSettings;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            EntityFuzzUseSettings(oSettings);
        break;
    }
    case 12:
    {
        oCEntityCpntTesterSettings oSettings;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            EntityFuzzUseSettings(oSettings);
        break;
    }
    case 13:
    {
        oCCombinerCpntTestSettings oSettings;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            EntityFuzzUseCombiner(oSettings);
        break;
    }
    case 14:
    {
        oCSteeringAngleSettings oSettings;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            EntityFuzzSteer(oSettings);
        break;
    }
    case 15:
    {
        oCEntityCpntFilterPersistentData oData;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oData))
        {
            oCEntityCpntFilterPersistentData oCopy;
            oCopy.CopyFrom(oData);
            EntityFuzzUseFilterData(oCopy);
            EntityFuzzSave(oData);
        }
        break;
    }
    case 16: EntityFuzzUseKind<oCEntityCpntSelectorSettings>(bBinary, pFile, uFile); break;
    case 17: EntityFuzzUseKind<oCEntityCpntSwitchSelectorSettings>(bBinary, pFile, uFile); break;
    case 18: EntityFuzzUseKind<oCEntityCpntValueSelectorSettings>(bBinary, pFile, uFile); break;
    case 19: EntityFuzzUseKind<oCEntityCpntValueSwitchSelectorSettings>(bBinary, pFile, uFile); break;
    case 20: EntityFuzzUseKind<oCEntityCpntSequenceSettings>(bBinary, pFile, uFile); break;
    case 21: EntityFuzzUseKind<oCEntityCpntStateSettings>(bBinary, pFile, uFile); break;
    case 22: EntityFuzzUseKind<oCEntityCpntStateMachineSettings>(bBinary, pFile, uFile); break;
    case 23: EntityFuzzUseKind<oCEntityCpntTimerSettings>(bBinary, pFile, uFile); break;
    case 24: EntityFuzzUseKind<oCEntityCpntFilterSettings>(bBinary, pFile, uFile); break;
    }
    return 0;
}
