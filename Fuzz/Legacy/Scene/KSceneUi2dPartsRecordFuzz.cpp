// Records of the 2D layer's pictures, picture lists, picture and text
// buttons, menus and message boxes, of arbitrary bytes: the first input byte picks the class, the rest
// is the object's record in a level file of its own (with the 2D toolkit
// open). An object that loads is measured, drawn, saved and read back from
// what it saved, and driven: a list gains and loses items and textures, a
// menu walks its selection, a picture plays a screen flash and a filter.
#include "KSceneFuzz.h"

#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CColorTextButton2d.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/CKNode2dFx.h"
#include "Legacy/Scene/Ui2d/CMessageBox2d.h"
#include "Legacy/Scene/Ui2d/IKButton2d.h"

namespace
{
void Ui2dFuzzOpenToolkit()
{
    static bool s_bOpen = false;
    if (s_bOpen)
        return;
    s_bOpen = true;
    GfxFrame* pFrame = GfxFrameCreate();
    GfxCamera* pCamera = GfxCameraCreate();
    GfxRaster* pRaster = GfxRasterCreate(640, 480, 0, GfxRasterTypeCamera | GfxRasterDontAllocate);
    if (!pFrame || !pCamera || !pRaster)
        __builtin_trap();
    GfxCameraSetFrame(pCamera, pFrame);
    pCamera->m_pFrameBuffer = pRaster;
    const GfxVector2 vWindow{2.0f, 1.5f};
    GfxCameraSetViewWindow(pCamera, &vWindow);
    if (Gfx2dOpen(pCamera) != 1)
        __builtin_trap();
    KGetLegacyGameLayer().m_pfnFrameTime = []() { return 0.25f; };
}

// Saves the object and reads what it saved into a fresh one of its class.
template<class T>
void Ui2dFuzzRoundTrip(T& a_rObject)
{
    KSceneFuzzFile oOut;
    oOut.m_oRecord.Init(0, 64);
    oOut.m_oFile.Open(&oOut.m_oRecord, 1, 0);
    if (!a_rObject.Save(&oOut.m_oFile, 0))
        return;
    // The node part is not saved: a zero one leads the record read back.
    std::vector<std::uint8_t> vBack(28, 0);
    for (int i = 4; i < 16; ++i)
        vBack[std::size_t(i)] = 0xFF;
    const std::vector<std::uint8_t> vSaved = oOut.Used();
    vBack.insert(vBack.end(), vSaved.begin(), vSaved.end());
    KSceneFuzzFile oIn(vBack);
    T oBack;
    if (!oBack.Load(&oIn.m_oFile, 0))
        __builtin_trap();
    oBack.Clear();
}

void Ui2dFuzzMeasure(IKNode2d& a_rNode)
{
    KRect2d oRect;
    a_rNode.GetRect(&oRect);
    a_rNode.Show();
    (void)a_rNode.Render(nullptr);
    const float afFactors[2] = {1.5f, 0.5f};
    a_rNode.Scale(afFactors);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > 4096)
        return 0;
    KSceneFuzzSetUp();
    Ui2dFuzzOpenToolkit();
    static const int s_aiClasses[] = {CBillboard2d::ClassId,       CBillboardList2d::ClassId, CBillboardButton2d::ClassId,
                                      CContainer2d::ClassId,       CColorTextButton2d::ClassId, CMessageBox2d::ClassId};
    const int iClass = s_aiClasses[a_pData[0] % 6];
    const std::vector<std::uint8_t> vRecord(a_pData + 1, a_pData + a_uSize);
    const std::vector<std::uint8_t> vLevel = oBuildLegacyLevelFile(1, 0, {{13, std::uint16_t(iClass), 1, 2, 0, {vRecord}}});
    CKLoadingManager oLoader;
    if (!KSceneFuzzLoad(oLoader, vLevel))
        return 0;
    IKBaseClass* pObject = oLoader.ResolveObjectRef(oLegacyRef(13, std::uint32_t(iClass)));
    if (auto* pList = dynamic_cast<CBillboardList2d*>(pObject))
    {
        Ui2dFuzzMeasure(*pList);
        Ui2dFuzzRoundTrip(*pList);
        pList->AddItem();
        pList->AddTexture();
        (void)pList->SetItemTexture(pList->GetTextureCount() - 1, pList->GetItemCount() - 1);
        pList->RemoveTexture(0);
        pList->RemoveItem(0);
        (void)pList->BuildAllItems();
        (void)pList->Render(nullptr);
    }
    else if (auto* pButton = dynamic_cast<CBillboardButton2d*>(pObject))
    {
        Ui2dFuzzMeasure(*pButton);
        pButton->Select();
        pButton->SetColour(GfxRGBA{1, 2, 3, 4});
        pButton->Deselect();
        Ui2dFuzzRoundTrip(*pButton);
    }
    else if (auto* pText = dynamic_cast<CColorTextButton2d*>(pObject))
    {
        Ui2dFuzzMeasure(*pText);
        pText->Select();
        pText->SetColour(0x80402010u);
        pText->SetSelectedColour(0xFF00FFFFu);
        pText->Deselect();
        Ui2dFuzzRoundTrip(*pText);
    }
    else if (auto* pBox = dynamic_cast<CMessageBox2d*>(pObject))
    {
        // Its parts are none: every show, walk and wait finds nothing.
        Ui2dFuzzMeasure(*pBox);
        pBox->AskThree(0, 0, 0, 0, 1.0f);
        const bool abPressed[5] = {false, true, false, false, false};
        (void)pBox->HandleEntries(abPressed);
        pBox->ShowMessage(nullptr, 0, 1.0f);
        if (!pBox->WaitAndClose(nullptr))
            return 0; // the box went (no poll here can do that)
        (void)pBox->Prepare(0);
        Ui2dFuzzRoundTrip(*pBox);
    }
    else if (auto* pMenu = dynamic_cast<CContainer2d*>(pObject))
    {
        // Its lists are none (nothing else is in the level): the walks and
        // passes find nothing to do.
        Ui2dFuzzMeasure(*pMenu);
        (void)pMenu->SelectNext();
        (void)pMenu->SelectPrevious();
        (void)pMenu->HideAll();
        Ui2dFuzzRoundTrip(*pMenu);
    }
    else if (auto* pPicture = dynamic_cast<CBillboard2d*>(pObject))
    {
        Ui2dFuzzMeasure(*pPicture);
        Ui2dFuzzRoundTrip(*pPicture);
        CKTime oTime;
        oTime.Init(nullptr);
        CSFlashFxParams oFlashOwner;
        oFlashOwner.m_fSize = 0.5f;
        oFlashOwner.m_fGrowth = 1.0f;
        oFlashOwner.m_fFade = 300.0f;
        oFlashOwner.m_uFlags = CSFlashFxParams::FlagFromSmall;
        CKFlashNode2dFx oFlash;
        oFlash.SetNode(pPicture);
        oFlash.SetParams(&oFlashOwner);
        oFlash.Start();
        for (int i = 0; i < 8 && oFlash.IsPlaying(); ++i)
        {
            oTime.Update();
            oFlash.Update(&oTime);
        }
        CSFilterFxParams oFilterOwner;
        oFilterOwner.m_fSpeed = 2.0f;
        oFilterOwner.m_oTarget = GfxRGBA{0, 0, 0, 255};
        CKFilterNode2dFx oFilter;
        oFilter.SetNode(pPicture);
        oFilter.SetParams(&oFilterOwner);
        oFilter.Start();
        oTime.Update();
        oFilter.Update(&oTime);
        oFilter.Stop();
    }
    return 0;
}
