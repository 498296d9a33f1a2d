/*
 * Tests adapters, the objects that attach an implementation of an access interface to a class
 * under a given aspect. Lookup takes an interface class, an aspect and a flag for searching base
 * classes, and the small numbers returned by the test accesses reveal which adapter was found.
 * Further tests cover the memory layout: the access sits inside its adapter, so conversion and
 * deletion must work from either pointer. The rest checks the access interfaces' own registration
 * and an access that forwards to a plain function.
 */
#include "AccessTestClasses.h"
#include "TestMetaMembers.h"

#include "Common/Reflection/oCFuncValuesUiAccess.h"
#include "Common/Reflection/oCTMetaAdapterImpl.h"
#include "Common/Reflection/oICollectionAccess.h"
#include "Common/Reflection/oIDeleteAccess.h"
#include "Common/Reflection/oIDuplicateAccess.h"
#include "Common/Reflection/oIMetaAspect.h"

#include <gtest/gtest.h>

namespace
{
oIMetaClass* oTestAccessClass()
{
    return oITestAccess::GetStaticMetaClass();
}

// Turns a lookup result into a number that can be compared. A null adapter yields a null access
// and so 0, which keeps a failed lookup distinct from the answers 2 and 3 expected below.
int oAnswerOf(oIMetaAdapter* a_pAdapter)
{
    oITestAccess* pAccess = oGetAdapterAccess<oITestAccess>(a_pAdapter);
    return pAccess ? pAccess->Answer() : 0;
}

// Counts its destructions, to show what deleting through the access does.
class oCCountedAccess : public oITestAccess
{
public:
    ~oCCountedAccess() override { ++s_iDestroyed; }
    int Answer() override { return 99; }
    // Static, so the count can still be read after the object is gone. It also carries over
    // between uses, so a test has to reset it first.
    static inline int s_iDestroyed = 0;
};

std::int32_t oTwice(std::int32_t a_iValue)
{
    return 2 * a_iValue;
}
} // namespace

TEST(oCTMetaAdapterImpl, LookupAnswersTheNewestAdapterOfTheInterfaceAndAspect)
{
    oIMetaClass* pHost = oCAccessTestHost::GetStaticMetaClass();
    // The host has two adapters for this interface under its default aspect. The newer one answers
    // 2 and hides the older one named "First".
    EXPECT_EQ(oAnswerOf(pHost->FindAdapter(oTestAccessClass(), pHost->GetDefaultAspect(), false)), 2);
    EXPECT_EQ(oAnswerOf(pHost->FindAdapter(oTestAccessClass(), oCAccessTestHost::s_pAltAspect, false)), 3);
}

TEST(oCTMetaAdapterImpl, BaseAdapterIsFoundOnlyWithBaseSearchAndTheSameAspect)
{
    oIMetaClass* pDerived = oCAccessTestDerived::GetStaticMetaClass();
    oIMetaAspect* pDefault = pDerived->GetDefaultAspect();
    // The derived class shares the host's default aspect. That is what lets the base search below
    // reach the host's adapter; with an aspect of its own the lookup would miss it.
    EXPECT_EQ(pDefault, oCAccessTestHost::GetStaticMetaClass()->GetDefaultAspect());
    EXPECT_EQ(oAnswerOf(pDerived->FindAdapter(oTestAccessClass(), pDefault, true)), 2);
    EXPECT_EQ(pDerived->FindAdapter(oTestAccessClass(), pDefault, false), nullptr);
    // Base search is on here, yet the result is null because the aspect belongs to an unrelated
    // class. Searching bases does not relax the aspect match.
    EXPECT_EQ(pDerived->FindAdapter(oTestAccessClass(), oCAccessTestPart::GetStaticMetaClass()->GetDefaultAspect(), true),
              nullptr);
}

