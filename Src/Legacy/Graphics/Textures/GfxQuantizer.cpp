/*
 * Reduces RGBA colours to a palette of at most 256 entries and maps images onto it. Colours go
 * into tree leaves, which hold sums of the low bits only; building the palette turns these into
 * full statistics, merges them up the tree, and either gives each leaf its own entry or cuts the
 * colour cube into boxes. Both routes leave an index on the leaves, which mapping reads back. The
 * call order is create, add, build, map, destroy. Depth and key table are shared by all
 * quantizers, so the depth must not change between create and destroy.
 */
#include "Legacy/Graphics/Textures/GfxQuantizer.h"

#include "Legacy/Graphics/Textures/GfxImage.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{
constexpr std::uint32_t GfxQuantizerHint = 0x30411;
// Red and blue scales of the weighted space, and 1 / 255, as 32-bit floats.
const float s_fGfxKRed = std::bit_cast<float>(0x3F02660Du);
const float s_fGfxKBlue = std::bit_cast<float>(0x3E46DE6Bu);
const float s_fGfxInv255 = std::bit_cast<float>(0x3B808081u);
const float s_fGfx255_99 = std::bit_cast<float>(0x437FFD71u);

std::int32_t s_iGfxQuantizerBits = 6;
// Entry v holds the bits of v, highest first, at every fourth position. At depth 6, entry 32 is
// 0x1 and entry 1 is 0x100000. GfxQuantizerCreate fills it for the current depth.
std::uint32_t s_auGfxSpread[256];

// Green and alpha keep a scale of 1. GfxWriteColour divides by the same scale that was applied
// when the colours were added.
float GfxChannelScale(int a_iChannel)
{
    return a_iChannel == 0 ? s_fGfxKRed : a_iChannel == 2 ? s_fGfxKBlue : 1.0f;
}

GfxQuantizerNode* GfxNewNode(GfxQuantizer* a_pQuantizer)
{
    auto* pNode = static_cast<GfxQuantizerNode*>(GfxFreeListAlloc(a_pQuantizer->m_pNodes, GfxQuantizerHint));
    // The zeroes carry meaning: a null child is an empty cell, and weight and sums accumulate from
    // 0.
    if (pNode)
        std::memset(static_cast<void*>(pNode), 0, sizeof(GfxQuantizerNode));
    return pNode;
}

float GfxSquaredLength(const float* a_pf)
{
    return a_pf[0] * a_pf[0] + a_pf[1] * a_pf[1] + a_pf[2] * a_pf[2] + a_pf[3] * a_pf[3];
}

// The merge term of two statistics with positive weights.
float GfxMergeTerm(const GfxQuantizerStats& a_rA, const GfxQuantizerStats& a_rB)
{
    // The extra squared error when two groups share one mean: squared distance of the means times
    // wA * wB / (wA + wB), written with reciprocals. Weights 1 and 3 with means 0.4 apart in green
    // give 0.16 / (1 + 1/3) = 0.12. Both weights must be above 0.
    float afDiff[4];
    for (int c = 0; c < 4; ++c)
        afDiff[c] = a_rA.m_afSums[c] / a_rA.m_fWeight - a_rB.m_afSums[c] / a_rB.m_fWeight;
    return GfxSquaredLength(afDiff) / (1.0f / a_rA.m_fWeight + 1.0f / a_rB.m_fWeight);
}

void GfxMerge(GfxQuantizerStats& a_rInto, const GfxQuantizerStats& a_rFrom)
{
    // The merge term compares the two old means, so it must be computed before the sums and weight
    // change. An empty side has no mean and adds no term.
    if (a_rInto.m_fWeight > 0.0f && a_rFrom.m_fWeight > 0.0f)
        a_rInto.m_fError = a_rInto.m_fError + a_rFrom.m_fError + GfxMergeTerm(a_rInto, a_rFrom);
    else
        a_rInto.m_fError = a_rInto.m_fError + a_rFrom.m_fError;
    for (int c = 0; c < 4; ++c)
        a_rInto.m_afSums[c] += a_rFrom.m_afSums[c];
    a_rInto.m_fWeight += a_rFrom.m_fWeight;
}

