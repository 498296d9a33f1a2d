/*
 * Checks the boolean, integer and float script values: how a start sets the current value, how
 * arithmetic and comparisons treat limits and special floats, and how values are saved,
 * registered, scripted and stored. Values and states made through their meta classes are given
 * back with oDestroySerializable, while the plain arithmetic tests build theirs on the stack. The
 * registration test pins identifiers and method order, on which the stored data and scripts can
 * depend. The last test edits the saver's own bytes into the older layout, so it follows the order
 * in which the saver writes its fields.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Engine/Script/oCScriptContext.h"
#include "Engine/World/GameObjects/States/oIGoState.h"
#include "Engine/World/GameObjects/Values/oCBoolScriptValueGO.h"
#include "Engine/World/GameObjects/Values/oCFloatScriptValueGO.h"
#include "Engine/World/GameObjects/Values/oCIntScriptValueGO.h"
#include "Platform/Script/oScriptKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Builds the value through its meta class, the way the object system does, and casts it down
// without a check. The caller owns the result and must hand it to oDestroySerializable, not to
// delete.
template <class C>
C* NewValue()
{
    return static_cast<C*>(oCreateSerializable(C::GetStaticMetaClass()));
}

// "name:id" of every method the class lists, in registration order.
std::vector<std::string> Methods(oIMetaClass* a_pClass)
{
    std::vector<std::string> v;
    // The callback captures nothing, so the vector reaches it through the user pointer, which must
    // be cast back to exactly the type passed in as &v.
    a_pClass->ForEachMethod(
        [](void* a_pUser, oIMetaMethod* a_pMethod)
        {
            char acId[16];
            // %X gives upper-case digits with no prefix or padding, so the expected lists must be
            // spelled the same way, as in 2A10BA4. An identifier of 32 bits needs at most eight
            // digits, which fits the 16 characters with the terminator.
            std::snprintf(acId, sizeof acId, "%X", a_pMethod->GetId());
            static_cast<std::vector<std::string>*>(a_pUser)->push_back(std::string(a_pMethod->GetName().c_str()) +
                                                                       ":" + acId);
        },
        &v, false);
    return v;
}

// The two ends of the 32-bit range, where wrapping and stopping at the limit give different
// results.
constexpr std::int32_t iMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t iMin = std::numeric_limits<std::int32_t>::min();
} // namespace

// A start copies the initial value into the current one, and a new value has an initial value of
// zero and is savable.
TEST(oScriptValueGO, AFreshValueStartsFromItsInitialValue)
{
    auto* pInt = NewValue<oCIntScriptValueGO>();
    pInt->GameStart();
    EXPECT_EQ(pInt->Sc_GetInitial(), 0);
    EXPECT_EQ(pInt->Sc_GetCurrent(), 0);
    EXPECT_TRUE(pInt->Sc_GetCurrentIsInitial());
    EXPECT_TRUE(pInt->m_bSavable);
    // The initial value changes while the object is started and the current value goes to -4.
    // Neither a start that kept the old current value nor one that used the first initial value of
    // 0 would give 9.
    pInt->m_InitialValue = 9;
    pInt->Sc_SetCurrent(-4);
    pInt->GameStop();
    pInt->GameStart();
    EXPECT_EQ(pInt->Sc_GetCurrent(), 9) << "every start begins from the initial value";
    oDestroySerializable(pInt);
}

// The by-one methods move against their names and stop at the limits; the
// rest wraps modulo 2^32.
TEST(oScriptValueGO, IntegerArithmeticWrapsAndTheByOneMethodsStopAtTheLimits)
{
    // The rows hold lambdas without captures, which convert to plain function pointers. On
    // wrapping: 0x7FFFFFFF + 1 is 0x80000000, the minimum; the minimum added to itself is -2^32,
    // which leaves 0; and 0 minus the minimum is 2^31, which reads as the minimum again. That is
    // also why negating the minimum changes nothing.
    struct oSCase
    {
        const char* m_pName;
        std::int32_t m_iStart;
        void (*m_pfnDo)(oCIntScriptValueGO&);
        std::int32_t m_iExpected;
    } aCases[] = {
        {"increment by one from 5 lowers", 5, [](oCIntScriptValueGO& r) { r.Sc_IncrementByOne(); }, 4},
        {"decrement by one from 5 raises", 5, [](oCIntScriptValueGO& r) { r.Sc_DecrementByOne(); }, 6},
        {"increment by one at the minimum", iMin, [](oCIntScriptValueGO& r) { r.Sc_IncrementByOne(); }, iMin},
        {"decrement by one at the maximum", iMax, [](oCIntScriptValueGO& r) { r.Sc_DecrementByOne(); }, iMax},
        {"the maximum plus one", iMax, [](oCIntScriptValueGO& r) { r.Sc_Increment(1); }, iMin},
        {"the minimum minus one", iMin, [](oCIntScriptValueGO& r) { r.Sc_Decrement(1); }, iMax},
        {"the minimum plus the minimum", iMin, [](oCIntScriptValueGO& r) { r.Sc_Increment(iMin); }, 0},
        {"zero minus the minimum", 0, [](oCIntScriptValueGO& r) { r.Sc_Decrement(iMin); }, iMin},
        {"negating the minimum", iMin, [](oCIntScriptValueGO& r) { r.Sc_Negate(); }, iMin},
        {"negating 7", 7, [](oCIntScriptValueGO& r) { r.Sc_Negate(); }, -7},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // A new object for each row keeps one result from leaking into the next. It is never
        // started, as the starting number is set directly.
        oCIntScriptValueGO oValue;
        oValue.Sc_SetCurrent(rCase.m_iStart);
        rCase.m_pfnDo(oValue);
        EXPECT_EQ(oValue.Sc_GetCurrent(), rCase.m_iExpected);
    }
}

// Compares the current value, as the left operand, with the initial one. With an initial value of
// 1 and a current one of 2 the answer is higher, not lower.
TEST(oScriptValueGO, ComparisonsWithTheInitialValue)
{
    struct oSCase
    {
        float m_fInitial;
        float m_fCurrent;
        // A NaN on either side makes all five answers false. So lower-or-equal can't be computed
        // as the negation of higher, which would answer true there. The two zeros compare equal
        // although their signs differ.
        bool m_bEqual, m_bLower, m_bLowerOrEqual, m_bHigher, m_bHigherOrEqual;
    } aCases[] = {
        {1.0f, 2.0f, false, false, false, true, true},
        {2.0f, 1.0f, false, true, true, false, false},
        {1.0f, 1.0f, true, false, true, false, true},
        {0.0f, -0.0f, true, false, true, false, true},
        {0.0f, std::numeric_limits<float>::quiet_NaN(), false, false, false, false, false},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, false, false, false, false, false},
        {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(), false, false, false, true, true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::to_string(rCase.m_fInitial) + " " + std::to_string(rCase.m_fCurrent));
        oCFloatScriptValueGO oValue;
        // Both sides are written directly. A GameStart after this would overwrite the current
        // value with the initial one and make the row meaningless.
        oValue.m_InitialValue = rCase.m_fInitial;
        oValue.Sc_SetCurrent(rCase.m_fCurrent);
        EXPECT_EQ(oValue.Sc_GetCurrentIsInitial(), rCase.m_bEqual);
        EXPECT_EQ(oValue.Sc_GetCurrentIsLowerThanInitial(), rCase.m_bLower);
        EXPECT_EQ(oValue.Sc_GetCurrentIsLowerOrEqualThanInitial(), rCase.m_bLowerOrEqual);
        EXPECT_EQ(oValue.Sc_GetCurrentIsHigherThanInitial(), rCase.m_bHigher);
        EXPECT_EQ(oValue.Sc_GetCurrentIsHigherOrEqualThanInitial(), rCase.m_bHigherOrEqual);
    }
    // Integer comparisons are signed.
    oCIntScriptValueGO oInt;
    // Read as unsigned, the minimum would be 2^31 and so higher than 1; the signed reading makes
    // it lower.
    oInt.m_InitialValue = 1;
    oInt.Sc_SetCurrent(iMin);
    EXPECT_TRUE(oInt.Sc_GetCurrentIsLowerThanInitial());
    EXPECT_FALSE(oInt.Sc_GetCurrentIsHigherOrEqualThanInitial());
}

// Covers the float cases that an integer does not have, then the same arithmetic as the integers
// on numbers that a float holds exactly.
TEST(oScriptValueGO, FloatArithmeticNegatesTheSignBit)
{
    oCFloatScriptValueGO oValue;
    // The new value is 0.0. Negating by subtracting from zero would give 0.0 again, so the sign
    // bit itself has to be flipped. Since -0.0 == 0.0, the sign must be read with signbit, and the
    // value still counts as initial.
    oValue.Sc_Negate();
    EXPECT_TRUE(std::signbit(oValue.Sc_GetCurrent())) << "0.0 becomes -0.0";
    EXPECT_TRUE(oValue.Sc_GetCurrentIsInitial());
    oValue.Sc_SetCurrent(std::numeric_limits<float>::quiet_NaN());
    oValue.Sc_Negate();
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(oValue.Sc_GetCurrent()));
    oValue.Sc_SetCurrent(5.0f);
    // The by-one methods run against their names for floats too: one increment takes 5 to 4, then
    // two decrements take 4 to 6.
    oValue.Sc_IncrementByOne();
    EXPECT_EQ(oValue.Sc_GetCurrent(), 4.0f);
    oValue.Sc_DecrementByOne();
    oValue.Sc_DecrementByOne();
    EXPECT_EQ(oValue.Sc_GetCurrent(), 6.0f);
    // The methods that take an amount follow their names: 6 + 0.5 - 2 = 4.5.
    oValue.Sc_Increment(0.5f);
    oValue.Sc_Decrement(2.0f);
    EXPECT_EQ(oValue.Sc_GetCurrent(), 4.5f);
}

// Runs the setters, the toggle and the reset against an initial value of true, which differs from
// what a new boolean holds.
TEST(oScriptValueGO, BooleanTogglesAndResets)
{
    oCBoolScriptValueGO oValue;
    oValue.m_InitialValue = true;
    // The start brings true into the current value, so the first toggle has to give false and the
    // second true.
    oValue.GameStart();
    oValue.Sc_Toggle();
    EXPECT_FALSE(oValue.Sc_GetCurrent());
    oValue.Sc_Toggle();
    EXPECT_TRUE(oValue.Sc_GetCurrent());
    oValue.Sc_SetFalse();
    EXPECT_FALSE(oValue.Sc_GetCurrentIsInitial());
    // After these two calls the current value is false, so the reset has real work to do before
    // the value equals the initial one again.
    oValue.Sc_SetTrue();
    oValue.Sc_SetFalse();
    oValue.Sc_Reset();
    EXPECT_TRUE(oValue.Sc_GetCurrentIsInitial());
}

// Taking a save records the current value whatever the save flag says;
// restoring follows it only when the object is savable, and a state of
// another class is never applied.
TEST(oScriptValueGO, SavesAlwaysRecordAndRestoreOnlyWhenSavable)
{
    for (const bool bSavable : {true, false})
    {
        SCOPED_TRACE(bSavable);
        auto* pValue = NewValue<oCIntScriptValueGO>();
        pValue->m_bSavable = bSavable;
        pValue->Sc_SetCurrent(12);
        // The state is created from the class the object names, then cast to the integer state;
        // this check must pass before that cast is valid.
        ASSERT_EQ(pValue->GetSaveStateClass(), oCIntScriptValueGOState::GetStaticMetaClass());
        auto* pState = static_cast<oCIntScriptValueGOState*>(oCreateSerializable(pValue->GetSaveStateClass()));
        // Saving fills a state that the caller made and still owns. The 12 must arrive in both
        // runs, also with the save flag off.
        pValue->SaveState(pState);
        EXPECT_EQ(pState->m_Value, 12);
        // Moving on to 3 tells a restore from no restore: 12 comes back if the object is savable,
        // and 3 stays if it is not.
        pValue->Sc_SetCurrent(3);
        // The result is true in both runs. It tells that the state's class was accepted, not that
        // the current value changed.
        EXPECT_TRUE(oLoadGoStateChecked(pValue, pState));
        EXPECT_EQ(pValue->Sc_GetCurrent(), bSavable ? 12 : 3);
        auto* pOther = static_cast<oIGoState*>(oCreateSerializable(oCFloatScriptValueGOState::GetStaticMetaClass()));
        // A float state offered to an integer value is refused with false, before its contents
        // could be read as the wrong type.
        EXPECT_FALSE(oLoadGoStateChecked(pValue, pOther));
        oDestroySerializable(pOther);
        oDestroySerializable(pState);
        oDestroySerializable(pValue);
    }
    auto* pBool = NewValue<oCBoolScriptValueGO>();
    auto* pBoolState = static_cast<oCBoolScriptValueGOState*>(oCreateSerializable(pBool->GetSaveStateClass()));
    // The state is filled by hand here, with no save before it, and true differs from a new
    // boolean's current value, so the restore is visible.
    pBoolState->m_Value = true;
    EXPECT_TRUE(oLoadGoStateChecked(pBool, pBoolState));
    EXPECT_TRUE(pBool->Sc_GetCurrent());
    oCString sText;
    ASSERT_TRUE(SaveToText(pBoolState, sText));
    // A second state receives the text, so the true it ends with has to come from the text and not
    // from the first state.
    auto* pReadState = static_cast<oCBoolScriptValueGOState*>(oCreateSerializable(pBool->GetSaveStateClass()));
    ASSERT_TRUE(LoadFromText(sText, pReadState)) << sText.GetText();
    EXPECT_TRUE(pReadState->m_Value);
    oDestroySerializable(pReadState);
    oDestroySerializable(pBoolState);
    oDestroySerializable(pBool);
}

// Pins what registration gives the classes: identifiers, labels, bases, the script flag and the
// method lists. A changed identifier or a reordered method fails here.
TEST(oScriptValueGO, RegistersTheClassesStatesAndMethods)
{
    // One row pairs a value class with the state class that saves it, so both are checked together
    // under one trace label.
    struct oSCase
    {
        oIMetaClass* m_pClass;
        std::uint32_t m_uId;
        const char* m_pLabel;
        oIMetaClass* m_pState;
        std::uint32_t m_uStateId;
        const char* m_pStateLabel;
    } aCases[] = {
        {oCBoolScriptValueGO::GetStaticMetaClass(), 5488624, "Boolean script value",
         oCBoolScriptValueGOState::GetStaticMetaClass(), 236448340, "Boolean script value state"},
        {oCIntScriptValueGO::GetStaticMetaClass(), 5488625, "Integer script value",
         oCIntScriptValueGOState::GetStaticMetaClass(), 236450181, "Integer script value state"},
        {oCFloatScriptValueGO::GetStaticMetaClass(), 5488626, "Float script value",
         oCFloatScriptValueGOState::GetStaticMetaClass(), 236450232, "Float script value state"},
    };
    // The common state base is reached through the first state class, and the loop then requires
    // the three states to share it. The assertion guards the calls through the pointer that
    // follow.
    oIMetaClass* pSharedState = aCases[0].m_pState->GetBase();
    ASSERT_NE(pSharedState, nullptr);
    EXPECT_STREQ(pSharedState->GetNameText(), "oCTScriptValueGOState");
    EXPECT_EQ(pSharedState->GetId(), 236447326u);
    EXPECT_EQ(pSharedState->GetBase(), oIGoState::GetStaticMetaClass());
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pLabel);
        EXPECT_EQ(rCase.m_pClass->GetId(), rCase.m_uId);
        EXPECT_STREQ(rCase.m_pClass->GetLabel().c_str(), rCase.m_pLabel);
        EXPECT_EQ(rCase.m_pClass->GetBase(), oIScriptValueGO::GetStaticMetaClass());
        EXPECT_TRUE(rCase.m_pClass->HasFlag(oEMetaItemFlag::ScriptExposed));
        EXPECT_EQ(rCase.m_pState->GetId(), rCase.m_uStateId);
        EXPECT_STREQ(rCase.m_pState->GetLabel().c_str(), rCase.m_pStateLabel);
        EXPECT_EQ(rCase.m_pState->GetBase(), pSharedState);
    }
    // Comparing whole vectors checks order and count as well as the pairs, so a method that is
    // added, dropped or moved fails the test.
    EXPECT_EQ(Methods(oCBoolScriptValueGO::GetStaticMetaClass()),
              (std::vector<std::string>{"Sc_GetInitial:2A10BA4", "Sc_GetCurrent:2A10BA5", "Sc_SetCurrent:2A10BA6",
                                        "Sc_Reset:2A10BA7", "Sc_SetTrue:2A10BA8", "Sc_SetFalse:2A10BA9",
                                        "Sc_Toggle:2A10BAA", "Sc_GetCurrentIsInitial:2A10BAB"}));
    EXPECT_EQ(Methods(oCIntScriptValueGO::GetStaticMetaClass()),
              (std::vector<std::string>{
                  "Sc_GetInitial:2A10C0D", "Sc_GetCurrent:2A10C0E", "Sc_SetCurrent:2A10C0F", "Sc_Reset:2A10C10",
                  "Sc_Increment:2A10C11", "Sc_Decrement:2A10C12", "Sc_IncrementByOne:2A10C13",
                  "Sc_DecrementByOne:2A10C14", "Sc_Negate:2A10C15", "Sc_GetCurrentIsInitial:2A10C16",
                  "Sc_GetCurrentIsLowerThanInitial:2A10C17", "Sc_GetCurrentIsLowerOrEqualThanInitial:2A10C18",
                  "Sc_GetCurrentIsHigherThanInitial:2A10C19", "Sc_GetCurrentIsHigherOrEqualThanInitial:2A10C1A"}));
    // The identifiers do not run on through this list: the ten up to Sc_GetCurrentIsInitial end at
    // 2A10C81, while the four ordering comparisons take 2A10C1E to 2A10C21. They can't be derived
    // by counting from the first.
    EXPECT_EQ(Methods(oCFloatScriptValueGO::GetStaticMetaClass()),
              (std::vector<std::string>{
                  "Sc_GetInitial:2A10C78", "Sc_GetCurrent:2A10C79", "Sc_SetCurrent:2A10C7A", "Sc_Reset:2A10C7B",
                  "Sc_Increment:2A10C7C", "Sc_Decrement:2A10C7D", "Sc_IncrementByOne:2A10C7E",
                  "Sc_DecrementByOne:2A10C7F", "Sc_Negate:2A10C80", "Sc_GetCurrentIsInitial:2A10C81",
                  "Sc_GetCurrentIsLowerThanInitial:2A10C1E", "Sc_GetCurrentIsLowerOrEqualThanInitial:2A10C1F",
                  "Sc_GetCurrentIsHigherThanInitial:2A10C20", "Sc_GetCurrentIsHigherOrEqualThanInitial:2A10C21"}));
}

// Scripts change and compare the values through their short names.
TEST(oScriptValueGO, ScriptsDriveTheValues)
{
    auto* pInt = NewValue<oCIntScriptValueGO>();
    auto* pFloat = NewValue<oCFloatScriptValueGO>();
    auto* pBool = NewValue<oCBoolScriptValueGO>();
    pInt->m_InitialValue = 5;
    // The start brings the 5 into the current value. The float and the boolean are not started and
    // keep what they were created with.
    pInt->GameStart();
    oCScriptContext oContext;
    // The machine must be held before compiling, and it is released at the end of the test, before
    // the objects given to the script are destroyed.
    oContext.AcquireMachine();
    // Compiling only defines Run. Its body looks up this.i, this.f and this.b when it is called,
    // so the objects can be set after this. The script says IncrementByOne where the registered
    // name is Sc_IncrementByOne.
    ASSERT_TRUE(oContext.Compile(oCString("this.Run = function() { this.i.IncrementByOne(); this.i.Increment(10);"
                                          " this.lower = this.i.GetCurrentIsLowerThanInitial();"
                                          " this.f.SetCurrent(2.5); this.f.Negate(); this.b.Toggle();"
                                          " this.got = this.i.GetCurrent(); };"),
                                 oCString("values.gm")));
    // The pointer travels with the object's own meta class, through which the script finds the
    // methods.
    oContext.SetObject("i", oCTypedPtr(pInt, pInt->GetMetaClass()));
    oContext.SetObject("f", oCTypedPtr(pFloat, pFloat->GetMetaClass()));
    oContext.SetObject("b", oCTypedPtr(pBool, pBool->GetMetaClass()));
    ASSERT_EQ(oContext.CallFunction("Run"), oCScriptContext::oECall::Ran);
    EXPECT_FALSE(oContext.HasFailed());
    // 5 goes down to 4, as the by-one method runs against its name, and then 10 is added, giving
    // 14.
    EXPECT_EQ(pInt->Sc_GetCurrent(), 14);
    EXPECT_EQ(oContext.GetTable()->Get("got").m_iInt, 14);
    // The comparison asks whether 14 is lower than 5; the script's false is read back as the
    // integer 0.
    EXPECT_EQ(oContext.GetTable()->Get("lower").m_iInt, 0);
    EXPECT_EQ(pFloat->Sc_GetCurrent(), -2.5f);
    EXPECT_TRUE(pBool->Sc_GetCurrent());
    oContext.ReleaseMachine();
    oDestroySerializable(pInt);
    oDestroySerializable(pFloat);
    oDestroySerializable(pBool);
}

// The stored forms, and data of version 1.0 of the script value (no save
// flag: it reads true), built from the saver's bytes with the flag taken out
// and the class's minor version set to 0.
TEST(oScriptValueGO, StoredFormsReadAndVersionOneZeroReadsSavable)
{
    auto* pSource = NewValue<oCIntScriptValueGO>();
    // False is not what a new object holds, so reading it back proves the flag was stored. It also
    // gives the flag a known byte, checked further down.
    pSource->m_bSavable = false;
    // An unusual number, so that its four bytes can be found again in the saved data.
    pSource->m_InitialValue = 0x5A5A1234;
    auto* pRead = NewValue<oCIntScriptValueGO>();
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(pSource, vBytes));
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, pRead));
    EXPECT_FALSE(pRead->m_bSavable);
    EXPECT_EQ(pRead->m_InitialValue, 0x5A5A1234);
    oCString sText;
    ASSERT_TRUE(SaveToText(pSource, sText));
    ASSERT_TRUE(LoadFromText(sText, pRead)) << sText.GetText();
    EXPECT_EQ(pRead->m_InitialValue, 0x5A5A1234);
    oDestroySerializable(pRead);

    // Copied into a standard vector so that the standard searches and offsets below can work on
    // it.
    const std::vector<uint8_t> vSaved(vBytes.Data(), vBytes.Data() + vBytes.Count());
    const std::string sName = "oIScriptValueGO";
    // Finds the first place where the base class's name stands in the data; its version words lie
    // at a fixed distance behind it.
    auto itName = std::search(vSaved.begin(), vSaved.end(), sName.begin(), sName.end());
    ASSERT_NE(itName, vSaved.end());
    // Name, identifier, major, minor: the minor word follows the name by 8.
    const std::size_t uMinor = static_cast<std::size_t>(itName - vSaved.begin()) + sName.size() + 8;
    // 0x5A5A1234 as it lies in the file, lowest byte first.
    const std::uint8_t au8Initial[4] = {0x34, 0x12, 0x5A, 0x5A};
    auto itInitial = std::search(vSaved.begin(), vSaved.end(), std::begin(au8Initial), std::end(au8Initial));
    ASSERT_NE(itInitial, vSaved.end());
    // The flag is the single byte right before the initial value, so its place follows from where
    // those four bytes were found.
    const std::size_t uFlag = static_cast<std::size_t>(itInitial - vSaved.begin()) - 1;
    ASSERT_EQ(vSaved[uFlag], 0u) << "the save flag (false) stands before the initial value";
    oCBinaryFileBuilder oOld;
    // Three pieces are kept: the bytes before the minor word, those between it and the flag, and
    // those after the flag. A zero word replaces the four bytes of the minor version and nothing
    // replaces the flag, so the result is one byte shorter than the saved data.
    oOld.Raw(vSaved.data(), uMinor).Word(0).Raw(vSaved.data() + uMinor + 4, uFlag - uMinor - 4);
    oOld.Raw(vSaved.data() + uFlag + 1, vSaved.size() - uFlag - 1);
    oCTVector<uint8_t> vOld;
    for (const uint8_t u8 : oOld.Bytes())
        vOld.Add(u8);
    auto* pOld = NewValue<oCIntScriptValueGO>();
    ASSERT_TRUE(LoadFromBinaryBuffer(vOld, pOld));
    // The file has no flag to read, so true has to be what remains.
    EXPECT_TRUE(pOld->m_bSavable);
    // Also proves that no byte was taken for the flag: a reader that still expected one would use
    // up 0x34 and read the number one byte too late.
    EXPECT_EQ(pOld->m_InitialValue, 0x5A5A1234);
    oDestroySerializable(pOld);
    oDestroySerializable(pSource);
}
