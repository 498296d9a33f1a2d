// Every class the program registers is checked against its row of the class
// tables: a built class whose identity differs from its row fails, naming the
// class and the column; a row whose class is not registered fails as
// pending.

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oISerializable.h"
#include "Common/Reflection/oCEnumMetaClass.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oIMetaField.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Reflection/oReflectedClassTable.h"
#include "Engine/Entities/oCEntityModifiers.h"
#include "Engine/Entities/oCEntityModifiersHolder.h"
#include "Engine/Vfx/Effects/oCScheduledVfxPool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Turns a route into the word used in the details of "route" findings, so a mismatch reads like
// "row static, class virtual".
const char* ClassTableRouteName(oEMetaRoute a_eRoute)
{
    switch (a_eRoute)
    {
    case oEMetaRoute::None:
        return "none";
    case oEMetaRoute::Static:
        return "static";
    case oEMetaRoute::Virtual:
        return "virtual";
    }
    // Reached when the value matches none of the cases above, so an unexpected route still prints
    // something instead of leaving the function without a result.
    return "?";
}

// The route is known only to oCKindMetaClass, so the class is tested for that type at run time. A
// meta class of another kind, or a null pointer, makes the cast yield null and counts as None. A
// row for such a class must therefore say None to agree.
oEMetaRoute ClassTableRouteOf(oIMetaClass* a_pClass)
{
    const oCKindMetaClass* pKind = dynamic_cast<const oCKindMetaClass*>(a_pClass);
    return pKind ? pKind->GetDynamicTypeRoute() : oEMetaRoute::None;
}

// The registered class that carries the row's name, whatever its identifier.
oIMetaClass* ClassTableFindByName(const char* a_szName)
{
    // The registry pointer may be null. The loop condition tests it on each pass before Count(),
    // so a null registry gives nullptr rather than a crash. The names are compared by content and
    // case, and the first match in registry order wins.
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    for (std::uint32_t i = 0; pClasses && i < pClasses->Count(); ++i)
        if (std::strcmp((*pClasses)[i]->GetNameText(), a_szName) == 0)
            return (*pClasses)[i];
    return nullptr;
}

// Quotes a text for a finding's detail. Null becomes (none) without quotes, while an empty string
// becomes a pair of quotes, so the two stay distinguishable in the output.
std::string ClassTableText(const char* a_sz)
{
    return a_sz ? std::string("\"") + a_sz + "\"" : std::string("(none)");
}
} // namespace

