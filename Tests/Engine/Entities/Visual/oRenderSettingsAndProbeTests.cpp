/*
 * Tests two components: one puts the records of a linked render-settings object on the main view's
 * settings stack with a picked weight, the other is a reflection probe that leaves that stack
 * alone. oSRenderEntity supplies the entity, scene and main view, and its template answers pointer
 * lookups with a single fog object, so "level:Fog" links without a loaded level. Runtime checks
 * add settings, fill them in, spawn, fetch the component by name and activate it, then compare its
 * user entry with the stack. Storage checks save the settings, edit the text or bytes into older
 * or shortened forms and read them back.
 */
#include "Engine/Entities/oEntityCpntComputeTestKit.h"
#include "Engine/Entities/oEntityFlowTestKit.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Entities/Visual/oCEntityCpntReflectionProbe.h"
#include "Engine/Entities/Visual/oCEntityCpntRenderSettings.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Engine/Render/Pipeline/oRenderSettingsRecords.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace oEntityComputeKit;

namespace oRenderSettingsCpntTest
{
// A template whose pointers find one render-settings object (a depth fog
// record of start 40, priority 7) by its name "Fog" in any scope.
class oCFogTemplateGo : public oCEntitySettingsGo
{
public:
    oCFogTemplateGo()
    {
        SetName(oCString("Template"));
        m_pFog = oTCreateSerializable<oCRenderSettingsGo>();
        m_pFog->SetName(oCString("Fog"));
        auto* pRecord = oTCreateSerializable<oCDepthFogSettings>();
        pRecord->m_oValues.m_fFirst = 40.0f;
        m_pFog->AddSettings(pRecord);
        // The tests find this number again on the component's user entry, which shows that the
        // priority comes from the linked object.
        m_pFog->m_iPriority = 7;
    }
    ~oCFogTemplateGo() override { oDestroySerializable(m_pFog); }
    // Compares the name alone and leaves the second argument unused. "Fog" gives m_pFog and
    // another name, such as "Missing", gives null, which the unresolved path case relies on. The
    // template keeps ownership of the object it returns.
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef&) override
    {
        return a_rName == oSStringRef("Fog") ? m_pFog : nullptr;
    }
    // Created in the constructor and destroyed with the template, so a link to it holds only as
    // long as the template lives.
    oCRenderSettingsGo* m_pFog = nullptr;
};

// The template's entity in a scene, with a main view published as the
// engine does; everything goes at the end.
struct oSRenderEntity
{
    oSRenderEntity()
    {
        // The view is published before the scene starts, so its stack is already there when a
        // component activates.
        oCreateGfxViewRef(m_pView);
        oSetMainRenderView(m_pView);
        m_oGo.GetSettings().SetOwner(&m_oGo);
        m_oContext.SetRootNode(&m_oRoot);
        m_oScene.AddContext(&m_oContext);
        m_oContext.OnSceneStarting();
    }
    ~oSRenderEntity()
    {
        // Teardown runs against the order of the constructor: the scene stops while the view and
        // its stack still exist, and the view is unpublished before its reference is released.
        m_oContext.OnSceneStopping();
        m_oContext.OnSceneStopped();
        m_oScene.RemoveContext(&m_oContext);
        // Registration happens in Spawn, and some cases only inspect settings and never spawn, so
        // there may be nothing to unregister.
        if (m_oGo.IsRegistered())
            m_oGo.GameUnregister();
        oSetMainRenderView(nullptr);
        oCRefCountObject::ReleaseAndClear(&m_pView);
    }
    // Creates settings from the meta class of T and gives them the name that Named looks up later,
    // so names within one entity should differ.
    template <class T> T* Add(const char* a_pName)
    {
        T* p = oEntityTestKit::Added<T>(m_oGo.GetSettings().CreateCpntSettings(T::GetStaticMetaClass()));
        if (p != nullptr)
            p->SetUniqueName(oCString(a_pName));
        return p;
    }
    // Registers the template object before creating the entity from its settings. m_pEntity is set
    // here and nowhere else, so Named must not be called earlier.
    oCEntity& Spawn()
    {
        m_oGo.GameRegister();
        m_oGo.OnPostGameRegister();
        oCEntitySpawnData oData;
        m_pEntity = m_oContext.CreateEntity(&m_oGo.GetSettings());
        m_oContext.GetDefaultSpawner().AttachSpawned(m_pEntity, &oData);
        return *m_pEntity;
    }
    // Finds a component by the hash of its name. The cast is unchecked, so T has to match the
    // settings added under that name; without T the result is the base class, which is enough to
    // reach outputs.
    template <class T = oIEntityCpnt> T* Named(const char* a_pName) const
    {
        return static_cast<T*>(m_pEntity->FindCpntByName(oCHashId(oSStringRef(a_pName)).GetHash()));
    }
    oCRenderPipelineSettingsStack& Stack() { return m_pView->GetPipeline()->GetSettingsStack(); }
    // Evaluates the stack first, so the answer reflects the weights as they are now, then returns
    // the start of the first fog record among the blended ones. The evaluation also clears the
    // stack's dirty flag, which the weight test depends on. -1 means that no fog record was found.
    float BlendedFogStart()
    {
        m_pView->GetPipeline()->EvaluateSettings();
        for (oIRenderPipelineSettings* pRecord : Stack().GetBlendedRecords())
            if (auto* pFog = dynamic_cast<oCDepthFogSettings*>(pRecord))
                return pFog->GetStartDistance();
        return -1.0f;
    }