// Completes the leaves and rebuilds the inner nodes from them, bottom up; a_piBase is the cell's
// lower corner in 0 to 255 units. Leaves are rewritten in place, so adding colours or finishing
// again afterwards would mix two forms of statistics.
void GfxFinish(GfxQuantizerNode* a_pNode, const std::int32_t* a_piBase, std::int32_t a_iRemaining)
{
    const std::int32_t iBits = s_iGfxQuantizerBits;
    if (a_iRemaining == 0)
    {
        // Until now m_fError is a weighted sum of squares; subtracting |sums|^2 / weight leaves
        // the error about the mean. Shifting the cell does not alter that error, so it is taken
        // from the small low-bit values, which lose less precision, before the corner is added to
        // the sums.
        GfxQuantizerStats& rStats = a_pNode->m_oStats;
        if (rStats.m_fWeight > 0.0f)
            rStats.m_fError = std::max(0.0f, rStats.m_fError - GfxSquaredLength(rStats.m_afSums) / rStats.m_fWeight);
        for (int c = 0; c < 4; ++c)
            rStats.m_afSums[c] += rStats.m_fWeight * (float(a_piBase[c]) * s_fGfxInv255 * GfxChannelScale(c));
        return;
    }
    a_pNode->m_oStats = GfxQuantizerStats{};
    // The channel bit this level decides: 7 at the root, one less per level. At depth 6 the last
    // level has 1 - 6 + 7 = 2, so leaf corners are multiples of 4.
    const std::int32_t iShift = a_iRemaining - iBits + 7;
    for (int i = 0; i < 16; ++i)
    {
        GfxQuantizerNode* pChild = a_pNode->m_apChildren[i];
        if (!pChild)
            continue;
        const std::int32_t aiBase[4] = {a_piBase[0] + (((i >> 3) & 1) << iShift), a_piBase[1] + (((i >> 2) & 1) << iShift),
                                        a_piBase[2] + (((i >> 1) & 1) << iShift), a_piBase[3] + ((i & 1) << iShift)};
        GfxFinish(pChild, aiBase, a_iRemaining - 1);
        GfxMerge(a_pNode->m_oStats, pChild->m_oStats);
    }
}

std::int32_t GfxCountLeaves(const GfxQuantizerNode* a_pNode, std::int32_t a_iRemaining)
{
    if (a_iRemaining == 0)
        return 1;
    std::int32_t iCount = 0;
    for (const GfxQuantizerNode* pChild : a_pNode->m_apChildren)
        if (pChild)
            iCount += GfxCountLeaves(pChild, a_iRemaining - 1);
    return iCount;
}

void GfxWriteColour(std::uint8_t* a_pOut, const GfxQuantizerStats& a_rStats)
{
    const float fWeight = a_rStats.m_fWeight;
    for (int c = 0; c < 4; ++c)
    {
        const float fValue = fWeight > 0.0f ? a_rStats.m_afSums[c] / fWeight / GfxChannelScale(c) : 0.0f;
        // Truncating after scaling by 255.99 gives a byte back unchanged: 128 / 255 * 255.99 is
        // about 128.5 and becomes 128. The range is tested before the conversion to integer.
        const float fByte = s_fGfx255_99 * fValue;
        a_pOut[c] = std::uint8_t(fByte <= 0.0f ? 0 : fByte >= 255.0f ? 255 : std::int32_t(fByte));
    }
}