namespace
{
// Disagreements that stand for now, each with why. A built class that
// disagrees in a column not listed here fails; an entry whose class now
// agrees fails too, so the list only shrinks.
struct oSKnownDisagreement
{
    // Class and column together form the key. Both must match a finding's texts exactly, so the
    // column has to be spelled as the checks below spell it: "base", "abstract", "route", "label",
    // "identifier" or "class".
    const char* m_szClass;
    const char* m_szColumn;
    // Printed beside the finding when the entry is used; it plays no part in the matching.
    const char* m_szWhy;
};

// Each entry's reason is what the class's own description says against its
// row.
const oSKnownDisagreement s_aKnownDisagreements[] = {
    {"oCBaseLightGo", "label", "its light registration labels it \"Light base\""},
    {"oCSpotLightShadowMaskGo", "label", "its light registration labels it \"Spot shadow mask\""},
    {"oCBasicSignalGo", "label", "its game-object registration labels it \"Basic signal\""},
    {"oCDummyGo", "label", "its placed-object registration labels it \"Dummy\""},
    {"oIScriptValueGO", "label", "its script-value registration labels it \"Script value\""},
    {"oCBasicFModEventGo", "label", "its sound registration gives the display name \"Basic FMod event\""},
    {"oCFModEventMixGo", "label", "its sound registration names it \"FMod event mix\""},
    {"oCFModEventGroupsPreloadGo", "label", "its sound registration gives the label \"FMod event preload\""},
    {"oCBasicSoundGo", "label", "its sound registration gives the display name \"Basic 3d sound\""},
    {"oCRenderSettingsGo", "label", "its render-settings registration labels it \"Render settings\""},
    {"oCQuadOccluderGo", "label", "its occluder registration labels it \"Quad occluder\""},
    {"oCDecalGo", "label", "its light and decal registration labels it \"Texture decal\""},
    {"oCQ1BasicHudSettingsGo", "label",
     "its HUD settings registration labels it \"Korvel1 basic HUD settings\""},
    {"oCMonoStateStoreGo", "label", "its member registration sets the label \"Mono state store\""},
    {"oCMultiGameObject", "label", "its member registration sets the label \"Prefab\""},
    {"oCMultiStateApplyGo", "label", "its member registration sets the label \"Multi State Apply\""},
    {"oCMultiStateStoreGo", "label", "its member registration sets the label \"Multi State Store\""},
    {"oCUiInputPadTestWindow", "label",
     "its window registration gives the display name \"oCUiInputPadTestWindow\""},
    {"oIGameVar", "abstract", "the game variable base is abstract"},
    {"oCGameObject", "abstract", "the concrete base of every game object: levels store plain ones"},
    {"oIPerformanceProfileValue", "abstract", "the profile value base is abstract, with no data"},
};

// One column of one row that disagrees with the registry. The findings are gathered first and
// judged later against the known list. The members are std::string because the details are
// assembled from temporaries that are gone by then.
struct oSClassTableFinding
{
    std::string m_sClass;
    std::string m_sColumn;
    std::string m_sDetail;
};

// Compares one registered class with its row; appends what differs.
void ClassTableCompare(const oSReflectedClassRow& a_rRow, oIMetaClass* a_pClass,
                       std::vector<oSClassTableFinding>& a_rvOut)
{
    // A null base stands for a root class. A row with a null m_szBase matches only a class without
    // a base; a row that names one needs a base of that same name. The szBase test comes before
    // strcmp, so a root class checked against a named base is a mismatch, not a null read.
    oIMetaClass* pBase = a_pClass->GetBase();
    const char* szBase = pBase ? pBase->GetNameText() : nullptr;
    // A root class is linked under nothing (the null class is no base).
    const bool bBaseMatches = a_rRow.m_szBase ? (szBase && std::strcmp(szBase, a_rRow.m_szBase) == 0) : !pBase;
    if (!bBaseMatches)
        a_rvOut.push_back({a_rRow.m_szClass, "base",
                           "row " + ClassTableText(a_rRow.m_szBase) + ", class " + ClassTableText(szBase)});
    // Each column is compared independently of the others, so one class can add up to four
    // findings here, and each needs its own entry in the known list.
    const bool bAbstract = a_pClass->HasFlag(oEMetaItemFlag::Abstract);
    if (bAbstract != a_rRow.m_bAbstract)
        a_rvOut.push_back({a_rRow.m_szClass, "abstract",
                           std::string("row ") + (a_rRow.m_bAbstract ? "yes" : "no") + ", class " +
                               (bAbstract ? "yes" : "no")});
    const oEMetaRoute eRoute = ClassTableRouteOf(a_pClass);
    if (eRoute != a_rRow.m_eRoute)
        a_rvOut.push_back({a_rRow.m_szClass, "route",
                           std::string("row ") + ClassTableRouteName(a_rRow.m_eRoute) + ", class " +
                               ClassTableRouteName(eRoute)});
    const char* szLabel = a_pClass->GetLabelText();
    // A null label in the row is compared as an empty string, so a row without a label agrees with
    // a class whose label is empty. The class's own label goes straight to strcmp and must not be
    // null.
    if (std::strcmp(szLabel, a_rRow.m_szLabel ? a_rRow.m_szLabel : "") != 0)
        a_rvOut.push_back({a_rRow.m_szClass, "label",
                           "row " + ClassTableText(a_rRow.m_szLabel) + ", class " + ClassTableText(szLabel)});
}
} // namespace

