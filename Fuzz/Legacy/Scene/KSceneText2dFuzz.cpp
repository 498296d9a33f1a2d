// 2D texts on arbitrary text: the first bytes choose the box, alignments,
// line spacing and scroll period; the rest is the text, given to SetText
// and to Format (as an argument, never as the format), and resolved
// against a localisation manager with two variables. The text is laid out,
// fitted, drawn for a few frames and asked every query; nothing may read
// or write past its 300 characters, 50 words or 10 highlights.
#include "KSceneFuzz.h"
#include "KSceneUi2dFuzz.h"

#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Tools/LegacyRecords/oLegacyLocRecords.h"

#include <string>

namespace
{
Gfx2dFont* KText2dFuzzDraw(Gfx2dFont* a_pFont, const void*, float, float*, Gfx2dBrush*)
{
    return a_pFont;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 8 || a_uSize > 4096)
        return 0;
    KSceneFuzzSetUp();
    static CManager2d* s_pManager = [] {
        CManager2d* p = KSceneUi2dFuzzManager();
        Gfx2dFont* pFont = Gfx2dFontCreate();
        pFont->m_fHeight = 512.0f;
        pFont->m_pfnDraw = &KText2dFuzzDraw;
        p->SetFont(0, pFont);
        return p;
    }();
    static CLocManager* s_pLoc = [] {
        auto* p = new CLocManager();
        oSLegacyLocGame oGame;
        oGame.m_vVariables = {{-2147483647 - 1, "A"}, {125, "COINS"}};
        KSceneFuzzFile oFile(oLegacyLocGameData(oGame));
        p->Load(&oFile.m_oFile, KSaveGame);
        return p;
    }();
    (void)s_pManager;
    const float fWidth = float(a_pData[0]) / 64.0f, fHeight = float(a_pData[1]) / 128.0f;
    const std::string sText(reinterpret_cast<const char*>(a_pData + 8), a_uSize - 8);

    CText2d oText;
    oText.SetBrush(Gfx2dBrushCreate());
    oText.SetLink(s_pLoc);
    oText.SetTextAlign(a_pData[2] % 7, a_pData[3] % 7);
    oText.SetLineSpacing(float(a_pData[4]) / 255.0f);
    oText.SetScrollPeriod(float(a_pData[5] % 4) * 0.05f);
    oText.SetFontScale(0.05f + float(a_pData[6]) / 512.0f);
    oText.SetFont((a_pData[7] & 1) ? 0 : 11);
    oText.SetBox(fWidth, fHeight);
    oText.SetText(sText.c_str());
    if (oText.GetWordCount() > IKText2d::MaxWords || oText.GetTotalLength() > IKText2d::MaxCharacters)
        __builtin_trap();
    oText.ResolveTextVariables();
    if (oText.GetHighlightCount() > IKText2d::MaxHighlights || oText.GetTotalLength() > IKText2d::MaxCharacters)
        __builtin_trap();
    oText.Show();
    for (int i = 0; i < 3; ++i)
        oText.Render(nullptr);
    (void)oText.Fits();
    (void)oText.GetCapacity();
    std::uint32_t auWords[2] = {0, 0};
    for (int iCode = 0; iCode <= 6; ++iCode)
        oText.Notify(iCode, auWords);
    oText.FitToText();
    const float afFactors[2] = {0.5f, 2.0f};
    oText.Scale(afFactors);
    KRect2d oRect;
    oText.GetRect(&oRect);

    char16_t acOut[IKText2d::MaxCharacters + 1];
    const int iWritten = IKText2d::Format(acOut, sizeof(acOut) / sizeof(acOut[0]), "%s:%d", sText.c_str(), int(a_uSize));
    if (iWritten < 0 || iWritten >= int(IKText2d::FormatBytes))
        __builtin_trap();
    oText.SetWideText(acOut);
    char16_t acSmall[7];
    if (IKText2d::Format(acSmall, 7, "%s", sText.c_str()) > 6)
        __builtin_trap();
    return 0;
}
