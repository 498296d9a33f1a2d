/*
 * Publishes small reflected classes to a script machine and calls their methods the way a script
 * would, checking which methods are listed, how values are converted and what comes back. Each
 * class describes its methods in RegisterMembers, and ExportClasses turns the published ones into
 * script types that FindTypeOf hands out. A call then goes through oScriptCallMetaMethod with an
 * array of script values: a result lands on the thread's stack, while a failure puts a text in the
 * machine's error list and an exception on the thread. Types are looked up only after the export,
 * and the metaclasses are shared by the machines of these tests.
 */
#include "Engine/Script/oCScriptMachine.h"
#include "Common/Kernel/Math/oCVec3.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oCPointerMetaType.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oIMetaItemUserData.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Common/Reflection/oMetaUserDataKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Published classes of the script tests: a root with methods of every
// argument and result kind, and a derived class that hides one of them.
class oCScriptTestRoot
{
    oMETA_CLASS_DECLARE(oCScriptTestRoot);

public:
    virtual ~oCScriptTestRoot() = default;
    // Virtual, so that a lookup through a root reference reaches the class the object really has.
    // The rig's Call depends on it to find a leaf's own method list.
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Each run appends one record, so the journal shows both that the method ran and what arrived:
    // (true, -2, 7, 3.0) adds "1,-2,7,3.000000;". An empty journal means that no call got through.
    void Sc_Take(bool a_b, int a_i, unsigned int a_u, float a_f)
    {
        m_sJournal += std::to_string(a_b) + "," + std::to_string(a_i) + "," + std::to_string(a_u) + "," +
                      std::to_string(a_f) + ";";
    }
    void Sc_Say(const char* a_szText) { m_sJournal += std::string(a_szText) + ";"; }
    void Sc_Hold(oCTypedPtr a_oPtr) { m_oHeld = a_oPtr; }
    void Sc_Aim(oCScriptTestRoot* a_pTarget) { m_pTarget = a_pTarget; }
    // Larger than 2147483647, the top of a signed 32-bit int, so the result cannot be pushed as a
    // script int.
    unsigned int Sc_Big() { return 3000000000u; }
    int Sc_Name() { return 1; }
    oCScriptTestRoot* Sc_Self() { return this; }
    oCTString<char> Sc_Text() { return oCTString<char>("words"); }
    // Not published to scripts (flag cleared at registration).
    void Hidden() {}
    // Reference results, called through method handles of the test's own.
    const int& CountRef() const { return m_iCount; }
    const oCScriptTestRoot& SelfRef() const { return *this; }
    // Refers to the member itself, which lets a test compare the address of the pushed object with
    // that of m_v3Pos.
    const oCVec3& PosRef() const { return m_v3Pos; }

    std::string m_sJournal;
    oCTypedPtr m_oHeld;
    oCScriptTestRoot* m_pTarget = nullptr;
    // The value the reference result test expects to read through CountRef.
    int m_iCount = 7;
    oCVec3 m_v3Pos{1.0f, 2.0f, 3.0f};
};

class oCScriptTestLeaf : public oCScriptTestRoot
{
    oMETA_CLASS_DECLARE(oCScriptTestLeaf);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    static void RegisterMembers(oCMetaClass* a_pClass);
    // Hides the root's "Name" under the same display text.
    int Sc_Name() { return 2; }
};

// A reflected class that is not published: its pointers are results
// without a script type.
class oCScriptTestUnpublished
{
    oMETA_CLASS_DECLARE(oCScriptTestUnpublished);

public:
    static void RegisterMembers(oCMetaClass* a_pClass);
    oCScriptTestUnpublished* Sc_Self() { return this; }
};

