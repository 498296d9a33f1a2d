/*
 * Evaluates a condition over other components' outputs, publishes the result and its negation, and
 * switches linked components by it. The settings load the condition and the pickers, converting
 * minor versions 0 to 3 to the current form. At runtime _ResolveLinks binds the test and takes the
 * queue before _OnActivate evaluates. A one-shot tester stops there; otherwise a change runs
 * through OnTestChanged, the relay and ApplyResult, with m_bLastResult carrying the result between
 * them. Receivers and switched components can destroy the tester, so these steps report whether it
 * still lives.
 */
#include "Engine/Entities/oCEntityCpntTester.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntTesterSettings, oCEntityCpntTesterSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntTester, oCEntityCpntTester::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntTesterSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetScriptingMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Cpnt Value Tester"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntTesterSettings::oCEntityCpntTesterSettings()
    : m_oActivateOnTrue(this), m_oDeactivateOnFalse(this), m_oActivateOnFalse(this), m_oDeactivateOnTrue(this)
{
    // A virtual call inside a constructor reaches this class's own override, so new settings start
    // one-shot.
    m_bAutoDeactivate = GetDefaultAutoDeactivate();
    m_oTest.ResetDefaults(this);
}

bool oCEntityCpntTesterSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the current layout; only reading follows the version stored for this class. The
    // base part comes first in both cases.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    if (!bWriting && uVersion <= 3)
        return SerializeLegacy(a_rSerializer, uVersion);
    return a_rSerializer.SerializeObject(&m_oActivateOnTrue, nullptr) &&
           a_rSerializer.SerializeObject(&m_oDeactivateOnFalse, nullptr) &&
           a_rSerializer.SerializeObject(&m_oActivateOnFalse, nullptr) &&
           a_rSerializer.SerializeObject(&m_oDeactivateOnTrue, nullptr) &&
           a_rSerializer.SerializeObject(&m_oTest, nullptr);
}

// Reads what follows the base part, in stream order. Version 1, for example, gives the value
// vector, invert, all and two pickers; version 2 gives the vector, the follow flag, invert, all
// and four pickers; version 3 gives the follow flag, four pickers and the combiner. Reordering or
// skipping a read would shift everything after it.
bool oCEntityCpntTesterSettings::SerializeLegacy(oISerializer& a_rSerializer, std::uint32_t a_uVersion)
{
    oCTVector<oCEntityCpntValuePicker> vValues;
    if (a_uVersion == 0)
    {
        oCTVector<oCEntityCpntPicker> vPickers;
        if (!oTSerializeVector(a_rSerializer, vPickers, nullptr))
            return false;
        for (const oCEntityCpntPicker& r : vPickers)
        {
            oCEntityCpntValuePicker oValue;
            oValue.SetSource(r.GetEffectiveName(), std::int32_t(oIEntityCpnt::ActivatedOutputId));
            vValues.Add(oValue);
        }
    }
    else if (a_uVersion <= 2 && !oTSerializeVector(a_rSerializer, vValues, nullptr))
        return false;
    if (a_uVersion < 2)
        m_bAutoDeactivate = true;
    else
    {
        bool bFollows = false;
        if (!a_rSerializer.SerializeBool(&bFollows, nullptr))
            return false;
        m_bAutoDeactivate = !bFollows;
    }
    bool bInvert = false, bAll = false;
    if (a_uVersion <= 2 &&
        (!a_rSerializer.SerializeBool(&bInvert, nullptr) || !a_rSerializer.SerializeBool(&bAll, nullptr)))
        return false;
    if (!a_rSerializer.SerializeObject(&m_oActivateOnTrue, nullptr) ||
        (a_uVersion >= 2 && !a_rSerializer.SerializeObject(&m_oDeactivateOnFalse, nullptr)) ||
        !a_rSerializer.SerializeObject(&m_oActivateOnFalse, nullptr) ||
        (a_uVersion >= 2 && !a_rSerializer.SerializeObject(&m_oDeactivateOnTrue, nullptr)))
        return false;
    if (a_uVersion >= 3)
        return a_rSerializer.SerializeObject(&m_oTest, nullptr);
    // Without stored values the test list stays as it is and the two flags read above are dropped.
    if (vValues.IsEmpty())
        return true;
    m_oTest.ClearTests();
    for (const oCEntityCpntValuePicker& r : vValues)
    {
        oCEntityCpntBoolTestSettings* pTest = oTCreateSerializable<oCEntityCpntBoolTestSettings>();
        if (pTest == nullptr)
            return false;
        // The defaults come first because they also reset the left picker, which CopyFrom then
        // fills. The right side keeps its default of true, so Equal passes exactly when the picked
        // value is true.
        pTest->ResetDefaults(this);
        pTest->m_oLeftValue.CopyFrom(r);
        // Puts the default value's type back to Bool, the type this test compares, whatever the
        // copied picker held.
        pTest->m_oLeftValue.m_oDefaultValue.SetTag(oCEntityValueUnion::oEType::Bool);
        pTest->m_eOperator = oEEntityCpntTestOperator_Equal;
        m_oTest.AddTest(pTest);
    }
    m_oTest.m_bInvert = bInvert;
    m_oTest.m_bAll = bAll;
    return true;
}

oIMetaClass* oCEntityCpntTesterSettings::GetCpntMetaClass() const { return oCEntityCpntTester::GetStaticMetaClass(); }

oIEntityCpnt* oCEntityCpntTesterSettings::CreateCpnt() const { return new oCEntityCpntTester(this); }

void oCEntityCpntTesterSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oTest.Attach(this);
}

void oCEntityCpntTesterSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oTest.Detach();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntTester::~oCEntityCpntTester()
{
    // Cleared before the members are destroyed, so that no change raised meanwhile reaches a
    // half-destroyed tester.
    m_oTest.ClearChangeCallback();
    ForgetQueue();
}

// The queue belongs to the scene context and can outlive this tester, so the relay has to be
// withdrawn from it whenever the links or the tester go.
void oCEntityCpntTester::ForgetQueue()
{
    m_oRelay.SetCallback(nullptr, nullptr);
    m_oQueue.Forget(&m_oRelay);
}

oCEntityCpntOutput* oCEntityCpntTester::GetOutput(std::uint32_t a_uId)
{
    if (a_uId == ResultOutputId)
        return &m_oResultOutput;
    if (a_uId == NegatedResultOutputId)
        return &m_oNegatedResultOutput;
    return oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntTester::_ResolveLinks()
{
    const oCEntityCpntTesterSettings& rSettings = Settings();
    m_pActivateOnTrue = rSettings.m_oActivateOnTrue.Resolve(m_pEntity);
    m_pDeactivateOnTrue = rSettings.m_oDeactivateOnTrue.Resolve(m_pEntity);
    m_pActivateOnFalse = rSettings.m_oActivateOnFalse.Resolve(m_pEntity);
    m_pDeactivateOnFalse = rSettings.m_oDeactivateOnFalse.Resolve(m_pEntity);
    m_oQueue.Hold(m_pEntity != nullptr && m_pEntity->m_pSceneContext != nullptr
                      ? &m_pEntity->m_pSceneContext->GetDeferredCalls()
                      : nullptr);
    // Binding does not start the following: the change callback is set in _OnActivate. The test
    // keeps referring to the settings, which must therefore stay alive until Unbind.
    m_oTest.Bind(rSettings.m_oTest, m_pEntity);
}

void oCEntityCpntTester::_UnresolveLinks()
{
    m_pActivateOnTrue = m_pDeactivateOnFalse = m_pActivateOnFalse = m_pDeactivateOnTrue = nullptr;
    m_oTest.ClearChangeCallback();
    m_oTest.Unbind();
    ForgetQueue();
}

void oCEntityCpntTester::_OnActivate()
{
    const bool bResult = m_oTest.Evaluate();
    // The order matters: each call returns false once the tester is destroyed, and the short
    // circuit then keeps IsAutoDeactivate and the lines below from touching it. A one-shot tester
    // leaves here too, without callbacks.
    if (!EmitResult(bResult) || !ApplyResult(bResult) || IsAutoDeactivate())
        return;
    m_oTest.SetChangeCallback(this, &OnTestChangedThunk);
    m_oRelay.SetCallback(this, &OnRelayThunk);
}

void oCEntityCpntTester::_OnDeactivate()
{
    // With both handlers gone, neither a later change of a watched value nor a message still
    // queued switches anything while the tester is inactive.
    m_oTest.ClearChangeCallback();
    m_oRelay.SetCallback(nullptr, nullptr);
}

bool oCEntityCpntTester::EmitResult(bool a_bResult)
{
    // Stored before publishing, because a receiver may destroy the tester during Publish and
    // nothing may be written after that.
    m_bLastResult = a_bResult;
    m_oResultValue.SetBool(a_bResult);
    if (!m_oResultOutput.Publish(m_oResultValue))
        return false;
    m_oNegatedResultValue.SetBool(!a_bResult);
    return m_oNegatedResultOutput.Publish(m_oNegatedResultValue);
}

bool oCEntityCpntTester::ApplyResult(bool a_bResult)
{
    // The component switched first may destroy this one.
    const oCLifeGuard oAlive(GetLife());
    oRequestEntityCpntActivate(a_bResult ? m_pActivateOnTrue : m_pActivateOnFalse);
    if (!oAlive.IsAlive())
        return false;
    // Reads members again, hence the check above. The second check tells _OnActivate whether it
    // may go on.
    oRequestEntityCpntDeactivate(a_bResult ? m_pDeactivateOnTrue : m_pDeactivateOnFalse);
    return oAlive.IsAlive();
}

// Runs for each reported change, even when the result stays the same: with a test "> 3", a value
// going from 5 to 6 publishes true again and applies it again. If the result turns true and then
// false before the queue delivers, delivery applies false, since it reads m_bLastResult at that
// time.
void oCEntityCpntTester::OnTestChanged(bool)
{
    if (!EmitResult(m_oTest.Evaluate()))
        return;
    // Without a queue (no scene context) the result applies at once.
    if (oCMessageRelay::oCMessageList* pQueue = m_oQueue.Get())
        m_oRelay.Send(*pQueue);
    else
        ApplyResult(m_bLastResult);
}

void oCEntityCpntTester::OnRelayMessage() { ApplyResult(m_bLastResult); }

void oCEntityCpntTester::OnTestChangedThunk(void* a_pTester, bool a_bChanged)
{
    static_cast<oCEntityCpntTester*>(a_pTester)->OnTestChanged(a_bChanged);
}

intptr_t oCEntityCpntTester::OnRelayThunk(void* a_pTester, void*)
{
    // The tester may be gone when this returns, so nothing touches it afterwards.
    static_cast<oCEntityCpntTester*>(a_pTester)->OnRelayMessage();
    return 0;
}
