/*
 * Checks how calls, signals, application settings, profile values and delegate arguments are
 * registered with the meta-class system, edited at run time, and saved and loaded as text and
 * binary. The test classes write what happens to them into static strings, so that a whole
 * sequence of events is compared with one expected string. Calls and sections are made on the heap
 * and handed to a signal or a settings object, which then destroys them; a live count taken before
 * and after a scope shows a leak or a double destruction. Several tests edit saved text by hand to
 * get files the saver would not write.
 */
#include "Common/Files/oCApplicationSettings.h"
#include "Common/Files/oCBoolPerformanceProfileValue.h"
#include "Common/Files/oCGoDelegateArgument.h"
#include "Common/Files/oICollection.h"
#include "Common/Files/oCFloatPerformanceProfileValue.h"
#include "Common/Files/oCGameObjectVectorSerializable.h"
#include "Common/Files/oCIntPerformanceProfileValue.h"
#include "Common/Files/oCSerializableCallSignal0.h"
#include "Common/Files/oIMapStorage.h"
#include "Common/Files/oISerializableCall0.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oIMetaMember.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "ObjectFileTestClasses.h"
#include "ObjectFileTestHelpers.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

// A call that records what its signal tells it in one shared journal.
class oCTestCall : public oISerializableCall0, public oSTestObjectCounter
{
    oMETA_CLASS_DECLARE(oCTestCall);

public:
    oMETA_CLASS_VIRTUALS()
    oCTestCall() { ++s_iLive; }
    // The constructor above raises the live count and the destructor lowers it. A copied call
    // would lower it without having raised it, so copying is ruled out and DuplicateCallAt has to
    // make its second call in another way.
    oCTestCall(const oCTestCall&) = delete;
    ~oCTestCall() override
    {
        // The tag is written while the call still exists, so the place of "~2" in the journal
        // shows whether a call was detached before it was destroyed.
        s_sJournal += "~" + std::to_string(m_iTag) + " ";
        --s_iLive;
    }
    bool Serialize(oISerializer& a_rSerializer) override
    {
        // The base part comes first, then the tag, and && stops at the first failure. The order is
        // part of the stored form: the hand-written file further down has the enable flag before
        // m_iTag.
        return oISerializableCall0::Serialize(a_rSerializer) && a_rSerializer.SerializeInt32(&m_iTag, "m_iTag");
    }
    void Invoke() override
    {
        // The word is "call" plus the tag, such as "call2". CallsRun in the InvokeAll test picks
        // out words by this beginning, so no other journal word may start with "call".
        s_sJournal += "call" + std::to_string(m_iTag) + " ";
        // Last: the hook may destroy this call.
        if (s_fnOnInvoke)
            s_fnOnInvoke(*this);
    }
    // Attaching and detaching are only recorded; the signal pointer is ignored and the base is not
    // called. The order of these words against "added" and "removed" is what the signal tests
    // compare.
    void AttachToSignal(oCSerializableCallSignal0*) override { s_sJournal += "attach" + std::to_string(m_iTag) + " "; }
    void DetachFromSignal(oCSerializableCallSignal0*) override
    {
        s_sJournal += "detach" + std::to_string(m_iTag) + " ";
    }

    // Identifies the call in the journal. It has to be set before the call joins a signal, or the
    // attach entry shows 0.
    std::int32_t m_iTag = 0;
    // Shared by calls and signals, and static so that destructors can still write to it. Calls
    // that outlive a test's last clear() add their "~" entries afterwards, so a test that compares
    // the journal clears it first.
    static inline std::string s_sJournal;
    // Run by every Invoke, after the journal line (null: none).
    static inline std::function<void(oCTestCall&)> s_fnOnInvoke;
};

// A signal that records its notifications in the call journal.
class oCTestSignal : public oCSerializableCallSignal0
{
public:
    void OnCallAdded(oISerializableCall0* a_pCall, bool a_bCreated) override
    {
        // The flag separates CreateCall, recorded as "created42", from AddCall, DuplicateCallAt
        // and AttachAllCalls, recorded as "added4". The downcast requires that a test signal holds
        // nothing but oCTestCall objects.
        oCTestCall::s_sJournal += (a_bCreated ? "created" : "added") +
                                  std::to_string(static_cast<oCTestCall*>(a_pCall)->m_iTag) + " ";
        Hook(*a_pCall, true);
    }
    void OnCallRemoved(oISerializableCall0* a_pCall) override
    {
        oCTestCall::s_sJournal += "removed" + std::to_string(static_cast<oCTestCall*>(a_pCall)->m_iTag) + " ";
        Hook(*a_pCall, false);
    }

    // Run by both hooks after the journal line (a_bAdded: OnCallAdded); it
    // may destroy the signal.
    static inline std::function<void(oCTestCall& a_rCall, bool a_bAdded)> s_fnOnHook;

private:
    // Static on purpose: after the function returns, the signal may be gone, and nothing here
    // reads a member of it. Both notifications call this as their last step for the same reason.
    static void Hook(oISerializableCall0& a_rCall, bool a_bAdded)
    {
        if (s_fnOnHook)
        {
            // Runs from a local copy, so a hook that clears or replaces s_fnOnHook does not
            // destroy the function object it is running in. Test hooks capture their state by
            // reference, so the copy works on the same variables.
            const std::function<void(oCTestCall&, bool)> fn = s_fnOnHook;
            fn(static_cast<oCTestCall&>(a_rCall), a_bAdded);
        }
    }
};

// The holder of a signal, as a game object holds its game-call signals.
class oCTestSignalHolder : public oISerializable
{
    oMETA_CLASS_DECLARE(oCTestSignalHolder);

public:
    oMETA_CLASS_VIRTUALS()
    oCTestSignalHolder() = default;
    oCTestSignalHolder(const oCTestSignalHolder&) = delete;
    // Empties the signal while it is still a complete oCTestSignal. In the signal's own base
    // destructor the overridden OnCallRemoved could no longer be reached. The expected true also
    // says that the signal outlived the removal.
    ~oCTestSignalHolder() override { EXPECT_TRUE(m_oSignal.RemoveAllCalls()); }
    // Adds nothing of its own around the signal, so the stored body of a holder is exactly what
    // the signal writes. The tests that edit holder files rely on that.
    bool Serialize(oISerializer& a_rSerializer) override { return m_oSignal.Serialize(a_rSerializer); }

    oCTestSignal m_oSignal;
};

// A section with one stored number and a counted lifetime. Start appends the section's name to a
// static string without separators, so three started sections give one word such as
// "firstsecondshadowed" that also proves their order.
class oCTestSection : public oIApplicationSettingsSection, public oSTestObjectCounter
{
    oMETA_CLASS_DECLARE(oCTestSection);

public:
    oMETA_CLASS_VIRTUALS()
    oCTestSection() { ++s_iLive; }
    oCTestSection(const oCTestSection&) = delete;
    ~oCTestSection() override { --s_iLive; }
    bool Serialize(oISerializer& a_rSerializer) override
    {
        // The base part, which holds the section's name, is stored ahead of m_iValue; a failure
        // there leaves the value unread.
        return oIApplicationSettingsSection::Serialize(a_rSerializer) &&
               a_rSerializer.SerializeInt32(&m_iValue, "m_iValue");
    }
    void Start() override { s_sStarted += m_sName.GetText(); }

    std::int32_t m_iValue = 0;
    static inline std::string s_sStarted;
};

// The least a map storage needs for a round trip: one number, stored without calling the base. The
// test of renamed classes uses it as its root object.
class oCTestMapStorage : public oIMapStorage
{
    oMETA_CLASS_DECLARE(oCTestMapStorage);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override { return a_rSerializer.SerializeInt32(&m_iValue, "m_iValue"); }

    std::int32_t m_iValue = 0;
};