// Works in three passes: look up each row's class and collect the differences, sort those into
// known and failing, then look for known entries that no longer apply. Only the last two passes
// and the pending count report failures, so one run lists every disagreement.
TEST(oReflectedClassTable, EveryBuiltClassCarriesTheIdentityOfItsRow)
{
    std::uint32_t uBuilt = 0;
    std::uint32_t uPending = 0;
    std::vector<oSClassTableFinding> vFindings;
    // Names of the classes found in the registry, by identifier or by name. The last pass uses it
    // to leave alone the known entries of classes that are still pending.
    std::set<std::string> oBuiltClasses;
    for (const oSReflectedClassRow& rRow : oGetReflectedClassRows())
    {
        // The identifier is the primary key of a row. The name is used for lookup only when the
        // identifier finds nothing.
        oIMetaClass* pClass = oFindMetaClassById(rRow.m_uClassId);
        if (!pClass)
        {
            // A class of the right name under another identifier is present but misnumbered. It
            // becomes an "identifier" finding and is counted neither as built nor as pending, so
            // the two totals can add up to less than the number of rows.
            if (oIMetaClass* pNamed = ClassTableFindByName(rRow.m_szClass))
            {
                // Two 32-bit identifiers need at most 32 characters here plus the terminator, so
                // 64 is enough; snprintf would cut the text off rather than write past the end.
                char acIds[64];
                std::snprintf(acIds, sizeof(acIds), "row 0x%X, class 0x%X", rRow.m_uClassId, pNamed->GetId());
                vFindings.push_back({rRow.m_szClass, "identifier", acIds});
                oBuiltClasses.insert(rRow.m_szClass);
            }
            else
            {
                std::printf("[ class table ] pending: %s (0x%X)\n", rRow.m_szClass, rRow.m_uClassId);
                ++uPending;
            }
            continue;
        }
        ++uBuilt;
        oBuiltClasses.insert(rRow.m_szClass);
        // The identifier belongs to a class of another name. Comparing the remaining columns would
        // measure the row against an unrelated class, so only this one finding is recorded and the
        // comparison is skipped.
        if (std::strcmp(pClass->GetNameText(), rRow.m_szClass) != 0)
        {
            vFindings.push_back({rRow.m_szClass, "class",
                                 std::string("the identifier is registered as \"") + pClass->GetNameText() + "\""});
            continue;
        }
        ClassTableCompare(rRow, pClass, vFindings);
    }

    // The class and column pairs of known entries that matched a finding in this run. An entry
    // missing from this set at the end has nothing left to excuse.
    std::set<std::pair<std::string, std::string>> oKnownSeen;
    for (const oSClassTableFinding& rFinding : vFindings)
    {
        const oSKnownDisagreement* pKnown = nullptr;
        // The class and the column must both match, so an entry for a class's "label" does not
        // excuse a wrong "base". The comparison is by content, since the left side is a
        // std::string.
        for (const oSKnownDisagreement& rKnown : s_aKnownDisagreements)
            if (rFinding.m_sClass == rKnown.m_szClass && rFinding.m_sColumn == rKnown.m_szColumn)
                pKnown = &rKnown;
        if (pKnown)
        {
            // A known finding is noted and printed with its reason but does not fail the test.
            // Without this insert, the pass below would report the entry as outdated.
            oKnownSeen.insert({rFinding.m_sClass, rFinding.m_sColumn});
            std::printf("[ class table ] known: %s: column %s: %s (%s)\n", rFinding.m_sClass.c_str(),
                        rFinding.m_sColumn.c_str(), rFinding.m_sDetail.c_str(), pKnown->m_szWhy);
            continue;
        }
        // ADD_FAILURE is not fatal, so the loop goes on and the remaining findings are reported
        // too.
        ADD_FAILURE() << rFinding.m_sClass << ": column " << rFinding.m_sColumn << ": " << rFinding.m_sDetail;
    }
    // Example: if the row of oCDecalGo took the label "Texture decal", the comparison would add no
    // finding, the pair would be absent from oKnownSeen, and the entry would fail here until it is
    // removed. Entries of classes that were not found are passed over, because nothing was
    // compared for them.
    for (const oSKnownDisagreement& rKnown : s_aKnownDisagreements)
        if (oBuiltClasses.count(rKnown.m_szClass) && !oKnownSeen.count({rKnown.m_szClass, rKnown.m_szColumn}))
            ADD_FAILURE() << rKnown.m_szClass << ": column " << rKnown.m_szColumn
                          << " now agrees with its row: take it off the list of known disagreements";
    std::printf("[ class table ] %u rows built, %u pending\n", uBuilt, uPending);
    // Every row's class is built: a row left pending is a class the program
    // can neither store nor read.
    EXPECT_EQ(uPending, 0u);
    // RecordProperty puts both totals into the test's entry of the GoogleTest report file, where
    // tools can read them without parsing the printed lines.
    RecordProperty("RowsBuilt", static_cast<int>(uBuilt));
    RecordProperty("RowsPending", static_cast<int>(uPending));
}

// A lookup by identifier returns a single class, so a second registration under the same number
// would not show in the test above. This one walks the whole registry and counts instead.
TEST(oReflectedClassTable, NoRowIdentifierIsRegisteredTwice)
{
    std::map<std::uint32_t, std::uint32_t> oCounts;
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    // Fatal because the loop below uses the pointer without testing it again.
    ASSERT_NE(pClasses, nullptr);
    // Only identifiers that have a row are counted; classes outside the tables are ignored. A row
    // with no registered class never enters the map, so it does not fail here.
    for (std::uint32_t i = 0; i < pClasses->Count(); ++i)
        if (oFindReflectedClassRow((*pClasses)[i]->GetId()))
            ++oCounts[(*pClasses)[i]->GetId()];
    // The row lookup cannot give null here, since an identifier enters the map only after the same
    // lookup found its row.
    for (const auto& [uId, uCount] : oCounts)
        EXPECT_EQ(uCount, 1u) << oFindReflectedClassRow(uId)->m_szClass;
}