// The leaf names the root as its base, which is why the root's methods appear in its list and why
// it passes where a root pointer is wanted. The unpublished class has no virtual GetMetaClass and
// takes the Static route.
oMETA_CLASS_DEFINE_CONCRETE(oCScriptTestRoot, 0x7E5C0001, oCNullClass, oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oCScriptTestLeaf, 0x7E5C0002, oCScriptTestRoot, oEMetaRoute::Virtual)
        oMETA_CLASS_DEFINE_CONCRETE(oCScriptTestUnpublished, 0x7E5C0003, oCNullClass, oEMetaRoute::Static)

            void oCScriptTestRoot::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCScriptTestRoot;
    // Publishes the class. The unpublished class leaves this out, and FindTypeOf then answers null
    // for it.
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    // The order of registration is the order of the exported list, and the export test compares
    // that order. The method is registered as "Sc_Take" but listed to scripts as "Take".
    oCreateMetaMethod<C, void, bool, int, unsigned int, float>(0, "Sc_Take", &C::Sc_Take, "B", "I", "U", "F");
    oCreateMetaMethod<C, void, const char*>(0, "Sc_Say", &C::Sc_Say, "Text");
    oCreateMetaMethod<C, void, oCTypedPtr>(0, "Sc_Hold", &C::Sc_Hold, "Ptr");
    oCreateMetaMethod<C, void, oCScriptTestRoot*>(0, "Sc_Aim", &C::Sc_Aim, "Target");
    oCreateMetaMethod<C, unsigned int>(0, "Sc_Big", &C::Sc_Big);
    oCreateMetaMethod<C, int>(0, "Sc_Name", &C::Sc_Name);
    oCreateMetaMethod<C, oCScriptTestRoot*>(0, "Sc_Self", &C::Sc_Self);
    oCreateMetaMethod<C, oCTString<char>>(0, "Sc_Text", &C::Sc_Text);
    oCreateMetaMethod<C, void>(0, "Hidden", &C::Hidden)->SetFlag(oEMetaItemFlag::ScriptExposed, false);
    // An argument scripts cannot pass: the class is not published.
    oCreateMetaMethod<C, void, oCScriptTestUnpublished*>(0, "Sc_Unpassable", nullptr, "Other");
}

void oCScriptTestLeaf::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCScriptTestLeaf;
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    oCreateMetaMethod<C, int>(0, "Sc_Name", &C::Sc_Name);
}

// The class flag is left unset here on purpose of the tests, so the parameter stays unnamed.
// Sc_Self has to remain the first method, because a test fetches it as GetMethods()[0].
void oCScriptTestUnpublished::RegisterMembers(oCMetaClass*)
{
    using C = oCScriptTestUnpublished;
    oCreateMetaMethod<C, oCScriptTestUnpublished*>(0, "Sc_Self", &C::Sc_Self);
}

namespace
{
// Keeps the listed order, so comparing the result checks the position of each name as well as its
// presence.
std::vector<std::string> ScriptTestNames(const oSScriptType& a_rType)
{
    std::vector<std::string> vNames;
    for (std::uint32_t i = 0; i < a_rType.m_vMethods.Count(); ++i)
        vNames.emplace_back(a_rType.m_vMethods[i].m_sName.GetText());
    return vNames;
}

// A machine with the published classes exported, and a thread on it.
struct oSScriptTestRig
{
    oSScriptTestRig() { m_oMachine.ExportClasses(); }

    // Calls the method the object's script type lists under a_szName.
    bool Call(oCScriptTestRoot& a_rObject, const char* a_szName, std::vector<oSScriptValue> a_vValues)
    {
        // Searches by the object's own class, not by the declared root type: "Name" on a leaf
        // finds the leaf's method.
        const oSScriptType* pType = m_oMachine.FindTypeOf(a_rObject.GetMetaClass());
        EXPECT_NE(pType, nullptr);
        const oSScriptMethodEntry* pEntry = pType ? pType->FindMethod(oSStringRef(a_szName)) : nullptr;
        EXPECT_NE(pEntry, nullptr) << a_szName;
        // The expectations above do not leave the function, so a null entry has to be turned away
        // before it is used. The test has already failed by then, so a misspelt method name cannot
        // pass for a refused call.
        if (!pEntry)
            return false;
        return oScriptCallMetaMethod(m_oThread, pEntry->m_pMethod, &a_rObject, a_vValues.data(),
                                     static_cast<std::uint32_t>(a_vValues.size()));
    }
    // The newest error, or an empty text when there is none. Errors add up over a machine's life,
    // so a test that wants the error of one call reads it right after that call.
    std::string LastError() const
    {
        const oCTVector<oCString>& rErrors = m_oMachine.GetErrors();
        return rErrors.Count() ? rErrors[rErrors.Count() - 1].GetText() : "";
    }

    // Declared before the thread because members are built in declaration order and the thread is
    // built from the machine. The thread is also destroyed first.
    oCScriptMachine m_oMachine;
    oCScriptThread m_oThread{m_oMachine};
};
} // namespace

