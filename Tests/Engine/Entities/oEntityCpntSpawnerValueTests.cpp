/*
 * Checks how a spawner value hands its current value to a named constant inside the entities a
 * spawner creates. A test builds settings in a scene entity, spawns it, then activates the spawner
 * by hand. The created relay runs Listen on the new entity, which hooks Hear to its Float and Int
 * outputs, and Hear appends the text of what arrives to one shared list. That list outlives a
 * case, so it is cleared before each stage that reads it. Two smaller tests cover a missing
 * spawner and the stored form.
 */
#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntityCpntEntitySpawner.h"
#include "Engine/Entities/oCEntityCpntSpawnerValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace oEntityFlowTestKit;

namespace oSpawnerValueTest
{
// What the spawned entities' constants published, in order.
std::vector<std::string>& Heard()
{
    // One list for the whole process: Hear gets no context pointer, so a static is how it shares
    // results with the test body.
    static std::vector<std::string> s_v;
    return s_v;
}
void Hear(void*, const oCEntityValueUnion& a_rValue)
{
    oCString s;
    // Compared as text, a Float 5 reads "5", which lets the case table list plain strings.
    a_rValue.ToString(s);
    Heard().push_back(s.GetText());
}
// Each new entity's constants report to Hear (connected when they exist).
void Listen(void*, oCEntity& a_rEntity)
{
    // A component without the asked output yields null and is skipped, so the loop needs no
    // knowledge of component types.
    for (oIEntityCpnt* p : a_rEntity.GetCpnts())
        for (std::uint32_t uOutput : {FloatOutput, IntOutput})
            if (oCEntityCpntOutput* pOutput = p->GetOutput(uOutput))
                pOutput->Add(oSEntityCpntOutputReceiver{nullptr, &Hear});
}
} // namespace oSpawnerValueTest

using namespace oSpawnerValueTest;

// A spawner value pushing Float 5 into "Start" of each spawned entity: by
// the child's constant (name and type), and with the input changing.
TEST(oCEntityCpntSpawnerValue, PushesItsValueIntoTheNamedConstantOfEachNewEntity)
{
    struct oSCase
    {
        const char* m_pConstant;
        oCEntityValueUnion m_oConstant;
        std::vector<std::string> m_vsHeard;
    };
    // The first case matches name and type: 5 reaches the first entity, 7 the second. "Other"
    // fails on the name. The last has the right name but holds an Int, so the pushed Float is not
    // taken and nothing is heard.
    const oSCase aCases[] = {
        {"Start", oCEntityValueUnion(0.0f), {"5", "7"}},
        {"Other", oCEntityValueUnion(0.0f), {}},
        {"Start", oCEntityValueUnion(std::int32_t(0)), {}},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pConstant);
        oSSceneEntity o;
        oCTemplateGo& rChild = o.m_oWorld.Add("Child");
        auto* pConstant = static_cast<oCEntityCpntConstantValueSettings*>(
            rChild.GetSettings().CreateCpntSettings(oCEntityCpntConstantValueSettings::GetStaticMetaClass()));
        ASSERT_NE(pConstant, nullptr);
        pConstant->SetUniqueName(oCString(r.m_pConstant));
        pConstant->m_oValue = r.m_oConstant;
        // Left inactive, the child's constant doesn't publish its own 0 at start, so what is heard
        // comes from the push.
        pConstant->m_bActivatedOnStart = false;
        auto* pSpawner = o.Add<oCEntityCpntEntitySpawnerSettings>("Spawner");
        pSpawner->m_oEntitySettingsGo.SetPath(oSStringRef("Child"));
        auto* pValue = o.Add<oCEntityCpntSpawnerValueSettings>("Value");
        EXPECT_TRUE(pValue->m_bActivatedOnStart);
        pValue->m_sCpntName = oCString("Start");
        // The default 5 is what the first entity receives; the constant's own 0 never shows up in
        // the expected texts, the 7 pushed later does.
        pValue->m_oValue = ValuePicker("Input", FloatOutput, oCEntityValueUnion(5.0f));
        o.AddConstant("Input", oCEntityValueUnion(0.0f));
        o.Spawn();
        auto* pRuntime = o.Named<oCEntityCpntSpawnerValue>("Value");
        ASSERT_TRUE(pRuntime->IsActive());
        ASSERT_EQ(pRuntime->GetSpawner(), o.Named("Spawner"));
        Heard().clear();
        auto& rSpawner = *o.Named<oCEntityCpntEntitySpawner>("Spawner");
        // Connected first: the listener hears the push that follows.
        rSpawner.m_oCreatedRelays.Connect(nullptr, &Listen);
        rSpawner.Activate();
        // A change of the input reaches the next entity only.
        o.Push("Input", oCEntityValueUnion(7.0f));
        rSpawner.Activate();
        EXPECT_EQ(Heard(), r.m_vsHeard);
        // Both entities exist in the silent cases too, so an empty list there means a refused push
        // and not a failed spawn.
        ASSERT_EQ(rSpawner.GetTrackedEntities().Count(), 2u);
        // Switched off, it pushes nothing more.
        Heard().clear();
        pRuntime->RequestDeactivate();
        rSpawner.Activate();
        EXPECT_TRUE(Heard().empty());
    }
}

TEST(oCEntityCpntSpawnerValue, WithoutASpawnerNothingHappens)
{
    oSSceneEntity o;
    // No spawner is picked and the entity has none, so GetSpawner stays null while activation
    // still has to work.
    o.Add<oCEntityCpntSpawnerValueSettings>("Value");
    o.Spawn();
    auto* p = o.Named<oCEntityCpntSpawnerValue>("Value");
    EXPECT_EQ(p->GetSpawner(), nullptr);
    p->RequestDeactivate();
    p->RequestActivate();
    EXPECT_TRUE(p->IsActive());
}

TEST(oCEntityCpntSpawnerValueSettings, StoredFormRoundTrips)
{
    oCEntityCpntSpawnerValueSettings o;
    o.m_sCpntName = oCString("Start");
    Pick(o.m_oSpawner, "Spawner");
    o.m_oValue.m_oDefaultValue.SetInt(3);
    const std::string sText = SaveText(o);
    oCEntityCpntSpawnerValueSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    // Comparing the whole text also covers the spawner pick, which has no check of its own below.
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_STREQ(oBack.m_sCpntName.GetText(), "Start");
    EXPECT_EQ(oBack.m_oValue.m_oDefaultValue.AsInt(), 3);
}