// Checks classes against tables that list their properties in order: position i in the class must
// be position i in the table, so reordering properties fails even when the set of them is
// unchanged.
TEST(oReflectedClassTable, ClassesRegisteredFromMemberTablesFollowTheirRows)
{
    for (const oSReflectedMemberTable& rTable : oGetParticleEmitterShapeMemberTables())
    {
        oIMetaClass* pClass = oFindMetaClassById(rTable.m_uClassId);
        // A table whose class is not registered is only printed here; the first test is the one
        // that fails for pending rows.
        if (!pClass)
        {
            std::printf("[ class table ] members of %s pending\n", rTable.m_szClass);
            continue;
        }
        // Adds the class name to any failure in the rest of this pass, since the checks below
        // print only the values that differ.
        SCOPED_TRACE(rTable.m_szClass);
        EXPECT_EQ(pClass->GetVersion(), rTable.m_uVersion);
        EXPECT_EQ(pClass->HasFlag(oEMetaItemFlag::Hidden), rTable.m_bHidden);
        const oCTVector<oIMetaProperty*>& rProperties = pClass->GetProperties();
        // The loop below indexes both lists with one counter, so differing counts must stop the
        // test before it reads past the shorter one. Being fatal, it leaves the whole test, and
        // the tables that follow are not checked.
        ASSERT_EQ(rProperties.Count(), rTable.m_aProperties.size());
        for (std::uint32_t i = 0; i < rProperties.Count(); ++i)
        {
            EXPECT_STREQ(rProperties[i]->GetNameText(), rTable.m_aProperties[i].m_szName);
            EXPECT_EQ(rProperties[i]->GetId(), rTable.m_aProperties[i].m_uId) << rTable.m_aProperties[i].m_szName;
            // EXPECT_STREQ treats null and an empty string as different, unlike the label column
            // of ClassTableCompare, which takes them as equal.
            EXPECT_STREQ(rProperties[i]->GetLabelText(), rTable.m_aProperties[i].m_szLabel);
        }
    }
}

namespace
{
// The property of that name, on the class or one of its bases.
oIMetaProperty* ClassTableFindProperty(oIMetaClass* a_pClass, const char* a_szName)
{
    // Starts at the class itself and climbs towards the root, so a property declared again in a
    // derived class is found before the one of its base. The climb lets a row name a class that
    // only inherits the accessor.
    for (oIMetaClass* pClass = a_pClass; pClass; pClass = pClass->GetBase())
        if (oIMetaProperty* pProperty = pClass->FindPropertyByName(a_szName))
            return pProperty;
    return nullptr;
}

// The counterpart of ClassTableFindProperty for methods, with the same order from derived class to
// base. Within one class the methods are compared one by one, and the first of that name is
// returned.
oIMetaMethod* ClassTableFindMethod(oIMetaClass* a_pClass, const char* a_szName)
{
    for (oIMetaClass* pClass = a_pClass; pClass; pClass = pClass->GetBase())
    {
        const oCTVector<oIMetaMethod*>& rMethods = pClass->GetMethods();
        for (std::uint32_t i = 0; i < rMethods.Count(); ++i)
            if (std::strcmp(rMethods[i]->GetNameText(), a_szName) == 0)
                return rMethods[i];
    }
    return nullptr;
}

// Whether the test may build an instance of the row's class to try its
// accessors: a concrete class whose default construction runs.
bool ClassTableCanBuild(oIMetaClass* a_pClass)
{
    // A class may have no row. Then only the Abstract flag decides; with a row, the
    // oClassRowNeverConstruct bit of m_uNeverRun also rules the class out.
    const oSReflectedClassRow* pRow = oFindReflectedClassRowByName(a_pClass->GetNameText());
    return !a_pClass->HasFlag(oEMetaItemFlag::Abstract) && !(pRow && (pRow->m_uNeverRun & oClassRowNeverConstruct));
}

// A value type as the registry names it ("oFloat", "oCShader*", "oCVec3&").
std::string ClassTableTypeName(oIMetaType* a_pType)
{
    // The type appends its name to the string it is given, so the string must start empty. The
    // result is a std::string of its own, which stays valid after sName is destroyed.
    oCTString<char> sName;
    a_pType->AppendName(sName);
    return sName.GetText();
}

// Writes a_Value through the property and reads it back.
template<class T>
T ClassTableRoundTrip(oIMetaProperty* a_pProperty, void* a_pObject, T a_Value, std::int32_t a_iIndex)
{
    // The value travels in variants both ways, through the registered setter and getter instead of
    // direct access to the field.
    oCVariant oIn;
    oIn.SetCopyOf(a_Value);
    a_pProperty->SetValue(a_pObject, oIn, a_iIndex, 0);
    oCVariant oOut;
    a_pProperty->GetValue(a_pObject, oOut, a_iIndex, 0);
    // An empty variant means the getter delivered nothing, and the result is then T(): false or
    // zero. Callers therefore also write a value other than T(), which such a getter could not
    // appear to return.
    return oOut.IsEmpty() ? T() : oOut.As<T>();
}
} // namespace

