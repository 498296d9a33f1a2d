#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Services/IKService.h"

#include <cstdint>

class CSGLeaf;

// A walker's avoidance record, embedded in the walker that owns it; the
// service keeps only its address. The first three words belong to the
// walker. The node's frame gives the walker's world position; a node
// (CNode) whose visibility stamp is not the current legacy frame takes no
// part in the frame's pushes.
struct CSAvoidanceAgent
{
    std::uint32_t m_auOwnerWords[3] = {};
    float m_fRadius = 0.0f;
    CSGLeaf* m_pNode = nullptr;
    GfxVector3 m_vPush = {0.0f, 0.0f, 0.0f};
    std::int32_t m_iNeighbours = 0;
};

// The avoidance service (1, 9; class word 577; priority 170): up to 200
// registered walkers, each given every legacy frame the sum of the unit
// vectors away from every other walker nearer than twice their combined
// radii, weighted 1 while they overlap within the combined radii and
// falling linearly to 0 at twice them, and the count of such neighbours.
// The walkers steer with it; the service moves nothing. It publishes itself
// in the registry's avoidance entry on Init.
class CKSrvAvoidance : public IKService
{
public:
    static constexpr int ClassId = 9;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(1, ClassId);
    static constexpr int MaxAgents = 200;

    CKSrvAvoidance();
    ~CKSrvAvoidance() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKService::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return ClassId; }
    // Kind 0: registers with the saving manager. 1.
    int DeclareSave(int a_iKind) override;
    // Kind 0: the stored float. 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the stored float, and the list emptied. 1; 0 when the file
    // ends inside the float.
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Start() override {}
    void Restart() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;
    // Stores the service in the registry. 1.
    int Init() override;
    void Shutdown() override {}
    void ReleaseLevel() override {}

    // Appends the record with a zero push and no neighbours; nothing when
    // the list is full (or for null).
    void Register(CSAvoidanceAgent* a_pAgent);
    // Removes the record (by address); the last one takes its place. Nothing
    // when it is not listed.
    void Unregister(const CSAvoidanceAgent* a_pAgent);

    int GetAgentCount() const { return m_iAgentCount; }
    CSAvoidanceAgent* GetAgent(int a_iIndex) const
    {
        return a_iIndex >= 0 && a_iIndex < m_iAgentCount ? m_apAgents[a_iIndex] : nullptr;
    }
    float GetStoredValue() const { return m_fStored; }

private:
    float m_fStored = 0.0f;
    CSAvoidanceAgent* m_apAgents[MaxAgents] = {};
    std::int32_t m_iAgentCount = 0;
};
