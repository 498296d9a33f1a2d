/*
 * Checks the meta classes generated for vectors and buffers of several element types, and the
 * access and property that reach their elements. A vector class derives from the buffer class of
 * the same element, which derives from one common collection base. Type keys tell the instances
 * apart, since the class id is shared between element types. The element tests wrap a local
 * collection in a variant, fetch the access through the class's default aspect, and compare
 * addresses to prove that elements are referred to in place.
 */
#include "AccessTestClasses.h"
#include "TestMetaMembers.h"

#include "Common/Reflection/oCTStringMetaClass.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oIBufferObjectMetaProperty.h"
#include "Common/Reflection/oICollectionBase.h"

#include <gtest/gtest.h>

namespace
{
using oCFloatVectorClass = oCTVectorMetaClass<oCTVector<float>>;
using oCFloatBufferClass = oCTBufferMetaClass<oCTBuffer<float>>;
using oCStringVectorClass = oCTVectorMetaClass<oCTVector<oCMemberTestString>>;
using oCStringBufferClass = oCTBufferMetaClass<oCTBuffer<oCMemberTestString>>;
using oCPointerVectorClass = oCTVectorMetaClass<oCTVector<oCTestRoot*>>;
using oCPointerBufferClass = oCTBufferMetaClass<oCTBuffer<oCTestRoot*>>;

// Copies just the first m_u8Count words of the key, so that keys compare as plain vectors and a
// failure prints their words.
std::vector<std::uint32_t> oKeyOf(oIMetaType* a_pType)
{
    oSMetaTypeKey oKey;
    a_pType->PushTypeKey(oKey);
    return std::vector<std::uint32_t>(oKey.m_uIds, oKey.m_uIds + oKey.m_u8Count);
}

// Finds the access by way of the class's default aspect, so a collection class must have that
// aspect before its access can be found.
oICollectionAccess* oAccessOf(oIMetaClass* a_pClass)
{
    oIMetaAdapter* pAdapter =
        a_pClass->FindAdapter(oICollectionAccess::GetStaticMetaClass(), a_pClass->GetDefaultAspect(), true);
    return oGetAdapterAccess<oICollectionAccess>(pAdapter);
}

// The sum depends on all three arguments, so a hook call that drops one is noticed: 1 + 2 + 3
// gives 6, while losing the last gives 3.
std::uintptr_t oSum(std::uintptr_t a_uA, std::uintptr_t a_uB, std::uintptr_t a_uC)
{
    return a_uA + a_uB + a_uC;
}
} // namespace

TEST(oCTVectorMetaClass, KeysCarryTheVectorWordAndTheElementsWords)
{
    // A vector's key starts with its class id and the word 8456, and a buffer's with its class id
    // alone. The element's own words follow: one for float, two for a pointer, whose second word
    // is the class id of the class pointed to.
    EXPECT_EQ(oKeyOf(oCFloatVectorClass::GetStaticMetaClass()), (std::vector<std::uint32_t>{17615500, 8456, 15}));
    EXPECT_EQ(oKeyOf(oCFloatBufferClass::GetStaticMetaClass()), (std::vector<std::uint32_t>{17615495, 15}));
    EXPECT_EQ(oKeyOf(oCPointerBufferClass::GetStaticMetaClass()),
              (std::vector<std::uint32_t>{17615495, 8185867, oTestClassIds::Root}));
    EXPECT_EQ(oKeyOf(oCPointerVectorClass::GetStaticMetaClass()),
              (std::vector<std::uint32_t>{17615500, 8456, 8185867, oTestClassIds::Root}));
    // The key pushed without a class object must match the one the class was registered under, or
    // the lookup would miss it.
    oSMetaTypeKey oKey;
    oCFloatVectorClass::PushStaticTypeKey(oKey);
    EXPECT_EQ(oFindMetaClassByKey(oKey), oCFloatVectorClass::GetStaticMetaClass());
}