TEST(oCTMetaAdapterImpl, InterfaceThatNoClassImplementsIsFoundNowhere)
{
    for (oIMetaClass* pClass : {oCAccessTestHost::GetStaticMetaClass(), oCAccessTestDerived::GetStaticMetaClass(),
                                oCTestRoot::GetStaticMetaClass()})
    {
        // Base search is enabled, so a null result covers the inherited adapters as well as the
        // class's own.
        EXPECT_EQ(pClass->FindAdapter(oIDuplicateAccess::GetStaticMetaClass(), pClass->GetDefaultAspect(), true), nullptr);
        EXPECT_EQ(pClass->FindAdapter(oIDeleteAccess::GetStaticMetaClass(), pClass->GetDefaultAspect(), true), nullptr);
    }
}

TEST(oCTMetaAdapterImpl, RegistrationNamesNumbersAndFilesAdaptersUnderTheirAspect)
{
    oIMetaClass* pHost = oCAccessTestHost::GetStaticMetaClass();
    std::vector<std::string> vNames;
    std::vector<oIMetaAspect*> vAspects;
    // Names and aspects are gathered in the same pass, so equal indexes in the two vectors
    // describe the same adapter.
    for (oIMetaAdapter* pAdapter : pHost->GetAdapters())
    {
        vNames.push_back(oTestText(pAdapter->GetName()));
        vAspects.push_back(pAdapter->m_pAspect);
        // Automatic ids have the top bit set, which reads as a negative number once cast to a
        // signed type.
        EXPECT_LT(static_cast<std::int32_t>(pAdapter->GetId()), 0);
        EXPECT_EQ(pAdapter->GetOwner(), pHost);
        EXPECT_EQ(static_cast<std::uint32_t>(pAdapter->GetKind()), 9u);
        EXPECT_FALSE(pAdapter->Query(nullptr, nullptr));
    }
    // Newest first.
    EXPECT_EQ(vNames, (std::vector<std::string>{"<unnamed meta adapter>", "<unnamed meta adapter>", "First"}));
    // Index 0 is the adapter under the alternative aspect, and indexes 1 and 2 are the two under
    // the default aspect. This order is what makes the newer default adapter win the lookup.
    EXPECT_EQ(vAspects, (std::vector<oIMetaAspect*>{oCAccessTestHost::s_pAltAspect, pHost->GetDefaultAspect(),
                                                   pHost->GetDefaultAspect()}));
}

TEST(oCTMetaAdapterImpl, AccessLiesInsideTheAdapterAndLeadsBackToIt)
{
    using Adapter = oCTMetaAdapterImpl<oITestAccess, oCTTestAccess<5>>;
    Adapter* pAdapter = Adapter::Create();
    oITestAccess* pAccess = oGetAdapterAccess<oITestAccess>(pAdapter);
    const char* pStart = reinterpret_cast<const char*>(pAdapter);
    const char* pAt = reinterpret_cast<const char*>(pAccess);
    // The access starts strictly after the adapter's first byte, so the two addresses differ and a
    // plain reinterpretation of one as the other would be wrong. FromAccess undoes the offset.
    EXPECT_GT(pAt, pStart);
    EXPECT_LT(pAt, pStart + sizeof(Adapter));
    EXPECT_EQ(Adapter::FromAccess(pAccess), pAdapter);
    // Null has to be handled before the offset is applied, otherwise the result would be a
    // non-null pointer to nothing.
    EXPECT_EQ(Adapter::FromAccess(nullptr), nullptr);
    EXPECT_EQ(oGetAdapterAccess<oITestAccess>(nullptr), nullptr);
    EXPECT_EQ(pAdapter->GetInterfaceMetaClass(), pAccess->GetMetaClass());
    EXPECT_EQ(pAccess->GetClassId(), oAccessTestIds::Access);
    // Create hands the adapter to the test, which releases it here through the general adapter
    // interface.
    oMetaDelete(static_cast<oIMetaAdapter*>(pAdapter));
}