    oCGfxView* m_pView = nullptr;
    oCFogTemplateGo m_oGo;
    oCBasic3dGraphNode m_oRoot;
    oIGameScene m_oScene;
    oCEntitySceneContext m_oContext;
    oCEntity* m_pEntity = nullptr;
};

oCEntityValueUnion FloatValue(float a_f)
{
    oCEntityValueUnion o;
    o.SetFloat(a_f);
    return o;
}
} // namespace oRenderSettingsCpntTest

using namespace oRenderSettingsCpntTest;

// The picked weight, clamped to [0, 1] and inverted on demand, weighs the
// object's records on the main view's stack while the component is active,
// with the object's priority; a change of the picked value applies at
// once; activating again lists it once; deactivation takes it out.
TEST(oCEntityCpntRenderSettings, ContributesTheLinkedObjectByClampedOrInvertedWeight)
{
    // 0.25 inverted gives 1 - 0.25 = 0.75, and 1.7 inverted gives 0 because it counts as 1. NaN
    // has to come out as 0: it compares false with both bounds, so a clamp made of plain
    // comparisons can let it through.
    struct oSCase
    {
        float m_fPicked;
        bool m_bInvert;
        float m_fWeight;
    } const aCases[] = {
        {1.7f, false, 1.0f},  {-0.2f, false, 0.0f}, {0.25f, true, 0.75f}, {0.4f, false, 0.4f},
        {1.7f, true, 0.0f},   {std::numeric_limits<float>::quiet_NaN(), false, 0.0f},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_fPicked);
        // Each case gets its own view, so the user counts below start from an empty stack.
        oSRenderEntity o;
        auto* pSettings = o.Add<oCEntityCpntRenderSettingsSettings>("Render");
        // Settings left as created contribute in full.
        EXPECT_EQ(pSettings->m_oWeightPicker.m_oDefaultValue.AsFloat(), 1.0f);
        pSettings->m_oWeightPicker.m_oDefaultValue.SetFloat(r.m_fPicked);
        pSettings->m_bInvertWeight = r.m_bInvert;
        pSettings->m_oRenderSettings.SetPath(oSStringRef("level:Fog"));
        o.Spawn();
        // The link leads to the template's own object, not to a copy of it.
        EXPECT_EQ(pSettings->m_oRenderSettings.Get(), o.m_oGo.m_pFog);
        EXPECT_TRUE(pSettings->IsResolved());
        auto* pCpnt = o.Named<oCEntityCpntRenderSettings>("Render");
        ASSERT_NE(pCpnt, nullptr);
        // Spawning alone applies no weight and joins no stack, whatever value was picked.
        EXPECT_EQ(pCpnt->GetUser().m_fWeight, 0.0f);
        EXPECT_EQ(pCpnt->GetUser().GetStack(), nullptr);
        pCpnt->RequestActivate();
        pCpnt->RequestActivate();
        EXPECT_EQ(pCpnt->GetUser().GetStack(), &o.Stack());
        EXPECT_EQ(o.Stack().GetUsers().Count(), 1u);
        EXPECT_FLOAT_EQ(pCpnt->GetUser().m_fWeight, r.m_fWeight);
        EXPECT_EQ(pCpnt->GetUser().m_iPriority, 7);
        // The component is the owner of its own user entry; the cast names the base class whose
        // pointer the entry stores.
        EXPECT_EQ(pCpnt->GetUser().m_pOwner, static_cast<oIRenderPipelineSettingsOwner*>(pCpnt));
        EXPECT_EQ(pCpnt->GetSettingsList().Count(), 1u);
        pCpnt->RequestDeactivate();
        // Both ends of the link are cleared: the user no longer knows the stack, and the stack no
        // longer lists the user.
        EXPECT_EQ(pCpnt->GetUser().GetStack(), nullptr);
        EXPECT_EQ(o.Stack().GetUsers().Count(), 0u);
    }
}

