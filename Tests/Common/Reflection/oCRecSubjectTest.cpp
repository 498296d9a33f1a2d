/*
 * Exercises subjects, which pair a value with an aspect and a context and, in the recursive kind,
 * also with a member, an array index and a place in a parent-child tree. A subject made with a
 * value has it at once, while one initialised with an empty variant takes it from its parent when
 * AddChild links them. Access lookup asks the member first and the value's class second. Writes go
 * through the member into the parent's value, and a getter's copy is handed back through the
 * setter above it. Path texts, supplier lookup and array sizes also depend on the links to the
 * parents.
 */
#include "AccessTestClasses.h"
#include "TestMetaMembers.h"

#include "Common/Reflection/oCRecSubject.h"
#include "Common/Reflection/oCTMetaAdapterImpl.h"
#include "Common/Reflection/oCTMetaAttribute.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oIMetaAspect.h"
#include "Common/Reflection/oMetaMemberAdapters.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
oIMetaClass* oHostClass()
{
    return oCAccessTestHost::GetStaticMetaClass();
}

oIMetaField* oHostField(std::uint32_t a_uId)
{
    return oHostClass()->FindFieldById(a_uId, false);
}

// Zero stands for "no access", so a missing one shows up as a wrong number and not as a crash. The
// cast checks nothing, so only pointers looked up for oITestAccess may be passed.
int oAnswerOf(void* a_pAccess)
{
    return a_pAccess ? static_cast<oITestAccess*>(a_pAccess)->Answer() : 0;
}

oIMetaAttribute* oHostAttribute(std::uint32_t a_uId)
{
    return oHostClass()->FindAttributeById(a_uId, false);
}

// A root subject referring to the host object.
oCRecSubject oRootSubject(oCAccessTestHost& a_rHost)
{
    oCRecSubject oRoot;
    // Null member and index -1 mark a subject that is neither a member nor an array element. It
    // refers to a_rHost by address, so the host must outlive it; the tests declare the host first.
    oRoot.Init(oCVariant(&a_rHost, oHostClass()), nullptr, nullptr, -1);
    return oRoot;
}

// The supplier a field hands to editors.
class oCTestSupplier : public oCTMetaValueSupplier<int>
{
public:
    // Keeps the context word, so a test can see what came in through m_pfnSupply, and answers 1
    // for positive values and 0 for the rest.
    std::uint8_t Supply(const int& a_rValue, std::uintptr_t a_uContext) override
    {
        m_uLastContext = a_uContext;
        return a_rValue > 0 ? 1 : 0;
    }
    std::uintptr_t m_uLastContext = 0;
};

// Offers a flag only in context 5.
class oCTestFlagSupplier : public oCTMetaValueSupplier<bool>
{
public:
    std::uint8_t Supply(const bool&, std::uintptr_t a_uContext) override { return a_uContext == 5 ? 2 : 0; }
};
} // namespace

TEST(oIMetaAttribute, AppendSubjectsGivesOneSubjectForAValueWithDefaultAspectAdaptersOnly)
{
    oCAccessTestHost oHost;
    oCTVector<oCRecSubject> vValueSubjects;
    oIMetaAttribute* pValue = oHostAttribute(oAccessTestIds::Value);
    pValue->AppendSubjects(&oHost, vValueSubjects);
    // float's class carries the native accesses, all under its default
    // aspect: one subject.
    ASSERT_EQ(vValueSubjects.Count(), 1u);
    EXPECT_EQ(vValueSubjects[0].m_pAspect, oTMetaClassOf<float>::Get()->GetDefaultAspect());

    oCTVector<oCRecSubject> vSubjects;

    // A vector carries its collection adapter under the default aspect.
    oHostAttribute(oAccessTestIds::Numbers)->AppendSubjects(&oHost, vSubjects);
    ASSERT_EQ(vSubjects.Count(), 1u);
    const oCRecSubject& rSubject = vSubjects[0];
    EXPECT_EQ(rSubject.m_oValue.GetValue(), &oHost.m_vNumbers);
    // The subject refers to the vector inside the host and owns nothing, so it shows the live
    // member.
    EXPECT_FALSE(rSubject.m_oValue.IsOwned());
    EXPECT_EQ(rSubject.m_pAspect, rSubject.m_oValue.GetType()->GetDefaultAspect());
    EXPECT_EQ(rSubject.m_pDisplayedMember, oHostField(oAccessTestIds::Numbers));
    EXPECT_EQ(rSubject.m_pAccessMember, oHostField(oAccessTestIds::Numbers));
    EXPECT_EQ(rSubject.m_iIndex, -1);
    EXPECT_EQ(rSubject.m_iContext, 0);
}

