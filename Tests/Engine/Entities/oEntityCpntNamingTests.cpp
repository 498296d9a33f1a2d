/*
 * Checks how an entity template names, orders and finds the component settings it holds, and how
 * these reach the game object that owns the template. oSWorld builds the templates by name. Adding
 * settings to a template makes their name unique and puts them in sorted place, and lookups then
 * walk that order before going on to the model's settings. Name ids are hashes of the name, so
 * they must follow each renaming.
 */
#include "oEntitySettingsTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace oEntityTestKit;

namespace
{
// A kind with its own sort priority and class id (the meta class, so the
// class label, stays the test kind's).
class oCRankedCpntSettings : public oCTestCpntSettings
{
public:
    // Both values are fixed at construction, because they must be in place when the template sorts
    // the settings.
    oCRankedCpntSettings(std::int32_t a_iPriority, std::uint32_t a_uClassId)
        : m_iPriority(a_iPriority), m_uClassId(a_uClassId)
    {
    }
    std::int32_t GetSortPriority() const override { return m_iPriority; }
    std::uint32_t GetClassId() const override { return m_uClassId; }

    std::int32_t m_iPriority;
    std::uint32_t m_uClassId;
};

// Asks the class itself for its label, so the expected names below hold whatever the label's text
// is.
std::string NamingClassLabel()
{
    oCString s;
    oCTestCpntSettings().GetClassLabel(s);
    return s.GetText();
}

// Computes the id apart from the settings, by hashing the text over its length, to compare it with
// what GetNameId returns.
std::uint32_t NamingId(const char* a_pName)
{
    const oCString s(a_pName);
    return oStringHash(s.GetText(), s.Length());
}
} // namespace

TEST(oIEntityCpntSettings, AddedSettingsAreNamedUniquelyAmongTheTemplatesOwn)
{
    struct oSCase
    {
        std::vector<std::string> m_vsExisting;
        std::string m_sRequested;
        std::string m_sExpected;
    };
    const std::string sLabel = NamingClassLabel();
    // A free name is kept. A taken one counts on from its trailing digits and keeps their width,
    // so "Light07" gives "Light08", and "Step009" skips the taken "Step010" for "Step011"; "Seq99"
    // has to widen to "Seq100". Without digits "_1" is added, or just "1" if the name already ends
    // in an underscore. An empty request starts from the class label.
    const oSCase aCases[] = {
        {{}, "Timer", "Timer"},
        {{"Timer"}, "Timer", "Timer_1"},
        {{"Timer", "Timer_1"}, "Timer", "Timer_2"},
        {{"Light07"}, "Light07", "Light08"},
        {{"Step009", "Step010"}, "Step009", "Step011"},
        {{"Seq99"}, "Seq99", "Seq100"},
        {{"Pad_"}, "Pad_", "Pad_1"},
        {{"Other"}, "Timer", "Timer"},
        {{}, "", sLabel},
        {{sLabel}, "", sLabel + "_1"},
        {{"N999999999"}, "N999999999", "N1000000000"},
        // A run longer than nine digits is part of the stem: counting on it
        // would overflow the counter.
        {{"Step1234567890"}, "Step1234567890", "Step1234567890_1"},
        {{"Id99999999999999999999999"}, "Id99999999999999999999999", "Id99999999999999999999999_1"},
        {{"7"}, "7", "8"},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_sRequested);
        oSWorld oWorld;
        oCTemplateGo& rGo = oWorld.Add("A");
        for (const std::string& s : c.m_vsExisting)
            oSWorld::AddCpnt(rGo, s.c_str());
        oCTestCpntSettings* p = oMetaNew<oCTestCpntSettings>();
        // The clash is allowed here because the settings belong to no template yet; the name is
        // made unique on adding.
        p->SetName(oCString(c.m_sRequested.c_str()));
        ASSERT_EQ(rGo.GetSettings().AddCpntSettings(p), p);
        EXPECT_EQ(std::string(p->GetName().GetText()), c.m_sExpected);
        // An id left over from the requested name would make the settings impossible to find under
        // the new one.
        EXPECT_EQ(p->GetNameId(), NamingId(c.m_sExpected.c_str()));
        EXPECT_FALSE(rGo.GetSettings().HasNameConflict(*p));
    }
}

