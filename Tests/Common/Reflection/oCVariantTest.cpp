/*
 * Checks who owns a value after each way of filling a variant, and that filling it from something
 * inside its own value works. Helpers build a variant owning a shape, whose nested variant owns or
 * refers to a text. The tests then hand parts of that value back to the outer variant and compare
 * addresses, ownership and text. Several of them depend on AddressSanitizer to report a premature
 * release or a leak. The remaining tests cover the reflected Value property, constrained writes
 * and the typed pointer class.
 */
#include "MemberTestClasses.h"
#include "ReflectionTestEnvironment.h"
#include "TestMetaMembers.h"

#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oCTMetaAttribute.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaProperty.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
oIMetaType* oStringType()
{
    return oGetValueMetaType<oCMemberTestString>();
}

oIMetaAttribute* oVariantShapeAttribute(std::uint32_t a_uId)
{
    return oCMemberTestShape::GetStaticMetaClass()->FindAttributeById(a_uId, false);
}

// A text long enough that the string owns a heap buffer (ASan sees it).
oCMemberTestString oLongText(const char* a_szTag)
{
    return oCMemberTestString(oCMemberTestString::Format("%s: a text long enough to own its buffer", a_szTag));
}

// A variant owning a shape whose own variant owns (or refers to) a text.
void oOwnShapeWithNestedVariant(oCVariant& a_rOuter, bool a_bNestedOwns, oCMemberTestString* a_pReferred = nullptr)
{
    oCMemberTestShape oShape;
    oShape.m_fRadius = 4.0f;
    oShape.m_sName = oLongText("name");
    // With a_bNestedOwns false, a_pReferred is dereferenced, so the caller must pass a text, and
    // one that outlives the variant. The local shape ends with this function; only the copy held
    // by a_rOuter remains.
    if (a_bNestedOwns)
        oShape.m_oAny.SetCopyOf(oLongText("nested"));
    else
        oShape.m_oAny.SetRefTo(*a_pReferred);
    a_rOuter.SetCopyOf(oShape);
}

oCVariant& oNestedVariantOf(const oCVariant& a_rOuter)
{
    // The returned reference lies inside the value a_rOuter owns, so it must not be used once that
    // value may have been released.
    return a_rOuter.As<oCMemberTestShape>().m_oAny;
}
} // namespace

TEST(oCVariant, StartsEmptyAndNotOwned)
{
    const oCVariant oVariant;
    EXPECT_TRUE(oVariant.IsEmpty());
    EXPECT_EQ(oVariant.GetType(), nullptr);
    EXPECT_FALSE(oVariant.IsOwned());
}

TEST(oCVariant, AssignFromReferenceSharesTheAddress)
{
    oCMemberTestString sValue("shared");
    oCVariant oCopy;
    {
        oCVariant oSource;
        oSource.SetRefTo(sValue);
        // Assign follows the ownership of its source: a referring source passes on its address, an
        // owning one is duplicated, as the next test shows.
        oCopy.Assign(oSource);
        EXPECT_EQ(oCopy.GetValue(), &sValue);
        EXPECT_FALSE(oCopy.IsOwned());
    }
    // Releasing either left the value alone.
    oCopy.Release();
    EXPECT_EQ(oTestText(sValue), "shared");
}

TEST(oCVariant, AssignFromOwnerDuplicatesTheValue)
{
    oCVariant oCopy;
    {
        oCVariant oSource;
        oSource.SetCopyOf(oCMemberTestString("owned text"));
        // The assignment operator treats an owner as Assign does. The source is gone after this
        // block, so the text checked below can only come from the copy's own value.
        oCopy = oSource;
        EXPECT_NE(oCopy.GetValue(), oSource.GetValue());
        EXPECT_TRUE(oCopy.IsOwned());
    }
    EXPECT_EQ(oTestText(oCopy.As<oCMemberTestString>()), "owned text");
    EXPECT_EQ(oCopy.GetType(), oStringType());
}