TEST(oCEntityCpntRenderSettings, FollowsThePickedWeightWhileActiveAndBlendsTheRecords)
{
    oSRenderEntity o;
    // The constant starts at 0 and the picker's own default is 0.5, so the 0.8 seen later can only
    // come from the published output.
    o.Add<oCEntityCpntConstantValueSettings>("Weight")->m_oValue = FloatValue(0.0f);
    auto* pSettings = o.Add<oCEntityCpntRenderSettingsSettings>("Render");
    pSettings->m_oWeightPicker = oEntityFlowTestKit::ValuePicker("Weight", oEntityFlowTestKit::FloatOutput,
                                                                 FloatValue(0.5f));
    pSettings->m_oRenderSettings.SetPath(oSStringRef("level:Fog"));
    o.Spawn();
    auto* pCpnt = o.Named<oCEntityCpntRenderSettings>("Render");
    oCEntityCpntOutput* pWeight = o.Named("Weight")->GetOutput(oEntityFlowTestKit::FloatOutput);
    ASSERT_NE(pWeight, nullptr);
    // Inactive: the weight is followed, not applied.
    EXPECT_TRUE(pWeight->PublishFloat(0.8f));
    EXPECT_EQ(pCpnt->GetUser().m_fWeight, 0.0f);
    pCpnt->RequestActivate();
    EXPECT_FLOAT_EQ(pCpnt->GetUser().m_fWeight, 0.8f);
    // With one user at weight 0.8 the remainder comes from the default record: 0.8 * 40 = 32, plus
    // a fifth of DefaultStart.
    EXPECT_FLOAT_EQ(o.BlendedFogStart(), 0.8f * 40.0f + 0.2f * oCDepthFogSettings::DefaultStart);
    EXPECT_TRUE(pWeight->PublishFloat(1.0f));
    EXPECT_FLOAT_EQ(pCpnt->GetUser().m_fWeight, 1.0f);
    EXPECT_TRUE(o.Stack().IsDirty());
    // Keep this call between the two publishes. It evaluates the stack and so clears the dirty
    // flag, which lets the next check see the effect of publishing 3 alone.
    EXPECT_FLOAT_EQ(o.BlendedFogStart(), 40.0f);
    EXPECT_TRUE(pWeight->PublishFloat(3.0f));
    EXPECT_FALSE(o.Stack().IsDirty()) << "a clamped weight that stays 1 changes nothing";
    pCpnt->RequestDeactivate();
    EXPECT_TRUE(pWeight->PublishFloat(0.1f));
    // Off the stack the user keeps the weight it last applied, 1, and does not take up the 0.1.
    // The blend falls back to the default because no user is listed, not because of a weight.
    EXPECT_FLOAT_EQ(pCpnt->GetUser().m_fWeight, 1.0f);
    EXPECT_FLOAT_EQ(o.BlendedFogStart(), oCDepthFogSettings::DefaultStart);
    // Active when the entity goes: despawning takes the user off the stack.
    pCpnt->RequestActivate();
    EXPECT_EQ(o.Stack().GetUsers().Count(), 1u);
    o.m_pEntity->Despawn();
    EXPECT_EQ(o.Stack().GetUsers().Count(), 0u);
}

