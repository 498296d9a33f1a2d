/*
 * Checks that reflected C++ classes can be called from scripts through the bridge: type creation,
 * argument and result conversion, refused calls, and runs whose machine is released under them.
 * The test classes enter their methods in RegisterMembers. A rig compiles a script body, writes
 * C++ objects into the script's table and calls a function there, and the test then reads the
 * objects' fields, the table and the captured log. Compile has to come before SetObject, and
 * SetObject before the call. The machine is shared by all contexts and counted by reference, so a
 * test that leaves a reference behind disturbs the next one.
 */
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oSUnit.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oIMetaItemUserData.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Common/Reflection/oMetaUserDataKinds.h"
#include "Engine/Script/oScriptBridge.h"
#include "Engine/Script/oScriptLibraries.h"
#include "oScriptContextTestRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Units of the test's own dimension: a value unit and the unit scripts give
// values in.
oSUnitCategory g_oScriptTestDimension(oSStringRef("ScriptTestLength"));
// The category above has to be defined first, since globals of one source are built in the order
// they are written and both units take it in their constructors.
oSUnit g_oScriptTestMeter(g_oScriptTestDimension, oSStringRef("m"), oSStringRef("meter"), 1.0f, 0.0f);
// Scale 4 and offset 1 both differ from the meter's, so leaving out either term of the conversion
// shows. For 9 steps the right answer is 2 meters; without the offset it would be 2.25, and
// without the scale 8.
oSUnit g_oScriptTestStep(g_oScriptTestDimension, oSStringRef("st"), oSStringRef("step"), 4.0f, 1.0f);

// Scriptable classes of the bridge tests: a root with a method of every
// accepted parameter and result type, and a leaf that hides one of them.
// Objects forget themselves when destroyed, as engine objects scripts hold
// do.
class oCScriptTestRoot
{
    oMETA_CLASS_DECLARE(oCScriptTestRoot);

public:
    // The leaf has no destructor of its own and relies on this one to drop itself from the
    // scripts. Without the call, a script variable that still names a deleted object could not be
    // told from a live one.
    virtual ~oCScriptTestRoot() { oScriptForgetObject(this); }
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Covers the four plain number conversions in one call. The values are written down as they
    // arrive, so the journal shows what the bridge made of each script value.
    void Sc_Take(bool a_b, int a_i, unsigned int a_u, float a_f)
    {
        // std::to_string prints a bool as 0 or 1 and a float with six decimals, which is why the
        // expected texts read like "1,2,3,4.000000;".
        m_sJournal += std::to_string(a_b) + "," + std::to_string(a_i) + "," + std::to_string(a_u) + "," +
                      std::to_string(a_f) + ";";
    }
    // The text has to be non-null, because std::string cannot be built from a null pointer.
    void Sc_Say(const char* a_szText) { m_sJournal += std::string(a_szText) + ";"; }
    void Sc_Hold(oCTypedPtr a_oPtr) { m_oHeld = a_oPtr; }
    // A pointer to a particular class is matched by exact script type: passing a leaf is refused
    // although it derives from the root. Sc_Hold, which takes oCTypedPtr, accepts either of them.
    void Sc_Aim(oCScriptTestRoot* a_pTarget) { m_pTarget = a_pTarget; }
    void Sc_Walk(float a_fDistance) { m_fWalked = a_fDistance; }
    int Sc_Sum(int a_i, int a_j) { return a_i + a_j; }
    // The result is unsigned while script integers are signed, so values above 2147483647 cannot
    // be returned and end the script call.
    unsigned int Sc_Big() { return m_uBig; }
    int Sc_Name() { return 1; }
    bool Sc_Flag() { return m_bFlag; }
    float Sc_Half() { return 0.5f; }
    const char* Sc_Word() { return m_pWord; }
    oCTypedPtr Sc_Typed() { return m_oHeld; }
    // The static type is the root even when the object is a leaf. The bridge has to ask the object
    // for its class, or a script could not reach the leaf's methods on the result.
    oCScriptTestRoot* Sc_Self() { return this; }
    oCScriptTestRoot* Sc_Nobody() { return nullptr; }
    const oCScriptTestRoot& Sc_SelfRef() { return *this; }
    // Returned by value here and by reference in Sc_PosRef, to cover both signatures. A script
    // gets a vector of its own in either case.
    oCVec3 Sc_Pos() { return m_v3Pos; }
    const oCVec3& Sc_PosRef() { return m_v3Pos; }
    oCTVector<oCScriptTestRoot*> Sc_Children() { return m_vChildren; }
    // The class is first named here and defined further down, so the bodies of this method and the
    // next one stand after it and after the global object they return.
    class oCScriptTestUnpublished* Sc_Stranger();
    oCTVector<class oCScriptTestUnpublished*> Sc_Strangers();
    // Entered under no name: the signature does not convert, or the flag is off.
    oCTString<char> Sc_Text() { return oCTString<char>("words"); }
    void Hidden() {}

    // Sc_Take and Sc_Say append to it, each entry ending in a semicolon. An empty journal is the
    // proof that a refused call never reached the object.
    std::string m_sJournal;
    oCTypedPtr m_oHeld;
    oCScriptTestRoot* m_pTarget = nullptr;
    float m_fWalked = 0.0f;
    unsigned int m_uBig = 0;
    bool m_bFlag = true;
    // May be null, in which case the script receives null and not an empty string.
    const char* m_pWord = "word";
    oCVec3 m_v3Pos{1.0f, 2.0f, 3.0f};
    oCTVector<oCScriptTestRoot*> m_vChildren;
};

