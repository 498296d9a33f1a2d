/*
 * Checks how a filter in an entity template decides which named components get created, and that
 * filter settings and per-entity records survive saving, loading and conversion from older
 * versions. A shared fixture builds a template with one filter and six probes; the creation test
 * spawns an entity from a fresh fixture per case and compares the names found on it. The storage
 * tests save to text, read it back, then edit that text into older or broken forms. The edits
 * match the text literally, so they depend on the stored layout.
 */
#include "oEntityCpntComputeTestKit.h"
#include "oEntityFlowTestKit.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Entities/oCEntityCpntFilter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace oFilterTest
{
using namespace oEntityComputeKit;

// Supplies records to the spawn through the pointer and function pair in the spawn data. List
// casts without a check, so the pointer stored beside it must be an oSFilterSource.
struct oSFilterSource
{
    static const oCEntityCpntPersistentDataList* List(void* a_p) { return &static_cast<oSFilterSource*>(a_p)->m_vpRecords; }
    oCEntityCpntPersistentDataList m_vpRecords;
};

// A filter "Filter" with items G|A (A1, Both), G|B (B1), H|X (Both, X1)
// and "Loose" (L1, no group), beside the components A1, B1, X1, L1, Both
// and Free.
struct oSFilterEntity : oSComputeEntity
{
    oCEntityCpntFilterSettings* m_pFilter = nullptr;

    oSFilterEntity()
    {
        m_pFilter = Add<oCEntityCpntFilterSettings>("Filter");
        // Gives an item one picker per name. The pickers are filled with text, so they can name
        // probes that are added further down.
        auto Names = [](oCEntityCpntFilterSettingsItem* a_pItem, std::vector<const char*> a_vp) {
            for (const char* p : a_vp)
            {
                oCEntityCpntPicker o;
                o.SetSelectionText(oCString(p));
                a_pItem->m_voCpnts.Add(o);
            }
        };
        Names(m_pFilter->AddItem(oCString("G"), oCString("A")), {"A1", "Both"});
        Names(m_pFilter->AddItem(oCString("G"), oCString("B")), {"B1"});
        Names(m_pFilter->AddItem(oCString("H"), oCString("X")), {"Both", "X1"});
        // Built by hand rather than with AddItem: it points to the filter and to group G, yet is
        // not put into the group's own item list here. The cases below expect L1 in each outcome,
        // whatever is chosen for G.
        auto* pLoose = oTCreateSerializable<oCEntityCpntFilterSettingsItem>();
        pLoose->m_pFilter = m_pFilter;
        pLoose->m_pGroup = m_pFilter->m_vpGroups[0];
        pLoose->m_sName = oCString("Loose");
        m_pFilter->m_vpItems.Add(pLoose);
        Names(pLoose, {"L1"});
        for (const char* p : {"A1", "B1", "X1", "L1", "Both", "Free"})
            AddProbe(p);
    }
    // Spawned with the records (none: no source at all).
    std::string Created(oCEntityCpntFilterPersistentData* a_pData)
    {
        m_oWorld.RegisterAll();
        oSFilterSource oSource;
        oCEntitySpawnData oData;
        // No record and an empty record differ: without a source the filter holds nothing back and
        // six names return, while a record without choices leaves just L1 and Free.
        if (a_pData != nullptr)
        {
            oSource.m_vpRecords.Add(a_pData);
            oData.m_pPersistentDataSource = &oSource;
            oData.m_pfnPersistentData = &oSFilterSource::List;
        }
        m_pEntity = m_oContext.CreateEntity(&m_pGo->GetSettings());
        m_oContext.GetDefaultSpawner().AttachSpawned(m_pEntity, &oData);
        std::string s;
        // The result follows this fixed order, not the order of creation.
        for (const char* p : {"A1", "B1", "X1", "L1", "Both", "Free"})
            if (Named(p) != nullptr)
                s += std::string(s.empty() ? "" : " ") + p;
        // The filter settings make no component of their own, in line with the void meta class
        // they report.
        EXPECT_EQ(Named("Filter"), nullptr);
        m_pEntity->Despawn();
        return s;
    }
};
} // namespace oFilterTest
using namespace oFilterTest;