TEST(oCVariant, AssigningAVariantToItselfKeepsItsValue)
{
    oCVariant oVariant;
    oVariant.SetCopyOf(oCMemberTestString("kept"));
    void* pBefore = oVariant.GetValue();
    const oCVariant& rSelf = oVariant;
    oVariant.Assign(rSelf);
    // Self-assignment must not even move the value. After AssignCopy only the text is compared,
    // because that call may end with a fresh copy at another address.
    EXPECT_EQ(oVariant.GetValue(), pBefore);
    EXPECT_TRUE(oVariant.IsOwned());
    oVariant.AssignCopy(rSelf);
    oVariant = rSelf;
    EXPECT_EQ(oTestText(oVariant.As<oCMemberTestString>()), "kept");
}

TEST(oCVariant, AssignCopyOwnsEvenWhenTheSourceOnlyReferred)
{
    float fValue = 2.5f;
    oCVariant oSource;
    oSource.SetRefTo(fValue);
    oCVariant oCopy;
    // Unlike Assign, this ignores that the source merely refers. Writing 9 into the copy therefore
    // leaves fValue at 2.5.
    oCopy.AssignCopy(oSource);
    EXPECT_TRUE(oCopy.IsOwned());
    EXPECT_NE(oCopy.GetValue(), &fValue);
    oCopy.As<float>() = 9.0f;
    EXPECT_EQ(fValue, 2.5f);
}

TEST(oCVariant, AssignFromEmptyEmptiesTheTarget)
{
    oCVariant oTarget;
    oTarget.SetCopyOf(3);
    const oCVariant oEmpty;
    oTarget.Assign(oEmpty);
    EXPECT_TRUE(oTarget.IsEmpty());
    // The target gets a value again, so that AssignCopy has something to empty too.
    oTarget.SetCopyOf(4);
    oTarget.AssignCopy(oEmpty);
    EXPECT_TRUE(oTarget.IsEmpty());
    EXPECT_EQ(oTarget.GetType(), nullptr);
}

TEST(oCVariant, SetReleasesTheOwnedValueFirst)
{
    // ASan reports the old string's buffer if it were leaked.
    oCVariant oVariant;
    oVariant.SetCopyOf(oCMemberTestString(oCMemberTestString::Format("%s-%d", "a string long enough to own its buffer", 1)));
    int iOther = 5;
    // The last argument says that the variant does not own iOther. As a local variable it must not
    // be freed on release.
    oVariant.Set(&iOther, oGetValueMetaType<int>(), false);
    EXPECT_EQ(oVariant.GetValue(), &iOther);
    EXPECT_FALSE(oVariant.IsOwned());
}

// Every way a variant can be handed (part of) the value it owns. Each must
// take the new value before the old one is released: ASan reports a read of
// freed memory or a leak otherwise.
TEST(oCVariant, AssignFromAVariantNestedInTheOwnedValueCopiesItFirst)
{
    oCVariant oOuter;
    oOwnShapeWithNestedVariant(oOuter, true);
    // The source variant is part of the shape this call replaces. Its text is owned, so it has to
    // be duplicated before the shape goes, and the outer type changes from shape to string.
    oOuter.Assign(oNestedVariantOf(oOuter));
    ASSERT_TRUE(oOuter.IsOwned());
    EXPECT_EQ(oOuter.GetType(), oStringType());
    EXPECT_EQ(oTestText(oOuter.As<oCMemberTestString>()), oTestText(oLongText("nested")));
}

TEST(oCVariant, AssignFromANestedReferenceKeepsReferringOutside)
{
    oCMemberTestString sOutside = oLongText("outside");
    oCVariant oOuter;
    oOwnShapeWithNestedVariant(oOuter, false, &sOutside);
    // The nested variant refers to a text outside the shape, so taking over its address is enough
    // and no copy is made.
    oOuter.Assign(oNestedVariantOf(oOuter));
    EXPECT_FALSE(oOuter.IsOwned());
    EXPECT_EQ(oOuter.GetValue(), &sOutside);
}

