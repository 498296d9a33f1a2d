/*
 * Calls and tests built here append their tags to one shared text journal, so a test can compare
 * the exact order in which things ran. The scene fixture empties that journal, starts a scene and
 * registers a signal with it, then steps time by hand. Each journal entry ends in a space, which
 * expected strings must include.
 */
#include "GameCallTestObjects.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <gtest/gtest.h>

oMETA_CLASS_DEFINE_CONCRETE(oCTestGameCall, 0x7E5A0201, oIGameCall, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTestGameTest, 0x7E5A0202, oIGameTest, oEMetaRoute::Virtual)

std::string& GameCallJournal()
{
    static std::string s_sJournal;
    return s_sJournal;
}

void oCTestGameCall::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Test call"));
}

// The tag check must follow SerializeString, since on reading m_sTag holds the loaded text only
// then. Writing skips the check, so failure shows up only on the read side.
bool oCTestGameCall::Serialize(oISerializer& a_rSerializer)
{
    // A call tagged "unreadable" cannot be read back (a copy of it fails).
    return oIGameCall::Serialize(a_rSerializer) && a_rSerializer.SerializeString(&m_sTag, nullptr) &&
           (a_rSerializer.IsWriting() || !m_sTag.Equals(oSStringRef("unreadable")));
}

void oCTestGameCall::Invoke()
{
    const oSGameCallContext* pContext = GetContext();
    GameCallJournal() += m_sTag.GetText();
    // The position is cut to an integer: tag "a" at x 5.7 gives "a@5 ", while x 0 or no context
    // gives "a ".
    if (pContext && pContext->m_vPosition.m_fX != 0.0f)
        GameCallJournal() += "@" + std::to_string(int(pContext->m_vPosition.m_fX));
    GameCallJournal() += " ";
    // Retriggering comes after the journal entry, so anything it runs at once is logged behind
    // this call.
    if (m_pRetrigger && pContext)
        m_pRetrigger->Trigger(*pContext);
    if (void (*pfnAct)(void*) = m_pfnAct)
        pfnAct(m_pActData);
}

void oCTestGameTest::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Test test"));
}

bool oCTestGameTest::Serialize(oISerializer& a_rSerializer)
{
    // A test tagged "unreadable" cannot be read back (a copy of it fails).
    return oIGameTest::Serialize(a_rSerializer) && a_rSerializer.SerializeString(&m_sTag, nullptr) &&
           (a_rSerializer.IsWriting() || !m_sTag.Equals(oSStringRef("unreadable"))) &&
           a_rSerializer.SerializeInt32(&m_iAnswer, nullptr);
}

bool oCTestGameTest::Evaluate(bool& a_rbResult)
{
    GameCallJournal() += "eval" + std::string(m_sTag.GetText()) + " ";
    // A negative answer reports failure and leaves a_rbResult untouched, though the evaluation is
    // already logged. Otherwise 0 yields false and 2 yields true; m_bNegate is not applied here.
    if (m_iAnswer < 0)
        return false;
    a_rbResult = m_iAnswer != 0;
    return true;
}

oCTestGameCall* NewTestCall(const char* a_pTag, float a_fDelay)
{
    oCTestGameCall* pCall = NewGameCallObject<oCTestGameCall>();
    pCall->m_sTag = a_pTag;
    pCall->m_fDelay = a_fDelay;
    return pCall;
}

oCTestGameTest* NewTestTest(const char* a_pTag, std::int32_t a_iAnswer, bool a_bNegate)
{
    oCTestGameTest* pTest = NewGameCallObject<oCTestGameTest>();
    pTest->m_sTag = a_pTag;
    pTest->m_iAnswer = a_iAnswer;
    pTest->m_bNegate = a_bNegate;
    return pTest;
}

oCGameCallTestScene::oCGameCallTestScene()
{
    // The journal is static and outlives each fixture, so entries from an earlier test must be
    // dropped.
    GameCallJournal().clear();
    m_oScene.Start();
    EXPECT_TRUE(m_oSignal.Register(&m_oScene));
}

oCGameCallTestScene::~oCGameCallTestScene()
{
    // The signal is cancelled and cleared while the scene is still running.
    if (m_oSignal.IsRegistered())
        EXPECT_TRUE(m_oSignal.CancelPending());
    EXPECT_TRUE(m_oSignal.Clear());
    m_oScene.Stop();
}

void oCGameCallTestScene::Advance(float a_fDelta)
{
    m_oScene.Frame(oSTime{a_fDelta, GetTime() + a_fDelta});
}

oSGameCallContext oCGameCallTestScene::Context(float a_fX) const
{
    oSGameCallContext oContext;
    // The context points at the fixture's own scene, so it must not outlive the fixture.
    oContext.m_pScene = const_cast<oCGameScene*>(&m_oScene);
    oContext.m_vPosition.m_fX = a_fX;
    return oContext;
}
