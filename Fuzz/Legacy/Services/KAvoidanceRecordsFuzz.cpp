// The avoidance service's level record read from arbitrary bytes, then a
// frame over walkers the rest of the bytes place: per walker a radius, a
// position and a byte whose bit 0 makes its node stale and bit 1 unregisters
// an earlier walker. The list never passes 200 records and no walker counts
// more neighbours than there are other listed walkers.
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Services/Avoidance/CKSrvAvoidance.h"
#include "KServiceFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
// Drives one avoidance service and a pool of nodes that are built once and kept for the whole
// process. The first four bytes go through Load, which must leave no agents; every further 17
// bytes fill one static agent and register it, and a single Update then runs over them all. A
// broken expectation ends in abort, which the fuzzer sees as a crash. The list is emptied before a
// full run returns, because the agents' storage is used again by the next input.
constexpr int AvoidanceFuzzWalkers = 210;
constexpr int AvoidanceFuzzNodes = 16;
CKSrvAvoidance* s_pFuzzAvoidance = nullptr;
CNode* s_apFuzzNodes[AvoidanceFuzzNodes] = {};
CSAvoidanceAgent s_aFuzzAgents[AvoidanceFuzzWalkers];

void AvoidanceFuzzSetUp()
{
    if (s_pFuzzAvoidance)
        return;
    oRestoreLegacyCore();
    static int s_iWindow = 0;
    (void)(GfxEngineInit(nullptr) && GfxEngineOpen(&s_iWindow) && GfxEngineStart());
    s_pFuzzAvoidance = dynamic_cast<CKSrvAvoidance*>(oGetLegacyFactory()->Create(1, CKSrvAvoidance::ClassId));
    for (CNode*& rp : s_apFuzzNodes)
        rp = new CNode();
    // Stale nodes are stamped 0, so the counter has to differ from 0 for a fresh stamp to stand
    // apart.
    KSceneFrameCounter() = 1;
}

float AvoidanceFuzzFloat(const std::uint8_t* a_p)
{
    float f = 0.0f;
    // Copied bytewise because the source may be unaligned; NaN and infinities pass through
    // unchanged.
    std::memcpy(&f, a_p, sizeof(f));
    return f;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    AvoidanceFuzzSetUp();
    if (!s_pFuzzAvoidance)
        std::abort();
    CKSrvAvoidance& rService = *s_pFuzzAvoidance;
    {
        CFileInMem oRecord;
        CKFileMem oFile;
        if (!KServiceFuzzOpen(oRecord, oFile, a_pData, a_uSize < 4 ? a_uSize : 4))
            return 0;
        const int iLoaded = rService.Load(&oFile, KSaveLevel);
        oFile.Close();
        // Load must report 1 exactly when all four bytes were there, and list no agent either way.
        if (rService.GetAgentCount() != 0 || iLoaded != (a_uSize >= 4 ? 1 : 0))
            std::abort();
    }
    if (a_uSize < 4)
        return 0;
    constexpr std::size_t WalkerBytes = 17;
    // A trailing partial walker is dropped: 40 bytes give (40 - 4) / 17 = 2 walkers.
    const std::size_t uWalkers = (a_uSize - 4) / WalkerBytes;
    for (std::size_t i = 0; i < uWalkers && i < std::size_t(AvoidanceFuzzWalkers); ++i)
    {
        const std::uint8_t* p = a_pData + 4 + i * WalkerBytes;
        CSAvoidanceAgent& rAgent = s_aFuzzAgents[i];
        rAgent = CSAvoidanceAgent{};
        // Walkers 0 and 16 share node 0, so the later one's position and stamp win for both.
        CNode* pNode = s_apFuzzNodes[i % AvoidanceFuzzNodes];
        rAgent.m_pNode = pNode;
        rAgent.m_fRadius = AvoidanceFuzzFloat(p);
        pNode->GetFrame()->m_oWorld.m_vPos = {AvoidanceFuzzFloat(p + 4), AvoidanceFuzzFloat(p + 8), AvoidanceFuzzFloat(p + 12)};
        pNode->m_uStamp = (p[16] & 1) ? 0 : KSceneFrameCounter();
        rService.Register(&rAgent);
        // Requiring i > 0 avoids a modulo by zero; byte 7 at i = 5 picks walker 2, which may
        // already be unregistered.
        if ((p[16] & 2) && i > 0)
            rService.Unregister(&s_aFuzzAgents[p[16] % i]);
    }
    rService.Update(nullptr);
    const int iCount = rService.GetAgentCount();
    if (iCount > CKSrvAvoidance::MaxAgents)
        std::abort();
    for (int i = 0; i < iCount; ++i)
        if (rService.GetAgent(i)->m_iNeighbours > iCount - 1 || rService.GetAgent(i)->m_iNeighbours < 0)
            std::abort();
    // Going down from the end keeps the indices still to visit in range while the list shrinks.
    for (int i = iCount - 1; i >= 0; --i)
        rService.Unregister(rService.GetAgent(i));
    return 0;
}
