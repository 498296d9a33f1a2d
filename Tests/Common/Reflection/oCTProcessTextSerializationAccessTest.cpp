/*
 * Checks how single values are written and read as text through the access object found on their
 * type's meta class. A value is wrapped in a variant and a subject, the access chooses the
 * serializer operation for the type, and a tape serializer logs the call and can play the values
 * back. Process serves both directions, and the state of the tape decides which one applies. The
 * adapters that lead to the accesses are registered at start-up, before the tests look them up.
 */
#include "Kernel/Math/oCColor.h"
#include "Kernel/oCTapeSerializer.h"
#include "Kernel/Math/oCVec3.h"
#include "Common/Reflection/oCMetaFieldsTextSerializationAccess.h"
#include "Common/Reflection/oCSubject.h"
#include "Common/Reflection/oCTProcessTextSerializationAccess.h"
#include "Common/Reflection/oIMetaAspect.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oNativeAccessHooks.h"
#include "Common/Reflection/oTMetaTypeOf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Goes from the class to its adapter for the text serialization interface and from there to the
// access. Gives null if the class has no such adapter, as for double. The cast relies on the
// adapter having been looked up for exactly this interface.
template<class T>
oITextSerializationAccess* oAccessOf()
{
    oIMetaClass* pClass = oTMetaClassOf<T>::Get();
    oIMetaAdapter* pAdapter =
        pClass->FindAdapter(oITextSerializationAccess::GetStaticMetaClass(), pClass->GetDefaultAspect(), true);
    return pAdapter ? static_cast<oITextSerializationAccess*>(pAdapter->GetAccess()) : nullptr;
}

// Writes a_Value through its type's access under "Name" and answers the
// call logged.
template<class T>
std::string oWriteLog(T a_Value)
{
    oCTapeSerializer oTape;
    // The variant refers to the parameter, which outlives the subject and the call below.
    oCSubject oSubject(oCVariant(&a_Value, oTMetaClassOf<T>::Get()), nullptr, 0);
    oITextSerializationAccess* pAccess = oAccessOf<T>();
    // Exactly one logged call is required. Any other outcome gives a text that no expected entry
    // equals, so the comparison in the test fails visibly.
    if (!pAccess || !pAccess->Process(oTape, oSubject, "Name") || oTape.m_vLog.size() != 1)
        return "<failed>";
    return oTape.m_vLog[0];
}

// Writes a_Value, reads it back into a default value and answers it.
template<class T>
T oRoundTrip(T a_Value)
{
    oCTapeSerializer oTape;
    oCSubject oSource(oCVariant(&a_Value, oTMetaClassOf<T>::Get()), nullptr, 0);
    EXPECT_TRUE(oAccessOf<T>()->Process(oTape, oSource, "Name"));
    // Has to follow the write, since a tape without recorded values makes the read fail.
    oTape.StartReading();
    // Starts as zero or empty, so a read that stores nothing shows up for the other values tested.
    T oRead{};
    oCSubject oTarget(oCVariant(&oRead, oTMetaClassOf<T>::Get()), nullptr, 0);
    EXPECT_TRUE(oAccessOf<T>()->Process(oTape, oTarget, ""));
    return oRead;
}
} // namespace

TEST(oCTProcessTextSerializationAccess, EachNativeTypeUsesTheSerializerOperationOfItsType)
{
    EXPECT_EQ(oWriteLog(true), "b:Name");
    EXPECT_EQ(oWriteLog(-3), "i:Name");
    EXPECT_EQ(oWriteLog(3u), "u:Name");
    EXPECT_EQ(oWriteLog(-3ll), "I:Name");
    EXPECT_EQ(oWriteLog(3ull), "U:Name");
    EXPECT_EQ(oWriteLog(0.5f), "f:Name");
    EXPECT_EQ(oWriteLog(oCTString<char>("text")), "s:Name");
}

TEST(oCTProcessTextSerializationAccess, WideStringUsesTheWideStringOperation)
{
    EXPECT_EQ(oWriteLog(oCTString<char16_t>(u"wide")), "w:Name");
}

