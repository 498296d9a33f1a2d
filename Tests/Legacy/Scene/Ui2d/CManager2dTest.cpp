#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"
#include "Tools/LegacyRecords/oGfx2dRecords.h"

#include "KUi2dTestHelpers.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::vector<std::string> s_vManager2dStates;
int Manager2dSetState(void*, void* a_pValue, int a_iState)
{
    s_vManager2dStates.push_back(std::to_string(a_iState) + "=" + std::to_string(reinterpret_cast<std::intptr_t>(a_pValue)));
    return 1;
}

std::vector<std::uint8_t> Manager2dFont(float a_fHeight)
{
    oSGfxBitmapFont oFont;
    oFont.m_fHeight = a_fHeight;
    oFont.m_vGlyphs.resize(1);
    oFont.m_aiDirect['A'] = 0;
    return oGfxBitmapFontChunk(oFont);
}

class CManager2dTest : public KUi2dTest
{
protected:
    void TearDown() override
    {
        m_pManager->SetScenes(nullptr, nullptr, nullptr);
        for (IKNode2d* p : {static_cast<IKNode2d*>(m_pMain), static_cast<IKNode2d*>(m_pSecond), static_cast<IKNode2d*>(m_pBox)})
            oGetLegacyFactory()->Destroy(p);
        KUi2dTest::TearDown();
    }
    // A main scene, a second scene and active menus with an empty menu scene
    // and a message box, each holding one probe.
    void Scenes()
    {
        m_pMain = KNewProbe();
        m_pSecond = KNewProbe();
        m_pBox = KNewProbe();
        m_oMainScene.AppendNode2d(m_pMain);
        m_oSecondScene.AppendNode2d(m_pSecond);
        for (CScene2d* p : {&m_oMainScene, &m_oSecondScene, &m_oMenuScene})
            p->Enable();
        m_oMenus.SetMenuScene(&m_oMenuScene);
        m_oMenus.SetMessageBox(m_pBox);
        m_oMenus.Activate();
        m_pManager->SetScenes(&m_oMainScene, &m_oSecondScene, &m_oMenus);
    }
    int Load(const std::vector<std::uint8_t>& a_vBytes, int a_iKind)
    {
        KMemBytes oBytes(a_vBytes);
        return m_pManager->Load(&oBytes.m_oFile, a_iKind);
    }

    CScene2d m_oMainScene, m_oSecondScene, m_oMenuScene;
    CMenuManager m_oMenus;
    KNode2dProbe* m_pMain = nullptr;
    KNode2dProbe* m_pSecond = nullptr;
    KNode2dProbe* m_pBox = nullptr;
};

TEST_F(CManager2dTest, FontsComeFromTheGlobalLocalisationRecord)
{
    EXPECT_EQ(1, Load(oCLegacyRecordBuilder().U32(2).Take(), KSaveGame));
    EXPECT_EQ(2u, m_pManager->GetFontCount());
    m_pManager->TakeViewportDirty();
    oCLegacyRecordBuilder oGood;
    oGood.U32(9).Bytes(Manager2dFont(64.0f)).U32(0).Bytes(Manager2dFont(32.0f));
    EXPECT_EQ(1, Load(oGood.Take(), KSaveGlobalLoc));
    ASSERT_NE(nullptr, m_pManager->GetFont(9));
    ASSERT_NE(nullptr, m_pManager->GetFont(0));
    EXPECT_FLOAT_EQ(64.0f, m_pManager->GetFont(9)->m_fHeight);
    EXPECT_FLOAT_EQ(32.0f, m_pManager->GetFont(0)->m_fHeight);
    EXPECT_EQ(nullptr, m_pManager->GetFont(10));
    EXPECT_TRUE(m_pManager->TakeViewportDirty());

    struct oSCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vBytes;
    };
    const oSCase aCases[] = {
        {"font index 10", oCLegacyRecordBuilder().U32(10).Bytes(Manager2dFont(8.0f)).Take()},
        {"no font chunk", oCLegacyRecordBuilder().U32(1).U32(0x19A).U32(0).U32(0).Take()},
        {"cut in the index", oCLegacyRecordBuilder().U16(1).Take()},
        {"cut in the chunk", [] {
             std::vector<std::uint8_t> v = oCLegacyRecordBuilder().U32(1).Bytes(Manager2dFont(8.0f)).Take();
             v.resize(v.size() - 3);
             return v;
         }()},
    };
    for (const oSCase& rCase : aCases)
    {
        EXPECT_EQ(0, Load(rCase.m_vBytes, KSaveGlobalLoc)) << rCase.m_pName;
        EXPECT_FALSE(m_pManager->TakeViewportDirty()) << rCase.m_pName;
    }
    // The fonts read before stay.
    EXPECT_FLOAT_EQ(64.0f, m_pManager->GetFont(9)->m_fHeight);
    EXPECT_EQ(1, m_pManager->SetFontMetric(9, 0.25f));
    EXPECT_FLOAT_EQ(0.25f, m_pManager->GetFont(9)->m_fSpacing);
    EXPECT_EQ(0, m_pManager->SetFontMetric(5, 0.25f));
    EXPECT_EQ(0, m_pManager->SetFontMetric(10, 0.25f));
}

