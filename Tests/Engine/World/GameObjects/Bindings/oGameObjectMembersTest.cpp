/*
 * Tests how class and member rows turn into reflection data, and how values behave when they are
 * written through that data. A local test class is registered from its own rows with the shared
 * helpers, which covers constraint kinds and units independently of the real classes. The
 * remaining tests compare registered game-object classes with literal identifiers, labels,
 * versions and units, check the tables for clashes, and set values on a signal and a timer. Member
 * writes go through oSetGoMember, which wraps the value in a variant and applies the member's
 * constraints. Most lookups use the numeric identifier, so those numbers are the real contract
 * here.
 */
#include "../Calls/GameCallTestObjects.h"
#include "GoMemberRowsCheck.h"

#include "Kernel/Math/oSUnit.h"
#include "Common/Reflection/oCGameObjectEdition.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oICollectionAccess.h"
#include "Common/Reflection/oITMetaAdapterImpl.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Reflection/oMetaUserDataKinds.h"
#include "Engine/World/GameObjects/Bindings/oGameObjectMemberTables.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/Calls/oCSpatiatializedEventReceiverGo.h"
#include "Engine/World/GameObjects/Standard/oCBasicSignalGo.h"
#include "Engine/World/GameObjects/Standard/oCTimerGo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// A class registered from rows of every constraint kind and unit, through
// the same helpers the game-object classes use.
class oCGoMemberRowsTestObject
{
    oMETA_CLASS_DECLARE(oCGoMemberRowsTestObject);

public:
    // Runs during registration of the class and adds the members from g_oGoMemberTestClassRow.
    static void RegisterMembers(oCMetaClass* a_pClass);

    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float a_fSpeed) { m_fSpeed = a_fSpeed; }
    float GetDelay() const { return m_fDelay; }
    void SetDelay(float a_fDelay) { m_fDelay = a_fDelay; }
    // Has no matching setter, so it serves as the case of a property that can be read but not
    // written.
    const oCString& GetName() const { return m_sName; }

    // The starting values matter little to the constraint cases, because each case writes a member
    // before reading it back.
    float m_fDuration = 5.0f;
    unsigned int m_uCount = 1;
    unsigned int m_uCapped = 0;
    bool m_bPlain = false;
    float m_fSpeed = 0.0f;
    float m_fDelay = 0.0f;
    oCString m_sName;
};

// Between them the rows use the five constraint kinds and the three bindings. Labels come as text,
// null and empty, because the last two must both lead to a derived label. The upper bound of
// m_uCount is one below the largest 32-bit value, so that largest value can be used as an input
// that must be lowered.
constexpr oSGoMemberRow g_aGoMemberTestRows[] = {
    {"m_fDuration", oEGoMemberBinding::Field, "float", 0x7E5A0B01, "Duration of one", oEGoMemberUnit::Seconds,
     oEGoMemberConstraint::Clamp, 0.0001, 1000.0},
    {"m_uCount", oEGoMemberBinding::Field, "oUInt32", 0x7E5A0B02, nullptr, oEGoMemberUnit::None,
     oEGoMemberConstraint::Clamp, 1.0, 4294967294.0},
    {"m_uCapped", oEGoMemberBinding::Field, "oUInt32", 0x7E5A0B03, "", oEGoMemberUnit::None,
     oEGoMemberConstraint::Maximum, 0.0, 4.0},
    {"m_bPlain", oEGoMemberBinding::Field, "bool", 0x7E5A0B04, nullptr, oEGoMemberUnit::Meters,
     oEGoMemberConstraint::None, 0.0, 0.0},
    {"GetSpeed/SetSpeed", oEGoMemberBinding::Pair, "float", 0x7E5A0B05, "Speed", oEGoMemberUnit::MetersPerSecond,
     oEGoMemberConstraint::MinimumThenMaximum, 0.0, 100.0},
    {"GetDelay/SetDelay", oEGoMemberBinding::Pair, "float", 0x7E5A0B06, nullptr, oEGoMemberUnit::Seconds,
     oEGoMemberConstraint::Minimum, 0.0, 0.0},
    {"GetName", oEGoMemberBinding::ReadOnlyPair, "oCString", 0x7E5A0B07, nullptr, oEGoMemberUnit::None,
     oEGoMemberConstraint::None, 0.0, 0.0},
};

