#include "oEntitySettingsTestKit.h"

#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Engine/Entities/oCEntitySpawnData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>

#include <string>
#include <utility>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oEntityTestKit::oCTestCpntSettings, oEntityTestKit::oCTestCpntSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)

using namespace oEntityTestKit;

namespace
{
using oVs = std::vector<std::string>;

struct oSFlattenCase
{
    const char* m_pName;
    // Templates: name, components; then model links; then the template
    // flattened, its expected flattened and inherited names.
    std::vector<std::pair<const char*, oVs>> m_vTemplates;
    std::vector<std::pair<const char*, const char*>> m_vModels;
    oVs m_vsFlattened;
    oVs m_vsInherited;
};
} // namespace

TEST(oCEntitySettings, FlattensOwnComponentsThenModelsDepthFirstWithNamedHidingAndEachTemplateOnce)
{
    const std::vector<oSFlattenCase> vCases = {
        {"no model, no component", {{"A", {}}}, {}, {}, {}},
        {"own first, then models in order, depth first",
         {{"A", {"a"}}, {"B", {"b"}}, {"C", {"c"}}, {"D", {"d"}}},
         {{"A", "B"}, {"B", "D"}, {"A", "C"}},
         {"a", "b", "d", "c"},
         {"b", "d", "c"}},
        {"the template's Timer hides the model's",
         {{"A", {"Timer", "x"}}, {"B", {"Timer", "y"}}},
         {{"A", "B"}},
         {"Timer", "x", "y"},
         {"y"}},
        {"two own components of one name both stay", {{"A", {"Timer", "Timer"}}}, {}, {"Timer", "Timer"}, {}},
        {"unnamed components are never hidden", {{"A", {""}}, {"B", {""}}}, {{"A", "B"}}, {"", ""}, {""}},
        {"a diamond adds the shared model once",
         {{"A", {"a"}}, {"B", {"b"}}, {"C", {"c"}}, {"D", {"d"}}},
         {{"A", "B"}, {"A", "C"}, {"B", "D"}, {"C", "D"}},
         {"a", "b", "d", "c"},
         {"b", "d", "c"}},
        {"a cycle back to the template adds nothing again",
         {{"A", {""}}, {"B", {"b"}}},
         {{"A", "B"}, {"B", "A"}},
         {"", "b"},
         {"b"}},
        {"a longer cycle through a named model",
         {{"A", {"a"}}, {"B", {"b"}}, {"C", {""}}},
         {{"A", "B"}, {"B", "C"}, {"C", "A"}},
         {"a", "b", ""},
         {"b", ""}},
    };
    for (const oSFlattenCase& rCase : vCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSWorld oWorld;
        for (const auto& r : rCase.m_vTemplates)
            oWorld.Add(r.first, r.second);
        for (const auto& r : rCase.m_vModels)
            oWorld.Model(r.first, r.second);
        oWorld.RegisterAll();
        oCEntitySettings& rA = oWorld.Settings("A");
        EXPECT_EQ(Names(rA.GetFlattened()), rCase.m_vsFlattened);
        EXPECT_EQ(Names(rA.GetInherited()), rCase.m_vsInherited);
    }
}

TEST(oCEntitySettings, SkipsModelsThatAreUnboundOrNotRegisteredAndListsPersistentData)
{
    oSWorld oWorld;
    oWorld.Add("A", {"a"});
    oWorld.Add("B", {"b"});
    oWorld.Add("Late", {"late"});
    oWorld.Model("A", "B");
    oWorld.Model("A", "Late");
    oCTemplateGo oStranger(oWorld, "Nowhere");
    oWorld.Settings("A").AddModel(&oStranger);
    oWorld.Settings("B").GetCpntSettings()[0]->m_bPersistent = true;
    oWorld.Go("A").GameRegister();
    oWorld.Go("B").GameRegister();
    oCEntitySettings& rA = oWorld.Settings("A");
    EXPECT_EQ(Names(rA.GetFlattened()), (oVs{"a", "b"}));
    EXPECT_EQ(Names(rA.GetWithPersistentData()), (oVs{"b"}));
    // A model that registers later is taken once the list is rebuilt.
    oWorld.Go("Late").GameRegister();
    rA.MarkDirty();
    EXPECT_EQ(Names(rA.GetFlattened()), (oVs{"a", "b", "late"}));
}