TEST(oIMetaAttribute, AppendSubjectsGivesOneSubjectPerAdapterAspectOfAClassValue)
{
    oCAccessTestHost oHost;
    oCTVector<oCRecSubject> vSubjects;
    oHostAttribute(oAccessTestIds::Part_)->AppendSubjects(&oHost, vSubjects);
    ASSERT_EQ(vSubjects.Count(), 2u);
    // Adapters newest first: the other aspect's adapter was added last.
    EXPECT_EQ(vSubjects[0].m_pAspect, oCAccessTestPart::s_pOtherAspect);
    EXPECT_EQ(vSubjects[1].m_pAspect, oCAccessTestPart::GetStaticMetaClass()->GetDefaultAspect());
    // The subjects differ in aspect only; both refer to the same part inside the host.
    for (const oCRecSubject& rSubject : vSubjects)
        EXPECT_EQ(rSubject.m_oValue.GetValue(), &oHost.m_oPart);
}

// A native array is split up: each subject carries its index, the address of its element and the
// element type bool.
TEST(oIMetaAttribute, AppendSubjectsOfANativeArrayGivesOneSubjectPerElement)
{
    oCAccessTestHost oHost;
    oCTVector<oCRecSubject> vSubjects;
    oHostAttribute(oAccessTestIds::Flags)->AppendSubjects(&oHost, vSubjects);
    ASSERT_EQ(vSubjects.Count(), 3u);
    for (std::int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(vSubjects[i].m_iIndex, i);
        EXPECT_EQ(vSubjects[i].m_oValue.GetValue(), &oHost.m_abFlags[i]);
        EXPECT_EQ(vSubjects[i].m_oValue.GetType(), oTMetaClassOf<bool>::Get());
    }
}

TEST(oCRecSubject, MemberAdapterOfTheSubjectsAspectComesBeforeTheClassAdapter)
{
    oCAccessTestHost oHost;
    oIMetaField* pValue = oHostField(oAccessTestIds::Value);
    oIMetaAspect* pFloatAspect = oTMetaClassOf<float>::Get()->GetDefaultAspect();
    // The aspect is given explicitly so that it matches the member's record. The 20 can only come
    // from that member, since float's class has no adapter of this kind.
    oCRecSubject oSubject(oCVariant(&oHost.m_fValue, oTMetaClassOf<float>::Get()), pFloatAspect, 0, pValue, -1);
    EXPECT_EQ(oAnswerOf(oSubject.GetAccess(oITestAccess::GetStaticMetaClass(), true)), 20);

    // The member's record belongs to another aspect: the value's class
    // decides, and float has no adapter.
    oCRecSubject oOther(oCVariant(&oHost.m_fValue, oTMetaClassOf<float>::Get()), oCAccessTestHost::s_pAltAspect, 0,
                        pValue, -1);
    EXPECT_EQ(oOther.GetAccess(oITestAccess::GetStaticMetaClass(), true), nullptr);

    // Without member, the class adapter of the subject's aspect.
    oCRecSubject oPart(oCVariant(&oHost.m_oPart, oCAccessTestPart::GetStaticMetaClass()), oCAccessTestPart::s_pOtherAspect,
                       0, nullptr, -1);
    EXPECT_EQ(oAnswerOf(oPart.GetAccess(oITestAccess::GetStaticMetaClass(), true)), 11);
}

// The search stops at the first record of the requested kind. That record belongs to the
// alternative aspect, so asking for float's aspect gives nothing, although a second record, the
// one answering 8, is attached. The order of the two attach calls therefore decides the result.
TEST(oCRecSubject, MemberRecordOfAnotherAspectHidesLaterRecordsOfTheSameKind)
{
    oCTestAttribute oMember(oTMetaClassOf<float>::Get(), 0);
    oIMetaAspect* pFloatAspect = oTMetaClassOf<float>::Get()->GetDefaultAspect();
    oAttachMemberAdapter(&oMember, oCTMetaAdapterImpl<oITestAccess, oCTTestAccess<7>>::Create(),
                         oCAccessTestHost::s_pAltAspect);
    oAttachMemberAdapter(&oMember, oCTMetaAdapterImpl<oITestAccess, oCTTestAccess<8>>::Create(), nullptr);
    EXPECT_EQ(oFindMemberAccess(&oMember, oAccessTestIds::Access, pFloatAspect), nullptr);
    EXPECT_EQ(oAnswerOf(oFindMemberAccess(&oMember, oAccessTestIds::Access, oCAccessTestHost::s_pAltAspect)), 7);
}