// Major 1 with minor 7 packs to the version 0x00070001. Both flags, a category and an edition are
// set, so the class exercises the optional parts of a class row. The identifier must equal the one
// given to oMETA_CLASS_DEFINE_CONCRETE below.
const oSGoClassRow g_oGoMemberTestClassRow = {
    "oCGoMemberRowsTestObject", nullptr, 0x7E5A0B00, "Rows test", 1, 7, oGoClassFlagScript | oGoClassFlagHidden,
    "Render", "Internal", true, g_aGoMemberTestRows};

void oCGoMemberRowsTestObject::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGoMemberRowsTestObject;
    // The row is addressed directly, because this class is not part of the tables that
    // oFindGoClassRow searches.
    const oSGoClassRow* pRow = &g_oGoMemberTestClassRow;
    // The text is the key into the row's members and has to match the row's spelling exactly. The
    // template type has to agree with the row's type text, here float for "float", and the offset
    // must be that of the same member.
    oAddGoTableAttribute<float, C>(pRow, "m_fDuration", oMETA_OFFSETOF(C, m_fDuration));
    oAddGoTableAttribute<unsigned int, C>(pRow, "m_uCount", oMETA_OFFSETOF(C, m_uCount));
    oAddGoTableAttribute<unsigned int, C>(pRow, "m_uCapped", oMETA_OFFSETOF(C, m_uCapped));
    oAddGoTableAttribute<bool, C>(pRow, "m_bPlain", oMETA_OFFSETOF(C, m_bPlain));
    // A pair is found by the joined name "GetSpeed/SetSpeed", so both accessor names and the slash
    // belong to the key.
    oAddGoTableProperty<C>(pRow, "GetSpeed/SetSpeed", &C::GetSpeed, &C::SetSpeed);
    oAddGoTableProperty<C>(pRow, "GetDelay/SetDelay", &C::GetDelay, &C::SetDelay);
    // Passing a getter alone leaves the property without a setter, which HasSetter reports further
    // down.
    oAddGoTableProperty<C>(pRow, "GetName", &C::GetName);
    (void)a_pClass;
}

oMETA_CLASS_DEFINE_CONCRETE(oCGoMemberRowsTestObject, 0x7E5A0B00, oCNullClass, oEMetaRoute::None)

// Sets a member through the reflection write path (constraints first).
template<class T>
void oSetGoMember(void* a_pObject, oIMetaClass* a_pClass, std::uint32_t a_uId, const T& a_rValue)
{
    auto* pField = static_cast<oIMetaField*>(a_pClass->FindMemberById(a_uId, true));
    // A fatal assertion leaves this helper and not the test that called it. A caller therefore
    // runs on after a missing member, with the object unchanged.
    ASSERT_NE(pField, nullptr) << std::hex << a_uId;
    oCVariant oValue;
    // The last argument false makes the variant refer to the caller's value without owning it, so
    // that value must outlive this call. The cast is there because Set takes a non-const pointer.
    // The meta type follows from T, so the caller has to pass the member's exact type: 1.0f for a
    // float and 1u for an unsigned int.
    oValue.Set(const_cast<T*>(&a_rValue), oGetValueMetaType<T>(), false);
    pField->SetValueConstrained(a_pObject, oValue, -1, 0);
}

// Returns an empty text for a member without a unit, so callers can compare strings without a null
// case.
const char* oUnitSymbolOf(oIMetaMember* a_pMember)
{
    // The cast is unchecked: the member passed in must be an attribute or a property, since
    // m_pUnit belongs to oIMetaField.
    const oSUnit* pUnit = static_cast<oIMetaField*>(a_pMember)->m_pUnit;
    return pUnit ? pUnit->m_sSymbol.m_pText : "";
}

// Passing null as the category asks the opposite question: the result is then true when the class
// has no category record at all.
bool oHasOwnCategory(oIMetaClass* a_pClass, const char* a_szCategory)
{
    auto* pCategory = oFindMetaUserData<oCMetaClassCategory>(a_pClass, oMetaUserDataKinds::Category);
    return a_szCategory ? pCategory && pCategory->m_sName.EqualsCStr(a_szCategory) : pCategory == nullptr;
}

} // namespace

