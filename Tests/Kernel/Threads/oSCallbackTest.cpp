/*
 * Checks the callback pair of object and function, the holders that carry such a pair or a plain
 * function with user data, and the deferred call that stores a function, a target and argument
 * words until Run. RecordCall serves as the probe: it writes what it received into the object it
 * was called on, so a test sees which object and which words arrived.
 */
#include "Kernel/Threads/oSCallback.h"
#include "Kernel/Threads/oSDeferredCall.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
struct oSCounter
{
    intptr_t Add(intptr_t a_iAmount) { return m_iTotal += a_iAmount; }
    // Returns nothing, so Invoke answers 0 for it and only the total shows that it ran.
    void AddReferenced(const intptr_t& a_rAmount) { m_iTotal += a_rAmount; }
    intptr_t m_iTotal = 0;
};

intptr_t Twice(void* a_pArgument)
{
    return reinterpret_cast<intptr_t>(a_pArgument) * 2;
}

// A bound holder: a first word, then the callback pair.
struct oSBoundHolder
{
    // The virtual destructor gives the holder a table pointer ahead of its fields, which is the
    // first word.
    virtual ~oSBoundHolder() = default;
    oSCallback m_oCallback;
};

struct oSPlainHolder
{
    virtual ~oSPlainHolder() = default;
    void* m_pUserData = nullptr;
    oFnUserCallback m_pfnFunction = nullptr;
};

struct oSSeen
{
    void* m_pObject = nullptr;
    uint32_t m_auWords[3] = {};
    int m_iCalls = 0;
};

intptr_t RecordCall(void* a_pObject, void* a_pArgument)
{
    oSSeen* pSeen = static_cast<oSSeen*>(a_pObject);
    pSeen->m_pObject = a_pObject;
    // Copies three words (12 bytes), so the argument must point at no fewer; a null argument would
    // crash here.
    std::memcpy(pSeen->m_auWords, a_pArgument, sizeof(pSeen->m_auWords));
    return ++pSeen->m_iCalls;
}
} // namespace

TEST(oSCallback, SetAddsOffsetToObject)
{
    char acObject[16];
    oSCallback oEntry;
    // The offset counts bytes: 8 makes the stored object acObject + 8.
    oEntry.Set(acObject, &RecordCall, 8);
    EXPECT_EQ(oEntry.m_pObject, acObject + 8);
    EXPECT_EQ(oEntry.m_pfnFunction, &RecordCall);
    EXPECT_TRUE(oEntry.IsSet());
    EXPECT_FALSE(oSCallback().IsSet());
}

TEST(oSCallback, BoundMemberFunctionRunsOnItsObject)
{
    oSCounter oCounter;
    oSCallback oEntry = oSCallback::Bind<&oSCounter::Add>(&oCounter);
    EXPECT_EQ(oEntry.Invoke(reinterpret_cast<void*>(intptr_t(5))), 5);
    EXPECT_EQ(oEntry.Invoke(reinterpret_cast<void*>(intptr_t(2))), 7);
    EXPECT_EQ(oCounter.m_iTotal, 7);
}

TEST(oSCallback, MemberTakingAReferenceGetsTheObjectTheArgumentPointsAt)
{
    oSCounter oCounter;
    oSCallback oEntry = oSCallback::Bind<&oSCounter::AddReferenced>(&oCounter);
    intptr_t iAmount = 9;
    EXPECT_EQ(oEntry.Invoke(&iAmount), 0);
    EXPECT_EQ(oCounter.m_iTotal, 9);
}

TEST(oSCallback, PlainFunctionThroughCallWithArg)
{
    oSCallback oEntry = oMakePlainCallback(&Twice);
    // The pair holds the adapter oCallWithArg, since Twice takes just the argument and not an
    // object as well.
    EXPECT_EQ(oEntry.m_pfnFunction, &oCallWithArg);
    EXPECT_EQ(oEntry.Invoke(reinterpret_cast<void*>(intptr_t(21))), 42);
}

TEST(oSCallback, HolderWithoutFunctionIsNotCalled)
{
    oSBoundHolder oHolder;
    // The object alone is not enough: with a null function, Call answers 0.
    oHolder.m_oCallback.m_pObject = &oHolder;
    EXPECT_EQ(oSCallback::Call(&oHolder, nullptr), 0);
}