TEST(oCEntityCpntFilterSettings, TheEntitysChoicesDecideWhichNamedComponentsAreCreated)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bData;
        std::vector<std::pair<const char*, const char*>> m_vChoices; // group, item
        const char* m_pCreated;
    };
    // A component that no item names is created regardless, as Free is. One that several items
    // name follows the first: Both stands in G|A and then in H|X, so H|X alone gives X1 without
    // Both, and adding G|A brings Both in. A stale choice does not use up its group, so G|Gone
    // followed by G|A still gives A1 and Both.
    const oSCase aCases[] = {
        {"no filter record", false, {}, "A1 B1 X1 L1 Both Free"},
        {"a record without choices", true, {}, "L1 Free"},
        {"G|A chosen", true, {{"G", "G|A"}}, "A1 L1 Both Free"},
        {"G|B chosen", true, {{"G", "G|B"}}, "B1 L1 Free"},
        {"only the first record of a group counts", true, {{"G", "G|B"}, {"G", "G|A"}}, "B1 L1 Free"},
        {"the first naming item decides", true, {{"H", "H|X"}}, "X1 L1 Free"},
        {"both groups", true, {{"H", "H|X"}, {"G", "G|A"}}, "A1 X1 L1 Both Free"},
        {"an empty choice chooses nothing", true, {{"G", ""}}, "L1 Free"},
        // Saved before the template changed: a record naming an item or a
        // group the filter no longer has is passed over.
        {"a stale item", true, {{"G", "G|Gone"}, {"G", "G|A"}}, "A1 L1 Both Free"},
        {"a stale group", true, {{"Old", "Old|A"}, {"G", "G|B"}}, "B1 L1 Free"},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        oSFilterEntity o;
        EXPECT_EQ(o.m_pFilter->GetSortPriority(), 990);
        oCEntityCpntFilterPersistentData oData;
        for (const auto& r : c.m_vChoices)
            oData.AddChoice(oCString(r.first), oCString(r.second));
        EXPECT_EQ(o.Created(c.m_bData ? &oData : nullptr), c.m_pCreated);
    }
}

TEST(oCEntityCpntFilterSettings, TheFilterJoinsItsTemplateOnceAndLeavesIt)
{
    oSFilterEntity o;
    oCEntitySettings& rTemplate = o.m_pGo->GetSettings();
    // Adding the settings in the fixture has already registered the filter, so entry 0 exists. Its
    // callback is copied because the entry leaves the list with ClearOwner, while the lookup
    // afterwards still needs it.
    const oCEntitySettings::oSCreationFilter oSelf{o.m_pFilter, rTemplate.GetCreationFilters()[0].m_pfn};
    o.m_pFilter->SetOwner(&rTemplate);
    o.m_pFilter->SetOwner(&rTemplate);
    EXPECT_EQ(rTemplate.GetCreationFilters().Count(), 1u);
    o.m_pFilter->ClearOwner(&rTemplate);
    EXPECT_FALSE(rTemplate.HasCreationFilter(oSelf));
    o.m_pFilter->SetOwner(&rTemplate);
    EXPECT_TRUE(rTemplate.HasCreationFilter(oSelf));
    // The caller owns the record made here and has to destroy it.
    oCEntityCpntPersistentData* pMade = o.m_pFilter->CreatePersistentData();
    EXPECT_NE(dynamic_cast<oCEntityCpntFilterPersistentData*>(pMade), nullptr);
    oDestroySerializable(pMade);
    EXPECT_EQ(o.m_pFilter->GetCpntMetaClass(), oGetVoidMetaClass());
}