class oCScriptTestLeaf : public oCScriptTestRoot
{
    oMETA_CLASS_DECLARE(oCScriptTestLeaf);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    static void RegisterMembers(oCMetaClass* a_pClass);
    // Hides the root's method and is not virtual, so a C++ call through a root pointer would still
    // give 1. A script gets 2 because the leaf's own method table holds this entry in place of the
    // root's.
    int Sc_Name() { return 2; }
    int Sc_LeafOnly() { return 3; }
};

// A reflected class without the script flag.
class oCScriptTestUnpublished
{
    oMETA_CLASS_DECLARE(oCScriptTestUnpublished);

public:
    static void RegisterMembers(oCMetaClass*) {}
};

// Global, so it outlives every rig and needs no call to oScriptForgetObject. It stands for an
// object that C++ code can hand over but that has no script type.
oCScriptTestUnpublished g_oScriptTestStranger;

// A scriptable object whose one method runs the test's hook (code a method
// runs: it may release the machine its caller runs on) and answers 5.
class oCScriptTestHook
{
    oMETA_CLASS_DECLARE(oCScriptTestHook);

public:
    virtual ~oCScriptTestHook() { oScriptForgetObject(this); }
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    static void RegisterMembers(oCMetaClass* a_pClass);
    int Sc_Poke()
    {
        // An unset hook is allowed and does nothing; calling an empty std::function would throw.
        if (m_fnPoke)
            m_fnPoke();
        // The answer is given after the hook has run, so a script that receives 5 shows that the
        // result of a call still arrives when the machine was changed in the middle of it.
        return 5;
    }
    std::function<void()> m_fnPoke;
};
oCScriptTestUnpublished* oCScriptTestRoot::Sc_Stranger() { return &g_oScriptTestStranger; }
oCTVector<oCScriptTestUnpublished*> oCScriptTestRoot::Sc_Strangers()
{
    oCTVector<oCScriptTestUnpublished*> v;
    v.Add(&g_oScriptTestStranger);
    return v;
}

// Classes with a virtual GetMetaClass use the Virtual route, so a root pointer to a leaf finds the
// leaf's class. The unpublished class has no such method and uses Static. The leaf names the root
// as its base, which is how it comes to inherit the root's script methods. The collections cover
// the element types of the two vector results.
oMETA_CLASS_DEFINE_CONCRETE(oCScriptTestRoot, 0x7E5C0001, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCScriptTestLeaf, 0x7E5C0002, oCScriptTestRoot, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCScriptTestUnpublished, 0x7E5C0003, oCNullClass, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCScriptTestHook, 0x7E5C0004, oCNullClass, oEMetaRoute::Virtual)
oMETA_COLLECTION_DEFINE(oCScriptTestRoot*)
oMETA_COLLECTION_DEFINE(oCScriptTestUnpublished*)

void oCScriptTestRoot::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCScriptTestRoot;
    // The class flag decides whether a script type is made at all. The unpublished class never
    // sets it and therefore gets none.
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    // The order of these entries is the order in which the script type lists its methods, and a
    // test compares that list exactly. Moving or adding an entry means changing the expected names
    // too. Scripts see the names without "Sc_".
    oCreateMetaMethod<C, void, bool, int, unsigned int, float>(0, "Sc_Take", &C::Sc_Take, "B", "I", "U", "F");
    oCreateMetaMethod<C, void, const char*>(0, "Sc_Say", &C::Sc_Say, "Text");
    oCreateMetaMethod<C, void, oCTypedPtr>(0, "Sc_Hold", &C::Sc_Hold, "Ptr");
    oCreateMetaMethod<C, void, oCScriptTestRoot*>(0, "Sc_Aim", &C::Sc_Aim, "Target");
    auto* pWalk = oCreateMetaMethod<C, void, float>(0, "Sc_Walk", &C::Sc_Walk, "Distance");
    // The first unit is the one the method wants, the second the one scripts write in. Swapped,
    // Walk(9) would store (9 - 0) * 4 / 1 + 1 = 37 in place of 2.
    pWalk->GetArgument(0).m_pUnit = &g_oScriptTestMeter;
    pWalk->GetArgument(0).m_pDisplayUnit = &g_oScriptTestStep;
    oCreateMetaMethod<C, int, int, int>(0, "Sc_Sum", &C::Sc_Sum, "A", "B");
    oCreateMetaMethod<C, unsigned int>(0, "Sc_Big", &C::Sc_Big);
    oCreateMetaMethod<C, int>(0, "Sc_Name", &C::Sc_Name);
    oCreateMetaMethod<C, bool>(0, "Sc_Flag", &C::Sc_Flag);
    oCreateMetaMethod<C, float>(0, "Sc_Half", &C::Sc_Half);
    oCreateMetaMethod<C, const char*>(0, "Sc_Word", &C::Sc_Word);
    oCreateMetaMethod<C, oCTypedPtr>(0, "Sc_Typed", &C::Sc_Typed);
    oCreateMetaMethod<C, oCScriptTestRoot*>(0, "Sc_Self", &C::Sc_Self);
    oCreateMetaMethod<C, oCScriptTestRoot*>(0, "Sc_Nobody", &C::Sc_Nobody);
    oCreateMetaMethod<C, const oCScriptTestRoot&>(0, "Sc_SelfRef", &C::Sc_SelfRef);
    oCreateMetaMethod<C, oCVec3>(0, "Sc_Pos", &C::Sc_Pos);
    oCreateMetaMethod<C, const oCVec3&>(0, "Sc_PosRef", &C::Sc_PosRef);
    oCreateMetaMethod<C, oCTVector<oCScriptTestRoot*>>(0, "Sc_Children", &C::Sc_Children);
    oCreateMetaMethod<C, oCScriptTestUnpublished*>(0, "Sc_Stranger", &C::Sc_Stranger);
    // Accepted although its element class has no script type: the signature is judged by the
    // vector, and the elements are looked at when a call returns them.
    oCreateMetaMethod<C, oCTVector<oCScriptTestUnpublished*>>(0, "Sc_Strangers", &C::Sc_Strangers);
    oCreateMetaMethod<C, oCTString<char>>(0, "Sc_Text", &C::Sc_Text);
    // The other entries leave the flag alone and are still bound, so it has to be switched off
    // here. The signature itself would convert, which makes the flag the one reason for leaving
    // this method out.
    oCreateMetaMethod<C, void>(0, "Hidden", &C::Hidden)->SetFlag(oEMetaItemFlag::ScriptExposed, false);
    // Gives only a signature: the method pointer is null and must not be called. The entry has to
    // be left out of the script type because its parameter's class is not scriptable.
    oCreateMetaMethod<C, void, oCScriptTestUnpublished*>(0, "Sc_Unpassable", nullptr, "Other");
}