TEST(oCSubject, SubjectWithoutValueFindsNoAccess)
{
    // Without a value there is no type to search, so the lookup has to end with null before it
    // asks a class.
    oCRecSubject oEmpty;
    EXPECT_EQ(oEmpty.GetAccess(oITestAccess::GetStaticMetaClass(), true), nullptr);
    oCSubject oPlain;
    EXPECT_EQ(oGetSubjectAccess<oITestAccess>(oPlain), nullptr);
    EXPECT_EQ(oEmpty.m_iIndex, -1);
    EXPECT_EQ(oEmpty.m_pAspect, nullptr);
}

TEST(oCSubject, NullAspectStandsForTheValueTypesDefaultAspect)
{
    oCAccessTestHost oHost;
    oCSubject oSubject(oCVariant(&oHost, oHostClass()), nullptr, 4);
    // The default is filled in during construction, so m_pAspect already holds a real aspect
    // before the first lookup.
    EXPECT_EQ(oSubject.m_pAspect, oHostClass()->GetDefaultAspect());
    EXPECT_EQ(oSubject.m_iContext, 4);
    EXPECT_EQ(oAnswerOf(oSubject.GetAccess(oITestAccess::GetStaticMetaClass(), false)), 2);
}

// Ownership decides what a copy does: a subject that refers to the host's float shares its
// address, while one that owns its value gets a second value.
TEST(oCRecSubject, CopySharesAReferenceAndDuplicatesAnOwnedValue)
{
    oCAccessTestHost oHost;
    oCRecSubject oReference(oCVariant(&oHost.m_fValue, oTMetaClassOf<float>::Get()), nullptr, 0, nullptr, 2);
    oCRecSubject oCopy(oReference);
    EXPECT_EQ(oCopy.m_oValue.GetValue(), &oHost.m_fValue);
    EXPECT_EQ(oCopy.m_iIndex, 2);

    oCVariant oOwned;
    oOwned.SetCopyOf(3.5f);
    oCRecSubject oOwning(oOwned, nullptr, 0, nullptr, -1);
    oCRecSubject oOwnedCopy(oOwning);
    EXPECT_TRUE(oOwnedCopy.m_oValue.IsOwned());
    // The addresses have to differ: if both subjects owned one value, it would be destroyed twice.
    EXPECT_NE(oOwnedCopy.m_oValue.GetValue(), oOwning.m_oValue.GetValue());
    EXPECT_EQ(oOwnedCopy.m_oValue.As<float>(), 3.5f);
}

TEST(oCRecSubject, InsertingAtTheFrontMovesTheOthersUp)
{
    float afValues[4] = {0.0f, 1.0f, 2.0f, 3.0f};
    oCTVector<oCRecSubject> vSubjects;
    // InsertOne returns the slot for a new element, and the subject is then constructed in it with
    // placement new. The values 1, 2 and 3 go in first, at the end.
    for (int i = 1; i < 4; ++i)
        new (vSubjects.InsertOne(vSubjects.Count()))
            oCRecSubject(oCVariant(&afValues[i], oTMetaClassOf<float>::Get()), nullptr, 0, nullptr, i);
    // Slot 0 is opened in front of three finished subjects, which move to slots 1 to 3. Each must
    // still carry its own index and value address afterwards.
    new (vSubjects.InsertOne(0)) oCRecSubject(oCVariant(&afValues[0], oTMetaClassOf<float>::Get()), nullptr, 0, nullptr, 0);
    ASSERT_EQ(vSubjects.Count(), 4u);
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(vSubjects[i].m_iIndex, static_cast<std::int32_t>(i));
        EXPECT_EQ(vSubjects[i].m_oValue.GetValue(), &afValues[i]);
    }
}