TEST(oCEntityCpntFilterPersistentData, StoredFormsReadBackAndOldChoicesConvert)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntFilterPersistentData oData;
    oData.m_oName = oCHashId("Filter");
    oData.m_uFilterData = 7;
    oData.AddChoice(oCString("G"), oCString("G|A"))->m_uChoiceData = 9;
    oData.AddChoice(oCString("H"), oCString(""), oEEntityCpntFilterChoice_None);
    const std::string sText = SaveText(oData);
    oCEntityCpntFilterPersistentData oBack;
    ASSERT_TRUE(LoadText(sText, oBack)) << sText;
    ASSERT_EQ(oBack.m_vpGroupData.Count(), 2u);
    EXPECT_EQ(oBack.m_vpGroupData[0]->m_pOwner, &oBack);
    EXPECT_EQ(oBack.m_vpGroupData[0]->m_uChoiceData, 9u);
    EXPECT_EQ(oBack.m_vpGroupData[1]->m_eChoice, oEEntityCpntFilterChoice_None);
    EXPECT_EQ(oBack.m_uFilterData, 7u);
    EXPECT_EQ(SaveText(oBack), sText);
    oIMetaAttribute* pMember = oCEntityCpntFilterPersistentData::GetStaticMetaClass()->FindAttributeById(
        oCEntityCpntFilterPersistentData::GroupDataMemberId, true);
    ASSERT_NE(pMember, nullptr);
    oCString sLabel;
    oBack.m_vpGroupData[0]->AppendLabel(sLabel);
    EXPECT_EQ(sLabel, oCString("G >> G|A"));
    // A choice above 3 fails the load; 0 to 3 are read.
    for (int iChoice : {0, 2, 3, 4, -1})
    {
        oCEntityCpntFilterPersistentData oChoice;
        // The text holds choice 3 for G and 1 for H, so this edit touches the H record alone.
        // Value 1 is not tried again because the unedited text above has already loaded with it.
        const std::string s = Replaced(sText, "i|(null)=1\n", "i|(null)=" + std::to_string(iChoice) + "\n");
        EXPECT_EQ(LoadText(s, oChoice), iChoice >= 0 && iChoice <= 3) << iChoice;
    }
    // Records of 1.0 spelt the choice in the item name.
    struct oSOld
    {
        const char* m_pItem;
        std::int32_t m_eChoice;
        const char* m_pKept;
    };
    // "Undefined" becomes choice 0 and "<None>" choice 1, both with the item name emptied; a real
    // name such as G|A becomes choice 3 and is kept.
    for (const oSOld& c : {oSOld{"Undefined", 0, ""}, oSOld{"<None>", 1, ""}, oSOld{"G|A", 3, "G|A"}})
    {
        SCOPED_TRACE(c.m_pItem);
        // Lowering the version is not enough: the choice and data lines are cut as well, so that
        // the item name alone carries the choice. The H record is spelt <None> in each pass.
        std::string sOld = Replaced(sText, "[283936030](1.2)", "[283936030](1.0)");
        sOld = Replaced(sOld, "s|(null)=G|A\ni|(null)=3\nu|(null)=9\n", std::string("s|(null)=") + c.m_pItem + "\n");
        sOld = Replaced(sOld, "s|(null)=\ni|(null)=1\nu|(null)=0\n", "s|(null)=<None>\n");
        oCEntityCpntFilterPersistentData oOld;
        ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
        ASSERT_EQ(oOld.m_vpGroupData.Count(), 2u);
        EXPECT_EQ(oOld.m_vpGroupData[0]->m_eChoice, c.m_eChoice);
        EXPECT_EQ(oOld.m_vpGroupData[0]->m_sItem, oCString(c.m_pKept));
        EXPECT_EQ(oOld.m_vpGroupData[1]->m_eChoice, oEEntityCpntFilterChoice_None);
        EXPECT_EQ(oOld.m_vpGroupData[1]->m_sItem, oCString(""));
    }
}