// Every accessor of a built class is registered under its row's name, with
// its row's value type, read-only when the row says so; plain values written
// through the property read back (each index of an indexed one on its own).
TEST(oReflectedClassTable, BuiltClassesBindTheAccessorsOfTheirRows)
{
    std::uint32_t uBuilt = 0;
    std::uint32_t uPending = 0;
    for (const oSReflectedAccessorRow& rRow : oGetReflectedAccessorRows())
    {
        oIMetaClass* pClass = ClassTableFindByName(rRow.m_szClass);
        // Looked up by name because the accessor rows are used here by class name. An absent class
        // only adds to the printed total and does not fail this test.
        if (!pClass)
        {
            ++uPending;
            continue;
        }
        ++uBuilt;
        SCOPED_TRACE(std::string(rRow.m_szClass) + " " + rRow.m_szProperty);
        oIMetaProperty* pProperty = ClassTableFindProperty(pClass, rRow.m_szProperty);
        // Fatal, as the pointer is used by all the checks that follow. It ends the whole test, so
        // the rows after it are not examined in that run.
        ASSERT_NE(pProperty, nullptr) << "not registered";
        ASSERT_NE(pProperty->GetValueType(), nullptr);
        EXPECT_EQ(ClassTableTypeName(pProperty->GetValueType()), rRow.m_szType);
        EXPECT_EQ(pProperty->HasSetter(), !rRow.m_bReadOnly);
        // A property must report itself as an array exactly when its row has the IndexedGetter
        // shape; either one without the other fails.
        EXPECT_EQ(pProperty->IsArray(), rRow.m_eShape == oEReflectedAccessorShape::IndexedGetter);

        // Only oBool and oFloat values are written and read back. Accessors of other types are
        // checked for registration, type, setter and shape alone.
        const bool bBool = std::strcmp(rRow.m_szType, "oBool") == 0;
        const bool bPlain = bBool || std::strcmp(rRow.m_szType, "oFloat") == 0;
        // The remaining checks need a setter, a plain value type and an object to work on. Rows
        // lacking any of these end here, having passed through the checks above.
        if (rRow.m_bReadOnly || !bPlain || !ClassTableCanBuild(pClass))
            continue;
        void* pObject = pClass->CreateInstance();
        ASSERT_NE(pObject, nullptr);
        // The last valid index, or 0 for a row without elements. With 4 elements the loop tries 0
        // and 3; with 0 or 1 it tries index 0 twice, which is harmless.
        const std::int32_t iLast = rRow.m_uElements ? rRow.m_uElements - 1 : 0;
        for (std::int32_t iIndex : {0, iLast})
        {
            if (bBool)
            {
                // True is written before false, so the second check sees a real change. A setter
                // that did nothing could not satisfy both.
                EXPECT_TRUE(ClassTableRoundTrip(pProperty, pObject, true, iIndex)) << iIndex;
                EXPECT_FALSE(ClassTableRoundTrip(pProperty, pObject, false, iIndex)) << iIndex;
            }
            else
            {
                // 0.75 and 2.5 are exact in binary floating point, so plain equality is right
                // here. The second value lies above 1, so a setter that limited its input to 1
                // would fail.
                EXPECT_EQ(ClassTableRoundTrip(pProperty, pObject, 0.75f, iIndex), 0.75f) << iIndex;
                EXPECT_EQ(ClassTableRoundTrip(pProperty, pObject, 2.5f, iIndex), 2.5f) << iIndex;
            }
        }
        if (rRow.m_uElements > 1)
        {
            // Indices are their own elements.
            ClassTableRoundTrip(pProperty, pObject, true, 0);
            // Written after index 0 on purpose: if both indices reached the same storage, this
            // false would replace the true, and reading index 0 below would show it.
            ClassTableRoundTrip(pProperty, pObject, false, iLast);
            oCVariant oFirst;
            pProperty->GetValue(pObject, oFirst, 0, 0);
            EXPECT_TRUE(oFirst.As<bool>());
        }
        // The object came from CreateInstance as an untyped pointer, so it is released through the
        // same meta class, which knows its real type.
        oDeleteMetaValue(pClass, pObject);
    }
    std::printf("[ class table ] %u accessor rows built, %u pending\n", uBuilt, uPending);
}