TEST(oCRecSubject, ChildOfAnArrayElementReadsAndWritesThatElementOnly)
{
    oCAccessTestHost oHost;
    oCRecSubject oRoot = oRootSubject(oHost);
    oCRecSubject oFlag;
    // The empty variant leaves the value open. AddChild then takes it from the parent's object,
    // which here gives the address of m_abFlags[2].
    oFlag.Init(oCVariant(), nullptr, oHostField(oAccessTestIds::Flags), 2);
    oRoot.AddChild(&oFlag);
    EXPECT_EQ(oFlag.GetParent(), &oRoot);
    EXPECT_EQ(oFlag.m_oValue.GetValue(), &oHost.m_abFlags[2]);

    bool bTrue = true;
    EXPECT_TRUE(oFlag.SetValue(oCVariant(&bTrue, oTMetaClassOf<bool>::Get())));
    EXPECT_FALSE(oHost.m_abFlags[0]);
    EXPECT_FALSE(oHost.m_abFlags[1]);
    EXPECT_TRUE(oHost.m_abFlags[2]);
    oCVariant oRead;
    oFlag.GetValue(oRead);
    // The value read back is a reference to the element in the host, not a copy of it.
    EXPECT_EQ(oRead.GetValue(), &oHost.m_abFlags[2]);
    // The size is that of the whole array, although the subject stands for one element.
    EXPECT_EQ(oFlag.GetArraySize(), 3);
}

TEST(oCRecSubject, WritingIntoAGetterCopyCallsTheSetterWithTheChangedCopy)
{
    oCAccessTestHost oHost;
    oHost.m_oCenter = oSMemberTestVec3(1.0f, 2.0f, 3.0f);
    oCRecSubject oRoot = oRootSubject(oHost);
    oCRecSubject oCenter;
    oCenter.Init(oCVariant(), nullptr, oHostField(oAccessTestIds::Center), -1);
    oRoot.AddChild(&oCenter);
    // The centre comes from a getter, so the subject owns a copy. A change to that copy alone
    // would not reach the host.
    ASSERT_TRUE(oCenter.m_oValue.IsOwned());

    // A member of the copy, as a nested value's attribute reaches it.
    oCTMetaAttribute<float> oY;
    oY.SetValueType(oTMetaClassOf<float>::Get());
    oY.m_uOffset = oMETA_OFFSETOF(oSMemberTestVec3, m_fY);
    oCRecSubject oYSubject;
    oYSubject.Init(oCVariant(), nullptr, &oY, -1);
    oCenter.AddChild(&oYSubject);

    float fNew = 9.0f;
    // The 9 goes into the centre subject's copy first, turning (1, 2, 3) into (1, 9, 3), and the
    // whole copy then goes through the setter into the host. X staying 1 shows that the other
    // components came along, and the counter shows a single setter call.
    EXPECT_TRUE(oYSubject.SetValue(oCVariant(&fNew, oTMetaClassOf<float>::Get())));
    EXPECT_EQ(oHost.m_oCenter.m_fY, 9.0f);
    EXPECT_EQ(oHost.m_oCenter.m_fX, 1.0f);
    EXPECT_EQ(oHost.m_iCenterWrites, 1);
}

TEST(oCRecSubject, SetValueRefusesNativeReadOnlyAndMemberlessSubjects)
{
    oCAccessTestHost oHost;
    oCRecSubject oRoot = oRootSubject(oHost);
    float fNew = 4.0f;
    const oCVariant oIn(&fNew, oTMetaClassOf<float>::Get());
    // The root has no member through which a value could be written, so even a valid float is
    // refused.
    EXPECT_FALSE(oRoot.SetValue(oIn));

    oCTMetaAttribute<float> oNative;
    oNative.SetValueType(oTMetaClassOf<float>::Get());
    oNative.m_uOffset = oMETA_OFFSETOF(oCAccessTestHost, m_fValue);
    // Type and offset are right, as for a writable member, so the Native flag is what makes the
    // write fail.
    oNative.SetFlag(oEMetaItemFlag::Native, true);
    oCRecSubject oChild;
    oChild.Init(oCVariant(), nullptr, &oNative, -1);
    oRoot.AddChild(&oChild);
    EXPECT_FALSE(oChild.SetValue(oIn));
    EXPECT_EQ(oHost.m_fValue, 2.0f);

    oCRecSubject oOrphan;
    // Value is an ordinary member, but without a parent there is no object to write into.
    oOrphan.Init(oCVariant(), nullptr, oHostField(oAccessTestIds::Value), -1);
    EXPECT_FALSE(oOrphan.SetValue(oIn));
}