// Numbers the leaves depth first and writes each mean colour at its number. The palette needs room
// for all leaves, so the caller counts them first.
void GfxIndexLeaves(GfxQuantizerNode* a_pNode, std::int32_t a_iRemaining, std::uint8_t* a_pPalette, std::int32_t& a_riNext)
{
    if (a_iRemaining == 0)
    {
        a_pNode->m_uIndex = std::uint32_t(a_riNext);
        GfxWriteColour(a_pPalette + 4 * a_riNext, a_pNode->m_oStats);
        ++a_riNext;
        return;
    }
    for (GfxQuantizerNode* pChild : a_pNode->m_apChildren)
        if (pChild)
            GfxIndexLeaves(pChild, a_iRemaining - 1, a_pPalette, a_riNext);
}

// How a node's cell (lower corner a_piCell, side a_iSide in tree units)
// lies against a box: 0 outside, 1 inside, 2 partly.
int GfxCellInBox(const std::int32_t* a_piCell, std::int32_t a_iSide, const GfxQuantizerBox& a_rBox)
{
    bool bInside = true;
    for (int c = 0; c < 4; ++c)
    {
        const std::int32_t iLow = a_piCell[c];
        const std::int32_t iHigh = iLow + a_iSide;
        // Ranges are half open, so touching is not overlapping: a cell from 0 to 4 is outside a
        // box that starts at 4.
        if (iHigh <= a_rBox.m_aiLower[c] || iLow >= a_rBox.m_aiUpper[c])
            return 0;
        if (iLow < a_rBox.m_aiLower[c] || iHigh > a_rBox.m_aiUpper[c])
            bInside = false;
    }
    return bInside ? 1 : 2;
}

// Calls a_fn(node) for every node wholly inside the box whose parent is not.
template <typename Fn>
void GfxWalkBox(GfxQuantizerNode* a_pNode, const std::int32_t* a_piCell, std::int32_t a_iSide, const GfxQuantizerBox& a_rBox,
                Fn& a_fn, bool a_bLeavesOnly)
{
    // Box bounds are whole numbers, so a cell of side 1 is either inside or outside and the
    // descent ends there. With a_bLeavesOnly, inner nodes inside the box are opened too, so that
    // a_fn sees each leaf.
    const int iWhere = GfxCellInBox(a_piCell, a_iSide, a_rBox);
    if (iWhere == 0)
        return;
    if (iWhere == 1 && (!a_bLeavesOnly || a_iSide == 1))
    {
        a_fn(a_pNode, a_iSide);
        return;
    }
    const std::int32_t iHalf = a_iSide >> 1;
    for (int i = 0; i < 16; ++i)
    {
        GfxQuantizerNode* pChild = a_pNode->m_apChildren[i];
        if (!pChild)
            continue;
        const std::int32_t aiCell[4] = {a_piCell[0] + ((i >> 3) & 1) * iHalf, a_piCell[1] + ((i >> 2) & 1) * iHalf,
                                        a_piCell[2] + ((i >> 1) & 1) * iHalf, a_piCell[3] + (i & 1) * iHalf};
        GfxWalkBox(pChild, aiCell, iHalf, a_rBox, a_fn, a_bLeavesOnly);
    }
}

// Uses the merged statistics of inner nodes, so GfxFinish must have run.
GfxQuantizerStats GfxBoxStats(GfxQuantizer* a_pQuantizer, const GfxQuantizerBox& a_rBox)
{
    GfxQuantizerStats oStats{};
    const std::int32_t aiZero[4] = {0, 0, 0, 0};
    auto fnAdd = [&oStats](GfxQuantizerNode* a_pNode, std::int32_t) { GfxMerge(oStats, a_pNode->m_oStats); };
    GfxWalkBox(a_pQuantizer->m_pRoot, aiZero, 1 << s_iGfxQuantizerBits, a_rBox, fnAdd, false);
    return oStats;
}