TEST(oGoMemberRows, ConstraintsUnitsAndLabelsFollowTheRows)
{
    oIMetaClass* pClass = oCGoMemberRowsTestObject::GetStaticMetaClass();
    // One object serves all cases. They do not depend on their order, because each one writes its
    // member and then reads the same member back.
    oCGoMemberRowsTestObject oObject;
    const struct
    {
        // Has to be an identifier from g_aGoMemberTestRows, because the row found for it is
        // dereferenced without a further check.
        std::uint32_t m_uId;
        // Double holds each 32-bit unsigned value exactly. A float would turn 4294967294 into
        // 4294967296 and spoil the cases at the upper bound.
        double m_dIn;
        double m_dOut;
    } aCases[] = {
        {0x7E5A0B01, 0.0, 0.0001f},         {0x7E5A0B01, 5000.0, 1000.0},
        {0x7E5A0B01, 1000.0, 1000.0},       {0x7E5A0B01, 2.5, 2.5},
        {0x7E5A0B02, 0.0, 1.0},             {0x7E5A0B02, 4294967295.0, 4294967294.0},
        {0x7E5A0B02, 4294967294.0, 4294967294.0}, {0x7E5A0B03, 7.0, 4.0},
        {0x7E5A0B03, 4.0, 4.0},             {0x7E5A0B03, 0.0, 0.0},
        {0x7E5A0B05, -3.0, 0.0},            {0x7E5A0B05, 250.0, 100.0},
        {0x7E5A0B05, 100.0, 100.0},         {0x7E5A0B06, -1.0, 0.0},
    };
    for (const auto& rCase : aCases)
    {
        const oSGoMemberRow* pRow = nullptr;
        for (const oSGoMemberRow& rRow : g_aGoMemberTestRows)
            if (rRow.m_uId == rCase.m_uId)
                pRow = &rRow;
        // The row's type text picks the C++ type for the write and the read. Both branches do the
        // same work, but the variant must be built from the member's own type.
        if (std::strcmp(pRow->m_szType, "float") == 0)
        {
            // For 0x7E5A0B01 an input of 0.0 lies below the clamp's minimum and reads back as
            // 0.0001f, while 2.5 lies inside and comes back unchanged.
            oSetGoMember(&oObject, pClass, rCase.m_uId, static_cast<float>(rCase.m_dIn));
            oCVariant oOut;
            static_cast<oIMetaField*>(pClass->FindMemberById(rCase.m_uId, false))->GetValue(&oObject, oOut, -1, 0);
            EXPECT_EQ(oOut.As<float>(), static_cast<float>(rCase.m_dOut)) << pRow->m_szName << " " << rCase.m_dIn;
        }
        else
        {
            // For 0x7E5A0B03 an input of 7 is lowered to the maximum 4, while 4 itself and 0 stay,
            // so the bound is inclusive.
            oSetGoMember(&oObject, pClass, rCase.m_uId, static_cast<unsigned int>(rCase.m_dIn));
            oCVariant oOut;
            static_cast<oIMetaField*>(pClass->FindMemberById(rCase.m_uId, false))->GetValue(&oObject, oOut, -1, 0);
            EXPECT_EQ(oOut.As<unsigned int>(), static_cast<unsigned int>(rCase.m_dOut))
                << pRow->m_szName << " " << rCase.m_dIn;
        }
    }

    // Two constraints for minimum-then-maximum, in that order; one clamp.
    EXPECT_EQ(static_cast<oIMetaField*>(pClass->FindMemberById(0x7E5A0B05, false))->GetConstraints().Count(), 2u);
    EXPECT_EQ(static_cast<oIMetaField*>(pClass->FindMemberById(0x7E5A0B01, false))->GetConstraints().Count(), 1u);
    // This member has a unit but no constraint, which shows that the two are registered
    // independently.
    EXPECT_EQ(static_cast<oIMetaField*>(pClass->FindMemberById(0x7E5A0B04, false))->GetConstraints().Count(), 0u);

    // Units by dimension; labels set, derived when none or an empty one is
    // set; a getter alone gives a property without setter.
    const struct
    {
        std::uint32_t m_uId;
        // An empty text means that the member must have no unit.
        const char* m_szUnit;
        const char* m_szLabel;
    } aMembers[] = {
        {0x7E5A0B01, "s", "Duration of one"}, {0x7E5A0B02, "", "Count"},     {0x7E5A0B03, "", "Capped"},
        {0x7E5A0B04, "m", "Plain"},           {0x7E5A0B05, "m/s", "Speed"},  {0x7E5A0B06, "s", "Delay"},
        {0x7E5A0B07, "", "Name"},
    };
    // Derived labels drop the prefixes of the name: "m_uCount" becomes "Count",
    // "GetDelay/SetDelay" becomes "Delay" and "GetName" becomes "Name".
    for (const auto& rMember : aMembers)
    {
        oIMetaMember* pMember = pClass->FindMemberById(rMember.m_uId, false);
        ASSERT_NE(pMember, nullptr) << std::hex << rMember.m_uId;
        EXPECT_STREQ(oUnitSymbolOf(pMember), rMember.m_szUnit) << pMember->GetNameText();
        EXPECT_STREQ(pMember->GetLabelText(), rMember.m_szLabel) << pMember->GetNameText();
    }
    EXPECT_FALSE(static_cast<oIMetaProperty*>(pClass->FindMemberById(0x7E5A0B07, false))->HasSetter());
    EXPECT_TRUE(static_cast<oIMetaProperty*>(pClass->FindMemberById(0x7E5A0B05, false))->HasSetter());
}

