// Fuzzes the text engine on the small test font: the first 12 bytes choose
// the encoding (UTF-8 or UTF-16, low bit of byte 0), the alignments and wrap
// (bits of byte 1), the maximum width (bytes 2-5, a float as it is), the
// scale (bytes 6-9) and a character count for measuring (bytes 10-11, signed);
// the rest is the text. Layout, measuring, fitting, line breaking and the
// origins must stay inside their buffers and terminate for every input.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Render/Gl/oTextLayout.h"

#include "../../../../Tests/Engine/Render/Gl/oTextFontFixture.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 12 || a_uSize > (1u << 16))
        return 0;
    static oSTextFontFixture* s_pFixture = new oSTextFontFixture;
    const oCFont& rFont = s_pFixture->m_oFont;
    oSTextLayoutParams oParams;
    oParams.m_eHAlign = oEGfxAlign((a_pData[1] >> 0) % 3);
    oParams.m_eVAlign = oEGfxAlign((a_pData[1] >> 2) % 3);
    oParams.m_bWrap = (a_pData[1] & 0x40) != 0;
    std::memcpy(&oParams.m_fMaxWidth, a_pData + 2, 4);
    std::memcpy(&oParams.m_fScale, a_pData + 6, 4);
    int16_t iCount = 0;
    std::memcpy(&iCount, a_pData + 10, 2);
    const uint8_t* pText = a_pData + 12;
    const size_t uBytes = a_uSize - 12;

    oCTVector<oS2dQuad> vQuads;
    uint32_t uCount = 0;
    if (a_pData[0] & 1)
    {
        std::u16string sText(uBytes / 2, u'\0');
        std::memcpy(sText.data(), pText, sText.size() * 2);
        sText = sText.substr(0, sText.find(u'\0'));
        oLayoutTextW(rFont, vQuads, uCount, sText.c_str(), 3.0f, 5.0f, oParams);
        if (uCount > sText.size() || uCount > vQuads.Count())
            __builtin_trap();
        float fLast = 0.0f;
        oMeasureTextW(rFont, oParams.m_fScale, sText.c_str(), iCount, &fLast, nullptr);
        oCWString sStorage;
        oFitTextToWidthW(rFont, sText.c_str(), oParams.m_fMaxWidth, oParams.m_fScale, sStorage);
        oGetTextOriginInRectVW(sText.c_str(), rFont, oParams, 0.0f, 0.0f, oParams.m_fMaxWidth, 40.0f);
    }
    else
    {
        std::string sText(reinterpret_cast<const char*>(pText), uBytes);
        sText = sText.substr(0, sText.find('\0'));
        oLayoutText(rFont, vQuads, uCount, sText.c_str(), 3.0f, 5.0f, oParams);
        if (uCount > sText.size() || uCount > vQuads.Count())
            __builtin_trap();
        float fLast = 0.0f;
        oMeasureText(rFont, oParams.m_fScale, sText.c_str(), iCount, &fLast, nullptr);
        oCString sStorage;
        oFitTextToWidth(rFont, sText.c_str(), oParams.m_fMaxWidth, oParams.m_fScale, sStorage);
        oCString sBroken;
        oBreakTextLines(sText.c_str(), rFont, sBroken, oParams.m_fMaxWidth, oParams.m_fScale);
        oGetTextOriginInRect(sText.c_str(), rFont, oParams, 0.0f, 0.0f, oParams.m_fMaxWidth, 40.0f);
    }
    return 0;
}
