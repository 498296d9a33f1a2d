/*
 * Implements conditions that components can hold: settings that describe a test and runtime
 * objects that evaluate it on live values. Attach gives the settings their owner and value types
 * and takes references, Detach releases them, and CreateTest makes a runtime test already bound to
 * those settings and an entity. The runtime tests read their operands through listeners, whose
 * changes arrive at a shared handler. A combiner owns a list of further tests, joins their results
 * by all or any, can invert the outcome and passes its sub-tests' changes upwards. Runtime tests
 * keep a pointer to their settings, so the settings must outlive the binding.
 */
#include "Engine/Entities/oCEntityCpntTest.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"

#include <cstdio>

oMETA_CLASS_DEFINE_ABSTRACT(oIEntityCpntTestSettings, oIEntityCpntTestSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntSimpleBoolTestSettings, oCEntityCpntSimpleBoolTestSettings::ClassId,
                            oIEntityCpntTestSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBoolTestSettings, oCEntityCpntBoolTestSettings::ClassId,
                            oIEntityCpntTestSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntFloatTestSettings, oCEntityCpntFloatTestSettings::ClassId,
                            oIEntityCpntTestSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntIntTestSettings, oCEntityCpntIntTestSettings::ClassId,
                            oIEntityCpntTestSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCCombinerCpntTestSettings, oCCombinerCpntTestSettings::ClassId,
                            oIEntityCpntTestSettings, oEMetaRoute::Virtual)

namespace
{
// Copies through T's assignment operator, so the depth of the copy is whatever that operator
// gives: for a combiner, a clone of each sub-test. Returns null when the object cannot be created,
// which CopyTests skips.
template <class T> oIEntityCpntTestSettings* oCloneTest(const T& a_rTest)
{
    T* p = oTCreateSerializable<T>();
    if (p != nullptr)
        *p = a_rTest;
    return p;
}

// The new test is handed over bound, and the caller owns it; a combiner deletes its own in Unbind.
// T must be the runtime class that fits the settings, since Bind casts them without a check.
template <class T> oIEntityCpntTest* oMakeTest(const oIEntityCpntTestSettings& a_rSettings, const oCEntity* a_pEntity)
{
    T* p = new T();
    p->Bind(a_rSettings, a_pEntity);
    return p;
}

// Gives a picker its owner and the type of its default value. The Attach methods do this before
// they resolve references.
void oTypePicker(oCEntityCpntValuePicker& a_rPicker, oIEntityCpntSettings* a_pOwner, oCEntityValueUnion::oEType a_eType)
{
    a_rPicker.m_pOwner = a_pOwner;
    a_rPicker.m_oDefaultValue.SetTag(a_eType);
}
} // namespace

const char* oEntityCpntTestOperatorName(std::int32_t a_iOperator)
{
    static const char* const s_apc[6] = {"==", "!=", ">", "<", ">=", "<="};
    // The range check guards the table against a stored operator outside it: 3 gives "<", while -1
    // and 6 give "?".
    return a_iOperator >= 0 && a_iOperator < 6 ? s_apc[a_iOperator] : "?";
}

void oIEntityCpntTestSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Test"));
    a_pClass->SetVersion(1, 0);
}

// --- Simple Bool -------------------------------------------------------------

void oCEntityCpntSimpleBoolTestSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Simple Bool Test"));
    a_pClass->SetVersion(1, 0);
}

oCEntityCpntSimpleBoolTestSettings::oCEntityCpntSimpleBoolTestSettings() { m_oValue.m_oDefaultValue.SetBool(false); }

bool oCEntityCpntSimpleBoolTestSettings::Serialize(oISerializer& a_rSerializer)
{
    // The operator is read as a plain integer with no range check; Evaluate takes 0 as "is true"
    // and every other number as "is false".
    return a_rSerializer.SerializeObject(&m_oValue, nullptr) && a_rSerializer.SerializeInt32(&m_eOperator, nullptr);
}

