/*
 * Starts the engine on a generated sample level and checks that its 2D layer comes up complete.
 * The fixture turns on pixel memory, and the test then writes the sample, starts the engine and
 * looks up the menu by object reference. From the menu it reaches the buttons and the picture.
 * Last, it takes two effects from the effect service, which it finds through the yellow pages, and
 * plays one of them on the main scene.
 */
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Core/Game/KLegacyStart.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CColorTextButton2d.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/CKNode2dFx.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Services/Effect/CKSrvFx.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacySampleUi2d.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// The sample level's 2D layer: the menu of three text buttons under its
// picture, and a flash and a filter in the effect pools.
class KSampleUi2dTest : public KLegacyGameTest
{
protected:
    // The library device keeps pixels, so that the level's dictionary reads
    // its images.
    void SetUp() override
    {
        KLegacyGameTest::SetUp();
        // The switch belongs to the device, not to this fixture. It has to be on before the test
        // body starts the engine, and TearDown() turns it off again for the tests that follow.
        GfxDeviceSetPixelMemory(true);
    }
    void TearDown() override
    {
        // The base fixture is torn down first, while pixel memory is still on.
        KLegacyGameTest::TearDown();
        GfxDeviceSetPixelMemory(false);
    }
    template<class T>
    static T* Object(std::uint32_t a_uCategory, std::uint32_t a_uClassId, std::uint32_t a_uIndex = 0)
    {
        // A missing loader, an unresolved reference and an object of another type all give null,
        // so one null check in the test covers the three.
        return Loader() ? dynamic_cast<T*>(Loader()->ResolveObjectRef(oLegacyRef(a_uCategory, a_uClassId, a_uIndex)))
                        : nullptr;
    }
};

TEST_F(KSampleUi2dTest, TheSampleMenuItsPictureAndTheScreenEffectsLoad)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    CManager2d* pManager = KGetManager2d();
    ASSERT_NE(nullptr, pManager);
    ASSERT_NE(nullptr, pManager->GetMenuManager());
    ASSERT_NE(nullptr, pManager->GetMainScene());
    auto* pMenu = Object<CContainer2d>(13, 19);
    ASSERT_NE(nullptr, pMenu);
    EXPECT_STREQ("SampleMenu", pMenu->GetName());
    // Finding the same object by name shows that the loaded menu was also registered with the menu
    // manager.
    EXPECT_EQ(pMenu, pManager->GetMenuManager()->FindMenu(pMenu->GetName()));
    ASSERT_NE(nullptr, pMenu->GetButtons());
    ASSERT_EQ(3u, pMenu->GetButtons()->GetCount());
    const char* apWords[3] = {"Start", "Options", "Quit"};
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        auto* pButton = dynamic_cast<CColorTextButton2d*>(pMenu->GetButtons()->GetNode2dAt(i));
        ASSERT_NE(nullptr, pButton) << i;
        EXPECT_EQ(0xFF00FFFFu, pButton->GetSelectedColour());
        std::string sWord;
        // Narrowing each unit to a char is enough for the ASCII words expected here.
        for (const char16_t* p = pButton->GetCharacters(); *p; ++p)
            sWord.push_back(char(*p));
        EXPECT_EQ(apWords[i], sWord);
    }
    // The walk wraps from the last button to the first.
    ASSERT_TRUE(pMenu->SelectAt(2));
    EXPECT_TRUE(pMenu->SelectNext());
    EXPECT_TRUE(static_cast<IKButton2d*>(pMenu->GetButtons()->GetFirst())->IsSelected());
    // A menu without other nodes yields null here and fails the check below instead of being
    // dereferenced.
    auto* pPicture = dynamic_cast<CBillboard2d*>(pMenu->GetOthers() ? pMenu->GetOthers()->GetFirst() : nullptr);
    ASSERT_NE(nullptr, pPicture);
    ASSERT_NE(nullptr, pPicture->GetTexture());
    EXPECT_STREQ(oLegacySamplePictureTexture, pPicture->GetTexture()->m_acName);

    // The flash plays on the main scene from the effect pool.
    IKBaseClass* pObject = nullptr;
    ASSERT_TRUE(oGetLegacyYellowPages()->FindObject(1, CKSrvFx::ClassId, 1, &pObject));
    auto* pService = dynamic_cast<CKSrvFx*>(pObject);
    ASSERT_NE(nullptr, pService);
    CSFlashFxParams oFlash;
    oFlash.m_fSize = 0.5f;
    IKFx* pFx = pService->AcquireFx(CKFlashNode2dFx::ClassWord, &oFlash);
    ASSERT_NE(nullptr, dynamic_cast<CKFlashNode2dFx*>(pFx));
    pFx->Start();
    // Start() appends the effect's node to the main scene, so it must be the last node there.
    EXPECT_EQ(static_cast<CKFlashNode2dFx*>(pFx)->GetNode(), pManager->GetMainScene()->GetLast());
    pFx->Stop();
    CSFilterFxParams oFilter;
    // The filter is only acquired, not started: this checks that the pool can supply one.
    EXPECT_NE(nullptr, dynamic_cast<CKFilterNode2dFx*>(pService->AcquireFx(CKFilterNode2dFx::ClassWord, &oFilter)));
}