TEST(oCEntitySettings, ResolvesWithItsModelsAndComponentsAndSignalsEachChange)
{
    oSWorld oWorld;
    oWorld.Add("A", {"a"});
    oWorld.Add("B", {"b"});
    oWorld.Add("C", {"c"});
    oWorld.Model("A", "B");
    oWorld.Model("B", "C");
    oCTestCpntSettings* pC = static_cast<oCTestCpntSettings*>(oWorld.Settings("C").GetCpntSettings()[0]);
    pC->m_bResolved = false;
    std::vector<bool> vbA;
    auto Record = [](void* a_p, oCEntitySettings&, bool a_b) { static_cast<std::vector<bool>*>(a_p)->push_back(a_b); };
    oWorld.Settings("A").AddResolvedListener({&vbA, Record});
    oWorld.RegisterAll();
    EXPECT_EQ(pC->m_iLateResolves, 1);
    EXPECT_FALSE(oWorld.Settings("C").IsResolved());
    EXPECT_FALSE(oWorld.Settings("B").IsResolved());
    EXPECT_FALSE(oWorld.Settings("A").IsResolved());
    EXPECT_TRUE(vbA.empty());

    // C resolves: the change climbs to B, then to A.
    pC->m_bResolved = true;
    EXPECT_TRUE(oWorld.Settings("C").SetResolved(oWorld.Settings("C").ComputeResolved()));
    EXPECT_TRUE(oWorld.Settings("B").IsResolved());
    EXPECT_TRUE(oWorld.Settings("A").IsResolved());
    EXPECT_EQ(vbA, (std::vector<bool>{true}));

    // C unresolves: A follows at once.
    EXPECT_TRUE(oWorld.Settings("C").SetResolved(false));
    EXPECT_FALSE(oWorld.Settings("A").IsResolved());
    EXPECT_EQ(vbA, (std::vector<bool>{true, false}));

    // A model naming an object that cannot be found keeps a template
    // unresolved; one with an empty path does not.
    oSWorld oOther;
    oOther.Add("X", {"x"});
    oCTemplateGo oStranger(oOther, "Nowhere");
    oOther.Settings("X").AddModel(&oStranger);
    oOther.Settings("X").AddModel(nullptr);
    oOther.RegisterAll();
    EXPECT_FALSE(oOther.Settings("X").IsResolved());
    oOther.Settings("X").GetModels()[0]->SetPath(oSStringRef(""));
    EXPECT_TRUE(oOther.Settings("X").ComputeResolved());

    // Unregistering signals the loss.
    EXPECT_TRUE(oWorld.Settings("C").SetResolved(true));
    EXPECT_TRUE(oWorld.Settings("A").IsResolved());
    oWorld.Go("A").GameUnregister();
    EXPECT_FALSE(oWorld.Settings("A").IsResolved());
    EXPECT_EQ(vbA, (std::vector<bool>{true, false, true, false}));
}

TEST(oCEntitySettings, ResolutionAlongACycleOfModelsSettles)
{
    oSWorld oWorld;
    oWorld.Add("A", {"a"});
    oWorld.Add("B", {"b"});
    oWorld.Model("A", "B");
    oWorld.Model("B", "A");
    oWorld.RegisterAll();
    // Each waits for the other; nothing loops.
    EXPECT_FALSE(oWorld.Settings("A").IsResolved());
    EXPECT_TRUE(oWorld.Settings("A").SetResolved(true));
    EXPECT_TRUE(oWorld.Settings("B").IsResolved());
    EXPECT_TRUE(oWorld.Settings("B").SetResolved(false));
    EXPECT_FALSE(oWorld.Settings("A").IsResolved());
}

TEST(oCEntitySettings, CreationFiltersOfTheTemplateAndOfEveryModelCanRefuseAComponent)
{
    oSWorld oWorld;
    oWorld.Add("A", {"a"});
    oWorld.Add("B", {"b"});
    oWorld.Model("A", "B");
    oWorld.Model("B", "A");
    oWorld.RegisterAll();
    oCEntitySettings& rA = oWorld.Settings("A");
    oCEntity oEntity(&rA);
    const oIEntityCpntSettings& rb = *oWorld.Settings("B").GetCpntSettings()[0];
    const oIEntityCpntSettings& ra = *rA.GetCpntSettings()[0];
    // Along a cycle of models every template is asked once.
    int iAsked = 0;
    auto Count = [](void* a_p, const oIEntityCpntSettings&, oCEntity&, bool&) { ++*static_cast<int*>(a_p); };
    oWorld.Settings("B").AddCreationFilter({&iAsked, Count});
    EXPECT_TRUE(rA.AcceptsCpnt(ra, oEntity));
    EXPECT_EQ(iAsked, 1);
    auto RefuseB = [](void* a_p, const oIEntityCpntSettings& a_r, oCEntity&, bool& a_rb) {
        if (&a_r == a_p)
            a_rb = false;
    };
    oWorld.Settings("B").AddCreationFilter({const_cast<oIEntityCpntSettings*>(&rb), RefuseB});
    EXPECT_FALSE(rA.AcceptsCpnt(rb, oEntity));
    EXPECT_TRUE(rA.AcceptsCpnt(ra, oEntity));
}