oIEntityCpntTest* oCEntityCpntSimpleBoolTestSettings::CreateTest(const oCEntity* a_pEntity) const
{
    return oMakeTest<oCEntityCpntSimpleBoolTest>(*this, a_pEntity);
}

void oCEntityCpntSimpleBoolTestSettings::ResetDefaults(oIEntityCpntSettings* a_pOwner)
{
    // Only the owner and the default value are set; the operator keeps its value and no references
    // are taken.
    m_pOwner = a_pOwner;
    m_oValue.m_pOwner = a_pOwner;
    m_oValue.m_oDefaultValue.SetBool(false);
}

void oCEntityCpntSimpleBoolTestSettings::Attach(oIEntityCpntSettings* a_pOwner)
{
    m_pOwner = a_pOwner;
    // Owner and type are in place before the references are resolved. Each Attach needs a Detach
    // to release them.
    oTypePicker(m_oValue, a_pOwner, oCEntityValueUnion::oEType::Bool);
    m_oValue.ResolveRefs();
}

// Releases the references only; the owner pointers stay set.
void oCEntityCpntSimpleBoolTestSettings::Detach() { m_oValue.ReleaseRefs(); }

oIEntityCpntTestSettings* oCEntityCpntSimpleBoolTestSettings::Clone() const { return oCloneTest(*this); }

// --- pairs -------------------------------------------------------------------

bool oIEntityCpntPairTestSettings::Serialize(oISerializer& a_rSerializer)
{
    // Left, right, operator is the stored order for all pair tests, so changing it would misread
    // existing data.
    return a_rSerializer.SerializeObject(&m_oLeftValue, nullptr) &&
           a_rSerializer.SerializeObject(&m_oRightValue, nullptr) &&
           a_rSerializer.SerializeInt32(&m_eOperator, nullptr);
}

void oIEntityCpntPairTestSettings::SetTypes()
{
    // Reads m_pOwner, so callers set that first. GetValueType comes from the concrete class and
    // gives both sides the same type.
    oTypePicker(m_oLeftValue, m_pOwner, GetValueType());
    oTypePicker(m_oRightValue, m_pOwner, GetValueType());
}

void oIEntityCpntPairTestSettings::ResetDefaults(oIEntityCpntSettings* a_pOwner)
{
    // The order matters: SetTypes uses the owner, and SetDefaults then writes values of the type
    // just chosen.
    m_pOwner = a_pOwner;
    SetTypes();
    SetDefaults();
}

void oIEntityCpntPairTestSettings::Attach(oIEntityCpntSettings* a_pOwner)
{
    m_pOwner = a_pOwner;
    // SetDefaults is not called here, as attaching must not replace the configured defaults with
    // those of a new test.
    SetTypes();
    m_oLeftValue.ResolveRefs();
    m_oRightValue.ResolveRefs();
}

void oIEntityCpntPairTestSettings::Detach()
{
    m_oLeftValue.ReleaseRefs();
    m_oRightValue.ReleaseRefs();
}

void oCEntityCpntBoolTestSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Bool Test"));
    a_pClass->SetVersion(1, 0);
}

void oCEntityCpntBoolTestSettings::SetDefaults()
{
    // The sides differ on purpose of the default: with operator 0 (equal) and nothing linked,
    // false == true makes the test fail.
    m_oLeftValue.m_oDefaultValue.SetBool(false);
    m_oRightValue.m_oDefaultValue.SetBool(true);
}

oIEntityCpntTest* oCEntityCpntBoolTestSettings::CreateTest(const oCEntity* a_pEntity) const
{
    return oMakeTest<oCEntityCpntBoolTest>(*this, a_pEntity);
}

oIEntityCpntTestSettings* oCEntityCpntBoolTestSettings::Clone() const { return oCloneTest(*this); }

void oCEntityCpntFloatTestSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Float Test"));
    a_pClass->SetVersion(1, 0);
}

void oCEntityCpntFloatTestSettings::SetDefaults()
{
    // Both sides start equal, so an Equal test on untouched defaults holds (0.0 == 0.0) and a
    // Greater test does not.
    m_oLeftValue.m_oDefaultValue.SetFloat(0.0f);
    m_oRightValue.m_oDefaultValue.SetFloat(0.0f);
}