void oCScriptTestHook::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    oCreateMetaMethod<oCScriptTestHook, int>(0, "Sc_Poke", &oCScriptTestHook::Sc_Poke);
}

void oCScriptTestLeaf::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCScriptTestLeaf;
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    oCreateMetaMethod<C, int>(0, "Sc_Name", &C::Sc_Name);
    oCreateMetaMethod<C, int>(0, "Sc_LeafOnly", &C::Sc_LeafOnly);
}

namespace
{
// Collects the keys of the type's method table in the order the cursor meets them. A null table
// gives an empty list.
std::vector<std::string> ScriptTypeMethodNames(const oCScriptVm& a_rVm, oIMetaClass* a_pClass)
{
    std::vector<std::string> vNames;
    const std::uint32_t uType = oFindScriptType(a_rVm, a_pClass);
    oCScriptTable* pMethods = a_rVm.GetTypeMethods(uType);
    oSScriptTableCursor oCursor;
    oSScriptVar oKey, oValue;
    while (pMethods && pMethods->Next(oCursor, oKey, oValue))
        vNames.emplace_back(oKey.ToText());
    return vNames;
}

// A rig holding a root "root" and a leaf "leaf" in the script's table.
struct oSBridgeRig : oSScriptContextRig
{
    // Wraps the body in a function, compiles it, writes both objects and calls it. The variables
    // root and leaf are filled when the function runs, by which time SetObject has stored them.
    // CallFunction answers Ran even when the script ended in an exception, so success also needs
    // HasFailed to be false.
    bool RunOn(const std::string& a_rsBody)
    {
        // The objects are written into the new table the body's compile makes.
        m_sBefore = m_oCapture.Text();
        if (!Compile("this.Run = function() {\nroot = this.root; leaf = this.leaf;\n" + a_rsBody + "\n};"))
            return false;
        SetObject("root", &m_oRoot, oCScriptTestRoot::GetStaticMetaClass());
        SetObject("leaf", &m_oLeaf, oCScriptTestLeaf::GetStaticMetaClass());
        return m_oContext.CallFunction("Run") == oCScriptContext::oECall::Ran && !m_oContext.HasFailed();
    }
    // Members are destroyed before the base rig, so both objects forget themselves while the
    // context and its machine are still there.
    oCScriptTestRoot m_oRoot;
    oCScriptTestLeaf m_oLeaf;
};
} // namespace

TEST(oScriptBridge, ScriptableClassesBecomeTypesWithTheirMethodsUnderShortNames)
{
    // Holds the machine for the whole test; GetMachine returns null once no context has a
    // reference.
    oSScriptContextRig oRig;
    const oCScriptVm& rVm = *oCScriptContext::GetMachine();
    oIMetaClass* pRoot = oCScriptTestRoot::GetStaticMetaClass();
    oIMetaClass* pLeaf = oCScriptTestLeaf::GetStaticMetaClass();
    const std::uint32_t uRoot = oFindScriptType(rVm, pRoot);
    const std::uint32_t uLeaf = oFindScriptType(rVm, pLeaf);
    ASSERT_NE(uRoot, oSCRIPT_NULL);
    ASSERT_NE(uLeaf, oSCRIPT_NULL);
    EXPECT_LT(uRoot, uLeaf) << "registry order";
    EXPECT_STREQ(rVm.GetTypeName(uRoot), "oCScriptTestRoot");
    EXPECT_EQ(rVm.GetTypeUserData(uRoot), pRoot);
    // The lookup of an unflagged class fails quietly with oSCRIPT_NULL.
    EXPECT_EQ(oFindScriptType(rVm, oCScriptTestUnpublished::GetStaticMetaClass()), oSCRIPT_NULL);
    // The kit's own types come after every reflected class's.
    EXPECT_GT(rVm.FindType("array"), uLeaf);
    EXPECT_GT(rVm.FindType("Vector3"), uLeaf);
    // The number is recorded on the class itself, once.
    int* pRecord = oFindMetaUserData<int>(static_cast<const oIMetaItem*>(pRoot), oMetaUserDataKinds::ScriptTypeIndex);
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(static_cast<std::uint32_t>(*pRecord), uRoot);

    // Left out: the method without the flag, the engine string result, the
    // parameter and the pointer result of an unscriptable class (a vector of
    // such pointers passes: only its elements fail, when it is returned).
    const std::vector<std::string> vRoot = {"Take",  "Say",   "Hold",    "Aim",    "Walk",   "Sum",     "Big",
                                            "Name",  "Flag",  "Half",    "Word",   "Typed",  "Self",    "Nobody",
                                            "SelfRef", "Pos", "PosRef",  "Children", "Strangers"};
    EXPECT_EQ(ScriptTypeMethodNames(rVm, pRoot), vRoot);
    // The leaf's own methods first; the root's "Name" is hidden by the leaf's.
    std::vector<std::string> vLeaf = {"Name", "LeafOnly"};
    // Nineteen root names without "Name" leave eighteen, which follow the leaf's two in the root's
    // own order.
    for (const std::string& rsName : vRoot)
        if (rsName != "Name")
            vLeaf.push_back(rsName);
    EXPECT_EQ(ScriptTypeMethodNames(rVm, pLeaf), vLeaf);
}