TEST(oCEntitySettings, CheckDataReportsSameNamedComponentsAndAModelThatLeadsBack)
{
    oSWorld oWorld;
    oWorld.Add("A", {"Timer", "Timer", "x"});
    oWorld.Add("B", {"b"});
    oWorld.Add("C", {"c"});
    oWorld.Model("A", "B");
    oWorld.Model("B", "C");
    oWorld.Model("C", "A");
    oWorld.Model("A", "C");
    oWorld.RegisterAll();
    oSCheckReport oReport;
    oWorld.Settings("A").CheckData(0, oReport);
    std::vector<std::string> vs;
    for (const oSCheckReport::oSEntry* p : oReport.GetEntries())
    {
        vs.emplace_back(p->m_sText.GetText());
        EXPECT_EQ(p->m_uSeverity, 2u);
        EXPECT_EQ(p->m_pObject, &oWorld.Go("A"));
    }
    EXPECT_EQ(vs, (std::vector<std::string>{"Another component found with the same name : Timer",
                                            "Another component found with the same name : Timer",
                                            "A model leads back to this template : B",
                                            "A model leads back to this template : C"}));
    // Without the cycle, no such note.
    oSCheckReport oQuiet;
    oWorld.Settings("B").GetModels()[0]->SetPath(oSStringRef(""));
    oWorld.Settings("C").GetModels()[0]->Unresolve();
    oWorld.Settings("C").GetModels()[0]->SetPath(oSStringRef(""));
    oWorld.Settings("C").CheckData(0, oQuiet);
    for (const oSCheckReport::oSEntry* p : oQuiet.GetEntries())
        EXPECT_EQ(std::string(p->m_sText.GetText()).find("leads back"), std::string::npos) << p->m_sText.GetText();
}

TEST(oCEntitySettings, LabelsItselfByModelsAndComponentCount)
{
    struct oSCase
    {
        std::vector<const char*> m_vpModels;
        int m_iCpnts;
        const char* m_pLabel;
    };
    for (const oSCase& r : std::vector<oSCase>{{{}, 0, "NoModel"},
                                               {{}, 2, "NoModel+2Cpnt"},
                                               {{"Base"}, 0, "Base"},
                                               {{"Base", "Extra"}, 3, "Base&1M+3Cpnt"},
                                               {{"Base", "Extra", "More"}, 1, "Base&2M+1Cpnt"}})
    {
        oSWorld oWorld;
        oCTemplateGo& rGo = oWorld.Add("T");
        for (const char* p : r.m_vpModels)
            rGo.GetSettings().AddModel(&oWorld.Add(p));
        for (int i = 0; i < r.m_iCpnts; ++i)
            oSWorld::AddCpnt(rGo, "");
        oCString sLabel;
        oWorld.Settings("T").AppendLabel(sLabel);
        EXPECT_STREQ(sLabel.GetText(), r.m_pLabel);
    }
}

namespace
{
template <class S> std::string Save(oISerializable& a_rObject)
{
    if constexpr (std::is_same_v<S, oCTextSaver>)
    {
        oCMemoryTextStream oStream;
        S oSaver;
        EXPECT_TRUE(oSaver.WriteHeader(oStream));
        EXPECT_TRUE(oSaver.Process(&a_rObject, "Object"));
        return std::string(oStream.Text.GetText(), oStream.Text.Length());
    }
    else
    {
        oCMemoryBinaryStream oStream;
        S oSaver;
        EXPECT_TRUE(oSaver.WriteHeader(oStream));
        EXPECT_TRUE(oSaver.Process(&a_rObject, "Object"));
        return std::string(reinterpret_cast<const char*>(oStream.Bytes.Data()), oStream.Bytes.Count());
    }
}

bool SettingsLoadText(const std::string& a_rs, oISerializable& a_rObject)
{
    oCMemoryTextStream oStream;
    oStream.Text.Assign(oSStringRef(a_rs.c_str(), std::uint32_t(a_rs.size()), false, true));
    oCTextLoader oLoader;
    return oLoader.ReadHeader(oStream) && oLoader.Process(&a_rObject, "Object");
}

bool SettingsLoadBinary(const std::string& a_rs, oISerializable& a_rObject)
{
    oCMemoryBinaryStream oStream;
    oStream.Write(a_rs.data(), std::uint32_t(a_rs.size()));
    oStream.Rewind();
    oCBinaryLoader oLoader;
    return oLoader.ReadHeader(oStream) && oLoader.Process(&a_rObject, "Object");
}

void Replace(std::string& a_rs, const std::string& a_rsFrom, const std::string& a_rsTo)
{
    const std::size_t u = a_rs.find(a_rsFrom);
    ASSERT_NE(u, std::string::npos) << a_rsFrom;
    a_rs.replace(u, a_rsFrom.size(), a_rsTo);
}
} // namespace

