#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"

#include <cstring>
#include <vector>
#include <unordered_map>

namespace
{
int s_iGfxFrameListAutoUpdate = 1;

constexpr std::uint32_t GfxFrameRecordSize = 56;

struct SGfxFrameRecord
{
    float m_afRows[12];
    std::int32_t m_iParent;
    std::uint32_t m_uFlags;
};
static_assert(sizeof(SGfxFrameRecord) == GfxFrameRecordSize);

// Model flags of a record read from a stream: orthonormal (3) when the axes
// are unit, orthogonal and right-handed within the tolerances, else 0.
std::uint32_t GfxFrameRecordFlags(const GfxMatrix& a_rModel)
{
    const GfxVector3& r = a_rModel.m_vRight;
    const GfxVector3& u = a_rModel.m_vUp;
    const GfxVector3& a = a_rModel.m_vAt;
    const float fHanded = r.x * (u.y * a.z - u.z * a.y) + r.y * (u.z * a.x - u.x * a.z) + r.z * (u.x * a.y - u.y * a.x);
    if (GfxMatrixGetNormalError(&a_rModel) <= 0.01f && GfxMatrixGetOrthogonalError(&a_rModel) <= 0.01f && fHanded >= 0.99f)
        return GfxMatrixOrthonormal;
    return 0;
}

// Destroys what a failed read made: every root among the frames with its
// hierarchy. The roots are picked before anything goes, since destroying a
// root frees the later frames below it.
void GfxFrameListDiscard(GfxFrame** a_ppFrames, std::int32_t a_iCount)
{
    std::vector<GfxFrame*> vRoots;
    for (std::int32_t i = 0; i < a_iCount; ++i)
        if (!a_ppFrames[i]->m_oObject.m_pParent)
            vRoots.push_back(a_ppFrames[i]);
    for (GfxFrame* pRoot : vRoots)
        GfxFrameDestroyHierarchy(pRoot);
    GfxFree(a_ppFrames);
}
} // namespace

GfxFrameList* GfxFrameListBuild(GfxFrameList* a_pList, GfxFrame* a_pRoot)
{
    const std::int32_t iCount = GfxFrameCount(a_pRoot);
    auto** ppFrames = static_cast<GfxFrame**>(GfxMalloc(sizeof(GfxFrame*) * std::size_t(iCount), 0x4000E));
    if (!ppFrames)
        return nullptr;
    std::int32_t iIndex = 0;
    ppFrames[iIndex++] = a_pRoot;
    // Each frame, then its later siblings' lists, then its children's list.
    std::vector<GfxFrame*> vStack;
    if (a_pRoot->m_pChild)
        vStack.push_back(a_pRoot->m_pChild);
    while (!vStack.empty())
    {
        GfxFrame* pFrame = vStack.back();
        vStack.pop_back();
        ppFrames[iIndex++] = pFrame;
        if (pFrame->m_pChild)
            vStack.push_back(pFrame->m_pChild);
        if (pFrame->m_pNext)
            vStack.push_back(pFrame->m_pNext);
    }
    a_pList->m_ppFrames = ppFrames;
    a_pList->m_iCount = iCount;
    return a_pList;
}

void GfxFrameListDeinit(GfxFrameList* a_pList)
{
    if (a_pList->m_iCount != 0)
        GfxFree(a_pList->m_ppFrames);
    a_pList->m_ppFrames = nullptr;
    a_pList->m_iCount = 0;
}

int GfxFrameListFindFrame(const GfxFrameList* a_pList, const GfxFrame* a_pFrame, std::int32_t* a_piIndex)
{
    for (std::int32_t i = 0; i < a_pList->m_iCount; ++i)
        if (a_pList->m_ppFrames[i] == a_pFrame)
        {
            if (a_piIndex)
                *a_piIndex = i;
            return 1;
        }
    return 0;
}

std::uint32_t GfxFrameListGetStructSize(const GfxFrameList* a_pList)
{
    return 4 + GfxFrameRecordSize * std::uint32_t(a_pList->m_iCount);
}

