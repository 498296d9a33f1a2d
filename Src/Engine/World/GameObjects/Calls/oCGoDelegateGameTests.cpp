/*
 * Turns the answer of a reflected method into a test result for bool, float and int. Evaluate
 * calls the method through the delegate, insists on the exact result type and, for numbers,
 * compares the answer with the enabled bounds. Its return value says whether there was an answer
 * at all, and the out parameter says whether that answer passed. The data checks share one routine
 * for the delegate and one for the bounds.
 */
#include "Engine/World/GameObjects/Calls/oCGoDelegateGameTests.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBoolGoDelegateGameTest, oCBoolGoDelegateGameTest::ClassId, oIGameTest,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFloatGoDelegateGameTest, oCFloatGoDelegateGameTest::ClassId, oIGameTest,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCIntGoDelegateGameTest, oCIntGoDelegateGameTest::ClassId, oIGameTest,
                            oEMetaRoute::Virtual)

bool oIGoDelegateGameTest::AcceptsMethodReturning(const oIMetaMethod* a_pMethod, std::uint32_t a_uResultClassId)
{
    // Tells whether a method may be used for a test of the given result type. A null method is
    // refused, and so is one with parameters, since the tests call without arguments.
    if (!a_pMethod || !a_pMethod->HasFlag(oEMetaItemFlag::ScriptExposed) || a_pMethod->GetArgumentCount() != 0)
        return false;
    // The type pointer may be null, which counts as no match.
    const oIMetaType* pResult = a_pMethod->GetReturn().GetType();
    return pResult && pResult->GetId() == a_uResultClassId;
}

namespace
{
// The value the delegate's method answers, when it answers one of type T.
template <class T>
bool oDelegateTestValue(oCGoDelegate& a_rDelegate, T& a_rValue)
{
    oCVariant oResult;
    // Types must match exactly and nothing is converted: a method that returns an int gives a
    // float test no value. On failure a_rValue is left untouched.
    if (!a_rDelegate.Invoke(&oResult) || !oResult.HasValue() || oResult.GetType() != oGetValueMetaType<T>())
        return false;
    a_rValue = oResult.As<T>();
    return true;
}

// Both comparisons are written so that a NaN value fails every used bound.
template <class T>
bool oDelegateTestInRange(T a_tValue, bool a_bUseMin, T a_tMin, bool a_bUseMax, T a_tMax)
{
    // Both bounds are inclusive, and a disabled one accepts everything. With min 2 and max 5 both
    // enabled, 5 passes and 6 does not; with max disabled, 6 passes too.
    return (!a_bUseMin || a_tValue >= a_tMin) && (!a_bUseMax || a_tValue <= a_tMax);
}

template <class T>
void oDelegateTestRangeLabel(oCString& a_rsOut, bool a_bUseMin, T a_tMin, bool a_bUseMax, T a_tMax)
{
    if (a_bUseMin && a_bUseMax)
        oFormat(a_rsOut, " between {0} and {1}", a_tMin, a_tMax);
    else if (a_bUseMin)
        oFormat(a_rsOut, " lower than {0}", a_tMin);
    else if (a_bUseMax)
        oFormat(a_rsOut, " greater than {0}", a_tMax);
    else
        a_rsOut.AppendCStr(" not tested");
}

// Reports bounds that make the test pointless, at most one entry per call. Min 5 with max 2 lets
// no number through and is reported; equal bounds are accepted, since one value still passes. Min
// and max are compared only when both are enabled, so a leftover value in a disabled bound does no
// harm.
template <class T>
void oDelegateTestCheckRange(oSCheckReport& a_rReport, std::uint32_t a_uLevel, bool a_bUseMin, T a_tMin,
                             bool a_bUseMax, T a_tMax)
{
    if (a_uLevel != 0)
        return;
    oCString sText;
    if (a_bUseMin && a_bUseMax && a_tMin > a_tMax)
        oFormat(sText, "Min ({0}) is greater than max ({1})", a_tMin, a_tMax);
    else if (!a_bUseMin && !a_bUseMax)
        sText.AppendCStr("Min and max are both disabled");
    else
        return;
    a_rReport.AddEntry(1, sText, 0, nullptr);
}
} // namespace

