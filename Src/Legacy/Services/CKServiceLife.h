#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Services/IKService.h"

#include <cstdint>

class CKBundle;
class IKLife;

// The life service (1, 1; class word 65; priority 120): it keeps the bundles
// of lives in decreasing priority (a bundle goes before the first one of a
// lower or equal priority, so among equals the newest comes first) and
// every legacy frame updates them all, whatever its own state. Its state
// (0 running, 1 paused, 2 stopped) only decides how a group life attached
// later starts. It publishes itself in the registry while it lives.
//
// Walks over the bundles go in list order and reach a bundle inserted
// during the walk behind the one being called in that same walk (one
// inserted ahead of it waits for the next): that is the engine's frame
// order, which the kernel's re-entrant list (every entry added during a walk
// waits) does not give, so the walks keep their own cursors, which every
// removal moves on: a bundle removed or destroyed by the bundle being
// updated (itself or any other) is not touched again by that walk; a bundle
// destroyed while it is being called is released at once and freed when the
// call returns. A walk whose call destroyed the service ends there (the
// bundle being called, if it was destroyed too, is still freed).
class CKServiceLife : public IKService
{
public:
    static constexpr int ClassId = 1;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(1, ClassId);
    static constexpr int Running = 0;
    static constexpr int Paused = 1;
    static constexpr int Stopped = 2;

    CKServiceLife();
    ~CKServiceLife() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKService::IsKindOf(a_uClassWord);
    }
    // Forgets the bundles (they belong to their groups).
    void Clear() override { m_pFirstBundle = nullptr; }
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return ClassId; }
    // Kind 4 reaches every bundle. 1.
    int DeclareSave(int a_iKind) override;
    // The first bundle (a reference), every kind alike. 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // 0 when the bundle list loops.
    int Prepare(int a_iKind) override;
    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Update(IKTime* a_pTime) override;
    // Stopped. 1.
    int Init() override;
    void Shutdown() override {}
    void ReleaseLevel() override;

    // A new bundle (factory 12, 3) of that priority, in the list; null when
    // none can be made.
    CKBundle* CreateBundle(std::uint8_t a_uPriority);
    // Inserts a bundle by its priority.
    void InsertBundle(CKBundle* a_pBundle);
    // Stores the group life; started unless the service is stopped, then
    // paused when the service is.
    void SetGroupLife(CKBundle* a_pBundle, IKLife* a_pLife);
    CKBundle* FindBundle(const IKLife* a_pLife) const;
    // Unlinks the bundle (nothing for null or a bundle not in the list).
    void RemoveBundle(CKBundle* a_pBundle);
    // Unlinks, releases and destroys the bundle through the factory.
    void DestroyBundle(CKBundle* a_pBundle);

    CKBundle* GetFirstBundle() const { return m_pFirstBundle; }
    int GetState() const { return m_iState; }

private:
    // One walk in progress: the bundle being called, the one it goes to
    // next, and whether the one being called was destroyed meanwhile (its
    // memory is freed once the call returns).
    struct SWalk
    {
        CKBundle* m_pCurrent;
        CKBundle* m_pNext;
        bool m_bDestroyCurrent;
        SWalk* m_pOuter;
    };
    // False when a call destroyed the service: the caller touches nothing
    // of it then.
    template<class TCall>
    [[nodiscard]] bool ForBundles(TCall a_fnCall);
    void Trace(const char* a_pOperation) const;

    CKBundle* m_pFirstBundle = nullptr;
    int m_iState = Running;
    SWalk* m_pWalks = nullptr;
    oCLifeAnchor m_oLife;
};