std::uint32_t GfxFrameListStreamGetSize(const GfxFrameList* a_pList)
{
    // Every frame's extension chunk, each asked under its frame's anchor
    // (all guarded first): 0 when a size callback ends a frame of the list,
    // or the sum would not fit 32 bits.
    const std::int32_t iCount = a_pList->m_iCount;
    oCLifeGuardArray oFrames{std::uint32_t(iCount > 0 ? iCount : 0)};
    for (std::int32_t i = 0; i < iCount; ++i)
        oFrames.Guard(std::uint32_t(i), a_pList->m_ppFrames[i]->m_oLife);
    std::uint64_t uSize = 12 + std::uint64_t(GfxFrameListGetStructSize(a_pList));
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        // A frame gone before it is asked is not touched.
        if (!oFrames.IsAlive(std::uint32_t(i)))
            return 0;
        const GfxFrame* pFrame = a_pList->m_ppFrames[i];
        const std::uint32_t uFrame =
            GfxChunkLengthWithExtensions(12, GfxRegistryGetChunkSize(&g_oGfxFrameRegistry, pFrame, &pFrame->m_oLife));
        uSize += uFrame;
        if (!uFrame || uSize > UINT32_MAX)
            return 0;
    }
    // One asked earlier may have gone since: the list is not whole.
    for (std::int32_t i = 0; i < iCount; ++i)
        if (!oFrames.IsAlive(std::uint32_t(i)))
            return 0;
    return std::uint32_t(uSize);
}

const GfxFrameList* GfxFrameListStreamWrite(const GfxFrameList* a_pList, GfxStream* a_pStream)
{
    const std::int32_t iCount = a_pList->m_iCount;
    const std::uint32_t uSize = GfxFrameListStreamGetSize(a_pList);
    if (!uSize || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkFrameList, uSize, GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, GfxFrameListGetStructSize(a_pList), GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, &iCount, sizeof(iCount)))
        return nullptr;
    // Each frame's place in the list, looked up for every parent (the first
    // place of a frame, as a search from the start finds it).
    std::unordered_map<const GfxFrame*, std::int32_t> oPlaces;
    oPlaces.reserve(std::size_t(iCount > 0 ? iCount : 0));
    for (std::int32_t i = 0; i < iCount; ++i)
        oPlaces.emplace(a_pList->m_ppFrames[i], i);
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        const GfxFrame* pFrame = a_pList->m_ppFrames[i];
        const GfxMatrix& m = pFrame->m_oModel;
        SGfxFrameRecord oRecord{{m.m_vRight.x, m.m_vRight.y, m.m_vRight.z, m.m_vUp.x, m.m_vUp.y, m.m_vUp.z, m.m_vAt.x,
                                 m.m_vAt.y, m.m_vAt.z, m.m_vPos.x, m.m_vPos.y, m.m_vPos.z},
                                -1,
                                m.m_uFlags};
        const auto* pParent = reinterpret_cast<const GfxFrame*>(pFrame->m_oObject.m_pParent);
        if (pParent)
            if (const auto it = oPlaces.find(pParent); it != oPlaces.end())
                oRecord.m_iParent = it->second;
        if (!GfxStreamWriteWords(a_pStream, &oRecord, sizeof(oRecord)))
            return nullptr;
    }
    for (std::int32_t i = 0; i < iCount; ++i)
        if (!GfxRegistryWriteChunk(&g_oGfxFrameRegistry, a_pStream, a_pList->m_ppFrames[i], &a_pList->m_ppFrames[i]->m_oLife))
            return nullptr;
    return a_pList;
}