TEST_F(CManager2dTest, TheFirstPassWorksOutTheAspectAndLaysEveryNodeOutOnce)
{
    Scenes();
    const GfxDeviceEntryFn pfnSet = g_pGfxEngine->m_oDevice.m_pfnRenderStateSet;
    g_pGfxEngine->m_oDevice.m_pfnRenderStateSet = &Manager2dSetState;
    s_vManager2dStates.clear();
    ASSERT_TRUE(m_pManager->IsViewportDirty());
    EXPECT_TRUE(m_pManager->Render(nullptr));
    EXPECT_FLOAT_EQ(320.0f / 240.0f, m_pManager->GetAspect());
    EXPECT_FALSE(m_pManager->IsViewportDirty());
    EXPECT_EQ((std::vector<std::string>{"6=0", "8=0", "20=1", "10=5", "11=6", "7=2"}), s_vManager2dStates);
    EXPECT_EQ((std::vector<std::string>{"N0", "R"}), m_pMain->Take());
    EXPECT_EQ((std::vector<std::string>{"N0", "R"}), m_pSecond->Take());
    EXPECT_EQ((std::vector<std::string>{"N0", "R"}), m_pBox->Take());
    EXPECT_TRUE(m_pManager->Render(nullptr));
    EXPECT_EQ((std::vector<std::string>{"R"}), m_pMain->Take());
    // The pass answers true only when the menus, both scenes and the box drew.
    m_pBox->m_bDraws = false;
    EXPECT_FALSE(m_pManager->Render(nullptr));
    m_pBox->m_bDraws = true;
    m_oMenus.Clear();
    EXPECT_FALSE(m_pManager->Render(nullptr));
    EXPECT_EQ((std::vector<std::string>{"R", "R"}), m_pMain->Take());
    g_pGfxEngine->m_oDevice.m_pfnRenderStateSet = pfnSet;

    float afScreen[2] = {};
    const float afPoint[2] = {0.5f, 0.25f};
    m_pManager->ToScreen(afScreen, afPoint);
    EXPECT_FLOAT_EQ(0.5f * 320.0f / 240.0f, afScreen[0]);
    EXPECT_FLOAT_EQ(0.25f, afScreen[1]);
    // A marked viewport is worked out again at the next pass.
    EXPECT_TRUE(m_pManager->MarkViewportDirty());
    m_pManager->Render(nullptr);
    EXPECT_EQ((std::vector<std::string>{"N0", "R"}), m_pMain->Take());
}

TEST_F(CManager2dTest, TheModulesFontCallsTellEveryNode)
{
    Scenes();
    m_pManager->SetFont(2, Gfx2dFontCreate());
    m_pManager->SetFont(7, Gfx2dFontCreate());
    m_pModule->Clear2dFonts();
    EXPECT_EQ(nullptr, m_pManager->GetFont(2));
    EXPECT_EQ(nullptr, m_pManager->GetFont(7));
    // Each font that goes is announced (notification 1) before it goes.
    EXPECT_EQ((std::vector<std::string>{"N1", "N1"}), m_pMain->Take());
    EXPECT_EQ((std::vector<std::string>{"N1", "N1"}), m_pSecond->Take());
    EXPECT_EQ((std::vector<std::string>{"N1", "N1"}), m_pBox->Take());
    m_pModule->OnFontsChanged();
    EXPECT_EQ((std::vector<std::string>{"N6", "N3"}), m_pMain->Take());
    EXPECT_EQ((std::vector<std::string>{"N6", "N3"}), m_pSecond->Take());
    EXPECT_EQ((std::vector<std::string>{"N6", "N3"}), m_pBox->Take());
    m_pManager->SetFont(4, Gfx2dFontCreate());
    m_pModule->Shutdown2d();
    EXPECT_EQ(nullptr, m_pManager->GetFont(4));
}

