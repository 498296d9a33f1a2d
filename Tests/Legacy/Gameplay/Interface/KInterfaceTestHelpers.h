#pragma once

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KInputTestHelpers.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Interface/CKGrpFrontEnd.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"
#include "Legacy/Scene/Ui2d/CColorTextButton2d.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/CMessageBox2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/KSoundTestHelpers.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

// What the screens of the front end are tested with: the legacy input
// module with the interface map ("Torvik Trio Interface", map 1: entries
// 0-19) and the heroes' map ("Torvik Trio", map 0: entries 0-18), pressed
// through the fake input bridge; the 2D manager with a menu list and a
// message box whose answers the test scripts; this game's manager; and the
// sound module with the recording routing.

// The message box of the tests: Ask records the question (its text id) and
// answers the next scripted answer (0, the product's stub, when none is
// left), after the stub's own work.
class KTestMessageBox : public CMessageBox2d
{
public:
    int Ask(std::int32_t a_iTextId, int a_iButtonSet, int a_iDefaultAnswer, oFnCountDown a_pfnCountDown,
            float a_fFactor) override
    {
        m_vAsked.push_back(a_iTextId);
        const int iStub = CMessageBox2d::Ask(a_iTextId, a_iButtonSet, a_iDefaultAnswer, a_pfnCountDown, a_fFactor);
        if (m_dAnswers.empty())
            return iStub;
        const int iAnswer = m_dAnswers.front();
        m_dAnswers.pop_front();
        return iAnswer;
    }
    std::vector<std::int32_t> m_vAsked;
    std::deque<int> m_dAnswers;
};

// This game's manager with the saved language open to the tests; the
// operations the screens call are recorded as "Game.<operation>" before the
// manager's own run.
class KTestTorvikGame : public CKTorvikGameManager
{
public:
    using IKGameManager::m_i32SavedLanguage;
    using IKGameManager::m_i32NumLevel;
    void SetLevelObject(int a_iIndex, IKBaseClass* a_pObject) { m_apLevelObjects[a_iIndex] = a_pObject; }
    void NewGame() override
    {
        KRecordCall("Game.NewGame");
        CKTorvikGameManager::NewGame();
    }
    void SelectNextLevel() override
    {
        KRecordCall("Game.SelectNextLevel(" + std::to_string(m_u8StartSelector & 0xF) + ")");
        CKTorvikGameManager::SelectNextLevel();
    }
    void RequestQuit() override { KRecordCall("Game.RequestQuit"); }
};

// References of test records: word n names object n of the table; -1 none.
class KInterfaceTestReferences : public IKLoadingInterfaces
{
public:
    std::vector<IKBaseClass*> m_vpObjects;

    void Clear() override {}
    int GetClassCategory() const override { return 0; }
    int GetClassId() const override { return 0; }
    int ReadObjectRef(IKFile* a_pFile, IKBaseClass** a_ppObject) override
    {
        std::uint32_t u = 0;
        if (a_pFile->Read(&u, 4) != 4)
            return 0;
        *a_ppObject = u < m_vpObjects.size() ? m_vpObjects[u] : nullptr;
        return 4;
    }
    int ReadObjectRefs(IKFile* a_pFile, IKBaseClass** a_ppObjects, int a_iCount) override
    {
        int i = 0;
        for (; i < a_iCount; ++i)
            if (ReadObjectRef(a_pFile, a_ppObjects + i) != 4)
                break;
        return i * 4;
    }
    int ReadNamedRef(IKFile*, void**) override { return 0; }
    // The index of an object in the table as its word, -1 for none.
    std::uint32_t Word(const IKBaseClass* a_pObject) const
    {
        for (std::size_t i = 0; i < m_vpObjects.size(); ++i)
            if (a_pObject && m_vpObjects[i] == a_pObject)
                return std::uint32_t(i);
        return 0xFFFFFFFFu;
    }
};

// The writing side of KInterfaceTestReferences; registrations are recorded
// as "Register(<class word>)".
class KInterfaceTestWriter : public IKSavingInterfaces
{
public:
    explicit KInterfaceTestWriter(const KInterfaceTestReferences* a_pTable) : m_pTable(a_pTable) {}
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 6; }
    void RegisterObject(IKBaseClass* a_pObject, IKBaseClass*) override
    {
        KRecordCall("Register(" + std::to_string(a_pObject->GetClassWord()) + ")");
    }
    int WriteObjectRef(IKFile* a_pFile, IKBaseClass* a_pObject) override
    {
        const std::uint32_t u = m_pTable ? m_pTable->Word(a_pObject) : 0xFFFFFFFFu;
        return a_pFile->Write(&u, 4);
    }
    int WriteNamedRef(IKFile*, void*) override { return 0; }

private:
    const KInterfaceTestReferences* m_pTable;
};

class KInterfaceTest : public KSoundTest
{
protected:
    static constexpr int InterfaceEntries = 20;
    static constexpr int HeroEntries = 19;