TEST(oGoMemberRows, ClassIdentityFollowsItsRow)
{
    // Meta classes of no registry, named after rows of the tables.
    oCMetaClass oClass;
    // The name has to be set before oRegisterGoClassIdentity runs, since the class's row is found
    // through it.
    oClass.SetName(oSStringRef("oCBaseLightGo"));
    // Compares addresses: the call hands back the table's own row and not a copy. The checks that
    // follow make no sense without a row, hence the fatal form.
    ASSERT_EQ(oRegisterGoClassIdentity(&oClass), oFindGoClassRow("oCBaseLightGo"));
    EXPECT_STREQ(oClass.GetLabelText(), "Light base");
    // Major 1 and minor 6 pack to 0x00060001, the same number that the test of the built classes
    // spells out.
    EXPECT_EQ(oClass.GetVersion(), 1u | (6u << 16));
    EXPECT_TRUE(oHasOwnCategory(&oClass, "Render"));
    EXPECT_FALSE(oClass.HasFlag(oEMetaItemFlag::ScriptExposed));
    EXPECT_EQ(oClass.FindUserData(oMetaUserDataKinds::GameObjectEdition), nullptr);

    oCMetaClass oEdition;
    // This row is the counterpart of the light above: it has an edition but no category and no
    // version.
    oEdition.SetName(oSStringRef("oCBasicParticleHolderGo"));
    oRegisterGoClassIdentity(&oEdition);
    auto* pEdition = oFindMetaUserData<oCGameObjectEdition>(&oEdition, oMetaUserDataKinds::GameObjectEdition);
    ASSERT_NE(pEdition, nullptr);
    EXPECT_TRUE(pEdition->m_sEdition.EqualsCStr(oGetInternalGameObjectEdition().m_sEdition.c_str()));
    EXPECT_TRUE(oHasOwnCategory(&oEdition, nullptr));
    EXPECT_EQ(oEdition.GetVersion(), 1u); // no version set: the default stays

    oCMetaClass oLight;
    oLight.SetName(oSStringRef("oCSpotLightGo"));
    oRegisterGoClassIdentity(&oLight);
    // Hidden and ScriptExposed are separate flags, and this class carries the first without the
    // second.
    EXPECT_TRUE(oLight.HasFlag(oEMetaItemFlag::Hidden));
    EXPECT_FALSE(oLight.HasFlag(oEMetaItemFlag::ScriptExposed));
}