// Rows describe a method by its name and, where given, its label, its one argument and its result.
// As with the accessors, classes that are not registered are counted and printed without failing.
TEST(oReflectedClassTable, BuiltClassesDeclareTheScriptMethodsOfTheirRows)
{
    std::uint32_t uBuilt = 0;
    std::uint32_t uPending = 0;
    for (const oSReflectedScriptMethodRow& rRow : oGetReflectedScriptMethodRows())
    {
        oIMetaClass* pClass = ClassTableFindByName(rRow.m_szClass);
        if (!pClass)
        {
            ++uPending;
            continue;
        }
        ++uBuilt;
        SCOPED_TRACE(std::string(rRow.m_szClass) + " " + rRow.m_szMethod);
        oIMetaMethod* pMethod = ClassTableFindMethod(pClass, rRow.m_szMethod);
        ASSERT_NE(pMethod, nullptr) << "not declared";
        // A row without a label leaves the method the label derived from
        // its name, as every unlabelled method gets at start-up.
        if (rRow.m_szLabel)
        {
            EXPECT_STREQ(pMethod->GetLabelText(), rRow.m_szLabel);
        }
        // A row can name one argument at most, so the method must take exactly one when
        // m_szArgument is set and none when it is null.
        EXPECT_EQ(pMethod->GetArgumentCount(), rRow.m_szArgument ? 1u : 0u);
        oIMetaType* pResult = pMethod->GetReturn().GetType();
        // The count check above does not stop the test, so the count is tested again before
        // argument 0 is read; a method without arguments would have nothing there.
        if (rRow.m_szArgument && pMethod->GetArgumentCount() == 1)
        {
            EXPECT_STREQ(pMethod->GetArgument(0).GetNameText(), rRow.m_szArgument);
        }
        else if (!rRow.m_szArgument)
        {
            // For a method without arguments, row and method must agree on whether there is a
            // result at all: a null m_szResult requires a null return type.
            EXPECT_EQ(rRow.m_szResult != nullptr, pResult != nullptr) << "result";
        }
        if (rRow.m_szResult)
        {
            ASSERT_NE(pResult, nullptr);
            // The result type is compared by its registry name, so pointer and reference marks in
            // the row's text count as well.
            EXPECT_EQ(ClassTableTypeName(pResult), rRow.m_szResult);
        }
    }
    std::printf("[ class table ] %u script method rows built, %u pending\n", uBuilt, uPending);
}

// With every library linked (their registrations, renames and owned
// classes all present), the terrain and tiled navigation-mesh objects read
// back the default object they write, in text and in binary.
TEST(oReflectedClassTable, TheTerrainAndTiledNavMeshObjectsReloadTheirDefaults)
{
    for (const char* pName : {"oCBasicHeightMapGo", "oCDetourNavMeshByTiles", "oCBasicDetourNavMeshByTilesGo",
                              "oCBasicDetourMultiTileNavMeshGo"})
    {
        SCOPED_TRACE(pName);
        oIMetaClass* pClass = ClassTableFindByName(pName);
        ASSERT_NE(pClass, nullptr);
        oISerializable* pSaved = oCreateSerializable(pClass);
        ASSERT_NE(pSaved, nullptr);
        // Both forms are taken from the same untouched object and serve as the reference for each
        // reload below.
        const std::string sText = oSaveText(pSaved);
        const std::vector<uint8_t> vBytes = oSaveBinary(pSaved);
        EXPECT_FALSE(sText.empty());
        EXPECT_FALSE(vBytes.empty());
        for (const bool bBinary : {false, true})
        {
            // Each format gets a fresh object, so what the text load did cannot carry over into
            // the binary check.
            oISerializable* pRead = oCreateSerializable(pClass);
            ASSERT_NE(pRead, nullptr);
            // On failure the message carries the whole saved text for the text format, which shows
            // what the reader was given.
            EXPECT_TRUE(bBinary ? oLoadBinary(vBytes, pRead) : oLoadText(sText, pRead)) << (bBinary ? "binary" : sText);
            // The objects are compared by saving again: the reloaded one must produce the same
            // bytes. On the text pass both sides are empty vectors and the check passes trivially;
            // the text itself is compared just below.
            EXPECT_EQ(bBinary ? oSaveBinary(pRead) : std::vector<uint8_t>(), bBinary ? vBytes : std::vector<uint8_t>());
            if (!bBinary)
                EXPECT_EQ(oSaveText(pRead), sText);
            oDestroySerializable(pRead);
        }
        oDestroySerializable(pSaved);
    }
}

