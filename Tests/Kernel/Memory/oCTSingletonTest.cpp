/*
 * Checks a base class that keeps one process-wide pointer per derived type. Constructing an object
 * normally registers it, destroying the registered object sets the pointer to null, and destroying
 * another object leaves the pointer alone. The pointer can also be set, cleared or written through
 * its slot by hand. It does not own the object, and it does not remember earlier instances.
 */
#include "Kernel/Memory/oCTSingleton.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
// Each test uses its own singleton types so that the process-wide pointers
// start null whatever ran before.
template <int ID> class oCPlainService : public oCTSingleton<oCPlainService<ID>>
{
public:
    int m_iValue = ID;
};

// The singleton base sits after a polymorphic base, so the base sub-object is
// not at the object's address.
class oCPolymorphicBase
{
public:
    virtual ~oCPolymorphicBase() = default;
    int m_iBaseField = 7;
};

// The order of the bases matters: with the singleton base second, the stored pointer is right only
// if it is converted to the derived type with the proper offset.
class oCOffsetService : public oCPolymorphicBase, public oCTSingleton<oCOffsetService>
{
public:
    // Bases are built before this body runs, so the object is already registered here.
    oCOffsetService() { m_pSeenInConstructor = GetInstance(); }
    oCOffsetService* m_pSeenInConstructor = nullptr;
};

// Has no singleton base of its own, so its objects register under oCOffsetService.
class oCDerivedOffsetService : public oCOffsetService
{
};

class oCThrowingService : public oCPolymorphicBase, public oCTSingleton<oCThrowingService>
{
public:
    // The throw comes after the singleton base is complete, so unwinding runs that base's
    // destructor.
    explicit oCThrowingService(bool a_bThrow)
    {
        if (a_bThrow)
        {
            throw std::runtime_error("construction failed");
        }
    }
};
// Built with or without registering itself.
class oCReserveService : public oCTSingleton<oCReserveService>
{
public:
    // With false the pointer stays as it was until someone calls SetInstance.
    explicit oCReserveService(bool a_bRegister) : oCTSingleton<oCReserveService>(a_bRegister) {}
};
} // namespace

TEST(oCTSingleton, NoInstanceBeforeAnyObject)
{
    using oCService = oCPlainService<1>;
    EXPECT_EQ(oCService::GetInstance(), nullptr);
    EXPECT_FALSE(oCService::HasInstance());
}

TEST(oCTSingleton, InstanceDesignatesCompleteObjectFromItsConstructorOn)
{
    {
        oCOffsetService oService;
        EXPECT_EQ(oCOffsetService::GetInstance(), &oService);
        EXPECT_EQ(oService.m_pSeenInConstructor, &oService);
        EXPECT_EQ(oCOffsetService::GetInstance()->m_iBaseField, 7);
        EXPECT_TRUE(oService.IsInstance());
    }
    EXPECT_EQ(oCOffsetService::GetInstance(), nullptr);
}

TEST(oCTSingleton, DerivedClassSharesBasePointer)
{
    {
        oCDerivedOffsetService oService;
        EXPECT_EQ(oCOffsetService::GetInstance(), static_cast<oCOffsetService*>(&oService));
    }
    EXPECT_FALSE(oCOffsetService::HasInstance());
}

TEST(oCTSingleton, LastConstructedWinsAndOlderDestructionKeepsIt)
{
    using oCService = oCPlainService<2>;
    auto* pA = new oCService;
    auto* pB = new oCService;
    EXPECT_EQ(oCService::GetInstance(), pB);
    EXPECT_FALSE(pA->IsInstance());

    // pA is no longer the registered object, so its destructor must not clear the pointer to pB.
    delete pA;
    EXPECT_EQ(oCService::GetInstance(), pB);

    delete pB;
    EXPECT_EQ(oCService::GetInstance(), nullptr);
}

TEST(oCTSingleton, DestroyingNewerInstanceDoesNotRestoreOlder)
{
    using oCService = oCPlainService<3>;
    oCService oA;
    {
        oCService oB;
    }
    // oB replaced oA on construction and left null on destruction; oA is alive but must be
    // registered again by hand.
    EXPECT_EQ(oCService::GetInstance(), nullptr);
    EXPECT_FALSE(oA.IsInstance()) << "IsInstance is false while the pointer is null";

    oA.SetInstance();
    EXPECT_EQ(oCService::GetInstance(), &oA);
    EXPECT_TRUE(oA.IsInstance());
    oCService::ClearInstance();
}

TEST(oCTSingleton, ThrowingConstructorLeavesPointerNull)
{
    oCThrowingService oEarlier(false);
    ASSERT_EQ(oCThrowingService::GetInstance(), &oEarlier);

    // The pointer goes from oEarlier to the half-built object, then to null when the finished base
    // is unwound. oEarlier is not put back.
    EXPECT_THROW(oCThrowingService oFailed(true), std::runtime_error);

    EXPECT_EQ(oCThrowingService::GetInstance(), nullptr);
}

TEST(oCTSingleton, ClearInstanceThenDestroyLeavesNullAndTouchesNothingElse)
{
    using oCService = oCPlainService<4>;
    using oCOther = oCPlainService<5>;
    oCOther oOther;
    {
        oCService oService;
        oCService::ClearInstance();
        EXPECT_EQ(oCService::GetInstance(), nullptr);
        // Clearing the pointer only unregisters: the object lives on, and its destructor later
        // finds a pointer that is already null.
        EXPECT_EQ(oService.m_iValue, 4);
    }
    EXPECT_EQ(oCService::GetInstance(), nullptr);
    EXPECT_EQ(oCOther::GetInstance(), &oOther);
}

TEST(oCTSingleton, DifferentTypesKeepIndependentPointers)
{
    using oCFirst = oCPlainService<6>;
    using oCSecond = oCPlainService<7>;
    oCFirst oFirst;
    {
        oCSecond oSecond;
        EXPECT_EQ(oCFirst::GetInstance(), &oFirst);
        EXPECT_EQ(oCSecond::GetInstance(), &oSecond);
    }
    EXPECT_EQ(oCFirst::GetInstance(), &oFirst);
    EXPECT_EQ(oCSecond::GetInstance(), nullptr);
}

TEST(oCTSingleton, InstanceSlotIsThePointerItself)
{
    using oCService = oCPlainService<8>;
    // The slot exists before any object does, so its address can be taken early and watched while
    // instances come and go.
    oCService** ppSlot = oCService::GetInstanceSlot();
    EXPECT_EQ(*ppSlot, nullptr);
    {
        oCService oService;
        EXPECT_EQ(*ppSlot, &oService);
        *ppSlot = nullptr;
        // A null written through the slot is what HasInstance reads, so there is no second copy of
        // the state.
        EXPECT_FALSE(oCService::HasInstance());
    }
    EXPECT_EQ(oCService::GetInstanceSlot(), ppSlot);
}

TEST(oCTSingleton, ConstructionWithoutRegisteringKeepsTheInstanceAndDestroysWithoutClearingIt)
{
    oCReserveService oInstalled(true);
    {
        oCReserveService oReserve(false);
        EXPECT_EQ(oCReserveService::GetInstance(), &oInstalled);
        EXPECT_FALSE(oReserve.IsInstance());
    }
    // The reserve was never registered, so its destruction leaves oInstalled in place.
    EXPECT_EQ(oCReserveService::GetInstance(), &oInstalled);
    oCReserveService oLater(false);
    oLater.SetInstance();
    EXPECT_EQ(oCReserveService::GetInstance(), &oLater);
}