TEST(oCEntitySettings, StoresModelsComponentsAndTheReservedFlagThroughBothSavers)
{
    oSWorld oWorld;
    oCTemplateGo& rGo = oWorld.Add("T", {"Timer", "x"});
    rGo.GetSettings().AddModel(&oWorld.Add("Base"));
    rGo.GetSettings().m_bReserved = true;
    for (bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        const std::string s =
            bBinary ? Save<oCBinarySaver>(rGo.GetSettings()) : Save<oCTextSaver>(rGo.GetSettings());
        oCEntitySettings oBack;
        ASSERT_TRUE(bBinary ? SettingsLoadBinary(s, oBack) : SettingsLoadText(s, oBack));
        ASSERT_EQ(oBack.GetModels().Count(), 1u);
        EXPECT_EQ(std::string(oBack.GetModels()[0]->GetPointer().GetPath().GetText()), "Base");
        EXPECT_EQ(oBack.GetCpntSettings().Count(), 2u);
        EXPECT_EQ(oBack.GetCpntSettings()[0]->GetOwner(), &oBack);
        EXPECT_TRUE(oBack.m_bReserved);
    }
}

TEST(oCEntitySettings, AVersionOneZeroTemplateHasNoFlagAndAForeignElementFailsTheRead)
{
    oSWorld oWorld;
    oCTemplateGo& rGo = oWorld.Add("T", {"x"});
    rGo.GetSettings().m_bReserved = true;
    const std::string sText = Save<oCTextSaver>(rGo.GetSettings());
    {
        // Without the flag, a 1.1 file is short; stamped 1.0 it is whole and
        // the flag stays false.
        // The flag is the template's last field.
        std::string s = sText;
        const std::size_t uFlag = s.rfind("b|(null)=1\n");
        ASSERT_NE(uFlag, std::string::npos);
        s.erase(uFlag, std::strlen("b|(null)=1\n"));
        oCEntitySettings oShort;
        EXPECT_FALSE(SettingsLoadText(s, oShort)) << s;
        Replace(s, "oCEntitySettings[205233578](1.1)", "oCEntitySettings[205233578](1.0)");
        oCEntitySettings oBack;
        EXPECT_TRUE(SettingsLoadText(s, oBack)) << s;
        EXPECT_FALSE(oBack.m_bReserved);
        EXPECT_EQ(oBack.GetCpntSettings().Count(), 1u);
    }
    {
        // Spawnable settings where a component settings belongs: refused,
        // and the template keeps no such element.
        std::string s = sText;
        // The component's class index in the class table.
        const std::size_t uClass = s.find("=oEntityTestKit::oCTestCpntSettings[");
        const std::size_t uIndex = s.rfind("*Class", uClass) + std::strlen("*Class");
        ASSERT_LT(uIndex, uClass);
        const std::string sCpnt = "C" + s.substr(uIndex, uClass - uIndex);
        Replace(s, "*SingleObject0=" + sCpnt, "*SingleObject0=C1");
        Replace(s, "\nSingleObject0=" + sCpnt, "\nSingleObject0=C1");
        oCEntitySettings oBack;
        EXPECT_FALSE(SettingsLoadText(s, oBack)) << s;
        EXPECT_TRUE(oBack.GetCpntSettings().IsEmpty());
    }
}

TEST(oCEntitySettings, ALongChainOfModelsResolvesWithoutNestingOneCallPerTemplate)
{
    // Each template includes the next; the last resolves last, and the
    // change climbs the whole chain.
    constexpr int iLength = 60000;
    oSWorld oWorld;
    std::vector<std::string> vsNames;
    for (int i = 0; i < iLength; ++i)
        vsNames.push_back("T" + std::to_string(i));
    for (const std::string& s : vsNames)
        oWorld.Add(s.c_str(), {""});
    for (int i = 0; i + 1 < iLength; ++i)
        oWorld.Model(vsNames[std::size_t(i)].c_str(), vsNames[std::size_t(i) + 1].c_str());
    oCEntitySettings& rLast = oWorld.Settings(vsNames.back().c_str());
    static_cast<oCTestCpntSettings*>(rLast.GetCpntSettings()[0])->m_bResolved = false;
    oWorld.RegisterAll();
    oCEntitySettings& rFirst = oWorld.Settings("T0");
    EXPECT_FALSE(rFirst.IsResolved());
    static_cast<oCTestCpntSettings*>(rLast.GetCpntSettings()[0])->m_bResolved = true;
    EXPECT_TRUE(rLast.SetResolved(rLast.ComputeResolved()));
    EXPECT_TRUE(rFirst.IsResolved());
    EXPECT_EQ(rFirst.GetFlattened().Count(), std::uint32_t(iLength));
    EXPECT_TRUE(rLast.SetResolved(false));
    EXPECT_FALSE(rFirst.IsResolved());
}

