// The reflected members of the move settings: which classes have them, in
// which order and editor group, of which type, unit and minimum; values
// written through the reflection read back, survive the stored form and
// leave that form keyless.

#include "Engine/Entities/oEntityCpntComputeTestKit.h"
#include "Engine/Entities/oEntityFlowTestKit.h"

#include "Kernel/Math/oSUnit.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Entities/Action/oCEntityCpntBasicDynamic.h"
#include "Engine/Entities/Action/oCEntityCpntBasicMove.h"
#include "Engine/Entities/Action/oCEntityCpntCharacterLocomotion.h"
#include "Engine/Entities/Action/oCEntityCpntLookAt.h"
#include "Engine/Entities/Action/oCEntityCpntRootMotion.h"
#include "Engine/Entities/Action/oCEntityCpntTeleport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace oMoveMembersTest
{
// NaN marks a row whose member has no minimum. It compares unequal even to itself, so it has to be
// recognised with std::isnan and not with ==.
constexpr float NoMinimum = std::numeric_limits<float>::quiet_NaN();

// The tables keep the address of this function, not its result, so the meta type is fetched when
// the test calls it and not while static objects are still being initialised.
template<class T> oIMetaType* TypeOf() { return oGetValueMetaType<T>(); }

// One expected member. A row holds plain constants and a function address, so the tables need
// nothing from the reflection until a test walks them.
struct oSRow
{
    const char* m_szName;
    const char* m_szGroup;
    oIMetaType* (*m_pfnType)();
    // The registration test uses this only to tell whether a constraint exists. That the limit is
    // really 0.001 is shown by the other test, which writes 0 to the weight.
    float m_fMinimum;
    // Set together with the symbol or left null with it. The symbol alone decides whether a unit
    // is looked up.
    const char* m_szUnitCategory;
    const char* m_szUnitSymbol;
};

using V = oCEntityCpntValuePicker;
using P = oCEntityCpntPicker;

// Row order is part of the expectation: row u is compared with attribute u, so a member registered
// in the middle needs its row at the same place, or every later row mismatches.
const oSRow s_aDynamic[] = {
    {"m_fWeight", "Dynamic", &TypeOf<float>, 0.001f, nullptr, nullptr},
    {"m_fGravity", "Dynamic", &TypeOf<float>, NoMinimum, "Acceleration", "m/s2"},
    {"m_fAirFriction", "Dynamic", &TypeOf<float>, NoMinimum, nullptr, nullptr},
    {"m_fGroundFriction", "Dynamic", &TypeOf<float>, NoMinimum, nullptr, nullptr},
    {"m_fBounceFactor", "Dynamic", &TypeOf<float>, NoMinimum, "Ratio", "x"},
    {"m_fMinimumSpeed", "Dynamic", &TypeOf<float>, NoMinimum, nullptr, nullptr},
    {"m_fMaximumSpeed", "Dynamic", &TypeOf<float>, NoMinimum, nullptr, nullptr},
    {"m_oForceApplied", "Force", &TypeOf<V>, NoMinimum, nullptr, nullptr},
    {"m_oForceRatio", "Force", &TypeOf<V>, NoMinimum, nullptr, nullptr},
    {"m_bTestCollision", "Ground", &TypeOf<bool>, NoMinimum, nullptr, nullptr},
    {"m_bTestVerticalGroundOnly", "Ground", &TypeOf<bool>, NoMinimum, nullptr, nullptr},
    {"m_oColliderFilter", "Ground", &TypeOf<oCPhysicFilter>, NoMinimum, nullptr, nullptr},
    {"m_oLinkToGroundState", "Ground", &TypeOf<P>, NoMinimum, nullptr, nullptr},
    {"m_oHittableCpnt", "Hittable", &TypeOf<P>, NoMinimum, nullptr, nullptr},
    {"m_oHitPushResistPicker", "Hittable", &TypeOf<V>, NoMinimum, nullptr, nullptr},
};

// No row here has a minimum or a unit, so each member is expected to carry zero constraints and a
// null unit pointer.
const oSRow s_aLocomotion[] = {
    {"m_oMinMoveSpeed", "Locomotion", &TypeOf<V>, NoMinimum, nullptr, nullptr},
    {"m_oMaxMoveSpeed", "Locomotion", &TypeOf<V>, NoMinimum, nullptr, nullptr},
    {"m_oMoveAcceleration", "Locomotion", &TypeOf<V>, NoMinimum, nullptr, nullptr},
    {"m_oMoveTurningSpeed", "Locomotion", &TypeOf<V>, NoMinimum, nullptr, nullptr},
    {"m_oTurnSettings", "Locomotion", &TypeOf<oCSteeringAngleSettings>, NoMinimum, nullptr, nullptr},
    {"m_bOrientWithSpeed", "Look At Input", &TypeOf<bool>, NoMinimum, nullptr, nullptr},
    {"m_bStrafe", "Look At Input", &TypeOf<bool>, NoMinimum, nullptr, nullptr},
    {"m_oUseLookAtValuePicker", "Look At Input", &TypeOf<V>, NoMinimum, nullptr, nullptr},
    {"m_oLookAtValuePicker", "Look At Input", &TypeOf<V>, NoMinimum, nullptr, nullptr},
    {"m_oSteeringValuePicker", "Steering Input", &TypeOf<V>, NoMinimum, nullptr, nullptr},
    {"m_fStaticToMoveSteering", "Steering Input", &TypeOf<float>, NoMinimum, nullptr, nullptr},
    {"m_fMoveToStaticSteering", "Steering Input", &TypeOf<float>, NoMinimum, nullptr, nullptr},
    {"m_oGraphicObject", "Anims", &TypeOf<P>, NoMinimum, nullptr, nullptr},
    {"m_oSlowMoveAnimSpeed", "Anims", &TypeOf<V>, NoMinimum, nullptr, nullptr},
    {"m_oFastMoveAnimSpeed", "Anims", &TypeOf<V>, NoMinimum, nullptr, nullptr},
    {"m_oLinkToIdleState", "Anims", &TypeOf<P>, NoMinimum, nullptr, nullptr},
    {"m_oLinkToMoveState", "Anims", &TypeOf<P>, NoMinimum, nullptr, nullptr},
    {"m_bSliceVerticalRaycast", "Perfs", &TypeOf<bool>, NoMinimum, nullptr, nullptr},
};

// Searches the attributes in order for an exact name. A miss records a failure without stopping
// the test and returns null, so callers have to test the result before using it.
oIMetaAttribute* Named(oIMetaClass* a_pClass, const char* a_szName)
{
    for (oIMetaAttribute* p : a_pClass->GetAttributes())
        if (std::string(p->GetNameText()) == a_szName)
            return p;
    ADD_FAILURE() << "no member " << a_szName;
    return nullptr;
}

// T is deduced from the argument and names the type put in the variant, so a float member needs a
// literal such as 40.0f; plain 40.0 would be passed as a double.
template<class T> void Write(oIMetaClass* a_pClass, void* a_pObject, const char* a_szName, T a_Value)
{
    oIMetaAttribute* pField = Named(a_pClass, a_szName);
    if (pField == nullptr)
        return;
    oCVariant oValue;
    // The variant is given the address of the parameter, which stays alive until the write below
    // is done.
    oValue.Set(&a_Value, oGetValueMetaType<T>(), false);
    // The constrained setter is the one that applies a member's minimum: 0.0f written to the
    // weight ends up as 0.001f.
    pField->SetValueConstrained(a_pObject, oValue, -1, 0);
}

// T cannot be deduced here and is not checked against the member, so the caller has to name the
// member's exact type. An unknown name gives T() after the failure Named has recorded.
template<class T> T Read(oIMetaClass* a_pClass, void* a_pObject, const char* a_szName)
{
    oIMetaAttribute* pField = Named(a_pClass, a_szName);
    if (pField == nullptr)
        return T();
    oCVariant oValue;
    pField->GetValue(a_pObject, oValue, -1, 0);
    // Returns a copy, because the variant that gives the pointer ends with this function.
    return *static_cast<const T*>(oValue.GetValue());
}

// The member's own object, reached through the reflection.
template<class T> T& At(oIMetaClass* a_pClass, void* a_pObject, const char* a_szName)
{
    oIMetaAttribute* pField = Named(a_pClass, a_szName);
    // Gives a missing name something to refer to, since a reference cannot be null. There is one
    // such object per T, shared by all calls, and by then Named has already failed the test.
    static T s_oNone;
    return pField == nullptr ? s_oNone : *static_cast<T*>(pField->GetElementAddress(a_pObject, 0));
}
} // namespace oMoveMembersTest