oIEntityCpntTest* oCEntityCpntFloatTestSettings::CreateTest(const oCEntity* a_pEntity) const
{
    return oMakeTest<oCEntityCpntFloatTest>(*this, a_pEntity);
}

oIEntityCpntTestSettings* oCEntityCpntFloatTestSettings::Clone() const { return oCloneTest(*this); }

void oCEntityCpntIntTestSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Int Test"));
    a_pClass->SetVersion(1, 0);
}

void oCEntityCpntIntTestSettings::SetDefaults()
{
    m_oLeftValue.m_oDefaultValue.SetInt(0);
    m_oRightValue.m_oDefaultValue.SetInt(0);
}

oIEntityCpntTest* oCEntityCpntIntTestSettings::CreateTest(const oCEntity* a_pEntity) const
{
    return oMakeTest<oCEntityCpntIntTest>(*this, a_pEntity);
}

oIEntityCpntTestSettings* oCEntityCpntIntTestSettings::Clone() const { return oCloneTest(*this); }

// --- combiner ----------------------------------------------------------------

void oCCombinerCpntTestSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Combiner Test"));
    a_pClass->SetVersion(1, 0);
}

// Copies the flags and base part, then clones the sub-tests: sharing the pointers would have both
// destructors destroy the same objects.
oCCombinerCpntTestSettings::oCCombinerCpntTestSettings(const oCCombinerCpntTestSettings& a_rOther)
    : oIEntityCpntTestSettings(a_rOther), m_bAll(a_rOther.m_bAll), m_bInvert(a_rOther.m_bInvert)
{
    CopyTests(a_rOther);
}

oCCombinerCpntTestSettings& oCCombinerCpntTestSettings::operator=(const oCCombinerCpntTestSettings& a_rOther)
{
    // Without this check a self-assignment would destroy the sub-tests in ClearTests before
    // CopyTests could read them.
    if (&a_rOther == this)
        return *this;
    m_pOwner = a_rOther.m_pOwner;
    m_bAll = a_rOther.m_bAll;
    m_bInvert = a_rOther.m_bInvert;
    ClearTests();
    CopyTests(a_rOther);
    return *this;
}

// The combiner owns its sub-tests, so nested combiners are torn down along with it.
oCCombinerCpntTestSettings::~oCCombinerCpntTestSettings() { ClearTests(); }

void oCCombinerCpntTestSettings::CopyTests(const oCCombinerCpntTestSettings& a_rOther)
{
    // Null entries and failed clones are left out, so the copy can be shorter than the source; the
    // order of the rest is kept.
    for (const oIEntityCpntTestSettings* p : a_rOther.m_vpTests)
        if (p != nullptr)
            if (oIEntityCpntTestSettings* pCopy = p->Clone())
                m_vpTests.Add(pCopy);
}

void oCCombinerCpntTestSettings::ClearTests()
{
    // The objects are destroyed first and the list emptied after, so no dangling pointer stays in
    // it.
    for (oIEntityCpntTestSettings* p : m_vpTests)
        oDestroySerializable(p);
    m_vpTests.Clear();
}

bool oCCombinerCpntTestSettings::Serialize(oISerializer& a_rSerializer)
{
    // A read replaces the list, so the sub-tests already owned are destroyed first. Writing must
    // leave them alone.
    if (!a_rSerializer.IsWriting())
        ClearTests();
    // The invert flag precedes the all flag in the stored form.
    if (!a_rSerializer.SerializeBool(&m_bInvert, nullptr) || !a_rSerializer.SerializeBool(&m_bAll, nullptr))
        return false;
    // The result is held back and not returned at once, because the list has to be compacted after
    // a failed read too.
    const bool bOk = oTSerializeOwnedVector(a_rSerializer, m_vpTests, nullptr);
    if (!a_rSerializer.IsWriting())
    {
        // A read that stopped part way leaves unread (null) slots.
        std::uint32_t uKept = 0;
        // Moves the kept pointers to the front in order: A, null, B, null becomes A, B with uKept
        // at 2, and the truncation drops the tail. uKept never passes i, so no unread slot is
        // overwritten.
        for (std::uint32_t i = 0; i < m_vpTests.Count(); ++i)
            if (m_vpTests[i] != nullptr)
                m_vpTests[uKept++] = m_vpTests[i];
        m_vpTests.Truncate(uKept);
    }
    return bOk;
}