// Text files show these ids in decimal. 0x7E590101 is 2119762177 and 0x7E590102 is 2119762178, the
// numbers in the hand-written file of the format minor seven test, so changing an id here makes
// that file unreadable.
oMETA_CLASS_DEFINE_CONCRETE(oCTestCall, 0x7E590101, oISerializableCall0, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTestSignalHolder, 0x7E590102, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTestSection, 0x7E590103, oIApplicationSettingsSection, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTestMapStorage, 0x7E590104, oIMapStorage, oEMetaRoute::Virtual)

namespace
{
// Looks for the text and its newline, not for the start of a line: a_sLine must not occur earlier
// as the tail of a longer line, or that tail is cut out instead.
std::string EraseLine(const std::string& a_s, const std::string& a_sLine)
{
    return oReplaceFirst(a_s, a_sLine + "\n", "");
}

// The caller owns the call until AddCall hands it to a signal, which destroys it in DeleteCallAt
// or RemoveAllCalls. RemoveCallAt gives the ownership back.
oCTestCall* NewCall(std::int32_t a_iTag)
{
    oCTestCall* pCall = oNewTestObject<oCTestCall>();
    pCall->m_iTag = a_iTag;
    return pCall;
}

// The section belongs to the caller until AddSection hands it to a settings object, which destroys
// it in ReleaseSections or at its own end.
oCTestSection* NewSection(const char* a_pName, std::int32_t a_iValue)
{
    oCTestSection* pSection = oNewTestObject<oCTestSection>();
    pSection->m_sName = a_pName;
    pSection->m_iValue = a_iValue;
    return pSection;
}

} // namespace

// Class ids, versions and labels are keys of stored files.
TEST(oSerializableServicesTest, ClassIdsVersionsLabelsAndBasesAreThoseOfStoredFiles)
{
    struct oSCase
    {
        oIMetaClass* m_pClass;
        const char* m_pName;
        std::uint32_t m_uId;
        // Only the minor part varies between the classes; the major part is 1 for the whole table
        // and is added in the comparison below.
        std::uint16_t m_u16Minor;
        const char* m_pLabel;
        // Null for a class registered without a base, as the signal, the delegate argument and
        // oISerializable itself are.
        oIMetaClass* m_pBase;
    };
    oIMetaClass* pSerializable = oISerializable::GetStaticMetaClass();
    oIMetaClass* pProfileValue = oIPerformanceProfileValue::GetStaticMetaClass();
    const oSCase aCases[] = {
        {pSerializable, "oISerializable", 1941868, 0, "Serializable", nullptr},
        {oISerializableCall0::GetStaticMetaClass(), "oISerializableCall0", 8230, 1, "", pSerializable},
        {oCSerializableCallSignal0::GetStaticMetaClass(), "oCSerializableCallSignal0", 8231, 0, "", nullptr},
        {oCApplicationSettings::GetStaticMetaClass(), "oCApplicationSettings", 1941779, 0, "Application settings",
         pSerializable},
        {oIApplicationSettingsSection::GetStaticMetaClass(), "oIApplicationSettingsSection", 1941778, 0, "",
         pSerializable},
        {pProfileValue, "oIPerformanceProfileValue", 1941663, 1, "Performance profile value", pSerializable},
        {oCFloatPerformanceProfileValue::GetStaticMetaClass(), "oCFloatPerformanceProfileValue", 328094804, 0,
         "Float Performance profile value", pProfileValue},
        {oCBoolPerformanceProfileValue::GetStaticMetaClass(), "oCBoolPerformanceProfileValue", 328094805, 0,
         "Bool Performance profile value", pProfileValue},
        {oCIntPerformanceProfileValue::GetStaticMetaClass(), "oCIntPerformanceProfileValue", 328094806, 0,
         "Int Performance profile value", pProfileValue},
        {oIMapStorage::GetStaticMetaClass(), "oIMapStorage", 32651106, 0, "", pSerializable},
        {oICollection::GetStaticMetaClass(), "oICollection", 0x66AADC, 0, "Collection", pSerializable},
        {oCGoDelegateArgument::GetStaticMetaClass(), "oCGoDelegateArgument", 0x1FC1, 0, "", nullptr},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // A class that was not created is represented by a marker address, not by null. The check
        // is an ASSERT because the lines below call methods through the pointer.
        ASSERT_NE(oMetaClassNotCreated(), rCase.m_pClass);
        EXPECT_STREQ(rCase.m_pName, rCase.m_pClass->GetNameText());
        EXPECT_EQ(rCase.m_uId, rCase.m_pClass->GetId());
        // The major version sits in the low 16 bits and the minor in the high 16. Minor 1 gives
        // 0x00010001, which text files show as (1.1); minor 0 gives plain 1, shown as (1.0).
        EXPECT_EQ(1u | (std::uint32_t(rCase.m_u16Minor) << 16), rCase.m_pClass->GetVersion());
        EXPECT_STREQ(rCase.m_pLabel, rCase.m_pClass->GetLabelText());
        EXPECT_EQ(rCase.m_pBase, rCase.m_pClass->GetBase());
    }
    // Files holding object vectors name their root "oISerializable".
    oCGameObjectVectorSerializable oVector;
    // The vector class reports the meta class of oISerializable instead of one of its own, so its
    // class id is the 1941868 of the first table row.
    EXPECT_EQ(pSerializable, oVector.GetMetaClass());
    EXPECT_EQ(1941868u, oVector.GetClassId());
}

TEST(oSerializableServicesTest, RegisteredMembersAreTheStoredFields)
{
    oIMetaClass* pCall = oISerializableCall0::GetStaticMetaClass();
    ASSERT_EQ(1u, pCall->GetAttributes().Count());
    EXPECT_STREQ("m_bEnable", pCall->GetAttributes()[0]->GetNameText());
    // The registered offset is compared with the one the compiler gives, so a member that moves in
    // the class cannot silently part from its registration.
    EXPECT_EQ(oMETA_OFFSETOF(oISerializableCall0, m_bEnable), pCall->GetAttributes()[0]->GetOffset());

    oIMetaClass* pSettings = oCApplicationSettings::GetStaticMetaClass();
    ASSERT_EQ(1u, pSettings->GetAttributes().Count());
    oIMetaAttribute* pSections = pSettings->GetAttributes()[0];
    EXPECT_STREQ("m_vpSections", pSections->GetNameText());
    EXPECT_EQ(oMETA_OFFSETOF(oCApplicationSettings, m_vpSections), pSections->GetOffset());
    EXPECT_EQ(oGetValueMetaType<oCTVector<oIApplicationSettingsSection*>>(), pSections->GetValueType());
    // As addresses: the marker is no object, and turning it into a pointer to
    // the base type would be an upcast of no object.
    EXPECT_NE(static_cast<const void*>(oMetaClassNotCreated()), static_cast<const void*>(pSections->GetValueType()));
}

TEST(oSerializableServicesTest, AbstractBasesCannotBeCreatedByLoaders)
{
    // The signal belongs in this list too: it is read as a member of the object that holds it, as
    // oCTestSignalHolder does, and not created from a file by itself.
    for (oIMetaClass* pClass : {oISerializableCall0::GetStaticMetaClass(), oICollection::GetStaticMetaClass(),
                                oIPerformanceProfileValue::GetStaticMetaClass(),
                                oCSerializableCallSignal0::GetStaticMetaClass()})
    {
        SCOPED_TRACE(pClass->GetNameText());
        EXPECT_FALSE(oIsCreatableSerializableClass(pClass));
    }
    // A settings section and a map storage are plain classes of their own:
    // an empty one can be built.
    for (oIMetaClass* pClass : {oCApplicationSettings::GetStaticMetaClass(),
                                oIApplicationSettingsSection::GetStaticMetaClass(), oIMapStorage::GetStaticMetaClass()})
    {
        SCOPED_TRACE(pClass->GetNameText());
        EXPECT_TRUE(oIsCreatableSerializableClass(pClass));
    }
}

