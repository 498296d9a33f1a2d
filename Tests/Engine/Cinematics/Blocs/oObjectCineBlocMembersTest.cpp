// The members the object, light and service blocs show an editor: each
// class's own attributes and properties in registration order, with their
// identifiers, labels, units and value types, each attribute at the address
// of the member it names; the classes kept out of the editor register none.

#include "Kernel/Math/oSUnit.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Reflection/oTMetaTypeOf.h"
#include "Engine/Cinematics/Blocs/oCAnimatedMeshGoControllerCineBloc.h"
#include "Engine/Cinematics/Blocs/oLightCineBlocs.h"
#include "Engine/Cinematics/Blocs/oObjectCineBlocs.h"
#include "Engine/Cinematics/Blocs/oObjectTrackCineBlocs.h"
#include "Engine/Cinematics/Blocs/oServiceCineBlocs.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace oObjectCineBlocMembersTest
{
// One expected member of a bloc class. A property row leaves the type and the address function
// null, and the property loop never reads either.
struct oSMemberRow
{
    // Sorts the row into one of two lists that are compared separately, so a property may stand
    // between attributes in the table, as the mesh bloc's "Animation" does.
    bool m_bProperty;
    const char* m_pszName;
    std::uint32_t m_uId;
    const char* m_pszLabel;
    const char* m_pszUnitCategory; // null: no unit
    // Read only when the category is set. Category and symbol are looked up as a pair, for example
    // "Duration" with "s".
    const char* m_pszUnitSymbol;
    oIMetaType* m_pType;                  // attributes only
    void* (*m_pfnAddress)(void* a_pBloc); // the member the attribute names
};

// A class with its expected members. An empty list is an expectation too: the class must then
// register no attribute and no property.
struct oSClassRow
{
    oIMetaClass* m_pClass;
    std::vector<oSMemberRow> m_vMembers;
};

template <class T> oIMetaType* Type()
{
    return oGetValueMetaType<T>();
}

// Yields a lambda without captures, which converts to the plain function pointer the row stores.
// The cast from void* holds only if a_pBloc is the address of a C, so C must be the class whose
// meta class made the instance. A renamed member fails to compile here, while the name string
// beside it is only compared at run time.
#define oBLOC_MEMBER(C, M)                                                                                   \
    [](void* a_pBloc) -> void* { return &static_cast<C*>(a_pBloc)->M; }

// Builds the table anew on each call. Both tests call it from their bodies, so the meta classes
// and value types are asked for while a test runs, not during static initialisation.
std::vector<oSClassRow> Rows()
{
    using Move = oCCineBlocDummyAnim;
    using Mesh = oCAnimatedMeshGoControllerCineBloc;
    using LookAt = oCObjectLookAtCineBloc;
    using Show = oCShowHideCineBloc;
    using Light = oCCameraActiveLightCineBloc;
    using Value = oCCineBlocObjectValueSet;
    using GoPtr = oCTGoPtrImpl<oCGameObject>;
    // Both orders count. Within a class the rows must follow registration order, because attribute
    // i is compared with attribute row i. Among classes the mesh bloc must stay ahead of the
    // look-at bloc, because the second test compares a list gathered in table order.
    return {
        {oCObjectTrackAnimCineBloc::GetStaticMetaClass(), {}},
        {Move::GetStaticMetaClass(),
         {
             {false, "m_fDuration", 0x19D6070, "Duration", nullptr, nullptr, Type<float>(),
              oBLOC_MEMBER(Move, m_fDuration)},
             {false, "m_pTarget", 0x19D6071, "Target", nullptr, nullptr, Type<GoPtr>(),
              oBLOC_MEMBER(Move, m_pTarget)},
             {false, "m_pPoint1", 0x19D6072, "Point 1", nullptr, nullptr, Type<GoPtr>(),
              oBLOC_MEMBER(Move, m_pPoint1)},
             {false, "m_pPoint2", 0x19D6073, "Point 2", nullptr, nullptr, Type<GoPtr>(),
              oBLOC_MEMBER(Move, m_pPoint2)},
             {false, "m_eEase", 0x19D6074, "Ease", nullptr, nullptr, Type<oSEase::EType>(),
              oBLOC_MEMBER(Move, m_eEase)},
             {false, "m_v3WorldOffset", 0x8B9F89A, "World offset", nullptr, nullptr, Type<oCVec3>(),
              oBLOC_MEMBER(Move, m_v3WorldOffset)},
             {false, "m_qWorldRotationOffset", 0x8B9F89C, "World rotation offset", nullptr, nullptr,
              Type<oCQuaternion>(), oBLOC_MEMBER(Move, m_qWorldRotationOffset)},
             {false, "m_v3LocalOffset", 0x8B9F89B, "Local offset", nullptr, nullptr, Type<oCVec3>(),
              oBLOC_MEMBER(Move, m_v3LocalOffset)},
         }},
        {Mesh::GetStaticMetaClass(),
         {
             {false, "m_pTarget", 0x19D4CE7, "Target", nullptr, nullptr,
              Type<oCTGoPtrImpl<oCAnimatedMeshGo>>(), oBLOC_MEMBER(Mesh, m_pTarget)},
             {false, "m_pStartTransform", 0x19D4CE8, "Start transform", nullptr, nullptr, Type<GoPtr>(),
              oBLOC_MEMBER(Mesh, m_pStartTransform)},
             {false, "m_bApplyStartRotation", 0x19D4CEC, "Apply start rotation", nullptr, nullptr,
              Type<bool>(), oBLOC_MEMBER(Mesh, m_bApplyStartRotation)},
             {false, "m_bRestoreTransform", 0x19D4CED, "Restore transform", nullptr, nullptr, Type<bool>(),
              oBLOC_MEMBER(Mesh, m_bRestoreTransform)},
             {true, "UiGetAnimRef/UiSetAnimRef", 0x1391F4F, "Animation", nullptr, nullptr, nullptr, nullptr},
             {false, "m_fAnimSpeed", 0x19D4CE9, "Anim speed", "Ratio", "x", Type<float>(),
              oBLOC_MEMBER(Mesh, m_fAnimSpeed)},
             {false, "m_fStartTime", 0x19D4CEA, "Start time", "Duration", "s", Type<float>(),
              oBLOC_MEMBER(Mesh, m_fStartTime)},
             {false, "m_bLoop", 0x19D4CEB, "Loop", nullptr, nullptr, Type<bool>(),
              oBLOC_MEMBER(Mesh, m_bLoop)},
         }},
        {LookAt::GetStaticMetaClass(),
         {
             {false, "m_pTarget", 0x19D500A, "Target", nullptr, nullptr, Type<GoPtr>(),
              oBLOC_MEMBER(LookAt, m_pTarget)},
             {false, "m_pFrom", 0x19D5009, "From", nullptr, nullptr, Type<GoPtr>(),
              oBLOC_MEMBER(LookAt, m_pFrom)},
             {false, "m_pAt", 0x19D5008, "At", nullptr, nullptr, Type<GoPtr>(), oBLOC_MEMBER(LookAt, m_pAt)},
         }},
        {oCGoBoneAttachCineBloc::GetStaticMetaClass(),
         {
             {false, "m_oAttach", 0x726ADB3, "Attach", nullptr, nullptr, Type<oCGoBoneAttach>(),
              oBLOC_MEMBER(oCGoBoneAttachCineBloc, m_oAttach)},
         }},
        {Show::GetStaticMetaClass(),
         {
             {false, "m_pGo", 0x79D2C47, "Target", nullptr, nullptr, Type<GoPtr>(),
              oBLOC_MEMBER(Show, m_pGo)},
             {false, "m_bShow", 0x79D298B, "Show during bloc", nullptr, nullptr, Type<bool>(),
              oBLOC_MEMBER(Show, m_bShow)},
             {false, "m_bWarnIfNotFound", 0x79D2C48, "Warn if not found", nullptr, nullptr, Type<bool>(),
              oBLOC_MEMBER(Show, m_bWarnIfNotFound)},
             {false, "m_bForceLightVisibility", 0x82FCD0E, "Force light visibility", nullptr, nullptr,
              Type<bool>(), oBLOC_MEMBER(Show, m_bForceLightVisibility)},
         }},
        {oCLightOverrideCineBloc::GetStaticMetaClass(), {}},
        {Light::GetStaticMetaClass(),
         {
             {false, "m_pLight", 0x86D74F2, "Light", nullptr, nullptr, Type<oCTGoPtrImpl<oCBaseLightGo>>(),
              oBLOC_MEMBER(Light, m_pLight)},
             {false, "m_bEnable", 0x86D7526, "Enable", nullptr, nullptr, Type<oCTriBool>(),
              oBLOC_MEMBER(Light, m_bEnable)},
         }},
        {Value::GetStaticMetaClass(),
         {
             {false, "m_pTargetGoPtr", 0x2780617, "Target", nullptr, nullptr, Type<GoPtr>(),
              oBLOC_MEMBER(Value, m_pTargetGoPtr)},
             {false, "m_bBoolValue", 0x2781A46, "Value to set", nullptr, nullptr, Type<bool>(),
              oBLOC_MEMBER(Value, m_bBoolValue)},
             {false, "m_uMetaMemberId", 0x2781A88, "Member Id", nullptr, nullptr, Type<std::uint32_t>(),
              oBLOC_MEMBER(Value, m_uMetaMemberId)},
         }},
        {oCCineBlocRenderSettings::GetStaticMetaClass(), {}},
        {oCPreventPhysicWorldUpdateCineBloc::GetStaticMetaClass(), {}},
    };
}
#undef oBLOC_MEMBER

TEST(oObjectCineBlocMembers, EachBlocRegistersExactlyItsRowsAtTheirMembers)
{
    // The range-for keeps the returned table alive until the loop ends, which lets the row
    // pointers gathered below point into it.
    for (const oSClassRow& rClass : Rows())
    {
        // An assert rather than an expectation, since the next line already calls through the
        // pointer.
        ASSERT_NE(rClass.m_pClass, nullptr);
        SCOPED_TRACE(rClass.m_pClass->GetNameText());
        // Splitting keeps the relative order within each kind. The mesh bloc's eight rows become
        // seven attributes and one property.
        std::vector<const oSMemberRow*> vAttributes, vProperties;
        for (const oSMemberRow& rRow : rClass.m_vMembers)
            (rRow.m_bProperty ? vProperties : vAttributes).push_back(&rRow);
        const oCTVector<oIMetaAttribute*>& rAttributes = rClass.m_pClass->GetAttributes();
        const oCTVector<oIMetaProperty*>& rProperties = rClass.m_pClass->GetProperties();
        // The counts must match before the loops below use one index for both the registered list
        // and the row list. A member registered without a row also fails here.
        ASSERT_EQ(rAttributes.Count(), vAttributes.size());
        ASSERT_EQ(rProperties.Count(), vProperties.size());

        // Addresses can only be compared on a real object, so one is made through the meta class.
        // Classes without rows get one as well, which shows that they can be created.
        void* pBloc = rClass.m_pClass->CreateInstance();
        ASSERT_NE(pBloc, nullptr);
        // The part common to attributes and properties. The assert inside leaves only the lambda,
        // so a failed unit lookup ends the check of that member and the loops go on to the next.
        const auto Check = [&](oIMetaField* a_pField, const oSMemberRow& a_rRow)
        {
            SCOPED_TRACE(a_rRow.m_pszName);
            EXPECT_STREQ(a_pField->GetNameText(), a_rRow.m_pszName);
            EXPECT_EQ(a_pField->GetId(), a_rRow.m_uId);
            EXPECT_STREQ(a_pField->GetLabelText(), a_rRow.m_pszLabel);
            const oSUnit* pUnit =
                a_rRow.m_pszUnitCategory != nullptr
                    ? oSUnit::Find(oSStringRef(a_rRow.m_pszUnitCategory), oSStringRef(a_rRow.m_pszUnitSymbol))
                    : nullptr;
            // A lookup that finds nothing would give null, and null would then match a member that
            // has no unit at all. A wrong category or symbol in the table is therefore caught
            // before the comparison.
            if (a_rRow.m_pszUnitCategory != nullptr)
                ASSERT_NE(pUnit, nullptr) << "no such unit";
            EXPECT_EQ(a_pField->m_pUnit, pUnit);
            EXPECT_EQ(a_pField->GetConstraints().Count(), 0u);
        };
        for (std::uint32_t i = 0; i < rAttributes.Count(); ++i)
        {
            const oSMemberRow& rRow = *vAttributes[i];
            Check(rAttributes[i], rRow);
            EXPECT_EQ(rAttributes[i]->GetValueType(), rRow.m_pType) << rRow.m_pszName;
            // The address that reflection works out must be the one the compiler gives for the
            // named member. That catches an attribute registered under the right name but bound to
            // a neighbour of the same type, such as m_pPoint1 and m_pPoint2.
            EXPECT_EQ(rAttributes[i]->GetElementAddress(pBloc, -1), rRow.m_pfnAddress(pBloc))
                << rRow.m_pszName;
        }
        for (std::uint32_t i = 0; i < rProperties.Count(); ++i)
            Check(rProperties[i], *vProperties[i]);
        // The pointer is a void*, so it has to be destroyed through the meta class that created
        // it. No assert after the creation check leaves the test body, so this line is reached for
        // each instance made.
        oDeleteMetaValue(rClass.m_pClass, pBloc);
    }
}

// No identifier names two members of these blocs. Two members carry the
// identifier of their own class, as stored files have them; no other member
// identifier is that of a registered class.
TEST(oObjectCineBlocMembers, IdentifiersAreDistinctAndOnlyTwoAreTheirClasses)
{
    // Maps each identifier to the member that took it first, across all the classes and not per
    // class.
    std::map<std::uint32_t, std::string> oSeen;
    std::vector<std::string> vClassIds;
    for (const oSClassRow& rClass : Rows())
        for (const oSMemberRow& rRow : rClass.m_vMembers)
        {
            const std::string sMember = std::string(rClass.m_pClass->GetNameText()) + "::" + rRow.m_pszName;
            // emplace leaves an existing entry alone and returns it, so on a duplicate the message
            // can name both the new member and the earlier one.
            const auto [it, bNew] = oSeen.emplace(rRow.m_uId, sMember);
            EXPECT_TRUE(bNew) << sMember << " and " << it->second;
            if (oIMetaClass* pClass = oFindMetaClassById(rRow.m_uId))
            {
                // Sharing an identifier with a class is accepted only for the member's own class.
                // An identifier that finds a different class fails here, and its member is still
                // added to the list below.
                EXPECT_EQ(pClass, rClass.m_pClass) << sMember << " names " << pClass->GetNameText();
                vClassIds.push_back(sMember);
            }
        }
    // Comparing whole vectors fixes the number and the order as well as the names: a third such
    // member, or one of these two losing its class's identifier, fails.
    EXPECT_EQ(vClassIds, (std::vector<std::string>{"oCAnimatedMeshGoControllerCineBloc::m_fStartTime",
                                                   "oCObjectLookAtCineBloc::m_pTarget"}));
}

} // namespace oObjectCineBlocMembersTest
