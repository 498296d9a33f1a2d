/*
 * Checks that activating a game call component queues its signal's calls in the game scene, with
 * the template's game object as sender, and that the scene's frames run them once their delay is
 * over. A journal call appends its tag to one shared string, which shows the tests what ran. The
 * fixture ties a template to a started scene; other tests cover a template without a game object
 * and text in the version 0 layout.
 */
#include "oEntityFlowTestKit.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/oCEntityCpntGameCall.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <string>

using namespace oEntityFlowTestKit;

namespace oGameCallCpntTest
{
// One string for the whole process, so what an earlier test wrote stays until the fixture or the
// test itself clears it.
std::string& CallJournal()
{
    static std::string s;
    return s;
}

// Writes "<tag>[@sender]" when it runs.
class oCJournalGameCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCJournalGameCall);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef("Journal call")); }

    bool Serialize(oISerializer& a_rSerializer) override
    {
        // The base part comes first, and a failure there skips the tag. The tag must be stored
        // because the version 0 test identifies the loaded call by it.
        return oIGameCall::Serialize(a_rSerializer) && a_rSerializer.SerializeString(&m_sTag, nullptr);
    }
    void Invoke() override
    {
        CallJournal() += m_sTag.GetText();
        // Sender and position are written just when a context with a sender exists. The x position
        // is cut to a whole number, so tag G sent by Flow at 7.0 gives "G@Flow:7 ".
        if (const oSGameCallContext* p = GetContext(); p != nullptr && p->m_pSender != nullptr)
            CallJournal() += "@" + std::string(p->m_pSender->GetName().GetText()) + ":" +
                             std::to_string(int(p->m_vPosition.m_fX));
        CallJournal() += " ";
    }

    oCString m_sTag;
};

oCJournalGameCall* NewCall(const char* a_pTag, float a_fDelay)
{
    auto* p = static_cast<oCJournalGameCall*>(oCreateSerializable(oCJournalGameCall::GetStaticMetaClass()));
    p->m_sTag = oCString(a_pTag);
    p->m_fDelay = a_fDelay;
    return p;
}

// A flow entity whose template's game object stands in a started game scene.
struct oSCallEntity : oSFlowEntity
{
    oCGameScene m_oScene;
    oCEntityCpntGameCallSettings* m_pSettings = nullptr;

    oSCallEntity()
    {
        CallJournal().clear();
        m_oScene.Start();
        m_pGo->SetScene(&m_oScene);
        m_pGo->SetPosition(oCVec3(7.0f, 0.0f, 0.0f));
        m_pSettings = Add<oCEntityCpntGameCallSettings>("Call");
    }
    // Members of this struct are destroyed before those of its base, so m_oScene would go while
    // the world's game objects still exist. Entity and game objects are therefore released here,
    // before the scene stops. A test may already have reset the entity, hence the check.
    ~oSCallEntity()
    {
        if (m_pEntity)
            m_pEntity->Despawn();
        m_pEntity.reset();
        m_oWorld.m_mGos.clear();
        m_oScene.Stop();
    }
    void Advance(float a_fDelta)
    {
        m_oScene.Frame(oSTime{a_fDelta, m_oScene.GetGameTime().m_fTotal + a_fDelta});
    }
};
} // namespace oGameCallCpntTest

oMETA_CLASS_DEFINE_CONCRETE(oGameCallCpntTest::oCJournalGameCall, 0x7E5A0F01, oIGameCall, oEMetaRoute::Virtual)

using namespace oGameCallCpntTest;

TEST(oCEntityCpntGameCall, ClassDefaults)
{
    oCEntityCpntGameCallSettings o;
    EXPECT_TRUE(o.m_bAutoDeactivate);
    EXPECT_TRUE(o.GetKindFlag());
    EXPECT_EQ(o.GetSortPriority(), 980);
}

// Two activations in one frame of a call delayed 1 s: two entries, both due
// at once, sent by the template's game object at its position.
TEST(oCEntityCpntGameCall, EachActivationQueuesTheCallsWithTheOwnerAsSender)
{
    oSCallEntity o;
    o.m_pSettings->m_oCallSignal.AddCall(NewCall("G", 1.0f));
    o.Spawn();
    ASSERT_TRUE(o.m_pSettings->m_oCallSignal.IsRegistered());
    o.Named("Call")->RequestActivate();
    o.Named("Call")->RequestActivate();
    // Automatic deactivation ends each activation at once, which is why the second request counts
    // as a new one and queues a second entry.
    EXPECT_FALSE(o.Active("Call"));
    EXPECT_EQ(o.m_oScene.GetGameCallStep().GetQueuedCount(), 2u);
    o.Advance(0.5f);
    EXPECT_EQ(CallJournal(), "");
    // Deactivation does not stop what is queued.
    o.Named("Call")->RequestDeactivate();
    // The frames add up to 0.5 + 0.6 = 1.1 s, past the delay of 1 s, so both entries run in this
    // one.
    o.Advance(0.6f);
    EXPECT_EQ(CallJournal(), "G@Flow:7 G@Flow:7 ");
}