TEST(oIEntityCpntSettings, UniqueNamesKeepTheLimitAndNeedATemplate)
{
    oSWorld oWorld;
    oCTemplateGo& rGo = oWorld.Add("A", {"Timer"});
    oCTestCpntSettings* p = oSWorld::AddCpnt(rGo, "Lamp");
    const std::string s1024(oIEntityCpntSettings::MaxNameLength, 'x');
    // A name of exactly the greatest length is accepted, and one character more is refused by both
    // setters, which leave the earlier name in place.
    EXPECT_TRUE(p->SetUniqueName(oCString(s1024.c_str())));
    EXPECT_EQ(p->GetName().Length(), oIEntityCpntSettings::MaxNameLength);
    const std::string s1025 = s1024 + "x";
    EXPECT_FALSE(p->SetUniqueName(oCString(s1025.c_str())));
    EXPECT_EQ(std::string(p->GetName().GetText()), s1024);
    EXPECT_FALSE(p->SetName(oCString(s1025.c_str())));

    // The settings' own name is no conflict; another's is.
    EXPECT_TRUE(p->SetUniqueName(oCString("Timer")));
    EXPECT_EQ(std::string(p->GetName().GetText()), "Timer_1");
    // Asking again for the name it already has must not count up to "Timer_2".
    EXPECT_TRUE(p->SetUniqueName(oCString("Timer_1")));
    EXPECT_EQ(std::string(p->GetName().GetText()), "Timer_1");

    // Settings outside a template have no neighbours to clash with, so "Timer" is taken as it
    // stands.
    oCTestCpntSettings oLoose;
    EXPECT_TRUE(oLoose.SetUniqueName(oCString("Timer")));
    EXPECT_EQ(std::string(oLoose.GetName().GetText()), "Timer");
}

TEST(oCEntitySettings, CreatedSettingsTakeTheClassLabelThenAnUnderscoreAndACounter)
{
    oSWorld oWorld;
    oCEntitySettings& rSettings = oWorld.Add("A").GetSettings();
    // Only the class is given, so the name comes from its label. The second one finds that label
    // taken and gets "_1".
    oIEntityCpntSettings* pFirst = rSettings.CreateCpntSettings(oCTestCpntSettings::GetStaticMetaClass());
    oIEntityCpntSettings* pSecond = rSettings.CreateCpntSettings(oCTestCpntSettings::GetStaticMetaClass());
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(std::string(pFirst->GetName().GetText()), NamingClassLabel());
    EXPECT_EQ(std::string(pSecond->GetName().GetText()), NamingClassLabel() + "_1");
    EXPECT_EQ(rSettings.GetCpntSettings().Count(), 2u);
    EXPECT_TRUE(rSettings.IsDirty());
    // Not a component settings class: nothing.
    EXPECT_EQ(rSettings.CreateCpntSettings(oCEntitySettings::GetStaticMetaClass()), nullptr);
    EXPECT_EQ(rSettings.CreateCpntSettings(nullptr), nullptr);
}

TEST(oCEntitySettings, OwnSettingsAreSortedByPriorityThenClassIdThenDisplayName)
{
    oSWorld oWorld;
    oCEntitySettings& rSettings = oWorld.Add("A").GetSettings();
    struct oSAdd
    {
        const char* m_pName;
        std::int32_t m_iPriority;
        std::uint32_t m_uClassId;
    };
    // Display names compare as bytes: "Zeta" before "alpha".
    const oSAdd aAdds[] = {
        {"alpha", 0, 10}, {"Zeta", 0, 10},      {"low", -5, 99}, {"first", 1000, 1},
        {"mid", 650, 1},  {"big class", 0, 20}, {"Beta", 0, 10},
    };
    for (const oSAdd& r : aAdds)
    {
        oCRankedCpntSettings* p = oMetaNew<oCRankedCpntSettings>(r.m_iPriority, r.m_uClassId);
        // Named before it is added, since the display name is the last sort key.
        p->SetName(oCString(r.m_pName));
        ASSERT_EQ(rSettings.AddCpntSettings(p), p);
    }
    EXPECT_EQ(Names(rSettings.GetCpntSettings()),
              (std::vector<std::string>{"first", "mid", "big class", "Beta", "Zeta", "alpha", "low"}));
}