// A resolved listener that destroys its template: the change ends there
// (false), the second listener is not told and nothing freed is read; one
// that removes and adds the next listener again leaves it for the next
// change.
TEST(oCEntitySettings, ResolvedListenersChangingTheTemplateWhileTold)
{
    struct oSHeard
    {
        std::unique_ptr<oCEntitySettings>* m_ppSettings = nullptr;
        std::string m_oHeard;
        bool m_bDestroy = false;
        bool m_bActed = false;
        oCEntitySettings::oSResolvedListener m_oNext;
        static void First(void* a_p, oCEntitySettings& a_rSettings, bool)
        {
            auto& r = *static_cast<oSHeard*>(a_p);
            r.m_oHeard += 'A';
            if (std::exchange(r.m_bActed, true))
                return;
            if (r.m_bDestroy)
            {
                r.m_ppSettings->reset();
                return;
            }
            a_rSettings.RemoveResolvedListener(r.m_oNext);
            a_rSettings.AddResolvedListener(r.m_oNext);
        }
        static void Second(void* a_p, oCEntitySettings&, bool) { static_cast<oSHeard*>(a_p)->m_oHeard += 'B'; }
    };
    for (const bool bDestroy : {true, false})
    {
        SCOPED_TRACE(bDestroy);
        auto pSettings = std::make_unique<oCEntitySettings>();
        oSHeard oHeard;
        oHeard.m_ppSettings = &pSettings;
        oHeard.m_bDestroy = bDestroy;
        oHeard.m_oNext = {&oHeard, &oSHeard::Second};
        pSettings->AddResolvedListener({&oHeard, &oSHeard::First});
        pSettings->AddResolvedListener(oHeard.m_oNext);
        const bool bAlive = pSettings->SetResolved(true);
        EXPECT_EQ(bAlive, !bDestroy);
        EXPECT_EQ(oHeard.m_oHeard, "A");
        if (!pSettings)
            continue;
        oHeard.m_oHeard.clear();
        EXPECT_TRUE(pSettings->SetResolved(false));
        EXPECT_EQ(oHeard.m_oHeard, "AB");
    }
}

namespace oOwnerCallTest
{
// Component settings whose owner calls are journalled ("owner A", "clear
// A"), then run the hook.
class oCOwnerCallSettings : public oCTestCpntSettings
{
    oMETA_CLASS_DECLARE(oCOwnerCallSettings);

public:
    static constexpr std::uint32_t ClassId = 0x7E5E7150;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}
    static inline std::function<void(oCOwnerCallSettings&)> s_fnHook;

    void SetOwner(oCEntitySettings* a_pOwner) override
    {
        oCTestCpntSettings::SetOwner(a_pOwner);
        Heard("owner");
    }
    void ClearOwner(oCEntitySettings* a_pOwner) override
    {
        oCTestCpntSettings::ClearOwner(a_pOwner);
        Heard("clear");
    }
    void LateResolveLinks() override
    {
        oCTestCpntSettings::LateResolveLinks();
        Heard("late");
    }

protected:
    // The hook runs last: it may destroy these settings.
    void Heard(const char* a_pCall)
    {
        Journal().push_back(std::string(a_pCall) + " " + GetName().GetText());
        if (s_fnHook)
            s_fnHook(*this);
    }
};

// The same, with the two calls a template that belongs to a game object
// makes around SetOwner journalled too ("go A", "links A").
class oCGoOwnerCallSettings : public oCOwnerCallSettings
{
    oMETA_CLASS_DECLARE(oCGoOwnerCallSettings);

public:
    static constexpr std::uint32_t ClassId = 0x7E5E7151;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}

    void SetGo(oCGameObject* a_pObject) override
    {
        oCOwnerCallSettings::SetGo(a_pObject);
        Heard("go");
    }
    void ResolveOwnerLinks(oCEntitySettings* a_pOwner) override
    {
        oCOwnerCallSettings::ResolveOwnerLinks(a_pOwner);
        Heard("links");
    }
};
} // namespace oOwnerCallTest

