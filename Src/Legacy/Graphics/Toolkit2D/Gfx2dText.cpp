#include "Legacy/Graphics/Toolkit2D/Gfx2dText.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"

#include <cstring>

namespace
{
constexpr std::uint32_t Gfx2dTextHint = GfxHintObject | Gfx2dChunkText;
// Longest string or font name read from a stream.
constexpr std::uint32_t Gfx2dTextMaxLength = 0x7FFFFFF0;

// The registered font's name, else the name asked for.
const char* Gfx2dTextWrittenFontName(const Gfx2dText* a_pText)
{
    const char* pName = Gfx2dTextGetFontName(a_pText);
    return pName ? pName : a_pText->m_oText.m_pFontName;
}
} // namespace

Gfx2dText* Gfx2dTextCreate(const char* a_pString, const char* a_pFont)
{
    Gfx2dObject* pText = Gfx2dObjectInit(Gfx2dObjectAlloc(), Gfx2dKindText);
    if (!pText)
        return nullptr;
    if (!Gfx2dTextInit(pText, a_pString, a_pFont))
    {
        Gfx2dTextDestroy(pText);
        return nullptr;
    }
    return pText;
}

Gfx2dText* Gfx2dTextInit(Gfx2dText* a_pText, const char* a_pString, const char* a_pFont)
{
    Gfx2dTextData& r = a_pText->m_oText;
    a_pText->m_uFlags &= ~Gfx2dObjectKindBit;
    r.m_fHeight = 1.0f;
    r.m_pBrush = Gfx2dBrushCreate();
    if (!r.m_pBrush)
        return nullptr;
    Gfx2dTextSetFont(a_pText, a_pFont);
    r.m_uAlign = 0;
    r.m_fBoxWidth = 200.0f;
    r.m_pString = nullptr;
    r.m_iCapacity = 0;
    if (a_pString && !Gfx2dTextCopyString(a_pText, a_pString))
    {
        Gfx2dBrushDestroy(r.m_pBrush);
        r.m_pBrush = nullptr;
        return nullptr;
    }
    return a_pText;
}

Gfx2dText* Gfx2dTextSetFont(Gfx2dText* a_pText, const char* a_pFont)
{
    // The name is kept for writing, so a text read before its font is
    // registered keeps naming it.
    Gfx2dTextData& r = a_pText->m_oText;
    char* pName = nullptr;
    if (a_pFont && a_pFont != r.m_pFontName)
    {
        const std::size_t uLength = std::strlen(a_pFont);
        if ((pName = static_cast<char*>(GfxMalloc(uLength + 1, Gfx2dTextHint))))
            std::memcpy(pName, a_pFont, uLength + 1);
    }
    if (a_pFont != r.m_pFontName)
    {
        GfxFree(r.m_pFontName);
        r.m_pFontName = pName;
    }
    a_pText->m_oText.m_pFont = Gfx2dFontFindEntry(a_pFont);
    if (a_pText->m_oText.m_pFont)
        a_pText->m_uFlags &= ~Gfx2dObjectNoFont;
    else
        a_pText->m_uFlags |= Gfx2dObjectNoFont;
    return a_pText;
}

const char* Gfx2dTextGetFontName(const Gfx2dText* a_pText)
{
    return a_pText->m_oText.m_pFont ? a_pText->m_oText.m_pFont->m_pName : nullptr;
}

Gfx2dText* Gfx2dTextSetString(Gfx2dText* a_pText, const char* a_pString)
{
    if (!a_pString)
        return nullptr;
    Gfx2dTextData& r = a_pText->m_oText;
    const std::int32_t L = Gfx2dTextStringLength(a_pString);
    if (r.m_iCapacity < L || !r.m_pString)
    {
        char* pBuffer = static_cast<char*>(GfxMalloc(std::size_t(L) + 2, Gfx2dTextHint));
        if (!pBuffer)
            return nullptr;
        GfxFree(r.m_pString);
        r.m_pString = pBuffer;
        r.m_iCapacity = L;
    }
    std::memcpy(r.m_pString, a_pString, std::size_t(L) + 2);
    return a_pText;
}

char** Gfx2dTextCopyString(Gfx2dText* a_pText, const char* a_pString)
{
    Gfx2dTextData& r = a_pText->m_oText;
    const std::int32_t L = Gfx2dTextStringLength(a_pString);
    char* pBuffer = static_cast<char*>(GfxMalloc(std::size_t(L) + 2, Gfx2dTextHint));
    if (!pBuffer)
        return nullptr;
    std::memcpy(pBuffer, a_pString, std::size_t(L) + 2);
    r.m_pString = pBuffer;
    r.m_iCapacity = L;
    return &r.m_pString;
}

const char* Gfx2dTextGetString(const Gfx2dText* a_pText)
{
    return a_pText->m_oText.m_pString;
}