GfxFrameList* GfxFrameListStreamRead(GfxStream* a_pStream, GfxFrameList* a_pList)
{
    std::uint32_t uLength = 0;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkStruct, &uLength, nullptr))
        return nullptr;
    std::int32_t iCount = 0;
    if (uLength < 4 || !GfxStreamReadExact(a_pStream, &iCount, sizeof(iCount)))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    // The records must fit the struct chunk, and the chunk what the stream holds.
    if (iCount < 0 || 4 + std::uint64_t(iCount) * GfxFrameRecordSize > uLength
        || GfxStreamBytesLeft(a_pStream) < uLength - 4u)
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    // The array grows with the frames read, so a count from a stream of
    // unknown length claims no memory it has not backed with records.
    GfxFrame** ppFrames = nullptr;
    std::int32_t iCapacity = 0;
    std::int32_t iMade = 0;
    const auto Fail = [&]() -> GfxFrameList* {
        GfxFrameListDiscard(ppFrames, iMade);
        return nullptr;
    };
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        SGfxFrameRecord oRecord;
        if (!GfxStreamReadExact(a_pStream, &oRecord, sizeof(oRecord)))
            return Fail();
        if (oRecord.m_iParent >= i)
        {
            GfxErrorSetCode(E_GFX_READ); // a parent must be an earlier record
            return Fail();
        }
        if (iMade == iCapacity)
        {
            const std::int32_t iGrown = iCapacity ? (iCapacity > iCount / 2 ? iCount : iCapacity * 2) : (iCount < 16 ? iCount : 16);
            auto** ppGrown = static_cast<GfxFrame**>(ppFrames ? GfxRealloc(ppFrames, sizeof(GfxFrame*) * std::size_t(iGrown), 0x103000E)
                                                              : GfxMalloc(sizeof(GfxFrame*) * std::size_t(iGrown), 0x3000E));
            if (!ppGrown)
                return Fail();
            ppFrames = ppGrown;
            iCapacity = iGrown;
        }
        GfxFrame* pFrame = GfxFrameCreate();
        if (!pFrame)
            return Fail();
        ppFrames[iMade++] = pFrame;
        const float* f = oRecord.m_afRows;
        GfxMatrix& rModel = pFrame->m_oModel;
        rModel.m_vRight = {f[0], f[1], f[2]};
        rModel.m_vUp = {f[3], f[4], f[5]};
        rModel.m_vAt = {f[6], f[7], f[8]};
        rModel.m_vPos = {f[9], f[10], f[11]};
        rModel.m_uFlags = GfxFrameRecordFlags(rModel);
        if (oRecord.m_iParent >= 0)
        {
            GfxFrame* pParent = ppFrames[oRecord.m_iParent];
            if (!(s_iGfxFrameListAutoUpdate ? GfxFrameAddChild(pParent, pFrame) : GfxFrameAddChildNoUpdate(pParent, pFrame)))
                return Fail();
        }
    }
    if (!GfxStreamSkip(a_pStream, uLength - 4 - std::uint32_t(iCount) * GfxFrameRecordSize))
        return Fail();
    // A read callback may destroy frames of the list, its own or others: the
    // read ends there and only the frames left are discarded.
    oCLifeGuardArray oFrames{std::uint32_t(iCount)};
    for (std::int32_t i = 0; i < iCount; ++i)
        oFrames.Guard(std::uint32_t(i), ppFrames[i]->m_oLife);
    const auto FailLeft = [&]() -> GfxFrameList* {
        std::int32_t iLeft = 0;
        for (std::int32_t i = 0; i < iMade; ++i)
            if (oFrames.IsAlive(std::uint32_t(i)))
                ppFrames[iLeft++] = ppFrames[i];
        iMade = iLeft;
        return Fail();
    };
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        GfxFrame* pFrame = ppFrames[i];
        if (!oFrames.IsAlive(std::uint32_t(i)) || !GfxRegistryReadChunk(&g_oGfxFrameRegistry, a_pStream, pFrame, &pFrame->m_oLife))
            return FailLeft();
        if (!pFrame->m_oObject.m_pParent && s_iGfxFrameListAutoUpdate)
            GfxFrameMarkDirty(pFrame);
    }
    for (std::int32_t i = 0; i < iCount; ++i)
        if (!oFrames.IsAlive(std::uint32_t(i)))
        {
            GfxErrorSetCode(E_GFX_READ);
            return FailLeft();
        }
    a_pList->m_ppFrames = ppFrames;
    a_pList->m_iCount = iCount;
    return a_pList;
}

void GfxFrameListSetAutoUpdate(int a_iOn)
{
    s_iGfxFrameListAutoUpdate = a_iOn;
}