// The path decides the resolved answer and the notes: a path that finds
// nothing is unresolved and contributes nothing (the weight is still
// tracked); an empty path or one ending with ":" counts as resolved.
TEST(oCEntityCpntRenderSettings, UnresolvedPathsContributeNothing)
{
    struct oSCase
    {
        const char* m_pPath;
        bool m_bResolved;
    } const aCases[] = {{"level:Missing", false}, {"level:", true}, {"", true}};
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pPath);
        oSRenderEntity o;
        auto* pSettings = o.Add<oCEntityCpntRenderSettingsSettings>("Render");
        pSettings->m_oWeightPicker.m_oDefaultValue.SetFloat(0.6f);
        pSettings->m_oRenderSettings.SetPath(oSStringRef(r.m_pPath));
        // Asked before any entity is spawned: the resolved state and the notes below come from the
        // settings alone.
        EXPECT_EQ(pSettings->IsResolved(), r.m_bResolved);
        oSCheckReport oReport;
        pSettings->CollectEditionNotes(0, oReport, nullptr);
        // The two notes are searched for separately. The "is not resolved!" note may appear for
        // "level:Missing" alone, while the pointer note has to appear for all three paths, since
        // none of them links an object.
        bool bUnresolvedNote = false, bPointerNote = false;
        for (const oSCheckReport::oSEntry* p : oReport.GetEntries())
        {
            const std::string sText(p->m_sText.GetText(), p->m_sText.Length());
            bUnresolvedNote = bUnresolvedNote || sText.find("is not resolved!") != std::string::npos;
            // Comparing with 0 asks for the text at the very start of the note, not just somewhere
            // in it.
            bPointerNote = bPointerNote || sText.find("Render Settings: Pointer") == 0;
        }
        EXPECT_EQ(bUnresolvedNote, !r.m_bResolved);
        EXPECT_TRUE(bPointerNote) << "empty or not found";
        // "level:Missing" ends here; the runtime half runs for the two paths that count as
        // resolved yet link no object.
        if (!r.m_bResolved)
            continue;
        o.Spawn();
        auto* pCpnt = o.Named<oCEntityCpntRenderSettings>("Render");
        ASSERT_NE(pCpnt, nullptr);
        pCpnt->RequestActivate();
        EXPECT_EQ(pCpnt->GetUser().GetStack(), nullptr);
        // Activation applies the weight even with no object linked, while the user joins no stack
        // and the settings list stays empty.
        EXPECT_FLOAT_EQ(pCpnt->GetUser().m_fWeight, 0.6f);
        EXPECT_EQ(pCpnt->GetSettingsList().Count(), 0u);
        pCpnt->RequestDeactivate();
    }
    // Clearing the owner unlinks the object.
    oSRenderEntity o;
    auto* pSettings = o.Add<oCEntityCpntRenderSettingsSettings>("Render");
    pSettings->m_oRenderSettings.SetPath(oSStringRef("level:Fog"));
    // Nothing is spawned here, so the owner is set by hand, which is enough to link the object.
    pSettings->SetOwner(&o.m_oGo.GetSettings());
    EXPECT_EQ(pSettings->m_oRenderSettings.Get(), o.m_oGo.m_pFog);
    pSettings->ClearOwner(&o.m_oGo.GetSettings());
    EXPECT_EQ(pSettings->m_oRenderSettings.Get(), nullptr);
    // Unlike the empty path above, this one names an object, so losing the link makes it
    // unresolved.
    EXPECT_FALSE(pSettings->IsResolved());
}