// The root is named by its class and a child by its member's display name. FormatPath joins the
// names with dots inside braces; AppendPath uses the given separator and adds no braces.
TEST(oCRecSubject, PathsNameEveryAncestorFromTheRoot)
{
    oCAccessTestHost oHost;
    oCRecSubject oRoot = oRootSubject(oHost);
    oCTString<char> sRootPath;
    oRoot.FormatPath(sRootPath);
    EXPECT_EQ(oTestText(sRootPath), "{oCAccessTestHost}");

    oCRecSubject oSpeed;
    oSpeed.Init(oCVariant(), nullptr, oHostField(oAccessTestIds::Speed), -1);
    oRoot.AddChild(&oSpeed);
    oCTString<char> sPath;
    oSpeed.FormatPath(sPath);
    const std::string sSpeed = oTestText(oHostField(oAccessTestIds::Speed)->GetDisplayName());
    EXPECT_EQ(oTestText(sPath), "{oCAccessTestHost." + sSpeed + "}");
    oCTString<char16_t> sWide;
    oSpeed.FormatPath(sWide);
    EXPECT_EQ(sWide.Length(), sPath.Length());
    oCTString<char> sAppended;
    oSpeed.AppendPath(sAppended, "/");
    EXPECT_EQ(oTestText(sAppended), "oCAccessTestHost/" + sSpeed);
}

TEST(oCRecSubject, GoingAwayUnlinksFromTheParent)
{
    oCAccessTestHost oHost;
    oCRecSubject oRoot = oRootSubject(oHost);
    {
        // The scope ends the child before its root. Its destruction has to take it out of the
        // root's child list, or the list would keep a pointer to a dead object.
        oCRecSubject oChild;
        oChild.Init(oCVariant(), nullptr, oHostField(oAccessTestIds::Value), -1);
        oRoot.AddChild(&oChild);
        EXPECT_EQ(oRoot.GetChildren().GetCount(), 1u);
    }
    EXPECT_EQ(oRoot.GetChildren().GetCount(), 0u);
}

TEST(oCRecSubject, ValueSuppliersComeFromTheNearestMemberThatHasThem)
{
    oCTestSupplier oSupplier;
    oCAccessTestHost oHost;
    oCRecSubject oRoot = oRootSubject(oHost);
    oCTestAttribute oOuter(oCAccessTestPart::GetStaticMetaClass(), oMETA_OFFSETOF(oCAccessTestHost, m_oPart));
    // Only the outer member gets a supplier. The weight's own member has none, so the lookup moves
    // up to the part and finds it there.
    oOuter.m_oValueSuppliers.m_pSecond = &oSupplier;
    oCTestAttribute oInner(oTMetaClassOf<float>::Get(), 0);
    oCRecSubject oPart;
    oPart.Init(oCVariant(), nullptr, &oOuter, -1);
    oRoot.AddChild(&oPart);
    oCRecSubject oWeight;
    oWeight.Init(oCVariant(), nullptr, &oInner, -1);
    oPart.AddChild(&oWeight);
    EXPECT_EQ(oWeight.GetValueSupplierPair().m_pSecond, &oSupplier);
    // The lookup goes upwards only: the root has no member and does not see the supplier of the
    // child below it.
    EXPECT_TRUE(oRoot.GetValueSupplierPair().IsEmpty());

    oSMetaSupplyRecord oRecord = {0, 77};
    // The entry takes the supplier as its first argument and, for an int, returns the value it was
    // given, 5, and not the 1 that Supply answers. The record's second word, 77, arrives as the
    // context.
    EXPECT_EQ(oSupplier.m_pfnSupply(&oSupplier, 5, oRecord), 5);
    EXPECT_EQ(oSupplier.m_uLastContext, 77u);
    oCTVector<int> vEntries;
    // An empty list passes, since no entry contradicts the wanted answer.
    EXPECT_TRUE(oSupplier.AllEntriesAnswer(vEntries, 1));
    vEntries.Add(3);
    vEntries.Add(-1);
    // The 3 is answered with 1 but the -1 with 0, so one entry is enough to fail the list;
    // removing it makes the list pass again.
    EXPECT_FALSE(oSupplier.AllEntriesAnswer(vEntries, 1));
    vEntries.RemoveAt(1);
    EXPECT_TRUE(oSupplier.AllEntriesAnswer(vEntries, 1));

    // The flag supplier's entry answers the supplier's verdict for the
    // record's context word, whatever flag it was handed.
    oCTestFlagSupplier oFlags;
    EXPECT_TRUE(oFlags.m_pfnSupply(&oFlags, false, oSMetaSupplyRecord{0, 5}));
    // The 5 is in the first word here and the context word is 4, so Supply answers 0 and the
    // result is false although the flag handed in is true.
    EXPECT_FALSE(oFlags.m_pfnSupply(&oFlags, true, oSMetaSupplyRecord{5, 4}));
}