// The identities and members of the classes built so far, as the object
// files and the editor know them.
TEST(oGameObjectMembers, BuiltClassesCarryTheirFileIdentity)
{
    // The values are literals and are not read from the rows. A changed row would still agree with
    // the class registered from it, and this list is what makes such a change visible.
    const struct
    {
        std::uint32_t m_uId;
        const char* m_szName;
        const char* m_szLabel;
        // Packed with major in the low half: 0x00000002 is major 2 with minor 0, and 0x00020001 is
        // major 1 with minor 2.
        std::uint32_t m_uVersion;
        bool m_bScript;
        bool m_bHidden;
        // Null means that the class must have no category record of its own.
        const char* m_szCategory;
        bool m_bInternal;
    } aClasses[] = {
        {0x00001FAE, "oCTimerGo", "Timer", 0x00000002, true, false, "Script & structure", false},
        {0x00001FA4, "oCBasicSignalGo", "Basic signal", 0x00020001, true, false, "Script & structure", false},
        {0x0000201C, "oCDetectorGo", "Detector", 0x00030001, true, false, "Script & structure", false},
        {0x0C0F03E5, "oCSpatiatializedEventReceiverGo", "Basic spatialized event receiver", 0x00000001, true, false,
         "Script & structure", false},
        {0x019DA502, "oCBaseLightGo", "Light base", 0x00060001, false, false, "Render", false},
        {0x07283F24, "oCGoBoneFollow", "Bone follow", 0x00000001, false, false, nullptr, false},
        {0x07283F25, "oCGoBoneAttach", "Bone attach", 0x00000001, false, false, nullptr, false},
        {0x07282684, "oCLocalTransformGo", "Local transform", 0x00000001, true, false, nullptr, false},
        {0x110CA3CE, "oCCurve3dGo", "Curve 3D", 0x00000001, false, false, nullptr, false},
        {0x003BFE65, "oCGoCptFollowPath", "Follow path component", 0x00000001, false, false, nullptr, false},
        {0x00004790, "oCGoCptDetect", "Detect component", 0x00000001, false, false, nullptr, false},
        {0x0167202D, "oCGoCptVirtualStick", "Virtual stick component", 0x00000001, false, false, nullptr, false},
    };
    for (const auto& rClass : aClasses)
    {
        // The lookup goes by identifier and the name is compared afterwards, so two classes with
        // swapped identifiers would fail here.
        oIMetaClass* pClass = oFindMetaClassById(rClass.m_uId);
        // Stops the whole test at the first missing class. The member loop further down relies on
        // this.
        ASSERT_NE(pClass, nullptr) << rClass.m_szName;
        EXPECT_STREQ(pClass->GetNameText(), rClass.m_szName);
        EXPECT_STREQ(pClass->GetLabelText(), rClass.m_szLabel) << rClass.m_szName;
        EXPECT_EQ(pClass->GetVersion(), rClass.m_uVersion) << rClass.m_szName;
        EXPECT_EQ(pClass->HasFlag(oEMetaItemFlag::ScriptExposed), rClass.m_bScript) << rClass.m_szName;
        EXPECT_EQ(pClass->HasFlag(oEMetaItemFlag::Hidden), rClass.m_bHidden) << rClass.m_szName;
        EXPECT_TRUE(oHasOwnCategory(pClass, rClass.m_szCategory)) << rClass.m_szName;
        EXPECT_EQ(pClass->oIMetaItem::FindUserData(oMetaUserDataKinds::GameObjectEdition) != nullptr,
                  rClass.m_bInternal)
            << rClass.m_szName;
    }

    // Covers a selection of members. Names such as m_oSignal occur under several classes with
    // different identifiers, so the class identifier is part of the case.
    const struct
    {
        std::uint32_t m_uClassId;
        const char* m_szName;
        std::uint32_t m_uId;
        const char* m_szLabel;
        const char* m_szUnit;
    } aMembers[] = {
        {0x00001FAE, "m_fLoopDuration", 0x00001FAF, "Loop duration", "s"},
        {0x00001FAE, "m_uLoopsCount", 0x00001FB0, "Loops count", ""},
        {0x00001FAE, "m_bBeginOnGameStart", 0x00001FB1, "Begin on start", ""},
        {0x00001FAE, "m_bLog", 0x00001FBF, "Log", ""},
        {0x00001FAE, "m_oOneLoopEndSignal", 0x00001FBD, "One loop end event", ""},
        {0x00001FAE, "m_oAllLoopsEndSignal", 0x00001FBE, "All loops end event", ""},
        {0x00001FA4, "m_bActiveOnStart", 0x00001FA5, "Active on start", ""},
        {0x00001FA4, "m_bTriggerSignalOnStart", 0x00001FA6, "Trigger on start", ""},
        {0x00001FA4, "m_bTriggerOnFirstUpdate", 0x08CC65B6, "Trigger on first update", ""},
        {0x00001FA4, "m_bTriggerEveryFrame", 0x0703156D, "Trigger on every update", ""},
        {0x00001FA4, "m_oSignal", 0x00001FA7, "Signal", ""},
        {0x0C0F03E5, "m_sMessageFilter", 0x0E41DC8D, "Message filter", ""},
        {0x0C0F03E5, "m_oSignal", 0x0E41DC8E, "Signal", ""},
        {0x0C0F03E5, "m_fRadius", 0x0E41DC8F, "Radius", "m"},
        {0x07282684, "m_bActiveOnStart", 0x07283FD3, "Active on start", ""},
        {0x07282684, "m_pLocalTransformedGo", 0x07283FD4, "Local transformed go", ""},
        {0x07282684, "m_v3InitLocalTranslation", 0x07283FD5, "Init local translation", "m"},
        {0x07282684, "m_qInitLocalRotation", 0x07283FD6, "Init local rotation", ""},
        {0x003BFE65, "m_oPath", 0x003C4191, "Path", ""},
        {0x003BFE65, "GetSpeed/SetSpeed", 0x0133D67D, "Speed", "m/s"},
        {0x003BFE65, "GetLoop/SetLoop", 0x0133D682, "Loop", ""},
        {0x003BFE65, "GetPingPong/SetPingPong", 0x0133D684, "Ping-pong", ""},
        {0x00004790, "m_oExtent", 0x00004791, "Extent", ""},
        {0x00004790, "m_pTarget", 0x00004792, "Detected target", ""},
    };
    // The basic signal's saved state is labelled as the detector's.
    EXPECT_STREQ(oFindMetaClassById(0x08CC6660)->GetLabelText(), "Detector state");

    for (const auto& rMember : aMembers)
    {
        // The class pointer is used without a null check. That holds because each class identifier
        // in aMembers also occurs in aClasses, whose loop has already ended the test if one was
        // missing. A member added for another class needs an entry there too.
        oIMetaMember* pMember = oFindMetaClassById(rMember.m_uClassId)->FindMemberById(rMember.m_uId, false);
        ASSERT_NE(pMember, nullptr) << rMember.m_szName;
        EXPECT_STREQ(pMember->GetNameText(), rMember.m_szName);
        EXPECT_STREQ(pMember->GetLabelText(), rMember.m_szLabel) << rMember.m_szName;
        EXPECT_STREQ(oUnitSymbolOf(pMember), rMember.m_szUnit) << rMember.m_szName;
    }
}

