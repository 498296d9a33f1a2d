#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>

class IKService;

// The legacy service manager (0, 1; class word 64): creates one instance of
// every registered service class (category 1) at Init, takes the order in
// which services run from the level file (its record there names them) and
// passes the life cycle on along that run list. Services the level does not
// name exist but never run. Main thread only.
//
// A service called along the run list may load a new run list (the walk
// ends there: the new list runs from the next call), shut the services down
// or destroy the manager (the walk ends and touches nothing of it).
class CKServiceManager : public IKModule
{
public:
    static constexpr int Category = 0;
    static constexpr int ClassId = 1;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    ~CKServiceManager() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKModule::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    // Kind 4: every service of the run list. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    // Kind 0: a 32-bit count and that many service references, the new run
    // list in that order. References that name no service, and a service
    // named a second time, are left out. 1.
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    // Only while the time runs.
    void Update(IKTime* a_pTime) override;
    // Creates and initialises the services of identifiers 1 to the
    // factory's highest, in that order. 1.
    int Init(void* a_pStartParams) override;
    // Shuts every service down and destroys it; the run list is empty.
    void Shutdown() override;
    void BeginFrame(IKTime*) override {}
    void EndFrame(IKTime*) override {}

    // The first service of that identifier, or null.
    IKService* FindService(int a_iClassId) const;
    // Each service's level release, in identifier order.
    void ReleaseLevelServices();

    IKService* GetRunList() const { return m_pRunList; }
    int GetServiceCount() const { return m_iServiceCount; }

private:
    // False when a call replaced the run list (Load, Shutdown) or destroyed
    // the manager: the caller then touches nothing of either.
    template <class TCall> [[nodiscard]] bool ForRunList(TCall a_fnCall);

    IKService* m_pRunList = nullptr;
    int m_iHighestId = 0;
    IKService** m_ppServices = nullptr;
    int m_iServiceCount = 0;
    // The run list's life ends when Load relinks it and at Shutdown; the
    // manager's with it.
    oCLifeAnchor m_oRunList;
    oCLifeAnchor m_oLife;
};