// The best cut of a box along one axis: its total error and position.
bool GfxBestCut(GfxQuantizer* a_pQuantizer, const GfxQuantizerBox& a_rBox, int a_iAxis, float& a_rfTotal,
                std::int32_t& a_riCut)
{
    // Searches by halving instead of trying each position: a side of 64 takes 6 probes, and the
    // best probed cut wins. False means that no probe lowered the error, or that the side is too
    // short, in which case the outputs are not written.
    const std::int32_t iLow = a_rBox.m_aiLower[a_iAxis];
    const std::int32_t iHigh = a_rBox.m_aiUpper[a_iAxis];
    if (iHigh - iLow < 2)
        return false;
    a_rfTotal = a_rBox.m_oStats.m_fError;
    a_riCut = -1;
    std::int32_t iFrom = iLow;
    std::int32_t iTo = iHigh;
    while (iTo - iFrom > 1)
    {
        const std::int32_t iCut = (iFrom + iTo) / 2;
        GfxQuantizerBox oLower = a_rBox;
        oLower.m_aiUpper[a_iAxis] = iCut;
        const GfxQuantizerStats oLowerStats = GfxBoxStats(a_pQuantizer, oLower);
        // The upper part comes from undoing GfxMerge, box minus lower part and, for the error,
        // minus the merge term, which saves a second tree walk per probe. Rounding may leave a
        // small negative error, hence the max below.
        GfxQuantizerStats oUpper{};
        oUpper.m_fWeight = a_rBox.m_oStats.m_fWeight - oLowerStats.m_fWeight;
        for (int c = 0; c < 4; ++c)
            oUpper.m_afSums[c] = a_rBox.m_oStats.m_afSums[c] - oLowerStats.m_afSums[c];
        const bool bLowerEmpty = oLowerStats.m_fWeight <= 0.0f;
        const bool bUpperEmpty = oUpper.m_fWeight <= 0.0f;
        oUpper.m_fError = a_rBox.m_oStats.m_fError - oLowerStats.m_fError;
        if (!bLowerEmpty && !bUpperEmpty)
            oUpper.m_fError -= GfxMergeTerm(oLowerStats, oUpper);
        oUpper.m_fError = std::max(0.0f, oUpper.m_fError);
        const float fTotal = oLowerStats.m_fError + oUpper.m_fError;
        if (!bLowerEmpty && !bUpperEmpty && fTotal < a_rfTotal)
        {
            a_rfTotal = fTotal;
            a_riCut = iCut;
        }
        // An empty part means the cut separates nothing, so the search moves towards the filled
        // side. Otherwise it moves towards the larger error, and down on a tie.
        if (bLowerEmpty)
            iFrom = iCut;
        else if (bUpperEmpty || !(oLowerStats.m_fError < oUpper.m_fError))
            iTo = iCut;
        else
            iFrom = iCut;
    }
    return a_riCut >= 0;
}

// Children are freed before the node that holds their pointers. a_iRemaining must match the depth
// the tree was built with.
void GfxFreeNodes(GfxQuantizer* a_pQuantizer, GfxQuantizerNode* a_pNode, std::int32_t a_iRemaining)
{
    if (a_iRemaining > 0)
        for (GfxQuantizerNode* pChild : a_pNode->m_apChildren)
            if (pChild)
                GfxFreeNodes(a_pQuantizer, pChild, a_iRemaining - 1);
    GfxFreeListFree(a_pQuantizer->m_pNodes, a_pNode);
}

// Walks (and creates) the path of a key; the leaf, or null when memory fails.
GfxQuantizerNode* GfxLeafOf(GfxQuantizer* a_pQuantizer, std::uint32_t a_uKey, bool a_bCreate)
{
    GfxQuantizerNode* pNode = a_pQuantizer->m_pRoot;
    for (std::int32_t iLevel = 0; iLevel < s_iGfxQuantizerBits && pNode; ++iLevel)
    {
        const std::uint32_t uChild = (a_uKey >> (4 * iLevel)) & 15;
        // The reference hooks a new node into its parent at once. If a later allocation fails, the
        // nodes made so far stay in the tree and are freed with it.
        GfxQuantizerNode*& rpChild = pNode->m_apChildren[uChild];
        if (!rpChild && a_bCreate)
            rpChild = GfxNewNode(a_pQuantizer);
        pNode = rpChild;
    }
    return pNode;
}