// Every class of the tables that is built registers exactly its rows.
TEST(oGameObjectMembers, EveryBuiltClassRegistersItsRows)
{
    // The classes built so far: timer, signal, detector, receiver, base
    // light, bone follow and attach, external values, delay variable, local
    // transform, curve, follow path, detect and virtual stick.
    EXPECT_GE(oCheckBuiltGoClassesAgainstRows(), 14u);
}

// The tables themselves: what later registrations read must be
// unambiguous.
TEST(oGameObjectMemberTables, RowsAreConsistent)
{
    // These containers live outside the loops, so uniqueness is checked across both tables and not
    // just within one.
    std::set<std::uint32_t> vClassIds;
    std::set<std::string> vClassNames;
    // Keeps the owning class beside each member identifier, so that a clash can name the class
    // that had the number first.
    std::map<std::uint32_t, std::string> vMemberIds;
    for (auto aRows : {oGetGoLogicClassRows(), oGetGoSpatialClassRows()})
        for (const oSGoClassRow& rRow : aRows)
        {
            EXPECT_TRUE(vClassIds.insert(rRow.m_uClassId).second) << rRow.m_szClass;
            EXPECT_TRUE(vClassNames.insert(rRow.m_szClass).second) << rRow.m_szClass;
            // The address must match: a lookup that stopped at another row with the same name
            // would return a different pointer.
            EXPECT_EQ(oFindGoClassRow(rRow.m_szClass), &rRow);
            // A class marked as not registering members must have no member rows, because nothing
            // would read them.
            EXPECT_TRUE(rRow.m_bRegistersMembers || rRow.m_aMembers.empty()) << rRow.m_szClass;
            // Member names need to be unique within one class only, so this set starts empty for
            // each row. Identifiers are held to the stricter rule across all classes.
            std::set<std::string> vNames;
            for (const oSGoMemberRow& rMember : rRow.m_aMembers)
            {
                EXPECT_TRUE(vNames.insert(rMember.m_szName).second) << rMember.m_szName;
                EXPECT_EQ(oFindGoMemberRow(rRow, rMember.m_szName), &rMember);
                // On a clash emplace leaves the first entry in place and returns an iterator to
                // it, which the message below uses to name the earlier owner.
                const auto oInserted = vMemberIds.emplace(rMember.m_uId, std::string(rRow.m_szClass));
                EXPECT_TRUE(oInserted.second) << rRow.m_szClass << "::" << rMember.m_szName << " shares its id with "
                                              << oInserted.first->second;
                const bool bSlash = std::strchr(rMember.m_szName, '/') != nullptr;
                // The binding can be read from the spelling, and it must agree in both directions.
                // "GetSpeed/SetSpeed" has a slash and is a Pair, "m_fRadius" starts with m_ and is
                // a Field, and a lone getter such as "GetName" has neither mark.
                EXPECT_EQ(bSlash, rMember.m_eBinding == oEGoMemberBinding::Pair) << rMember.m_szName;
                EXPECT_EQ(std::strncmp(rMember.m_szName, "m_", 2) == 0, rMember.m_eBinding == oEGoMemberBinding::Field)
                    << rMember.m_szName;
                // Constraints only on the two types that have them; bounds
                // in order.
                if (rMember.m_eConstraint != oEGoMemberConstraint::None)
                {
                    EXPECT_TRUE(std::strcmp(rMember.m_szType, "float") == 0 ||
                                std::strcmp(rMember.m_szType, "oUInt32") == 0)
                        << rMember.m_szName;
                    // Equal bounds are allowed, so a one-sided constraint may leave both at the
                    // same value.
                    EXPECT_LE(rMember.m_dMin, rMember.m_dMax) << rMember.m_szName;
                }
            }
        }
    // Pointer members are listed in a table of their own but share the identifier space. This loop
    // has to come after the one above, when vMemberIds already holds the ordinary members.
    for (const oSGoPointerMemberRow& rRow : oGetGoPointerMemberRows())
        EXPECT_TRUE(vMemberIds.emplace(rRow.m_uId, std::string(rRow.m_szClass)).second) << rRow.m_szMember;
    // An unknown name and a null name both give null, so callers can test the result instead of
    // the argument.
    EXPECT_EQ(oFindGoClassRow("oCGameObject"), nullptr);
    EXPECT_EQ(oFindGoClassRow(nullptr), nullptr);
}

