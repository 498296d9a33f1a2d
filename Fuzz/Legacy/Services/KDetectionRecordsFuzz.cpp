// The detection service's level record read from arbitrary bytes (the part
// before the first "\xFE\xFE\xFE\xFE"), its tracked references naming two
// scene nodes, none or an object that is no node; then frames that the rest
// of the bytes drive, 14 bytes each: an operation byte, an entry byte and a
// position. Operation bit 0 picks the node, bit 1 sets its previous position
// instead of moving it, bit 2 sends a switching message of the family in bits
// 3-6 for the entry, bit 7 stops and starts the service. Each frame the
// detectors raise into an event table of 16 events. A checkpoint writes one
// byte per detector and reads back the same switches.
#include "../Scene/KSceneFuzz.h"
#include "KServiceFuzz.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Services/Detection/CKSrvDetection.h"
#include "Legacy/Services/Event/CKSrvEvent.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
CKSrvDetection* s_pFuzzDetection = nullptr;
CKSrvEvent* s_pFuzzDetectionEvents = nullptr;
CNode* s_apFuzzDetectionNodes[2] = {};

class KDetectionFuzzStranger : public IKBaseClass
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 202; }
};
KDetectionFuzzStranger s_oFuzzDetectionStranger;

void DetectionFuzzSetUp()
{
    if (s_pFuzzDetection)
        return;
    oRestoreLegacyCore();
    static int s_iWindow = 0;
    (void)(GfxEngineInit(nullptr) && GfxEngineOpen(&s_iWindow) && GfxEngineStart());
    s_pFuzzDetectionEvents = dynamic_cast<CKSrvEvent*>(oGetLegacyFactory()->Create(1, CKSrvEvent::ClassId));
    s_pFuzzDetection = dynamic_cast<CKSrvDetection*>(oGetLegacyFactory()->Create(1, CKSrvDetection::ClassId));
    for (CNode*& rp : s_apFuzzDetectionNodes)
        rp = new CNode();
    if (!s_pFuzzDetectionEvents || !s_pFuzzDetection)
        std::abort();
    // 16 any-input events without listeners.
    std::vector<std::uint8_t> vEvents = {16, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
        vEvents.insert(vEvents.end(), {0, 0xFF});
    CFileInMem oRecord;
    CKFileMem oFile;
    if (!KServiceFuzzOpen(oRecord, oFile, vEvents.data(), vEvents.size())
        || s_pFuzzDetectionEvents->Load(&oFile, KSaveLevel) != 1)
        std::abort();
}

float DetectionFuzzFloat(const std::uint8_t* a_p)
{
    float f = 0.0f;
    std::memcpy(&f, a_p, sizeof(f));
    return f;
}

std::vector<std::uint8_t> DetectionFuzzSwitches(const CKSrvDetection& a_rService)
{
    std::vector<std::uint8_t> v;
    for (int iList = 0; iList < CKSrvDetection::ListCount; ++iList)
        for (int i = 0; i < a_rService.GetEntryCount(iList); ++i)
            v.push_back(a_rService.GetEntry(iList, i)->IsActive() ? 1 : 0);
    return v;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    DetectionFuzzSetUp();
    CKSrvDetection& rService = *s_pFuzzDetection;
    const std::vector<std::vector<std::uint8_t>> vParts = KSceneFuzzSplit(a_pData, a_uSize, 2);
    KServiceFuzzReferences oReader;
    oReader.m_vObjects = {{0x100, s_apFuzzDetectionNodes[0]},
                          {0x101, s_apFuzzDetectionNodes[1]},
                          {0x102, &s_oFuzzDetectionStranger}};
    {
        CFileInMem oRecord;
        CKFileMem oFile;
        if (!KServiceFuzzOpen(oRecord, oFile, vParts[0].data(), vParts[0].size()))
            return 0;
        oFile.SetReader(&oReader);
        if (rService.Load(&oFile, KSaveLevel) != 1)
        {
            // A failed load leaves nothing behind.
            if (rService.GetTrackedCount() != 0 || rService.GetPreviousCount() != 0)
                std::abort();
            return 0;
        }
    }
    for (int i = 0; i < rService.GetTrackedCount(); ++i)
        if (CSGLeaf* pNode = rService.GetTracked(i);
            pNode && pNode != s_apFuzzDetectionNodes[0] && pNode != s_apFuzzDetectionNodes[1])
            std::abort();
    rService.Start();
    const std::vector<std::uint8_t> vFrames = vParts.size() > 1 ? vParts[1] : std::vector<std::uint8_t>{};
    constexpr std::size_t FrameBytes = 14;
    for (std::size_t uAt = 0; uAt + FrameBytes <= vFrames.size(); uAt += FrameBytes)
    {
        const std::uint8_t* p = vFrames.data() + uAt;
        CNode* pNode = s_apFuzzDetectionNodes[p[0] & 1];
        const GfxVector3 vAt{DetectionFuzzFloat(p + 2), DetectionFuzzFloat(p + 6), DetectionFuzzFloat(p + 10)};
        if (p[0] & 2)
            rService.SetPreviousPosition(pNode, vAt);
        else
            pNode->GetFrame()->m_oWorld.m_vPos = vAt;
        if (p[0] & 4)
            rService.OnMessage((0x14 + ((p[0] >> 3) & 0xF)) << 8 | p[1], nullptr);
        if (p[0] & 0x80)
        {
            rService.Stop();
            rService.Start();
        }
        rService.Update(nullptr);
        s_pFuzzDetectionEvents->Update(nullptr);
    }
    const std::vector<std::uint8_t> vSwitches = DetectionFuzzSwitches(rService);
    std::size_t uSaved = 0;
    if (!KServiceFuzzSaveAndLoad(rService, KSaveCheckpoint, [&rService]() { rService.Stop(); }, &uSaved)
        || uSaved != vSwitches.size() || DetectionFuzzSwitches(rService) != vSwitches)
        std::abort();
    s_pFuzzDetectionEvents->Stop();
    return 0;
}