void GfxAddToLeaf(GfxQuantizerNode* a_pLeaf, const std::uint8_t* a_pColour, float a_fWeight)
{
    // Sums only the bits below the cell size: at depth 6, 203 lies in the cell at 200 and counts
    // as 3. GfxFinish adds the 200.
    const std::uint32_t uLowMask = (1u << (8 - s_iGfxQuantizerBits)) - 1;
    float afLow[4];
    for (int c = 0; c < 4; ++c)
        afLow[c] = float(a_pColour[c] & uLowMask) * s_fGfxInv255 * GfxChannelScale(c);
    GfxQuantizerStats& rStats = a_pLeaf->m_oStats;
    rStats.m_fWeight += a_fWeight;
    rStats.m_fError += a_fWeight * GfxSquaredLength(afLow);
    for (int c = 0; c < 4; ++c)
        rStats.m_afSums[c] += a_fWeight * afLow[c];
}

// Calls a_fn(colour, x, y) for every pixel of a 4-, 8- or 32-bit image.
template <typename Fn>
void GfxForEachPixel(const GfxImage* a_pImage, Fn&& a_fn)
{
    // 4-bit images are also read as one byte per pixel, index in the low half. Other depths or
    // missing data visit no pixel, and callers get no signal of that.
    const bool bPalette = a_pImage->m_iDepth == 4 || a_pImage->m_iDepth == 8;
    if ((!bPalette && a_pImage->m_iDepth != 32) || !a_pImage->m_pPixels || (bPalette && !a_pImage->m_pPalette))
        return;
    const std::uint8_t uMask = a_pImage->m_iDepth == 4 ? 0x0F : 0xFF;
    for (std::int32_t y = 0; y < a_pImage->m_iHeight; ++y)
    {
        const std::uint8_t* pRow = a_pImage->m_pPixels + std::size_t(y) * a_pImage->m_iStride;
        for (std::int32_t x = 0; x < a_pImage->m_iWidth; ++x)
            a_fn(bPalette ? a_pImage->m_pPalette + 4 * (pRow[x] & uMask) : pRow + 4 * std::size_t(x), x, y);
    }
}
} // namespace

std::int32_t GfxQuantizerGetBits()
{
    return s_iGfxQuantizerBits;
}

int GfxQuantizerSetBits(std::int32_t a_iBits)
{
    if (a_iBits < 0 || a_iBits > 8)
        return 0;
    s_iGfxQuantizerBits = a_iBits;
    return 1;
}

std::uint32_t GfxQuantizerColorKey(const std::uint8_t* a_pColour)
{
    // Interleaves the top bits of the channels, red highest in each group of four. At depth 6, red
    // 128 alone gives 128 >> 2 = 32, entry 0x1, and after three doublings key 0x8: child 8 of the
    // root.
    const std::int32_t iShift = 8 - s_iGfxQuantizerBits;
    if (s_iGfxQuantizerBits == 0)
        return 0;
    return ((s_auGfxSpread[a_pColour[0] >> iShift] * 2 | s_auGfxSpread[a_pColour[1] >> iShift]) * 2
            | s_auGfxSpread[a_pColour[2] >> iShift])
               * 2
           | s_auGfxSpread[a_pColour[3] >> iShift];
}

int GfxQuantizerCreate(GfxQuantizer* a_pQuantizer)
{
    const std::int32_t iBits = s_iGfxQuantizerBits;
    for (std::uint32_t i = 0; i < (1u << iBits); ++i)
    {
        std::uint32_t uSpread = 0;
        for (std::int32_t j = 0; j < iBits; ++j)
            if (i & (1u << j))
                uSpread |= 1u << (4 * (iBits - 1 - j));
        s_auGfxSpread[i] = uSpread;
    }
    a_pQuantizer->m_pRoot = nullptr;
    a_pQuantizer->m_pNodes = GfxFreeListCreate(sizeof(GfxQuantizerNode), 1024, 8, 1, nullptr, GfxQuantizerHint);
    if (!a_pQuantizer->m_pNodes)
        return 0;
    a_pQuantizer->m_pRoot = GfxNewNode(a_pQuantizer);
    if (!a_pQuantizer->m_pRoot)
    {
        GfxFreeListDestroy(a_pQuantizer->m_pNodes);
        a_pQuantizer->m_pNodes = nullptr;
        return 0;
    }
    return 1;
}

