// The shadow service's level record and two shadow components' records read
// from arbitrary bytes, then a script of requests and frames over eight
// nodes: {u16 service record length, the record, 2 x 40 component bytes,
// then 3-byte steps}. A step's first byte picks add, remove, suspend, a
// frame (the second byte says which nodes are seen, the third their height
// in tenths), a colour or a shape of a component. The shadow node's particle
// geometry holds four particles. No list ever holds more than the pool or the
// capacity allows, no frame draws more particles than the geometry holds,
// and the particle count is the drawn count.
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CParticleGeometry.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Legacy/Services/Shadow/CKSrvShadow.h"
#include "KServiceFuzz.h"
#include "Tools/LegacyRecords/oLegacyShadowRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr int ShadowFuzzNodes = 8;
// Half the number of nodes, so that a script can ask for more shadows than the geometry has
// particles.
constexpr std::int32_t ShadowFuzzParticles = 4;
// Both words pack their pair as second * 64 + first: 3 * 64 + 11 is 0xCB and 1 * 64 + 10 is 0x4A.
constexpr std::uint32_t ShadowFuzzNodeRef = 0x000000CBu;     // (11, 3)
constexpr std::uint32_t ShadowFuzzGeometryRef = 0x0000004Au; // (10, 1)

// The references of the fuzzed record, and the texture "Blob" by name.
class KShadowFuzzReferences : public KServiceFuzzReferences
{
public:
    // Reads a 16-bit length and then the name, and answers the bytes taken. Length 0 or 0xFFFF
    // means no name and takes 2 bytes. The resource is nulled first, so every early return leaves
    // none.
    int ReadNamedRef(IKFile* a_pFile, void** a_ppResource) override
    {
        *a_ppResource = nullptr;
        std::uint16_t uLength = 0;
        if (a_pFile->Read(&uLength, 2) != 2)
            return 0;
        if (uLength == 0 || uLength == 0xFFFF)
            return 2;
        char aName[8] = {};
        // At most seven characters are kept, so the zeroed eighth byte ends the string. A name of
        // ten reads seven, skips three and answers 12.
        const int iTake = uLength < 7 ? uLength : 7;
        if (a_pFile->Read(aName, iTake) != iTake)
            return 2;
        if (uLength > iTake && a_pFile->Seek(uLength - iTake, 1) != 0)
            return 2;
        if (std::strcmp(aName, "Blob") == 0)
            *a_ppResource = m_pTexture;
        return 2 + uLength;
    }
    GfxTexture* m_pTexture = nullptr;
};

// Built once on the heap and kept for the whole process. The service is handed pointers to these
// nodes, requests and components, so the world must not move.
struct KShadowFuzzWorld
{
    CKSrvShadow* m_pService = nullptr;
    CNode* m_pShadowNode = nullptr;
    CParticleGeometry* m_pGeometry = nullptr;
    CNode* m_apNodes[ShadowFuzzNodes] = {};
    KSShadowRequest m_aRequests[ShadowFuzzNodes];
    CKShadowCpnt m_aCpnts[2];
    KShadowFuzzReferences m_oReferences;
};
KShadowFuzzWorld* s_pShadowFuzz = nullptr;

// Reads one object from a copy of the bytes with the level kind. False covers both a memory file
// that cannot be made and a refused record; the caller decides whether that is fatal.
bool ShadowFuzzLoad(IKSerializable& a_rObject, const std::uint8_t* a_pData, std::size_t a_uSize,
                    IKLoadingInterfaces* a_pReader)
{
    CFileInMem oRecord;
    CKFileMem oFile;
    if (!KServiceFuzzOpen(oRecord, oFile, a_pData, a_uSize))
        return false;
    oFile.SetReader(a_pReader);
    const bool bLoaded = a_rObject.Load(&oFile, KSaveLevel) == 1;
    oFile.Close();
    return bLoaded;
}