    void SetUp() override
    {
        KSoundTest::SetUp();
        m_pInput = std::make_unique<KInputFixture>();
        ASSERT_EQ(1, m_pInput->Load(InterfaceInputConfig()));
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetInputModule(&m_pInput->m_oInput);
        m_oMenuList.Enable();
        m_oMenus.SetMenuScene(&m_oMenuList);
        m_oMenus.SetMessageBox(&m_oBox);
        m_oManager2d.SetScenes(nullptr, nullptr, &m_oMenus);
        pPages->SetManager2d(&m_oManager2d);
        pPages->SetGameManager(&m_oGame);
        ASSERT_EQ(1, m_oGame.Init()); // the six player records
        KSetCallRecording(true);
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        KSetCallRecording(false);
        CKYellowPages* pPages = oGetLegacyYellowPages();
        m_oGame.Shutdown();
        pPages->SetGameManager(nullptr);
        pPages->SetManager2d(nullptr);
        pPages->SetInputModule(nullptr);
        pPages->SetSavingManager(nullptr);
        m_oMenus.SetMenuScene(nullptr);
        m_oMenus.SetMessageBox(nullptr);
        m_oManager2d.SetScenes(nullptr, nullptr, nullptr);
        m_pInput.reset();
        m_oManager.m_vDictionaries.clear();
        KSoundTest::TearDown();
    }

    // The screens' input (KTrioInterfaceInputConfig).
    static oSLegacyInputConfig InterfaceInputConfig() { return KTrioInterfaceInputConfig(); }

    // Holds the interface (hero) map's entries pressed (255) for the next
    // frames; Frame refreshes the input module.
    void Press(std::vector<int> a_vEntries, std::vector<int> a_vHeroEntries = {})
    {
        m_pInput->m_oBridge.m_oValues.clear();
        for (int i : a_vEntries)
            m_pInput->m_oBridge.m_oValues[{0, i}] = 255;
        for (int i : a_vHeroEntries)
            m_pInput->m_oBridge.m_oValues[{1, i}] = 255;
        m_pInput->Frame();
    }
    void Release() { Press({}); }
    // The legacy time of the input module's frames (steps of 1/16 s).
    IKTime* Time() { return &m_pInput->m_oLoop.m_oTime; }

    // Gives the group a sound list of a_uCount sounds (sound n has the
    // reference n) that the sound module plays; Sounds() then answers the
    // references started since the last call, as "Start <n>".
    void InstallFrontEndSounds(CKGrpFrontEnd& a_rGroup, std::uint32_t a_uCount = 4)
    {
        m_oSoundDictionary.Resize(a_uCount);
        m_oManager.m_vDictionaries = {&m_oSoundDictionary};
        m_oSoundList.Resize(a_uCount);
        for (std::uint32_t i = 0; i < a_uCount; ++i)
            m_oSoundList.GetObject(i)->m_uSoundRef = i;
        a_rGroup.m_pSounds = &m_oSoundList;
        KSoundRecordingRouting::Take();
    }
    static std::vector<std::string> Sounds()
    {
        std::vector<std::string> v;
        for (const std::string& r : KSoundRecordingRouting::Take("Start "))
            v.push_back(r.substr(0, r.find(' ', 6)));
        return v;
    }

    // A text button of a menu (kind 2), shown.
    CColorTextButton2d* Button(CContainer2d* a_pMenu)
    {
        m_vButtons.push_back(std::make_unique<CColorTextButton2d>());
        CColorTextButton2d* p = m_vButtons.back().get();
        p->SetKind(IKNode2d::KindButton);
        p->Show();
        if (a_pMenu)
            a_pMenu->AddNode(p);
        return p;
    }
    CText2d* Text()
    {
        m_vTexts.push_back(std::make_unique<CText2d>());
        return m_vTexts.back().get();
    }
    // A menu appended to the menu manager's list (its index is the count
    // before), shown, its button and other lists enabled.
    CContainer2d* Menu()
    {
        m_vMenus.push_back(std::make_unique<SMenu>());
        SMenu& r = *m_vMenus.back();
        r.m_oButtons.Enable();
        r.m_oOthers.Enable();
        r.m_oMenu.SetLists(&r.m_oButtons, &r.m_oOthers);
        r.m_oMenu.Show();
        m_oMenuList.AppendNode2d(&r.m_oMenu);
        return &r.m_oMenu;
    }
    // The index of the selected button of a menu, -1 for none.
    static int Selected(const CContainer2d* a_pMenu)
    {
        int i = -1;
        a_pMenu->GetSelectedChild(&i);
        return i;
    }

    struct SMenu
    {
        CScene2d m_oButtons, m_oOthers;
        CContainer2d m_oMenu;
        ~SMenu() { m_oMenu.SetLists(nullptr, nullptr); }
    };

    CKSoundDictionary m_oSoundDictionary;
    CKSoundDictionaryID m_oSoundList;
    std::unique_ptr<KInputFixture> m_pInput;
    CScene2d m_oMenuList;
    KTestMessageBox m_oBox;
    CMenuManager m_oMenus;
    CManager2d m_oManager2d;
    KTestTorvikGame m_oGame;
    std::vector<std::unique_ptr<SMenu>> m_vMenus;
    std::vector<std::unique_ptr<CColorTextButton2d>> m_vButtons;
    std::vector<std::unique_ptr<CText2d>> m_vTexts;
};