int GfxQuantizerAddColor(GfxQuantizer* a_pQuantizer, const std::uint8_t* a_pColour, float a_fWeight)
{
    GfxQuantizerNode* pLeaf = GfxLeafOf(a_pQuantizer, GfxQuantizerColorKey(a_pColour), true);
    if (!pLeaf)
        return 0;
    GfxAddToLeaf(pLeaf, a_pColour, a_fWeight);
    return 1;
}

int GfxQuantizerAddImage(GfxQuantizer* a_pQuantizer, const GfxImage* a_pImage, float a_fWeight)
{
    bool bOk = true;
    // Runs of the same colour share one walk.
    std::uint32_t uLastColour = 0;
    GfxQuantizerNode* pLast = nullptr;
    GfxForEachPixel(a_pImage, [&](const std::uint8_t* a_pColour, std::int32_t, std::int32_t) {
        // The pixel loop cannot be stopped from inside, so the pixels after a failure are skipped
        // one by one.
        if (!bOk)
            return;
        std::uint32_t uColour;
        std::memcpy(&uColour, a_pColour, 4);
        if (!pLast || uColour != uLastColour)
        {
            pLast = GfxLeafOf(a_pQuantizer, GfxQuantizerColorKey(a_pColour), true);
            uLastColour = uColour;
            if (!pLast)
            {
                bOk = false;
                return;
            }
        }
        GfxAddToLeaf(pLast, a_pColour, a_fWeight);
    });
    return bOk ? 1 : 0;
}