TEST(oCEntityCpntGameCall, ClearingTheOwnerCancelsWhatIsQueued)
{
    oSCallEntity o;
    o.m_pSettings->m_oCallSignal.AddCall(NewCall("G", 1.0f));
    o.Spawn();
    o.Named("Call")->RequestActivate();
    EXPECT_EQ(o.m_oScene.GetGameCallStep().GetQueuedCount(), 1u);
    o.m_pEntity->Despawn();
    o.m_pEntity.reset();
    // Clearing the owner has to empty the queue; the 2 s frame afterwards exceeds the 1 s delay
    // and would run a call left behind.
    o.m_pSettings->ClearOwner(o.m_pSettings->GetOwner());
    EXPECT_EQ(o.m_oScene.GetGameCallStep().GetQueuedCount(), 0u);
    o.Advance(2.0f);
    EXPECT_EQ(CallJournal(), "");
}

// A template without a game object: nothing is fired, and a note says why.
TEST(oCEntityCpntGameCall, WithoutAnOwnerGameObjectNothingRunsAndANoteSaysSo)
{
    oCGameScene oScene;
    oScene.Start();
    CallJournal().clear();
    oCEntitySettings oTemplate;
    auto* p = static_cast<oCEntityCpntGameCallSettings*>(
        oTemplate.CreateCpntSettings(oCEntityCpntGameCallSettings::GetStaticMetaClass()));
    ASSERT_NE(p, nullptr);
    // With delay 0, waiting cannot be the reason why the journal stays empty after the frame.
    p->m_oCallSignal.AddCall(NewCall("G", 0.0f));
    oTemplate.Register();
    {
        // The context is declared first so that it outlives the entity, and the scope ends both
        // before the template is unregistered.
        oCEntitySceneContext oContext;
        oCEntity oEntity(&oTemplate);
        oEntity.m_pSceneContext = &oContext;
        oEntity.Spawn(nullptr);
        ASSERT_EQ(oEntity.GetCpnts().Count(), 1u);
        oEntity.GetCpnts()[0]->RequestActivate();
        EXPECT_FALSE(p->Trigger());
        oEntity.Despawn();
    }
    oScene.Frame(oSTime{0.1f, 0.1f});
    EXPECT_EQ(CallJournal(), "");
    oSCheckReport oReport;
    p->CollectEditionNotes(0, oReport, nullptr);
    bool bFound = false;
    for (const oSCheckReportEntry* pEntry : oReport.GetEntries())
        bFound |= std::string(pEntry->m_sText.GetText()).find("no game object owns the template") != std::string::npos;
    EXPECT_TRUE(bFound);
    oTemplate.Unregister();
    oScene.Stop();
}

// Version 0 files: a picker before the signal and a second signal after it.
TEST(oCEntityCpntGameCallSettings, VersionZeroFilesDropTheirPickerAndSecondSignal)
{
    oCEntityCpntGameCallSettings oSaved;
    oSaved.m_oCallSignal.AddCall(NewCall("Kept", 0.5f));
    const std::string sText = SaveText(oSaved);
    // The base part ends with the four auxiliary floats; the signal follows.
    const std::string sAux = "f|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=1\n";
    // End of the base part, where the old picker has to go in. The check that follows stops the
    // test if the marker is missing, before this position is used.
    const std::size_t uSignal = sText.find(sAux) + sAux.size();
    ASSERT_NE(sText.find(sAux), std::string::npos) << sText;
    const std::size_t uEnd = sText.rfind("}\n");
    const std::string sSignal = sText.substr(uSignal, uEnd - uSignal);
    const std::string sId = "[" + std::to_string(oCEntityCpntGameCallSettings::ClassId) + "](1.";
    // The picker's stored form: two texts inside its class's object.
    const std::size_t uPickerAt = sText.find("(null)=C", sText.find("\n{\n"));
    ASSERT_NE(uPickerAt, std::string::npos);
    const std::string sPickerObject = sText.substr(uPickerAt, sText.find("}\n", uPickerAt) + 2 - uPickerAt);
    // The dropped signal holds no call (the kept one owns the only object).
    const std::string sEmptySignal = "u|(null)=1\nu|Vector.Length=0\nu|(null)=1\nb|(null)=0\n";
    // Pins the current form of the signal, since the old text is put together from it; a changed
    // layout fails here rather than as an unclear load error.
    ASSERT_EQ(sSignal, "u|(null)=1\nu|Vector.Length=1\nVector[0]=&0\nu|(null)=1\nb|(null)=0\n");
    // Order of the old text: base part marked 1.0, picker, kept signal, empty signal, closing
    // brace. As the second signal is empty, finding one call afterwards shows that it did not
    // replace the first.
    const std::string sOld = Replaced(sText.substr(0, uSignal), sId + "1)", sId + "0)") + sPickerObject + sSignal +
                             sEmptySignal + "}\n";
    oCEntityCpntGameCallSettings oOld;
    ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
    ASSERT_EQ(oOld.m_oCallSignal.GetCalls().Count(), 1u);
    EXPECT_STREQ(static_cast<oCJournalGameCall*>(oOld.m_oCallSignal.GetCalls()[0])->m_sTag.GetText(), "Kept");
    // Cut after the first signal: the second is missing.
    oCEntityCpntGameCallSettings oCut;
    EXPECT_FALSE(LoadText(Replaced(sText.substr(0, uSignal), sId + "1)", sId + "0)") + sPickerObject + sSignal + "}\n",
                          oCut));
}
