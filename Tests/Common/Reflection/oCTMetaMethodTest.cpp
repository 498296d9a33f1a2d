/*
 * Looks up reflected methods of the test shape and calls them through Invoke with an object, an
 * array of argument variants and a result variant. The argument variants refer to locals of the
 * test, so those locals must live until the call returns. A value result arrives as an owned copy,
 * a const reference result designates the value inside the object, and a void method leaves the
 * result variant as it was. The argument array may be null for a method without arguments, and the
 * result variant may be null when the result is not wanted.
 */
#include "MemberTestClasses.h"
#include "TestMetaMembers.h"

#include "Common/Reflection/oCReferenceMetaType.h"
#include "Common/Reflection/oCTMetaMethod.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Compares the full registered name, prefixes such as Sc_ included, and returns the first match. A
// miss records a failure showing the name and returns null; the tests use the pointer directly, so
// the text must match the registration exactly.
oIMetaMethod* oShapeMethod(const char* a_szName)
{
    const oCTVector<oIMetaMethod*>& rMethods = oCMemberTestShape::GetStaticMetaClass()->GetMethods();
    for (std::uint32_t i = 0; i < rMethods.Count(); ++i)
        if (std::strcmp(rMethods[i]->GetNameText(), a_szName) == 0)
            return rMethods[i];
    ADD_FAILURE() << a_szName;
    return nullptr;
}

// An argument array of variants that refer to the given values.
struct oSArguments
{
    // Takes a non-const lvalue because the variant keeps a reference to it and not a copy.
    // Returning the object itself lets calls be chained, and the order of the chain is the order
    // of the arguments.
    template<class T>
    oSArguments& Add(T& a_rValue)
    {
        oCVariant oArgument;
        oArgument.SetRefTo(a_rValue);
        m_vArguments.Add(oArgument);
        return *this;
    }
    oCTVector<oCVariant> m_vArguments;
};
} // namespace

TEST(oCTMetaMethod, RegistrationRecordsSignatureNamesAndFlags)
{
    oIMetaMethod* pCombine = oShapeMethod("Combine");
    EXPECT_EQ(pCombine->GetKind(), oEMetaItemKind::Method);
    EXPECT_TRUE(pCombine->HasFlag(oEMetaItemFlag::ScriptExposed));
    EXPECT_FALSE(pCombine->HasFlag(oEMetaItemFlag::UiVisible));
    EXPECT_EQ(oTestText(pCombine->m_sCategory), "Script");
    // Negative as a signed number means that the top bit of the identifier is set, which is the
    // range automatic identifiers come from.
    EXPECT_LT(static_cast<std::int32_t>(pCombine->GetId()), 0);
    ASSERT_EQ(pCombine->GetArgumentCount(), 4u);
    const char* aNames[] = {"A", "B", "C", "Negate"};
    oIMetaType* aTypes[] = {oGetValueMetaType<int>(), oGetValueMetaType<float>(), oGetValueMetaType<unsigned int>(),
                            oGetValueMetaType<bool>()};
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(oTestText(pCombine->GetArgument(i).GetName()), aNames[i]);
        EXPECT_EQ(pCombine->GetArgument(i).GetType(), aTypes[i]);
        EXPECT_EQ(pCombine->GetArgument(i).GetKind(), oEMetaItemKind::Argument);
    }
    EXPECT_EQ(oTestText(pCombine->GetReturn().GetName()), "return");
    EXPECT_EQ(pCombine->GetReturn().GetType(), oGetValueMetaType<float>());
    // A method that returns nothing reports the null class, neither a null type pointer nor the
    // separate class registered for void.
    EXPECT_EQ(oShapeMethod("Sc_Reset")->GetReturn().GetType(), oTMetaClassOf<oCNullClass>::Get());
    EXPECT_EQ(oShapeMethod("Sc_Reset")->GetArgumentCount(), 0u);
}

TEST(oCTMetaMethod, ShortNamesAndLabelsDropScriptAndEditorPrefixes)
{
    EXPECT_EQ(oTestText(oShapeMethod("Sc_Reset")->GetShortName()), "Reset");
    EXPECT_EQ(oTestText(oShapeMethod("_Ui_MakeTitle")->GetShortName()), "MakeTitle");
    // The prefix goes and the remaining words are spaced with only the first one capitalised:
    // _Ui_MakeTitle gives MakeTitle, then "Make title".
    EXPECT_EQ(oTestText(oShapeMethod("_Ui_MakeTitle")->GetLabel()), "Make title");
    EXPECT_EQ(oTestText(oShapeMethod("Sum")->GetShortName()), "Sum");
    EXPECT_EQ(oTestText(oShapeMethod("MoveTo")->GetArgument(0).GetLabel()), "Where the shape goes");
}

