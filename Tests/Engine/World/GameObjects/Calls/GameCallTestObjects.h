#pragma once

#include "Common/Files/oISerializable.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"
#include "Engine/World/GameObjects/Calls/oIGameTest.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"

#include <functional>
#include <string>

// The journal of what the test calls and tests did, in order.
std::string& GameCallJournal();

// A call that writes "<tag>" to the journal when invoked (with "@<sender
// x>" when the context's position x is not 0), and, when m_pRetrigger is
// set, fires that signal again with the same context. Then, when m_pfnAct
// is set, it calls m_pfnAct(m_pActData), touching nothing of itself after
// (the act may destroy the call). One tagged "unreadable" cannot be read
// back, so it cannot be copied.
class oCTestGameCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCTestGameCall);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCTestGameCall() { ++s_iLive; }
    oCTestGameCall(const oCTestGameCall& a_rOther) : oIGameCall(a_rOther), m_sTag(a_rOther.m_sTag) { ++s_iLive; }
    ~oCTestGameCall() override
    {
        --s_iLive;
        if (s_fnOnDestroyed)
        {
            const std::function<void(oCTestGameCall&)> fn = s_fnOnDestroyed;
            fn(*this);
        }
    }

    bool Serialize(oISerializer& a_rSerializer) override;
    void Invoke() override;
    void OnSignalRegister() override
    {
        GameCallJournal() += "reg:" + std::string(m_sTag.GetText()) + " ";
        if (s_fnOnRegister)
        {
            // The hook may free this call: take it first.
            const std::function<void(oCTestGameCall&)> fn = s_fnOnRegister;
            fn(*this);
            return;
        }
        Told(oETold::Register);
    }
    void OnSignalUnregister() override
    {
        GameCallJournal() += "unreg:" + std::string(m_sTag.GetText()) + " ";
        Told(oETold::Unregister);
    }
    void OnSignalPostRegister() override { Told(oETold::PostRegister); }
    void CheckData(std::uint32_t, oSCheckReport&, oCGameObject*) override { Told(oETold::CheckData); }

    // What the signal told the call.
    enum class oETold
    {
        Register,
        Unregister,
        PostRegister,
        CheckData,
    };

    oCString m_sTag;
    oCGameCallSignal* m_pRetrigger = nullptr;
    void (*m_pfnAct)(void* a_pData) = nullptr;
    void* m_pActData = nullptr;
    static inline int s_iLive = 0;
    // Run by every test call's OnSignalRegister after its journal entry.
    static inline std::function<void(oCTestGameCall&)> s_fnOnRegister;
    // Run by every test call told anything by its signal (after
    // s_fnOnRegister); it may free the call.
    static inline std::function<void(oCTestGameCall&, oETold)> s_fnOnTold;
    // Run by every test call's destructor; it may free other objects.
    static inline std::function<void(oCTestGameCall&)> s_fnOnDestroyed;

private:
    void Told(oETold a_eTold)
    {
        if (s_fnOnTold)
        {
            const std::function<void(oCTestGameCall&, oETold)> fn = s_fnOnTold;
            fn(*this, a_eTold);
        }
    }
};

// A test whose answer is set by the test: m_iAnswer -1 cannot be evaluated,
// 0 false, 1 true. Each evaluation writes "eval<tag> " to the journal. One
// tagged "unreadable" cannot be read back, so it cannot be copied.
class oCTestGameTest : public oIGameTest
{
    oMETA_CLASS_DECLARE(oCTestGameTest);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    bool Evaluate(bool& a_rbResult) override;
    void AppendLabel(oCString& a_rsOut) const override { a_rsOut.Append(m_sTag); }
    void OnRegister() override { GameCallJournal() += "treg:" + std::string(m_sTag.GetText()) + " "; }

    oCString m_sTag;
    std::int32_t m_iAnswer = 1;
};

// A new object of class C made the way loaders make them.
template <class C>
C* NewGameCallObject()
{
    return static_cast<C*>(oCreateSerializable(C::GetStaticMetaClass()));
}
oCTestGameCall* NewTestCall(const char* a_pTag, float a_fDelay = 0.0f);
oCTestGameTest* NewTestTest(const char* a_pTag, std::int32_t a_iAnswer, bool a_bNegate = false);

// A started scene whose game time the test advances, and a signal
// registered in it.
class oCGameCallTestScene
{
public:
    oCGameCallTestScene();
    ~oCGameCallTestScene();
    // One frame of a_fDelta seconds of game time.
    void Advance(float a_fDelta);
    float GetTime() const { return m_oScene.GetGameTime().m_fTotal; }
    oSGameCallContext Context(float a_fX = 0.0f) const;

    oCGameScene m_oScene;
    oCGameCallSignal m_oSignal;
};