TEST(oScriptBridge, TypeNumbersStayTheSameOnTheNextMachine)
{
    // The class object outlives any machine, so a number kept on it can be used again when the
    // next machine is built.
    oIMetaClass* pRoot = oCScriptTestRoot::GetStaticMetaClass();
    std::uint32_t uFirst = 0;
    {
        oSScriptContextRig oRig;
        uFirst = oFindScriptType(*oCScriptContext::GetMachine(), pRoot);
    }
    // Proves that the first machine really went, so the second rig compares a new machine and not
    // the same one.
    EXPECT_EQ(oCScriptContext::GetMachine(), nullptr);
    oSScriptContextRig oRig;
    EXPECT_EQ(oFindScriptType(*oCScriptContext::GetMachine(), pRoot), uFirst);
    std::uint32_t uRecords = 0;
    // Counts the records of this kind, since a second machine that added another record would
    // still pass the comparison above.
    for (std::uint32_t i = 0; i < pRoot->GetUserDataCount(); ++i)
        uRecords += pRoot->GetUserData(i)->GetKindId() == oMetaUserDataKinds::ScriptTypeIndex ? 1 : 0;
    EXPECT_EQ(uRecords, 1u);
}

TEST(oScriptBridge, ArgumentsConvertByTheirParameterTypes)
{
    struct oSCase
    {
        const char* m_szCall;
        const char* m_szJournal;
    };
    // A bool is true for any number but zero, so 0.5 and 2 both arrive as 1. Range is checked
    // after truncation: -0.5 becomes 0 and fits an unsigned parameter. 4000000000 is above the int
    // range and so is written as a float, which holds it exactly.
    const oSCase aCases[] = {
        {"root.Take(1, 2, 3, 4);", "1,2,3,4.000000;"},
        {"root.Take(0.0, -2.9, 2.9, 7);", "0,-2,2,7.000000;"},         // floats truncate toward zero
        {"root.Take(0.5, 2147483647, 4000000000.0, -1.5);", "1,2147483647,4000000000,-1.500000;"},
        {"root.Take(1, 1, -0.5, 1);", "1,1,0,1.000000;"}, // -0.5 truncates to 0
        {"root.Take(2, -2147483648, 0, 0.25, \"extra\");", "1,-2147483648,0,0.250000;"}, // one more is ignored
        {"root.Say(\"hello\");", "hello;"},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szCall);
        oSBridgeRig oRig;
        EXPECT_TRUE(oRig.RunOn(rCase.m_szCall)) << oRig.Logged();
        EXPECT_EQ(oRig.m_oRoot.m_sJournal, rCase.m_szJournal);
    }
    oSBridgeRig oRig;
    // 2.5 truncates to 2, which gives the sum 42.
    ASSERT_TRUE(oRig.RunOn("root.Hold(leaf); this.s = root.Sum(40, 2.5);")) << oRig.Logged();
    EXPECT_EQ(oRig.m_oRoot.m_oHeld.m_pObject, &oRig.m_oLeaf);
    EXPECT_EQ(oRig.m_oRoot.m_oHeld.m_pMetaClass, oCScriptTestLeaf::GetStaticMetaClass());
    // Has to be read before the next RunOn, whose compile makes a new table without it.
    EXPECT_EQ(oRig.GetInt("s"), 42);
    // A float parameter with two units: (v - second offset) * first scale /
    // second scale + first offset.
    ASSERT_TRUE(oRig.RunOn("root.Walk(9);")) << oRig.Logged();
    EXPECT_FLOAT_EQ(oRig.m_oRoot.m_fWalked, (9.0f - 1.0f) * 1.0f / 4.0f + 0.0f);
}

