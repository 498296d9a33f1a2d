#pragma once

#include "Engine/World/GameObjects/Calls/oCGoDelegate.h"
#include "Engine/World/GameObjects/Calls/oIGameTest.h"

// The tests that ask a game object's method, through a delegate, for a
// value: a bool taken as it is, or an int or float checked against bounds
// (each bound used only when its flag is set; both inclusive; a float that
// is not a number fails every used bound). A delegate that cannot invoke, or
// a method that answers no value of the test's type, makes the test
// unevaluable. The delegate resolves its pointer where the probe's holder
// stands.
// What the three share: the delegate, resolved where the probe's holder
// stands, linked with the probe's registration. Not a reflected class: each
// test registers its own delegate member.
class oIGoDelegateGameTest : public oIGameTest
{
public:
    // Whether the editor offers the method for the test's delegate: a
    // script method (flag value 4) without arguments whose result is of
    // the test's type.
    virtual bool AcceptsMethod(const oIMetaMethod* a_pMethod) const = 0;

    void OnRegister() override { m_oDelegate.Link(); }
    void OnUnregister() override { m_oDelegate.Unlink(); }
    void OnPostRegister() override { m_oDelegate.Relink(); }

    oCGoDelegate m_oDelegate;

protected:
    oIGoDelegateGameTest() { m_oDelegate.SetOwner(this); }
    oIGoDelegateGameTest(const oIGoDelegateGameTest& a_rOther) : oIGameTest(a_rOther), m_oDelegate(a_rOther.m_oDelegate)
    {
        m_oDelegate.SetOwner(this);
    }
    // The base, then the delegate.
    bool SerializeDelegate(oISerializer& a_rSerializer);
    // The method filter with the result type's class id (8 int, 15 float,
    // 9 bool).
    static bool AcceptsMethodReturning(const oIMetaMethod* a_pMethod, std::uint32_t a_uResultClassId);
    // Level 0: the delegate's check under a_pKind; level 2: a tested object
    // that is not saved.
    void CheckDelegate(const char* a_pKind, std::uint32_t a_uLevel, oSCheckReport& a_rReport,
                       oCGameObject* a_pObject) const;
};

class oCBoolGoDelegateGameTest : public oIGoDelegateGameTest
{
    oMETA_CLASS_DECLARE(oCBoolGoDelegateGameTest);

public:
    static constexpr std::uint32_t ClassId = 8216;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool AcceptsMethod(const oIMetaMethod* a_pMethod) const override { return AcceptsMethodReturning(a_pMethod, 9); }

    // The base, then the delegate.
    bool Serialize(oISerializer& a_rSerializer) override { return SerializeDelegate(a_rSerializer); }
    bool Evaluate(bool& a_rbResult) override;
    // The delegate's label; "NOT(<label>)" when negated.
    void AppendLabel(oCString& a_rsOut) const override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject) override
    {
        CheckDelegate("Bool Game Test", a_uLevel, a_rReport, a_pObject);
    }
};

class oCFloatGoDelegateGameTest : public oIGoDelegateGameTest
{
    oMETA_CLASS_DECLARE(oCFloatGoDelegateGameTest);

public:
    static constexpr std::uint32_t ClassId = 8218;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool AcceptsMethod(const oIMetaMethod* a_pMethod) const override { return AcceptsMethodReturning(a_pMethod, 15); }

    // The base, the delegate, the minimum, the maximum, the two flags.
    bool Serialize(oISerializer& a_rSerializer) override;
    bool Evaluate(bool& a_rbResult) override;
    // The delegate's label; when negated, followed by the range tested.
    void AppendLabel(oCString& a_rsOut) const override;
    // The delegate's checks, then at level 0 the bounds.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject) override;

    float m_fMin = 0.0f;
    float m_fMax = 1.0f;
    bool m_bUseMin = true;
    bool m_bUseMax = true;
};

class oCIntGoDelegateGameTest : public oIGoDelegateGameTest
{
    oMETA_CLASS_DECLARE(oCIntGoDelegateGameTest);

public:
    static constexpr std::uint32_t ClassId = 7014;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool AcceptsMethod(const oIMetaMethod* a_pMethod) const override { return AcceptsMethodReturning(a_pMethod, 8); }

    bool Serialize(oISerializer& a_rSerializer) override;
    bool Evaluate(bool& a_rbResult) override;
    void AppendLabel(oCString& a_rsOut) const override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject) override;

    std::int32_t m_iMin = 0;
    std::int32_t m_iMax = 1;
    bool m_bUseMin = true;
    bool m_bUseMax = true;
};