TEST(oSerializableServicesTest, DelegateArgumentsOwnTheirValueAsVariantsDo)
{
    oIMetaClass* pClass = oCGoDelegateArgument::GetStaticMetaClass();
    EXPECT_EQ(sizeof(oCGoDelegateArgument), pClass->GetSizeAlign()->m_uSize);
    // The object comes from the meta class and must go back through it: oDeleteMetaValue with the
    // same pClass ends it, not a plain delete.
    oCGoDelegateArgument* pArgument = static_cast<oCGoDelegateArgument*>(pClass->CreateInstance());
    EXPECT_EQ(nullptr, pArgument->m_pDelegate);
    EXPECT_EQ(nullptr, pArgument->m_pParameter);
    EXPECT_TRUE(pArgument->m_oValue.IsEmpty());
    // Empty and not owned are separate states to check: a fresh argument has no value and also
    // nothing to free. SetCopyOf below gives it a value of its own.
    EXPECT_FALSE(pArgument->m_oValue.IsOwned());
    pArgument->m_oValue.SetCopyOf(2.5f);

    // A copy owns an independent value; destroying both frees both.
    oCGoDelegateArgument* pCopy = static_cast<oCGoDelegateArgument*>(pClass->Allocate());
    // Allocate only reserves memory, so pCopy points to no object until CopyConstruct has run; no
    // member may be read before this line.
    pClass->CopyConstruct(pCopy, pArgument);
    ASSERT_TRUE(pCopy->m_oValue.IsOwned());
    EXPECT_NE(pCopy->m_oValue.GetValue(), pArgument->m_oValue.GetValue());
    // The source goes first and the copy is read afterwards. If both shared one value, the next
    // line would read freed memory. 2.5 has an exact float form, so comparing with == is sound.
    oDeleteMetaValue(pClass, pArgument);
    EXPECT_EQ(2.5f, pCopy->m_oValue.As<float>());
    oDeleteMetaValue(pClass, pCopy);
}

TEST(oSerializableServicesTest, ProfileLabelsFollowTheProfileIndex)
{
    // Ten profiles have a name. Indexes 10 and 11 are the first two past the end and give the same
    // " - " as the far index 1000, so an index out of range yields a label and not a null pointer.
    const char* const apLabels[] = {"PC Low",       "PC Medium",    "PC High",         "PC Custom",
                                    "PS4 Classic",  "PS4 Pro",      "XOne Classic",    "XOne Scorpio",
                                    "Switch Handheld", "Switch Docked", " - ",         " - "};
    for (std::uint32_t i = 0; i < 12; ++i)
        EXPECT_STREQ(apLabels[i], oGetPerformanceProfileLabel(i)) << i;
    EXPECT_STREQ(" - ", oGetPerformanceProfileLabel(1000));
}

TEST(oSerializableServicesTest, ProfileValueMembersHaveTheirIdsNamesLabelsAndPlaces)
{
    oCFloatPerformanceProfileValue oFloat;
    oCIntPerformanceProfileValue oInt;
    oCBoolPerformanceProfileValue oBool;
    // One row for each value type. The address of element 0 and the element size are enough to
    // work out where element i must lie, without the loop knowing the type.
    struct oSCase
    {
        oIMetaClass* m_pClass;
        const void* m_pObject;
        const void* m_pFirst;
        std::size_t m_uStride;
    };
    const oSCase aCases[] = {
        {oCFloatPerformanceProfileValue::GetStaticMetaClass(), &oFloat, &oFloat.m_atValues[0], sizeof(float)},
        {oCIntPerformanceProfileValue::GetStaticMetaClass(), &oInt, &oInt.m_atValues[0], sizeof(int)},
        {oCBoolPerformanceProfileValue::GetStaticMetaClass(), &oBool, &oBool.m_atValues[0], sizeof(bool)},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pClass->GetNameText());
        EXPECT_EQ(10u, rCase.m_pClass->GetAttributes().Count());
        for (std::uint32_t i = 0; i < 10; ++i)
        {
            // The ids rise by one from 328095207 in index order, and the three classes use the
            // same ten. Element 3 therefore has id 328095210, the one looked up again after the
            // loop.
            oIMetaMember* pMember = rCase.m_pClass->FindMemberById(328095207u + i, false);
            ASSERT_NE(nullptr, pMember) << i;
            EXPECT_EQ("m_atValues[" + std::to_string(i) + "]", std::string(pMember->GetNameText()));
            EXPECT_STREQ(oGetPerformanceProfileLabel(i), pMember->GetLabelText());
            // The lookup returns the general member type; the offset is asked of an attribute, so
            // the cast also proves that the member is a data field.
            oIMetaAttribute* pAttribute = dynamic_cast<oIMetaAttribute*>(pMember);
            ASSERT_NE(nullptr, pAttribute);
            // Both sides are byte addresses. For element 3 of the float class the left side is 12
            // bytes past m_atValues[0], and the right side is the object's start plus the
            // registered offset.
            EXPECT_EQ(static_cast<const char*>(rCase.m_pFirst) + i * rCase.m_uStride,
                      static_cast<const char*>(rCase.m_pObject) + pAttribute->GetOffset());
        }
    }
    // The loop compares labels with oGetPerformanceProfileLabel, so a shift in that function would
    // go along unnoticed there. This pair of id and label is written out to pin it.
    oIMetaMember* pCustom = oCFloatPerformanceProfileValue::GetStaticMetaClass()->FindMemberById(328095210, false);
    ASSERT_NE(nullptr, pCustom);
    EXPECT_STREQ("PC Custom", pCustom->GetLabelText());
}

TEST(oSerializableServicesTest, ProfileValuesStartAtZeroAndCopyAllTenEntries)
{
    oCFloatPerformanceProfileValue oValue;
    for (float fValue : oValue.m_atValues)
        EXPECT_EQ(0.0f, fValue);
    // The entries 0.5 to 9.5 all differ, so a copy that stops early or is shifted by one shows up.
    // They are exact in binary, which allows the comparison without a tolerance.
    for (int i = 0; i < 10; ++i)
        oValue.m_atValues[i] = float(i) + 0.5f;
    oCFloatPerformanceProfileValue oCopy(oValue);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(float(i) + 0.5f, oCopy.m_atValues[i]);
    oCBoolPerformanceProfileValue oBool;
    for (bool bValue : oBool.m_atValues)
        EXPECT_FALSE(bValue);
}

TEST(oSerializableServicesTest, ProfileValuesRoundTripInIndexOrderInBothForms)
{
    oCIntPerformanceProfileValue oInt;
    oCBoolPerformanceProfileValue oBool;
    oCFloatPerformanceProfileValue oFloat;
    for (int i = 0; i < 10; ++i)
    {
        // The ints run 100, 93 and so on down to 37, the bools are true at 1, 4 and 7, and the
        // floats go from 0 to -11.25 without rounding. A swapped pair of neighbours is visible in
        // the int and float arrays.
        oInt.m_atValues[i] = 100 - 7 * i;
        oBool.m_atValues[i] = (i % 3) == 1;
        oFloat.m_atValues[i] = -1.25f * float(i);
    }
    const std::string sText = oSaveText(&oInt);
    // The length is stored ahead of the entries, and entry 0 comes first. The next check pins the
    // class line: id 328094806, version 1.0 and the id of its base.
    EXPECT_NE(std::string::npos, sText.find("// typeof(_oCArray)\nu|Array.Length=10\ni|Array[0]=100\n"));
    EXPECT_NE(std::string::npos, sText.find("*Class2=oCIntPerformanceProfileValue[328094806](1.0)<[1941663]"));

    oCIntPerformanceProfileValue oIntText, oIntBinary;
    ASSERT_TRUE(oLoadText(sText, &oIntText));
    // Only the int class goes through both forms here; the bool class is checked in binary and the
    // float class in text.
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oInt), &oIntBinary));
    oCBoolPerformanceProfileValue oBoolBack;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oBool), &oBoolBack));
    oCFloatPerformanceProfileValue oFloatBack;
    ASSERT_TRUE(oLoadText(oSaveText(&oFloat), &oFloatBack));
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(oInt.m_atValues[i], oIntText.m_atValues[i]) << i;
        EXPECT_EQ(oInt.m_atValues[i], oIntBinary.m_atValues[i]) << i;
        EXPECT_EQ(oBool.m_atValues[i], oBoolBack.m_atValues[i]) << i;
        EXPECT_EQ(oFloat.m_atValues[i], oFloatBack.m_atValues[i]) << i;
    }
}

