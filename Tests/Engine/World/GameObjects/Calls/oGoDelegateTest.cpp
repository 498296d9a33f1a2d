/*
 * Exercises the delegate, which names a game object by path, a method by id and optionally a
 * sub-object by index, and the calls, tests and reader built around such paths. Two reflected
 * classes supply the members, and oSDelegateWorld supplies an owner that turns paths into objects.
 * An owner and a path must be set before Link resolves them, and Unlink comes before the world
 * goes. Calls get their owner from the signal they are added to and run by Trigger followed by
 * Advance; outcomes are read from object fields, labels, check reports or the journal.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/Calls/oCBasicTeleportCall.h"
#include "Engine/World/GameObjects/Calls/oCConditionalGameCall.h"
#include "Engine/World/GameObjects/Calls/oCGoDelegate.h"
#include "Engine/World/GameObjects/Calls/oCGoDelegateCall.h"
#include "Engine/World/GameObjects/Calls/oCGoDelegateGameTests.h"
#include "Engine/World/GameObjects/Calls/oCGoReader.h"
#include "Engine/World/GameObjects/Calls/oCSpatiatializedEventGameCall.h"
#include "Engine/World/GameObjects/Calls/oCSpatiatializedEventReceiverGo.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrUiExtender.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "../HookedSetterGo.h"
#include "GameCallTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>

namespace
{
// A game object with a position, a rotation, reflected value methods and
// two sub-objects (index 0 and 1).
class oCDelegateTestGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCDelegateTestGo);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    const oCVec3& GetPosition() const override { return m_v3Position; }
    // Stores the value and tells no listener, so the move notices counted by the teleport tests
    // come from the code that calls this setter.
    void SetWorldPosition(const oCVec3& a_rv3Position) override { m_v3Position = a_rv3Position; }
    const oCQuaternion& GetRotation() const override { return m_qRotation; }
    void SetWorldRotation(const oCQuaternion& a_rqRotation) override { m_qRotation = a_rqRotation; }
    oISerializable* GetSubObject(std::int32_t a_iIndex) const override
    {
        // Only 0 and 1 exist; -1, which delegates use for "the object itself", and larger indices
        // give null. The cast is needed because a const method hands out a mutable object.
        return a_iIndex >= 0 && a_iIndex < 2 ? const_cast<oCGameProbe*>(&m_aoSubObjects[a_iIndex]) : nullptr;
    }
    void GetSubObjectName(std::int32_t a_iIndex, oCString& a_rsOut) const override
    {
        // Names any index, even one GetSubObject refuses, which is how a check can still print
        // "Part7" for a part that does not exist.
        oFormat(a_rsOut, "Part{0}", a_iIndex);
    }

    bool IsOpen() const { return m_bOpen; }
    float GetLevelValue() const { return m_fValue; }
    std::int32_t GetCount() const { return m_iCount; }
    // Counts as well as opens, so a test can tell one call from none or two.
    void Open() { m_bOpen = true; ++m_iCount; }
    void SetCount(std::int32_t a_iCount) { m_iCount = a_iCount; }

    oCVec3 m_v3Position;
    oCQuaternion m_qRotation;
    bool m_bOpen = false;
    float m_fValue = 0.0f;
    std::int32_t m_iCount = 0;
    // Probes serve as parts because their class has no Open: a delegate that names a part must
    // search the part's class, and then finds nothing.
    oCGameProbe m_aoSubObjects[2];
};

// A derived class: its methods and those of its base are found. Close is
// its own; Rest has identifier 0.
class oCDelegateTestDerivedGo : public oCDelegateTestGo
{
    oMETA_CLASS_DECLARE(oCDelegateTestDerivedGo);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    void Close() { m_bOpen = false; }
    void Rest() {}
};

// The ids tie registration to the delegates and readers below, which name members by id alone.
// They must differ from one another, as the derived class is searched together with its base.
constexpr std::uint32_t kIsOpen = 0x7E5A0401;
constexpr std::uint32_t kLevelValue = 0x7E5A0402;
constexpr std::uint32_t kCount = 0x7E5A0403;
constexpr std::uint32_t kOpen = 0x7E5A0404;
constexpr std::uint32_t kSetCount = 0x7E5A0405;
constexpr std::uint32_t kValueField = 0x7E5A0406;

void oCDelegateTestGo::RegisterMembers(oCMetaClass*)
{
    using C = oCDelegateTestGo;
    // Const methods are registered on const C and the others on C, so the pointer to member
    // matches its type.
    oCreateMetaMethod<const C, bool>(kIsOpen, "IsOpen", &C::IsOpen);
    oCreateMetaMethod<const C, float>(kLevelValue, "GetLevelValue", &C::GetLevelValue);
    oCreateMetaMethod<const C, std::int32_t>(kCount, "GetCount", &C::GetCount);
    oCreateMetaMethod<C, void>(kOpen, "Open", &C::Open);
    // The one method with a parameter. It is valid as a target, yet calls, typed tests and the
    // reader must refuse it, since they have no argument to pass.
    oCreateMetaMethod<C, void, std::int32_t>(kSetCount, "SetCount", &C::SetCount, "Count");
    // Exposes the same float that GetLevelValue returns, so the reader can be checked through a
    // field and through a method with one expected value.
    oCreateMetaAttribute<float, C>(kValueField, "m_fValue", oMETA_OFFSETOF(C, m_fValue));
}

constexpr std::uint32_t kClose = 0x7E5A0407;

void oCDelegateTestDerivedGo::RegisterMembers(oCMetaClass*)
{
    using C = oCDelegateTestDerivedGo;
    // Registered on the derived class only, so finding Close proves that the search used the
    // derived class and not the declared one.
    oCreateMetaMethod<C, void>(kClose, "Close", &C::Close);
    // Registration gives id 0 an automatic id; the member is set back to 0
    // afterwards so that a method of identifier 0 exists.
    oCreateMetaMethod<C, void>(0, "Rest", &C::Rest)->SetId(0);
}

// A catalogue that knows one object, "Ghost", of the derived class in the
// level scope, though no level holds it.
class oCDelegateTestCatalogue : public oIGoPtrUiExtender
{
public:
    void ListObjects(const oSStringRef& a_rScope, oCTVector<oSEntry>& a_rvEntries) override
    {
        if (a_rScope == oSStringRef("level"))
            a_rvEntries.Add(oSEntry{oCString("Ghost"), oCDelegateTestDerivedGo::GetStaticMetaClass()});
    }
};

// A pointer owner that finds the objects it was given by name, in any scope.
class oCDelegateTestOwner : public oIGoPtrOwner
{
public:
    // The scope is ignored here and in FindGo, so "level:Door", "scene:Door" and plain "Door"
    // reach the same object.
    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef&) override { return m_vpObjects; }
    // Compares the whole name exactly and returns the first match, or null when no object has it.
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef&) override
    {
        for (oCGameObject* pObject : m_vpObjects)
            if (oSStringRef(pObject->GetName()) == a_rName)
                return pObject;
        return nullptr;
    }
    void ListContexts(oIGoPtrOwnerContextLister&) override {}
    // Holds plain pointers and owns nothing. An object must be removed before it is deleted, or
    // the next FindGo would read a dead object's name.
    oCTVector<oCGameObject*> m_vpObjects;
};

std::string DelegateLabel(const oCGoDelegate& a_rDelegate)
{
    oCString sLabel;
    a_rDelegate.AppendLabel(sLabel);
    return sLabel.GetText();
}

// One line per entry, in report order, with the severity first, such as "2:Test Door. method not
// set". Comparing the whole text therefore checks order, severity and the absence of further
// entries together.
std::string ReportTexts(const oSCheckReport& a_rReport)
{
    std::string sTexts;
    for (const oSCheckReport::oSEntry* pEntry : a_rReport.GetEntries())
        sTexts += std::to_string(pEntry->m_uSeverity) + ":" + pEntry->m_sText.GetText() + "\n";
    return sTexts;
}

// Objects "Door" (the test class) and "Other" (derived) known to an owner.
struct oSDelegateWorld
{
    // The owner is given pointers to this object's own members, so a world must stay where it was
    // built and not be copied.
    oSDelegateWorld()
    {
        m_oDoor.SetName(oCString("Door"));
        m_oOther.SetName(oCString("Other"));
        m_oOwner.m_vpObjects.Add(&m_oDoor);
        m_oOwner.m_vpObjects.Add(&m_oOther);
    }
    // The delegate held by this world's owner, naming the path, the method
    // and the sub-object, linked when asked.
    void Prepare(oCGoDelegate& a_rDelegate, const char* a_pPath, std::uint32_t a_uMethod, std::int32_t a_iSubObject,
                 bool a_bLink)
    {
        // The owner comes first because Link resolves the path through it. A caller that links
        // must unlink before the world goes.
        a_rDelegate.SetOwner(&m_oOwner);
        a_rDelegate.m_uMethodId = a_uMethod;
        a_rDelegate.m_iSubObject = a_iSubObject;
        a_rDelegate.m_pTarget.SetPath(oSStringRef(a_pPath));
        if (a_bLink)
            a_rDelegate.Link();
    }
    oCDelegateTestGo m_oDoor;
    oCDelegateTestDerivedGo m_oOther;
    // Declared after the objects, so it is destroyed before them and its pointers do not outlive
    // what they point to.
    oCDelegateTestOwner m_oOwner;
};
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCDelegateTestGo, 0x7E5A0410, oCGameObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCDelegateTestDerivedGo, 0x7E5A0411, oCDelegateTestGo, oEMetaRoute::Virtual)

TEST(oCGoDelegate, InvokesOnlyLinkedMethodsWithoutParameters)
{
    struct oSCase
    {
        const char* m_pPath;
        std::uint32_t m_uMethod;
        std::int32_t m_iSubObject;
        bool m_bLink;
        bool m_bCanInvoke;
    };
    // Each refused case differs from the first one in a single respect, so a failure points at one
    // condition: link, method, target, parameter or sub-object.
    const oSCase aCases[] = {
        {"level:Door", kOpen, -1, true, true},
        {"level:Other", kOpen, -1, true, true},      // a method of the base class
        {"level:Door", kOpen, -1, false, false},     // not linked
        {"level:Door", 0, -1, true, false},          // no method
        {"", kOpen, -1, true, false},                // no target
        {"level:Nobody", kOpen, -1, true, false},
        {"level:Door", 0x12345678, -1, true, false}, // a method the class lacks
        {"level:Door", kSetCount, -1, true, false},  // a method with parameters is never called
        {"level:Door", kOpen, 5, true, false},       // a sub-object the target lacks
    };
    for (const oSCase& rCase : aCases)
    {
        oSDelegateWorld oWorld;
        oCGoDelegate oDelegate;
        oWorld.Prepare(oDelegate, rCase.m_pPath, rCase.m_uMethod, rCase.m_iSubObject, rCase.m_bLink);
        // CanInvoke and Invoke must agree: a true CanInvoke promises that the following Invoke
        // makes the call.
        EXPECT_EQ(oDelegate.CanInvoke(), rCase.m_bCanInvoke) << rCase.m_pPath << " " << rCase.m_uMethod;
        EXPECT_EQ(oDelegate.Invoke(nullptr), rCase.m_bCanInvoke);
        // The counts of both objects are added because the target varies. With "level:Other" Door
        // stays at 0 and Other reaches 1, so the sum is 1; a refused case must leave 0.
        const std::int32_t iCount = oWorld.m_oDoor.m_iCount + oWorld.m_oOther.m_iCount;
        EXPECT_EQ(iCount, rCase.m_bCanInvoke ? 1 : 0) << rCase.m_pPath;
        oDelegate.Unlink();
    }
}

TEST(oCGoDelegate, FindMethodChoosesTheClassByTargetPathCatalogueOrDeclaration)
{
    struct oSCase
    {
        const char* m_pPath;
        bool m_bLink;
        bool m_bCatalogue;
        std::uint32_t m_uMethod;
        const char* m_pFound; // null: nothing
    };
    // The class comes from the object if the path finds one, then from a catalogue, then from the
    // declaration. "level:Ghost" with a catalogue gives the derived class and so Close;
    // "level:ghost" matches no entry, falls back to the declared base class, and Close is not
    // found there.
    const oSCase aCases[] = {
        {"level:Other", true, false, kOpen, "Open"},     // the base class's method on a derived target
        {"level:Other", true, false, kClose, "Close"},
        {"level:Other", false, false, kClose, "Close"},  // unlinked: the path finds the object now
        {"level:Nobody", false, false, kOpen, "Open"},   // nothing found: the declared class
        {"level:Nobody", false, false, kClose, nullptr}, // a derived class's method needs the object
        {"level:Ghost", false, true, kClose, "Close"},   // a catalogue names the class
        {"level:ghost", false, true, kClose, nullptr},   // by the exact name only
        {"level:Ghost", false, false, kClose, nullptr},  // no catalogue registered
        {"level:Other", true, false, 0, "Rest"},         // identifier 0 is searched like any other
        {"level:Other", true, false, 0x12345678, nullptr},
    };
    for (const oSCase& rCase : aCases)
    {
        oSDelegateWorld oWorld;
        oCGoDelegate oDelegate;
        oDelegate.SetOwner(&oWorld.m_oOwner);
        // The declared class is the base one on purpose: it has Open but not Close, which tells
        // the fallback from a real find.
        oDelegate.m_pTarget.SetDeclaredClass(oCDelegateTestGo::GetStaticMetaClass());
        oDelegate.m_pTarget.SetPath(oSStringRef(rCase.m_pPath));
        if (rCase.m_bLink)
            oDelegate.Link();
        std::unique_ptr<oCDelegateTestCatalogue> pCatalogue;
        // Creating the catalogue is enough to make it known: it is not passed to FindMethod. It
        // ends with the iteration, so it does not help the next case.
        if (rCase.m_bCatalogue)
            pCatalogue = std::make_unique<oCDelegateTestCatalogue>();
        const oIMetaMethod* pMethod = oCGoDelegate::FindMethod(oDelegate.m_pTarget, nullptr, rCase.m_uMethod);
        EXPECT_EQ(pMethod ? std::string(pMethod->GetName().GetText()) : std::string("(none)"),
                  rCase.m_pFound ? rCase.m_pFound : "(none)")
            << rCase.m_pPath << " " << rCase.m_uMethod;
        // An unlinked pointer must still be without a target after the search, even when the
        // search found the object by its path.
        EXPECT_EQ(oDelegate.m_pTarget.GetTarget() != nullptr, rCase.m_bLink) << "the search stores nothing";
        oDelegate.Unlink();
    }

    // A sub-object's class replaces the target's.
    oSDelegateWorld oWorld;
    // The pointer is empty, so only the part's class could supply a method. It is a probe class
    // without Open, hence null.
    EXPECT_EQ(oCGoDelegate::FindMethod(oCTGoPtr<oCGameObject>(), &oWorld.m_oDoor.m_aoSubObjects[0], kOpen), nullptr);
}

TEST(oCGoDelegate, ValidOnlyWithResolvedTargetMethodAndSubObject)
{
    struct oSCase
    {
        const char* m_pPath;
        std::uint32_t m_uMethod;
        std::int32_t m_iSubObject;
        bool m_bLink;
        bool m_bValid;
    };
    // Id 0 counts as "not set" here, although FindMethod does find "Rest" under it. The last but
    // one case has an existing part whose class lacks the method, as opposed to part 5, which does
    // not exist.
    const oSCase aCases[] = {
        {"level:Door", kOpen, -1, true, true},
        {"level:Other", kOpen, -1, true, true},      // found on the base class
        {"level:Door", kSetCount, -1, true, true},   // valid, though calls refuse its parameter
        {"level:Door", kOpen, -1, false, false},     // not resolved
        {"level:Other", 0, -1, true, false},         // method 0, though "Rest" has that identifier
        {"level:Door", 0x12345678, -1, true, false},
        {"level:Door", kOpen, 5, true, false},       // no such sub-object
        {"level:Door", kOpen, 1, true, false},       // the sub-object's class lacks the method
        {"", kOpen, -1, true, false},
    };
    for (const oSCase& rCase : aCases)
    {
        oSDelegateWorld oWorld;
        oCGoDelegate oDelegate;
        oWorld.Prepare(oDelegate, rCase.m_pPath, rCase.m_uMethod, rCase.m_iSubObject, rCase.m_bLink);
        EXPECT_EQ(oDelegate.IsValid(), rCase.m_bValid)
            << rCase.m_pPath << " " << rCase.m_uMethod << " " << rCase.m_iSubObject;
        // The two answers differ only for SetCount: the delegate points at a real method, but a
        // call would have no argument for it.
        EXPECT_EQ(oDelegate.CanInvoke(), rCase.m_bValid && rCase.m_uMethod != kSetCount);
        oDelegate.Unlink();
    }
}

TEST(oCGoDelegate, LabelsShowPathSubObjectAndMethod)
{
    oSDelegateWorld oWorld;
    oCGoDelegate oDelegate;
    // With neither path nor method the label keeps its dot, and nothing follows it.
    EXPECT_EQ(DelegateLabel(oDelegate), "<not found>.");
    oDelegate.SetOwner(&oWorld.m_oOwner);
    oDelegate.m_iSubObject = 2;
    oDelegate.m_pTarget.SetPath(oSStringRef("scene:Door"));
    // Unlinked, there is no object to ask for the part's name, so the index is shown. The scope
    // stays in the label because it is not "level".
    EXPECT_EQ(DelegateLabel(oDelegate), "scene:Door.Sub Object (2).");
    oDelegate.m_iSubObject = -1;
    oDelegate.m_uMethodId = kOpen;
    // The method's name is found without a link, because the owner finds Door by name whatever the
    // scope.
    EXPECT_EQ(DelegateLabel(oDelegate), "scene:Door.Open");
    oDelegate.m_pTarget.SetPath(oSStringRef("level:Door"));
    oDelegate.m_iSubObject = 1;
    oDelegate.Link();
    // Once linked, the target itself supplies "Part1", and the "level:" prefix is left out. No
    // method is shown, as Open is not in the class of that part.
    EXPECT_EQ(DelegateLabel(oDelegate), "Door.Part1.");
    oDelegate.Unlink();
}

TEST(oCGoDelegate, ChecksReportTheTargetThenTheMethod)
{
    struct oSCase
    {
        const char* m_pPath;
        std::uint32_t m_uMethod;
        std::int32_t m_iSubObject;
        const char* m_pExpected;
    };
    // A missing target ends the check early: the last case has no method either, but only the
    // pointer is reported. For a wrong part the method's name is still shown, taken from the
    // target's class.
    const oSCase aCases[] = {
        {"level:Door", kOpen, -1, ""},
        {"level:Door", 0, -1, "2:Test Door. method not set\n"},
        {"level:Door", 0x12345678, -1, "2:Test Door. method not found\n"},
        {"level:Door", kOpen, 7, "2:Test Door.Part7.Open Sub Object Invalid\n"},
        // Without a target only the pointer's own message, even without method.
        {"", 0, -1, "1:Test <not found>. target error: Pointer (Game object): '' is empty\n"},
    };
    for (const oSCase& rCase : aCases)
    {
        oSDelegateWorld oWorld;
        oCGoDelegate oDelegate;
        oDelegate.SetOwner(&oWorld.m_oOwner);
        oDelegate.m_uMethodId = rCase.m_uMethod;
        oDelegate.m_iSubObject = rCase.m_iSubObject;
        oDelegate.m_pTarget.SetPath(oSStringRef(rCase.m_pPath));
        oDelegate.Link();
        oSCheckReport oReport;
        // The first argument selects the kind of check. Kind 0 reports the problems above; kind 2,
        // run on the same delegate next, must add nothing.
        oDelegate.CheckData(0, oReport, nullptr, oSStringRef("Test"));
        oSCheckReport oSaveCheck;
        oDelegate.CheckData(2, oSaveCheck, nullptr, oSStringRef("Test"));
        std::string sExpected = rCase.m_pExpected;
        // Labels name a "level:" path by its name.
        EXPECT_EQ(ReportTexts(oReport), sExpected) << rCase.m_pPath << " " << rCase.m_uMethod;
        EXPECT_TRUE(oSaveCheck.GetEntries().IsEmpty());
        oDelegate.Unlink();
    }
}

TEST(oCGoDelegate, StoredFormsOfVersionThreeAndOfFilesBeforeFormatNine)
{
    oCGoDelegateCall oCall;
    oCall.m_oDelegate.m_uMethodId = kOpen;
    oCall.m_oDelegate.m_iSubObject = 1;
    oCall.m_oDelegate.m_pTarget.SetPath(oSStringRef("level:Door"));
    oCString sText;
    // The call is saved without ever being linked: path, method and index are stored as plain
    // values and need no object to exist.
    ASSERT_TRUE(SaveToText(&oCall, sText));
    auto* pRead = NewGameCallObject<oCGoDelegateCall>();
    ASSERT_TRUE(LoadFromText(sText, pRead));
    EXPECT_EQ(pRead->m_oDelegate.m_uMethodId, kOpen);
    EXPECT_EQ(pRead->m_oDelegate.m_iSubObject, 1);
    EXPECT_EQ(std::string(pRead->m_oDelegate.m_pTarget.GetPath().GetText()), "level:Door");
    // The pointer inside the object read must look to its own delegate for an owner, or later path
    // lookups would go through the wrong one.
    EXPECT_EQ(pRead->m_oDelegate.m_pTarget.GetOwner(), &pRead->m_oDelegate);

    // A file of format 1.8: no version word, so no sub-object index (and
    // no unused bool).
    const std::string sOld = "//HALBERON oCTextSaver\n//V1.8\n//FLAGS=0\n*Objects=0\n"
                             "Object=oCGoDelegateCall[8236](1.0),oIGameCall[8235](1.1),"
                             "oISerializableCall0[8230](1.1),oISerializable[1941868](1.0)\n"
                             "{\nb|(null)=1\nf|(null)=0\nu|(null)=" +
                             std::to_string(kOpen) + "\ni|(null)=2\ns|(null)=level:Door\n}\n";
    auto* pOld = NewGameCallObject<oCGoDelegateCall>();
    ASSERT_TRUE(LoadFromText(oCString(sOld.c_str()), pOld)) << sOld;
    EXPECT_EQ(pOld->m_oDelegate.m_uMethodId, kOpen);
    // The stored 2 belongs to the target pointer, in front of its path, and must not be taken for
    // a part index. As the old form has none, the index is -1, the object itself.
    EXPECT_EQ(pOld->m_oDelegate.m_iSubObject, -1);
    EXPECT_EQ(std::string(pOld->m_oDelegate.m_pTarget.GetPath().GetText()), "level:Door");
    oDestroySerializable(pOld);
    oDestroySerializable(pRead);
}

TEST(oCGoDelegateCall, CallsTheMethodWhileItsSignalIsRegistered)
{
    oSDelegateWorld oWorld;
    oCGameCallTestScene oTest;
    // The delegate is not given an owner directly; it gets one through the signal that holds its
    // call.
    oTest.m_oSignal.SetOwner(&oWorld.m_oOwner);
    auto* pCall = NewGameCallObject<oCGoDelegateCall>();
    pCall->m_oDelegate.m_uMethodId = kOpen;
    pCall->m_oDelegate.m_pTarget.SetPath(oSStringRef("level:Door"));
    oTest.m_oSignal.AddCall(pCall);
    // The string returned by the lambda lives until the end of the full expression, long enough
    // for std::string to copy its text.
    EXPECT_EQ(std::string([&] { oCString s; pCall->AppendLabel(s); return s; }().GetText()), "Door.Open");
    oTest.m_oSignal.Trigger(oTest.Context());
    oTest.Advance(0.1f);
    EXPECT_TRUE(oWorld.m_oDoor.m_bOpen);
    // Removed from its signal it keeps its path and can join another.
    oISerializableCall0* pRemoved = oTest.m_oSignal.RemoveCallAt(0);
    EXPECT_FALSE(pCall->m_oDelegate.IsLinked());
    EXPECT_EQ(std::string(pCall->m_oDelegate.m_pTarget.GetPath().GetText()), "level:Door");
    oDestroySerializable(pRemoved);
}

TEST(oCBasicTeleportCall, MovesTheObjectOnlyWhenBothPointersResolve)
{
    struct oSCase
    {
        const char* m_pObject;
        const char* m_pDestination;
        bool m_bRotation;
        bool m_bMoved;
        bool m_bTurned;
    };
    // Both ends must be found before anything changes: with "Nowhere" as destination Door neither
    // moves nor turns, even though rotation is asked for.
    const oSCase aCases[] = {
        {"Door", "Other", true, true, true},
        {"Door", "Other", false, true, false},
        {"Door", "Nowhere", true, false, false},
        {"", "Other", true, false, false},
    };
    for (const oSCase& rCase : aCases)
    {
        oSDelegateWorld oWorld;
        // Other gets a position and a rotation that differ from Door's defaults, so either one
        // seen on Door must have been taken from it.
        oWorld.m_oOther.m_v3Position = oCVec3(4.0f, 5.0f, 6.0f);
        oWorld.m_oOther.m_qRotation.SetFromDirectionAndUp(oCVec3(1.0f, 0.0f, 0.0f), oCVec3(0.0f, 1.0f, 0.0f));
        oCGameCallTestScene oTest;
        oTest.m_oSignal.SetOwner(&oWorld.m_oOwner);
        auto* pCall = NewGameCallObject<oCBasicTeleportCall>();
        pCall->m_pObject.SetPath(oSStringRef(rCase.m_pObject));
        pCall->m_pDestination.SetPath(oSStringRef(rCase.m_pDestination));
        pCall->m_bApplyRotation = rCase.m_bRotation;
        oTest.m_oSignal.AddCall(pCall);
        oTest.m_oSignal.Trigger(oTest.Context());
        oTest.Advance(0.1f);
        EXPECT_EQ(oWorld.m_oDoor.m_v3Position.m_fX == 4.0f, rCase.m_bMoved) << rCase.m_pDestination;
        // A dot product near 1 means nearly the same rotation. The second half makes sure Door has
        // left its default rotation, so a destination close to the default could not pass as a
        // turn.
        EXPECT_EQ(oCQuaternion::Dot(oWorld.m_oDoor.m_qRotation, oWorld.m_oOther.m_qRotation) > 0.999f &&
                      oCQuaternion::Dot(oWorld.m_oDoor.m_qRotation, oCQuaternion()) < 0.999f,
                  rCase.m_bTurned);
        oCString sLabel;
        pCall->AppendLabel(sLabel);
        // An empty path adds no text, so the third expected label, for the empty object, has two
        // spaces in a row after "Teleport".
        EXPECT_EQ(std::string(sLabel.GetText()),
                  std::string("Teleport ") + rCase.m_pObject + " to " + rCase.m_pDestination);
    }
}

// A move listener of the teleported object may destroy it (or the call
// with it): the teleport then ends, and the rotation is never set on it.
TEST(oCBasicTeleportCall, EndsWhenAMoveListenerDestroysTheObject)
{
    struct oSDoom
    {
        oSDelegateWorld* m_pWorld = nullptr;
        oCDelegateTestGo* m_pDoomed = nullptr;
        int m_iCalls = 0;
        // Static because a listener is a plain function with a context pointer; the oSDoom itself
        // is passed as that context.
        static void OnMoved(void* a_pContext, std::uint32_t)
        {
            auto* pDoom = static_cast<oSDoom*>(a_pContext);
            ++pDoom->m_iCalls;
            // Taken off the owner's list before it is deleted, so that a later lookup by name
            // cannot meet the dead object.
            pDoom->m_pWorld->m_oOwner.m_vpObjects.Remove(pDoom->m_pDoomed);
            delete pDoom->m_pDoomed;
            pDoom->m_pDoomed = nullptr;
        }
        static void Ignore(void*, std::uint32_t) {}
    };
    oSDelegateWorld oWorld;
    oWorld.m_oOther.m_v3Position = oCVec3(4.0f, 5.0f, 6.0f);
    oSDoom oDoom;
    oDoom.m_pWorld = &oWorld;
    // Not a member of the world, because the listener deletes it; a member would then be destroyed
    // a second time.
    oDoom.m_pDoomed = new oCDelegateTestGo;
    oDoom.m_pDoomed->SetName(oCString("Doomed"));
    oWorld.m_oOwner.m_vpObjects.Add(oDoom.m_pDoomed);
    const oSGoTransformListener oListener{&oDoom, &oSDoom::OnMoved};
    // The first of the two listeners does nothing, so the count and the deletion come from the
    // second alone.
    oDoom.m_pDoomed->SetTransformListener(oSGoTransformListener{&oDoom, &oSDoom::Ignore}, oListener, true);
    oCGameCallTestScene oTest;
    oTest.m_oSignal.SetOwner(&oWorld.m_oOwner);
    auto* pCall = NewGameCallObject<oCBasicTeleportCall>();
    pCall->m_pObject.SetPath(oSStringRef("Doomed"));
    pCall->m_pDestination.SetPath(oSStringRef("Other"));
    pCall->m_bApplyRotation = true;
    oTest.m_oSignal.AddCall(pCall);
    oTest.m_oSignal.Trigger(oTest.Context());
    oTest.Advance(0.1f);
    // An object that survives hears two notices, one for its position and one for its rotation.
    // Exactly one shows that the teleport stopped after the first.
    EXPECT_EQ(oDoom.m_iCalls, 1);
    EXPECT_EQ(oDoom.m_pDoomed, nullptr);
}

// An object's own position or rotation setter may call out (an entity
// spawner teleports its entity, whose listeners run) and destroy it: the
// teleport then ends, and nothing more of the object is touched.
TEST(oCBasicTeleportCall, EndsWhenTheObjectsOwnSetterDestroysIt)
{
    using oEStep = oEPlaceStep;
    // Destroys itself in the setter of the step named.
    using oCDoomedGo = oTHookedSetterGo<oCDelegateTestGo>;
    const struct
    {
        const char* m_pWhat;
        oEStep m_eDoomedAt;
        // Two notices when kept. Destroyed while its position is set, the object is gone before
        // the first notice; destroyed while its rotation is set, it has already sent the one for
        // its position.
        int m_iMoves; // the object's move listeners told
    } aCases[] = {
        {"kept", oEStep::None, 2},
        {"destroyed at its position", oEStep::Position, 0},
        {"destroyed at its rotation", oEStep::Rotation, 1},
    };
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        oSDelegateWorld oWorld;
        oWorld.m_oOther.m_v3Position = oCVec3(4.0f, 5.0f, 6.0f);
        oWorld.m_oOther.m_qRotation.SetFromDirectionAndUp(oCVec3(1.0f, 0.0f, 0.0f), oCVec3(0.0f, 1.0f, 0.0f));
        oCDoomedGo* pDoomed = new oCDoomedGo;
        pDoomed->m_eAt = r.m_eDoomedAt;
        // Captures by reference, so the hook acts on the pointer as it is when the setter runs and
        // the test sees it change.
        pDoomed->m_fnHook = [&oWorld, &pDoomed] {
            oWorld.m_oOwner.m_vpObjects.Remove(pDoomed);
            // The pointer is cleared before the destructor runs, and the null is how the checks
            // below know that the object is gone.
            delete std::exchange(pDoomed, nullptr);
        };
        pDoomed->SetName(oCString("Doomed"));
        oWorld.m_oOwner.m_vpObjects.Add(pDoomed);
        oSToldCount oHeard;
        const oSGoTransformListener oListener{&oHeard, &oSToldCount::Told};
        pDoomed->SetTransformListener(oListener, oListener, true);
        oCGameCallTestScene oTest;
        oTest.m_oSignal.SetOwner(&oWorld.m_oOwner);
        auto* pCall = NewGameCallObject<oCBasicTeleportCall>();
        pCall->m_pObject.SetPath(oSStringRef("Doomed"));
        pCall->m_pDestination.SetPath(oSStringRef("Other"));
        pCall->m_bApplyRotation = true;
        oTest.m_oSignal.AddCall(pCall);
        oTest.m_oSignal.Trigger(oTest.Context());
        oTest.Advance(0.1f);
        EXPECT_EQ(pDoomed == nullptr, r.m_eDoomedAt != oEStep::None);
        EXPECT_EQ(oHeard.m_iCount, r.m_iMoves);
        // An object that was kept still belongs to the test, which has to take it off the owner's
        // list before deleting it.
        if (pDoomed != nullptr)
        {
            EXPECT_EQ(pDoomed->m_v3Position.m_fX, 4.0f);
            oWorld.m_oOwner.m_vpObjects.Remove(pDoomed);
            delete pDoomed;
        }
    }
}

TEST(oCBasicTeleportCall, ChecksReportEmptyAndMissingPointers)
{
    oSDelegateWorld oWorld;
    oCGameCallSignal oSignal(&oWorld.m_oOwner);
    // m_pObject is left without a path while the destination names a missing object, so one check
    // yields both messages, "is empty" and "not found", the object's first.
    auto* pCall = NewGameCallObject<oCBasicTeleportCall>();
    pCall->m_pDestination.SetPath(oSStringRef("level:Nowhere"));
    oSignal.AddCall(pCall);
    oSCheckReport oReport;
    // CheckData returns true even though it reports two problems, so callers must look at the
    // report and not at the return value.
    EXPECT_TRUE(oSignal.CheckData(0, oReport, &oWorld.m_oDoor));
    EXPECT_EQ(ReportTexts(oReport), "1:Teleport Call object ptr: Pointer (Game object): '' is empty\n"
                                    "1:Teleport Call dest ptr: Pointer (Game object): 'level:Nowhere' not found\n");
    oSCheckReport oOther;
    EXPECT_TRUE(oSignal.CheckData(2, oOther, nullptr));
    EXPECT_TRUE(oOther.GetEntries().IsEmpty());
}

TEST(oCSpatiatializedEventGameCall, ReachesExactReceiversAroundThePointOrTheForcedObject)
{
    oSDelegateWorld oWorld;
    // Other stands where the far receiver is, so forcing the event to Other moves it from one
    // receiver's reach to the other's.
    oWorld.m_oOther.m_v3Position = oCVec3(100.0f, 0.0f, 0.0f);
    oCGameCallTestScene oTest;
    // Two receivers in the scene: at 0 and at 100.
    auto* pNear = NewGameCallObject<oCSpatiatializedEventReceiverGo>();
    auto* pFar = NewGameCallObject<oCSpatiatializedEventReceiverGo>();
    pFar->SetPosition(oCVec3(100.0f, 0.0f, 0.0f));
    pNear->m_oSignal.AddCall(NewTestCall("near"));
    pFar->m_oSignal.AddCall(NewTestCall("far"));
    for (oCSpatiatializedEventReceiverGo* pReceiver : {pNear, pFar})
    {
        pReceiver->SetScene(&oTest.m_oScene);
        ASSERT_TRUE(oTest.m_oScene.AddObject(pReceiver));
        pReceiver->GameRegister();
    }
    oTest.m_oSignal.SetOwner(&oWorld.m_oOwner);
    auto* pCall = NewGameCallObject<oCSpatiatializedEventGameCall>();
    pCall->m_sMessage = "ring";
    // Fired at 1, the event is 1 away from the near receiver and 99 from the far one, so a radius
    // of 2 reaches only the near. Forced to 100, it reaches only the far.
    pCall->m_fRadius = 2.0f;
    oTest.m_oSignal.AddCall(pCall);
    GameCallJournal().clear();
    oTest.m_oSignal.Trigger(oTest.Context(1.0f));
    // The event passes through two signals, that of the call and that of the receiver, and the
    // journal is read after two steps.
    oTest.Advance(0.1f);
    oTest.Advance(0.1f);
    // The number is the event's position and not the receiver's: the near receiver stands at 0,
    // yet the text says 1.
    EXPECT_EQ(GameCallJournal(), "near@1 ");
    // A forced position that resolves replaces the firing's.
    pCall->m_pForcePosition.SetPath(oSStringRef("level:Other"));
    GameCallJournal().clear();
    oTest.m_oSignal.Trigger(oTest.Context(1.0f));
    oTest.Advance(0.1f);
    oTest.Advance(0.1f);
    EXPECT_EQ(GameCallJournal(), "far@100 ");
    // One that does not leaves the firing's position.
    pCall->m_pForcePosition.SetPath(oSStringRef("level:Nobody"));
    GameCallJournal().clear();
    oTest.m_oSignal.Trigger(oTest.Context(1.0f));
    oTest.Advance(0.1f);
    oTest.Advance(0.1f);
    EXPECT_EQ(GameCallJournal(), "near@1 ");
    // The test still owns the receivers. They are unregistered and taken out of the scene before
    // they are destroyed, so the scene is not left with dead objects.
    for (oCSpatiatializedEventReceiverGo* pReceiver : {pNear, pFar})
    {
        pReceiver->GameUnregister();
        EXPECT_TRUE(oTest.m_oScene.RemoveObject(pReceiver));
        oDestroySerializable(pReceiver);
    }
}

TEST(oGoDelegateGameTests, BoundsAndValueTypes)
{
    struct oSCase
    {
        const char* m_pName;
        float m_fValue;
        bool m_bUseMin;
        bool m_bUseMax;
        float m_fMin;
        float m_fMax;
        bool m_bResult;
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // Both limits are included, and each applies only when switched on. With minimum 5 and maximum
    // 3 the value 4 fails both. Comparisons with a NaN are false, so it fails an active minimum,
    // but without a bound nothing is compared and it passes.
    const oSCase aCases[] = {
        {"at the minimum", 0.0f, true, true, 0.0f, 1.0f, true},
        {"at the maximum", 1.0f, true, true, 0.0f, 1.0f, true},
        {"above", 1.5f, true, true, 0.0f, 1.0f, false},
        {"above, no maximum", 1.5f, true, false, 0.0f, 1.0f, true},
        {"below, no minimum", -7.0f, false, true, 0.0f, 1.0f, true},
        {"no bound", 1e9f, false, false, 0.0f, 1.0f, true},
        {"min above max", 4.0f, true, true, 5.0f, 3.0f, false},
        {"not a number", fNaN, true, false, 0.0f, 1.0f, false},
        {"not a number, no bound", fNaN, false, false, 0.0f, 1.0f, true},
    };
    for (const oSCase& rCase : aCases)
    {
        oSDelegateWorld oWorld;
        oWorld.m_oDoor.m_fValue = rCase.m_fValue;
        // The probe carries the owner through which the test's delegate resolves its path, so the
        // test needs none of its own.
        oCGameProbe oProbe(&oWorld.m_oOwner);
        auto* pTest = NewGameCallObject<oCFloatGoDelegateGameTest>();
        pTest->m_oDelegate.m_uMethodId = kLevelValue;
        pTest->m_oDelegate.m_pTarget.SetPath(oSStringRef("level:Door"));
        pTest->m_bUseMin = rCase.m_bUseMin;
        pTest->m_bUseMax = rCase.m_bUseMax;
        pTest->m_fMin = rCase.m_fMin;
        pTest->m_fMax = rCase.m_fMax;
        oProbe.SetTest(pTest);
        // Registering makes the delegate usable for Evaluate; the delegate is not linked by hand
        // here.
        oProbe.Register();
        bool bResult = !rCase.m_bResult;
        EXPECT_TRUE(oProbe.Evaluate(bResult)) << rCase.m_pName;
        EXPECT_EQ(bResult, rCase.m_bResult) << rCase.m_pName;
        oProbe.Unregister();
    }
    // Integers: minimum 3 and maximum 3 take only 3.
    for (std::int32_t iValue : {2, 3, 4})
    {
        oSDelegateWorld oWorld;
        oWorld.m_oDoor.m_iCount = iValue;
        oCGameProbe oProbe(&oWorld.m_oOwner);
        auto* pTest = NewGameCallObject<oCIntGoDelegateGameTest>();
        pTest->m_oDelegate.m_uMethodId = kCount;
        pTest->m_oDelegate.m_pTarget.SetPath(oSStringRef("level:Door"));
        // The flags for minimum and maximum are left at their defaults. Both must be on, since 2
        // fails only by the minimum and 4 only by the maximum.
        pTest->m_iMin = 3;
        pTest->m_iMax = 3;
        oProbe.SetTest(pTest);
        oProbe.Register();
        EXPECT_EQ(oProbe.IsTrue(), iValue == 3) << iValue;
        // A method of another type, or without a result: not evaluated.
        bool bResult = false;
        // The id changes while the probe stays registered, and the next Evaluate goes by the new
        // one. A float result is not converted for an integer test.
        pTest->m_oDelegate.m_uMethodId = kLevelValue;
        EXPECT_FALSE(pTest->Evaluate(bResult));
        pTest->m_oDelegate.m_uMethodId = kOpen;
        EXPECT_FALSE(pTest->Evaluate(bResult));
        oProbe.Unregister();
    }
    // Bool, through a conditional call's probe and the pointer scope of the
    // signal's holder.
    oSDelegateWorld oWorld;
    oCGameCallTestScene oTest;
    // The owner set here has to travel from the signal through the conditional call and its probe
    // to the test's delegate.
    oTest.m_oSignal.SetOwner(&oWorld.m_oOwner);
    auto* pCall = NewGameCallObject<oCConditionalGameCall>();
    auto* pTest = NewGameCallObject<oCBoolGoDelegateGameTest>();
    pTest->m_oDelegate.m_uMethodId = kIsOpen;
    pTest->m_oDelegate.m_pTarget.SetPath(oSStringRef("level:Door"));
    pCall->m_oProbe.SetTest(pTest);
    pCall->m_oSignalSuccess.AddCall(NewTestCall("open"));
    pCall->m_oSignalFailure.AddCall(NewTestCall("shut"));
    oTest.m_oSignal.AddCall(pCall);
    GameCallJournal().clear();
    oTest.m_oSignal.Trigger(oTest.Context());
    oTest.Advance(0.1f);
    // The door is changed between two firings of the same signal, so the second "open " shows that
    // the test is asked again each time. Fired without a position, the calls write their bare
    // names.
    oWorld.m_oDoor.m_bOpen = true;
    oTest.m_oSignal.Trigger(oTest.Context());
    oTest.Advance(0.1f);
    EXPECT_EQ(GameCallJournal(), "shut open ");
}

TEST(oGoDelegateGameTests, OfferScriptMethodsWithoutArgumentsOfTheirType)
{
    oCBoolGoDelegateGameTest oBool;
    oCFloatGoDelegateGameTest oFloat;
    oCIntGoDelegateGameTest oInt;
    struct oSCase
    {
        std::uint32_t m_uMethod;
        bool m_bScript;
        bool m_bBool, m_bFloat, m_bInt;
    };
    // A typed test accepts a method only if it is exposed to scripts, takes no argument and
    // returns exactly the test's type.
    const oSCase aCases[] = {
        {kIsOpen, true, true, false, false},
        {kLevelValue, true, false, true, false},
        {kCount, true, false, false, true},
        {kOpen, true, false, false, false},     // no result
        {kSetCount, true, false, false, false}, // takes an argument
        {kIsOpen, false, false, false, false},  // not a script method
        {kCount, false, false, false, false},
    };
    oIMetaClass* pClass = oCDelegateTestGo::GetStaticMetaClass();
    for (const oSCase& rCase : aCases)
    {
        oIMetaMethod* pMethod = pClass->FindMethodById(rCase.m_uMethod, false);
        ASSERT_NE(pMethod, nullptr);
        // The meta class is shared by the whole program, so the flag is remembered here and put
        // back at the end of the iteration. The checks in between use EXPECT, which does not leave
        // the function, so the restore is reached.
        const bool bWasScript = pMethod->HasFlag(oEMetaItemFlag::ScriptExposed);
        pMethod->SetFlag(oEMetaItemFlag::ScriptExposed, rCase.m_bScript);
        EXPECT_EQ(oBool.AcceptsMethod(pMethod), rCase.m_bBool) << pMethod->GetName().c_str() << rCase.m_bScript;
        EXPECT_EQ(oFloat.AcceptsMethod(pMethod), rCase.m_bFloat) << pMethod->GetName().c_str() << rCase.m_bScript;
        EXPECT_EQ(oInt.AcceptsMethod(pMethod), rCase.m_bInt) << pMethod->GetName().c_str() << rCase.m_bScript;
        pMethod->SetFlag(oEMetaItemFlag::ScriptExposed, bWasScript);
    }
    // Null is an allowed argument and is simply refused.
    EXPECT_FALSE(oBool.AcceptsMethod(nullptr));
}

TEST(oGoDelegateGameTests, LabelsAndChecks)
{
    oSDelegateWorld oWorld;
    oCGameProbe oProbe(&oWorld.m_oOwner);
    auto* pTest = NewGameCallObject<oCIntGoDelegateGameTest>();
    pTest->m_oDelegate.m_uMethodId = kCount;
    pTest->m_oDelegate.m_pTarget.SetPath(oSStringRef("level:Door"));
    // Minimum and maximum are swapped on purpose, for the check further down; the labels print
    // them as they are.
    pTest->m_iMin = 5;
    pTest->m_iMax = 3;
    oProbe.SetTest(pTest);
    oProbe.Register();
    struct oSLabelCase
    {
        bool m_bNegate, m_bUseMin, m_bUseMax;
        const char* m_pLabel;
    };
    // Without negation the bounds are left out of the label. With it, a single bound is worded in
    // reverse: a negated minimum of 5 passes for values under 5, hence "lower than 5".
    for (const oSLabelCase& rCase : {oSLabelCase{false, true, true, "Door.GetCount"},
                                     oSLabelCase{true, true, true, "Door.GetCount between 5 and 3"},
                                     oSLabelCase{true, true, false, "Door.GetCount lower than 5"},
                                     oSLabelCase{true, false, true, "Door.GetCount greater than 3"},
                                     oSLabelCase{true, false, false, "Door.GetCount not tested"}})
    {
        pTest->m_bNegate = rCase.m_bNegate;
        pTest->m_bUseMin = rCase.m_bUseMin;
        pTest->m_bUseMax = rCase.m_bUseMax;
        oCString sLabel;
        pTest->AppendLabel(sLabel);
        EXPECT_EQ(std::string(sLabel.GetText()), rCase.m_pLabel);
    }
    pTest->m_bUseMin = pTest->m_bUseMax = true;
    oSCheckReport oReport;
    oProbe.CheckData(0, oReport, &oWorld.m_oDoor);
    EXPECT_EQ(ReportTexts(oReport), "1:Min (5) is greater than max (3)\n");
    pTest->m_bUseMin = pTest->m_bUseMax = false;
    oSCheckReport oBoth;
    oProbe.CheckData(0, oBoth, &oWorld.m_oDoor);
    EXPECT_EQ(ReportTexts(oBoth), "1:Min and max are both disabled\n");
    // The save check: the tested object is not saved.
    oSCheckReport oSave;
    // Both bounds are still off, but this kind of check reports only the saving problem. Its
    // message names the target by full path, where labels drop "level:".
    oProbe.CheckData(2, oSave, &oWorld.m_oDoor);
    EXPECT_EQ(ReportTexts(oSave), "1:Int Game Test : level:Door is tested but not saved\n");
    oProbe.Unregister();

    auto* pBool = NewGameCallObject<oCBoolGoDelegateGameTest>();
    pBool->m_oDelegate.m_uMethodId = kIsOpen;
    pBool->m_bNegate = true;
    oCGameProbe oBoolProbe(&oWorld.m_oOwner);
    oBoolProbe.SetTest(pBool);
    oCString sLabel;
    pBool->AppendLabel(sLabel);
    // The bool test has no bounds to word in reverse, so negation is shown as NOT(...). The method
    // id is set, but without a path there is no target class that has it, so no name follows the
    // dot.
    EXPECT_EQ(std::string(sLabel.GetText()), "NOT(<not found>.)");
}

TEST(oCGoReader, ReadsAttributesAndMethodResultsOfItsTarget)
{
    struct oSCase
    {
        std::uint32_t m_uMember;
        bool m_bRead;
        float m_fExpected; // attribute and float method
    };
    // The field and the method both deliver Door's 2.5. A method with a parameter and an unknown
    // id are refused in the same way, by Read returning false.
    for (const oSCase& rCase : {oSCase{kValueField, true, 2.5f}, oSCase{kLevelValue, true, 2.5f},
                                oSCase{kSetCount, false, 0.0f}, oSCase{0x12345678, false, 0.0f}})
    {
        oSDelegateWorld oWorld;
        oWorld.m_oDoor.m_fValue = 2.5f;
        oCGoReader oReader;
        oReader.Init(&oWorld.m_oOwner, nullptr);
        EXPECT_EQ(static_cast<oIGoPtrOwnerRelay&>(oReader).GetRelayTarget(), &oWorld.m_oOwner);
        oReader.m_uMemberId = rCase.m_uMember;
        oReader.m_pTarget.SetPath(oSStringRef("level:Door"));
        oCVariant oValue;
        // A path and a member id are not enough: until Link has run there is nothing to read from.
        EXPECT_FALSE(oReader.Read(oValue));
        oReader.Link();
        EXPECT_EQ(oReader.Read(oValue), rCase.m_bRead) << rCase.m_uMember;
        if (rCase.m_bRead)
            EXPECT_EQ(oValue.As<float>(), rCase.m_fExpected);
        oReader.Unlink();
        // Unlinking ends reading at once; no earlier value is handed out again.
        EXPECT_FALSE(oReader.Read(oValue));
    }
}

TEST(oCGoReader, AfterAPathChangeOnlyAGameObjectMemberSurvives)
{
    std::uint32_t uNameMethod = 0;
    // The method's id is not a constant known here, so it is looked up by name. Still being 0
    // after the loop means that no method had that name.
    for (oIMetaMethod* pMethod : oCGameObject::GetStaticMetaClass()->GetMethods())
        if (std::string(pMethod->GetName().GetText()) == "Sc_GetGoName")
            uNameMethod = pMethod->GetId();
    ASSERT_NE(uNameMethod, 0u);
    for (std::uint32_t uMember : {uNameMethod, kValueField})
    {
        oSDelegateWorld oWorld;
        oCGoReader oReader;
        oReader.Init(&oWorld.m_oOwner, nullptr);
        oReader.m_uMemberId = uMember;
        oReader.m_pTarget.SetPath(oSStringRef("level:Door"));
        oReader.Link();
        ASSERT_NE(oReader.GetMember(), nullptr);
        // An unowned pointer used only to carry the new path into ChangePath.
        oCTGoPtr<oCGameObject> oOther;
        oOther.SetPath(oSStringRef("level:Other"));
        oReader.m_pTarget.ChangePath(oOther);
        // A member of oCGameObject exists on any target and is kept. m_fValue belongs to a derived
        // class, which the new target need not have, so it is dropped even though Other does have
        // it.
        EXPECT_EQ(oReader.GetMember() != nullptr, uMember == uNameMethod) << uMember;
        // Searches again by id in the new target's class. Other inherits m_fValue, so both members
        // are found this time.
        oReader.RefreshMember();
        EXPECT_NE(oReader.GetMember(), nullptr);
        oCString sLabel;
        oReader.AppendLabel(sLabel);
        EXPECT_EQ(std::string(sLabel.GetText()), uMember == uNameMethod ? "Other.Sc_GetGoName" : "Other.m_fValue");
        oReader.Unlink();
    }
}

TEST(oCGoReader, ChecksReportThePointerThenTheMember)
{
    oSDelegateWorld oWorld;
    oCGoReader oReader;
    oReader.Init(&oWorld.m_oOwner, nullptr);
    oSCheckReport oEmpty;
    // Unlike the delegate, the reader goes on to the member after a pointer error, so an empty
    // reader yields two messages.
    oReader.CheckData(0, oEmpty, &oWorld.m_oDoor, oSStringRef("Value"));
    EXPECT_EQ(ReportTexts(oEmpty), "1:Value <not found>. target error: Pointer (Game object): '' is empty\n"
                                   "2:Value <not found>. method not set\n");
    // The reader is not linked anywhere in this test: the check finds the object by its path on
    // its own.
    oReader.m_pTarget.SetPath(oSStringRef("level:Door"));
    oSCheckReport oNotSet;
    oReader.CheckData(0, oNotSet, &oWorld.m_oDoor, oSStringRef("Value"));
    EXPECT_EQ(ReportTexts(oNotSet), "2:Value Door. method not set\n");
    oReader.m_uMemberId = kValueField;
    oSCheckReport oFine;
    oReader.CheckData(0, oFine, &oWorld.m_oDoor, oSStringRef("Value"));
    EXPECT_EQ(ReportTexts(oFine), "");
    // The wording is "method not found" although the id could equally have meant a field; the
    // reader uses one text for both.
    oReader.m_uMemberId = 0x12345678;
    oSCheckReport oMissing;
    oReader.CheckData(0, oMissing, &oWorld.m_oDoor, oSStringRef("Value"));
    EXPECT_EQ(ReportTexts(oMissing), "2:Value Door. method not found\n");
}