TEST(oMoveSettingsMembers, EachClassRegistersExactlyItsMembersInOrderAndGroup)
{
    using namespace oMoveMembersTest;
    // A null table with count 0 states that the class registers no attribute; the row loop then
    // does not run and the null pointer is never read.
    const struct
    {
        oIMetaClass* m_pClass;
        const oSRow* m_pRows;
        std::size_t m_uCount;
    } aClasses[] = {
        {oCEntityCpntBasicDynamicSettings::GetStaticMetaClass(), s_aDynamic, std::size(s_aDynamic)},
        {oCEntityCpntCharacterLocomotionSettings::GetStaticMetaClass(), s_aLocomotion, std::size(s_aLocomotion)},
        // Stored in order only, under no member names.
        {oCEntityCpntBasicMoveSettings::GetStaticMetaClass(), nullptr, 0},
        {oCEntityCpntLookAtSettings::GetStaticMetaClass(), nullptr, 0},
        {oCEntityCpntRootMotionSettings::GetStaticMetaClass(), nullptr, 0},
        {oCEntityCpntTeleportSettings::GetStaticMetaClass(), nullptr, 0},
    };
    for (const auto& rClass : aClasses)
    {
        SCOPED_TRACE(rClass.m_pClass->GetNameText());
        const auto& vAttributes = rClass.m_pClass->GetAttributes();
        // Properties are counted apart from attributes, so a member registered as a property would
        // not slip past the row comparison.
        EXPECT_EQ(rClass.m_pClass->GetProperties().Count(), 0u);
        // Has to be fatal: the loop below indexes the attributes up to the table's count and would
        // run past a shorter list. It also ends the test for the classes that follow.
        ASSERT_EQ(vAttributes.Count(), rClass.m_uCount);
        for (std::size_t u = 0; u < rClass.m_uCount; ++u)
        {
            const oSRow& r = rClass.m_pRows[u];
            oIMetaAttribute* pField = vAttributes[std::uint32_t(u)];
            SCOPED_TRACE(r.m_szName);
            EXPECT_STREQ(pField->GetNameText(), r.m_szName);
            EXPECT_STREQ(pField->m_sCategory.c_str(), r.m_szGroup);
            // Compares pointers, so both sides must yield the very same meta type object, not
            // merely one of the same name.
            EXPECT_EQ(pField->GetValueType(), r.m_pfnType());
            EXPECT_NE(rClass.m_pClass->FindAttributeById(pField->GetId(), false), nullptr);
            // The weight's 0.001 asks for exactly one constraint; gravity's NaN asks for none, so
            // an added limit is noticed too.
            EXPECT_EQ(pField->GetConstraints().Count(), std::isnan(r.m_fMinimum) ? 0u : 1u);
            // Units are compared by address as well. A row without a symbol expects null, which
            // catches a unit given to a member that should have none.
            EXPECT_EQ(pField->m_pUnit,
                      r.m_szUnitSymbol != nullptr ? oSUnit::Find(r.m_szUnitCategory, r.m_szUnitSymbol) : nullptr);
        }
    }
}