TEST(oSerializableServicesTest, ProfileValueStoredUnderTheOldSectionBaseLoads)
{
    oCFloatPerformanceProfileValue oValue;
    // Only the last entry is set, so the load has to get through all ten to bring back 3.5.
    oValue.m_atValues[9] = 3.5f;
    const std::string sText = oSaveText(&oValue);
    // The file of an older build: the value's base was the settings section.
    std::string sOld = oReplaceFirst(sText, "oIPerformanceProfileValue[1941663](1.1)<[1941868]",
                                    "oIApplicationSettingsSection[1941778](1.0)<[1941868]");
    // The base is named in two places: its own class entry, and the link after "<" in the entry of
    // the float class. Both must change together, or the class list would point to a base id that
    // it does not contain.
    sOld = oReplaceFirst(sOld, "[328094804](1.0)<[1941663]", "[328094804](1.0)<[1941778]");
    oCFloatPerformanceProfileValue oOld;
    ASSERT_TRUE(oLoadText(sOld, &oOld));
    EXPECT_EQ(3.5f, oOld.m_atValues[9]);

    // Keeps the id 1941778 and changes only the name in front of it. The load must fail, so the id
    // alone does not make a foreign base acceptable.
    const std::string sOther = oReplaceFirst(sOld, "oIApplicationSettingsSection[", "oISomeOtherBase[");
    oCFloatPerformanceProfileValue oOther;
    EXPECT_FALSE(oLoadText(sOther, &oOther));
}

TEST(oSerializableServicesTest, MapStorageAcceptsAnyStoredClassName)
{
    oCTestMapStorage oStorage;
    oStorage.m_iValue = 41;
    const std::string sText = oSaveText(&oStorage);
    // Only the stored name changes; the id and the fields stay. A map storage must load all the
    // same, unlike the float value above, which refuses a renamed base.
    const std::string sRenamed = oReplaceFirst(sText, "oCTestMapStorage[", "oCOldStorageName[");
    oCTestMapStorage oLoaded;
    ASSERT_TRUE(oLoadText(sRenamed, &oLoaded));
    EXPECT_EQ(41, oLoaded.m_iValue);
}

TEST(oSerializableServicesTest, CallEnableFlagRoundTripsAndVersionOneZeroKeepsItEnabled)
{
    oCTestCall oCall;
    EXPECT_TRUE(oCall.m_bEnable);
    // Both fields are moved off their defaults, so that a load which leaves them alone cannot pass
    // for a correct one.
    oCall.m_bEnable = false;
    oCall.m_iTag = 12;
    const std::string sText = oSaveText(&oCall);
    EXPECT_NE(std::string::npos, sText.find("oISerializableCall0[8230](1.1)<[1941868]"));
    // The flag is stored without a member name, which the text form shows as (null).
    EXPECT_NE(std::string::npos, sText.find("\nb|(null)=0\n"));
    oCTestCall oLoaded;
    ASSERT_TRUE(oLoadText(sText, &oLoaded));
    EXPECT_FALSE(oLoaded.m_bEnable);
    EXPECT_EQ(12, oLoaded.m_iTag);
    oCTestCall oBinary;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oCall), &oBinary));
    EXPECT_FALSE(oBinary.m_bEnable);

    // Written before the flag existed: no flag line, class version 1.0.
    std::string sOld = oReplaceFirst(sText, "oISerializableCall0[8230](1.1)", "oISerializableCall0[8230](1.0)");
    // The version and the line must change together. For version 1.0 the reader expects no flag,
    // so a flag line left in place would stand where it looks for m_iTag.
    sOld = EraseLine(sOld, "b|(null)=0");
    oCTestCall oOld;
    ASSERT_TRUE(oLoadText(sOld, &oOld));
    // Nothing in the file sets the flag, so it keeps the true that the constructor gave it.
    EXPECT_TRUE(oOld.m_bEnable);
    EXPECT_EQ(12, oOld.m_iTag);
    oCTestCall::s_sJournal.clear();
}

TEST(oSerializableServicesTest, SignalAttachesNotifiesAndDestroysCallsInOrder)
{
    oCTestCall::s_sJournal.clear();
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    {
        oCTestSignal oSignal;
        oSignal.AddCall(NewCall(1));
        oSignal.AddCall(NewCall(2));
        // For each call the attach comes before the notification, so a hook is told of a call that
        // is already linked.
        EXPECT_EQ("attach1 added1 attach2 added2 ", oCTestCall::s_sJournal);
        ASSERT_EQ(2u, oSignal.GetCalls().Count());
        oCTestCall::s_sJournal.clear();
        // These calls are attached already, and the walk attaches and announces them once more. It
        // makes no distinction between linked and unlinked calls; its main use is after a load,
        // which leaves calls unattached.
        EXPECT_TRUE(oSignal.AttachAllCalls());
        EXPECT_EQ("attach1 added1 attach2 added2 ", oCTestCall::s_sJournal);
        oCTestCall::s_sJournal.clear();
        EXPECT_TRUE(oSignal.RemoveAllCalls());
        // Removal goes from the last call to the first and finishes one before it starts the next:
        // notify, detach, destroy. Call 2 is gone before call 1 is told anything.
        EXPECT_EQ("removed2 detach2 ~2 removed1 detach1 ~1 ", oCTestCall::s_sJournal);
        EXPECT_EQ(0u, oSignal.GetCalls().Count());
    }
    EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
    oCTestCall::s_sJournal.clear();
}

namespace
{
// The tags of the signal's calls in array order.
std::string SignalTags(const oCSerializableCallSignal0& a_rSignal)
{
    // The result has a space after each tag, so calls 1, 2 and 3 give "1 2 3 " and an empty signal
    // gives an empty string.
    std::string sTags;
    for (oISerializableCall0* pCall : a_rSignal.GetCalls())
        sTags += std::to_string(static_cast<oCTestCall*>(pCall)->m_iTag) + " ";
    return sTags;
}

// Supplies calls to CreateCall in two steps: Create returns a call with tag 0, and PrepareCall
// then sets 42. The journal tag tells whether the preparation had run by the time the call was
// attached.
class oCTestCallFactory : public oCSerializableCallSignal0::oIFactory
{
public:
    oISerializableCall0* Create() override { return NewCall(0); }
    void PrepareCall(oISerializableCall0* a_pCall) override { static_cast<oCTestCall*>(a_pCall)->m_iTag = 42; }
};
} // namespace

