#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"

#include <cstring>

// Curves become line points by recursive halving until both control points
// lie within the context's tolerance of the chord, or the depth runs out (a
// curve gives at most 2^depth line points).

namespace
{
bool Gfx2dFlatNear(float a_fX, float a_fY, float a_fCX, float a_fCY, float a_fChord2, float a_fTolerance)
{
    const float fDot = a_fX * a_fCX + a_fY * a_fCY;
    return fDot * fDot > (a_fX * a_fX + a_fY * a_fY - a_fTolerance) * a_fChord2;
}

// Appends a line point through the path's building operations; a
// destination without a point takes it as its first one.
bool Gfx2dFlatAppend(Gfx2dPath* a_pDest, float a_fX, float a_fY)
{
    Gfx2dPath* pCurrent = a_pDest->m_pCurrent ? a_pDest->m_pCurrent : a_pDest;
    if (Gfx2dSubPathGetCount(pCurrent) == 0)
    {
        if (!Gfx2dSubPathIsBuilding(pCurrent) || !pCurrent->m_pPoints)
            return false;
        auto* p = static_cast<Gfx2dPathPoint*>(GfxArrayAppend(static_cast<GfxArray*>(pCurrent->m_pPoints), Gfx2dPathHint));
        if (!p)
            return false;
        *p = Gfx2dPathPoint{Gfx2dPointLine, a_fX, a_fY, 0, 0, 0};
        return true;
    }
    return Gfx2dPathLineTo(a_pDest, a_fX, a_fY) != nullptr;
}

void Gfx2dFlatSubdivide(Gfx2dPath* a_pDest, const Gfx2dCubic& a_rCurve, std::int32_t a_iDepth, float a_fTolerance)
{
    const float* v = a_rCurve.m_afValues;
    --a_iDepth;
    if (a_iDepth >= 0)
    {
        const float cx = v[6] - v[0], cy = v[7] - v[1];
        const float fChord2 = cx * cx + cy * cy;
        if (!Gfx2dFlatNear(v[2] - v[0], v[3] - v[1], cx, cy, fChord2, a_fTolerance)
            || !Gfx2dFlatNear(v[4] - v[0], v[5] - v[1], cx, cy, fChord2, a_fTolerance))
        {
            Gfx2dCubic oLeft, oRight;
            Gfx2dCurveSplitHalf(&a_rCurve, &oLeft, &oRight);
            Gfx2dFlatSubdivide(a_pDest, oLeft, a_iDepth, a_fTolerance);
            Gfx2dFlatSubdivide(a_pDest, oRight, a_iDepth, a_fTolerance);
            return;
        }
    }
    Gfx2dFlatAppend(a_pDest, v[6], v[7]);
}
} // namespace

Gfx2dPath* Gfx2dScratchPathReset()
{
    return Gfx2dPathReset(Gfx2dGetScratchPath());
}

void Gfx2dCurveSplitHalf(const Gfx2dCubic* a_pCurve, Gfx2dCubic* a_pLeft, Gfx2dCubic* a_pRight)
{
    const float* v = a_pCurve->m_afValues;
    for (int k = 0; k < 2; ++k)
    {
        const float p0 = v[k], p1 = v[2 + k], p2 = v[4 + k], p3 = v[6 + k];
        const float a = (p0 + p1) * 0.5f, b = (p1 + p2) * 0.5f, c = (p2 + p3) * 0.5f;
        const float ab = (a + b) * 0.5f, bc = (b + c) * 0.5f;
        const float m = (ab + bc) * 0.5f;
        a_pLeft->m_afValues[k] = p0;
        a_pLeft->m_afValues[2 + k] = a;
        a_pLeft->m_afValues[4 + k] = ab;
        a_pLeft->m_afValues[6 + k] = m;
        a_pRight->m_afValues[k] = m;
        a_pRight->m_afValues[2 + k] = bc;
        a_pRight->m_afValues[4 + k] = c;
        a_pRight->m_afValues[6 + k] = p3;
    }
}