// Reflection sets a basic signal's options, and its signal by duplicating
// the source's calls.
TEST(oGameObjectMembers, BasicSignalOptionsAndSignalAreSetThroughReflection)
{
    oIMetaClass* pClass = oCBasicSignalGo::GetStaticMetaClass();
    oCBasicSignalGo oSignalGo;
    // The default is true, so the write of false below is a visible change and not a repetition of
    // the initial state.
    EXPECT_TRUE(oSignalGo.m_bActiveOnStart);
    oSetGoMember(&oSignalGo, pClass, 0x00001FA5, false);
    oSetGoMember(&oSignalGo, pClass, 0x0703156D, true);
    EXPECT_FALSE(oSignalGo.m_bActiveOnStart);
    EXPECT_TRUE(oSignalGo.m_bTriggerEveryFrame);

    oCGameCallSignal oSource;
    oSource.AddCall(NewTestCall("S"));
    oSetGoMember(&oSignalGo, pClass, 0x00001FA7, oSource);
    ASSERT_EQ(oSignalGo.m_oSignal.GetCalls().Count(), 1u);
    // The stored call must be a different object from the source's call. With a shared pointer,
    // two signals would refer to the same call.
    EXPECT_NE(oSignalGo.m_oSignal.GetCalls()[0], oSource.GetCalls()[0]);
}

