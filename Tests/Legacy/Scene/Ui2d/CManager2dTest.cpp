#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"
#include "Tools/LegacyRecords/oGfx2dRecords.h"

#include "KUi2dTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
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
} // namespace
