#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oContainerElements.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwner.h"

#include <cstdint>

class oCGameObject;
class oCGameProbe;
struct oSCheckReport;

// A stored yes-or-no question about the game state, held by a game probe
// (oCGameProbe, its context) or by a combiner inside one. Evaluate answers
// whether the test could be evaluated and writes the raw result; whoever
// uses the result (probe, combiner, conditional call) applies m_bNegate:
// effective result = raw result xor m_bNegate.
//
// The register hooks follow the holder of the probe: OnRegister when it
// registers in a scene (delegate tests link their target), OnPostRegister
// after the registration pass, OnUnregister when it leaves.
//
// Game-object pointers inside a test resolve where the object holding the
// probe stands: the scope queries go to the owner of the context probe.
class oIGameTest : public oISerializable, public oIGoPtrOwner
{
    oMETA_CLASS_DECLARE(oIGameTest);

public:
    static constexpr std::uint32_t ClassId = 8238;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIGameTest() = default;
    oIGameTest(const oIGameTest& a_rOther) : oISerializable(a_rOther), oIGoPtrOwner(), m_bNegate(a_rOther.m_bNegate), m_pContext(a_rOther.m_pContext) {}
    oIGameTest& operator=(const oIGameTest&) = delete;
    ~oIGameTest() override = default;

    // m_bNegate from class version 1.1 on; a file of 1.0 keeps false.
    bool Serialize(oISerializer& a_rSerializer) override;

    virtual void OnRegister() {}
    virtual void OnUnregister() {}
    virtual void OnPostRegister() {}
    // Level 0 checks settings and pointers, 2 what is saved; a_pObject is
    // the object the messages concern.
    virtual void CheckData(std::uint32_t /*a_uLevel*/, oSCheckReport& /*a_rReport*/, oCGameObject* /*a_pObject*/) {}
    // Takes a child test over (combiners only); false and nothing taken
    // elsewhere.
    virtual bool AddTest(oIGameTest* /*a_pTest*/) { return false; }
    virtual void SetContext(oCGameProbe* a_pContext) { m_pContext = a_pContext; }
    // Whether the test could be evaluated; the raw result goes to a_rbResult.
    virtual bool Evaluate(bool& a_rbResult) = 0;

    // Evaluate with m_bNegate applied to the result.
    bool EvaluateEffective(bool& a_rbResult)
    {
        bool bRaw = false;
        if (!Evaluate(bRaw))
            return false;
        a_rbResult = bRaw != m_bNegate;
        return true;
    }
    oCGameProbe* GetContext() const { return m_pContext; }

    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef& a_rScope) override;
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) override;
    void ListContexts(oIGoPtrOwnerContextLister& a_rLister) override;

    bool m_bNegate = false;

protected:
    oCGameProbe* m_pContext = nullptr;
};

oCONTAINER_OBJECT_POINTER(oIGameTest);