TEST(oCTVectorMetaClass, AllVectorsShareOneClassIdAndAreToldApartByKey)
{
    EXPECT_EQ(oCFloatVectorClass::GetStaticMetaClass()->GetId(), 17615500u);
    EXPECT_EQ(oCStringVectorClass::GetStaticMetaClass()->GetId(), 17615500u);
    // The id alone cannot select a vector class, because the float and the string vector both
    // answer 17615500. Code that needs the exact class has to compare keys or class pointers.
    EXPECT_NE(oCFloatVectorClass::GetStaticMetaClass(), oCStringVectorClass::GetStaticMetaClass());
    EXPECT_EQ(oTMetaClassOf<oCTVector<float>>::Get(), oCFloatVectorClass::GetStaticMetaClass());
    // A reflected field of vector type must resolve to the very same class object, as types are
    // compared by address.
    EXPECT_EQ(oCAccessTestHost::GetStaticMetaClass()->FindFieldById(oAccessTestIds::Numbers, false)->GetValueType(),
              oCFloatVectorClass::GetStaticMetaClass());
}

TEST(oCTVectorMetaClass, ClassTreeRunsFromVectorToBufferToCollectionBase)
{
    oIMetaClass* pBase = oGetCollectionBaseMetaClass();
    EXPECT_EQ(oTestText(pBase->GetName()), "oICollectionBase");
    EXPECT_EQ(oTestText(pBase->GetLabel()), "Collection");
    EXPECT_EQ(pBase->GetId(), 17615494u);
    EXPECT_EQ(pBase->GetBase(), nullptr);
    EXPECT_EQ(oCFloatVectorClass::GetStaticMetaClass()->GetBase(), oCFloatBufferClass::GetStaticMetaClass());
    EXPECT_EQ(oCFloatBufferClass::GetStaticMetaClass()->GetBase(), pBase);
    EXPECT_TRUE(oCStringVectorClass::GetStaticMetaClass()->IsKindOf(pBase));
    // The buffer class has no aspects of its own, and the vector answers the default aspect of the
    // collection base. The adapter lookup in oAccessOf starts from that shared aspect.
    EXPECT_EQ(oCFloatVectorClass::GetStaticMetaClass()->GetDefaultAspect(), pBase->GetDefaultAspect());
    EXPECT_EQ(oCFloatBufferClass::GetStaticMetaClass()->GetAspects().Count(), 0u);
}

TEST(oCTVectorMetaClass, NamesAreGeneratedFromTheElement)
{
    EXPECT_EQ(oTestText(oCFloatVectorClass::GetStaticMetaClass()->GetName()), "oCTVector<oFloat>");
    EXPECT_EQ(oTestText(oCFloatBufferClass::GetStaticMetaClass()->GetName()), "oCTBuffer<oFloat>");
    EXPECT_EQ(oTestText(oCFloatVectorClass::GetStaticMetaClass()->GetLabel()), "Vector of oFloat");
    // The name marks a pointer element with a star, whereas the label spells it out as "Pointer
    // to".
    EXPECT_EQ(oTestText(oCPointerVectorClass::GetStaticMetaClass()->GetName()), "oCTVector<oCTestRoot*>");
    EXPECT_EQ(oTestText(oCPointerBufferClass::GetStaticMetaClass()->GetLabel()), "Buffer of Pointer to oCTestRoot");
}

TEST(oCTVectorMetaClass, NamesAreBuiltOnceAndAgainAfterClearing)
{
    oIMetaClass* pVector = oCPointerVectorClass::GetStaticMetaClass();
    const char* pBefore = pVector->GetNameText();
    pVector->BuildNames();
    // Compares addresses, not characters: a second build must leave the stored text where it is,
    // so pointers handed out earlier stay valid.
    EXPECT_EQ(pVector->GetNameText(), pBefore);
    // Clearing leaves the name empty until the next build, which has to generate it from the
    // element again.
    pVector->ClearNames();
    EXPECT_TRUE(pVector->GetName().IsEmpty());
    pVector->BuildNames();
    EXPECT_EQ(oTestText(pVector->GetName()), "oCTVector<oCTestRoot*>");
}

