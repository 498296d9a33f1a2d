#pragma once

#include "Legacy/Scene/Shadows/CKShadowSpot.h"
#include "Legacy/Services/IKService.h"

#include <cstdint>
#include <memory>
#include <vector>

class CParticleGeometry;

// The shadow service (1, 12; class word 769; priority 0): a fixed pool of N
// shadow spots handed to the objects that ask for a blob shadow (their node,
// their shadow component and a request record they keep up to date). A
// request beyond the pool waits; every frame the service lets preferred
// requests (component priority list 0) displace displaceable ones (list 1)
// when no spot is free, hands free spots to waiting requests whose node is
// seen and near enough (list 0 first), and draws every bound spot as one
// particle (matrix, texture rectangle, colour) of the shadow particle
// geometry; the shadow node is hidden while no shadow is drawn. At most M
// requests are known at a time (bound or waiting); a request beyond that, a
// request already known (unless forced) and a waiting request without a free
// waiting record are dropped.
//
// Distances are measured to the camera service's last output: the eye for
// the spots' drawing, the target for handing spots out. "Seen" is the node's
// visibility stamp being the current legacy frame.
//
// Level record (kind 0): N and M (32 bits each), the shadow node, the shadow
// geometry (references), the shadow texture (through the file's texture
// reader), the shape count K (8 bits) and K shapes (two texture-coordinate
// pairs each), two bytes and the camera bias (float). The pool is made when
// the level is prepared: more spots than the shadow geometry holds particles,
// or more requests than a level holds objects, fail the load.
class CKSrvShadow : public IKService, public IKShadowHost
{
public:
    static constexpr int ClassId = 12;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(1, ClassId);

    // A slot: its spot (slot i owns spot i) and the request bound to it.
    struct KSSlot
    {
        KSSlot* m_pNext = nullptr;
        CKShadowSpot* m_pSpot = nullptr;
        CKShadowCpnt* m_pComponent = nullptr;
        CNode* m_pNode = nullptr;
        KSShadowRequest* m_pRequest = nullptr;
    };
    // A request waiting for a spot.
    struct KSWaiting
    {
        KSWaiting* m_pNext = nullptr;
        CKShadowCpnt* m_pComponent = nullptr;
        CNode* m_pNode = nullptr;
        KSShadowRequest* m_pRequest = nullptr;
    };

    CKSrvShadow();
    ~CKSrvShadow() override;
    CKSrvShadow(const CKSrvShadow&) = delete;
    CKSrvShadow& operator=(const CKSrvShadow&) = delete;

    // The one service while it lives (null otherwise).
    static CKSrvShadow* GetInstance();

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKService::IsKindOf(a_uClassWord);
    }
    // Every spot's entity goes, the pool and the shape table are freed, the
    // texture's count lowered (the texture destroyed at 0).
    void Clear() override;
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Makes the pool (see the class comment) and sets the texture's filter.
    int Prepare(int a_iKind) override;

    // The shadow node's frame becomes the identity: the particles carry world
    // positions.
    void Start() override;
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;
    // Fills the registry's shadow field while the service lives.
    int Init() override;
    void Shutdown() override;
    void ReleaseLevel() override {}

    // Gameplay calls these with force 0 and no slot.
    void AddShadow(CKShadowCpnt* a_pComponent, CNode* a_pNode, KSShadowRequest* a_pRequest, int a_iForce = 0,
                   KSSlot* a_pSlot = nullptr);
    // Ends the node's request in the component's priority list, bound or
    // waiting; a freed spot goes to the head of waiting list 0 or 1 when it
    // is eligible.
    void RemoveShadow(CNode* a_pNode, CKShadowCpnt* a_pComponent);
    // Moves the node's bound request back to waiting (it stays registered)
    // and frees its spot.
    void SuspendShadow(CNode* a_pNode, CKShadowCpnt* a_pComponent);

    int GetShapeCount() const override { return int(m_vShapes.size()); }
    const KSShadowShape* GetShape(int a_iShape) const;
    void SetBoundColour(const CKShadowCpnt* a_pComponent, std::uint32_t a_uColour) override;

    std::uint32_t GetSpotCount() const { return m_uSpotCount; }
    std::uint32_t GetRequestCapacity() const { return m_uRequestCapacity; }
    CNode* GetShadowNode() const { return m_pShadowNode; }
    CParticleGeometry* GetShadowGeometry() const { return m_pGeometry; }
    GfxTexture* GetShadowTexture() const { return m_pTexture; }
    float GetCameraBias() const { return m_oPool.m_fCameraBias; }
    CKShadowSpot* GetSpot(std::uint32_t a_uIndex) const
    {
        return a_uIndex < m_uPoolSize ? &m_pSpots[a_uIndex] : nullptr;
    }
    // The lists (for the tests and the debug views).
    const KSSlot* GetActive(int a_iList) const { return a_iList == 0 || a_iList == 1 ? m_apActive[a_iList] : nullptr; }
    const KSWaiting* GetWaiting(int a_iList) const
    {
        return a_iList == 0 || a_iList == 1 ? m_apWaiting[a_iList] : nullptr;
    }
    bool HasFreeSlot() const { return m_pFreeSlots != nullptr; }
    int GetDrawnCount() const { return m_iDrawn; }

private:
    // Eligibility of a request (node, component) by its node's distance to
    // the camera's target.
    enum class EKEligible
    {
        Promote,  // (seen or always) and nearer than the maximum distance
        TakeOver, // seen and (nearer than the maximum distance or always)
        Displace, // seen and nearer than the maximum distance
    };
    bool IsEligible(const CNode* a_pNode, const CKShadowCpnt* a_pComponent, EKEligible a_eTest) const;
    void FreePool();
    KSWaiting* PopFreeWaiting();
    void PushFreeWaiting(KSWaiting* a_pRecord);
    // Pops the head of waiting list i for a freed spot when eligible.
    bool HandOver(int a_iList, KSSlot* a_pSlot);

    std::uint32_t m_uSpotCount = 0;
    std::uint32_t m_uRequestCapacity = 0;
    CNode* m_pShadowNode = nullptr;
    CParticleGeometry* m_pGeometry = nullptr;
    GfxTexture* m_pTexture = nullptr;
    std::vector<KSShadowShape> m_vShapes;
    std::uint8_t m_auBytes[2] = {};
    std::uint8_t m_uPrepared = 0;
    KSShadowPool m_oPool;

    std::uint32_t m_uPoolSize = 0;
    std::unique_ptr<CKShadowSpot[]> m_pSpots;
    std::vector<KSSlot> m_vSlots;
    std::vector<KSWaiting> m_vWaiting;
    KSSlot* m_pFreeSlots = nullptr;
    KSSlot* m_apActive[2] = {};
    KSWaiting* m_pFreeWaiting = nullptr;
    KSWaiting* m_apWaiting[2] = {};
    // Requests bound or waiting.
    std::uint32_t m_uKnown = 0;
    int m_iDrawn = 0;
};