// Values set through reflection on the timer are brought into its ranges.
TEST(oGameObjectMembers, TimerLoopValuesAreClampedWhenSet)
{
    oIMetaClass* pClass = oCTimerGo::GetStaticMetaClass();
    oCTimerGo oTimer;
    // Covers zero, a negative value, a value above the range, the upper bound itself and a value
    // inside, which must pass unchanged.
    const struct
    {
        float m_fIn;
        float m_fOut;
    } aDurations[] = {{0.0f, 0.0001f}, {2000.0f, 1000.0f}, {1000.0f, 1000.0f}, {-4.0f, 0.0001f}, {12.5f, 12.5f}};
    for (const auto& rCase : aDurations)
    {
        oSetGoMember(&oTimer, pClass, 0x00001FAF, rCase.m_fIn);
        // The field is read directly and compared exactly: the clamp has to store the bound
        // itself, for example 0.0001f for an input of -4.
        EXPECT_EQ(oTimer.m_fLoopDuration, rCase.m_fOut) << rCase.m_fIn;
    }
    const struct
    {
        // Zero loops become 1. The largest 32-bit value is lowered by one, while 4294967294 stays
        // because the bound is inclusive.
        unsigned int m_uIn;
        unsigned int m_uOut;
    } aCounts[] = {{0u, 1u}, {4294967295u, 4294967294u}, {4294967294u, 4294967294u}, {3u, 3u}};
    for (const auto& rCase : aCounts)
    {
        oSetGoMember(&oTimer, pClass, 0x00001FB0, rCase.m_uIn);
        EXPECT_EQ(oTimer.m_uLoopsCount, rCase.m_uOut) << rCase.m_uIn;
    }
}

// The parents of an external-values object are an array of pointers to
// external-values objects; the keys of its array, buffer and element meta
// classes are stored in files.
TEST(oGameObjectMembers, ExternalValuesParentsUseThePointerArrayMetaClasses)
{
    auto* pParents = static_cast<oIMetaField*>(oFindMetaClassById(0x08658A8D)->FindMemberById(0x08658A93, false));
    ASSERT_NE(pParents, nullptr);
    // Turns the key of a type into a vector, so that keys can be compared and printed as a whole.
    auto oKeyOf = [](oIMetaType* a_pType) {
        oSMetaTypeKey oKey;
        a_pType->PushTypeKey(oKey);
        // The first m_u8Count entries form the key, so the copy ends there.
        return std::vector<std::uint32_t>(oKey.m_uIds, oKey.m_uIds + oKey.m_u8Count);
    };
    auto* pVector = static_cast<oIMetaClass*>(pParents->GetValueType());
    // The key ends with the key of the element type, 0x010CCA92 followed by 0x08658A8D, and that
    // last number is the external-values class looked up above. The order of the entries is part
    // of the key.
    EXPECT_EQ(oKeyOf(pVector), (std::vector<std::uint32_t>{0x010CCA8C, 0x00002108, 0x010CCA92, 0x08658A8D}));
    ASSERT_NE(pVector->GetBase(), nullptr);
    // The base class has a key of its own, which starts with a different number but ends with the
    // same element entries.
    EXPECT_EQ(oKeyOf(pVector->GetBase()), (std::vector<std::uint32_t>{0x010CCA87, 0x010CCA92, 0x08658A8D}));
    EXPECT_TRUE(pVector->HasFlag(oEMetaItemFlag::DefaultAspectReady));

    oIMetaAdapter* pAdapter =
        pVector->FindAdapter(oICollectionAccess::GetStaticMetaClass(), pVector->GetDefaultAspect(), true);
    // The adapter is the route from the array's meta class to the collection interface, which in
    // turn reports the element type.
    oICollectionAccess* pAccess = oGetAdapterAccess<oICollectionAccess>(pAdapter);
    ASSERT_NE(pAccess, nullptr);
    EXPECT_EQ(oKeyOf(pAccess->GetElementMetaType()), (std::vector<std::uint32_t>{0x010CCA92, 0x08658A8D}));
}