TEST(oCTVectorMetaClass, ElementClassCreatedAfterItsCollectionsIsNamedAfterStartUp)
{
    using oCLateBuffer = oCTBufferMetaClass<oCTBuffer<oCAccessTestLateElement>>;
    using oCLateVector = oCTVectorMetaClass<oCTVector<oCAccessTestLateElement>>;
    // The buffer must hold the element's own class object, and both generated names must contain
    // its name. A name built while the element was still unnamed would lack that part.
    EXPECT_EQ(static_cast<oIBufferMetaClass*>(oCLateBuffer::GetStaticMetaClass())->GetElementMetaType(),
              oCAccessTestLateElement::GetStaticMetaClass());
    EXPECT_EQ(oTestText(oCLateBuffer::GetStaticMetaClass()->GetName()), "oCTBuffer<oCAccessTestLateElement>");
    EXPECT_EQ(oTestText(oCLateVector::GetStaticMetaClass()->GetName()), "oCTVector<oCAccessTestLateElement>");
}

TEST(oCTVectorMetaClass, VectorQueuedBeforeItsBufferMakesOnlyOneBuffer)
{
    std::uint32_t uBuffers = 0;
    oSMetaTypeKey oKey;
    // The walk compares whole keys, since the class id is the same for other buffers. A second
    // class made for the same element would raise the count to 2.
    oCTBufferMetaClass<oCTBuffer<oSTestValue>>::PushStaticTypeKey(oKey);
    for (oIMetaClass* pClass : *oGetMetaClassRegistry())
    {
        oSMetaTypeKey oClassKey;
        pClass->PushTypeKey(oClassKey);
        uBuffers += oClassKey == oKey ? 1 : 0;
    }
    EXPECT_EQ(uBuffers, 1u);
    // The vector's base has to be that single registered buffer and not a private duplicate.
    EXPECT_EQ(oCTVectorMetaClass<oCTVector<oSTestValue>>::GetStaticMetaClass()->GetBase(),
              oFindMetaClassByKey(oKey));
}

TEST(oCTVectorMetaClass, VectorValuesAreCopiedElementWiseAndDestroyed)
{
    oIMetaClass* pClass = oCStringVectorClass::GetStaticMetaClass();
    EXPECT_EQ(pClass->GetSizeAlign()->m_uSize, sizeof(oCTVector<oCMemberTestString>));
    oCTVector<oCMemberTestString> vSource;
    vSource.Add(oCMemberTestString("first owned text that is long enough"));
    vSource.Add(oCMemberTestString("second"));
    // Storage comes first and the value is then constructed in it, so the pointer must not be used
    // as a vector before CopyConstruct has run. oDeleteMetaValue later ends the value and its
    // storage together.
    void* pCopy = pClass->Allocate();
    pClass->CopyConstruct(pCopy, &vSource);
    auto& rCopy = *static_cast<oCTVector<oCMemberTestString>*>(pCopy);
    ASSERT_EQ(rCopy.Count(), 2u);
    // Different element arrays prove a deep copy. With a shared array, deleting the copy would
    // leave vSource with destroyed strings.
    EXPECT_NE(rCopy.Data(), vSource.Data());
    EXPECT_EQ(oTestText(rCopy[0]), "first owned text that is long enough");
    oDeleteMetaValue(pClass, pCopy);

    // Null destination: nothing; an empty vector destroys without freeing.
    pClass->CopyConstruct(nullptr, &vSource);
    void* pEmpty = pClass->CreateInstance();
    EXPECT_EQ(static_cast<oCTVector<oCMemberTestString>*>(pEmpty)->Capacity(), 0u);
    oDeleteMetaValue(pClass, pEmpty);
}