TEST(oCTProcessTextSerializationAccess, ReadingStoresTheValueThroughTheSameOperation)
{
    EXPECT_EQ(oRoundTrip(true), true);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int. A
    // negated literal would have a wider type and select another instantiation of the template.
    EXPECT_EQ(oRoundTrip(-2147483647 - 1), -2147483647 - 1);
    EXPECT_EQ(oRoundTrip(0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(oRoundTrip(-0x7FFFFFFFFFFFFFFFll), -0x7FFFFFFFFFFFFFFFll);
    // Uses all 64 bits, so passing through a narrower or signed operation along the way would risk
    // changing it.
    EXPECT_EQ(oRoundTrip(0xFFFFFFFFFFFFFFFFull), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(oRoundTrip(-0.375f), -0.375f);
    EXPECT_EQ(oRoundTrip(oCTString<char>("narrow")), oCTString<char>("narrow"));
    EXPECT_EQ(oRoundTrip(oCTString<char16_t>(u"\u00e9t\u00e9")), oCTString<char16_t>(u"\u00e9t\u00e9"));
}

TEST(oCTProcessTextSerializationAccess, AnswersTheSerializerFailure)
{
    int iValue = 4;
    oCTapeSerializer oTape;
    // Makes the very first serializer call fail, as the calls are counted from 0.
    oTape.m_iFailAtCall = 0;
    oCSubject oSubject(oCVariant(&iValue, oTMetaClassOf<int>::Get()), nullptr, 0);
    EXPECT_FALSE(oAccessOf<int>()->Process(oTape, oSubject, "Name"));

    oCTapeSerializer oEmptyTape;
    // Reading with nothing recorded must fail too, and the target must keep its 4.
    oEmptyTape.StartReading();
    EXPECT_FALSE(oAccessOf<int>()->Process(oEmptyTape, oSubject, ""));
    EXPECT_EQ(iValue, 4);
}

TEST(oCTProcessTextSerializationAccess, SubjectWithoutValueFailsWithoutCallingTheSerializer)
{
    oCTapeSerializer oTape;
    oCSubject oEmpty;
    // The missing value has to be noticed before the serializer is used, otherwise the log would
    // hold an entry.
    EXPECT_FALSE(oAccessOf<float>()->Process(oTape, oEmpty, "Name"));
    EXPECT_TRUE(oTape.m_vLog.empty());
}

TEST(oCTProcessTextSerializationAccess, AccessReportsTheInterfaceMetaClass)
{
    oCTProcessTextSerializationAccess<float> oAccess;
    EXPECT_EQ(oAccess.GetMetaClass(), oITextSerializationAccess::GetStaticMetaClass());
    // The access answers with the identifier of the interface and not one of its own, so accesses
    // for different types report the same number.
    EXPECT_EQ(oAccess.GetClassId(), 1856087u);
    EXPECT_EQ(oITextSerializationAccess::GetStaticMetaClass()->GetId(), 1856087u);
}

TEST(oCTProcessTextSerializationAccess, StartUpRegistersOneAdapterPerNativeTypeColourAndVector)
{
    oIMetaClass* apClasses[] = {oTMetaClassOf<bool>::Get(),
                                oTMetaClassOf<int>::Get(),
                                oTMetaClassOf<unsigned int>::Get(),
                                oTMetaClassOf<long long>::Get(),
                                oTMetaClassOf<unsigned long long>::Get(),
                                oTMetaClassOf<float>::Get(),
                                oTMetaClassOf<oCTString<char>>::Get(),
                                oTMetaClassOf<oCTString<char16_t>>::Get(),
                                oTMetaClassOf<oCColor>::Get(),
                                oTMetaClassOf<oCVec3>::Get()};
    for (oIMetaClass* pClass : apClasses)
    {
        oIMetaAdapter* pAdapter =
            pClass->FindAdapter(oITextSerializationAccess::GetStaticMetaClass(), pClass->GetDefaultAspect(), false);
        ASSERT_NE(pAdapter, nullptr) << pClass->GetNameText();
        EXPECT_EQ(pAdapter->m_pAspect, pClass->GetDefaultAspect());
        EXPECT_EQ(pAdapter->GetName(), oCTString<char>("<unnamed meta adapter>"));
        EXPECT_GE(pAdapter->GetId(), 0x80000000u); // automatic identifier
        EXPECT_NE(pAdapter->GetAccess(), nullptr);
    }
    // Colour and vector use a different access class from the native types. The cast gives null
    // for any other class and also for a missing access, so this covers both cases.
    EXPECT_NE(dynamic_cast<oCMetaFieldsTextSerializationAccess*>(oAccessOf<oCColor>()), nullptr);
    EXPECT_NE(dynamic_cast<oCMetaFieldsTextSerializationAccess*>(oAccessOf<oCVec3>()), nullptr);
    EXPECT_EQ(oAccessOf<double>(), nullptr);
}

TEST(oCTProcessTextSerializationAccess, StoppingTheHookAddsAndRemovesNothing)
{
    oIMetaClass* pClass = oTMetaClassOf<float>::Get();
    const std::uint32_t uBefore = pClass->GetAdapters().GetCount();
    // With false the hooks stop instead of starting. They must leave the adapter list alone, as
    // other tests in the same process still look these adapters up.
    oMetaHookTextSerializationAccess(false);
    oMetaHookStringFormatAccess(false);
    EXPECT_EQ(pClass->GetAdapters().GetCount(), uBefore);
}