oMETA_CLASS_DEFINE_CONCRETE(oOwnerCallTest::oCOwnerCallSettings, oOwnerCallTest::oCOwnerCallSettings::ClassId,
                            oEntityTestKit::oCTestCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oOwnerCallTest::oCGoOwnerCallSettings, oOwnerCallTest::oCGoOwnerCallSettings::ClassId,
                            oOwnerCallTest::oCOwnerCallSettings, oEMetaRoute::Virtual)

// The first component's owner call (in Register, Unregister, SetOwner, the
// read of the template, LateRegister, or AddCpntSettings of a new "A")
// adds a component, rebuilds another settings in the storage of the second
// one, or destroys the template: the one rebuilt is not the old one and is
// passed over, the one added waits, and nothing is touched of a template
// that went.
TEST(oCEntitySettings, OwnerCallsOfItsComponentsChangingTheTemplate)
{
    using oOwnerCallTest::oCOwnerCallSettings;
    enum class EWalk { Register, Unregister, SetOwner, Read, LateRegister, AddsANewA };
    enum class EDoes { Nothing, AddsOne, RebuildsTheSecondInPlace, DestroysTheTemplate };
    struct SCase
    {
        EDoes m_eDoes;
        // The calls heard, "*" standing for the walk's own call.
        oVs m_vsHeard;
        // Those heard when a new "A" is added instead, and the count of
        // components after (without the template, none).
        oVs m_vsHeardAdding;
        std::uint32_t m_uCountAdding;
    };
    const SCase aCases[] = {
        {EDoes::Nothing, {"* A", "* B", "* C"}, {"owner A"}, 4},
        {EDoes::AddsOne, {"* A", "owner D", "* B", "* C"}, {"owner A", "owner D"}, 5},
        {EDoes::RebuildsTheSecondInPlace, {"* A", "* C"}, {"owner A"}, 4},
        {EDoes::DestroysTheTemplate, {"* A"}, {"owner A"}, 0},
    };
    for (const EWalk eWalk : {EWalk::Register, EWalk::Unregister, EWalk::SetOwner, EWalk::Read,
                              EWalk::LateRegister, EWalk::AddsANewA})
        for (const SCase& c : aCases)
        {
            SCOPED_TRACE(std::to_string(int(eWalk)) + " " + std::to_string(int(c.m_eDoes)));
            auto pSettings = std::make_unique<oCEntitySettings>();
            std::vector<oCOwnerCallSettings*> vpCpnts;
            for (const char* pName : {"A", "B", "C"})
            {
                vpCpnts.push_back(oMetaNew<oCOwnerCallSettings>());
                vpCpnts.back()->SetName(oCString(pName));
                ASSERT_EQ(pSettings->AddCpntSettings(vpCpnts.back()), vpCpnts.back());
            }
            ASSERT_EQ(3u, pSettings->GetCpntSettings().Count());
            ASSERT_EQ(vpCpnts[0], pSettings->GetCpntSettings()[0]);
            ASSERT_EQ(vpCpnts[1], pSettings->GetCpntSettings()[1]);
            const std::string sSaved = eWalk == EWalk::Read ? Save<oCBinarySaver>(*pSettings) : std::string();
            Journal().clear();
            bool bActed = false;
            oCOwnerCallSettings::s_fnHook = [&](oCOwnerCallSettings& r) {
                if (std::string(r.GetName().GetText()) != "A" || std::exchange(bActed, true))
                    return;
                if (c.m_eDoes == EDoes::AddsOne)
                {
                    auto* pAdded = oMetaNew<oCOwnerCallSettings>();
                    pAdded->SetName(oCString("D"));
                    EXPECT_EQ(pSettings->AddCpntSettings(pAdded), pAdded);
                }
                else if (c.m_eDoes == EDoes::RebuildsTheSecondInPlace)
                {
                    // The template still lists the storage; what is in it
                    // now is another component.
                    // (The read made new ones: the second is taken from
                    // the template.)
                    auto* pSecond = static_cast<oCOwnerCallSettings*>(pSettings->GetCpntSettings()[1]);
                    pSecond->~oCOwnerCallSettings();
                    new (pSecond) oCOwnerCallSettings();
                    pSecond->SetName(oCString("B2"));
                }
                else if (c.m_eDoes == EDoes::DestroysTheTemplate)
                    pSettings.reset();
            };
            const char* pCall = eWalk == EWalk::Unregister ? "clear" : eWalk == EWalk::LateRegister ? "late" : "owner";
            oIEntityCpntSettings* pNewA = nullptr;
            oIEntityCpntSettings* pAdded = nullptr;
            bool bRead = false;
            switch (eWalk)
            {
            case EWalk::Register: pSettings->Register(); break;
            case EWalk::Unregister: pSettings->Unregister(); break;
            case EWalk::SetOwner: pSettings->SetOwner(nullptr); break;
            case EWalk::Read: bRead = SettingsLoadBinary(sSaved, *pSettings); break;
            case EWalk::LateRegister: pSettings->LateRegister(); break;
            case EWalk::AddsANewA:
                pNewA = oMetaNew<oCOwnerCallSettings>();
                pNewA->SetName(oCString("A"));
                pAdded = pSettings->AddCpntSettings(pNewA);
                break;
            }
            oCOwnerCallSettings::s_fnHook = nullptr;
            oVs vsExpected;
            for (const std::string& s : eWalk == EWalk::AddsANewA ? c.m_vsHeardAdding : c.m_vsHeard)
                vsExpected.push_back(s[0] == '*' ? pCall + s.substr(1) : s);
            EXPECT_EQ(vsExpected, Journal());
            EXPECT_EQ(c.m_eDoes == EDoes::DestroysTheTemplate, pSettings == nullptr);
            // The read fails only when the template went.
            if (eWalk == EWalk::Read)
                EXPECT_EQ(bRead, pSettings != nullptr);
            if (eWalk == EWalk::AddsANewA)
            {
                EXPECT_EQ(pAdded, pSettings ? pNewA : nullptr);
                EXPECT_EQ(c.m_uCountAdding, pSettings ? pSettings->GetCpntSettings().Count() : 0u);
            }
        }
}