// The plain records among the table's classes: a value the meta class makes
// is the record's default, and its copy carries every field.
TEST(oReflectedClassTable, PlainRecordsAreMadeAndCopiedThroughTheirMetaClasses)
{
    {
        oIMetaClass* pClass = oCEntityTempModifier::GetStaticMetaClass();
        ASSERT_EQ(pClass->GetId(), 0x105F8B01u);
        // CreateInstance returns an untyped pointer, so the cast is right only because pClass is
        // the meta class of this very type.
        auto* pMade = static_cast<oCEntityTempModifier*>(pClass->CreateInstance());
        ASSERT_NE(pMade, nullptr);
        EXPECT_EQ(pMade->m_pModifier, nullptr);
        EXPECT_EQ(pMade->m_fRemaining, 0.0f);
        // The modifier lives on the stack and the record merely points to it. The clone must hold
        // the same address, not a copy of the modifier, and deleting the clone must leave the
        // modifier alone.
        oCEntityFloatModifier oModifier(2.0f);
        const oCEntityTempModifier oSource{&oModifier, 1.25f};
        auto* pCopy = static_cast<oCEntityTempModifier*>(pClass->Clone(&oSource));
        ASSERT_NE(pCopy, nullptr);
        EXPECT_EQ(pCopy->m_pModifier, &oModifier);
        EXPECT_EQ(pCopy->m_fRemaining, 1.25f);
        oDeleteMetaValue(pClass, pMade);
        oDeleteMetaValue(pClass, pCopy);
    }
    {
        oIMetaClass* pClass = oCScheduledVfxParam::GetStaticMetaClass();
        ASSERT_EQ(pClass->GetId(), 0x123FAB2Eu);
        // Every number in the vectors is different, so a clone that swapped position, target and
        // scale would be caught, as would one that left a field at a default unlike the value set
        // here.
        oCScheduledVfxParam oSource;
        oSource.m_v3Position = oCVec3(1.0f, 2.0f, 3.0f);
        oSource.m_v3Target = oCVec3(4.0f, 5.0f, 6.0f);
        oSource.m_qRotation = oCQuaternion(0.0f, 1.0f, 0.0f, 0.0f);
        oSource.m_v3Scale = oCVec3(7.0f, 8.0f, 9.0f);
        oSource.m_iStartMode = 1;
        auto* pCopy = static_cast<oCScheduledVfxParam*>(pClass->Clone(&oSource));
        ASSERT_NE(pCopy, nullptr);
        EXPECT_TRUE(pCopy->m_v3Position == oSource.m_v3Position);
        EXPECT_TRUE(pCopy->m_v3Target == oSource.m_v3Target);
        EXPECT_TRUE(pCopy->m_qRotation == oSource.m_qRotation);
        EXPECT_TRUE(pCopy->m_v3Scale == oSource.m_v3Scale);
        // The source never sets the attachment, so this expects the default null pointer to arrive
        // unchanged in the clone.
        EXPECT_EQ(pCopy->m_pAttachment, nullptr);
        EXPECT_EQ(pCopy->m_iStartMode, 1);
        oDeleteMetaValue(pClass, pCopy);
    }
}

// Class flag 0x80 (Hidden: passed over by the lists that offer classes to
// make) on the classes whose registrations set it.
TEST(oReflectedClassTable, ClassesThatHideThemselvesCarryTheHiddenFlag)
{
    // Checked while compiling: if the enumerator's bit moved, the build would stop before any test
    // ran.
    static_assert(oMetaFlagBit(oEMetaItemFlag::Hidden) == 0x80u);
    for (const char* szClass : {"oCWeatherSettingsGo", "oCBasicDetourNavMeshGo", "oCPfAstarGraphGO"})
    {
        oIMetaClass* pClass = ClassTableFindByName(szClass);
        // Fatal, since the flag is read through this pointer on the next line; the class name goes
        // into the message because no trace is set here.
        ASSERT_NE(pClass, nullptr) << szClass;
        EXPECT_TRUE(pClass->HasFlag(oEMetaItemFlag::Hidden)) << szClass;
    }
}

