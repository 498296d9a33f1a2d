/*
 * Keeps the installed shell calls and answers key, time and text queries, with a fallback where a
 * call is null. The text functions get their widths through GlyphAdvance, which reads the label
 * text calls, so those must be installed for widths other than 0. The two hit tests step byte by
 * byte, while the shortening decodes UTF-8 and cuts only between characters.
 */
#include "Engine/UiToolkit/oUIShellCalls.h"

#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
oSUIShellCalls s_oShellCalls;

float GlyphAdvance(const void* a_pFont, uint32_t a_uCodePoint)
{
    const oSUILabelTextCalls& rText = oGetUILabelTextCalls();
    if (!rText.m_pfnGetGlyphAdvance)
        return 0.0f;
    const float fAdvance = rText.m_pfnGetGlyphAdvance(a_pFont, a_uCodePoint);
    // A missing glyph answers below 0, and a NaN or infinity would spoil the running sums, so all
    // of these count as 0.
    return std::isfinite(fAdvance) && fAdvance > 0.0f ? fAdvance : 0.0f;
}

// The code point starting at a_pText[a_uAt] and its byte length (a stray
// or cut byte reads as itself, one byte long).
uint32_t DecodeAt(const char* a_pText, uint32_t a_uLength, uint32_t a_uAt, uint32_t& a_ruBytes)
{
    const uint8_t u0 = static_cast<uint8_t>(a_pText[a_uAt]);
    uint32_t uCount = u0 >= 0xF0 ? 4 : u0 >= 0xE0 ? 3 : u0 >= 0xC0 ? 2 : 1;
    // Checked before the loop, so a sequence cut off by the end is not read past a_uLength.
    if (a_uAt + uCount > a_uLength)
        uCount = 1;
    // The mask keeps the lead byte's payload bits: for C3 A9 it is 1F, leaving 3, and (3 << 6) |
    // 29 gives E9, all in hex.
    uint32_t uCode = uCount == 1 ? u0 : (u0 & (0x7Fu >> uCount));
    for (uint32_t i = 1; i < uCount; ++i)
    {
        const uint8_t u = static_cast<uint8_t>(a_pText[a_uAt + i]);
        if ((u & 0xC0) != 0x80)
        {
            a_ruBytes = 1;
            return u0;
        }
        uCode = (uCode << 6) | (u & 0x3Fu);
    }
    a_ruBytes = uCount;
    return uCode;
}
} // namespace

void oSetUIShellCalls(const oSUIShellCalls* a_pCalls)
{
    s_oShellCalls = a_pCalls ? *a_pCalls : oSUIShellCalls();
}

const oSUIShellCalls& oGetUIShellCalls()
{
    return s_oShellCalls;
}

bool oUIIsKeyHeld(uint32_t a_uKey)
{
    return s_oShellCalls.m_pfnIsKeyHeld && s_oShellCalls.m_pfnIsKeyHeld(a_uKey);
}

double oGetUITime()
{
    return s_oShellCalls.m_pfnGetUITime ? s_oShellCalls.m_pfnGetUITime() : 0.0;
}

int32_t oUIFontHitTestLine(const void* a_pFont, float a_fX, const char* a_pText, float a_fScale)
{
    // Written as a negation so that a NaN x also returns 0.
    if (!(a_fX >= 1.0f) || !a_pText)
        return 0;
    float fSum = 0.0f;
    int32_t i = 0;
    for (; a_pText[i] != 0 && a_pText[i] != '\n'; ++i)
    {
        fSum += GlyphAdvance(a_pFont, static_cast<uint8_t>(a_pText[i])) * a_fScale;
        // The comparison is strict: with advances of 10 at scale 1, x = 9 gives index 0 and x = 10
        // gives index 1.
        if (fSum > a_fX)
            return i;
    }
    return i;
}

int32_t oUIFontHitTestLines(const void* a_pFont, float a_fX, float a_fY, const char* a_pText, float a_fScale)
{
    if (!a_pText)
        return -1;
    const oSUILabelTextCalls& rText = oGetUILabelTextCalls();
    const float fLineHeight = (rText.m_pfnGetLineHeight ? rText.m_pfnGetLineHeight(a_pFont) : 0.0f) * a_fScale;
    // Without a line height every point is on line 0.
    const float fLine = fLineHeight > 0.0f && std::isfinite(fLineHeight) ? a_fY / fLineHeight : 0.0f;
    int32_t i = 0;
    if (fLine >= 1.0f)
    {
        // The text ends long before 2^31 line feeds.
        const uint64_t uLines = fLine < 2147483648.0f ? static_cast<uint64_t>(fLine) : 2147483648u;
        // Leaves i just after the last skipped line feed: for "ab\ncd" and a y of 1.5 lines, one
        // feed is skipped and i is 3.
        for (uint64_t uSkipped = 0; uSkipped < uLines; ++i)
        {
            if (a_pText[i] == 0)
                return -1;
            if (a_pText[i] == '\n')
                ++uSkipped;
        }
    }
    float fSum = 0.0f;
    for (; a_pText[i] != 0 && a_pText[i] != '\n'; ++i)
    {
        fSum += std::trunc(GlyphAdvance(a_pFont, static_cast<uint8_t>(a_pText[i])) * a_fScale);
        if (fSum > a_fX)
            return i;
    }
    // Past the width of the text's last line this gives -1, where oUIFontHitTestLine gives the end
    // index.
    return a_pText[i] == 0 ? -1 : i;
}

oCString oUIFontEllipsizeLeft(const void* a_pFont, const char* a_pText, float a_fWidth)
{
    oCString sResult;
    if (!a_pText || a_pText[0] == 0)
    {
        sResult.AssignCStr(a_pText ? a_pText : "");
        return sResult;
    }
    const uint32_t uLength = static_cast<uint32_t>(std::strlen(a_pText));
    // Each character's first byte and advance, then the total width.
    std::vector<uint32_t> vStarts;
    std::vector<float> vAdvances;
    float fTotal = 0.0f;
    for (uint32_t i = 0; i < uLength;)
    {
        uint32_t uBytes = 1;
        // DecodeAt sets uBytes to at least 1, so the loop always moves on.
        const float fAdvance = GlyphAdvance(a_pFont, DecodeAt(a_pText, uLength, i, uBytes));
        vStarts.push_back(i);
        vAdvances.push_back(fAdvance);
        fTotal += fAdvance;
        i += uBytes;
    }
    if (fTotal <= a_fWidth)
    {
        sResult.AssignCStr(a_pText);
        return sResult;
    }
    const float fDots = 3.0f * GlyphAdvance(a_pFont, '.');
    // Walk back over whole characters while the tail and the dots fit.
    uint32_t uTail = uLength;
    float fTail = 0.0f;
    for (size_t i = vStarts.size(); i-- > 0;)
    {
        // With advances of 10, dots of 4 and a width of 35, "abcd" keeps two characters (20 + 12 =
        // 32; a third needs 42) and becomes "...cd".
        if (fTail + vAdvances[i] + fDots > a_fWidth)
            break;
        fTail += vAdvances[i];
        uTail = vStarts[i];
    }
    if (uTail == uLength)
        return sResult;
    sResult.AssignCStr("...");
    sResult.AppendCStr(a_pText + uTail);
    return sResult;
}