TEST(oScriptBridge, FailedArgumentsRunNothingAndLogTheCast)
{
    struct oSCase
    {
        const char* m_szCall;
        const char* m_szMessage;
    };
    // Parameters are counted from 0 in the messages. Too few arguments fail, while one too many is
    // ignored. -1.5 truncates to -1 and is refused where -0.5 passed. 4294967296.0 and
    // 2147483648.0 are each one above the largest value of their type, and NaN and infinity fit
    // neither. Null is not taken as false, nor a number as text.
    const oSCase aCases[] = {
        {"root.Sum(1);", "expecting 2 param(s)"},
        {"root.Say();", "expecting 1 param(s)"},
        {"root.Take(1, 1, -1, 1);", "can't cast param 2 from int to oUInt"},
        {"root.Take(1, 1, -1.5, 1);", "can't cast param 2 from float to oUInt"},
        {"root.Take(1, 1, 4294967296.0, 1);", "can't cast param 2 from float to oUInt"},
        {"root.Take(1, 2147483648.0, 1, 1);", "can't cast param 1 from float to oInt"},
        {"root.Take(1, 0.0 / 0.0, 1, 1);", "can't cast param 1 from float to oInt"},
        {"root.Take(1, 1, 1.0 / 0.0, 1);", "can't cast param 2 from float to oUInt"},
        {"root.Take(\"yes\", 1, 1, 1);", "can't cast param 0 from string to oBool"},
        {"root.Take(null, 1, 1, 1);", "can't cast param 0 from null to oBool"},
        {"root.Take(1, 1, 1, \"x\");", "can't cast param 3 from string to oFloat"},
        {"root.Say(4);", "can't cast param 0 from int to oSz"},
        {"root.Hold(1.0);", "can't cast param 0 from float to oCTypedPtr"},
        {"root.Hold({});", "can't cast param 0 from table to oCTypedPtr"},
        {"root.Hold(Vector3(1, 2, 3));", "can't cast param 0 from Vector3 to oCTypedPtr"},
        {"root.Hold(array(2));", "can't cast param 0 from array to oCTypedPtr"},
        {"root.Aim(leaf);", "can't cast param 0 from oCScriptTestLeaf to oCScriptTestRoot*"},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szCall);
        // A new rig for each case, because the run leaves the context failed and the fields have
        // to start empty.
        oSBridgeRig oRig;
        EXPECT_FALSE(oRig.RunOn(std::string(rCase.m_szCall) + " this.after = 1;"));
        EXPECT_TRUE(oRig.m_oContext.HasFailed());
        EXPECT_NE(oRig.Logged().find(rCase.m_szMessage), std::string::npos) << oRig.Logged();
        EXPECT_NE(oRig.Logged().find("WARN"), std::string::npos);
        EXPECT_TRUE(oRig.Get("after").IsNull()) << "the exception ends the script function";
        // In the Take cases some arguments convert before or after the bad one; the empty journal
        // shows that no call is made with part of them.
        EXPECT_EQ(oRig.m_oRoot.m_sJournal, "");
        EXPECT_EQ(oRig.m_oRoot.m_oHeld.m_pObject, nullptr);
        EXPECT_EQ(oRig.m_oRoot.m_pTarget, nullptr);
    }
}

TEST(oScriptBridge, ResultsReachScriptsInTheirScriptForm)
{
    oSBridgeRig oRig;
    // The largest value an int can hold, so it is the last one that still passes.
    oRig.m_oRoot.m_uBig = 2147483647u;
    // Held as a root on purpose: the script's Typed().Name() gives 2 only if the bridge pushes the
    // object by its own class.
    oRig.m_oRoot.m_oHeld = oCTypedPtr(&oRig.m_oLeaf, oCScriptTestRoot::GetStaticMetaClass());
    oRig.m_oRoot.m_vChildren.Add(&oRig.m_oLeaf);
    oRig.m_oRoot.m_vChildren.Add(&oRig.m_oRoot);
    ASSERT_TRUE(oRig.RunOn("this.name = leaf.Name(); this.rootName = root.Name(); this.big = root.Big();"
                           "this.flag = root.Flag(); this.half = root.Half(); this.word = root.Word();"
                           "this.typedName = root.Typed().Name(); this.self = leaf.Self().Name();"
                           "this.ref = leaf.SelfRef().LeafOnly(); this.nobody = root.Nobody();"
                           "this.none = root.Say(\"x\");"
                           "p = root.Pos(); this.px = p.x; this.pz = p.z; q = root.PosRef(); this.qy = q.y;"
                           "c = root.Children(); this.c0 = c[0].Name(); this.c1 = c[1].Name();"))
        << oRig.Logged();
    EXPECT_EQ(oRig.GetInt("name"), 2);
    EXPECT_EQ(oRig.GetInt("rootName"), 1);
    EXPECT_EQ(oRig.GetInt("big"), 2147483647);
    EXPECT_EQ(oRig.GetInt("flag"), 1);
    EXPECT_FLOAT_EQ(oRig.GetFloat("half"), 0.5f);
    EXPECT_EQ(oRig.GetText("word"), "word");
    EXPECT_EQ(oRig.GetInt("typedName"), 2) << "pushed as the object's own class";
    EXPECT_EQ(oRig.GetInt("self"), 2);
    EXPECT_EQ(oRig.GetInt("ref"), 3);
    EXPECT_TRUE(oRig.Get("nobody").IsNull());
    EXPECT_TRUE(oRig.Get("none").IsNull());
    EXPECT_FLOAT_EQ(oRig.GetFloat("px"), 1.0f);
    EXPECT_FLOAT_EQ(oRig.GetFloat("pz"), 3.0f);
    EXPECT_FLOAT_EQ(oRig.GetFloat("qy"), 2.0f);
    EXPECT_EQ(oRig.GetInt("c0"), 2);
    EXPECT_EQ(oRig.GetInt("c1"), 1);

    // A Vector3 result is a copy: changing it leaves the object as it was.
    ASSERT_TRUE(oRig.RunOn("q = root.PosRef(); q.x = 9; this.f = root.Flag();")) << oRig.Logged();
    // Read from the C++ object, as the script's q holds 9 by now.
    EXPECT_FLOAT_EQ(oRig.m_oRoot.m_v3Pos.m_fX, 1.0f);
    oRig.m_oRoot.m_bFlag = false;
    oRig.m_oRoot.m_pWord = nullptr;
    ASSERT_TRUE(oRig.RunOn("this.f = root.Flag(); this.w = root.Word();")) << oRig.Logged();
    EXPECT_EQ(oRig.GetInt("f"), 0);
    EXPECT_TRUE(oRig.Get("w").IsNull());
}

