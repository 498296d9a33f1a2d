#pragma once

// What the retained 2D object targets share: the 2D toolkit opened as the
// legacy 2D interface opens it, with a bitmap font "Fuzz" (codes 'A' to 'Z'
// and space) registered for text objects, and one check for every chunk
// read: what was read writes exactly its size, reads back, and writes the
// same size again.
#include "Gfx2dFuzzStart.h"

#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dKeyframe.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dObject.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dScene.h"

inline bool GfxFuzzStartObjects()
{
    if (!GfxFuzzStart2d())
        return false;
    Gfx2dFont* pFont = Gfx2dFontCreate();
    Gfx2dGlyph* g = pFont ? Gfx2dFontAddGlyphs(pFont, 27) : nullptr;
    if (!g)
        return false;
    pFont->m_iKind = Gfx2dFontKindBitmap;
    pFont->m_fHeight = 16;
    pFont->m_iGlyphCount = 27;
    for (int i = 0; i < 27; ++i)
    {
        g[i].m_fAdvance = 0.5f;
        g[i].m_fUR = g[i].m_fVB = 1;
        pFont->m_aiDirect[i < 26 ? 'A' + i : ' '] = std::int16_t(i);
    }
    return Gfx2dFontRegister(pFont, "Fuzz") != nullptr;
}

// Writes a_pObject with a_rWrite (chunk header included), checks the size
// against 12 + a_rSize, reads the body back with a_rRead and writes that
// again; returns the object read back (the caller destroys it).
template <typename T, typename Write, typename Size, typename Read>
T* GfxFuzzRoundTrip(T* a_pObject, Write&& a_rWrite, Size&& a_rSize, Read&& a_rRead)
{
    GfxStreamMemory oFirst = GfxFuzzWritten([&](GfxStream* s) { return a_rWrite(a_pObject, s) != nullptr; });
    if (oFirst.m_uLength != 12 + a_rSize(a_pObject))
        __builtin_trap();
    GfxStreamMemory oBody{oFirst.m_pBuffer + 12, oFirst.m_uLength - 12};
    GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oBody);
    T* pAgain = a_rRead(pBack);
    GfxStreamClose(pBack, nullptr);
    if (!pAgain)
        __builtin_trap();
    GfxStreamMemory oSecond = GfxFuzzWritten([&](GfxStream* s) { return a_rWrite(pAgain, s) != nullptr; });
    if (oSecond.m_uLength != oFirst.m_uLength)
        __builtin_trap();
    GfxFree(oFirst.m_pBuffer);
    GfxFree(oSecond.m_pBuffer);
    return pAgain;
}

// A target list over a packed scene of four children (two empty records
// and two scenes made by kind alone), for keyframes and animations to play on.
inline struct Gfx2dTargetList* GfxFuzzTargets()
{
    Gfx2dScene* pScene = Gfx2dSceneCreate();
    for (int i = 0; i < 4 && pScene; ++i)
        Gfx2dSceneCreateChild(pScene, i % 2 ? Gfx2dKindNone : Gfx2dKindScene);
    return pScene && Gfx2dScenePack(pScene) ? Gfx2dTargetListCreate(pScene) : nullptr;
}

// Draws the object at the root, copies it and destroys the copy.
inline void GfxFuzzDrawAndCopy(Gfx2dObject* a_pObject)
{
    const GfxRGBAReal oMultiply{0.5f, 1, 2, 1}, oOffset{0.1f, -0.1f, 0, 0};
    Gfx2dObjectDraw(a_pObject, &oMultiply, &oOffset);
    Gfx2dObjectDraw(a_pObject, &oMultiply, &oOffset);
    if (Gfx2dObject* pCopy = Gfx2dObjectCopy(nullptr, a_pObject))
        Gfx2dObjectDestroy(pCopy);
}