TEST(oCEntitySettings, FindsOwnSettingsInSortedOrderThenInheritedOnes)
{
    oSWorld oWorld;
    oCTemplateGo& rGoA = oWorld.Add("A");
    // Added in reverse, so the order checked below can only come from sorting.
    for (const char* pName : {"b", "a"})
    {
        oCTestCpntSettings* p = oMetaNew<oCTestCpntSettings>();
        p->SetName(oCString(pName));
        ASSERT_EQ(rGoA.GetSettings().AddCpntSettings(p), p);
    }
    oWorld.Add("M", {"m"});
    // Makes M the model of A, which is where A's inherited settings come from.
    oWorld.Model("A", "M");
    oWorld.RegisterAll();
    oCEntitySettings& rA = oWorld.Settings("A");
    oIMetaClass* pKind = oCTestCpntSettings::GetStaticMetaClass();
    ASSERT_EQ(Names(rA.GetCpntSettings()), (std::vector<std::string>{"a", "b"}));
    // Id 0 stands for no particular name and gives the first match in sorted order, here "a".
    EXPECT_EQ(rA.FindCpntSettings(0, pKind, false), rA.GetCpntSettings()[0]);
    EXPECT_EQ(rA.FindCpntSettings(NamingId("b"), pKind, false), rA.GetCpntSettings()[1]);
    EXPECT_EQ(rA.FindCpntSettings(NamingId("m"), pKind, false), nullptr);
    // The last argument lets the search go on into the model. What it returns is M's own object,
    // not a copy held by A.
    EXPECT_EQ(rA.FindCpntSettings(NamingId("m"), pKind, true), oWorld.Settings("M").GetCpntSettings()[0]);
    // The id alone is not enough: the class must fit too, and a base class such as
    // oIEntityCpntSettings does fit.
    EXPECT_EQ(rA.FindCpntSettings(NamingId("b"), oCEntitySettings::GetStaticMetaClass(), true), nullptr);
    EXPECT_EQ(rA.FindCpntSettings(NamingId("b"), oIEntityCpntSettings::GetStaticMetaClass(), true),
              rA.GetCpntSettings()[1]);
}

TEST(oCEntitySettings, ComponentSettingsAskTheTemplateOwnersGameObject)
{
    oSWorld oWorld;
    oWorld.Add("Target");
    oCTemplateGo& rGo = oWorld.Add("A", {"a"});
    oIEntityCpntSettings* pHeld = rGo.GetSettings().GetCpntSettings()[0];
    EXPECT_EQ(pHeld->GetGo(), &rGo);
    EXPECT_EQ(pHeld->FindGo(oSStringRef("Target"), oSStringRef("level")), &oWorld.Go("Target"));
    // A template given an owner later hands it to the settings it holds.
    oCEntitySettings oLoose;
    oCTestCpntSettings* p = oMetaNew<oCTestCpntSettings>();
    ASSERT_EQ(oLoose.AddCpntSettings(p), p);
    // Without an owner there is no game object to ask, so both calls give null even though the
    // world does have a "Target".
    EXPECT_EQ(p->GetGo(), nullptr);
    EXPECT_EQ(p->FindGo(oSStringRef("Target"), oSStringRef("level")), nullptr);
    oLoose.SetOwner(&rGo);
    EXPECT_EQ(p->GetGo(), &rGo);
}