TEST(oCTVectorMetaClass, VectorFindsItsOwnAccessAndBufferTheBufferAccess)
{
    oICollectionAccess* pVectorAccess = oAccessOf(oCFloatVectorClass::GetStaticMetaClass());
    oICollectionAccess* pBufferAccess = oAccessOf(oCFloatBufferClass::GetStaticMetaClass());
    ASSERT_NE(pVectorAccess, nullptr);
    ASSERT_NE(pBufferAccess, nullptr);
    EXPECT_NE(pVectorAccess, pBufferAccess);
    // Both accesses report the same interface class and id, so only the C++ type shows which of
    // the two was found.
    EXPECT_NE(dynamic_cast<oIVectorCollectionAccess*>(pVectorAccess), nullptr);
    EXPECT_NE(dynamic_cast<oIBufferCollectionAccess*>(pBufferAccess), nullptr);
    EXPECT_EQ(pVectorAccess->GetMetaClass(), oICollectionAccess::GetStaticMetaClass());
    EXPECT_EQ(pVectorAccess->GetClassId(), 60450u);
    // The vector class registers one adapter itself, which is why it does not end up with the
    // buffer's access.
    EXPECT_EQ(oCFloatVectorClass::GetStaticMetaClass()->GetAdapters().GetCount(), 1u);
    EXPECT_EQ(oTestText(oCFloatVectorClass::GetStaticMetaClass()->GetAdapters().GetFirst()->GetName()),
              "<unnamed meta adapter>");
}

TEST(oICollectionAccess, CountsAndReferencesElementsInPlace)
{
    oCTVector<float> vValues;
    // The variant refers to vValues and does not copy it, so elements added afterwards are
    // counted: first 0, then 3.
    oCVariant oCollection(&vValues, oCFloatVectorClass::GetStaticMetaClass());
    oICollectionAccess* pAccess = oAccessOf(oCFloatVectorClass::GetStaticMetaClass());
    EXPECT_EQ(pAccess->GetCount(oCollection), 0u);
    vValues.Add(1.0f);
    vValues.Add(2.0f);
    vValues.Add(3.0f);
    EXPECT_EQ(pAccess->GetCount(oCollection), 3u);
    EXPECT_EQ(pAccess->GetElementMetaType(), oTMetaClassOf<float>::Get());

    oCVariant oElement;
    // The variant starts out owning a float. GetElement has to replace that with a reference, so
    // IsOwned turns false.
    oElement.SetCopyOf(7.0f);
    EXPECT_EQ(pAccess->GetElement(oCollection, 2, oElement), oTMetaClassOf<float>::Get());
    EXPECT_FALSE(oElement.IsOwned());
    // Element 2 of a float array lies 2 * 4 = 8 bytes after the first.
    EXPECT_EQ(oElement.GetValue(), reinterpret_cast<char*>(vValues.Data()) + 8);
    oElement.As<float>() = 30.0f;
    EXPECT_EQ(vValues[2], 30.0f);
    // Releasing a reference only lets go of the address; the vector keeps its three elements.
    oElement.Release();
    EXPECT_EQ(vValues.Count(), 3u);
}

TEST(oICollectionAccess, PointerElementsStepByThePointerSizeAndUseThePointerType)
{
    oCTestRoot oA, oB;
    oCTVector<oCTestRoot*> vPointers;
    vPointers.Add(&oA);
    vPointers.Add(&oB);
    oICollectionAccess* pAccess = oAccessOf(oCPointerVectorClass::GetStaticMetaClass());
    EXPECT_EQ(pAccess->GetElementMetaType(), oGetStaticPointerMetaType<oCTestRoot>());
    oCVariant oElement;
    // Index 1 must step over one pointer, not over one oCTestRoot. The result refers to the slot
    // in the vector, so As reads the stored pointer from it.
    pAccess->GetElement(oCVariant(&vPointers, oCPointerVectorClass::GetStaticMetaClass()), 1, oElement);
    EXPECT_EQ(oElement.As<oCTestRoot*>(), &oB);
}