TEST(oScriptBridge, FailedResultsEndTheCallWithTheirMessage)
{
    struct oSCase
    {
        const char* m_szCall;
        const char* m_szMessage;
    };
    // 2147483648 is one above the int range. The two other cases compile and find their method,
    // then fail on the value: the typed pointer's class, or the vector's element class, has no
    // script type.
    const oSCase aCases[] = {
        {"root.Big();", "Return value 2147483648 is above the int range"},
        {"root.Typed();", "Return type oCScriptTestUnpublished is not existing in script"},
        {"root.Strangers();", "Return type oCScriptTestUnpublished is not existing in script"},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szCall);
        oSBridgeRig oRig;
        oRig.m_oRoot.m_uBig = 2147483648u;
        oRig.m_oRoot.m_oHeld = oCTypedPtr(&g_oScriptTestStranger, oCScriptTestUnpublished::GetStaticMetaClass());
        EXPECT_FALSE(oRig.RunOn(std::string("this.r = ") + rCase.m_szCall + " this.after = 1;"));
        EXPECT_NE(oRig.Logged().find(rCase.m_szMessage), std::string::npos) << oRig.Logged();
        EXPECT_TRUE(oRig.Get("after").IsNull());
        // The exception comes before the assignment, so r is never written.
        EXPECT_TRUE(oRig.Get("r").IsNull());
    }
}

TEST(oScriptBridge, CallsOnObjectsThatAreGoneOrOfAnotherClassAreScriptExceptions)
{
    // The object dies while the script still holds it.
    oSScriptContextRig oRig;
    // On the heap so that the test can end its life between two script calls.
    auto* pDoomed = new oCScriptTestLeaf();
    ASSERT_TRUE(oRig.Compile("this.Keep = function() { this.before = this.o.Name(); };"
                             "this.Call = function() { this.after = this.o.Name(); this.more = 1; };"));
    // The script's table keeps this value after the delete. Its destructor tells the bridge, which
    // then refuses the call and does not touch the freed memory.
    oRig.SetObject("o", pDoomed, oCScriptTestLeaf::GetStaticMetaClass());
    EXPECT_EQ(oRig.m_oContext.CallFunction("Keep"), oCScriptContext::oECall::Ran);
    EXPECT_EQ(oRig.GetInt("before"), 2);
    delete pDoomed;
    // Ran says only that the function was found and started; the exception shows in HasFailed and
    // in the log.
    EXPECT_EQ(oRig.m_oContext.CallFunction("Call"), oCScriptContext::oECall::Ran);
    EXPECT_TRUE(oRig.m_oContext.HasFailed());
    EXPECT_NE(oRig.m_oCapture.Text().find("Name called on an object that is gone"), std::string::npos)
        << oRig.m_oCapture.Text();
    EXPECT_TRUE(oRig.Get("after").IsNull());
    EXPECT_TRUE(oRig.Get("more").IsNull());

    // A method taken out of its object and called on a table.
    ASSERT_TRUE(oRig.Compile("this.Call = function() { t = { f = this.o.Name }; t.f(); this.more = 1; };"));
    oCScriptTestLeaf oLeaf;
    // The call t.f() passes the table t as the object, so the method finds no C++ object to run
    // on.
    oRig.SetObject("o", &oLeaf, oCScriptTestLeaf::GetStaticMetaClass());
    EXPECT_EQ(oRig.m_oContext.CallFunction("Call"), oCScriptContext::oECall::Ran);
    EXPECT_TRUE(oRig.m_oContext.HasFailed());
    EXPECT_NE(oRig.m_oCapture.Text().find("Name called without an object"), std::string::npos);
    EXPECT_TRUE(oRig.Get("more").IsNull());

    // The leaf's own method called on a root object.
    oCScriptVm& rVm = *oCScriptContext::GetMachine();
    // The converse of inheritance: root methods work on a leaf, but LeafOnly on a plain root would
    // run leaf code on an object that is no leaf.
    oCScriptTestRoot oRoot;
    const oSScriptVar oFunction =
        rVm.GetTypeMethods(oFindScriptType(rVm, oCScriptTestLeaf::GetStaticMetaClass()))->Get("LeafOnly");
    ASSERT_TRUE(oFunction.IsFunction());
    oCScriptVmThread* pThread = rVm.CreateThread();
    // The object goes on the stack first, then the function, then any arguments; here there are
    // none, hence PushFrame(0).
    pThread->Push(oScriptObjectValue(rVm, &oRoot, oCScriptTestRoot::GetStaticMetaClass()));
    pThread->Push(oFunction);
    EXPECT_EQ(pThread->PushFrame(0), oEScriptThreadState::Exception);
    // The call was made on a thread directly and not through CallFunction, so the log is drained
    // by hand before the capture is read.
    oRig.m_oContext.DrainLog();
    EXPECT_NE(oRig.m_oCapture.Text().find("LeafOnly called on an object of oCScriptTestRoot"), std::string::npos)
        << oRig.m_oCapture.Text();
}