namespace
{
// Writes one stored form as two files, text and binary, each led by a selector byte. Without the
// environment variable it does nothing, so a plain test run leaves no files behind. The folder has
// to exist already, as the streams do not create it.
void WriteSettingsSeed(const char* a_pName, char a_cSelector, const std::string& a_rsText, oISerializable& a_rObject)
{
    const char* pSeeds = std::getenv("KORVEL_PAD_SEEDS");
    if (pSeeds == nullptr)
        return;
    std::ofstream oText(std::string(pSeeds) + "/" + a_pName + "-text", std::ios::binary);
    oText.put(a_cSelector);
    oText << a_rsText;
    const std::vector<uint8_t> vBinary = oTextAsBinary(a_rsText, &a_rObject);
    std::ofstream oBinary(std::string(pSeeds) + "/" + a_pName + "-binary", std::ios::binary);
    // The top bit marks the binary form, so selector 0x02 becomes 0x82 and 0x03 becomes 0x83.
    // Selectors therefore have to stay below 0x80.
    oBinary.put(char(a_cSelector | 0x80));
    oBinary.write(reinterpret_cast<const char*>(vBinary.data()), std::streamsize(vBinary.size()));
}
} // namespace

// Stored forms: the render settings (weight picker, switch, pointer) and
// the reflection probe in both versions (a 1.0 file holds two dropped
// integers and no size, which stays 512). KORVEL_PAD_SEEDS names a folder
// for the fuzzer's seeds.
TEST(oCEntityCpntReflectionProbeSettings, ReadsBothVersionsAndDoesNothingWhenActive)
{
    using namespace oEntityFlowTestKit;
    {
        oCEntityCpntRenderSettingsSettings oSaved;
        oCString sLabel;
        oSaved.GetClassLabel(sLabel);
        EXPECT_STREQ(sLabel.GetText(), "Render Settings");
        oSaved.m_oWeightPicker.m_oDefaultValue.SetFloat(0.3f);
        oSaved.m_bInvertWeight = true;
        oSaved.m_oRenderSettings.SetPath(oSStringRef("level:Fog"));
        const std::string sText = SaveText(oSaved);
        oCEntityCpntRenderSettingsSettings oBack;
        ASSERT_TRUE(oLoadTextBothForms(sText, &oBack)) << sText;
        EXPECT_EQ(SaveText(oBack), sText);
        EXPECT_TRUE(oBack.m_bInvertWeight);
        EXPECT_STREQ(oBack.m_oRenderSettings.GetPath().GetText(), "level:Fog");
        std::string sHead;
        const std::vector<std::string> vs = StoredFields(sText, sHead);
        // The pointer stores its version and its path.
        EXPECT_EQ(vs.size(), StoredBaseFields + 4);
        // Leaves out the last of the four own fields, the pointer's path, and closes the object
        // properly, so the read has to fail on the missing field and not on a missing brace.
        oCEntityCpntRenderSettingsSettings oCut;
        EXPECT_FALSE(LoadText(sHead + StoredJoin(vs, 0, StoredBaseFields + 3) + "}\n", oCut));
        WriteSettingsSeed("render-settings-1.0", char(0x02), sText, oBack);
    }
    oCEntityCpntReflectionProbeSettings oSaved;
    oCString sLabel;
    oSaved.GetClassLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "Reflection probe");
    EXPECT_EQ(oSaved.m_uSize, 512u);
    EXPECT_EQ(oSaved.m_fNear, 0.1f);
    EXPECT_EQ(oSaved.m_fFar, 500.0f);
    oSaved.m_sFolder = oCString("Probes");
    oSaved.m_sName = oCString("Hall");
    // Differs from the default of 512, so a size that was read can be told from one that was never
    // stored.
    oSaved.m_uSize = 256;
    oSaved.m_fNear = 0.5f;
    oSaved.m_fFar = 80.0f;
    const std::string sText = SaveText(oSaved);
    oCEntityCpntReflectionProbeSettings oBack;
    ASSERT_TRUE(oLoadTextBothForms(sText, &oBack)) << sText;
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_EQ(oBack.m_uSize, 256u);
    EXPECT_STREQ(oBack.m_sName.GetText(), "Hall");
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    const std::size_t B = StoredBaseFields;
    // The own fields follow the base fields: folder at B, name at B + 1, size at B + 2, near at B
    // + 3 and far at B + 4. The old forms below index up to B + 4, so a wrong count has to stop
    // the test here.
    ASSERT_EQ(vs.size(), B + 5);
    WriteSettingsSeed("reflection-probe-1.1", char(0x03), sText, oBack);
    // 1.0: folder, name, two dropped integers, near, far.
    const std::string sOld = StoredWithVersion(sHead, oCEntityCpntReflectionProbeSettings::ClassId, 1, 0) +
                             StoredJoin(vs, 0, B + 2) + "u|(null)=9\nu|(null)=11\n" + vs[B + 3] + vs[B + 4] + "}\n";
    oCEntityCpntReflectionProbeSettings oOld;
    ASSERT_TRUE(oLoadTextBothForms(sOld, &oOld)) << sOld;
    // The saved object had 256 and the old text holds 9 and 11 in its place, so 512 can only be
    // the default: neither integer was taken for the size.
    EXPECT_EQ(oOld.m_uSize, 512u);
    EXPECT_STREQ(oOld.m_sFolder.GetText(), "Probes");
    EXPECT_EQ(oOld.m_fNear, 0.5f);
    EXPECT_EQ(oOld.m_fFar, 80.0f);
    WriteSettingsSeed("reflection-probe-1.0", char(0x03), sOld, oOld);
    // The same 1.0 form made from the binary saver's file: the class entry
    // says 1.0, two integers stand where the size was.
    {
        std::vector<uint8_t> v = oSaveBinary(&oSaved);
        // Swaps the first run of bytes equal to a_rOld for a_rNew. The place is kept as an offset
        // because erase invalidates the iterator. The ASSERT leaves only the lambda, so a pattern
        // that is not found records a failure and the test goes on.
        const auto Replace = [&v](const oCBinaryFileBuilder& a_rOld, const oCBinaryFileBuilder& a_rNew) {
            const auto it = std::search(v.begin(), v.end(), a_rOld.Bytes().begin(), a_rOld.Bytes().end());
            ASSERT_NE(it, v.end());
            const std::ptrdiff_t iAt = it - v.begin();
            v.erase(it, it + std::ptrdiff_t(a_rOld.Bytes().size()));
            v.insert(v.begin() + iAt, a_rNew.Bytes().begin(), a_rNew.Bytes().end());
        };
        oCBinaryFileBuilder oEntry, oOldEntry, oSize, oDropped;
        // The two words after the class id are the major and minor version, so 1, 1 becomes 1, 0
        // in the next entry.
        oEntry.String("oCEntityCpntReflectionProbeSettings").Word(oCEntityCpntReflectionProbeSettings::ClassId).Word(1).Word(1);
        oOldEntry.String("oCEntityCpntReflectionProbeSettings").Word(oCEntityCpntReflectionProbeSettings::ClassId).Word(1).Word(0);
        // The size is sought together with the name string stored just before it, because the
        // bytes of 256 alone could match somewhere else in the file.
        oSize.String("Hall").Word(256);
        oDropped.String("Hall").Word(9).Word(11);
        Replace(oEntry, oOldEntry);
        Replace(oSize, oDropped);
        oCEntityCpntReflectionProbeSettings oFromBinary;
        ASSERT_TRUE(oLoadBinary(v, &oFromBinary));
        // The binary and the text 1.0 forms have to give the same object, with the size at its
        // default in both.
        EXPECT_EQ(SaveText(oFromBinary), SaveText(oOld));
    }
    // A 1.0 file without its two integers fails.
    oCEntityCpntReflectionProbeSettings oCut;
    // With the integers gone, the near distance stands where the first of them is expected, and
    // the read has to fail instead of shifting the later fields.
    EXPECT_FALSE(LoadText(StoredWithVersion(sHead, oCEntityCpntReflectionProbeSettings::ClassId, 1, 0) +
                              StoredJoin(vs, 0, B + 2) + vs[B + 3] + vs[B + 4] + "}\n",
                          oCut));

    // The runtime: activation and deactivation change nothing.
    oSRenderEntity o;
    o.Add<oCEntityCpntReflectionProbeSettings>("Probe");
    o.Spawn();
    auto* pProbe = o.Named<oCEntityCpntReflectionProbe>("Probe");
    ASSERT_NE(pProbe, nullptr);
    pProbe->RequestActivate();
    EXPECT_TRUE(pProbe->IsActive());
    // The probe becomes active like other components but adds no user to the view's settings
    // stack.
    EXPECT_EQ(o.Stack().GetUsers().Count(), 0u);
    pProbe->RequestDeactivate();
    EXPECT_FALSE(pProbe->IsActive());
}