TEST(oCEntityCpntFilterSettings, StoredFormsReadBackOlderOnesConvertAndWrongReferencesFail)
{
    using namespace oEntityFlowTestKit;
    oSFilterEntity o;
    const std::string sText = SaveText(*o.m_pFilter);
    oCEntityCpntFilterSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack)) << sText;
    ASSERT_EQ(oBack.m_vpItems.Count(), 4u);
    ASSERT_EQ(oBack.m_vpGroups.Count(), 2u);
    // Loading must restore shared references: the item points at the very group object in the
    // filter's list, and back at the filter that was loaded.
    EXPECT_EQ(oBack.m_vpItems[0]->m_pGroup, oBack.m_vpGroups[0]);
    EXPECT_EQ(oBack.m_vpItems[0]->m_pFilter, &oBack);
    EXPECT_EQ(oBack.m_vpGroups[1]->m_vpItems.Count(), 1u);
    EXPECT_EQ(oBack.m_vpItems[2]->m_voCpnts.Count(), 2u);
    EXPECT_EQ(SaveText(oBack), sText);

    // References to objects of another class fail the load: an item's
    // filter or group, a group's item.
    const std::size_t uItem = sText.find("SingleObject2=C4\n{\n");
    ASSERT_NE(uItem, std::string::npos);
    struct oSBad
    {
        const char* m_pName;
        std::size_t m_uFrom;
        const char* m_pOld;
        const char* m_pNew;
    };
    // In the saved text &0 and &1 are the groups, &2 to &5 the items and MAIN the filter. The
    // edits therefore put a group in place of the filter, an item in place of a group and a group
    // in place of an item. The first two searches start at an item's object to change its own
    // fields.
    for (const oSBad& c : {oSBad{"item filter", uItem, "(null)=MAIN\n", "(null)=&0\n"},
                           oSBad{"item group", uItem, "(null)=&0\n", "(null)=&3\n"},
                           oSBad{"group item", 0, "Vector[0]=&2\n", "Vector[0]=&1\n"}})
    {
        SCOPED_TRACE(c.m_pName);
        std::string sBad = sText;
        const std::size_t u = sBad.find(c.m_pOld, c.m_uFrom);
        ASSERT_NE(u, std::string::npos);
        sBad.replace(u, std::strlen(c.m_pOld), c.m_pNew);
        oCEntityCpntFilterSettings oBad;
        EXPECT_FALSE(LoadText(sBad, oBad));
    }

    // Older versions: a dropped reference container first and a dropped
    // Bool last up to 1.4; items from 1.1, groups from 1.2, the filter data
    // from 1.3.
    const std::string sItems = "u|Vector.Length=4\nVector[0]=&2\nVector[1]=&3\nVector[2]=&4\nVector[3]=&5\n";
    const std::string sGroups = "u|Vector.Length=2\nVector[0]=&0\nVector[1]=&1\n";
    const std::size_t uBody = sText.find(sItems, sText.find("Object=C5\n"));
    ASSERT_NE(uBody, std::string::npos);
    // The text up to the item list is reused and the tail rebuilt per version. Version 1 has no
    // group list, yet its four items refer to &0 and &1, so two groups come back. Version 0 keeps
    // neither items nor groups, though their objects still stand earlier in the text.
    for (std::uint32_t uVersion = 0; uVersion <= 4; ++uVersion)
    {
        SCOPED_TRACE(uVersion);
        std::string sOld = sText.substr(0, uBody) + "u|Vector.Length=0\n";
        if (uVersion >= 1)
            sOld += sItems;
        if (uVersion >= 2)
            sOld += sGroups;
        if (uVersion >= 3)
            sOld += "u|(null)=5\n";
        sOld += "b|(null)=1\n}\n";
        sOld = Replaced(sOld, "[283936076](1.5)", "[283936076](1." + std::to_string(uVersion) + ")");
        oCEntityCpntFilterSettings oOld;
        ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
        EXPECT_EQ(oOld.m_vpItems.Count(), uVersion >= 1 ? 4u : 0u);
        // Without their list, the groups the items name join it.
        EXPECT_EQ(oOld.m_vpGroups.Count(), uVersion >= 1 ? 2u : 0u);
        EXPECT_EQ(oOld.m_uFilterData, uVersion >= 3 ? 5u : 0u);
        for (const oCEntityCpntFilterSettingsItem* pItem : oOld.m_vpItems)
            EXPECT_TRUE(oOld.m_vpGroups.Find(pItem->m_pGroup));
    }
    // The dropped container may name the file's items and groups: nothing
    // keeps them, and the load destroys them (the leak check sees any left).
    {
        // In version 1.1 the first list is the dropped container, so the four references land
        // there and the real item list after it is empty.
        std::string sOld = sText.substr(0, uBody) + sItems + "u|Vector.Length=0\nb|(null)=1\n}\n";
        sOld = Replaced(sOld, "[283936076](1.5)", "[283936076](1.1)");
        oCEntityCpntFilterSettings oOld;
        ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
        EXPECT_TRUE(oOld.m_vpItems.IsEmpty());
        EXPECT_TRUE(oOld.m_vpGroups.IsEmpty());
    }
}