TEST(oCScriptMachine, ExportListsPublishedMethodsUnderTheirDisplayTexts)
{
    oCScriptMachine oMachine;
    oMachine.ExportClasses();
    const oSScriptType* pRoot = oMachine.FindTypeOf(oCScriptTestRoot::GetStaticMetaClass());
    const oSScriptType* pLeaf = oMachine.FindTypeOf(oCScriptTestLeaf::GetStaticMetaClass());
    ASSERT_NE(pRoot, nullptr);
    ASSERT_NE(pLeaf, nullptr);
    EXPECT_EQ(oMachine.FindTypeOf(oCScriptTestUnpublished::GetStaticMetaClass()), nullptr);
    EXPECT_STREQ(pRoot->m_sName.GetText(), "oCScriptTestRoot");
    // Not listed: the method without the script flag, the one whose
    // argument scripts cannot pass.
    const std::vector<std::string> vRoot = {"Take", "Say", "Hold", "Aim", "Big", "Name", "Self", "Text"};
    EXPECT_EQ(ScriptTestNames(*pRoot), vRoot);
    // The leaf's own "Name" first; the root's is not entered again.
    std::vector<std::string> vLeaf = {"Name", "Take", "Say", "Hold", "Aim", "Big", "Self", "Text"};
    // A type's list is flat: the class's own methods, then the inherited ones in the root's order.
    // One of its own and seven inherited make eight, not nine, because "Name" is hidden.
    EXPECT_EQ(ScriptTestNames(*pLeaf), vLeaf);

    // Exporting again keeps one index record per class, pointing at the new
    // types.
    oCScriptMachine oOther;
    // A second export over the same metaclasses while the first machine still exists. From here on
    // only the second machine is asked for types.
    oOther.ExportClasses();
    oIMetaClass* pRootClass = oCScriptTestRoot::GetStaticMetaClass();
    std::uint32_t uRecords = 0;
    for (std::uint32_t i = 0; i < pRootClass->GetUserDataCount(); ++i)
        uRecords += pRootClass->GetUserData(i)->GetKindId() == oMetaUserDataKinds::ScriptTypeIndex ? 1 : 0;
    // A second export that added a record instead of renewing the old one would give 2 here.
    EXPECT_EQ(uRecords, 1u);
    EXPECT_EQ(oOther.FindTypeOf(pRootClass)->m_pClass, pRootClass);
}

TEST(oCScriptMachine, CallConvertsEachValueToItsArgumentType)
{
    oSScriptTestRig oRig;
    oCScriptTestLeaf oObject;
    oCScriptTestRoot oOther;
    // Numbers convert between int and float; extra values are ignored.
    EXPECT_TRUE(oRig.Call(oObject, "Take",
                          {oSScriptValue::Bool(true), oSScriptValue::Float(-2.75f), oSScriptValue::Int(7),
                           oSScriptValue::Int(3), oSScriptValue::String(oSStringRef("extra"))}));
    EXPECT_TRUE(oRig.Call(oObject, "Say", {oSScriptValue::String(oSStringRef("hello"))}));
    // -2.75 arrives as -2, cut towards zero rather than rounded down to -3, and the int 3 arrives
    // as the float 3.000000. The fifth value leaves no trace.
    EXPECT_EQ(oObject.m_sJournal, "1,-2,7,3.000000;hello;");
    EXPECT_TRUE(
        oRig.Call(oObject, "Hold", {oSScriptValue::Object(&oOther, oCScriptTestRoot::GetStaticMetaClass())}));
    EXPECT_EQ(oObject.m_oHeld.m_pObject, &oOther);
    EXPECT_TRUE(
        oRig.Call(oObject, "Aim", {oSScriptValue::Object(&oObject, oCScriptTestLeaf::GetStaticMetaClass())}));
    EXPECT_EQ(oObject.m_pTarget, &oObject); // a derived object passes for its base
    // A default-made value stands for null. The call before set the target to oObject, so finding
    // null afterwards proves that the method ran and stored it.
    EXPECT_TRUE(oRig.Call(oObject, "Aim", {oSScriptValue()}));
    EXPECT_EQ(oObject.m_pTarget, nullptr);
    EXPECT_FALSE(oRig.m_oThread.HasException());
    EXPECT_EQ(oRig.m_oMachine.GetErrors().Count(), 0u);
}