Gfx2dBrush* Gfx2dTextGetBrush(const Gfx2dText* a_pText)
{
    return a_pText->m_oText.m_pBrush;
}

Gfx2dText* Gfx2dTextSetBrush(Gfx2dText* a_pText, const Gfx2dBrush* a_pBrush)
{
    Gfx2dBrush* pOwn = a_pText->m_oText.m_pBrush;
    if (!pOwn || !a_pBrush)
        return nullptr;
    std::memcpy(pOwn->m_aRamps, a_pBrush->m_aRamps, sizeof(pOwn->m_aRamps));
    pOwn->m_oColour = a_pBrush->m_oColour;
    pOwn->m_uFlags = a_pBrush->m_uFlags;
    pOwn->m_fHalfWidth = a_pBrush->m_fHalfWidth;
    return a_pText;
}

Gfx2dText* Gfx2dTextSetHeight(Gfx2dText* a_pText, float a_fHeight)
{
    a_pText->m_oText.m_fHeight = a_fHeight;
    return a_pText;
}

float Gfx2dTextGetHeight(const Gfx2dText* a_pText)
{
    return a_pText->m_oText.m_fHeight;
}

std::int32_t Gfx2dTextStringLength(const char* a_pString)
{
    if (!a_pString)
        return 0;
    std::int32_t i = 0;
    while (a_pString[i] != 0 || a_pString[i + 1] != 0)
        i += 2;
    return i;
}

Gfx2dText* Gfx2dTextDraw(Gfx2dText* a_pText, const GfxRGBAReal* a_pMultiply, const GfxRGBAReal* a_pOffset)
{
    if (!(a_pText->m_uFlags & Gfx2dObjectVisible) || (a_pText->m_uFlags & Gfx2dObjectNoFont))
        return a_pText;
    bool bRecomputed = false;
    if (!Gfx2dObjectBeginDraw(a_pText, &bRecomputed))
        return a_pText;
    Gfx2dTextData& r = a_pText->m_oText;
    const char* s = r.m_pString;
    if (!s || (s[0] == ' ' && s[1] == 0) || !r.m_pBrush || !r.m_pFont)
    {
        Gfx2dPop();
        return a_pText;
    }
    GfxRGBAReal F, G;
    Gfx2dObjectFinalColours(a_pText, a_pMultiply, a_pOffset, &F, &G);
    Gfx2dBrushSavedColours oSaved;
    Gfx2dBrushSaveColours(r.m_pBrush, &oSaved);
    Gfx2dBrushModulate(r.m_pBrush, &oSaved, &F, &G);
    const float afBox[4] = {0, 0, r.m_fBoxWidth, r.m_fHeight};
    Gfx2dFontDrawInBox(r.m_pFont->m_pFont, s, r.m_fHeight, afBox, std::int32_t(r.m_uAlign), r.m_pBrush);
    Gfx2dPop();
    Gfx2dBrushRestoreColours(r.m_pBrush, &oSaved);
    return a_pText;
}

int Gfx2dTextDestroyContents(Gfx2dText* a_pText)
{
    if (!a_pText)
        return 0;
    Gfx2dTextData& r = a_pText->m_oText;
    GfxFree(r.m_pString);
    r.m_pString = nullptr;
    r.m_iCapacity = 0;
    GfxFree(r.m_pFontName);
    r.m_pFontName = nullptr;
    int iResult = 1;
    if (r.m_pBrush)
        iResult = Gfx2dBrushDestroy(r.m_pBrush);
    r.m_pBrush = nullptr;
    return iResult;
}

int Gfx2dTextDestroy(Gfx2dText* a_pText)
{
    if (!a_pText)
        return 0;
    const int iResult = Gfx2dTextDestroyContents(a_pText);
    Gfx2dObjectFree(a_pText);
    return iResult;
}

Gfx2dText* Gfx2dTextStreamRead(GfxStream* a_pStream)
{
    Gfx2dObject* pText = Gfx2dObjectInit(Gfx2dObjectAlloc(), Gfx2dKindText);
    if (!pText)
        return nullptr;
    if (!Gfx2dObjectStreamReadHeader(pText, a_pStream) || pText->m_uKind != Gfx2dKindText
        || !Gfx2dTextStreamReadBody(pText, a_pStream))
    {
        Gfx2dTextDestroy(pText);
        return nullptr;
    }
    return pText;
}

