/*
 * Backs the script tests with a journal object that scripts call and a fixture that builds and
 * tears down a running scene around it. Notes from scripts gather in one string shared by the
 * whole process, which tests compare with the expected order of calls. Scripts reach the level
 * through the journal object's own level, so they can add or destroy objects in the middle of a
 * frame.
 */
#include "ScriptObjectsTestObjects.h"

#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Script/oCScriptContext.h"
#include "Engine/World/Levels/oCGameLevel.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCScriptJournalGo, oCScriptJournalGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

void oCScriptJournalGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCScriptJournalGo;
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    oCreateMetaMethod<C, void, const char*>(0x7E57E002, oSStringRef("Sc_Note"), &C::Sc_Note, "Text");
    oCreateMetaMethod<C, void, const char*>(0x7E57E003, oSStringRef("Sc_Destroy"), &C::Sc_Destroy, "Name");
    oCreateMetaMethod<C, void, const char*, const char*>(0x7E57E004, oSStringRef("Sc_AddScript"), &C::Sc_AddScript,
                                                         "Name", "File");
}

std::string& ScriptJournal()
{
    static std::string s_sJournal;
    return s_sJournal;
}

void oCScriptJournalGo::Sc_Note(const char* a_szText)
{
    // Appending a null pointer to a std::string is undefined, so null is noted as a word.
    ScriptJournal() += a_szText ? a_szText : "(null)";
    ScriptJournal() += ' ';
}

void oCScriptJournalGo::Sc_Destroy(const char* a_szName)
{
    oCGameLevel* pLevel = GetLevel();
    if (!pLevel || !a_szName)
        return;
    for (oCGameObject* pObject : pLevel->GetObjects())
        if (std::strcmp(pObject->GetName().GetText(), a_szName) == 0)
        {
            // Return right after the removal: it changes the list the loop is walking. Of several
            // objects with one name, only the first goes.
            pLevel->RemoveObject(pObject);
            oDestroySerializable(pObject);
            return;
        }
}

void oCScriptJournalGo::Sc_AddScript(const char* a_szName, const char* a_szFile)
{
    oCGameLevel* pLevel = GetLevel();
    if (!pLevel || !a_szName || !a_szFile)
        return;
    auto* pScript = oTCreateSerializable<oCGlobalScriptGo>();
    pScript->SetName(oCString(a_szName));
    pScript->GetComponent().m_oScript.Set(oSStringRef("Scripts"), oSStringRef(a_szFile));
    // Joined last, because joining a started scene can run the script at once.
    pLevel->AddObject(pScript);
}

void oCScriptSceneTest::SetUp()
{
    // The journal outlives each test, so earlier notes would spoil the next comparison.
    ScriptJournal().clear();
    m_oTree.MakeFolder("Scripts");
    m_oTree.MountGlobal();
    oSResourceManager::Get().Start();
    m_pLevel = m_oTest.NewLevel("L");
    m_pJournal = oCGoStateTestScene::Add<oCScriptJournalGo>(m_pLevel, "Journal");
    m_oTest.m_oScene.Start();
}

void oCScriptSceneTest::TearDown()
{
    // A test may already have stopped the scene itself.
    if (m_oTest.m_oScene.IsStarted())
        m_oTest.m_oScene.Stop();
    (void)m_oTest.m_oScene.GetLevelManager().UnloadAll(); // a teardown goes on
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
    EXPECT_EQ(oCScriptContext::GetMachineReferences(), 0) << "a script kept the machine";
}

oCGlobalScriptGo* oCScriptSceneTest::NewScript(const char* a_pName, const char* a_pFile, bool a_bJoin)
{
    auto* pScript = static_cast<oCGlobalScriptGo*>(oCreateSerializable(oCGlobalScriptGo::GetStaticMetaClass()));
    pScript->SetName(oCString(a_pName));
    if (a_pFile)
        pScript->GetComponent().m_oScript.Set(oSStringRef("Scripts"), oSStringRef(a_pFile));
    // Pass false to add parameters before Join: overrides are pushed ahead of "GameStart".
    if (a_bJoin)
        Join(pScript);
    return pScript;
}