TEST_F(CManager2dTest, TheSecondSceneTakesKindOneAndGoneScenesAreForgotten)
{
    Scenes();
    KNode2dProbe* pOne = KNewProbe(1);
    KNode2dProbe* pTwo = KNewProbe(2);
    EXPECT_EQ(1, m_pManager->AddToSecondScene(pOne));
    EXPECT_EQ(0, m_pManager->AddToSecondScene(pTwo));
    EXPECT_EQ(nullptr, pTwo->GetParent());
    EXPECT_EQ(pOne, m_pManager->RemoveFromSecondSceneAt(1));
    oGetLegacyFactory()->Destroy(pOne);
    oGetLegacyFactory()->Destroy(pTwo);

    // Scenes and menus destroyed with a level are no longer named.
    auto* pScene = dynamic_cast<CScene2d*>(oGetLegacyFactory()->Create(13, 20));
    ASSERT_NE(nullptr, pScene);
    m_pManager->SetScenes(pScene, &m_oSecondScene, &m_oMenus);
    oGetLegacyFactory()->Destroy(pScene);
    EXPECT_EQ(nullptr, m_pManager->GetMainScene());
    EXPECT_EQ(&m_oSecondScene, m_pManager->GetSecondScene());
    auto* pMenus = dynamic_cast<CMenuManager*>(oGetLegacyFactory()->Create(13, 17));
    ASSERT_NE(nullptr, pMenus);
    m_pManager->SetScenes(nullptr, nullptr, pMenus);
    oGetLegacyFactory()->Destroy(pMenus);
    EXPECT_EQ(nullptr, m_pManager->GetMenuManager());
    // The graphics module finds the menus.
    m_pManager->SetScenes(nullptr, nullptr, &m_oMenus);
    IKBaseClass* pFound = nullptr;
    EXPECT_TRUE(m_pModule->QueryObject(13, 17, 1, &pFound));
    EXPECT_EQ(&m_oMenus, pFound);
}
enum class EManager2dAct
{
    Nothing,
    RemoveSecondsNode,
    AddToSecond,
    DestroySecondScene,
    RebuildSecondScene, // destroyed and another built in its storage
    DestroyMenus,
    DestroyBox,
    DestroyManager,
};

// A node that logs its name at each notice and drawing; the first one
// logged runs the case's action (once).
class KManager2dNode : public KNode2dProbe
{
public:
    struct SPass
    {
        EManager2dAct m_eAct = EManager2dAct::Nothing;
        std::vector<std::string> m_vLog;
        bool m_bActed = false;
        CManager2d* m_pManager = nullptr;
        CScene2d* m_pSecond = nullptr;
        CMenuManager* m_pMenus = nullptr;
        KManager2dNode* m_pSecondsNode = nullptr;
        KManager2dNode* m_pBox = nullptr;
        KManager2dNode* m_pAdded = nullptr;
    };
    KManager2dNode(SPass* a_pPass, const char* a_pName) : m_pPass(a_pPass), m_pName(a_pName) {}
    void Notify(int a_iCode, void* a_pParameter) override
    {
        KNode2dProbe::Notify(a_iCode, a_pParameter);
        Act();
    }
    bool Render(IKTime* a_pTime) override
    {
        const bool bDrew = KNode2dProbe::Render(a_pTime);
        Act();
        return bDrew;
    }

private:
    void Act()
    {
        SPass& r = *m_pPass;
        r.m_vLog.push_back(m_pName);
        if (std::exchange(r.m_bActed, true))
            return;
        switch (r.m_eAct)
        {
        case EManager2dAct::Nothing: break;
        case EManager2dAct::RemoveSecondsNode: r.m_pSecond->RemoveNode2d(r.m_pSecondsNode); break;
        case EManager2dAct::AddToSecond:
            r.m_pAdded = new KManager2dNode(m_pPass, "N");
            r.m_pSecond->AppendNode2d(r.m_pAdded);
            break;
        case EManager2dAct::DestroySecondScene:
            r.m_pSecond->RemoveNode2d(r.m_pSecondsNode);
            delete std::exchange(r.m_pSecond, nullptr);
            break;
        case EManager2dAct::RebuildSecondScene:
            r.m_pSecond->RemoveNode2d(r.m_pSecondsNode);
            r.m_pSecond->~CScene2d();
            new (r.m_pSecond) CScene2d;
            r.m_pSecond->Enable();
            r.m_pAdded = new KManager2dNode(m_pPass, "N");
            r.m_pSecond->AppendNode2d(r.m_pAdded);
            break;
        case EManager2dAct::DestroyMenus: delete std::exchange(r.m_pMenus, nullptr); break;
        case EManager2dAct::DestroyBox: delete std::exchange(r.m_pBox, nullptr); break;
        case EManager2dAct::DestroyManager: delete std::exchange(r.m_pManager, nullptr); break;
        }
    }

    SPass* m_pPass;
    const char* m_pName;
};
} // namespace