// Values written through the reflection are the settings' own, the weight's
// minimum holds, and the stored form (keyless, as before) carries them.
TEST(oMoveSettingsMembers, ValuesWrittenThroughTheReflectionSurviveTheStoredForm)
{
    using namespace oMoveMembersTest;
    using namespace oEntityFlowTestKit;
    {
        oIMetaClass* pClass = oCEntityCpntBasicDynamicSettings::GetStaticMetaClass();
        oCEntityCpntBasicDynamicSettings oSettings;
        // Zero lies below the minimum, so the settings must hold 0.001 afterwards. The later write
        // of 40 is above it and passes unchanged.
        Write(pClass, &oSettings, "m_fWeight", 0.0f);
        EXPECT_EQ(oSettings.m_fWeight, 0.001f);
        Write(pClass, &oSettings, "m_fWeight", 40.0f);
        Write(pClass, &oSettings, "m_fGravity", -4.5f);
        Write(pClass, &oSettings, "m_fBounceFactor", 0.75f);
        Write(pClass, &oSettings, "m_fMaximumSpeed", 12.0f);
        Write(pClass, &oSettings, "m_bTestVerticalGroundOnly", false);
        // Members that are objects are edited in place through their address, whereas the plain
        // floats and flags above go through a variant.
        At<oCPhysicFilter>(pClass, &oSettings, "m_oColliderFilter").m_u16Group = 9;
        At<V>(pClass, &oSettings, "m_oForceRatio").m_oDefaultValue.SetFloat(2.5f);
        At<V>(pClass, &oSettings, "m_oHitPushResistPicker").m_oDefaultValue.SetFloat(0.4f);
        PickCpnt(At<P>(pClass, &oSettings, "m_oLinkToGroundState"), "Ground");
        // Reads the fields directly, without the reflection, to prove that the writes reached this
        // object.
        EXPECT_EQ(oSettings.m_fWeight, 40.0f);
        EXPECT_EQ(oSettings.m_fGravity, -4.5f);
        EXPECT_FALSE(oSettings.m_bTestVerticalGroundOnly);
        EXPECT_EQ(oSettings.m_oColliderFilter.m_u16Group, 9);

        const std::string sText = SaveText(oSettings);
        // A keyless form contains values without member names, so finding either name in the text
        // would mean that the form had changed.
        EXPECT_EQ(sText.find("m_fWeight"), std::string::npos);
        EXPECT_EQ(sText.find("m_oColliderFilter"), std::string::npos);
        // A fresh object, so each changed value read below can only have come from the text.
        oCEntityCpntBasicDynamicSettings oBack;
        ASSERT_TRUE(LoadText(sText, oBack));
        EXPECT_EQ(Read<float>(pClass, &oBack, "m_fWeight"), 40.0f);
        EXPECT_EQ(Read<float>(pClass, &oBack, "m_fGravity"), -4.5f);
        EXPECT_EQ(Read<float>(pClass, &oBack, "m_fBounceFactor"), 0.75f);
        EXPECT_EQ(Read<float>(pClass, &oBack, "m_fMaximumSpeed"), 12.0f);
        // Never written above: the default 0.1 has to pass through the text unchanged.
        EXPECT_EQ(Read<float>(pClass, &oBack, "m_fAirFriction"), 0.1f);
        EXPECT_FALSE(Read<bool>(pClass, &oBack, "m_bTestVerticalGroundOnly"));
        // This flag was left true while its neighbour in the table was set to false, so exchanging
        // the two would show.
        EXPECT_TRUE(Read<bool>(pClass, &oBack, "m_bTestCollision"));
        EXPECT_EQ(At<oCPhysicFilter>(pClass, &oBack, "m_oColliderFilter").m_u16Group, 9);
        EXPECT_EQ(At<V>(pClass, &oBack, "m_oForceRatio").m_oDefaultValue.AsFloat(), 2.5f);
        // 0.4 has no exact binary form, yet the comparison is exact, so the text has to keep
        // enough digits to restore the same float.
        EXPECT_EQ(At<V>(pClass, &oBack, "m_oHitPushResistPicker").m_oDefaultValue.AsFloat(), 0.4f);
        EXPECT_STREQ(At<P>(pClass, &oBack, "m_oLinkToGroundState").GetEffectiveName().GetNameString().GetText(),
                     "Ground");
    }
    {
        oIMetaClass* pClass = oCEntityCpntCharacterLocomotionSettings::GetStaticMetaClass();
        oCEntityCpntCharacterLocomotionSettings oSettings;
        Write(pClass, &oSettings, "m_bStrafe", true);
        Write(pClass, &oSettings, "m_bOrientWithSpeed", false);
        // The two steering values differ in sign and size, so reading them back in exchanged order
        // would fail both checks.
        Write(pClass, &oSettings, "m_fStaticToMoveSteering", 0.25f);
        Write(pClass, &oSettings, "m_fMoveToStaticSteering", -0.75f);
        Write(pClass, &oSettings, "m_bSliceVerticalRaycast", true);
        At<V>(pClass, &oSettings, "m_oMaxMoveSpeed").m_oDefaultValue.SetFloat(6.0f);
        At<V>(pClass, &oSettings, "m_oFastMoveAnimSpeed").m_oDefaultValue.SetFloat(8.0f);
        At<oCSteeringAngleSettings>(pClass, &oSettings, "m_oTurnSettings").m_fMaxSpeed = 2.0f;
        PickCpnt(At<P>(pClass, &oSettings, "m_oLinkToMoveState"), "Walk");
        EXPECT_TRUE(oSettings.m_bStrafe);
        // Confirms that the address obtained through the reflection is the nested object inside
        // the settings and not a copy.
        EXPECT_EQ(oSettings.m_oTurnSettings.m_fMaxSpeed, 2.0f);

        const std::string sText = SaveText(oSettings);
        EXPECT_EQ(sText.find("m_bStrafe"), std::string::npos);
        oCEntityCpntCharacterLocomotionSettings oBack;
        ASSERT_TRUE(LoadText(sText, oBack));
        EXPECT_TRUE(Read<bool>(pClass, &oBack, "m_bStrafe"));
        EXPECT_FALSE(Read<bool>(pClass, &oBack, "m_bOrientWithSpeed"));
        EXPECT_TRUE(Read<bool>(pClass, &oBack, "m_bSliceVerticalRaycast"));
        EXPECT_EQ(Read<float>(pClass, &oBack, "m_fStaticToMoveSteering"), 0.25f);
        EXPECT_EQ(Read<float>(pClass, &oBack, "m_fMoveToStaticSteering"), -0.75f);
        EXPECT_EQ(At<V>(pClass, &oBack, "m_oMaxMoveSpeed").m_oDefaultValue.AsFloat(), 6.0f);
        // The minimum speed keeps its default 1 beside the maximum's 6, so a value landing in the
        // wrong picker is caught.
        EXPECT_EQ(At<V>(pClass, &oBack, "m_oMinMoveSpeed").m_oDefaultValue.AsFloat(), 1.0f);
        EXPECT_EQ(At<V>(pClass, &oBack, "m_oFastMoveAnimSpeed").m_oDefaultValue.AsFloat(), 8.0f);
        EXPECT_EQ(At<oCSteeringAngleSettings>(pClass, &oBack, "m_oTurnSettings").m_fMaxSpeed, 2.0f);
        EXPECT_STREQ(At<P>(pClass, &oBack, "m_oLinkToMoveState").GetEffectiveName().GetNameString().GetText(),
                     "Walk");
    }
}