Gfx2dText* Gfx2dTextStreamReadBody(Gfx2dText* a_pText, GfxStream* a_pStream)
{
    if (!a_pText)
        return nullptr;
    Gfx2dTextDestroyContents(a_pText);
    std::uint32_t auWords[2];
    if (!GfxStreamReadExact(a_pStream, auWords, sizeof(auWords)))
        return nullptr;
    const std::uint32_t L = auWords[0];
    float fHeight = 0;
    std::memcpy(&fHeight, &auWords[1], 4);
    // The string's L + 1 bytes must be in the stream; three zeros after them
    // end it with a pair at an even offset whatever L is.
    if (L > Gfx2dTextMaxLength || std::uint64_t(L) + 1 > GfxStreamBytesLeft(a_pStream))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    char* pString = static_cast<char*>(GfxMalloc(std::size_t(L) + 4, GfxHintFunction | Gfx2dChunkText));
    if (!pString)
        return nullptr;
    char* pName = nullptr;
    Gfx2dText* pResult = nullptr;
    std::uint32_t N = 0;
    if (GfxStreamReadExact(a_pStream, pString, L + 1) && GfxStreamReadExact(a_pStream, &N, 4))
    {
        std::memset(pString + L + 1, 0, 3);
        bool bOk = true;
        if (N > 0)
        {
            bOk = N <= Gfx2dTextMaxLength && std::uint64_t(N) + 1 <= GfxStreamBytesLeft(a_pStream)
                  && (pName = static_cast<char*>(GfxMalloc(std::size_t(N) + 1, GfxHintFunction | Gfx2dChunkText)))
                  && GfxStreamReadExact(a_pStream, pName, N + 1);
            if (pName)
                pName[N] = 0;
            if (!bOk)
                GfxErrorSetCode(E_GFX_READ);
        }
        if (bOk && Gfx2dTextInit(a_pText, pString, pName) && GfxStreamFindChunk(a_pStream, Gfx2dChunkBrush, nullptr, nullptr)
            && Gfx2dBrushStreamReadInto(a_pText->m_oText.m_pBrush, a_pStream))
        {
            a_pText->m_oText.m_fHeight = fHeight;
            pResult = a_pText;
        }
    }
    GfxFree(pString);
    GfxFree(pName);
    return pResult;
}

Gfx2dText* Gfx2dTextStreamWriteBody(Gfx2dText* a_pText, GfxStream* a_pStream)
{
    if (!a_pText || !a_pText->m_oText.m_pBrush || !Gfx2dObjectStreamWriteHeader(a_pText, a_pStream))
        return nullptr;
    const Gfx2dTextData& r = a_pText->m_oText;
    const std::uint32_t L = std::uint32_t(Gfx2dTextStringLength(r.m_pString));
    std::uint32_t auWords[2] = {L, 0};
    std::memcpy(&auWords[1], &r.m_fHeight, 4);
    const char cZero = 0;
    if (!GfxStreamWriteWords(a_pStream, auWords, sizeof(auWords)) || (L > 0 && !GfxStreamWrite(a_pStream, r.m_pString, L))
        || !GfxStreamWrite(a_pStream, &cZero, 1))
        return nullptr;
    const char* pName = Gfx2dTextWrittenFontName(a_pText);
    const std::uint32_t N = pName ? std::uint32_t(std::strlen(pName)) : 0;
    if (!GfxStreamWriteWords(a_pStream, &N, 4) || (N > 0 && !GfxStreamWrite(a_pStream, pName, N + 1)))
        return nullptr;
    return Gfx2dBrushStreamWrite(r.m_pBrush, a_pStream) ? a_pText : nullptr;
}

Gfx2dText* Gfx2dTextStreamWrite(Gfx2dText* a_pText, GfxStream* a_pStream)
{
    const std::uint32_t uSize = Gfx2dTextStreamGetSize(a_pText);
    if (uSize == 0 || !GfxStreamWriteChunkHeader(a_pStream, Gfx2dChunkText, uSize, GfxLibraryVersion))
        return nullptr;
    return Gfx2dTextStreamWriteBody(a_pText, a_pStream);
}

std::uint32_t Gfx2dTextStreamGetSize(const Gfx2dText* a_pText)
{
    if (!a_pText || !a_pText->m_oText.m_pBrush)
        return 0;
    const Gfx2dTextData& r = a_pText->m_oText;
    const char* pName = Gfx2dTextWrittenFontName(a_pText);
    const std::uint64_t N = pName ? std::strlen(pName) : 0;
    const std::uint64_t uSize = Gfx2dObjectHeaderBytes + 8 + std::uint64_t(Gfx2dTextStringLength(r.m_pString)) + 1 + 4
                                + (N > 0 ? N + 1 : 0) + 12 + Gfx2dBrushStreamGetSize(r.m_pBrush);
    return uSize > 0xFFFFFFF0u ? 0 : std::uint32_t(uSize);
}

std::uint32_t Gfx2dTextChunkSize(const Gfx2dText* a_pText)
{
    const std::uint32_t uSize = Gfx2dTextStreamGetSize(a_pText);
    return uSize == 0 ? 0 : uSize + 12;
}