void Gfx2dCurveSubdivide(Gfx2dPath* a_pDest, const Gfx2dCubic* a_pCurve, std::int32_t a_iDepth)
{
    if (!a_pDest || !a_pCurve)
        return;
    // The depth bounds the recursion; the context's own is 7.
    if (a_iDepth > 16)
        a_iDepth = 16;
    Gfx2dFlatSubdivide(a_pDest, *a_pCurve, a_iDepth, Gfx2dGetTolerance());
}

Gfx2dPath* Gfx2dPathFlattenInto(Gfx2dPath* a_pDest, const Gfx2dPath* a_pSource)
{
    if (!a_pDest || !a_pSource)
        return nullptr;
    const Gfx2dPathPoint* p = Gfx2dSubPathGetPoints(a_pSource);
    const std::uint32_t c = Gfx2dSubPathGetCount(a_pSource);
    const std::int32_t iDepth = Gfx2dGetCurveDepth();
    for (std::uint32_t i = 0; i < c; ++i)
    {
        // Only a sub-path's first point moves: a move point inside one (stored
        // data) is taken as a line point, so the result stays one sub-path.
        if (p[i].m_uKind == Gfx2dPointMove && i == 0)
        {
            if (!Gfx2dPathMoveTo(a_pDest, p[i].m_fX, p[i].m_fY))
                return nullptr;
            // Keep the stored point as it is.
            Gfx2dPath* pCurrent = a_pDest->m_pCurrent ? a_pDest->m_pCurrent : a_pDest;
            std::memcpy(Gfx2dSubPathGetPoints(pCurrent) + (Gfx2dSubPathGetCount(pCurrent) - 1), &p[i], sizeof(Gfx2dPathPoint));
        }
        // A curve needs a point before it and its two further points; one
        // that lacks them (hostile data) is taken as line points.
        else if (p[i].m_uKind == Gfx2dPointCurve && i > 0 && i + 2 < c)
        {
            const Gfx2dCubic oCurve{{p[i - 1].m_fX, p[i - 1].m_fY, p[i].m_fX, p[i].m_fY, p[i + 1].m_fX, p[i + 1].m_fY,
                                     p[i + 2].m_fX, p[i + 2].m_fY}};
            Gfx2dCurveSubdivide(a_pDest, &oCurve, iDepth);
            i += 2;
        }
        else if (!Gfx2dFlatAppend(a_pDest, p[i].m_fX, p[i].m_fY))
            return nullptr;
    }
    if (a_pSource->m_iClosed && c > 0)
        Gfx2dPathClose(a_pDest);
    return a_pDest;
}

Gfx2dPath* Gfx2dPathFlatten(Gfx2dPath* a_pPath)
{
    for (Gfx2dPath* p = a_pPath; p; p = p->m_pNext)
    {
        if (p->m_iFlat)
            continue;
        Gfx2dPath* pScratch = Gfx2dScratchPathReset();
        if (!pScratch || !Gfx2dPathFlattenInto(pScratch, p))
            return nullptr;
        // Copy the points in, keeping the rest of the chain.
        Gfx2dPath* pNext = p->m_pNext;
        p->m_pNext = nullptr;
        Gfx2dPath* pCopied = nullptr;
        if (Gfx2dSubPathIsBuilding(p))
            pCopied = Gfx2dSubPathCopyPoints(p, pScratch);
        else
        {
            Gfx2dPathClearStorage(p);
            pCopied = Gfx2dPathToBuildingForm(p) ? Gfx2dSubPathCopyPoints(p, pScratch) : nullptr;
            if (pCopied)
                Gfx2dPathToCompactForm(p);
        }
        p->m_pNext = pNext;
        if (!pCopied)
            return nullptr;
        p->m_iClosed = pScratch->m_iClosed;
        p->m_iFlat = 1;
    }
    return a_pPath;
}