std::int32_t GfxQuantizerBuildPalette(std::uint8_t* a_pPalette, std::int32_t a_iCount, GfxQuantizer* a_pQuantizer)
{
    const std::int32_t iBits = s_iGfxQuantizerBits;
    a_iCount = std::clamp(a_iCount, 0, GfxQuantizerMaxBoxes);
    const std::int32_t aiZero[4] = {0, 0, 0, 0};
    GfxFinish(a_pQuantizer->m_pRoot, aiZero, iBits);
    std::memset(a_pPalette, 0, std::size_t(a_iCount) * 4);
    if (a_iCount == 0)
        return 0;
    const std::int32_t iLeaves = GfxCountLeaves(a_pQuantizer->m_pRoot, iBits);
    // Enough entries for all leaves, so no cuts are needed. A tree without leaves also ends here
    // and returns 0.
    if (a_iCount >= iLeaves)
    {
        std::int32_t iNext = 0;
        GfxIndexLeaves(a_pQuantizer->m_pRoot, iBits, a_pPalette, iNext);
        return iLeaves;
    }
    GfxQuantizerBox* pBoxes = a_pQuantizer->m_aBoxes;
    GfxQuantizerBox& rFirst = pBoxes[0];
    for (int c = 0; c < 4; ++c)
    {
        rFirst.m_aiLower[c] = 0;
        rFirst.m_aiUpper[c] = 1 << iBits;
    }
    rFirst.m_oStats = GfxBoxStats(a_pQuantizer, rFirst);
    rFirst.m_fGain = rFirst.m_oStats.m_fError;
    std::int32_t iMade = 1;
    // Each round either makes box i or rules out one box, and only the first advances i. Setting
    // the gain to 0 keeps a box that can't be cut from being chosen forever.
    for (std::int32_t i = 1; i < a_iCount;)
    {
        std::int32_t iChosen = -1;
        for (std::int32_t k = 0; k < i; ++k)
            if (pBoxes[k].m_fGain > 0.0f && (iChosen < 0 || pBoxes[k].m_fGain > pBoxes[iChosen].m_fGain))
                iChosen = k;
        if (iChosen < 0)
            break;
        GfxQuantizerBox& rBox = pBoxes[iChosen];
        float fBest = 0.0f;
        std::int32_t iBestAxis = -1;
        std::int32_t iBestCut = 0;
        for (int iAxis = 0; iAxis < 4; ++iAxis)
        {
            float fTotal = 0.0f;
            std::int32_t iCut = 0;
            if (GfxBestCut(a_pQuantizer, rBox, iAxis, fTotal, iCut) && (iBestAxis < 0 || fTotal < fBest))
            {
                fBest = fTotal;
                iBestAxis = iAxis;
                iBestCut = iCut;
            }
        }
        if (iBestAxis < 0 || !(fBest < rBox.m_oStats.m_fError))
        {
            rBox.m_fGain = 0.0f;
            continue;
        }
        // The box is copied before its bounds change. iBestCut then ends one half and starts the
        // other, so the boxes stay disjoint and together cover the cube.
        GfxQuantizerBox& rNew = pBoxes[i];
        rNew = rBox;
        rNew.m_aiLower[iBestAxis] = iBestCut;
        rBox.m_aiUpper[iBestAxis] = iBestCut;
        rBox.m_oStats = GfxBoxStats(a_pQuantizer, rBox);
        rNew.m_oStats = GfxBoxStats(a_pQuantizer, rNew);
        rBox.m_fGain = rBox.m_oStats.m_fError;
        rNew.m_fGain = rNew.m_oStats.m_fError;
        ++i;
        iMade = i;
    }
    for (std::int32_t i = 0; i < iMade; ++i)
    {
        const std::uint32_t uIndex = std::uint32_t(i);
        // Each leaf lies in exactly one box. The index goes on leaves, not on inner nodes, because
        // GfxQuantizerMapImage looks there.
        auto fnTag = [uIndex](GfxQuantizerNode* a_pNode, std::int32_t) { a_pNode->m_uIndex = uIndex; };
        GfxWalkBox(a_pQuantizer->m_pRoot, aiZero, 1 << iBits, pBoxes[i], fnTag, true);
        GfxWriteColour(a_pPalette + 4 * i, pBoxes[i].m_oStats);
    }
    // Returns the requested count even if splitting ended early; the surplus entries keep the
    // zeros of the memset.
    return a_iCount;
}

void GfxQuantizerMapImage(std::uint8_t* a_pRows, std::int32_t a_iStride, GfxQuantizer* a_pQuantizer,
                          const GfxImage* a_pImage)
{
    std::uint32_t uLastColour = 0;
    std::uint8_t uLastIndex = 0;
    bool bHaveLast = false;
    GfxForEachPixel(a_pImage, [&](const std::uint8_t* a_pColour, std::int32_t x, std::int32_t y) {
        std::uint32_t uColour;
        std::memcpy(&uColour, a_pColour, 4);
        if (!bHaveLast || uColour != uLastColour)
        {
            const GfxQuantizerNode* pLeaf = GfxLeafOf(a_pQuantizer, GfxQuantizerColorKey(a_pColour), false);
            // A colour whose cell holds no leaf gets entry 0. The index fits a byte, as at most
            // 256 entries exist.
            uLastIndex = std::uint8_t(pLeaf ? pLeaf->m_uIndex : 0);
            uLastColour = uColour;
            bHaveLast = true;
        }
        a_pRows[std::size_t(y) * std::size_t(a_iStride) + std::size_t(x)] = uLastIndex;
    });
}

void GfxQuantizerDestroy(GfxQuantizer* a_pQuantizer)
{
    if (a_pQuantizer->m_pRoot)
        GfxFreeNodes(a_pQuantizer, a_pQuantizer->m_pRoot, s_iGfxQuantizerBits);
    a_pQuantizer->m_pRoot = nullptr;
    GfxFreeListDestroy(a_pQuantizer->m_pNodes);
    a_pQuantizer->m_pNodes = nullptr;
}
