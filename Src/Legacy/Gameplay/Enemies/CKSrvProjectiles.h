#pragma once

#include "Legacy/Services/IKService.h"

#include <cstdint>
#include <vector>

class IKProjectileType;

// The projectile service (1, 13; class words 833, 1022, 1, 12; priority
// 200): once a frame it moves, collides, places and retires the live
// projectiles of every projectile kind of the level, kind by kind in the
// record's order; a projectile that finishes is removed and the one moved
// into its place is run under the same index in the same frame. Stopping
// the service ends every live projectile. It stands in the registry while
// it lives.
//
// Level record (kind 0): the kind count (1 byte) and one reference per
// kind; a reference that names anything but a projectile kind fails the
// load (none is allowed and skipped). Save writes nothing.
class CKSrvProjectiles : public IKService
{
public:
    static constexpr int ClassId = 13;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(1, ClassId);

    CKSrvProjectiles();
    ~CKSrvProjectiles() override;
    CKSrvProjectiles(const CKSrvProjectiles&) = delete;
    CKSrvProjectiles& operator=(const CKSrvProjectiles&) = delete;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKService::IsKindOf(a_uClassWord);
    }
    // The kinds forgotten (their projectiles stay as they are).
    void Clear() override;
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return ClassId; }
    int OnMessage(int, void*) override { return 0; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Start() override {}
    // Every live projectile of every kind removed.
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    // The frame step with the time's delta (nothing without a time).
    void Update(IKTime* a_pTime) override;
    // The frame step by a delta in seconds.
    void Step(float a_fDt);
    int Init() override { return 1; }
    void Shutdown() override {}
    // The live projectiles end and the kinds are forgotten.
    void ReleaseLevel() override;

    // The kinds the service runs (the record's, or set by hand).
    void SetKinds(const std::vector<IKProjectileType*>& a_rKinds);
    std::uint8_t GetKindCount() const { return std::uint8_t(m_vpKinds.size()); }
    IKProjectileType* GetKind(std::uint8_t a_uIndex) const
    {
        return a_uIndex < m_vpKinds.size() ? m_vpKinds[a_uIndex] : nullptr;
    }

private:
    std::vector<IKProjectileType*> m_vpKinds;
};

static_assert(CKSrvProjectiles::ClassWord == 833u);