// --- Shared -------------------------------------------------------------------------

bool oIGoDelegateGameTest::SerializeDelegate(oISerializer& a_rSerializer)
{
    // The base part comes first, then the delegate; the float and int tests store their bounds
    // after these two.
    return oIGameTest::Serialize(a_rSerializer) && m_oDelegate.Serialize(a_rSerializer);
}

void oIGoDelegateGameTest::CheckDelegate(const char* a_pKind, std::uint32_t a_uLevel, oSCheckReport& a_rReport,
                                         oCGameObject* a_pObject) const
{
    // Level 0 checks the delegate itself and level 2 checks whether the tested object is saved;
    // any other level reports nothing here.
    if (a_uLevel == 0)
    {
        m_oDelegate.CheckData(0, a_rReport, a_pObject, oSStringRef(a_pKind));
        return;
    }
    // A pointer that is not set, or whose target is found among the UI extenders, is left out of
    // the saved check.
    if (a_uLevel != 2 || !m_oDelegate.m_pTarget.IsSet() || m_oDelegate.m_pTarget.FindInUiExtenders(nullptr))
        return;
    // LookUp searches by path, so the check does not depend on the delegate being linked.
    const oCGameObject* pTested = m_oDelegate.m_pTarget.LookUp();
    if (!pTested || pTested->IsAddedForSave())
        return;
    oCString sText;
    // For an int test on "level:Door" the text is "Int Game Test : level:Door is tested but not
    // saved".
    oFormat(sText, "{0} : {1} is tested but not saved", oSStringRef(a_pKind), m_oDelegate.m_pTarget.GetPath());
    a_rReport.AddEntry(1, sText, 0, a_pObject);
}

// --- Bool ---------------------------------------------------------------------------

void oCBoolGoDelegateGameTest::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCBoolGoDelegateGameTest;
    a_pClass->SetLabel(oSStringRef("Invoke GO boolean method"));
    oCreateMetaAttribute<oCGoDelegate, C>(239195491, "m_oDelegate", oMETA_OFFSETOF(C, m_oDelegate));
}

bool oCBoolGoDelegateGameTest::Evaluate(bool& a_rbResult)
{
    // The method's answer is the raw result; m_bNegate is not applied here but in the effective
    // result that the probe asks for.
    return oDelegateTestValue(m_oDelegate, a_rbResult);
}

void oCBoolGoDelegateGameTest::AppendLabel(oCString& a_rsOut) const
{
    // Built apart from a_rsOut, so that NOT() encloses just this label and not text the caller
    // already put there, as in "NOT(Door.IsOpen)".
    oCString sLabel;
    m_oDelegate.AppendLabel(sLabel);
    if (m_bNegate)
        oFormat(a_rsOut, "NOT({0})", sLabel);
    else
        a_rsOut.Append(sLabel);
}

// --- Float --------------------------------------------------------------------------

void oCFloatGoDelegateGameTest::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFloatGoDelegateGameTest;
    a_pClass->SetLabel(oSStringRef("Invoke GO float method"));
    // Each attribute ties an id to a member's type and offset, so a member whose type changes must
    // be changed here and in Serialize.
    oCreateMetaAttribute<oCGoDelegate, C>(239195492, "m_oDelegate", oMETA_OFFSETOF(C, m_oDelegate));
    oCreateMetaAttribute<bool, C>(8019, "m_bUseMin", oMETA_OFFSETOF(C, m_bUseMin));
    oCreateMetaAttribute<float, C>(8020, "m_fMin", oMETA_OFFSETOF(C, m_fMin));
    oCreateMetaAttribute<bool, C>(8021, "m_bUseMax", oMETA_OFFSETOF(C, m_bUseMax));
    oCreateMetaAttribute<float, C>(8022, "m_fMax", oMETA_OFFSETOF(C, m_fMax));
}

bool oCFloatGoDelegateGameTest::Serialize(oISerializer& a_rSerializer)
{
    // Stored as both bounds, then both switches, which is not the order of registration above.
    // Changing the order would make existing data read wrongly.
    return SerializeDelegate(a_rSerializer) &&
           a_rSerializer.SerializeFloat(&m_fMin, nullptr) && a_rSerializer.SerializeFloat(&m_fMax, nullptr) &&
           a_rSerializer.SerializeBool(&m_bUseMin, nullptr) && a_rSerializer.SerializeBool(&m_bUseMax, nullptr);
}