TEST(oScriptBridge, SetObjectWritesTheNearestScriptTypeOrNull)
{
    oSScriptContextRig oRig;
    // Even an empty script gives the context a table, which SetObject needs to write into.
    ASSERT_TRUE(oRig.Compile(""));
    oCScriptTestLeaf oLeaf;
    // Given as its base class, the object is still seen as what it is.
    oRig.SetObject("leaf", &oLeaf, oCScriptTestRoot::GetStaticMetaClass());
    // An object without a script type is stored as null and not reported as a failure.
    oRig.SetObject("stranger", &g_oScriptTestStranger, oCScriptTestUnpublished::GetStaticMetaClass());
    oRig.SetObject("nothing", nullptr, oCScriptTestRoot::GetStaticMetaClass());
    const oCScriptVm& rVm = *oCScriptContext::GetMachine();
    oIMetaClass* pClass = nullptr;
    EXPECT_EQ(oScriptHeldObject(rVm, oRig.Get("leaf"), &pClass), &oLeaf);
    // The leaf was handed over as a root, and the root class is what is read back with it.
    EXPECT_EQ(pClass, oCScriptTestRoot::GetStaticMetaClass()) << "the class it was given as";
    EXPECT_TRUE(oRig.Get("stranger").IsNull());
    EXPECT_TRUE(oRig.Get("nothing").IsNull());
}

namespace
{
// What is done to the machine a run stands on, from a native of the run or
// from a method of the bridge it calls.
enum class oEBridgeMachineChange
{
    Nothing,
    ReleaseShared,   // the context's reference while another context holds one
    ReleaseLast,     // the last reference: the machine is let go
    AcquireAnother,  // the last reference, then a new machine with the bridge
    DestroyContext,  // the context (the last reference) goes
    DestroyShared,   // the context goes while another context holds one
};

struct oSBridgeMachineRig
{
    oEBridgeMachineChange m_eChange = oEBridgeMachineChange::Nothing;
    oCScriptContext* m_pContext = nullptr;
    int m_iChanges = 0;
    // Null when the machine was let go, even though the leaf itself is still alive.
    void* m_pHeldAfter = nullptr; // the object the native's argument holds, read after the change

    void Change()
    {
        // Only the first call changes anything, but each one is counted, so the test can check
        // that the hook or native ran exactly once. A second pass could also meet a context that
        // is already deleted.
        if (m_iChanges++ != 0)
            return;
        switch (m_eChange)
        {
        case oEBridgeMachineChange::Nothing: break;
        case oEBridgeMachineChange::ReleaseShared:
        // Both cases do the same here. The difference lies in the test, which lets a second
        // context hold the machine for ReleaseShared.
        case oEBridgeMachineChange::ReleaseLast: m_pContext->ReleaseMachine(); break;
        case oEBridgeMachineChange::AcquireAnother:
            // Releasing first brings the count to zero, so AcquireMachine makes a new machine
            // while the old one still has a script on it.
            m_pContext->ReleaseMachine();
            m_pContext->AcquireMachine();
            break;
        case oEBridgeMachineChange::DestroyContext:
        case oEBridgeMachineChange::DestroyShared:
            // Deletes the context from inside its own CallFunction, which then answers Gone. The
            // pointer is cleared so that the test knows not to use it, and its later delete does
            // nothing.
            delete m_pContext;
            m_pContext = nullptr;
            break;
        }
    }
};

// The user data is the rig given when the native was registered. The change comes first, so the
// argument is read on a machine that may just have been let go.
int ScriptTestChangeMachine(oCScriptVmThread* a_pThread)
{
    oSBridgeMachineRig& rRig = *static_cast<oSBridgeMachineRig*>(a_pThread->GetUserData());
    rRig.Change();
    rRig.m_pHeldAfter = oScriptHeldObject(a_pThread->GetMachine(), a_pThread->GetArg(0));
    return 0;
}
} // namespace