oIEntityCpntTest* oCCombinerCpntTestSettings::CreateTest(const oCEntity* a_pEntity) const
{
    return oMakeTest<oCCombinerCpntTest>(*this, a_pEntity);
}

// Returns the deepest combiner level found, counting this one as a_uDepth. Other kinds of test add
// no level.
std::uint32_t oCCombinerCpntTestSettings::DepthFrom(std::uint32_t a_uDepth) const
{
    std::uint32_t uDeepest = a_uDepth;
    // Stops one level past the limit, which is enough to show that it is exceeded and bounds the
    // recursion. With a limit of 4, for example, a chain of 10 combiners reports 5.
    if (a_uDepth > MaxDepth)
        return uDeepest;
    for (const oIEntityCpntTestSettings* p : m_vpTests)
        if (p != nullptr && p->GetMetaClass() == GetStaticMetaClass())
        {
            const std::uint32_t u = static_cast<const oCCombinerCpntTestSettings*>(p)->DepthFrom(a_uDepth + 1);
            if (u > uDeepest)
                uDeepest = u;
        }
    return uDeepest;
}

// A combiner without nested combiners has depth 1.
std::uint32_t oCCombinerCpntTestSettings::GetDepth() const { return DepthFrom(1); }

// Removes the combiners that sit below level MaxDepth, where a_uDepth is the level of this one,
// and tells whether any went. Plain tests at the last level stay.
bool oCCombinerCpntTestSettings::CutAt(std::uint32_t a_uDepth)
{
    bool bCut = false;
    for (std::uint32_t i = 0; i < m_vpTests.Count();)
    {
        oIEntityCpntTestSettings* p = m_vpTests[i];
        if (p != nullptr && p->GetMetaClass() == GetStaticMetaClass())
        {
            // At the last permitted level a child combiner would be one too deep, so it goes with
            // its whole subtree.
            if (a_uDepth >= MaxDepth)
            {
                oDestroySerializable(p);
                m_vpTests.RemoveAt(i);
                bCut = true;
                // The next element has moved into slot i, so the index must not advance.
                continue;
            }
            // The recursive call stands left of the || so that it runs even when bCut is already
            // true; the other way round, later branches would stay uncut.
            bCut = static_cast<oCCombinerCpntTestSettings*>(p)->CutAt(a_uDepth + 1) || bCut;
        }
        ++i;
    }
    return bCut;
}

void oCCombinerCpntTestSettings::ResetDefaults(oIEntityCpntSettings* a_pOwner)
{
    m_pOwner = a_pOwner;
    // The tree is trimmed before the recursion, so the sub-tests reached below are within the
    // limit. This path prints nothing, unlike Attach.
    if (GetDepth() > MaxDepth)
        CutAt(1);
    for (oIEntityCpntTestSettings* p : m_vpTests)
        if (p != nullptr)
            p->ResetDefaults(a_pOwner);
}

void oCCombinerCpntTestSettings::Attach(oIEntityCpntSettings* a_pOwner)
{
    m_pOwner = a_pOwner;
    // CutAt runs only when the depth is over the limit, and the warning appears only if something
    // was removed. The sub-tests attach afterwards, so dropped ones never take references.
    if (GetDepth() > MaxDepth && CutAt(1))
    {
        char ac[160];
        std::snprintf(ac, sizeof ac, "%sCombiner test: tests nested deeper than %u combiners dropped\n",
                      oSLogLevel::GetLabel(oSLogLevel::Warn).GetText(), unsigned(MaxDepth));
        oConsolePrint(ac);
    }
    for (oIEntityCpntTestSettings* p : m_vpTests)
        if (p != nullptr)
            p->Attach(a_pOwner);
}