namespace oCopyReadTest
{
enum class EDeed { Nothing, Destroy, Rebuild };
// Component settings whose read (once armed) destroys them or builds other
// settings in their storage.
class oCReadEndingSettings : public oCTestCpntSettings
{
    oMETA_CLASS_DECLARE(oCReadEndingSettings);

public:
    static constexpr std::uint32_t ClassId = 0x7E5E7152;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}
    static inline EDeed s_eDeed = EDeed::Nothing;
    static inline oCReadEndingSettings* s_pRebuilt = nullptr;

    // The deed comes last: settings that end touch nothing of them after.
    bool Serialize(oISerializer& a_rSerializer) override
    {
        if (!oCTestCpntSettings::Serialize(a_rSerializer))
            return false;
        if (!a_rSerializer.IsWriting())
            switch (std::exchange(s_eDeed, EDeed::Nothing))
            {
            case EDeed::Nothing: break;
            case EDeed::Destroy: oDestroySerializable(this); break;
            case EDeed::Rebuild:
                this->~oCReadEndingSettings();
                s_pRebuilt = new (this) oCReadEndingSettings();
                break;
            }
        return true;
    }
};
} // namespace oCopyReadTest

oMETA_CLASS_DEFINE_CONCRETE(oCopyReadTest::oCReadEndingSettings, oCopyReadTest::oCReadEndingSettings::ClassId,
                            oEntityTestKit::oCTestCpntSettings, oEMetaRoute::Virtual)

// A copy whose own read destroys it, or builds other settings in its
// storage: the copy fails (null), the template is left as it was, and what
// the read ended is not destroyed again (the settings built in the storage
// are left to the one who built them).
TEST(oCEntitySettings, ACopyWhoseReadEndsItIsNotAdded)
{
    using oCopyReadTest::EDeed;
    using oCopyReadTest::oCReadEndingSettings;
    for (const EDeed eDeed : {EDeed::Nothing, EDeed::Destroy, EDeed::Rebuild})
    {
        SCOPED_TRACE(int(eDeed));
        oCEntitySettings oTemplate;
        auto* pSource = oMetaNew<oCReadEndingSettings>();
        pSource->SetName(oCString("S"));
        oCReadEndingSettings::s_pRebuilt = nullptr;
        oCReadEndingSettings::s_eDeed = eDeed;
        oIEntityCpntSettings* pCopy = oTemplate.AddCpntSettingsCopy(*pSource);
        EXPECT_EQ(EDeed::Nothing, oCReadEndingSettings::s_eDeed); // the deed was done
        EXPECT_EQ(eDeed == EDeed::Nothing, pCopy != nullptr);
        EXPECT_EQ(eDeed == EDeed::Nothing ? 1u : 0u, oTemplate.GetCpntSettings().Count());
        EXPECT_EQ(eDeed == EDeed::Rebuild, oCReadEndingSettings::s_pRebuilt != nullptr);
        oDestroySerializable(oCReadEndingSettings::s_pRebuilt);
        oDestroySerializable(pSource);
    }
}

