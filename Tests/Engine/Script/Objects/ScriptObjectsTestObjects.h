#pragma once

#include "../../Resources/ResourcesTestTree.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oCTextStream.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Script/Objects/oCGlobalScriptGo.h"
#include "Engine/World/GameObjects/States/GoStateTestObjects.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include <gtest/gtest.h>

#include <string>

// A game object that scripts write to: "Note" appends its text and a space
// to the journal. Its destroy method takes a game object out of its level
// and destroys it, so a script can end an object while it runs.
class oCScriptJournalGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCScriptJournalGo);

public:
    static constexpr std::uint32_t ClassId = 0x7E57E001;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    void Sc_Note(const char* a_szText);
    // Removes the object of that name from this object's level and destroys
    // it; nothing when there is none.
    void Sc_Destroy(const char* a_szName);
    // Adds a new global script object of that name running the script file
    // (in "Scripts") to this object's level.
    void Sc_AddScript(const char* a_szName, const char* a_szFile);
};

// What the journal objects noted, in order.
std::string& ScriptJournal();

// A resource root with a "Scripts" archive, a started scene with one level
// "L" holding the journal object "Journal", and helpers that write script
// files and add global script objects running them.
class oCScriptSceneTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Scripts/<a_pFile>.
    void WriteScript(const char* a_pFile, const std::string& a_sText) { m_oTree.Write(std::string("Scripts/") + a_pFile, a_sText); }
    // A global script object of that name whose component runs the file;
    // added to the level unless a_bJoin is false.
    oCGlobalScriptGo* NewScript(const char* a_pName, const char* a_pFile, bool a_bJoin = true);
    void Join(oCGameObject* a_pObject) { m_pLevel->m_oLevel.AddObject(a_pObject); }
    // Out of the level and destroyed.
    void Drop(oCGameObject* a_pObject)
    {
        m_pLevel->m_oLevel.RemoveObject(a_pObject);
        oDestroySerializable(a_pObject);
    }
    void Advance(float a_fDelta)
    {
        m_oTest.m_oScene.Frame(oSTime{a_fDelta, m_oTest.m_oScene.GetGameTime().m_fTotal + a_fDelta});
    }
    bool HasScriptStep()
    {
        return m_oTest.m_oScene.GetMainScheduler().FindStep(oCScriptGoCpt::UpdatePriority, oCScriptGoCpt::ClassId) !=
               nullptr;
    }

    oCResourcesTestTree m_oTree;
    oCGoStateTestScene m_oTest;
    oSLoadedLevel* m_pLevel = nullptr;
    oCScriptJournalGo* m_pJournal = nullptr;
};