void oCCombinerCpntTestSettings::Detach()
{
    // Mirrors Attach: each sub-test releases its own references, and the combiner itself has none.
    for (oIEntityCpntTestSettings* p : m_vpTests)
        if (p != nullptr)
            p->Detach();
}

oIEntityCpntTestSettings* oCCombinerCpntTestSettings::Clone() const { return oCloneTest(*this); }

// --- runtime -----------------------------------------------------------------

void oCEntityCpntSimpleBoolTest::Bind(const oIEntityCpntTestSettings& a_rSettings, const oCEntity* a_pEntity)
{
    // Set before the listener is bound, so that a change handled during the binding would already
    // find the settings.
    m_pSettings = &a_rSettings;
    const auto& rSettings = static_cast<const oCEntityCpntSimpleBoolTestSettings&>(a_rSettings);
    m_oValue.BindWithHandler(a_pEntity, this, &OnListenerChanged, rSettings.m_oValue);
}

void oCEntityCpntSimpleBoolTest::Unbind()
{
    // The handler goes first, so unbinding the listener cannot report a change from a test being
    // taken down.
    m_oValue.ClearHandler();
    m_oValue.Unbind();
    m_pSettings = nullptr;
}

bool oCEntityCpntSimpleBoolTest::Evaluate() const
{
    // An unbound test is false whatever its operator, so "is false" does not hold by default
    // either.
    if (m_pSettings == nullptr)
        return false;
    const bool b = m_oValue.GetBool();
    return static_cast<const oCEntityCpntSimpleBoolTestSettings*>(m_pSettings)->m_eOperator == 0 ? b : !b;
}

void oIEntityCpntPairTest::Bind(const oIEntityCpntTestSettings& a_rSettings, const oCEntity* a_pEntity)
{
    m_pSettings = &a_rSettings;
    const auto& rSettings = static_cast<const oIEntityCpntPairTestSettings&>(a_rSettings);
    // Both sides report to the same handler, so a change on either one counts as a change of the
    // test.
    m_oLeft.BindWithHandler(a_pEntity, this, &OnListenerChanged, rSettings.m_oLeftValue);
    m_oRight.BindWithHandler(a_pEntity, this, &OnListenerChanged, rSettings.m_oRightValue);
}

void oIEntityCpntPairTest::Unbind()
{
    // Both handlers are cleared before either side is unbound, so neither unbinding can trigger
    // the test while it is half taken down.
    m_oLeft.ClearHandler();
    m_oRight.ClearHandler();
    m_oLeft.Unbind();
    m_oRight.Unbind();
    m_pSettings = nullptr;
}

bool oCEntityCpntBoolTest::Evaluate() const
{
    if (m_pSettings == nullptr)
        return false;
    const bool bEqual = m_oLeft.GetBool() == m_oRight.GetBool();
    // Any operator other than 0 means "not equal" here: false and true give false for 0 and true
    // for 1 or 4.
    return GetOperator() == 0 ? bEqual : !bEqual;
}

bool oCEntityCpntFloatTest::CompareFloats(float a_fLeft, float a_fRight, std::int32_t a_iOperator)
{
    // Both facts are false when either side is a NaN.
    const bool e = a_fLeft == a_fRight;
    const bool g = a_fLeft > a_fRight;
    // The six results are built from these two facts. For 1.0 and 2.0 both are false, so NotEqual,
    // Less and LessOrEqual hold; a NaN operand gives the same facts and thus the same answers. An
    // unknown operator is false.
    switch (a_iOperator)
    {
    case oEEntityCpntTestOperator_Equal: return e;
    case oEEntityCpntTestOperator_NotEqual: return !e;
    case oEEntityCpntTestOperator_Greater: return g && !e;
    case oEEntityCpntTestOperator_Less: return !e && !g;
    case oEEntityCpntTestOperator_GreaterOrEqual: return e || g;
    case oEEntityCpntTestOperator_LessOrEqual: return !g;
    default: return false;
    }
}