// Runs its work on the first input only. A failure here aborts, since no input could be tested
// without the engine, the service and the geometry. The world pointer is set last, once everything
// is in place.
void ShadowFuzzSetUp()
{
    if (s_pShadowFuzz)
        return;
    oRestoreLegacyCore();
    static int s_iWindow = 0;
    if (!(GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxParticleTankAttach() && GfxEngineOpen(&s_iWindow)
          && GfxEngineStart()))
        std::abort();
    KShadowFuzzWorld* pWorld = new KShadowFuzzWorld();
    pWorld->m_pService = dynamic_cast<CKSrvShadow*>(oGetLegacyFactory()->Create(1, CKSrvShadow::ClassId));
    pWorld->m_pGeometry = dynamic_cast<CParticleGeometry*>(oGetLegacyFactory()->Create(10, CParticleGeometry::ClassId));
    if (!pWorld->m_pService || !pWorld->m_pGeometry)
        std::abort();
    pWorld->m_pService->Init();
    const std::vector<std::uint8_t> vGeometry = oLegacyShadowGeometryData(ShadowFuzzParticles);
    // The capacity is checked here because the frame check later compares the drawn count with
    // this same constant.
    if (!ShadowFuzzLoad(*pWorld->m_pGeometry, vGeometry.data(), vGeometry.size(), nullptr)
        || pWorld->m_pGeometry->GetCapacity() != ShadowFuzzParticles)
        std::abort();
    pWorld->m_pShadowNode = new CNode();
    pWorld->m_pShadowNode->m_pGeometries = pWorld->m_pGeometry;
    for (int i = 0; i < ShadowFuzzNodes; ++i)
    {
        pWorld->m_apNodes[i] = new CNode();
        SetNodeMatrixPosition(pWorld->m_apNodes[i], {float(i) * 6.0f, 0.0f, 5.0f});
        GfxFrameGetWorldMatrix(pWorld->m_apNodes[i]->GetFrame());
    }
    GfxTexture* pTexture = GfxTextureCreate(nullptr);
    if (!pTexture)
        std::abort();
    GfxTextureSetName(pTexture, "Blob");
    pWorld->m_oReferences.m_pTexture = pTexture;
    pWorld->m_oReferences.m_vObjects = {{ShadowFuzzNodeRef, pWorld->m_pShadowNode},
                                        {ShadowFuzzGeometryRef, pWorld->m_pGeometry}};
    KSceneFrameCounter() = 1;
    s_pShadowFuzz = pWorld;
}

// Counts a list but stops at one past the limit, so a list linked into a ring still ends and shows
// up as too long. With limit 4 the highest answer is 5.
template<class T>
std::int64_t ShadowFuzzCount(const T* a_pHead, std::int64_t a_iLimit)
{
    std::int64_t i = 0;
    for (; a_pHead && i <= a_iLimit; a_pHead = a_pHead->m_pNext)
        ++i;
    return i;
}
} // namespace