TEST(oSerializableServicesTest, SignalCallListEditsKeepLinksAndHooksInStep)
{
    oCTestCall::s_sJournal.clear();
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    {
        oCTestSignal oSignal;
        oSignal.AddCall(NewCall(1));
        oSignal.AddCall(NewCall(2));
        oSignal.AddCall(NewCall(3));
        oCTestCall::s_sJournal.clear();

        // Duplicating the first places the copy second; the last, at the end.
        ASSERT_NE(nullptr, oSignal.DuplicateCallAt(0));
        EXPECT_EQ("1 1 2 3 ", SignalTags(oSignal));
        // The list is now 1 1 2 3, so index 3 is the call with tag 3, and its copy lands at the
        // end.
        ASSERT_NE(nullptr, oSignal.DuplicateCallAt(3));
        EXPECT_EQ("1 1 2 3 3 ", SignalTags(oSignal));
        // The copies are announced as added, not created, and the tag is already there when they
        // are attached; otherwise the first word would be "attach0".
        EXPECT_EQ("attach1 added1 attach3 added3 ", oCTestCall::s_sJournal);
        // Five calls are in the list, so 5 is the first index past the end. It yields null, and
        // the later tag list shows that nothing was added.
        EXPECT_EQ(nullptr, oSignal.DuplicateCallAt(5));

        // A created call is reported as created, after its preparation.
        oCTestCallFactory oFactory;
        oCTestCall::s_sJournal.clear();
        ASSERT_NE(nullptr, oSignal.CreateCall(oFactory));
        EXPECT_EQ("attach42 created42 ", oCTestCall::s_sJournal);

        // A removed call is detached but alive, and can join another signal.
        oCTestCall::s_sJournal.clear();
        // The list is 1 1 2 3 3 42 here, so index 2 takes out call 2. It now belongs to the test
        // and would leak if it were not handed to oOther below.
        oISerializableCall0* pRemoved = oSignal.RemoveCallAt(2);
        ASSERT_NE(nullptr, pRemoved);
        EXPECT_EQ("removed2 detach2 ", oCTestCall::s_sJournal);
        EXPECT_EQ("1 1 3 3 42 ", SignalTags(oSignal));
        oCTestSignal oOther;
        oOther.AddCall(pRemoved);
        EXPECT_EQ("2 ", SignalTags(oOther));
        EXPECT_EQ(nullptr, oSignal.RemoveCallAt(99));

        // Deleting destroys; InvokeAll runs every call at once in array order.
        oCTestCall::s_sJournal.clear();
        // Goes through the same two steps as RemoveCallAt and then destroys the call, which the
        // extra "~1" shows.
        oSignal.DeleteCallAt(0);
        EXPECT_EQ("removed1 detach1 ~1 ", oCTestCall::s_sJournal);
        oCTestCall::s_sJournal.clear();
        EXPECT_TRUE(oSignal.InvokeAll());
        EXPECT_EQ("call1 call3 call3 call42 ", oCTestCall::s_sJournal);
        // Both signals are emptied by hand before they go out of scope, while their hooks can
        // still be reached. The count below covers the moved call as well.
        EXPECT_TRUE(oSignal.RemoveAllCalls());
        EXPECT_TRUE(oOther.RemoveAllCalls());
    }
    EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
    oCTestCall::s_sJournal.clear();
}

// The calls a signal runs may edit it: the walk runs those still in the
// signal when reached, leaves the added ones for the next run, and stops when
// the signal is destroyed.
TEST(oSerializableServicesTest, InvokeAllWhileCallsEditTheSignal)
{
    using fnAct = void (*)(oCTestSignal*& a_rpSignal, oCTestCall& a_rCall);
    struct oSCase
    {
        const char* m_pName;
        std::int32_t m_iActor; // the call whose first Invoke acts
        // Takes the pointer by reference, so that the case that deletes the signal can also set
        // the test's own pointer to null.
        fnAct m_fnAct;
        const char* m_pFirstRun;
        bool m_bSignalLives;
        // The second run shows the list the edit left behind: calls added during the first run
        // appear here for the first time.
        const char* m_pSecondRun;
    };
    // The third case shows why a plain index is not enough. While call 2 runs at index 1, call 1
    // is deleted and call 3 slides from index 2 to 1; moving on to index 2 would miss it, yet "1 2
    // 3 " is expected. When call 2 is taken out and added again, it counts as new and waits for
    // the second run, although it is the same object.
    const oSCase aCases[] = {
        {"1 deletes itself", 1, [](oCTestSignal*& a_rp, oCTestCall&) { a_rp->DeleteCallAt(0); }, "1 2 3 ", true,
         "2 3 "},
        {"1 deletes the next", 1, [](oCTestSignal*& a_rp, oCTestCall&) { a_rp->DeleteCallAt(1); }, "1 3 ", true,
         "1 3 "},
        {"2 deletes the one before it", 2, [](oCTestSignal*& a_rp, oCTestCall&) { a_rp->DeleteCallAt(0); },
         "1 2 3 ", true, "2 3 "},
        {"1 adds one", 1, [](oCTestSignal*& a_rp, oCTestCall&) { a_rp->AddCall(NewCall(4)); }, "1 2 3 ", true,
         "1 2 3 4 "},
        {"1 takes 2 out and adds it again", 1,
         [](oCTestSignal*& a_rp, oCTestCall&) { a_rp->AddCall(a_rp->RemoveCallAt(1)); }, "1 3 ", true, "1 3 2 "},
        {"1 rebuilds 2 in place as 5", 1,
         [](oCTestSignal*& a_rp, oCTestCall&) {
             oCTestCall* pOld = static_cast<oCTestCall*>(a_rp->RemoveCallAt(1));
             // Ends the call but keeps its memory, and the next line builds call 5 at the same
             // address. A walk that knew its calls by address alone would take 5 for the call 2 it
             // had still to run; it must wait for the next run.
             pOld->~oCTestCall();
             oCTestCall* pNew = new (pOld) oCTestCall();
             pNew->m_iTag = 5;
             a_rp->AddCall(pNew);
         },
         "1 3 ", true, "1 3 5 "},
        {"2 destroys the signal", 2,
         [](oCTestSignal*& a_rp, oCTestCall&) {
             // This also destroys call 2, whose Invoke is still on the stack. That works because
             // Invoke touches no member after its hook returns.
             EXPECT_TRUE(a_rp->RemoveAllCalls());
             delete a_rp;
             a_rp = nullptr;
         },
         "1 2 ", false, ""},
    };
    // Keeps the invocations and drops the rest: "call1 removed1 detach1 ~1 call2 " becomes "1 2 ".
    // It also clears the journal, so the next use sees only the next run.
    const auto CallsRun = [] {
        std::istringstream oWords(oCTestCall::s_sJournal);
        std::string sWord, sRun;
        while (oWords >> sWord)
            if (sWord.rfind("call", 0) == 0)
                sRun += sWord.substr(4) + " ";
        oCTestCall::s_sJournal.clear();
        return sRun;
    };
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCTestSignal* pSignal = new oCTestSignal;
        for (std::int32_t iTag = 1; iTag <= 3; ++iTag)
            pSignal->AddCall(NewCall(iTag));
        oCTestCall::s_sJournal.clear();
        // Limits the action to the first run. Without it, call 1 would act again in the second
        // InvokeAll and the expected second list would not hold.
        bool bActed = false;
        oCTestCall::s_fnOnInvoke = [&](oCTestCall& a_rCall) {
            if (bActed || a_rCall.m_iTag != rCase.m_iActor)
                return;
            bActed = true;
            rCase.m_fnAct(pSignal, a_rCall);
        };
        // The result says whether the signal still exists. In the last case it is deleted during
        // this call, so InvokeAll has to return false without reading its own members.
        EXPECT_EQ(rCase.m_bSignalLives, pSignal->InvokeAll());
        EXPECT_EQ(rCase.m_pFirstRun, CallsRun());
        if (pSignal)
        {
            EXPECT_TRUE(pSignal->InvokeAll());
            EXPECT_EQ(rCase.m_pSecondRun, CallsRun());
            EXPECT_TRUE(pSignal->RemoveAllCalls());
            delete pSignal;
        }
        // The hook holds references to variables of this loop pass, so it must be gone before they
        // are.
        oCTestCall::s_fnOnInvoke = nullptr;
        EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
    }
    oCTestCall::s_sJournal.clear();
}

namespace
{
// What the signal's hook does when it is first told of a call.
enum class oESignalHookAct
{
    Nothing,
    RemoveSelf,    // the call told of leaves the signal and is deleted
    RemoveNext,    // the call the walk reaches next leaves and is deleted
    Add,           // call 4 joins the signal
    RebuildNext,   // the next call leaves, call 5 is built in its storage and joins
    DestroySignal, // the signal's calls go, then the signal
};
} // namespace

