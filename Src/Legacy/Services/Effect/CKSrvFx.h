#pragma once

#include "Legacy/Services/IKService.h"

#include <cstdint>
#include <vector>

class IKFx;

// One pool of the effect service: the class word of its effect class and the
// run [first, first + count) of the service's instances.
struct CSFxPool
{
    std::uint32_t m_uClassWord = 0;
    std::uint8_t m_uCount = 0;
    std::uint8_t m_uFirst = 0;
};

// The effect service (1, 14; class word 897): the effect objects that the
// level places, pooled by class. An owner acquires a free instance of a
// class (one whose playing bit is clear), which gets the owner's parameter
// record, and starts it at once; the service updates, pauses, resumes and
// stops the instances that play. Pools never grow: at most 255 instances in
// at most 255 pools, all from the level file.
//
// Level record (kind 0): pool count (1 byte); per pool the class word (4),
// the instance count (1) and the first index (1); the instance count (1);
// the instances (object references). A pool whose run leaves the instance
// array, or an instance that is not an effect object, fails the load.
class CKSrvFx : public IKService
{
public:
    static constexpr int ClassId = 14;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(1, ClassId);

    CKSrvFx() { m_uPriority = 100; }

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKService::IsKindOf(a_uClassWord);
    }
    // Forgets the pools and instances.
    void Clear() override;
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return ClassId; }
    // Kind 0: registers with the saving manager and passes kind 0 on to every
    // instance. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Phase 0: every instance idle. 1.
    int Prepare(int a_iKind) override;

    void Start() override {}
    // Every instance that was not idle is stopped; all end idle.
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Update(IKTime* a_pTime) override;
    int Init() override { return 1; }
    void Shutdown() override {}
    void ReleaseLevel() override {}

    // The first instance pointer of the class's pool and its count (null
    // when the class has no pool or an empty one).
    IKFx* const* GetPool(std::uint32_t a_uClassWord, int* a_piCount) const;
    // The first instance of the class's pool that is not playing, given the
    // owner's parameter record; null when all play or there is no pool.
    // The caller starts it at once (else the next call answers it again).
    IKFx* AcquireFx(std::uint32_t a_uClassWord, void* a_pParams);
    IKFx* const* GetInstances(int* a_piCount) const;

private:
    std::vector<CSFxPool> m_vPools;
    std::vector<IKFx*> m_vInstances;
};
