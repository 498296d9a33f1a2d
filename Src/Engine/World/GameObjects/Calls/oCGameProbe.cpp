/*
 * Keeps at most one owned test and passes evaluation, labels, checks and registration on to it.
 * Assign, the copy constructor and operator= go through SetTest, which moves the registered state
 * from the old test to the new one; Serialize replaces the test directly. The registered flag lets
 * a test set after Register be registered at once. The lost flag separates a probe that never had
 * a test from one whose test could not be copied.
 */
#include "Engine/World/GameObjects/Calls/oCGameProbe.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCIconMetaItemUserDataApi.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/Calls/oCGoDelegate.h"
#include "Engine/World/GameObjects/Calls/oIGameTest.h"

#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCGameProbe, oCGameProbe::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCGameProbe::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Game probe"));
    a_pClass->SetVersion(1, 1);
    oIIconMetaItemUserDataApi& rIcons = oGetIconMetaItemUserDataApi();
    rIcons.SetIcon(rIcons.CreateIcon(a_pClass), oSStringRef("Editor\\Icon\\icon_probe_32.png"));
}

oCGameProbe::oCGameProbe(const oCGameProbe& a_rOther) : oISerializable(a_rOther)
{
    // The members already hold their default values here, so Assign finds no old test to destroy
    // and the owner stays null.
    Assign(a_rOther);
}

oCGameProbe::~oCGameProbe()
{
    DestroyTest();
}

void oCGameProbe::DestroyTest()
{
    oDestroySerializable(m_pTest);
    // Without the null, the destructor or the next SetTest would destroy the same test again.
    m_pTest = nullptr;
}


bool oCGameProbe::Serialize(oISerializer& a_rSerializer)
{
    if (a_rSerializer.IsWriting())
    {
        // SerializeReference wants the address of an oISerializable pointer, so a local of that
        // type stands in for m_pTest.
        oISerializable* pTest = m_pTest;
        return a_rSerializer.SerializeReference(&pTest, nullptr);
    }
    DestroyTest();
    m_bTestLost = false;
    if (a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
    {
        // A probe of class version 1.0 held a method delegate: read and dropped.
        oCGoDelegate oOld;
        return oOld.Serialize(a_rSerializer);
    }
    oISerializable* pRead = nullptr;
    if (!a_rSerializer.SerializeReference(&pRead, nullptr))
        return false;
    if (!pRead)
        return true;
    auto* pTest = dynamic_cast<oIGameTest*>(pRead);
    // Only a test can be held, and only once: anything else stays with the
    // loader, which destroys what nobody took.
    if (!pTest || !a_rSerializer.TakeReference(pTest))
        return false;
    m_pTest = pTest;
    m_pTest->SetContext(this);
    return true;
}

void oCGameProbe::AppendLabel(oCString& a_rsOut) const
{
    if (m_pTest)
        m_pTest->AppendLabel(a_rsOut);
    else
        a_rsOut.AppendCStr("None");
}

bool oCGameProbe::IsTrue()
{
    if (!m_pTest)
        return !m_bTestLost;
    bool bResult = false;
    // Both must hold: a test that cannot be evaluated counts as false, even a negated one.
    return m_pTest->EvaluateEffective(bResult) && bResult;
}

bool oCGameProbe::Evaluate(bool& a_rbResult)
{
    return m_pTest && m_pTest->EvaluateEffective(a_rbResult);
}

void oCGameProbe::Register()
{
    // Set before the null check, so that a test given later through SetTest is registered there.
    m_bRegistered = true;
    if (!m_pTest)
        return;
    if (!m_pTest->GetContext())
        m_pTest->SetContext(this);
    m_pTest->OnRegister();
}

void oCGameProbe::Unregister()
{
    if (m_pTest)
        m_pTest->OnUnregister();
    m_bRegistered = false;
}

void oCGameProbe::PostRegister()
{
    if (m_pTest)
        m_pTest->OnPostRegister();
}

void oCGameProbe::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject)
{
    if (m_pTest)
        m_pTest->CheckData(a_uLevel, a_rReport, a_pObject);
}

void oCGameProbe::Assign(const oCGameProbe& a_rSource)
{
    if (&a_rSource == this)
        return;
    // The duplicate is made before SetTest destroys the old test.
    oIGameTest* pCopy = a_rSource.m_pTest ? static_cast<oIGameTest*>(DuplicateObject(a_rSource.m_pTest)) : nullptr;
    SetTest(pCopy);
    if (a_rSource.m_pTest && !pCopy)
    {
        std::fprintf(stderr, "Game probe: its test cannot be copied; the probe answers false until it gets a test\n");
        // Must follow SetTest, which clears the flag.
        m_bTestLost = true;
    }
}

void oCGameProbe::SetTest(oIGameTest* a_pTest)
{
    m_bTestLost = false;
    // Giving the held test again must not destroy it. Since the flag is cleared first,
    // SetTest(nullptr) on a lost probe makes IsTrue answer true again.
    if (a_pTest == m_pTest)
        return;
    if (m_pTest && m_bRegistered)
        m_pTest->OnUnregister();
    DestroyTest();
    m_pTest = a_pTest;
    if (!m_pTest)
        return;
    m_pTest->SetContext(this);
    if (m_bRegistered)
        m_pTest->OnRegister();
}