// Mended: attaching walked the array by index, so a hook that took a call
// out had the next one skipped and one added attached twice; removing all
// detached and destroyed the call it had read before the hook, freed or
// not, at an index the hook may have moved; neither stopped when the hook
// destroyed the signal.
TEST(oSerializableServicesTest, AttachingOrRemovingAllCallsWhileTheHookEditsTheSignal)
{
    // One edit made by the hook, with the results expected from both walks. The same row serves
    // AttachAllCalls and RemoveAllCalls.
    struct oSAct
    {
        const char* m_pName;
        oESignalHookAct m_eAct;
        const char* m_pAttachTold; // calls the attach walk told of (1 2 3 in order)
        const char* m_pAttached;   // the calls after, null when the signal went
        const char* m_pRemoveTold; // calls the remove walk told of (from 3 down)
    };
    // The walks treat added calls differently. With "add a call", attaching tells of 1 2 3 and
    // leaves 4 out, since AddCall has attached it already. Removing has to empty the signal: it is
    // told of 3, call 4 joins at the end, 3 leaves, and the last one is now 4, then 2, then 1.
    // With the rebuilt call the list becomes 1 3 5, which gives 3 5 1.
    const oSAct aActs[] = {
        {"nothing", oESignalHookAct::Nothing, "1 2 3 ", "1 2 3 ", "3 2 1 "},
        {"remove the call told of", oESignalHookAct::RemoveSelf, "1 2 3 ", "2 3 ", "3 2 1 "},
        {"remove the next call", oESignalHookAct::RemoveNext, "1 3 ", "1 3 ", "3 1 "},
        {"add a call", oESignalHookAct::Add, "1 2 3 ", "1 2 3 4 ", "3 4 2 1 "},
        {"rebuild the next call in its storage", oESignalHookAct::RebuildNext, "1 3 ", "1 3 5 ", "3 5 1 "},
        {"destroy the signal", oESignalHookAct::DestroySignal, "1 ", nullptr, "3 "},
    };
    const auto Tags = [](const oCTestSignal& a_rSignal) {
        std::string sTags;
        for (oISerializableCall0* pCall : a_rSignal.GetCalls())
            sTags += std::to_string(static_cast<oCTestCall*>(pCall)->m_iTag) + " ";
        return sTags;
    };
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    for (bool bAttach : {true, false})
        for (const oSAct& rAct : aActs)
        {
            SCOPED_TRACE(std::string(bAttach ? "AttachAllCalls: " : "RemoveAllCalls: ") + rAct.m_pName);
            oCTestSignal* pSignal = new oCTestSignal;
            for (std::int32_t iTag = 1; iTag <= 3; ++iTag)
                pSignal->AddCall(NewCall(iTag));
            std::string sTold;
            bool bActing = false;
            bool bActed = false;
            // Set after the three calls were added, so their notifications are not recorded.
            oCTestSignal::s_fnOnHook = [&](oCTestCall& a_rCall, bool a_bAdded) {
                // Lets through only what the walk itself reports: not the other kind of
                // notification, not those caused by the hook's own edit, and none after the signal
                // is gone.
                if (a_bAdded != bAttach || bActing || !pSignal)
                    return;
                // The tag is noted before the edit, because the edit may destroy a_rCall; it is
                // not read again after this line.
                sTold += std::to_string(a_rCall.m_iTag) + " ";
                if (bActed)
                    return;
                bActed = true;
                bActing = true;
                // The place of the call told of, and of the next one reached.
                const std::uint32_t uSelf = bAttach ? 0u : 2u;
                const std::uint32_t uNext = 1u;
                switch (rAct.m_eAct)
                {
                case oESignalHookAct::Nothing: break;
                // During RemoveAllCalls this deletes a call that is already being removed, so
                // OnCallRemoved runs for it a second time, nested; bActing keeps that out of the
                // list. The outer walk must then neither detach nor destroy it again.
                case oESignalHookAct::RemoveSelf: pSignal->DeleteCallAt(uSelf); break;
                case oESignalHookAct::RemoveNext: pSignal->DeleteCallAt(uNext); break;
                case oESignalHookAct::Add: pSignal->AddCall(NewCall(4)); break;
                case oESignalHookAct::RebuildNext:
                {
                    oCTestCall* pOld = static_cast<oCTestCall*>(pSignal->RemoveCallAt(uNext));
                    // Call 5 takes over the address of call 2, so the walk must not mistake it for
                    // the call it was about to reach. Attaching does not tell of 5; removing does,
                    // because 5 is then in the signal.
                    pOld->~oCTestCall();
                    oCTestCall* pNew = new (pOld) oCTestCall();
                    pNew->m_iTag = 5;
                    pSignal->AddCall(pNew);
                    break;
                }
                case oESignalHookAct::DestroySignal:
                {
                    oCTestSignal* pGoing = pSignal;
                    // Cleared before the signal goes, so the code after the walk sees null and
                    // does not use the deleted object.
                    pSignal = nullptr;
                    EXPECT_TRUE(pGoing->RemoveAllCalls());
                    delete pGoing;
                    break;
                }
                }
                bActing = false;
            };
            // The pointer is read before the call and may be null afterwards. The returned flag
            // and the pointer must agree on whether the signal is still there.
            const bool bLives = bAttach ? pSignal->AttachAllCalls() : pSignal->RemoveAllCalls();
            // Removed before the clean-up below, whose RemoveAllCalls would otherwise run the hook
            // again.
            oCTestSignal::s_fnOnHook = nullptr;
            EXPECT_EQ(bLives, rAct.m_pAttached != nullptr);
            EXPECT_EQ(sTold, bAttach ? rAct.m_pAttachTold : rAct.m_pRemoveTold);
            ASSERT_EQ(pSignal != nullptr, rAct.m_pAttached != nullptr);
            if (pSignal)
            {
                // After RemoveAllCalls the signal must be empty, including calls that the hook
                // added on the way.
                EXPECT_EQ(Tags(*pSignal), bAttach ? rAct.m_pAttached : "");
                EXPECT_TRUE(pSignal->RemoveAllCalls());
                delete pSignal;
            }
            EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
        }
    oCTestCall::s_sJournal.clear();
}

TEST(oSerializableServicesTest, SignalStoresEachCallWithItsOwnClassAndLoadsThemUnattached)
{
    oCTestCall::s_sJournal.clear();
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    {
        oCTestSignalHolder oHolder;
        oHolder.m_oSignal.AddCall(NewCall(4));
        oHolder.m_oSignal.AddCall(NewCall(5));
        // Only the second call is switched off, so a flag that is lost or given to the wrong call
        // shows after loading.
        static_cast<oCTestCall*>(oHolder.m_oSignal.GetCalls()[1])->m_bEnable = false;
        const std::string sText = oSaveText(&oHolder);
        EXPECT_NE(std::string::npos, sText.find("*Objects=2\n"));
        EXPECT_NE(std::string::npos, sText.find("Object=C"));
        // In this format an unnamed word of value 1 comes before the length of the call list.
        // Files of format minor seven do not have it, as the next test shows.
        EXPECT_NE(std::string::npos, sText.find("\nu|(null)=1\nu|Vector.Length=2\n"));

        for (bool bBinary : {false, true})
        {
            SCOPED_TRACE(bBinary ? "binary" : "text");
            oCTestSignalHolder oLoaded;
            // Cleared in each pass: the signal loaded in the pass before wrote to the journal when
            // it was emptied.
            oCTestCall::s_sJournal.clear();
            ASSERT_TRUE(bBinary ? oLoadBinary(oSaveBinary(&oHolder), &oLoaded) : oLoadText(sText, &oLoaded));
            // Loading fills the list without attaching or notifying anything. Whoever loads a
            // signal has to call AttachAllCalls afterwards, as the end of this pass does.
            EXPECT_EQ("", oCTestCall::s_sJournal);
            const oCTVector<oISerializableCall0*>& rvpCalls = oLoaded.m_oSignal.GetCalls();
            ASSERT_EQ(2u, rvpCalls.Count());
            // The list holds base pointers; the cast proves that each call came back as the class
            // it was stored with.
            oCTestCall* pFirst = dynamic_cast<oCTestCall*>(rvpCalls[0]);
            oCTestCall* pSecond = dynamic_cast<oCTestCall*>(rvpCalls[1]);
            ASSERT_TRUE(pFirst && pSecond);
            EXPECT_EQ(4, pFirst->m_iTag);
            EXPECT_TRUE(pFirst->m_bEnable);
            EXPECT_EQ(5, pSecond->m_iTag);
            EXPECT_FALSE(pSecond->m_bEnable);
            EXPECT_TRUE(oLoaded.m_oSignal.AttachAllCalls());
            EXPECT_EQ("attach4 added4 attach5 added5 ", oCTestCall::s_sJournal);
        }
    }
    EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
    oCTestCall::s_sJournal.clear();
}