bool oCEntityCpntFloatTest::Evaluate() const
{
    // The null check comes first and ends the expression, so an unbound test reads neither the
    // listeners nor the operator.
    return m_pSettings != nullptr && CompareFloats(m_oLeft.GetFloat(), m_oRight.GetFloat(), GetOperator());
}

bool oCEntityCpntIntTest::CompareInts(std::int32_t a_iLeft, std::int32_t a_iRight, std::int32_t a_iOperator)
{
    // An operator outside the six gives false, whereas the bool tests treat every nonzero operator
    // as the negated form.
    switch (a_iOperator)
    {
    case oEEntityCpntTestOperator_Equal: return a_iLeft == a_iRight;
    case oEEntityCpntTestOperator_NotEqual: return a_iLeft != a_iRight;
    case oEEntityCpntTestOperator_Greater: return a_iLeft > a_iRight;
    case oEEntityCpntTestOperator_Less: return a_iLeft < a_iRight;
    case oEEntityCpntTestOperator_GreaterOrEqual: return a_iLeft >= a_iRight;
    case oEEntityCpntTestOperator_LessOrEqual: return a_iLeft <= a_iRight;
    default: return false;
    }
}

bool oCEntityCpntIntTest::Evaluate() const
{
    return m_pSettings != nullptr && CompareInts(m_oLeft.GetInt(), m_oRight.GetInt(), GetOperator());
}

void oCCombinerCpntTest::Bind(const oIEntityCpntTestSettings& a_rSettings, const oCEntity* a_pEntity)
{
    // Drops the sub-tests of an earlier binding, so binding again neither leaks them nor evaluates
    // them twice.
    Unbind();
    m_pSettings = &a_rSettings;
    const auto& rSettings = static_cast<const oCCombinerCpntTestSettings&>(a_rSettings);
    for (const oIEntityCpntTestSettings* p : rSettings.m_vpTests)
    {
        // A null entry, or one that yields no test, is passed over and has no influence on the
        // result.
        oIEntityCpntTest* pTest = p != nullptr ? p->CreateTest(a_pEntity) : nullptr;
        if (pTest == nullptr)
            continue;
        m_vpTests.Add(pTest);
        // CreateTest returns the sub-test already bound, so the combiner hears of its changes only
        // from here on.
        pTest->SetChangeCallback(this, &OnSubTestChanged);
    }
}

void oCCombinerCpntTest::Unbind()
{
    for (oIEntityCpntTest* p : m_vpTests)
    {
        // The callback is cleared before the unbinding, so a sub-test cannot call into the
        // combiner while the list is being taken down.
        p->ClearChangeCallback();
        p->Unbind();
        delete p;
    }
    m_vpTests.Clear();
    m_pSettings = nullptr;
}

bool oCCombinerCpntTest::Evaluate() const
{
    // An empty combiner is true before the flags are looked at, so inverting does not change it.
    // This also covers an unbound one, whose list is empty.
    if (m_vpTests.IsEmpty())
        return true;
    if (m_pSettings == nullptr)
        return false;
    const auto* pSettings = static_cast<const oCCombinerCpntTestSettings*>(m_pSettings);
    // Starts from the result that holds if no sub-test disagrees; the first that differs from
    // m_bAll settles it and ends the loop. With m_bAll set, true, false gives false; with it
    // clear, false, true gives true.
    bool bResult = pSettings->m_bAll;
    for (const oIEntityCpntTest* p : m_vpTests)
        if (p->Evaluate() != pSettings->m_bAll)
        {
            bResult = !pSettings->m_bAll;
            break;
        }
    // Inversion applies to the joined result, not to each sub-test: all of true, false is false
    // and becomes true.
    return pSettings->m_bInvert ? !bResult : bResult;
}

// Ignores the flag it is given, since one sub-test does not decide the joined result, and signals
// a change of the combiner. Nested combiners pass a change up level by level this way.
void oCCombinerCpntTest::OnSubTestChanged(void* a_pCombiner, bool) { static_cast<oCCombinerCpntTest*>(a_pCombiner)->NotifyChanged(); }
