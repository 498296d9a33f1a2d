/*
 * Holds the level's effect objects in one array, with pools that are runs of indices into it. Load
 * builds both, and the frame and pause calls then walk the array and forward to instances whose
 * playing bit is set. AcquireFx searches one pool through GetPool and leaves starting the effect
 * to its caller. Slots can be null, so each walk tests the pointer first.
 */
#include "Legacy/Services/Effect/CKSrvFx.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Scene/Effects/IKNodeFx.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKSrvFx> s_oServiceFxRegistration(1, 14);
} // namespace

void CKSrvFx::Clear()
{
    // Swapping with an empty temporary also frees the storage. The effect objects themselves are
    // not deleted here.
    std::vector<CSFxPool>().swap(m_vPools);
    std::vector<IKFx*>().swap(m_vInstances);
}

int CKSrvFx::DeclareSave(int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KRegisterForSave(this);
    for (IKFx* pFx : m_vInstances)
        if (pFx)
            pFx->DeclareSave(KSaveLevel);
    return 1;
}

int CKSrvFx::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    Clear();
    std::uint8_t uPools = 0;
    // Six bytes per pool (4 + 1 + 1) must remain, so 3 pools need 18; this is tested before
    // anything is allocated.
    if (!KReadValue(a_pFile, uPools) || !KRecordHolds(a_pFile, std::int64_t(uPools) * 6))
        return 0;
    // Everything is read into locals and moved into the members at the end, so a failed load
    // leaves the service empty, not half filled.
    std::vector<CSFxPool> vPools(uPools);
    for (CSFxPool& rPool : vPools)
        if (!KReadValue(a_pFile, rPool.m_uClassWord) || !KReadValue(a_pFile, rPool.m_uCount)
            || !KReadValue(a_pFile, rPool.m_uFirst))
            return 0;
    std::uint8_t uInstances = 0;
    if (!KReadValue(a_pFile, uInstances) || !KRecordHolds(a_pFile, std::int64_t(uInstances) * 4))
        return 0;
    std::vector<IKFx*> vInstances(uInstances, nullptr);
    for (IKFx*& rpFx : vInstances)
    {
        IKBaseClass* pObject = nullptr;
        if (a_pFile->ReadInt(&pObject) != 4)
            return 0;
        // Without a reader the reference is not used as a pointer and the slot stays null.
        if (!a_pFile->GetReader())
            continue;
        rpFx = dynamic_cast<IKFx*>(pObject);
        // A word that names something else would be driven as an effect.
        if (pObject && !rpFx)
            return 0;
    }
    // A pool with first 3 and count 2 needs at least 5 instances. GetPool relies on this test when
    // it offsets into the array.
    for (const CSFxPool& rPool : vPools)
        if (std::uint32_t(rPool.m_uFirst) + rPool.m_uCount > vInstances.size())
            return 0;
    m_vPools = std::move(vPools);
    m_vInstances = std::move(vInstances);
    return 1;
}

int CKSrvFx::Prepare(int a_iKind)
{
    if (a_iKind == 0)
        for (IKFx* pFx : m_vInstances)
            if (pFx)
            {
                pFx->SetPlaying(false);
                pFx->SetIdle(true);
            }
    return 1;
}

void CKSrvFx::Stop()
{
    for (IKFx* pFx : m_vInstances)
    {
        if (!pFx)
            continue;
        // The playing bit is already clear when the effect's own Stop runs, while the idle bit is
        // set only afterwards. A second call finds the instance idle and skips its Stop.
        pFx->SetPlaying(false);
        if (!pFx->IsIdle())
            pFx->Stop();
        pFx->SetIdle(true);
    }
}

void CKSrvFx::Pause()
{
    for (IKFx* pFx : m_vInstances)
        if (pFx && pFx->IsPlaying())
            pFx->Pause();
}

void CKSrvFx::Resume()
{
    for (IKFx* pFx : m_vInstances)
        if (pFx && pFx->IsPlaying())
            pFx->Resume();
}

void CKSrvFx::Update(IKTime* a_pTime)
{
    // An update may stop its own effect, never add one: the array is fixed.
    for (IKFx* pFx : m_vInstances)
        if (pFx && pFx->IsPlaying())
            pFx->Update(a_pTime);
}

// The first pool with the class word wins. The pointer goes into the instance array, so Clear or a
// new level load makes it stale.
IKFx* const* CKSrvFx::GetPool(std::uint32_t a_uClassWord, int* a_piCount) const
{
    for (const CSFxPool& rPool : m_vPools)
        if (rPool.m_uClassWord == a_uClassWord)
        {
            if (a_piCount)
                *a_piCount = rPool.m_uCount;
            return rPool.m_uCount ? m_vInstances.data() + rPool.m_uFirst : nullptr;
        }
    if (a_piCount)
        *a_piCount = 0;
    return nullptr;
}

IKFx* CKSrvFx::AcquireFx(std::uint32_t a_uClassWord, void* a_pParams)
{
    int iCount = 0;
    IKFx* const* ppPool = GetPool(a_uClassWord, &iCount);
    for (int i = 0; i < iCount; ++i)
        if (IKFx* pFx = ppPool[i]; pFx && !pFx->IsPlaying())
        {
            pFx->SetParams(a_pParams);
            return pFx;
        }
    return nullptr;
}

IKFx* const* CKSrvFx::GetInstances(int* a_piCount) const
{
    if (a_piCount)
        *a_piCount = int(m_vInstances.size());
    return m_vInstances.empty() ? nullptr : m_vInstances.data();
}