TEST(oCTMetaMethod, ConstnessComesFromTheDeclaredClass)
{
    EXPECT_TRUE(oShapeMethod("IsBig")->IsConst());
    EXPECT_TRUE(oShapeMethod("GetPosition")->IsConst());
    EXPECT_FALSE(oShapeMethod("Sc_Grow")->IsConst());
}

TEST(oCTMetaMethod, VoidMethodIgnoresArgumentsAndLeavesTheResult)
{
    oCMemberTestShape oShape;
    oShape.m_fRadius = 5.0f;
    float fIgnored = 1.0f;
    oSArguments oArguments;
    // Sc_Reset takes no arguments, so this surplus one must be ignored and not cause the call to
    // be refused.
    oArguments.Add(fIgnored);
    oCVariant oResult;
    oResult.SetCopyOf(3.5f);
    oShapeMethod("Sc_Reset")->Invoke(&oShape, &oArguments.m_vArguments, &oResult);
    EXPECT_EQ(oShape.m_fRadius, 0.0f);
    EXPECT_EQ(oResult.As<float>(), 3.5f);
    oShapeMethod("Sc_Reset")->Invoke(&oShape, nullptr, nullptr);
    // Both calls reached the object, including the one with neither arguments nor a result
    // variant.
    EXPECT_EQ(oShape.m_iCalls, 2);
}

TEST(oCTMetaMethod, ResultReplacesWhatTheVariantHeldOrIsDiscarded)
{
    oCMemberTestShape oShape;
    oShape.m_fRadius = 20.0f;
    oIMetaMethod* pIsBig = oShapeMethod("IsBig");
    pIsBig->Invoke(&oShape, nullptr, nullptr);
    oCVariant oResult;
    oResult.SetCopyOf(1.0f);
    // The variant holds a float at this point, so storing the result has to change its type to
    // bool as well as its value.
    pIsBig->Invoke(&oShape, nullptr, &oResult);
    ASSERT_TRUE(oResult.IsOwned());
    EXPECT_EQ(oResult.GetType(), oGetValueMetaType<bool>());
    EXPECT_TRUE(oResult.As<bool>());
}

TEST(oCTMetaMethod, ArgumentsArePassedInOrderForEveryArity)
{
    oCMemberTestShape oShape;
    oShape.m_fRadius = 1.0f;
    float fBy = 2.5f;
    oSArguments oOne;
    oOne.Add(fBy);
    oShapeMethod("Sc_Grow")->Invoke(&oShape, &oOne.m_vArguments, nullptr);
    EXPECT_EQ(oShape.m_fRadius, 3.5f);

    int iA = 4, iB = 9;
    oSArguments oTwo;
    oTwo.Add(iA).Add(iB);
    oCVariant oResult;
    oShapeMethod("Sum")->Invoke(&oShape, &oTwo.m_vArguments, &oResult);
    // 4 + 9 gives 13.
    EXPECT_EQ(oResult.As<int>(), 13);

    float fB = 0.5f;
    unsigned int uC = 10;
    bool bNegate = true;
    oSArguments oFour;
    oFour.Add(iA).Add(fB).Add(uC).Add(bNegate);
    oShapeMethod("Combine")->Invoke(&oShape, &oFour.m_vArguments, &oResult);
    // 4 + 0.5 + 10 is 14.5, and the last argument flips the sign. The variant still held the int
    // 13 from Sum, so its type changes too. The numbers are exact in binary, which makes a plain
    // equality check sufficient.
    EXPECT_EQ(oResult.As<float>(), -14.5f);
}