TEST(oICollectionAccess, DefaultItemLabelAndHooks)
{
    oICollectionAccess* pAccess = oAccessOf(oCFloatBufferClass::GetStaticMetaClass());
    const oCVariant oNone;
    oCTString<char> sLabel("previous text");
    // The label replaces the previous text, unlike a formatter that appends. Both labels have two
    // spaces before the number, so the number is not padded to a width.
    pAccess->GetItemLabel(oNone, 3, sLabel);
    EXPECT_EQ(oTestText(sLabel), "Item  3");
    pAccess->GetItemLabel(oNone, 12, sLabel);
    EXPECT_EQ(oTestText(sLabel), "Item  12");
    // A hook that was never set answers 0 instead of being called.
    EXPECT_EQ(pAccess->CallFirstHook(1, 2, 3), 0u);
    EXPECT_EQ(pAccess->CallSecondHook(1, 2, 3), 0u);

    oCTVectorCollectionAccess<oCTVector<float>> oStandalone;
    // Only the first hook is set, so the second must still answer 0: the two do not fall back on
    // each other.
    oStandalone.m_pfnFirstHook = &oSum;
    EXPECT_EQ(oStandalone.CallFirstHook(1, 2, 3), 6u);
    EXPECT_EQ(oStandalone.CallSecondHook(1, 2, 3), 0u);
}

TEST(oIBufferObjectMetaProperty, EveryBufferCarriesOneObjectsPropertyAndVectorsNone)
{
    std::uint32_t uBuffers = 0;
    for (oIMetaClass* pClass : *oGetMetaClassRegistry())
    {
        if (pClass->GetId() == oIVectorMetaClass::ClassId)
        {
            // Vector classes list no property themselves; they reach the elements through the
            // property of their buffer class.
            EXPECT_EQ(pClass->GetProperties().Count(), 0u);
        }
        if (pClass->GetId() != oIBufferMetaClass::ClassId)
            continue;
        ++uBuffers;
        ASSERT_EQ(pClass->GetProperties().Count(), 1u);
        oIMetaProperty* pProperty = pClass->GetProperties()[0];
        EXPECT_EQ(pProperty->GetId(), 14683u);
        EXPECT_EQ(oTestText(pProperty->GetName()), "Objects");
        EXPECT_EQ(pProperty, static_cast<oIBufferMetaClass*>(pClass)->GetElementProperty());
        EXPECT_EQ(pProperty->GetValueType(), static_cast<oIBufferMetaClass*>(pClass)->GetElementMetaType());
    }
    // This file uses six element types: float, the test string, a pointer to oCTestRoot, the late
    // element, oSTestValue and the engine string. Other registered classes may add more, hence a
    // lower bound.
    EXPECT_GE(uBuffers, 6u);
}

TEST(oIBufferObjectMetaProperty, VectorAndBufferAccessAnswerTheSameProperty)
{
    oCTVector<float> vValues;
    oIMetaProperty* pFromVector =
        oAccessOf(oCFloatVectorClass::GetStaticMetaClass())
            ->GetElementProperty(oCVariant(&vValues, oCFloatVectorClass::GetStaticMetaClass()));
    // The address of the same vector is now presented as a buffer. The property belongs to the
    // buffer class, so both routes must end at one object.
    oIMetaProperty* pFromBuffer =
        oAccessOf(oCFloatBufferClass::GetStaticMetaClass())
            ->GetElementProperty(oCVariant(&vValues, oCFloatBufferClass::GetStaticMetaClass()));
    EXPECT_NE(pFromVector, nullptr);
    EXPECT_EQ(pFromVector, pFromBuffer);
}