namespace
{
// A member whose element count is read from the object it is asked about.
class oCCountedTestAttribute : public oCTMetaAttribute<float>
{
public:
    // Reads the object without a check, so it may only be asked with a live oCAccessTestHost. The
    // m_iSpeedWrites counter merely serves as a number that a test can set.
    std::int32_t GetArraySize(const void* a_pObject) const override
    {
        return static_cast<const oCAccessTestHost*>(a_pObject)->m_iSpeedWrites;
    }
};
} // namespace

TEST(oCRecSubject, ArraySizeIsReadFromTheParentsValueAndUnknownWithoutOne)
{
    oCCountedTestAttribute oCounted;
    oCounted.SetValueType(oTMetaClassOf<float>::Get());
    oCounted.m_uOffset = oMETA_OFFSETOF(oCAccessTestHost, m_fValue);
    oCRecSubject oOrphan;
    oOrphan.Init(oCVariant(), nullptr, &oCounted, -1);
    // -1 means "unknown". The member must not be asked here, because without a parent there is no
    // object and its GetArraySize would read through a null pointer.
    EXPECT_EQ(oOrphan.GetArraySize(), -1);

    oCAccessTestHost oHost;
    oHost.m_iSpeedWrites = 4;
    oCRecSubject oRoot = oRootSubject(oHost);
    // Once linked, the same subject has an object to ask and reports the host's 4.
    oRoot.AddChild(&oOrphan);
    EXPECT_EQ(oOrphan.GetArraySize(), 4);
}

// The member is writable and the subject has a parent, so the refusal is due to the empty variant
// alone; the host's 2.0 stays.
TEST(oCRecSubject, EmptyValueIsNeverWritten)
{
    oCAccessTestHost oHost;
    oCRecSubject oRoot = oRootSubject(oHost);
    oCRecSubject oValue;
    oValue.Init(oCVariant(), nullptr, oHostField(oAccessTestIds::Value), -1);
    oRoot.AddChild(&oValue);
    EXPECT_FALSE(oValue.SetValue(oCVariant()));
    EXPECT_EQ(oHost.m_fValue, 2.0f);
}

TEST(oCRecSubject, PathsOfAVeryDeepChainAreBuiltWithoutRecursion)
{
    // Deep enough that one stack frame per ancestor would overflow the stack.
    constexpr std::uint32_t uDepth = 400000;
    // The vector has its full size from the start, so no subject moves after its neighbours have
    // been linked to it.
    std::vector<oCRecSubject> vChain(uDepth);
    // Only the first subject has a member. The others add an empty name to the path, which leaves
    // just their separators.
    vChain[0].Init(oCVariant(), nullptr, oHostField(oAccessTestIds::Value), -1);
    for (std::uint32_t i = 1; i < uDepth; ++i)
        oAddHierarchyChild(&vChain[i - 1], &vChain[i]);
    const std::string sName = oTestText(oHostField(oAccessTestIds::Value)->GetDisplayName());

    oCTString<char> sPath;
    vChain.back().FormatPath(sPath);
    // The length is the one name plus 2 braces and uDepth - 1 separators, hence uDepth + 1.
    // AppendPath below has no braces and so adds only uDepth - 1, which is 399999.
    EXPECT_EQ(sPath.Length(), sName.size() + uDepth + 1);
    EXPECT_EQ(oTestText(sPath).substr(0, sName.size() + 2), "{" + sName + ".");
    oCTString<char> sAppended;
    vChain.back().AppendPath(sAppended, "/");
    EXPECT_EQ(sAppended.Length(), sName.size() + uDepth - 1);
}