// A reference into memory the owned value owns beyond its own bytes (the
// value of a variant nested in it, a string's buffer): the variant refers to
// it and the old value stays alive while it does; owning a value again or
// emptying the variant releases it (ASan reports a read of freed memory or a
// leak otherwise).
TEST(oCVariant, AReferenceIntoMemoryTheOwnedValueOwnsStaysValid)
{
    struct oSCase
    {
        const char* m_szName;
        // Hands the variant a reference into the memory it owns.
        void (*m_pfnRefer)(oCVariant& a_rOuter);
        bool m_bNestedText; // the reference names the nested text, else the name's buffer
    };
    const oSCase aCases[] = {
        {"assign from a referring variant",
         [](oCVariant& o) { o.Assign(oCVariant(oNestedVariantOf(o).GetValue(), oStringType())); }, true},
        {"set", [](oCVariant& o) { o.Set(oNestedVariantOf(o).GetValue(), oStringType(), false); }, true},
        {"set a reference to",
         [](oCVariant& o) { o.SetRefTo(oNestedVariantOf(o).As<oCMemberTestString>()); }, true},
        {"set a string's buffer",
         [](oCVariant& o) {
             // The buffer holds characters and no string object, so it is passed with a plain
             // type. Its first four bytes are compared with "name" below.
             o.Set(o.As<oCMemberTestShape>().m_sName.GetWritableData(), oGetValueMetaType<int>(), false);
         },
         false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        oCVariant oOuter;
        oOwnShapeWithNestedVariant(oOuter, true);
        // The address is taken before the call, because afterwards the outer variant no longer
        // holds a shape to ask.
        const void* pTarget = rCase.m_bNestedText ? oNestedVariantOf(oOuter).GetValue()
                                                  : oOuter.As<oCMemberTestShape>().m_sName.c_str();
        rCase.m_pfnRefer(oOuter);
        EXPECT_FALSE(oOuter.IsOwned());
        // The same address proves that the variant refers to the old memory and was not given a
        // copy.
        EXPECT_EQ(oOuter.GetValue(), pTarget);
        if (rCase.m_bNestedText)
            EXPECT_EQ(oTestText(oOuter.As<oCMemberTestString>()), oTestText(oLongText("nested")));
        else
            EXPECT_EQ(std::memcmp(oOuter.GetValue(), "name", 4), 0);
        // Referring on keeps the value alive; a copy of the referred value
        // is made before it goes.
        oCVariant oShared(oOuter);
        EXPECT_EQ(oShared.GetValue(), pTarget);
        if (rCase.m_bNestedText)
        {
            oOuter.SetCopy(oOuter.GetValue(), oStringType());
            ASSERT_TRUE(oOuter.IsOwned());
            EXPECT_EQ(oTestText(oOuter.As<oCMemberTestString>()), oTestText(oLongText("nested")));
        }
        else
        {
            // Here oOuter lets go while oShared still refers to the buffer. oShared is declared
            // later, so it is destroyed first at the end of the loop body, and the last holder
            // differs between the two branches.
            oOuter.Release();
            EXPECT_TRUE(oOuter.IsEmpty());
        }
    }
}

TEST(oCVariant, AssignCopyAndSetCopyFromInsideTheOwnedValue)
{
    oCVariant oOuter;
    oOwnShapeWithNestedVariant(oOuter, true);
    oOuter.AssignCopy(oNestedVariantOf(oOuter));
    EXPECT_EQ(oTestText(oOuter.As<oCMemberTestString>()), oTestText(oLongText("nested")));
    // The source is now the owned value itself, not just a part of it, and must still be copied
    // before it is released.
    oOuter.SetCopy(oOuter.GetValue(), oStringType());
    ASSERT_TRUE(oOuter.IsOwned());
    EXPECT_EQ(oTestText(oOuter.As<oCMemberTestString>()), oTestText(oLongText("nested")));
    // A variant copied onto itself ends owning a copy of its value.
    oCMemberTestString sOutside("outside");
    oOuter.SetRefTo(sOutside);
    // Returning early on self-assignment would be wrong here: the variant only refers to sOutside
    // and has to end up owning a copy.
    oOuter.AssignCopy(oOuter);
    EXPECT_TRUE(oOuter.IsOwned());
    EXPECT_NE(oOuter.GetValue(), &sOutside);
}

TEST(oCVariant, CopiesOverAnOwnedPlainValueKeepTheVariantOwningTheLastValue)
{
    // A variant holding call results: each copy of a plain value lands in
    // the variant, from outside, from its own value, or of another type.
    oCVariant oResult;
    int iFirst = 7;
    oResult.SetCopy(&iFirst, oGetValueMetaType<int>());
    ASSERT_TRUE(oResult.IsOwned());
    // The order of the rows matters: "from itself" expects -3 because the row before stored it,
    // and its own iValue is not used as the source. The last value, 1073741824, has only a high
    // bit set, so a copy of too few bytes would show.
    const struct
    {
        const char* m_pName;
        bool m_bFromItself;
        int m_iValue;
    } aCases[] = {{"from outside", false, -3}, {"from itself", true, -3}, {"again from outside", false, 1 << 30}};
    for (const auto& rCase : aCases)
    {
        int iValue = rCase.m_iValue;
        oResult.SetCopy(rCase.m_bFromItself ? oResult.GetValue() : &iValue, oGetValueMetaType<int>());
        ASSERT_TRUE(oResult.IsOwned()) << rCase.m_pName;
        EXPECT_EQ(oResult.GetType(), oGetValueMetaType<int>()) << rCase.m_pName;
        EXPECT_NE(oResult.GetValue(), &iValue) << rCase.m_pName;
        EXPECT_EQ(oResult.As<int>(), rCase.m_iValue) << rCase.m_pName;
    }
    // Another type, then a value that is more than its bytes: each is owned
    // as its own type (ASan sees a value released twice or never).
    double dValue = 2.5;
    // A double is larger than an int, so the storage of the previous value cannot simply be
    // written over.
    oResult.SetCopy(&dValue, oGetValueMetaType<double>());
    ASSERT_EQ(oResult.GetType(), oGetValueMetaType<double>());
    EXPECT_EQ(oResult.As<double>(), 2.5);
    const oCMemberTestString sText = oLongText("result");
    oResult.SetCopy(&sText, oStringType());
    // The second copy replaces a string of the same type. Overwriting its bytes would lose the
    // buffer the first copy owns.
    oResult.SetCopy(&sText, oStringType());
    ASSERT_TRUE(oResult.IsOwned());
    EXPECT_NE(oResult.GetValue(), &sText);
    EXPECT_EQ(oTestText(oResult.As<oCMemberTestString>()), oTestText(sText));
    // A reference, then a copy of the same type: owned again, not written
    // through the reference.
    int iReferred = 11;
    oResult.SetRefTo(iReferred);
    int iCopied = 12;
    oResult.SetCopy(&iCopied, oGetValueMetaType<int>());
    ASSERT_TRUE(oResult.IsOwned());
    EXPECT_EQ(oResult.As<int>(), 12);
    EXPECT_EQ(iReferred, 11);
}

TEST(oCVariant, MemberReadBackIntoTheVariantOwningItBecomesAnOwnedCopy)
{
    // Offset 0 shares the owned value's address; the name lies further in.
    ASSERT_EQ(oVariantShapeAttribute(oMemberTestIds::Radius)->GetOffset(), 0u);
    // These two offsets make the loop cover both situations: a member whose address equals that of
    // the whole value, and one further inside. Comparing addresses alone would mistake the radius
    // for the shape itself.
    ASSERT_NE(oVariantShapeAttribute(oMemberTestIds::Name)->GetOffset(), 0u);
    for (const std::uint32_t uMember : {oMemberTestIds::Radius, oMemberTestIds::Name, oMemberTestIds::Any})
    {
        oCVariant oOuter;
        oOwnShapeWithNestedVariant(oOuter, true);
        // The same variant supplies the object and receives the result, so the member must be
        // copied before the shape it is read from is released.
        oVariantShapeAttribute(uMember)->GetValue(oOuter.GetValue(), oOuter, -1, 0);
        ASSERT_TRUE(oOuter.IsOwned()) << uMember;
        // Reading Any leaves a variant held by a variant, which is why its text is reached through
        // two As calls.
        if (uMember == oMemberTestIds::Radius)
            EXPECT_EQ(oOuter.As<float>(), 4.0f);
        else if (uMember == oMemberTestIds::Name)
            EXPECT_EQ(oTestText(oOuter.As<oCMemberTestString>()), oTestText(oLongText("name")));
        else
            EXPECT_EQ(oTestText(oOuter.As<oCVariant>().As<oCMemberTestString>()), oTestText(oLongText("nested")));
    }
}

TEST(oCVariant, SetWithAPartOfTheOwnedValueCopiesItAndHandingItBackKeepsIt)
{
    oCVariant oOuter;
    oOwnShapeWithNestedVariant(oOuter, true);
    oCMemberTestShape& rShape = oOuter.As<oCMemberTestShape>();
    // The speed lies within the shape's own bytes, so the variant ends owning a copy even though
    // the call asks for a reference. The nested text in the earlier test lies outside those bytes
    // and stays a reference.
    oOuter.Set(&rShape.m_fSpeed, oGetValueMetaType<float>(), false);
    ASSERT_TRUE(oOuter.IsOwned());
    EXPECT_EQ(oOuter.As<float>(), 0.0f);

    // The owned value handed back as owned stays (no double release).
    void* pOwned = oOuter.GetValue();
    // Releasing the old value first would destroy the very value being handed over, so equal
    // pointers must be recognised.
    oOuter.Set(pOwned, oGetValueMetaType<float>(), true);
    EXPECT_EQ(oOuter.GetValue(), pOwned);
    EXPECT_TRUE(oOuter.IsOwned());
}

TEST(oCVariant, ValuePropertyReadsANestedVariantIntoItsOwner)
{
    oIMetaProperty* pValue = oCVariant::GetStaticMetaClass()->FindPropertyById(1810, false);
    oCVariant oOuter;
    // Builds two levels: the outer variant owns a variant, which owns the text. Reading Value into
    // the outer one removes a level and leaves it owning the text directly.
    oOuter.SetCopyOf(oCVariant());
    oOuter.As<oCVariant>().SetCopyOf(oLongText("inner"));
    pValue->GetValue(oOuter.GetValue(), oOuter, -1, 0);
    ASSERT_TRUE(oOuter.IsOwned());
    EXPECT_EQ(oTestText(oOuter.As<oCMemberTestString>()), oTestText(oLongText("inner")));
}

TEST(oCVariant, ConstrainedWriteOfAnEmptyVariantWritesNothing)
{
    oCTMetaAttribute<float> oRadius;
    oRadius.SetValueType(oGetValueMetaType<float>());
    // An attribute built by hand needs its value type and the member's offset before it can write
    // into a shape.
    oRadius.m_uOffset = oMETA_OFFSETOF(oCMemberTestShape, m_fRadius);
    oCMemberTestShape oShape;
    oShape.m_fRadius = 3.0f;
    oRadius.SetValueConstrained(&oShape, oCVariant(), -1, 0);
    EXPECT_EQ(oShape.m_fRadius, 3.0f);
    oRadius.AddConstraint(oMetaNew<oCTMinMetaConstraint<float>>(5.0f));
    // The stored 3 is below the new minimum of 5 but stays: a write without a value does not apply
    // the constraint to what is already there.
    oRadius.SetValueConstrained(&oShape, oCVariant(), -1, 0);
    EXPECT_EQ(oShape.m_fRadius, 3.0f);
    float fNew = 1.0f;
    // The minimum raises 1 to 5 on the way into the shape. The variant refers to fNew, so the
    // adjustment must not be made in the source, which still reads 1.
    oRadius.SetValueConstrained(&oShape, oCVariant(&fNew, oGetValueMetaType<float>()), -1, 0);
    EXPECT_EQ(oShape.m_fRadius, 5.0f);
    EXPECT_EQ(fNew, 1.0f);
}

TEST(oCVariant, SetCopyOfWithDynamicFlagCopiesTheRunTimeClass)
{
    oCMemberTestDerived oDerived;
    oDerived.m_iDerivedValue = 42;
    const oCMemberTestBase& rBase = oDerived;
    oCVariant oVariant;
    // The flag selects the run-time class, so the whole derived object is copied, including the
    // 42. Without it, the static type of the reference decides and only the base part is kept.
    oVariant.SetCopyOf(rBase, true);
    EXPECT_EQ(oVariant.GetType(), oCMemberTestDerived::GetStaticMetaClass());
    EXPECT_EQ(static_cast<oCMemberTestDerived*>(oVariant.GetValue())->m_iDerivedValue, 42);
    oVariant.SetCopyOf(rBase, false);
    EXPECT_EQ(oVariant.GetType(), oCMemberTestBase::GetStaticMetaClass());
}

TEST(oCVariant, IsReflectedWithItsValueProperty)
{
    oIMetaClass* pClass = oCVariant::GetStaticMetaClass();
    EXPECT_EQ(pClass->GetId(), 17615403u);
    EXPECT_EQ(oTestText(pClass->GetName()), "oCVariant");
    EXPECT_EQ(oTestText(pClass->GetLabel()), "Variant");
    oIMetaProperty* pValue = pClass->FindPropertyById(1810, false);
    ASSERT_NE(pValue, nullptr);
    EXPECT_EQ(oTestText(pValue->GetName()), "Value");
    // The property has no fixed value type, since a variant can hold values of different types.
    // Callers must expect null here.
    EXPECT_EQ(pValue->GetValueType(), nullptr);
    EXPECT_TRUE(pValue->IsWritable());
    EXPECT_EQ(pClass->GetSizeAlign()->m_uSize, sizeof(oCVariant));
}

TEST(oCVariant, ValuePropertyReadsAnOwnedCopyOfAReferencedValue)
{
    oIMetaProperty* pValue = oCVariant::GetStaticMetaClass()->FindPropertyById(1810, false);
    int iHeld = 7;
    oCVariant oObject;
    oObject.SetRefTo(iHeld);
    oCVariant oOut;
    // The output already owns a string, which the read has to release before it holds an int.
    oOut.SetCopyOf(oCMemberTestString("released first"));
    pValue->GetValue(&oObject, oOut, -1, 0);
    ASSERT_TRUE(oOut.IsOwned());
    EXPECT_EQ(oOut.GetType(), oGetValueMetaType<int>());
    // Writing to the result is the proof of a copy: through a reference, iHeld would become 8 as
    // well.
    oOut.As<int>() = 8;
    EXPECT_EQ(iHeld, 7);
}

TEST(oCVariant, ValuePropertyWritesAnOwnedCopyOrEmpties)
{
    oIMetaProperty* pValue = oCVariant::GetStaticMetaClass()->FindPropertyById(1810, false);
    float fSource = 1.5f;
    const oCVariant oIn(&fSource, oGetValueMetaType<float>());
    oCVariant oObject;
    // The input only refers to fSource, yet the written object must own its value, so it does not
    // depend on the life of fSource.
    pValue->SetValue(&oObject, oIn, -1, 0);
    ASSERT_TRUE(oObject.IsOwned());
    EXPECT_EQ(oObject.As<float>(), 1.5f);
    EXPECT_NE(oObject.GetValue(), &fSource);
    // An empty input empties the object here, while the constrained attribute write above leaves
    // its member unchanged.
    pValue->SetValue(&oObject, oCVariant(), -1, 0);
    EXPECT_TRUE(oObject.IsEmpty());
}

TEST(oCTypedPtr, IsReflectedAsTheTypedPointerClass)
{
    oIMetaClass* pClass = oCTypedPtr::GetStaticMetaClass();
    EXPECT_EQ(pClass->GetId(), 17u);
    EXPECT_EQ(oTestText(pClass->GetName()), "oCTypedPtr");
    EXPECT_EQ(oTestText(pClass->GetLabel()), "Typed pointer");
    EXPECT_TRUE(pClass->HasFlag(oEMetaItemFlag::ScriptExposed));
    int iObject = 0;
    const oCTypedPtr oPointer(&iObject, pClass);
    // The question is about the pointer object itself, so the answer is the typed pointer class
    // whatever iObject is.
    EXPECT_EQ(pClass->GetDynamicType(&oPointer), pClass);

    oCVariant oVariant;
    oVariant.SetCopyOf(oPointer);
    EXPECT_EQ(oVariant.As<oCTypedPtr>(), oPointer);
}