// Mended: the bridge was taken off a machine let go while it ran, and what
// was left of the run called methods through (and read objects by) what the
// bridge had freed.
TEST(oScriptBridge, WhatIsLeftOfARunOnALetGoMachineReachesNoObject)
{
    struct oSCase
    {
        const char* m_pName;
        oEBridgeMachineChange m_eChange;
        bool m_bMachineStays; // the run's machine is still the shared one after the change
    };
    const oSCase aCases[] = {
        {"nothing", oEBridgeMachineChange::Nothing, true},
        {"release, another holds", oEBridgeMachineChange::ReleaseShared, true},
        {"release the last", oEBridgeMachineChange::ReleaseLast, false},
        {"release and acquire another", oEBridgeMachineChange::AcquireAnother, false},
        {"destroy the context", oEBridgeMachineChange::DestroyContext, false},
        {"destroy the context, another holds", oEBridgeMachineChange::DestroyShared, true},
    };
    // Six changes, each made once by a native and once by a method of the bridge, make twelve
    // runs.
    for (const oSCase& rCase : aCases)
        for (const bool bFromMethod : {false, true})
        {
            SCOPED_TRACE(std::string(rCase.m_pName) + (bFromMethod ? ", from a method" : ", from a native"));
            // A machine left from an earlier run would make "the last reference" untrue for this
            // one.
            ASSERT_EQ(oCScriptContext::GetMachine(), nullptr);
            oCScriptConsoleCapture oCapture;
            oSBridgeMachineRig oRig;
            oRig.m_eChange = rCase.m_eChange;
            // On the heap because two of the changes delete it during the run.
            oRig.m_pContext = new oCScriptContext();
            oRig.m_pContext->AcquireMachine();
            // Holds a reference only in the two shared cases; there the machine outlives what
            // happens to the first context.
            oCScriptContext oOther;
            if (rCase.m_eChange == oEBridgeMachineChange::ReleaseShared ||
                rCase.m_eChange == oEBridgeMachineChange::DestroyShared)
                oOther.AcquireMachine();
            oCScriptVm* pVm = oCScriptContext::GetMachine();
            const oSScriptNativeEntry aNatives[] = {{"Change", &ScriptTestChangeMachine, &oRig}};
            pVm->RegisterFunctions(aNatives, 1);
            oCScriptTestRoot oRoot;
            oCScriptTestLeaf oLeaf;
            oCScriptTestHook oHook;
            // Captures the rig by reference, so the method and the native go through the same
            // Change and the same counter.
            oHook.m_fnPoke = [&oRig] { oRig.Change(); };
            // After the change the run calls methods, passes an object and
            // reads one it holds.
            ASSERT_TRUE(oRig.m_pContext->Compile(
                oCString((std::string("this.Run = function() { r = this.root; l = this.leaf; ") +
                          (bFromMethod ? "this.got = this.hook.Poke(); " : "Change(l); ") +
                          "r.Say(\"after\"); r.Hold(l); this.name = l.Name(); };")
                             .c_str()),
                oCString("bridge.gm")));
            oRig.m_pContext->SetObject("root", oCTypedPtr(&oRoot, oCScriptTestRoot::GetStaticMetaClass()));
            oRig.m_pContext->SetObject("leaf", oCTypedPtr(&oLeaf, oCScriptTestLeaf::GetStaticMetaClass()));
            oRig.m_pContext->SetObject("hook", oCTypedPtr(&oHook, oCScriptTestHook::GetStaticMetaClass()));
            const bool bDestroys = rCase.m_eChange == oEBridgeMachineChange::DestroyContext ||
                                   rCase.m_eChange == oEBridgeMachineChange::DestroyShared;
            // Even a run whose calls were refused counts as Ran while its context exists; only a
            // destroyed context gives Gone.
            EXPECT_EQ(oRig.m_pContext->CallFunction("Run"),
                      bDestroys ? oCScriptContext::oECall::Gone : oCScriptContext::oECall::Ran);
            EXPECT_EQ(oRig.m_iChanges, 1);
            // The method refused on a let-go machine is said, and fails the
            // context when it stands.
            const bool bRefused =
                oCapture.Text().find("a method called after its script machine was let go") != std::string::npos;
            EXPECT_EQ(bRefused, !rCase.m_bMachineStays) << oCapture.Text();
            if (oRig.m_pContext)
                EXPECT_EQ(oRig.m_pContext->HasFailed(), !rCase.m_bMachineStays);
            // With the machine kept, the Say and Hold after the change reach the root as usual. On
            // a let-go machine both must leave it untouched.
            EXPECT_EQ(oRoot.m_sJournal, rCase.m_bMachineStays ? "after;" : "");
            EXPECT_EQ(oRoot.m_oHeld.m_pObject, rCase.m_bMachineStays ? &oLeaf : nullptr);
            if (!bFromMethod)
                EXPECT_EQ(oRig.m_pHeldAfter, rCase.m_bMachineStays ? &oLeaf : nullptr);
            // A destroyed context or one without a table has no results to read, so these checks
            // are skipped for it.
            if (oRig.m_pContext && oRig.m_pContext->GetTable())
            {
                EXPECT_EQ(oRig.m_pContext->GetTable()->Get("name").m_iInt, 2);
                if (bFromMethod)
                    EXPECT_EQ(oRig.m_pContext->GetTable()->Get("got").m_iInt, 5);
            }
            // The bridge of the machine made meanwhile is whole.
            if (oRig.m_pContext && oRig.m_pContext->IsAcquired())
            {
                // The earlier run may have failed this context; the check after the call shows
                // that a new compile and run start clean.
                ASSERT_TRUE(oRig.m_pContext->Compile(oCString("this.Later = function() { this.r.Say(\"later\"); };"),
                                                     oCString("later.gm")));
                oRig.m_pContext->SetObject("r", oCTypedPtr(&oRoot, oCScriptTestRoot::GetStaticMetaClass()));
                EXPECT_EQ(oRig.m_pContext->CallFunction("Later"), oCScriptContext::oECall::Ran);
                // Searched for and not compared, since the unchanged case already has "after;" in
                // front: the journal is then "after;later;".
                EXPECT_NE(oRoot.m_sJournal.find("later;"), std::string::npos) << oRoot.m_sJournal;
                EXPECT_FALSE(oRig.m_pContext->HasFailed());
            }
            delete oRig.m_pContext;
            // Also called where oOther never acquired; the count must be 0 either way. The three
            // objects are destroyed after this, with no machine left to forget them.
            oOther.ReleaseMachine();
            EXPECT_EQ(oCScriptContext::GetMachineReferences(), 0);
        }
}