// New settings "A" added to a template of a game object: one of their own
// calls (SetGo, SetOwner, ResolveOwnerLinks) adds another component, builds
// other settings in their storage, destroys them, destroys the template or
// both. Once the new settings or the template went no later call is made,
// the answer is null and nothing of either is touched; settings rebuilt in
// the storage are not the new ones, and are neither called again nor added.
TEST(oCEntitySettings, AddingSettingsWhoseOwnCallsEndThemOrTheTemplate)
{
    using oOwnerCallTest::oCGoOwnerCallSettings;
    using oOwnerCallTest::oCOwnerCallSettings;
    enum class EDoes { Nothing, AddsOne, RebuildsItInPlace, DestroysIt, DestroysTheTemplate, DestroysBoth };
    struct SCase
    {
        EDoes m_eDoes;
        // Heard when the call acting is made, "*" standing for it.
        oVs m_vsHeard;
        // Whether A is answered, and the template's count of components
        // after (when it stands).
        bool m_bAnswered;
        std::uint32_t m_uCount;
    };
    const SCase aCases[] = {
        {EDoes::Nothing, {"*"}, true, 1},
        {EDoes::AddsOne, {"*", "go D", "owner D", "links D"}, true, 2},
        {EDoes::RebuildsItInPlace, {"*"}, false, 0},
        {EDoes::DestroysIt, {"*"}, false, 0},
        {EDoes::DestroysTheTemplate, {"*"}, false, 0},
        {EDoes::DestroysBoth, {"*"}, false, 0},
    };
    const oVs vsCalls = {"go A", "owner A", "links A"};
    for (std::size_t uActing = 0; uActing < vsCalls.size(); ++uActing)
        for (const SCase& c : aCases)
        {
            SCOPED_TRACE(vsCalls[uActing] + " " + std::to_string(int(c.m_eDoes)));
            oSWorld oWorld;
            oWorld.Add("T");
            oCEntitySettings* pTemplate = &oWorld.Settings("T");
            auto* pNewA = oMetaNew<oCGoOwnerCallSettings>();
            pNewA->SetName(oCString("A"));
            Journal().clear();
            bool bActed = false;
            bool bRebuilt = false;
            oCOwnerCallSettings::s_fnHook = [&](oCOwnerCallSettings& r) {
                if (Journal().back() != vsCalls[uActing] || std::exchange(bActed, true))
                    return;
                if (c.m_eDoes == EDoes::AddsOne)
                {
                    auto* pD = oMetaNew<oCGoOwnerCallSettings>();
                    pD->SetName(oCString("D"));
                    EXPECT_EQ(pTemplate->AddCpntSettings(pD), pD);
                }
                else if (c.m_eDoes == EDoes::RebuildsItInPlace)
                {
                    auto& rA = static_cast<oCGoOwnerCallSettings&>(r);
                    rA.~oCGoOwnerCallSettings();
                    new (&rA) oCGoOwnerCallSettings();
                    rA.SetName(oCString("A2"));
                    bRebuilt = true;
                }
                if (c.m_eDoes == EDoes::DestroysIt || c.m_eDoes == EDoes::DestroysBoth)
                    oDestroySerializable(&r);
                if (c.m_eDoes == EDoes::DestroysTheTemplate || c.m_eDoes == EDoes::DestroysBoth)
                {
                    oWorld.m_mGos.erase("T");
                    pTemplate = nullptr;
                }
            };
            oIEntityCpntSettings* pAnswer = pTemplate->AddCpntSettings(pNewA);
            oCOwnerCallSettings::s_fnHook = nullptr;
            // What was heard: the calls up to the acting one, what it
            // caused, then the calls after it when A and the template stand.
            oVs vsExpected(vsCalls.begin(), vsCalls.begin() + std::ptrdiff_t(uActing));
            for (const std::string& s : c.m_vsHeard)
                vsExpected.push_back(s == "*" ? vsCalls[uActing] : s);
            if (c.m_bAnswered)
                vsExpected.insert(vsExpected.end(), vsCalls.begin() + std::ptrdiff_t(uActing) + 1, vsCalls.end());
            EXPECT_EQ(vsExpected, Journal());
            EXPECT_EQ(pAnswer, c.m_bAnswered ? pNewA : nullptr);
            if (pTemplate != nullptr)
            {
                EXPECT_EQ(c.m_uCount, pTemplate->GetCpntSettings().Count());
                if (c.m_bAnswered)
                    EXPECT_TRUE(pTemplate->GetCpntSettings().Find(pNewA));
            }
            // The settings rebuilt in A's storage were handed to nobody.
            if (bRebuilt)
                oDestroySerializable(pNewA);
        }
}