TEST(oSerializableServicesTest, SignalInAFileOfFormatMinorSevenHasNoLeadingWord)
{
    // The call is object 0 of the table and the holder's list refers to it as &0. The holder's
    // body begins directly with Vector.Length, without the unnamed word of newer files. In the
    // call, the flag comes before the tag, in the order in which Serialize reads them.
    const std::string sFile = "//HALBERON oCTextSaver\n"
                              "//V1.7\n"
                              "//FLAGS=0\n"
                              "*Objects=1\n"
                              "*SingleObject0=oCTestCall[2119762177](1.1)\n"
                              "SingleObject0=oCTestCall[2119762177](1.0),oISerializableCall0[8230](1.1),"
                              "oISerializable[1941868](1.0)\n"
                              "{\n"
                              "b|(null)=0\n"
                              "i|m_iTag=9\n"
                              "}\n"
                              "Object=oCTestSignalHolder[2119762178](1.0),oISerializable[1941868](1.0)\n"
                              "{\n"
                              "u|Vector.Length=1\n"
                              "Vector[0]=&0\n"
                              "}\n";
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    {
        oCTestSignalHolder oLoaded;
        ASSERT_TRUE(oLoadText(sFile, &oLoaded));
        ASSERT_EQ(1u, oLoaded.m_oSignal.GetCalls().Count());
        oCTestCall* pCall = dynamic_cast<oCTestCall*>(oLoaded.m_oSignal.GetCalls()[0]);
        ASSERT_NE(nullptr, pCall);
        EXPECT_EQ(9, pCall->m_iTag);
        EXPECT_FALSE(pCall->m_bEnable);
    }
    EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
    oCTestCall::s_sJournal.clear();
}

TEST(oSerializableServicesTest, SignalRefusesACallNamedTwice)
{
    oCTestSignalHolder oHolder;
    oHolder.m_oSignal.AddCall(NewCall(6));
    oHolder.m_oSignal.AddCall(NewCall(7));
    const std::string sText = oSaveText(&oHolder);
    const std::size_t uSecond = sText.find("\nVector[1]=&");
    ASSERT_NE(std::string::npos, uSecond);
    // "\nVector[0]=&" is 12 characters long, so the object number starts 12 past the match. One
    // digit is enough because the file has two calls.
    const std::string sFirstRef = sText.substr(sText.find("\nVector[0]=&") + 12, 1);
    std::string sTwice = sText;
    sTwice.replace(uSecond + 12, 1, sFirstRef);
    // Taken while the holder's two calls exist, so only calls made by the load can change the
    // count.
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    {
        oCTestSignalHolder oLoaded;
        EXPECT_FALSE(oLoadText(sTwice, &oLoaded));
    }
    // Each call is destroyed once; the one no entry kept is not leaked either.
    EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
    oCTestCall::s_sJournal.clear();
}

TEST(oSerializableServicesTest, SettingsFindSectionsByIdInRegistrationOrder)
{
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    {
        oCApplicationSettings oSettings;
        oCTestSection* pFirst = NewSection("first", 1);
        oCTestSection* pSecond = NewSection("second", 2);
        oSettings.AddSection(10, pFirst);
        oSettings.AddSection(20, pSecond);
        // A second section under id 10 is kept and started, but GetSection(10) goes on returning
        // the first one.
        oSettings.AddSection(10, NewSection("shadowed", 3));
        // A null section is not taken: id 30 stays unknown and the count below is 3, not 4.
        oSettings.AddSection(30, nullptr);
        EXPECT_EQ(&oSettings, pFirst->m_pOwner);
        EXPECT_EQ(pFirst, oSettings.GetSection(10));
        EXPECT_EQ(pSecond, oSettings.GetSection(20));
        EXPECT_EQ(nullptr, oSettings.GetSection(30));
        EXPECT_TRUE(oSettings.HasSection(20));
        EXPECT_FALSE(oSettings.HasSection(30));
        EXPECT_EQ(3u, oSettings.m_vpSections.Count());

        oCTestSection::s_sStarted.clear();
        oSettings.StartSections();
        EXPECT_EQ("firstsecondshadowed", oCTestSection::s_sStarted);

        // Empties the list of sections and the list of ids together. The two are matched by
        // position, so they have to stay the same length.
        oSettings.ReleaseSections();
        EXPECT_EQ(0u, oSettings.m_vpSections.Count());
        EXPECT_EQ(0u, oSettings.m_vuSectionIds.Count());
        EXPECT_EQ(nullptr, oSettings.GetSection(10));
        EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
        oSettings.AddSection(40, NewSection("owned", 4)); // destroyed with the settings
    }
    EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
}

TEST(oSerializableServicesTest, SettingsStoreSectionsSeparatelyAndLoadThemOwned)
{
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    {
        oCApplicationSettings oSettings;
        // A section id is a key chosen by the caller. One here equals the class id of the section
        // and the other, 77, does not, so loading cannot take one for the other.
        oSettings.AddSection(0x7E590103, NewSection("alpha", 11));
        oSettings.AddSection(77, NewSection("beta", -3));
        const std::string sText = oSaveText(&oSettings);
        EXPECT_NE(std::string::npos, sText.find("oCApplicationSettings[1941779](1.0)<[1941868]"));
        EXPECT_NE(std::string::npos, sText.find("oIApplicationSettingsSection[1941778](1.0)<[1941868]"));
        EXPECT_NE(std::string::npos, sText.find("\n(null)=MAIN\ns|(null)=alpha\n"));

        for (bool bBinary : {false, true})
        {
            SCOPED_TRACE(bBinary ? "binary" : "text");
            oCApplicationSettings oLoaded;
            // A load replaces what the settings held: section 5 must be gone afterwards, and the
            // count at the end shows that it was destroyed.
            oLoaded.AddSection(5, NewSection("replaced", 0));
            ASSERT_TRUE(bBinary ? oLoadBinary(oSaveBinary(&oSettings), &oLoaded) : oLoadText(sText, &oLoaded));
            EXPECT_FALSE(oLoaded.HasSection(5));
            oCTestSection* pAlpha = dynamic_cast<oCTestSection*>(oLoaded.GetSection(0x7E590103));
            oCTestSection* pBeta = dynamic_cast<oCTestSection*>(oLoaded.GetSection(77));
            ASSERT_TRUE(pAlpha && pBeta);
            EXPECT_EQ("alpha", Text(pAlpha->m_sName));
            EXPECT_EQ(11, pAlpha->m_iValue);
            EXPECT_EQ(-3, pBeta->m_iValue);
            // The owner must be the settings object that was loaded, not the one that was saved.
            EXPECT_EQ(&oLoaded, pAlpha->m_pOwner);
            EXPECT_EQ(&oLoaded, pBeta->m_pOwner);
        }
    }
    EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
}