TEST(oCScriptMachine, FailedCallsRunNothingAndRaiseTheError)
{
    struct oSCase
    {
        const char* m_szMethod;
        std::vector<oSScriptValue> m_vValues;
        const char* m_szError;
    };
    oCScriptTestUnpublished oUnpublished;
    // Too few values are refused by count, while the test above shows that surplus ones are let
    // through. In the conversion cases exactly one value is unfit, and the message gives its
    // position counted from 0. An int is not taken for a bool, 3e9 does not fit a signed int, and
    // -1 does not fit an unsigned one.
    const oSCase aCases[] = {
        {"Take", {oSScriptValue::Bool(true)}, "expecting 4 param(s)"},
        {"Say", {}, "expecting 1 param(s)"},
        {"Take",
         {oSScriptValue::Int(1), oSScriptValue::Int(1), oSScriptValue::Int(1), oSScriptValue::Int(1)},
         "can't cast param 0 from int to oBool"},
        {"Take",
         {oSScriptValue::Bool(true), oSScriptValue::Float(3e9f), oSScriptValue::Int(1),
          oSScriptValue::Int(1)},
         "can't cast param 1 from float to oInt"},
        {"Take",
         {oSScriptValue::Bool(true), oSScriptValue::Int(1), oSScriptValue::Int(-1), oSScriptValue::Int(1)},
         "can't cast param 2 from int to oUInt"},
        {"Take",
         {oSScriptValue::Bool(true), oSScriptValue::Int(1), oSScriptValue::Int(1),
          oSScriptValue::String(oSStringRef("x"))},
         "can't cast param 3 from string to oFloat"},
        {"Say", {oSScriptValue::Int(4)}, "can't cast param 0 from int to oSz"},
        {"Hold", {oSScriptValue::Float(1.0f)}, "can't cast param 0 from float to oCTypedPtr"},
        {"Aim",
         {oSScriptValue::Object(&oUnpublished, oCScriptTestUnpublished::GetStaticMetaClass())},
         "can't cast param 0 from oCScriptTestUnpublished to oCScriptTestRoot*"},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szError);
        // A new rig for each case, so that the exception and the last error can only come from
        // this call.
        oSScriptTestRig oRig;
        oCScriptTestRoot oObject;
        EXPECT_FALSE(oRig.Call(oObject, rCase.m_szMethod, rCase.m_vValues));
        EXPECT_TRUE(oRig.m_oThread.HasException());
        EXPECT_EQ(oRig.LastError(), rCase.m_szError);
        // Nothing may run before all values are converted: the case with a string as the fourth
        // value still leaves the journal empty.
        EXPECT_EQ(oObject.m_sJournal, "");
        EXPECT_EQ(oObject.m_oHeld.m_pObject, nullptr);
        EXPECT_EQ(oObject.m_pTarget, nullptr);
        EXPECT_EQ(oRig.m_oThread.GetStack().Count(), 0u);
    }
}

TEST(oCScriptMachine, ResultsArePushedInTheirScriptForm)
{
    oSScriptTestRig oRig;
    oCScriptTestLeaf oObject;
    ASSERT_TRUE(oRig.Call(oObject, "Name", {}));
    ASSERT_TRUE(oRig.Call(oObject, "Big", {}));
    ASSERT_TRUE(oRig.Call(oObject, "Self", {}));
    ASSERT_TRUE(oRig.Call(oObject, "Text", {}));
    ASSERT_TRUE(oRig.Call(oObject, "Take",
                          {oSScriptValue::Bool(false), oSScriptValue::Int(0), oSScriptValue::Int(0),
                           oSScriptValue::Int(0)})); // nothing pushed
    // Results pile up in call order, so index 0 belongs to "Name" and index 3 to "Text". Five
    // calls leave four entries because "Take" returns nothing.
    oCTVector<oSScriptValue>& rStack = oRig.m_oThread.GetStack();
    ASSERT_EQ(rStack.Count(), 4u);
    EXPECT_EQ(rStack[0].m_eKind, oEScriptValueKind::Int);
    EXPECT_EQ(rStack[0].m_iValue, 2);                       // the leaf's own method
    EXPECT_EQ(rStack[1].m_eKind, oEScriptValueKind::Float); // above the script's int range
    // An exact comparison works because 3000000000 is 5859375 times 512, which a float holds
    // without rounding.
    EXPECT_EQ(rStack[1].m_fValue, 3000000000.0f);
    EXPECT_EQ(rStack[2].m_eKind, oEScriptValueKind::Object);
    EXPECT_EQ(rStack[2].m_pObject, &oObject);
    EXPECT_EQ(rStack[2].m_pClass, oCScriptTestLeaf::GetStaticMetaClass()); // the object's own class
    EXPECT_EQ(rStack[3].m_eKind, oEScriptValueKind::String);
    EXPECT_STREQ(rStack[3].m_sValue.GetText(), "words");

    // A pointer to something that is not a class (here a pointer) has no
    // script form.
    oCPointerMetaType oPointerToPointer(oTMetaTypeOf<oCScriptTestRoot*>::Get());
    // A handle of the test's own, so that changing its return type does not touch the registered
    // method. The pointer type is declared before it and therefore outlives it.
    oCTMetaMethod<oCScriptTestRoot, oCScriptTestRoot*> oHandle(&oCScriptTestRoot::Sc_Self);
    oHandle.GetReturn().SetType(&oPointerToPointer);
    EXPECT_FALSE(oScriptCallMetaMethod(oRig.m_oThread, &oHandle, &oObject, nullptr, 0));
    EXPECT_EQ(oRig.LastError(), "Return type oCScriptTestRoot** is not a class");
    // The refused result adds nothing; the four earlier ones remain.
    EXPECT_EQ(rStack.Count(), 4u);
}