// The manager's walks over its scenes, one after the other, while the first
// node reached (the main scene's) changes the others or ends the manager:
// each part is read as it is reached (what went is forgotten and not told),
// and the manager gone ends the walk.
TEST_F(CManager2dTest, TheWalksOfTheScenesSurviveNodesThatChangeOrEndThem)
{
    const struct
    {
        const char* m_pName;
        EManager2dAct m_eAct;
        std::vector<std::string> m_vLog; // one pass
    } aCases[] = {
        {"nothing", EManager2dAct::Nothing, {"H", "S", "B"}},
        {"remove the second scene's node", EManager2dAct::RemoveSecondsNode, {"H", "B"}},
        // The second scene is walked as it stands when it is reached.
        {"add a node to the second scene", EManager2dAct::AddToSecond, {"H", "S", "N", "B"}},
        {"destroy the second scene", EManager2dAct::DestroySecondScene, {"H", "B"}},
        // The manager forgot it: the one built in its storage is not its own.
        {"rebuild the second scene in its storage", EManager2dAct::RebuildSecondScene, {"H", "B"}},
        {"destroy the menus", EManager2dAct::DestroyMenus, {"H", "S"}},
        {"destroy the message box", EManager2dAct::DestroyBox, {"H", "S"}},
        {"destroy the manager", EManager2dAct::DestroyManager, {"H"}},
    };
    enum class EWalk
    {
        Notice,
        Render,
        ClearFonts,
        FontsChanged,
    };
    const struct
    {
        const char* m_pName;
        EWalk m_eWalk;
    } aWalks[] = {
        {"notice", EWalk::Notice},
        {"render", EWalk::Render},
        {"fonts cleared", EWalk::ClearFonts},
        {"fonts changed", EWalk::FontsChanged},
    };
    for (const auto& rWalk : aWalks)
        for (const auto& rCase : aCases)
        {
            SCOPED_TRACE(std::string(rWalk.m_pName) + ": " + rCase.m_pName);
            const bool bManagerGoes = rCase.m_eAct == EManager2dAct::DestroyManager;
            KManager2dNode::SPass oPass;
            oPass.m_eAct = rCase.m_eAct;
            // The registry's manager forgets what goes; one of the test's own
            // is the one destroyed.
            oPass.m_pManager = bManagerGoes ? new CManager2d : m_pManager;
            auto* pMain = new CScene2d;
            oPass.m_pSecond = new CScene2d;
            auto* pMenuScene = new CScene2d;
            oPass.m_pMenus = new CMenuManager;
            auto* pFirst = new KManager2dNode(&oPass, "H");
            oPass.m_pSecondsNode = new KManager2dNode(&oPass, "S");
            oPass.m_pBox = new KManager2dNode(&oPass, "B");
            pMain->AppendNode2d(pFirst);
            oPass.m_pSecond->AppendNode2d(oPass.m_pSecondsNode);
            for (CScene2d* p : {pMain, oPass.m_pSecond, pMenuScene})
                p->Enable();
            oPass.m_pMenus->SetMenuScene(pMenuScene);
            oPass.m_pMenus->SetMessageBox(oPass.m_pBox);
            oPass.m_pMenus->Activate();
            oPass.m_pManager->SetScenes(pMain, oPass.m_pSecond, oPass.m_pMenus);
            (void)oPass.m_pManager->TakeViewportDirty();
            CManager2d* pManager = oPass.m_pManager;
            std::vector<std::string> vExpected = rCase.m_vLog;
            switch (rWalk.m_eWalk)
            {
            case EWalk::Notice: EXPECT_EQ(!bManagerGoes, pManager->NotifyAll(IKNode2d::NotifyTextChanged)); break;
            case EWalk::Render:
            {
                const bool bDrew = pManager->Render(nullptr);
                if (bManagerGoes)
                    EXPECT_FALSE(bDrew);
                break;
            }
            case EWalk::ClearFonts:
                pManager->SetFont(3, Gfx2dFontCreate());
                pManager->ClearFonts();
                if (!bManagerGoes)
                    EXPECT_EQ(nullptr, pManager->GetFont(3));
                break;
            case EWalk::FontsChanged:
                pManager->OnFontsChanged();
                if (!bManagerGoes)
                    vExpected.insert(vExpected.end(), rCase.m_vLog.begin(), rCase.m_vLog.end());
                break;
            }
            EXPECT_EQ(vExpected, oPass.m_vLog);
            if (oPass.m_pManager)
                oPass.m_pManager->SetScenes(nullptr, nullptr, nullptr);
            if (oPass.m_pManager && oPass.m_pManager != m_pManager)
                delete oPass.m_pManager;
            for (KManager2dNode* p : {pFirst, oPass.m_pSecondsNode, oPass.m_pBox, oPass.m_pAdded})
                if (p)
                {
                    if (CScene2d* pParent = p->GetParent())
                        pParent->RemoveNode2d(p);
                    delete p;
                }
            delete oPass.m_pMenus;
            delete pMenuScene;
            delete oPass.m_pSecond;
            delete pMain;
        }
}