// Loads and prepares the service, resets what the last input left, then plays the steps and checks
// the list sizes after each one. The service outlives the input, so the ways out after loading
// clear it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    ShadowFuzzSetUp();
    KShadowFuzzWorld& rWorld = *s_pShadowFuzz;
    CKSrvShadow& rService = *rWorld.m_pService;
    if (a_uSize < 2)
        return 0;
    std::uint16_t uLength = 0;
    std::memcpy(&uLength, a_pData, 2);
    std::size_t uAt = 2;
    // A length beyond the input is cut to what is left: 100 declared with 50 bytes remaining takes
    // 50, and no component or step bytes follow.
    const std::size_t uRecord = uLength < a_uSize - uAt ? uLength : a_uSize - uAt;
    if (!ShadowFuzzLoad(rService, a_pData + uAt, uRecord, &rWorld.m_oReferences) || rService.Prepare(KSaveLevel) != 1)
    {
        rService.Clear();
        return 0;
    }
    uAt += uRecord;
    for (CKShadowCpnt& rCpnt : rWorld.m_aCpnts)
    {
        rCpnt = CKShadowCpnt{};
        // With too few bytes left the component keeps its defaults and the position stays, so
        // those bytes are played as steps instead.
        if (a_uSize - uAt >= std::size_t(CKShadowCpnt::RecordSize))
        {
            // A component record of full size must load whatever its bytes, so a refusal is a
            // failure here, unlike the service record above.
            if (!ShadowFuzzLoad(rCpnt, a_pData + uAt, CKShadowCpnt::RecordSize, nullptr))
                std::abort();
            uAt += CKShadowCpnt::RecordSize;
        }
    }
    // Nothing of the previous input stays: requests, stamps, the particles.
    for (KSShadowRequest& rRequest : rWorld.m_aRequests)
        rRequest = KSShadowRequest{};
    // The frame counter runs from 1, so stamp 0 matches no frame and a node counts as unseen until
    // a frame step stamps it.
    for (CNode* pNode : rWorld.m_apNodes)
        pNode->m_uStamp = 0;
    KSceneFrameCounter() = 1;
    if (GfxParticleTank* pTank = GfxParticleTankGet(rWorld.m_pGeometry->GetAtomic()))
        pTank->m_iCount = 0;
    // Both limits are read after the record is loaded and prepared, and hold for the whole script.
    const int iSpots = int(rService.GetSpotCount());
    const std::int64_t iCapacity = rService.GetRequestCapacity();
    rService.Start();
    for (; a_uSize - uAt >= 3; uAt += 3)
    {
        const std::uint8_t* p = a_pData + uAt;
        // Node and request share an index, so a node is always added with its own request. The low
        // bit of the third byte picks the component, and an add takes its flag from the next bit.
        CNode* pNode = rWorld.m_apNodes[p[1] % ShadowFuzzNodes];
        KSShadowRequest* pRequest = &rWorld.m_aRequests[p[1] % ShadowFuzzNodes];
        CKShadowCpnt* pCpnt = &rWorld.m_aCpnts[p[2] & 1];
        switch (p[0] % 7)
        {
        case 0: rService.AddShadow(pCpnt, pNode, pRequest, (p[2] >> 1) & 1); break;
        case 1: rService.RemoveShadow(pNode, pCpnt); break;
        case 2: rService.SuspendShadow(pNode, pCpnt); break;
        case 3:
        {
            // Steps through 1 to 65534 and wraps past 0: 65534 % 65534 + 1 is 1.
            KSceneFrameCounter() = std::uint16_t(KSceneFrameCounter() % 65534 + 1);
            for (int i = 0; i < ShadowFuzzNodes; ++i)
            {
                // Bit i stands for node i, so 5 marks nodes 0 and 2 as seen; the others keep their
                // older stamps.
                if ((p[1] >> i) & 1)
                    rWorld.m_apNodes[i]->m_uStamp = KSceneFrameCounter();
                // Heights run from -6.4 for byte 0 to 19.1 for 255. The low three bits of the same
                // byte also set the normal's first part, from -3 to 4.
                rWorld.m_aRequests[i].m_fHeight = float(int(p[2]) - 64) / 10.0f;
                rWorld.m_aRequests[i].m_afGroundNormal[0] = float(int(p[2] & 7) - 3);
            }
            rService.Update(nullptr);
            const CParticleGeometry* pGeometry = rService.GetShadowGeometry();
            // Without a geometry or its tank there is no particle count to compare, and only the
            // two limits on the drawn count apply.
            const GfxParticleTank* pTank = pGeometry ? GfxParticleTankGet(pGeometry->GetAtomic()) : nullptr;
            if (rService.GetDrawnCount() > ShadowFuzzParticles || rService.GetDrawnCount() > iSpots
                || (pTank && pTank->m_iCount != rService.GetDrawnCount()))
                std::abort();
            break;
        }
        // The byte is repeated in all four places: 0x80 gives 0x80808080.
        case 4: pCpnt->SetColour(std::uint32_t(p[1]) * 0x01010101u); break;
        case 5: pCpnt->SetShape(p[1]); break;
        // This gives 0, 1 or 2, while the counts below cover lists 0 and 1.
        default: pCpnt->m_uPriorityList = p[1] % 3; break;
        }
        // Counted after every kind of step, so a broken list is caught at the step that broke it.
        const std::int64_t iActive = ShadowFuzzCount(rService.GetActive(0), iSpots) + ShadowFuzzCount(rService.GetActive(1), iSpots);
        const std::int64_t iWaiting = ShadowFuzzCount(rService.GetWaiting(0), iCapacity)
                           + ShadowFuzzCount(rService.GetWaiting(1), iCapacity);
        if (iActive > iSpots || iWaiting > iCapacity || iActive + iWaiting > iCapacity + iSpots)
            std::abort();
    }
    // Empties the service before the next input loads into it and resets the components and
    // requests it was given.
    rService.Clear();
    return 0;
}