bool oCFloatGoDelegateGameTest::Evaluate(bool& a_rbResult)
{
    float fValue = 0.0f;
    if (!oDelegateTestValue(m_oDelegate, fValue))
        return false;
    // A value outside the range is still a successful evaluation. With min 0.5 enabled, an answer
    // of 0.25 gives result false and return true, so a negated test holds; when the method cannot
    // be called, the return is false and negation does not help.
    a_rbResult = oDelegateTestInRange(fValue, m_bUseMin, m_fMin, m_bUseMax, m_fMax);
    return true;
}

void oCFloatGoDelegateGameTest::AppendLabel(oCString& a_rsOut) const
{
    m_oDelegate.AppendLabel(a_rsOut);
    if (m_bNegate)
        oDelegateTestRangeLabel(a_rsOut, m_bUseMin, m_fMin, m_bUseMax, m_fMax);
}

void oCFloatGoDelegateGameTest::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject)
{
    // The delegate check picks its own levels, while the range check runs at level 0 only, so at
    // level 2 just the saved check can report.
    CheckDelegate("Float Game Test", a_uLevel, a_rReport, a_pObject);
    oDelegateTestCheckRange(a_rReport, a_uLevel, m_bUseMin, m_fMin, m_bUseMax, m_fMax);
}

// --- Int ----------------------------------------------------------------------------

void oCIntGoDelegateGameTest::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCIntGoDelegateGameTest;
    a_pClass->SetLabel(oSStringRef("Invoke GO Int method"));
    oCreateMetaAttribute<oCGoDelegate, C>(7015, "m_oDelegate", oMETA_OFFSETOF(C, m_oDelegate));
    oCreateMetaAttribute<bool, C>(7016, "m_bUseMin", oMETA_OFFSETOF(C, m_bUseMin));
    oCreateMetaAttribute<std::int32_t, C>(7017, "m_iMin", oMETA_OFFSETOF(C, m_iMin));
    oCreateMetaAttribute<bool, C>(7018, "m_bUseMax", oMETA_OFFSETOF(C, m_bUseMax));
    oCreateMetaAttribute<std::int32_t, C>(7019, "m_iMax", oMETA_OFFSETOF(C, m_iMax));
}

bool oCIntGoDelegateGameTest::Serialize(oISerializer& a_rSerializer)
{
    // Same layout as the float test, with 32-bit integers as bounds.
    return SerializeDelegate(a_rSerializer) &&
           a_rSerializer.SerializeInt32(&m_iMin, nullptr) && a_rSerializer.SerializeInt32(&m_iMax, nullptr) &&
           a_rSerializer.SerializeBool(&m_bUseMin, nullptr) && a_rSerializer.SerializeBool(&m_bUseMax, nullptr);
}

bool oCIntGoDelegateGameTest::Evaluate(bool& a_rbResult)
{
    std::int32_t iValue = 0;
    // Only a method that returns exactly a 32-bit signed integer gives a value; for a float or
    // bool answer the evaluation fails.
    if (!oDelegateTestValue(m_oDelegate, iValue))
        return false;
    // With min and max both enabled and set to 3, this is a test for equality: 3 passes, 2 and 4
    // do not.
    a_rbResult = oDelegateTestInRange(iValue, m_bUseMin, m_iMin, m_bUseMax, m_iMax);
    return true;
}

void oCIntGoDelegateGameTest::AppendLabel(oCString& a_rsOut) const
{
    m_oDelegate.AppendLabel(a_rsOut);
    if (m_bNegate)
        oDelegateTestRangeLabel(a_rsOut, m_bUseMin, m_iMin, m_bUseMax, m_iMax);
}

void oCIntGoDelegateGameTest::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject)
{
    CheckDelegate("Int Game Test", a_uLevel, a_rReport, a_pObject);
    // The bounds are checked even when the delegate check has already reported something, so one
    // pass can show both problems.
    oDelegateTestCheckRange(a_rReport, a_uLevel, m_bUseMin, m_iMin, m_bUseMax, m_iMax);
}