// The reflected enumerations of the entity display, camera, cinematic,
// particle effector and other engine classes: name, label, and per enumerator its identifier (the first one's
// plus the value), its value and its name (the label too). Objects store the
// value alone, so the identifiers only name the enumerators.
TEST(oReflectedClassTable, EnumerationsNameAndLabelTheirValues)
{
    struct oSEnumCase
    {
        std::uint32_t m_uClassId;
        const char* m_szName;
        const char* m_szLabel;
        // Identifier of the enumerator with value 0; the others follow without gaps. In
        // "oSEntityCpnt3dNodeAttachMode", "World Attach" has value 1 and so the identifier
        // 0x1349036E + 1 = 0x1349036F. In each case listed, this number is the enumeration's own
        // identifier plus one.
        std::uint32_t m_uFirstValueId;
        // The position in this list is the enumerator's value, so the order matters: a new name
        // put in the middle would shift the expected value and identifier of those after it.
        std::vector<const char*> m_vNames;
    };
    const oSEnumCase aCases[] = {
        {0x1349036D, "oSEntityCpnt3dNodeAttachMode", "Entity 3d Node Attach Mode", 0x1349036E,
         {"Local Attach", "World Attach"}},
        {0x107342B0, "oSEntityCpntShaderParam", "EntityCpnt ShaderParam", 0x107342B1,
         {"Color", "Float", "Vec3", "Int", "Vec2"}},
        {0x0D59CFB9, "oECameraGoOffsetMode", "Camera Offset Mode", 0x0D59CFBA,
         {"World", "TargetLocal", "CameraLocal"}},
        {0x108F83DD, "oSCineCamAnimMode", "Cine Cam Anim Mode", 0x108F83DE,
         {"Manual", "BoneMatrix", "BonePositionAndBoneTarget"}},
        {0x11985694, "oSCamAnimShot", "Cam Anim Shot", 0x11985695,
         {"Linear", "Orbit", "Rotation", "Lateral Tracking Shot", "Distance Tracking Shot", "Static",
          "Orbit With Target Movement", "Spline"}},
        {0x128BE260, "oSActivateEntityCpntCineBlocMode", "Activate EntityCpnt CineBloc Mode", 0x128BE261,
         {"Activate", "Deactivate", "Link"}},
        {0x11C8CDC8, "oSEffectorOutput", "Color output", 0x11C8CDC9,
         {"Vertex color", "Custom 01", "Custom 02"}},
        {0x106B8E5E, "oSRootMotion", "Root Motion", 0x106B8E5F,
         {"None", "Translation XZ, Rotation Y", "Translation XZ, No Rotation"}},
        {0x123790C2, "oSEntityCpntValueMixerOperation", "Mixer operation", 0x123790C3,
         {"Add", "Multiply", "Average", "Min", "Max"}},
        {0x19D48E4B, "oSEntityLocatorPositionOverride", "Entity Locator Position Override", 0x19D48E4C,
         {"None", "World Position Value", "World Decal Value"}},
        {0xB5F501CA, "oSEntityLocatorOrientationOverride", "Entity Locator Orientation Override", 0xB5F501CB,
         {"None", "Locator Orientation", "World At Value"}},
        {0x37A838F8, "oSEntityLocatorScaleOverride", "Entity Locator Scale Override", 0x37A838F9,
         {"None", "Scale Value"}},
        {0x12C1E897, "oSEntityCpntValueOperation", "Value Operation", 0x12C1E898, {"+", "-", "x", "/", "modulo"}},
        {0x124A07D3, "oSEntityCpntHitPointChangeMaxBhv", "EntityCpntHitPoint Change Max Bhv", 0x124A07D4,
         {"Fix Ratio", "Fix Hit Point", "Fill Hit Point"}},
        {0x108F33CD, "oSCollisionVolumeType", "Collision volume type", 0x108F33CE, {"Extent", "ShapeList"}},
        {0x125A223A, "oSEntityTargetComputerTargeting", "Target Computer Targeting", 0x125A223B,
         {"Best One", "Average Pos"}},
        {267375283, "oSGameCreditsLineType", "Game credits line type", 267375284, {"BigTitle", "Title", "Name"}},
        {0x4DD7300, "oS3dParticleEffectSimulationSpace", "3d Particle Effect Simulation Space", 0x4DD7301,
         {"World", "Local"}},
        {314725407, "oSUIGameButtonState", "Game Button State", 314725408,
         {"Standard", "Hovered", "Pressed", "Active", "Disabled"}},
    };
    for (const oSEnumCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        // The cast gives null both for an identifier that is not registered and for one that
        // belongs to a class which is no enumeration, so the assertion below covers both.
        auto* pEnum = dynamic_cast<oCEnumMetaClass*>(oFindMetaClassById(rCase.m_uClassId));
        ASSERT_NE(pEnum, nullptr);
        EXPECT_STREQ(pEnum->GetNameText(), rCase.m_szName);
        EXPECT_STREQ(pEnum->GetLabelText(), rCase.m_szLabel);
        // Must hold before the loop, which uses the enumeration's count to index the expected
        // names.
        ASSERT_EQ(pEnum->GetValueCount(), rCase.m_vNames.size());
        // Four bytes is also the size of the std::int32_t that WriteValue fills below, so the
        // write stays inside it.
        EXPECT_EQ(pEnum->GetSizeAlign()->m_uSize, 4u);
        for (std::uint32_t i = 0; i < pEnum->GetValueCount(); ++i)
        {
            const oCMetaEnumValue* pValue = pEnum->GetValueAt(i);
            EXPECT_EQ(pValue->GetId(), rCase.m_uFirstValueId + i) << i;
            EXPECT_EQ(pValue->GetValue(), static_cast<std::int32_t>(i));
            EXPECT_STREQ(pValue->GetNameText(), rCase.m_vNames[i]);
            EXPECT_STREQ(pValue->GetLabelText(), rCase.m_vNames[i]);
        }
        // The value is what a field of the enumeration holds.
        std::int32_t iStored = 0;
        // Writes the highest value, for example 4 for an enumeration of five names. Each case has
        // at least two names, so this is never 0, and a write that did nothing would leave iStored
        // at 0 and fail.
        pEnum->WriteValue(&iStored, static_cast<std::int32_t>(rCase.m_vNames.size() - 1));
        EXPECT_EQ(iStored, static_cast<std::int32_t>(rCase.m_vNames.size() - 1));
    }
}
