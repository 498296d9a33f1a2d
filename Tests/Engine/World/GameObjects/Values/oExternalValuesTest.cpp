/*
 * Exercises values kept outside the object they belong to: each is bound to a reflected field,
 * gathered in a set, and written into a target object on apply. A set looks at its own values
 * first and then at the sets nested in it, and the first usable value for a field wins. The game
 * object around a set resolves a target and a list of parents by path, and nests the sets of
 * parents whose target class fits. Two small reflected classes serve as targets, and helpers build
 * values and parent lists for them. The tests run from bare sets, through text and binary storage,
 * to objects registered in a scene, where parents must be linked before their sets can be nested.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oIMetaField.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oCTMetaMethod.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/Values/oCExternalValuesGo.h"
#include "../GameObjectTestAtoms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Targets of the overrides: a base class with a clamped float, an unsigned
// and a second float, and a class derived from it.
class oCValuesTestTarget : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCValuesTestTarget);

public:
    // Field ids must differ along the whole inheritance chain, because lookups on the derived
    // class also search this one. The ids also appear as decimal numbers in saved text, where the
    // load test swaps them.
    static constexpr std::uint32_t ClassId = 0x7E57F001;
    static constexpr std::uint32_t SpeedId = 0x7E57F101;
    static constexpr std::uint32_t CountId = 0x7E57F102;
    static constexpr std::uint32_t ScaleId = 0x7E57F103;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The members start at zero, so a nonzero value after an apply can only come from a value set.
    float m_fSpeed = 0.0f;
    std::uint32_t m_uCount = 0;
    float m_fScale = 0.0f;
};

class oCValuesTestDerived : public oCValuesTestTarget
{
    oMETA_CLASS_DECLARE(oCValuesTestDerived);

public:
    static constexpr std::uint32_t ClassId = 0x7E57F002;
    static constexpr std::uint32_t ExtraId = 0x7E57F104;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    float m_fExtra = 0.0f;
};

// The third argument names the reflected base. Giving oCValuesTestTarget as the base of the
// derived class is what lets a lookup on the derived class reach the speed, count and scale.
oMETA_CLASS_DEFINE_CONCRETE(oCValuesTestTarget, oCValuesTestTarget::ClassId, oCGameObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCValuesTestDerived, oCValuesTestDerived::ClassId, oCValuesTestTarget,
                            oEMetaRoute::Virtual)

void oCValuesTestTarget::RegisterMembers(oCMetaClass*)
{
    using C = oCValuesTestTarget;
    auto* pSpeed = oCreateMetaAttribute<float, C>(SpeedId, "m_fSpeed", oMETA_OFFSETOF(C, m_fSpeed));
    // Speed is the one field with a lower limit: a stored -4 reaches the object as 0, which the
    // first test checks.
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pSpeed, 0.0f);
    oCreateMetaAttribute<std::uint32_t, C>(CountId, "m_uCount", oMETA_OFFSETOF(C, m_uCount));
    // Registration order matters: the list of missing members is expected to give the speed before
    // the scale.
    oCreateMetaAttribute<float, C>(ScaleId, "m_fScale", oMETA_OFFSETOF(C, m_fScale));
}

void oCValuesTestDerived::RegisterMembers(oCMetaClass*)
{
    using C = oCValuesTestDerived;
    oCreateMetaAttribute<float, C>(ExtraId, "m_fExtra", oMETA_OFFSETOF(C, m_fExtra));
}

namespace
{
oIMetaField* ValuesTestField(std::uint32_t a_uId)
{
    // The search starts at the derived class and includes its bases, so one helper serves all four
    // field ids. An id that neither class knows would give null.
    return oCValuesTestDerived::GetStaticMetaClass()->FindFieldById(a_uId, true);
}

// A value bound to the field, holding a_fValue (a float field) or
// a_fValue as an unsigned (an unsigned field).
oCExternalValue* NewValuesTestValue(std::uint32_t a_uFieldId, float a_fValue)
{
    auto* pValue = oTCreateSerializable<oCExternalValue>();
    // Binding comes first because it gives m_oValue a value of the field's type, which As then
    // writes into. An unbound value holds nothing to write to.
    pValue->Bind(ValuesTestField(a_uFieldId));
    // The type named in As has to match the field: the count is an unsigned, the other three
    // fields are floats. A new field of another type needs its own branch here.
    if (a_uFieldId == oCValuesTestTarget::CountId)
        pValue->m_oValue.As<std::uint32_t>() = static_cast<std::uint32_t>(a_fValue);
    else
        pValue->m_oValue.As<float>() = a_fValue;
    return pValue;
}

// A float value for a field of another type.
oCExternalValue* NewMismatchedValuesTestValue(std::uint32_t a_uFieldId, float a_fValue)
{
    auto* pValue = oTCreateSerializable<oCExternalValue>();
    pValue->Bind(ValuesTestField(a_uFieldId));
    // Replaces the value that binding made with a float, whatever the field's type is. The field
    // stays bound, but for the unsigned count IsValid then gives false.
    pValue->m_oValue.SetCopyOf(a_fValue);
    return pValue;
}

oCExternalValuesGo::oCParents ValuesTestParents(const std::vector<const char*>& a_rvPaths)
{
    oCExternalValuesGo::oCParents vParents;
    // Inserting one default element at index Count() appends it. Only the path is set, so the
    // pointers in the returned list are not linked to any object.
    for (const char* szPath : a_rvPaths)
        vParents.InsertDefault(vParents.Count(), 1)->SetPath(oSStringRef(szPath));
    return vParents;
}

std::vector<std::string> ValuesTestPaths(const oCExternalValuesGo& a_rObject)
{
    // Copies the paths into std::string so that whole lists can be compared by content and order
    // with one EXPECT_EQ.
    std::vector<std::string> vPaths;
    for (const oIGoPtr& rParent : a_rObject._Ui_GetParents())
        vPaths.emplace_back(rParent.GetPath().c_str());
    return vPaths;
}
} // namespace

// Own values are tried in the order they were taken, then those of the nested set. The speed has
// candidates 2, 3 and 9 and ends as 2; the count takes 5. The scale has no usable own value, so
// the nested 4 is written.
TEST(oCExternalValueSet, AppliesOwnValuesFirstAndTheFirstValueForAFieldWins)
{
    oCExternalValueSet oNested;
    oNested.TakeValue(NewValuesTestValue(oCValuesTestTarget::SpeedId, 9.0f));
    oNested.TakeValue(NewValuesTestValue(oCValuesTestTarget::ScaleId, 4.0f));
    oCExternalValueSet oSet;
    oSet.TakeValue(NewValuesTestValue(oCValuesTestTarget::SpeedId, 2.0f));
    oSet.TakeValue(NewValuesTestValue(oCValuesTestTarget::SpeedId, 3.0f));
    oSet.TakeValue(NewValuesTestValue(oCValuesTestTarget::CountId, 5.0f));
    // Wrong type, unbound and empty values are skipped silently.
    oSet.TakeValue(NewMismatchedValuesTestValue(oCValuesTestTarget::CountId, 6.0f));
    oSet.TakeValue(oTCreateSerializable<oCExternalValue>());
    oCExternalValue* pEmpty = NewValuesTestValue(oCValuesTestTarget::ScaleId, 1.0f);
    // Leaves the value bound to the scale but empty. An empty value must not claim its field,
    // otherwise the nested scale of 4 would never be reached.
    pEmpty->m_oValue.Release();
    oSet.TakeValue(pEmpty);
    // The nested set is linked by address and not copied, so oNested has to outlive the link. The
    // test ends it with ClearNestedSets.
    oSet.AddNestedSet(&oNested);

    oCValuesTestTarget oTarget;
    oSet.ApplyValues(&oTarget);
    EXPECT_EQ(oTarget.m_fSpeed, 2.0f);
    EXPECT_EQ(oTarget.m_uCount, 5u);
    EXPECT_EQ(oTarget.m_fScale, 4.0f);

    // Collecting follows the same rule as applying and gives one value per field: own value 0
    // (speed 2), own value 2 (count 5) and nested value 1 (scale 4). The second speed, the three
    // unusable values and the nested speed are left out.
    oCTVector<const oCExternalValue*> vpCollected;
    oSet.CollectValues(vpCollected);
    ASSERT_EQ(vpCollected.Count(), 3u);
    EXPECT_EQ(vpCollected[0], oSet.GetValues()[0]);
    EXPECT_EQ(vpCollected[1], oSet.GetValues()[2]);
    EXPECT_EQ(vpCollected[2], oNested.GetValues()[1]);

    // The constraints of the field apply; a set without values and nested
    // sets writes nothing.
    oCExternalValueSet oNegative;
    // The value itself may be negative; the limit acts when it is written, so the speed goes from
    // 2 to 0 and not to -4.
    oNegative.TakeValue(NewValuesTestValue(oCValuesTestTarget::SpeedId, -4.0f));
    oNegative.ApplyValues(&oTarget);
    EXPECT_EQ(oTarget.m_fSpeed, 0.0f);
    oCExternalValueSet().ApplyValues(&oTarget);
    EXPECT_EQ(oTarget.m_uCount, 5u);
    oSet.ClearNestedSets();
}

// A value whose field is not part of the target's class is passed over without stopping the rest:
// the base object gets its scale of 2 although the value before it names a field of the derived
// class.
TEST(oCExternalValueSet, ValuesOfAFieldTheTargetLacksAreNotWritten)
{
    oCExternalValueSet oSet;
    oSet.TakeValue(NewValuesTestValue(oCValuesTestDerived::ExtraId, 7.0f));
    oSet.TakeValue(NewValuesTestValue(oCValuesTestTarget::ScaleId, 2.0f));
    oCValuesTestTarget oBase;
    oSet.ApplyValues(&oBase);
    EXPECT_EQ(oBase.m_fScale, 2.0f);
    // This object's class is unrelated to the two targets. It has an m_fSpeed of its own, which
    // must stay as it was.
    oCGoTestObject oOther("O");
    const float fSpeed = oOther.m_fSpeed;
    oSet.ApplyValues(&oOther);
    EXPECT_EQ(oOther.m_fSpeed, fSpeed);
    oCValuesTestDerived oDerived;
    oSet.ApplyValues(&oDerived);
    EXPECT_EQ(oDerived.m_fExtra, 7.0f);
}

TEST(oCExternalValueSet, ListsTheTargetFieldsThatNoValueNames)
{
    oCExternalValueSet oSet;
    std::vector<std::uint32_t> vIds;
    oCTVector<oIMetaField*> vpMissing;
    // Without a target class there are no fields to compare with, so the list stays empty.
    oSet.ListMissingMembers(vpMissing);
    EXPECT_TRUE(vpMissing.IsEmpty());

    oSet.SetTargetClassId(oCValuesTestDerived::ClassId);
    // With the count named, the missing fields of the two test classes are the speed and scale of
    // the base, followed by the extra float of the derived class.
    oSet.TakeValue(NewValuesTestValue(oCValuesTestTarget::CountId, 1.0f));
    oSet.ListMissingMembers(vpMissing);
    for (oIMetaField* pField : vpMissing)
        vIds.push_back(pField->GetId());
    // The game object's own fields come first; the last four are ours.
    ASSERT_GE(vIds.size(), 3u);
    // The size check above must come first, since end() - 3 on a shorter vector is undefined.
    const std::vector<std::uint32_t> vTail(vIds.end() - 3, vIds.end());
    EXPECT_EQ(vTail, (std::vector<std::uint32_t>{oCValuesTestTarget::SpeedId, oCValuesTestTarget::ScaleId,
                                                 oCValuesTestDerived::ExtraId}));
    for (std::uint32_t uId : vIds)
        EXPECT_NE(uId, oCValuesTestTarget::CountId);
}

TEST(oCExternalValueSet, FindsAndAddsInheritedValuesAndStaysFiniteOnACycle)
{
    // The three sets nest each other in a circle, so a search that did not remember where it had
    // been would never end. Looking for the count shows this, as no set has it and every link gets
    // followed.
    oCExternalValueSet oA, oB, oC;
    oB.TakeValue(NewValuesTestValue(oCValuesTestTarget::ScaleId, 3.0f));
    oC.TakeValue(NewValuesTestValue(oCValuesTestTarget::ScaleId, 8.0f));
    oC.TakeValue(NewValuesTestValue(oCValuesTestTarget::SpeedId, 6.0f));
    // A -> B -> C -> A, and A -> C: depth first finds C's speed through B.
    oA.AddNestedSet(&oB);
    oA.AddNestedSet(&oC);
    oB.AddNestedSet(&oC);
    oC.AddNestedSet(&oA);
    // B is nested before C, so its scale of 3 is found ahead of C's 8.
    EXPECT_EQ(oA.FindValue(oCValuesTestTarget::ScaleId), oB.GetValues()[0]);
    EXPECT_EQ(oA.FindValue(oCValuesTestTarget::SpeedId), oC.GetValues()[1]);
    EXPECT_EQ(oA.FindValue(oCValuesTestTarget::CountId), nullptr);
    // AddValue finds nothing to inherit for the count and gives null, and A has no target class
    // that could supply the field.
    EXPECT_EQ(oA.AddValue(oCValuesTestTarget::CountId), nullptr);
    // For the speed, AddValue puts a new value into A, bound to the same field and starting from
    // C's 6. The checks below compare storage addresses too, so that editing A's value cannot
    // change C's.
    oCExternalValue* pAdded = oA.AddValue(oCValuesTestTarget::SpeedId);
    ASSERT_NE(pAdded, nullptr);
    EXPECT_EQ(oA.GetValues().Count(), 1u);
    EXPECT_EQ(pAdded->GetField(), ValuesTestField(oCValuesTestTarget::SpeedId));
    EXPECT_EQ(pAdded->m_oValue.As<float>(), 6.0f);
    EXPECT_NE(pAdded->m_oValue.GetValue(), oC.GetValues()[1]->m_oValue.GetValue());
    // Applying looks one level deep only: A gives C's speed, not through B.
    oCValuesTestTarget oTarget;
    // B comes first among A's nested sets, so the scale written is 3 and not 8.
    oA.ApplyValues(&oTarget);
    EXPECT_EQ(oTarget.m_fScale, 3.0f);
    // Each set holds addresses of the others, so all links are cut while the three sets still
    // exist.
    for (oCExternalValueSet* pSet : {&oA, &oB, &oC})
        pSet->ClearNestedSets();
}

// Runs the same round trip through text and binary. Unusable values must survive as well, in their
// places: one with the wrong type, one that is empty and one that is unbound.
TEST(oCExternalValueSet, StoredSetsReadBackWithTheirValues)
{
    for (bool bBinary : {false, true})
    {
        oCExternalValueSet oSet;
        oSet.SetTargetClassId(oCValuesTestDerived::ClassId);
        oSet.TakeValue(NewValuesTestValue(oCValuesTestDerived::ExtraId, 1.25f));
        oSet.TakeValue(NewValuesTestValue(oCValuesTestTarget::CountId, 12.0f));
        oSet.TakeValue(NewMismatchedValuesTestValue(oCValuesTestTarget::CountId, 6.5f));
        oCExternalValue* pEmpty = NewValuesTestValue(oCValuesTestTarget::ScaleId, 1.0f);
        pEmpty->m_oValue.Release();
        oSet.TakeValue(pEmpty);
        // Saved before it was bound: reads back unbound.
        oSet.TakeValue(oTCreateSerializable<oCExternalValue>());

        oCExternalValueSet oRead;
        // Gives the receiving set a value before the load. The count of five afterwards shows that
        // loading replaces the old values; appending would give six.
        oRead.TakeValue(NewValuesTestValue(oCValuesTestTarget::SpeedId, 1.0f));
        if (bBinary)
        {
            oCTVector<uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(&oSet, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(&oSet, sText));
            ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.c_str();
        }
        EXPECT_EQ(oRead.GetTargetClassId(), oCValuesTestDerived::ClassId);
        ASSERT_EQ(oRead.GetValues().Count(), 5u);
        const oCTVector<oCExternalValue*>& rvpValues = oRead.GetValues();
        EXPECT_EQ(rvpValues[0]->GetField(), ValuesTestField(oCValuesTestDerived::ExtraId));
        // 1.25 and 6.5 have exact binary forms, so the values can be compared with EXPECT_EQ even
        // after the trip through text.
        EXPECT_EQ(rvpValues[0]->m_oValue.As<float>(), 1.25f);
        EXPECT_TRUE(rvpValues[1]->IsValid());
        EXPECT_EQ(rvpValues[1]->m_oValue.As<std::uint32_t>(), 12u);
        // The stored value keeps its own type: it is still the float 6.5 although its field is an
        // unsigned, so it comes back as invalid and is not converted.
        EXPECT_FALSE(rvpValues[2]->IsValid());
        EXPECT_EQ(rvpValues[2]->m_oValue.As<float>(), 6.5f);
        // The empty value still knows its field, while the last one has neither field nor value.
        EXPECT_EQ(rvpValues[3]->GetField(), ValuesTestField(oCValuesTestTarget::ScaleId));
        EXPECT_FALSE(rvpValues[3]->m_oValue.HasValue());
        EXPECT_EQ(rvpValues[4]->GetField(), nullptr);
        EXPECT_FALSE(rvpValues[4]->m_oValue.HasValue());
    }
}

// Saves one value as text, swaps an id in it and loads the result. The first case replaces the
// field id with itself, which shows that the edit alone does not make a load fail.
TEST(oCExternalValue, AStoredFieldOrClassThatNoLongerExistsFailsTheLoad)
{
    oCExternalValue oValue;
    oValue.Bind(ValuesTestField(oCValuesTestDerived::ExtraId));
    oValue.m_oValue.As<float>() = 2.0f;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oValue, sText));
    const std::string sSaved(sText.c_str());
    struct oSCase
    {
        std::string m_sFrom;
        std::string m_sTo;
        bool m_bLoads;
    };
    const std::string sField = std::to_string(oCValuesTestDerived::ExtraId);
    const std::string sClass = std::to_string(oCValuesTestDerived::ClassId);
    const oSCase aCases[] = {
        {sField, sField, true},
        // A field of the base class is found through the bases.
        {sField, std::to_string(oCValuesTestTarget::SpeedId), true},
        {sField, std::to_string(0x7E57F1FFu), false},
        {sClass, std::to_string(0x7E57F0FFu), false},
        // A method is no field.
        {sField, std::to_string(oCExternalValuesGo::ApplyMemberId), false},
    };
    for (const oSCase& rCase : aCases)
    {
        std::string sFile = sSaved;
        // Searches from the end and replaces only the last occurrence of the id.
        const std::size_t uAt = sFile.rfind(rCase.m_sFrom);
        ASSERT_NE(uAt, std::string::npos) << sFile;
        sFile.replace(uAt, rCase.m_sFrom.size(), rCase.m_sTo);
        // The apply method belongs to oCExternalValuesGo, so the class id is swapped too. The id
        // then exists in the named class, and the load fails because it is a method; with the old
        // class it would merely be unknown.
        if (rCase.m_sTo == std::to_string(oCExternalValuesGo::ApplyMemberId))
        {
            const std::size_t uClassAt = sFile.rfind(sClass);
            ASSERT_NE(uClassAt, std::string::npos);
            sFile.replace(uClassAt, sClass.size(), std::to_string(oCExternalValuesGo::ClassId));
        }
        oCExternalValue oRead;
        EXPECT_EQ(LoadFromText(oCString(sFile.c_str()), &oRead), rCase.m_bLoads) << rCase.m_sTo << "\n" << sFile;
        if (rCase.m_bLoads)
        {
            // Both loadable cases name float fields, so the stored 2 fits either of them.
            EXPECT_EQ(oRead.m_oValue.As<float>(), 2.0f);
        }
    }
}

// Duplicates are dropped by path and the first of each is kept in order. The empty path follows
// the same rule: of five entries, A, B and a single empty one remain.
TEST(oCExternalValuesGo, SettingFiveParentsKeepsTheFirstOfEachPathOwnedByTheObject)
{
    oCExternalValuesGo oObject;
    oObject._Ui_SetParents(ValuesTestParents({"level:A", "level:B", "level:A", "", ""}));
    EXPECT_EQ(ValuesTestPaths(oObject), (std::vector<std::string>{"level:A", "level:B", ""}));
    for (const oIGoPtr& rParent : oObject._Ui_GetParents())
    {
        // The list passed in was built without an owner, so the setter has to make the object the
        // owner of its copies and declare their class. The cast is needed to compare the address
        // of the owner base.
        EXPECT_EQ(rParent.GetOwner(), static_cast<oIGoPtrOwner*>(&oObject));
        EXPECT_EQ(rParent.GetDeclaredClass(), oCExternalValuesGo::GetStaticMetaClass());
        // The object is in no scene and is not registered, so no path can be resolved.
        EXPECT_FALSE(rParent.IsLinked());
    }
    // A second call replaces the list and does not add to it: A and the empty path are gone.
    oObject._Ui_SetParents(ValuesTestParents({"level:B"}));
    EXPECT_EQ(ValuesTestPaths(oObject), (std::vector<std::string>{"level:B"}));
}

namespace
{
// An object with target class Target and parents P1 (class Target), P2
// (class Derived), P3 (class Target, no own value), N (a plain test object),
// all registered in a test scene. Each parent gives the speed.
struct oSValuesTestWorld
{
    oSValuesTestWorld()
    {
        const char* const aszNames[] = {"P1", "P2", "P3"};
        const std::uint32_t auClasses[] = {oCValuesTestTarget::ClassId, oCValuesTestDerived::ClassId,
                                           oCValuesTestTarget::ClassId};
        for (int i = 0; i < 3; ++i)
        {
            m_aParents[i].SetName(oCString(aszNames[i]));
            m_aParents[i].GetValueSet().SetTargetClassId(auClasses[i]);
            // P1 gets speed 10 and P2 gets 11, so a test can tell from the result which parent
            // won. P3 gets no speed, only the scale set after the loop.
            if (i < 2)
                m_aParents[i].GetValueSet().TakeValue(NewValuesTestValue(oCValuesTestTarget::SpeedId, 10.0f + i));
            m_oScene.Add(m_aParents[i]);
        }
        m_aParents[2].GetValueSet().TakeValue(NewValuesTestValue(oCValuesTestTarget::ScaleId, 5.0f));
        m_oObject.SetName(oCString("X"));
        m_oTarget.SetName(oCString("T"));
        m_oScene.Add(m_oObject);
        m_oScene.Add(m_oTarget);
        m_oScene.Add(m_oNotValues);
        // The parents are registered before the object that refers to them, and the destructor
        // unregisters in the opposite order.
        for (oCExternalValuesGo& rParent : m_aParents)
            rParent.GameRegister();
        m_oObject.GameRegister();
    }
    ~oSValuesTestWorld()
    {
        m_oObject.GameUnregister();
        for (oCExternalValuesGo& rParent : m_aParents)
            rParent.GameUnregister();
    }
    // Sets the parents twice: the first call appends unlinked copies, which
    // the registration links; the second keeps them with their targets.
    void SetParents(const std::vector<const char*>& a_rvPaths)
    {
        m_oObject._Ui_SetParents(ValuesTestParents(a_rvPaths));
        // Unlinked parents have no value set to offer, so nothing can be nested after the first
        // call.
        EXPECT_TRUE(m_oObject.GetValueSet().GetNestedSets().IsEmpty());
        // Registering again resolves the paths against the scene. The nested sets are then built
        // by the second _Ui_SetParents, so this step must stand between the two calls.
        m_oObject.GameUnregister();
        m_oObject.GameRegister();
        m_oObject._Ui_SetParents(ValuesTestParents(a_rvPaths));
    }

    oCGoTestScene m_oScene;
    oCExternalValuesGo m_aParents[3];
    oCExternalValuesGo m_oObject;
    oCValuesTestDerived m_oTarget;
    oCGoTestObject m_oNotValues{"N"};
};
} // namespace

// With target class Target, P2 is left out because its class is derived from Target and is not a
// base of it. With target class Derived, both P2 and P1 fit, and the nested sets follow the order
// of the parent list.
TEST(oCExternalValuesGo, ParentsContributeWhenTheirTargetClassIsTheObjectsOrABase)
{
    struct oSCase
    {
        std::uint32_t m_uTargetClass;
        std::vector<const char*> m_vParents;
        std::vector<int> m_vNested; // indices of m_aParents
    };
    const oSCase aCases[] = {
        {oCValuesTestTarget::ClassId, {"P1", "P2", "P3"}, {0, 2}},
        {oCValuesTestDerived::ClassId, {"P2", "P1"}, {1, 0}},
        {0, {"P1", "P2"}, {}},
        {0x7E57F0FF, {"P1"}, {}},
        // Unresolved paths and objects of another class count as none.
        {oCValuesTestTarget::ClassId, {"Nobody", "N", "P3", "P1"}, {2, 0}},
    };
    for (const oSCase& rCase : aCases)
    {
        // A fresh world for each case keeps links and nested sets from one case out of the next.
        oSValuesTestWorld oWorld;
        // The target class has to be set before the parents, since it decides which of their sets
        // get nested.
        oWorld.m_oObject.GetValueSet().SetTargetClassId(rCase.m_uTargetClass);
        oWorld.SetParents(rCase.m_vParents);
        std::vector<int> vNested;
        // Translates the address of each nested set back to the index of its parent, so that the
        // order is checked as well as the selection.
        for (const oCExternalValueSet* pSet : oWorld.m_oObject.GetValueSet().GetNestedSets())
            for (int i = 0; i < 3; ++i)
                if (pSet == &oWorld.m_aParents[i].GetValueSet())
                    vNested.push_back(i);
        EXPECT_EQ(vNested, rCase.m_vNested) << rCase.m_uTargetClass << " " << rCase.m_vParents.size();
        // The same list again gives the same sets; the targets stay.
        oWorld.m_oObject._Ui_SetParents(ValuesTestParents(rCase.m_vParents));
        EXPECT_EQ(oWorld.m_oObject.GetValueSet().GetNestedSets().Count(), rCase.m_vNested.size());
        for (const oIGoPtr& rParent : oWorld.m_oObject._Ui_GetParents())
            EXPECT_EQ(rParent.GetTarget() != nullptr, rParent.GetPath() != oCString("Nobody"))
                << rParent.GetPath().c_str();
    }
}

TEST(oCExternalValuesGo, AppliesItsOwnValuesThenTheEarlierParentsToItsTarget)
{
    oSValuesTestWorld oWorld;
    oCTGoPtrImpl<oCGameObject> oPath;
    oPath.SetPath(oSStringRef("T"));
    // Setting the target also sets the target class of the value set, here to Derived because T is
    // of that class. That makes P2 a fitting parent below.
    oWorld.m_oObject._Ui_SetTargetPtr(oPath);
    EXPECT_EQ(oWorld.m_oObject.GetTargetPtr().GetTarget(), &oWorld.m_oTarget);
    EXPECT_EQ(oWorld.m_oObject.GetValueSet().GetTargetClassId(), oCValuesTestDerived::ClassId);
    EXPECT_STREQ(oWorld.m_oObject.GetTargetClassName().c_str(), "oCValuesTestDerived");
    EXPECT_STREQ(oWorld.m_oObject.GetTargetClassLabel().c_str(), "oCValuesTestDerived");

    // P3 gives the scale only, then P2 and P1 the speed: P2 wins the speed.
    oWorld.SetParents({"P3", "P2", "P1"});
    // P3 supplies the scale of 5 and no speed. P2 stands before P1, so the speed is 11 and not 10.
    oWorld.m_oObject._Ui_Apply();
    EXPECT_EQ(oWorld.m_oTarget.m_fSpeed, 11.0f);
    EXPECT_EQ(oWorld.m_oTarget.m_fScale, 5.0f);
    // An own value wins over every parent.
    oWorld.m_oObject.GetValueSet().TakeValue(NewValuesTestValue(oCValuesTestTarget::SpeedId, 1.5f));
    oWorld.m_oObject._Ui_Apply();
    EXPECT_EQ(oWorld.m_oTarget.m_fSpeed, 1.5f);

    // Without a target nothing is written.
    oCTGoPtrImpl<oCGameObject> oNowhere;
    oNowhere.SetPath(oSStringRef("Nowhere"));
    oWorld.m_oObject._Ui_SetTargetPtr(oNowhere);
    EXPECT_EQ(oWorld.m_oObject.GetTargetPtr().GetTarget(), nullptr);
    // Losing the target does not clear the class id in the value set, while the class name, which
    // comes from the target, falls back to the null class.
    EXPECT_EQ(oWorld.m_oObject.GetValueSet().GetTargetClassId(), oCValuesTestDerived::ClassId);
    EXPECT_STREQ(oWorld.m_oObject.GetTargetClassName().c_str(), "oCNullClass");
    oWorld.m_oTarget.m_fSpeed = 0.0f;
    oWorld.m_oObject._Ui_Apply();
    EXPECT_EQ(oWorld.m_oTarget.m_fSpeed, 0.0f);
}

// A parent deleted while a child nests its set: the child's set drops it,
// so applying the child reads no freed set; the other order leaves the
// parent's set nested in none.
TEST(oCExternalValuesGo, ADeletedParentLeavesTheNestedSetsOfItsChildren)
{
    for (const bool bChildGoesFirst : {false, true})
    {
        SCOPED_TRACE(bChildGoesFirst ? "the child goes first" : "the parent goes first");
        oCGoTestScene oScene;
        // Parent and child are created on the heap so that either can be deleted in the middle of
        // the test.
        auto* pParent = oMetaNew<oCExternalValuesGo>();
        auto* pChild = oMetaNew<oCExternalValuesGo>();
        oCValuesTestTarget oTarget;
        pParent->SetName(oCString("P"));
        pParent->GetValueSet().SetTargetClassId(oCValuesTestTarget::ClassId);
        pParent->GetValueSet().TakeValue(NewValuesTestValue(oCValuesTestTarget::SpeedId, 10.0f));
        pParent->GetValueSet().TakeValue(NewValuesTestValue(oCValuesTestTarget::ScaleId, 4.0f));
        pChild->SetName(oCString("X"));
        pChild->GetValueSet().SetTargetClassId(oCValuesTestTarget::ClassId);
        pChild->GetValueSet().TakeValue(NewValuesTestValue(oCValuesTestTarget::ScaleId, 2.0f));
        oTarget.SetName(oCString("T"));
        oScene.Add(*pParent);
        oScene.Add(*pChild);
        oScene.Add(oTarget);
        pParent->GameRegister();
        pChild->GameRegister();
        oCTGoPtrImpl<oCGameObject> oPath;
        oPath.SetPath(oSStringRef("T"));
        pChild->_Ui_SetTargetPtr(oPath);
        pChild->_Ui_SetParents(ValuesTestParents({"P"}));
        // Registers the child again to link the new parent pointer; the second _Ui_SetParents then
        // nests the parent's set.
        pChild->GameUnregister();
        pChild->GameRegister();
        pChild->_Ui_SetParents(ValuesTestParents({"P"}));
        ASSERT_EQ(pChild->GetValueSet().GetNestedSets().Count(), 1u);
        // The link is recorded on both sides: the child lists the set it nests, and the parent
        // lists the sets that nest it. That back link lets a parent's set be dropped from its
        // children when it goes.
        EXPECT_EQ(pParent->GetValueSet().GetNestingSets().Count(), 1u);
        pChild->_Ui_Apply();
        // The speed of 10 comes from the parent, while the child's own scale of 2 beats the
        // parent's 4.
        EXPECT_EQ(oTarget.m_fSpeed, 10.0f);
        EXPECT_EQ(oTarget.m_fScale, 2.0f);

        oCExternalValuesGo* pGoing = bChildGoesFirst ? pChild : pParent;
        oCExternalValuesGo* pStaying = bChildGoesFirst ? pParent : pChild;
        // The object is unregistered and taken out of the scene's list before it is deleted, so
        // the scene keeps no pointer to freed memory.
        pGoing->GameUnregister();
        oScene.m_vpObjects.Remove(pGoing);
        oMetaDelete(pGoing);
        EXPECT_TRUE(pStaying->GetValueSet().GetNestedSets().IsEmpty());
        EXPECT_TRUE(pStaying->GetValueSet().GetNestingSets().IsEmpty());
        oTarget.m_fSpeed = 0.0f;
        oTarget.m_fScale = 0.0f;
        pStaying->_Ui_Apply();
        // Only the child was given a target, so the written values are checked only when the child
        // stays. It then writes its own scale of 2, and the speed stays 0 because the parent's
        // value is gone.
        if (!bChildGoesFirst)
        {
            EXPECT_EQ(oTarget.m_fSpeed, 0.0f);
            EXPECT_EQ(oTarget.m_fScale, 2.0f);
        }
        pStaying->GameUnregister();
        oMetaDelete(pStaying);
    }
}

// The object is not registered, so its paths stay unresolved and the target class set by hand is
// what gets saved.
TEST(oCExternalValuesGo, StoredObjectsKeepValuesTargetAndParentsFromVersionOneOne)
{
    oCExternalValuesGo oObject;
    oObject.GetValueSet().SetTargetClassId(oCValuesTestTarget::ClassId);
    oObject.GetValueSet().TakeValue(NewValuesTestValue(oCValuesTestTarget::ScaleId, 0.5f));
    oCTGoPtrImpl<oCGameObject> oPath;
    oPath.SetPath(oSStringRef("level:T"));
    oObject._Ui_SetTargetPtr(oPath);
    oObject._Ui_SetParents(ValuesTestParents({"level:P1", "scene:P2"}));
    oCString sText;
    ASSERT_TRUE(SaveToText(&oObject, sText));

    oCExternalValuesGo oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.c_str();
    EXPECT_EQ(oRead.GetValueSet().GetTargetClassId(), oCValuesTestTarget::ClassId);
    ASSERT_EQ(oRead.GetValueSet().GetValues().Count(), 1u);
    EXPECT_EQ(oRead.GetValueSet().GetValues()[0]->m_oValue.As<float>(), 0.5f);
    EXPECT_STREQ(oRead.GetTargetPtr().GetPath().c_str(), "level:T");
    EXPECT_EQ(ValuesTestPaths(oRead), (std::vector<std::string>{"level:P1", "scene:P2"}));
    for (const oIGoPtr& rParent : oRead._Ui_GetParents())
    {
        EXPECT_EQ(rParent.GetOwner(), static_cast<oIGoPtrOwner*>(&oRead));
        EXPECT_EQ(rParent.GetDeclaredClass(), oCExternalValuesGo::GetStaticMetaClass());
    }

    // A file that records version 1.0 of the class has no parents.
    std::string sOld(sText.c_str());
    const std::string sVersion = "oCExternalValuesGo[" + std::to_string(oCExternalValuesGo::ClassId) + "](1.1)";
    const std::size_t uAt = sOld.find(sVersion);
    ASSERT_NE(uAt, std::string::npos) << sOld;
    sOld.replace(uAt, sVersion.size(), "oCExternalValuesGo[" + std::to_string(oCExternalValuesGo::ClassId) + "](1.0)");
    oCExternalValuesGo oOld;
    EXPECT_TRUE(LoadFromText(oCString(sOld.c_str()), &oOld));
    EXPECT_TRUE(oOld._Ui_GetParents().IsEmpty());
    EXPECT_STREQ(oOld.GetTargetPtr().GetPath().c_str(), "level:T");
}

TEST(oCExternalValuesGo, RegistersItsEditorMembersAndApplyAction)
{
    oIMetaClass* pClass = oCExternalValuesGo::GetStaticMetaClass();
    EXPECT_STREQ(pClass->GetLabelText(), "External values");
    // The high half holds the major and the low half the minor version, so this is 1.1, the same
    // number the storage test looks for in the text.
    EXPECT_EQ(pClass->GetVersion(), 0x00010001u);
    struct oSCase
    {
        std::uint32_t m_uId;
        const char* m_szName;
        bool m_bWritable;
    };
    // A property with a setter is named getter/setter, and one without carries the getter's name
    // alone and is not writable.
    const oSCase aCases[] = {
        {0x08658A8E, "GetTargetPtr/_Ui_SetTargetPtr", true}, {0x08658A8F, "GetTargetClassName", false},
        {0x08658A90, "GetTargetClassLabel", false},          {0x08658A91, "m_oValueSet", true},
        {0x08658A93, "_Ui_GetParents/_Ui_SetParents", true},
    };
    for (const oSCase& rCase : aCases)
    {
        oIMetaField* pField = pClass->FindFieldById(rCase.m_uId, false);
        ASSERT_NE(pField, nullptr) << rCase.m_szName;
        EXPECT_STREQ(pField->GetNameText(), rCase.m_szName);
        EXPECT_EQ(pField->IsWritable(), rCase.m_bWritable) << rCase.m_szName;
    }
    oIMetaMethod* pApply = pClass->FindMethodById(0x08658A92, false);
    ASSERT_NE(pApply, nullptr);
    EXPECT_TRUE(pApply->HasFlag(oEMetaItemFlag::UiVisible));
    EXPECT_TRUE(oCExternalValue::GetStaticMetaClass()
                    ->FindFieldById(oCExternalValue::ValueMemberId, false)
                    ->HasFlag(oEMetaItemFlag::ReadOnlyForEditing));
    EXPECT_NE(oCExternalValueSet::GetStaticMetaClass()->FindFieldById(oCExternalValueSet::ValuesMemberId, false),
              nullptr);

    // The parents are a vector of pointers to external-values objects; the
    // target is a pointer to any game object.
    struct oSKeyCase
    {
        std::uint32_t m_uId;
        std::vector<std::uint32_t> m_vKey;
    };
    // Both keys contain the same pointer id, followed by the id of the class pointed to. The loop
    // compares the whole sequence, so order and length count as well.
    for (const oSKeyCase& rCase : {oSKeyCase{0x08658A93, {0x010CCA8C, 0x00002108, 0x010CCA92, 0x08658A8D}},
                                   oSKeyCase{0x08658A8E, {0x010CCA92, oCGameObject::ClassId}}})
    {
        oSMetaTypeKey oKey;
        pClass->FindFieldById(rCase.m_uId, false)->GetValueType()->PushTypeKey(oKey);
        EXPECT_EQ(std::vector<std::uint32_t>(oKey.m_uIds, oKey.m_uIds + oKey.m_u8Count), rCase.m_vKey) << rCase.m_uId;
    }

    // The class name is read as an owned copy; the property has no setter.
    oCExternalValuesGo oUnresolved;
    auto* pName = static_cast<oIMetaProperty*>(pClass->FindFieldById(0x08658A8F, false));
    EXPECT_FALSE(pName->HasSetter());
    oCVariant oName;
    pName->GetValue(&oUnresolved, oName, -1, 0);
    EXPECT_TRUE(oName.IsOwned());
    EXPECT_STREQ(oName.As<oCString>().c_str(), "oCNullClass");

    // Setting the parents through reflection goes through the setter.
    oCExternalValuesGo oObject;
    oCExternalValuesGo::oCParents vParents = ValuesTestParents({"level:A", "level:A"});
    oCVariant oValue;
    // The variant only refers to vParents, so the list must live until the call is over. The
    // duplicate path shows which way the write goes: a plain copy into the member would leave two
    // entries.
    oValue.SetRefTo(vParents);
    pClass->FindFieldById(0x08658A93, false)->SetValueConstrained(&oObject, oValue, -1, 0);
    EXPECT_EQ(ValuesTestPaths(oObject), (std::vector<std::string>{"level:A"}));
}

// Applying value 0 replaces the set that is being walked, so the walk must not depend on the old
// set's storage. Afterwards the object holds the replacement: class id 77 and one value, the scale
// of 3.
TEST(oCExternalValuesGo, AValueThatReplacesTheObjectsOwnSetIsAppliedSafely)
{
    // The object is its own target and one of its values is a whole value
    // set for its own m_oValueSet: applying it replaces the set the values
    // are applied from.
    oCGoTestScene oScene;
    oCExternalValuesGo oObject;
    oObject.SetName(oCString("Self"));
    oScene.Add(oObject);
    oObject.GameRegister();
    oCTGoPtrImpl<oCGameObject> oSelf;
    oSelf.SetPath(oSStringRef("Self"));
    oObject._Ui_SetTargetPtr(oSelf);
    ASSERT_EQ(oObject.GetTargetPtr().GetTarget(), &oObject);

    auto* pWhole = oTCreateSerializable<oCExternalValue>();
    pWhole->Bind(oCExternalValuesGo::GetStaticMetaClass()->FindFieldById(oCExternalValuesGo::ValueSetMemberId, false));
    ASSERT_TRUE(pWhole->IsValid());
    auto& rReplacement = pWhole->m_oValue.As<oCExternalValueSet>();
    rReplacement.SetTargetClassId(77);
    rReplacement.TakeValue(NewValuesTestValue(oCValuesTestTarget::ScaleId, 3.0f));
    oObject.GetValueSet().TakeValue(pWhole);
    // A further value after the replacing one makes the apply continue once the set has changed.
    // The object has no speed field, so nothing is written for it.
    oObject.GetValueSet().TakeValue(NewValuesTestValue(oCValuesTestTarget::SpeedId, 2.0f));

    oObject._Ui_Apply();
    EXPECT_EQ(oObject.GetValueSet().GetTargetClassId(), 77u);
    ASSERT_EQ(oObject.GetValueSet().GetValues().Count(), 1u);
    EXPECT_EQ(oObject.GetValueSet().GetValues()[0]->m_oValue.As<float>(), 3.0f);
    oObject.GameUnregister();
}