TEST(oSCallback, PlainHolderNeedsUserDataAndFunction)
{
    static int s_iCalls = 0;
    oSPlainHolder oHolder;
    // Captures nothing, so that it converts to a plain function pointer; hence the static counter.
    oHolder.m_pfnFunction = [](void*, void*) { ++s_iCalls; };
    oCallPlainCallback(&oHolder, nullptr);
    EXPECT_EQ(s_iCalls, 0);
    oHolder.m_pUserData = &oHolder;
    oCallPlainCallback(&oHolder, nullptr);
    EXPECT_EQ(s_iCalls, 1);
}

TEST(oSDeferredCall, DefaultHasOnlyThirdArgumentWordSet)
{
    oSDeferredCall oCall;
    EXPECT_EQ(oCall.m_pfnFunction, nullptr);
    EXPECT_EQ(oCall.m_iAdjustment, 0);
    EXPECT_EQ(oCall.m_pTarget, nullptr);
    EXPECT_EQ(oCall.m_uReserved, 0u);
    const uint32_t auExpected[4] = {0, 0, 13, 0};
    EXPECT_EQ(std::memcmp(oCall.m_auArguments, auExpected, sizeof(auExpected)), 0);
}

TEST(oSDeferredCall, ForwardToBoundHolderPassesDefaultBlock)
{
    oSSeen oSeen;
    oSBoundHolder oHolder;
    oHolder.m_oCallback.Set(&oSeen, &RecordCall);
    oSDeferredCall oCall;
    // These values show what SetForward overwrites: the first three words become 0, 0, 13, so the
    // 9 is lost, while the reserved word and the fourth argument word keep 77 and 55.
    oCall.m_uReserved = 77;
    oCall.m_auArguments[0] = 9;
    oCall.m_auArguments[3] = 55;
    oCall.SetForward(&oHolder);
    EXPECT_EQ(oCall.Run(), 1);
    EXPECT_EQ(oSeen.m_pObject, &oSeen);
    EXPECT_EQ(oSeen.m_auWords[0], 0u);
    EXPECT_EQ(oSeen.m_auWords[1], 0u);
    EXPECT_EQ(oSeen.m_auWords[2], 13u);
    EXPECT_EQ(oCall.m_uReserved, 77u);
    EXPECT_EQ(oCall.m_auArguments[3], 55u);
}

TEST(oSDeferredCall, TargetAndAdjustmentFormTheObject)
{
    oSSeen aSeen[2];
    const uint32_t auArguments[3] = {1, 2, 3};
    oSDeferredCall oCall;
    // The adjustment is in bytes: the address of aSeen[0] plus the size of one record is aSeen[1],
    // which therefore gets the call.
    oCall.Set(&aSeen[0], &RecordCall, static_cast<int32_t>(sizeof(oSSeen)), auArguments);
    oCall.Run();
    EXPECT_EQ(aSeen[1].m_iCalls, 1);
    EXPECT_EQ(aSeen[1].m_auWords[2], 3u);

    oSDeferredCall oSecond;
    // Here the function comes first and the target last, unlike in the Set call above; with
    // adjustment 0 the call lands on aSeen[0].
    oSecond.Set(oSDeferredCall::oSTarget{&RecordCall, 0, &aSeen[0]}, auArguments);
    oSecond.Run();
    EXPECT_EQ(aSeen[0].m_iCalls, 1);
    EXPECT_EQ(aSeen[0].m_auWords[0], 1u);
}

TEST(oSDeferredCall, ForwardToPlainHolderPassesGivenBlock)
{
    static uint32_t s_uSeen = 0;
    oSPlainHolder oHolder;
    oHolder.m_pUserData = &oHolder;
    oHolder.m_pfnFunction = [](void*, void* a_pArgument) { s_uSeen = static_cast<uint32_t*>(a_pArgument)[1]; };
    const uint32_t auArguments[3] = {4, 5, 6};
    oSDeferredCall oCall;
    // The given block replaces the default one, so the holder's function reads 5 as word 1 of 4,
    // 5, 6.
    oCall.SetPlainForward(&oHolder, auArguments);
    oCall.Run();
    EXPECT_EQ(s_uSeen, 5u);
}