TEST(oIBufferObjectMetaProperty, ReadsElementsInRangeAndLeavesTheVariantOtherwise)
{
    oCTVector<float> vValues;
    vValues.Add(1.0f);
    vValues.Add(2.0f);
    vValues.Add(3.0f);
    oIMetaProperty* pObjects = static_cast<oIBufferMetaClass*>(oCFloatBufferClass::GetStaticMetaClass())->GetElementProperty();
    EXPECT_TRUE(pObjects->IsArray());
    EXPECT_EQ(pObjects->GetArraySize(&vValues), 3);
    oCVariant oOut;
    // Index 2 is the last valid one of three, and the variant now refers to that element.
    pObjects->GetValue(&vValues, oOut, 2, 0);
    EXPECT_EQ(oOut.GetValue(), &vValues[2]);
    // One past the end, negative, and far outside: each must leave the variant as the valid read
    // left it, so a caller cannot detect a failed read by testing for an empty variant.
    for (std::int32_t iIndex : {3, -1, 100})
    {
        pObjects->GetValue(&vValues, oOut, iIndex, 0);
        EXPECT_EQ(oOut.GetValue(), &vValues[2]);
    }
}

TEST(oIBufferObjectMetaProperty, WritesRebuildOneElementAndIgnoreIndicesOutOfRange)
{
    oCTVector<oCMemberTestString> vNames;
    vNames.Add(oCMemberTestString("zero"));
    vNames.Add(oCMemberTestString("one"));
    vNames.Add(oCMemberTestString("two"));
    oIMetaProperty* pObjects =
        static_cast<oIBufferMetaClass*>(oCStringBufferClass::GetStaticMetaClass())->GetElementProperty();
    oCMemberTestString sNew("a replacement text longer than fifteen characters");
    // The neighbours are checked as well, because a wrong element size would put the text into
    // another slot.
    pObjects->SetValue(&vNames, oCVariant(&sNew, oCMemberTestString::GetStaticMetaClass()), 1, 0);
    EXPECT_EQ(oTestText(vNames[0]), "zero");
    EXPECT_EQ(oTestText(vNames[1]), "a replacement text longer than fifteen characters");
    EXPECT_EQ(oTestText(vNames[2]), "two");
    // Index 3 equals the count, so the write must be dropped and must not append a fourth element.
    pObjects->SetValue(&vNames, oCVariant(&sNew, oCMemberTestString::GetStaticMetaClass()), 3, 0);
    EXPECT_EQ(vNames.Count(), 3u);
    // Writing an element onto itself keeps it.
    pObjects->SetValue(&vNames, oCVariant(&vNames[2], oCMemberTestString::GetStaticMetaClass()), 2, 0);
    // Destroying the element before copying from the source would lose the text here, as both are
    // the same object.
    EXPECT_EQ(oTestText(vNames[2]), "two");
}

TEST(oCTVectorMetaClass, EngineStringVectorIsKeyedAndNamedAfterTheStringClass)
{
    oIMetaClass* pVector = oTMetaClassOf<oCTVector<oCTString<char>>>::Get();
    // The string class adds a single word to the key, its class id, although its name shows a
    // character type as parameter.
    EXPECT_EQ(oKeyOf(pVector), (std::vector<std::uint32_t>{17615500, 8456, 17615498}));
    EXPECT_EQ(oTestText(pVector->GetName()), "oCTVector<oCTString<oCharA>>");
    oCTVector<oCTString<char>> vTexts;
    vTexts.Add(oCTString<char>("a"));
    vTexts.Add(oCTString<char>("b"));
    oCVariant oElement;
    oAccessOf(pVector)->GetElement(oCVariant(&vTexts, pVector), 1, oElement);
    // The address check covers the step for a class element, and the type check shows that the
    // variant carries the string's class and not the vector's.
    EXPECT_EQ(oElement.GetValue(), &vTexts[1]);
    EXPECT_EQ(oElement.GetType(), oTMetaClassOf<oCTString<char>>::Get());
}
