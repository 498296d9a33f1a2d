#pragma once

#include "Common/Files/oISerializable.h"

#include <cstdint>

class oCGameObject;
class oIGameTest;
class oIGoPtrOwner;
struct oSCheckReport;

// Holds one owned game test so that a conditional call (or another holder)
// can evaluate it; the probe is the test's context. The holder passes its
// registration on: Register gives a test without context the probe as
// context and registers it.
//
// A copy (and Assign) owns a duplicate of the source's test, made through
// its stored form; two probes never own the same test.
class oCGameProbe : public oISerializable
{
    oMETA_CLASS_DECLARE(oCGameProbe);

public:
    static constexpr std::uint32_t ClassId = 8219;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    explicit oCGameProbe(oIGoPtrOwner* a_pOwner = nullptr) : m_pOwner(a_pOwner) {}
    // The copy has no owner until its holder sets one.
    oCGameProbe(const oCGameProbe& a_rOther);
    // Keeps this probe's owner; Assign.
    oCGameProbe& operator=(const oCGameProbe& a_rOther)
    {
        Assign(a_rOther);
        return *this;
    }
    ~oCGameProbe() override;

    // The test as an owned reference (null for none). A file of class
    // version 1.0 holds an older probe, a method delegate, which is read and
    // dropped: the probe has no test.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The test's label, or "None".
    void AppendLabel(oCString& a_rsOut) const override;

    // True without a test (false when the test was lost, see Assign);
    // otherwise whether the test could be evaluated and its effective result
    // is true.
    bool IsTrue();
    // False without a test; otherwise the test's Evaluate, with the
    // effective result (raw xor m_bNegate) in a_rbResult.
    bool Evaluate(bool& a_rbResult);

    void Register();
    void Unregister();
    void PostRegister();
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject);
    // Destroys the own test and takes a duplicate of the source's (none when
    // the source has none). When the source's test cannot be duplicated the
    // probe holds none and, said on stderr, is lost: IsTrue answers false
    // (a guarded call does not become unguarded) until the probe is given a
    // test (SetTest, Assign, a read).
    void Assign(const oCGameProbe& a_rSource);
    // Takes the test over (the previous one is destroyed) and becomes its
    // context; registers it when the probe is registered. Ends a loss.
    void SetTest(oIGameTest* a_pTest);

    oIGameTest* GetTest() const { return m_pTest; }
    oIGoPtrOwner* GetOwner() const { return m_pOwner; }
    void SetOwner(oIGoPtrOwner* a_pOwner) { m_pOwner = a_pOwner; }
    bool IsRegistered() const { return m_bRegistered; }

private:
    void DestroyTest();

    oIGoPtrOwner* m_pOwner = nullptr;
    oIGameTest* m_pTest = nullptr;
    bool m_bRegistered = false;
    bool m_bTestLost = false;
};