TEST(oCScriptMachine, ReferenceResultsPushTheirReferee)
{
    oSScriptTestRig oRig;
    oCScriptTestLeaf oObject;
    // These handles are in no script type, so they are called directly instead of through the
    // rig's lookup by name.
    oCTMetaMethod<const oCScriptTestRoot, const int&> oCount(&oCScriptTestRoot::CountRef);
    oCTMetaMethod<const oCScriptTestRoot, const oCScriptTestRoot&> oSelf(&oCScriptTestRoot::SelfRef);
    oCTMetaMethod<const oCScriptTestRoot, const oCVec3&> oPos(&oCScriptTestRoot::PosRef);
    ASSERT_TRUE(oScriptCallMetaMethod(oRig.m_oThread, &oCount, &oObject, nullptr, 0)) << oRig.LastError();
    ASSERT_TRUE(oScriptCallMetaMethod(oRig.m_oThread, &oSelf, &oObject, nullptr, 0)) << oRig.LastError();
    ASSERT_TRUE(oScriptCallMetaMethod(oRig.m_oThread, &oPos, &oObject, nullptr, 0)) << oRig.LastError();
    oCTVector<oSScriptValue>& rStack = oRig.m_oThread.GetStack();
    ASSERT_EQ(rStack.Count(), 3u);
    EXPECT_EQ(rStack[0].m_eKind, oEScriptValueKind::Int);
    EXPECT_EQ(rStack[0].m_iValue, 7);
    EXPECT_EQ(rStack[1].m_eKind, oEScriptValueKind::Object);
    EXPECT_EQ(rStack[1].m_pObject, &oObject);
    // The method is declared to return the root, yet the pushed class is the leaf, taken from the
    // object referred to.
    EXPECT_EQ(rStack[1].m_pClass, oCScriptTestLeaf::GetStaticMetaClass());
    // The referee itself, not a copy that ends with the call.
    EXPECT_EQ(rStack[2].m_eKind, oEScriptValueKind::Object);
    EXPECT_EQ(rStack[2].m_pObject, &oObject.m_v3Pos);
}

TEST(oCScriptMachine, ObjectResultOfAnUnpublishedClassIsReported)
{
    oCScriptMachine oMachine;
    oMachine.ExportClasses();
    oCScriptThread oThread(oMachine);
    oCScriptTestUnpublished oObject;
    // Without a script type there is no entry to look up by name, so the method comes straight
    // from the metaclass.
    oIMetaMethod* pSelf = oCScriptTestUnpublished::GetStaticMetaClass()->GetMethods()[0];
    // The arguments are in order, as there are none. What fails the call is the result, whose
    // class has no script type.
    EXPECT_FALSE(oScriptCallMetaMethod(oThread, pSelf, &oObject, nullptr, 0));
    ASSERT_EQ(oMachine.GetErrors().Count(), 1u);
    EXPECT_STREQ(oMachine.GetErrors()[0].GetText(),
                 "Return type oCScriptTestUnpublished* is not existing in script");
    EXPECT_TRUE(oThread.HasException());
}