TEST(oCTMetaMethod, ClassResultIsAnOwnedCopyAndTypedPointersPassByValue)
{
    oCMemberTestShape oShape;
    const char* szPrefix = "to ";
    oCTypedPtr oTarget(&oShape, oCMemberTestShape::GetStaticMetaClass());
    float fScale = 2.0f;
    oSArguments oArguments;
    oArguments.Add(szPrefix).Add(oTarget).Add(fScale);
    oIMetaMethod* pMake = oShapeMethod("_Ui_MakeTitle");
    EXPECT_EQ(pMake->GetArgument(1).GetType(), oCTypedPtr::GetStaticMetaClass());
    EXPECT_EQ(pMake->GetArgument(0).GetType(), oGetValueMetaType<const char*>());
    EXPECT_EQ(oTestText(pMake->GetArgument(2).GetName()), "");
    oCVariant oResult;
    pMake->Invoke(&oShape, &oArguments.m_vArguments, &oResult);
    ASSERT_TRUE(oResult.IsOwned());
    // The text joins the prefix, the class name of the typed pointer's target and the scale: "to
    // ", "oCMemberTestShape" and 2.
    EXPECT_EQ(oTestText(oResult.As<oCMemberTestString>()), "to oCMemberTestShape2");
    // Without a result variant the returned string is destroyed.
    pMake->Invoke(&oShape, &oArguments.m_vArguments, nullptr);

    // The result variant still owns the string from the first call, which has to give way to the
    // typed pointer.
    oShapeMethod("GetSelf")->Invoke(&oShape, nullptr, &oResult);
    EXPECT_EQ(oResult.GetType(), oCTypedPtr::GetStaticMetaClass());
    EXPECT_EQ(oResult.As<oCTypedPtr>().m_pObject, &oShape);
}

TEST(oCTMetaMethod, ConstReferenceResultDesignatesTheObjectsValue)
{
    oCMemberTestShape oShape;
    oIMetaMethod* pGet = oShapeMethod("GetPosition");
    EXPECT_EQ(pGet->GetReturn().GetType(), oTMetaTypeOf<const oSMemberTestVec3&>::Get());
    EXPECT_EQ(pGet->GetReturn().GetType()->GetKind(), oEMetaItemKind::ReferenceType);
    oCVariant oResult;
    pGet->Invoke(&oShape, nullptr, &oResult);
    ASSERT_EQ(oResult.GetType(), pGet->GetReturn().GetType());
    // For a reference result the variant's content is read as a pointer to the designated value.
    // The object must therefore outlive any use of the variant.
    const oSMemberTestVec3* pSeen = oResult.As<const oSMemberTestVec3*>();
    EXPECT_EQ(pSeen, &oShape.m_v3Position);
    // Changed after the call on purpose: a copy taken during Invoke would still show the old
    // value.
    oShape.m_v3Position.m_fX = 8.0f;
    EXPECT_EQ(pSeen->m_fX, 8.0f);
}

TEST(oCTMetaMethod, ConstReferenceArgumentIsTheHeldValue)
{
    oCMemberTestShape oShape;
    oSMemberTestVec3 oTarget(1.0f, 2.0f, 3.0f);
    oSArguments oArguments;
    oArguments.Add(oTarget);
    oIMetaMethod* pMove = oShapeMethod("MoveTo");
    // The parameter's type is the const reference type, while the variant passed in refers to a
    // plain vector. Invoke has to bind the one to the other.
    EXPECT_EQ(pMove->GetArgument(0).GetType(), oTMetaTypeOf<const oSMemberTestVec3&>::Get());
    pMove->Invoke(&oShape, &oArguments.m_vArguments, nullptr);
    EXPECT_EQ(oShape.m_v3Position.m_fZ, 3.0f);
}

TEST(oCTMetaMethod, CStringResultKeepsThePointer)
{
    oCMemberTestShape oShape;
    oCVariant oResult;
    oShapeMethod("GetKindText")->Invoke(&oShape, nullptr, &oResult);
    EXPECT_EQ(oResult.GetType(), oGetValueMetaType<const char*>());
    EXPECT_STREQ(oResult.As<const char*>(), "shape");
}

TEST(oCTMetaMethod, ArgumentStorageHasExactlyTheArgumentCount)
{
    // Arguments take automatic identifiers, one each, in order.
    oCTMetaMethod<oCMemberTestShape, int, int, int> oSum(&oCMemberTestShape::Sum);
    EXPECT_EQ(oSum.GetArgumentCount(), 2u);
    // Automatic identifiers count downwards, so the second argument's is one below the first's.
    EXPECT_EQ(oSum.GetArgument(1).GetId(), oSum.GetArgument(0).GetId() - 1);
    EXPECT_EQ(oTestText(oSum.GetArgument(0).GetName()), "");
    // Resetting the method gives up its arguments as well, taking the count from 2 to 0.
    oSum.Reset();
    EXPECT_EQ(oSum.GetArgumentCount(), 0u);
}