TEST(oCTMetaAdapterImpl, DeletingThroughTheAccessDestroysAndFreesTheWholeAdapter)
{
    using Adapter = oCTMetaAdapterImpl<oITestAccess, oCCountedAccess>;
    // Cleared first so that the final count reflects this deletion alone.
    oCCountedAccess::s_iDestroyed = 0;
    Adapter* pAdapter = Adapter::Create();
    pAdapter->SetName("adapter with an owned name to free");
    // This pointer leads into the middle of the adapter's block. Deleting through it must
    // therefore find the adapter's start and destroy the whole object, including its name, exactly
    // once.
    oITestAccess* pAccess = oGetAdapterAccess<oITestAccess>(pAdapter);
    EXPECT_EQ(pAccess->Answer(), 99);
    // The sanitizer reports a wrong or partial free.
    oMetaDelete(pAccess);
    EXPECT_EQ(oCCountedAccess::s_iDestroyed, 1);
}

TEST(oCTMetaAdapterImpl, ConstructInPlaceDoesNothingWithoutStorage)
{
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_EQ((oCTMetaAdapterImpl<oITestAccess, oCTTestAccess<1>>::ConstructAt(nullptr)), nullptr);
}

TEST(oCFuncValuesUiAccess, AnswersItsOwnIdentityAndCallsItsFunction)
{
    oCFuncValuesUiAccess oAccess(&oTwice);
    // The concrete access reports its own id, 0xDB1F, while the interface it implements keeps
    // 0xDB1C. The two are linked through the base class checked below.
    EXPECT_EQ(oAccess.GetClassId(), 0xDB1Fu);
    EXPECT_EQ(oAccess.GetMetaClass(), oCFuncValuesUiAccess::GetStaticMetaClass());
    EXPECT_EQ(oIValuesUiAccess::StaticClassId, 0xDB1Cu);
    EXPECT_EQ(oCFuncValuesUiAccess::GetStaticMetaClass()->GetBase(), oIValuesUiAccess::GetStaticMetaClass());
    EXPECT_EQ(oAccess.HandleValuesUi(21), 42);
    oCFuncValuesUiAccess oCopy(oAccess);
    EXPECT_EQ(oCopy.m_pfnValuesUi, &oTwice);

    // Built and copied through its meta class as a value.
    oIMetaClass* pClass = oCFuncValuesUiAccess::GetStaticMetaClass();
    // Allocate supplies storage only and CopyConstruct builds the value in it. The copy must carry
    // the function pointer, since 5 has to come back as 10.
    void* pValue = pClass->Allocate();
    pClass->CopyConstruct(pValue, &oAccess);
    EXPECT_EQ(static_cast<oCFuncValuesUiAccess*>(pValue)->HandleValuesUi(5), 10);
    oDeleteMetaValue(pClass, pValue);
}

TEST(oIAccess, InterfacesAreRegisteredWithTheirIdentifiersAndBases)
{
    const struct
    {
        oIMetaClass* m_pClass;
        std::uint32_t m_uId;
        oIMetaClass* m_pBase;
    } aCases[] = {
        {oIAccess::GetStaticMetaClass(), 1856083, nullptr},
        {oICollectionAccess::GetStaticMetaClass(), 60450, oIAccess::GetStaticMetaClass()},
        {oIDuplicateAccess::GetStaticMetaClass(), 3098804, oIAccess::GetStaticMetaClass()},
        {oIDeleteAccess::GetStaticMetaClass(), 3100591, oIAccess::GetStaticMetaClass()},
    };
    // Looking each id up again proves that the class is registered, not merely that its object
    // exists.
    for (const auto& rCase : aCases)
    {
        EXPECT_EQ(rCase.m_pClass->GetId(), rCase.m_uId);
        EXPECT_EQ(rCase.m_pClass->GetBase(), rCase.m_pBase);
        EXPECT_EQ(oFindMetaClassById(rCase.m_uId), rCase.m_pClass);
    }
    // The root interface does not carry the Abstract flag, unlike the collection interface derived
    // from it.
    EXPECT_FALSE(oIAccess::GetStaticMetaClass()->HasFlag(oEMetaItemFlag::Abstract));
    EXPECT_TRUE(oICollectionAccess::GetStaticMetaClass()->HasFlag(oEMetaItemFlag::Abstract));
}