// A setter that changes the subjects showing the value (an editor rebuilding
// its tree): the write is made once, and a parent subject that went (also
// one rebuilt in its storage) is not read afterwards.
TEST(oCRecSubject, ASetterChangingTheSubjectsLeavesTheWriteOnTrack)
{
    enum class eAct
    {
        Nothing,
        RemoveWritten,
        AddChild,
        DestroyWritten,
        DestroyRoot,
        RebuildRoot,
    };
    struct oSCase
    {
        const char* m_pName;
        eAct m_eAct;
    };
    const oSCase aCases[] = {
        {"nothing", eAct::Nothing},
        {"take the written subject out", eAct::RemoveWritten},
        {"add a child to the root", eAct::AddChild},
        {"destroy the written subject", eAct::DestroyWritten},
        {"destroy the root", eAct::DestroyRoot},
        {"rebuild the root in place", eAct::RebuildRoot},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCAccessTestHost oHost;
        oHost.m_oCenter = oSMemberTestVec3(1.0f, 2.0f, 3.0f);
        // Root > Center (a getter's copy) > Y, each in storage of its own.
        auto pRoot = std::make_unique<std::optional<oCRecSubject>>(oRootSubject(oHost));
        // An optional on the heap separates the life of a subject from its storage. Resetting the
        // unique_ptr frees both, while resetting only the optional ends the subject and keeps the
        // address for a new one, as RebuildRoot needs.
        auto pCenter = std::make_unique<std::optional<oCRecSubject>>(std::in_place);
        (*pCenter)->Init(oCVariant(), nullptr, oHostField(oAccessTestIds::Center), -1);
        (*pRoot)->AddChild(&**pCenter);
        oCTMetaAttribute<float> oY;
        oY.SetValueType(oTMetaClassOf<float>::Get());
        oY.m_uOffset = oMETA_OFFSETOF(oSMemberTestVec3, m_fY);
        oCRecSubject oYSubject;
        oYSubject.Init(oCVariant(), nullptr, &oY, -1);
        (*pCenter)->AddChild(&oYSubject);
        oCRecSubject oAdded;
        oAdded.Init(oCVariant(), nullptr, oHostField(oAccessTestIds::Center), -1);

        bool bActed = false;
        // The hook runs while the host's centre is being written, so the tree changes in the
        // middle of the SetValue call on Y.
        oHost.m_fnOnCenterWrite = [&, eAct = rCase.m_eAct] {
            // The exchange lets the action run on the first write only. A second setter call would
            // then show in m_iCenterWrites instead of repeating the action on a subject that is
            // already gone.
            if (std::exchange(bActed, true))
                return;
            switch (eAct)
            {
            case eAct::Nothing: break;
            case eAct::RemoveWritten: oRemoveHierarchyChild(&**pRoot, &**pCenter); break;
            case eAct::AddChild: (*pRoot)->AddChild(&oAdded); break;
            // This ends the subject whose copy is being written and frees its memory, so SetValue
            // may not touch it once the setter returns.
            case eAct::DestroyWritten: pCenter.reset(); break;
            case eAct::DestroyRoot: pRoot.reset(); break;
            case eAct::RebuildRoot:
                // The new root lies at the old one's address but has no children. An address
                // comparison would take it for the old root, so that alone cannot tell whether the
                // parent still exists.
                pRoot->reset();
                pRoot->emplace(oRootSubject(oHost));
                break;
            }
        };
        float fNew = 9.0f;
        // The expectations are the same in each case: the write reports success, the host holds
        // (1, 9, 3), and the setter ran once.
        EXPECT_TRUE(oYSubject.SetValue(oCVariant(&fNew, oTMetaClassOf<float>::Get())));
        EXPECT_EQ(oHost.m_oCenter.m_fY, 9.0f);
        EXPECT_EQ(oHost.m_oCenter.m_fX, 1.0f);
        EXPECT_EQ(oHost.m_iCenterWrites, 1);
        // What stands is still linked as it should be.
        if (pCenter && rCase.m_eAct != eAct::RemoveWritten && rCase.m_eAct != eAct::DestroyRoot &&
            rCase.m_eAct != eAct::RebuildRoot)
            EXPECT_EQ((*pCenter)->GetParent(), &**pRoot);
        // The link between centre and Y does not depend on the root, so it has to hold wherever
        // the centre still exists.
        if (pCenter)
            EXPECT_EQ(oYSubject.GetParent(), &**pCenter);
        // The locals go children first, parents last.
    }
}