TEST(oSerializableServicesTest, SettingsWithMismatchedOrRepeatedSectionsFailWithoutLeaks)
{
    oCApplicationSettings oSettings;
    oSettings.AddSection(1, NewSection("one", 1));
    oSettings.AddSection(2, NewSection("two", 2));
    const std::string sText = oSaveText(&oSettings);
    // Three ids now stand against two sections. As ids and sections belong together by position,
    // the file must be refused.
    const std::string sOneIdMore = oReplaceFirst(sText, "u|Vector.Length=2\nu|Vector[0]=1\nu|Vector[1]=2\n",
                                                "u|Vector.Length=3\nu|Vector[0]=1\nu|Vector[1]=2\nu|Vector[2]=3\n");
    const std::size_t uSecondRef = sText.find("\nVector[1]=&");
    ASSERT_NE(std::string::npos, uSecondRef);
    std::string sRepeated = sText;
    // Makes the second entry name the same object as the first, by the one-digit replacement at
    // offset 12 used for the signal above.
    sRepeated.replace(uSecondRef + 12, 1, sText.substr(sText.find("\nVector[0]=&") + 12, 1));
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    for (const std::string& rsBad : {sOneIdMore, sRepeated})
    {
        oCApplicationSettings oLoaded;
        EXPECT_FALSE(oLoadText(rsBad, &oLoaded));
        // Settings left by a failed load must still accept a release. The count is compared while
        // oLoaded exists, so the release itself has to free whatever had been taken in.
        oLoaded.ReleaseSections();
        EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
    }
}

TEST(oSerializableServicesTest, TheProcessWideSettingsAreOneObject)
{
    EXPECT_EQ(&oCApplicationSettings::GetInstance(), &oCApplicationSettings::GetInstance());
}

// --- Ownership under damaged files ---------------------------------------

namespace
{
// Every prefix of a_sFile, loaded into a fresh root of class TRoot. A cut
// file may still load when only closing braces are missing; whatever
// happens, nothing outlives the root and nothing is destroyed twice (the
// sanitizers watch that).
template<class TRoot>
void LoadEveryPrefix(const std::string& a_sFile, bool a_bBinary, int a_iLiveBefore)
{
    // Starts with an empty file and stops one short of the whole, which would load. A std::string
    // can carry binary data here because it keeps its length and zero bytes.
    for (std::size_t uLength = 0; uLength < a_sFile.size(); ++uLength)
    {
        const std::string sCut = a_sFile.substr(0, uLength);
        {
            // The root lives in an inner scope, so the count below is taken after it has released
            // what it got.
            TRoot oLoaded;
            const bool bLoaded =
                a_bBinary ? oLoadBinary(std::vector<uint8_t>(sCut.begin(), sCut.end()), &oLoaded) : oLoadText(sCut, &oLoaded);
            if (a_bBinary)
            {
                EXPECT_FALSE(bLoaded) << uLength;
            }
        }
        // The ASSERT leaves this helper at the first length that fails, which keeps one leak from
        // being reported again for every longer cut.
        ASSERT_EQ(a_iLiveBefore, oSTestObjectCounter::s_iLive) << (a_bBinary ? "binary" : "text") << " cut at " << uLength;
    }
}
} // namespace

TEST(oSerializableServicesTest, SettingsCutShortAtEveryLengthReleaseEverySectionOnce)
{
    oCApplicationSettings oSettings;
    oSettings.AddSection(1, NewSection("one", 1));
    oSettings.AddSection(2, NewSection("two", 2));
    oSettings.AddSection(3, NewSection("three", 3));
    const std::vector<uint8_t> vBytes = oSaveBinary(&oSettings);
    // The three saved sections are part of this number, so it must be taken after they are made.
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    LoadEveryPrefix<oCApplicationSettings>(oSaveText(&oSettings), false, iLiveBefore);
    LoadEveryPrefix<oCApplicationSettings>(std::string(vBytes.begin(), vBytes.end()), true, iLiveBefore);
}

TEST(oSerializableServicesTest, SignalCutShortAtEveryLengthDestroysEveryCallOnce)
{
    oCTestSignalHolder oHolder;
    oHolder.m_oSignal.AddCall(NewCall(1));
    oHolder.m_oSignal.AddCall(NewCall(2));
    oHolder.m_oSignal.AddCall(NewCall(3));
    const std::vector<uint8_t> vBytes = oSaveBinary(&oHolder);
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    LoadEveryPrefix<oCTestSignalHolder>(oSaveText(&oHolder), false, iLiveBefore);
    // The holder's destructor expects RemoveAllCalls to succeed, so each cut also tests that a
    // half-loaded signal can still be emptied.
    LoadEveryPrefix<oCTestSignalHolder>(std::string(vBytes.begin(), vBytes.end()), true, iLiveBefore);
    oCTestCall::s_sJournal.clear();
}

TEST(oSerializableServicesTest, SectionListedByTheRootAndBySecondSettingsIsDestroyedOnce)
{
    // A second settings object in the object table lists the root's section
    // too (the section names it as its owner, which stores it): one of the
    // two cannot take the section, and the failed load ends it once.
    oCApplicationSettings oRoot;
    oCApplicationSettings oOther;
    oCTestSection* pSection = NewSection("shared", 5);
    oRoot.AddSection(1, pSection);
    // Fills the two lists directly, because AddSection is meant for a section the settings will
    // own. An id and a section go in together to keep the lists equally long.
    oOther.m_vuSectionIds.Add(1);
    oOther.m_vpSections.Add(pSection);
    // Saving the root reaches oOther only through this link: root, section, owner. Without it the
    // second settings object would not be in the file.
    pSection->m_pOwner = &oOther;
    const std::string sText = oSaveText(&oRoot);
    const std::vector<uint8_t> vBytes = oSaveBinary(&oRoot);
    // Done before the ASSERT below, which may leave the test early. If oOther still listed the
    // section then, both settings would destroy it.
    oOther.m_vuSectionIds.Clear();
    oOther.m_vpSections.Clear();
    // The two objects are the section and the second settings; the root is not counted among them.
    ASSERT_NE(std::string::npos, sText.find("*Objects=2\n")) << sText;
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    for (bool bBinary : {false, true})
    {
        {
            oCApplicationSettings oLoaded;
            EXPECT_FALSE(bBinary ? oLoadBinary(vBytes, &oLoaded) : oLoadText(sText, &oLoaded));
        }
        EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive) << bBinary;
    }
}

TEST(oSerializableServicesTest, SuccessfulLoadDestroysStoredObjectsNothingReferences)
{
    oCTestSignalHolder oHolder;
    oHolder.m_oSignal.AddCall(NewCall(1));
    oHolder.m_oSignal.AddCall(NewCall(2));
    const std::string sText = oSaveText(&oHolder);
    // The second call stays in the object table, but the signal no longer
    // lists it.
    const std::size_t uSecond = sText.find("\nVector[1]=&");
    ASSERT_NE(std::string::npos, uSecond);
    std::string sOrphan = oReplaceFirst(sText, "u|Vector.Length=2\n", "u|Vector.Length=1\n");
    // Removes 13 characters: the 12 of "\nVector[1]=&" and the one-digit object number. The
    // newline after it stays and ends the line before.
    sOrphan.erase(sOrphan.find("\nVector[1]=&"), 13);
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    {
        oCTestSignalHolder oLoaded;
        ASSERT_TRUE(oLoadText(sOrphan, &oLoaded)) << sOrphan;
        EXPECT_EQ(1u, oLoaded.m_oSignal.GetCalls().Count());
        // The file holds two calls, but only the listed one may remain after a successful load,
        // hence one more than before and not two.
        EXPECT_EQ(iLiveBefore + 1, oSTestObjectCounter::s_iLive) << "the unlisted call is not kept";
    }
    EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
    oCTestCall::s_sJournal.clear();
}

TEST(oSerializableServicesTest, SectionsKeepTheirSwitchOffByDefaultAndOutOfFiles)
{
    oCTestSection* pSection = NewSection("s", 1);
    EXPECT_FALSE(pSection->m_bFlag);
    // Set on the section that is saved. The loaded one must still have false, which shows that the
    // flag is not carried by the file.
    pSection->m_bFlag = true;
    oCApplicationSettings oSettings;
    oSettings.AddSection(1, pSection);
    oCApplicationSettings oLoaded;
    ASSERT_TRUE(oLoadText(oSaveText(&oSettings), &oLoaded));
    EXPECT_FALSE(oLoaded.GetSection(1)->m_bFlag);
}
