// Fuzzes the merge-mesh clustering and the merge-mesh configuration's file.
// Byte 0, bit 0 clear: the rest gives the settings (vertex limit, radius,
// minimum movement, pass count: four 32-bit words) and then items of seven
// words each (position, object position as floats, vertex count), at most
// 8: a pass costs items x clusters, and with a negative minimum movement and
// items no cluster takes, every pass adds as many clusters as items, up to
// the pass cap (32 items timed out);
// the clustering must give every item to exactly one cluster, keep each
// cluster's count the sum of its members' and stop within the cap.
// Bit 0 set: the rest is the configuration object's file (bit 1: binary,
// else text), read into a fresh object; one that loads writes out and reads
// back to the same text, and its stored settings cluster a small fixed set.
//
// With KORVEL_FUZZ_SEED_FOLDER set, the initialisation writes seeds there.
#include "../../Common/Files/oObjectBytesFuzz.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Editor/oCMergeMeshCookConfigGo.h"
#include "Engine/Editor/oMergeMeshClusters.h"
#include "Engine/Resources/oILibrary.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
void MergeFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

std::string MergeFuzzText(oISerializable& a_rObject)
{
    oCString sText;
    MergeFuzzCheck(SaveToText(&a_rObject, sText));
    return std::string(sText.c_str());
}

void CheckClusters(const std::vector<oSMergeItem>& a_rvItems, const std::vector<oSMergeCluster>& a_rvClusters,
                   std::uint32_t a_uPasses)
{
    MergeFuzzCheck(a_uPasses >= 1 && a_uPasses <= g_uMaxKMeanIterationCap);
    MergeFuzzCheck(a_rvClusters.size() <= a_rvItems.size() * std::size_t(a_uPasses + 1));
    std::vector<int> vSeen(a_rvItems.size(), 0);
    for (std::size_t uCluster = 0; uCluster < a_rvClusters.size(); ++uCluster)
    {
        std::uint64_t uSum = 0;
        for (const std::uint32_t uMember : a_rvClusters[uCluster].m_vuMembers)
        {
            MergeFuzzCheck(uMember < a_rvItems.size());
            MergeFuzzCheck(a_rvItems[uMember].m_uCluster == uCluster);
            ++vSeen[uMember];
            uSum += a_rvItems[uMember].m_uVertexCount;
        }
        MergeFuzzCheck(a_rvClusters[uCluster].m_uVertexCount == uSum);
    }
    for (const int iSeen : vSeen)
        MergeFuzzCheck(iSeen == 1);
}

void RunClusters(const std::uint8_t* a_pData, std::size_t a_uSize, const oSMergeClusterSettings& a_rSettings)
{
    std::vector<oSMergeItem> vItems;
    for (std::size_t uAt = 0; uAt + 28 <= a_uSize && vItems.size() < 8; uAt += 28)
    {
        oSMergeItem& rItem = vItems.emplace_back();
        std::memcpy(rItem.m_afPosition, a_pData + uAt, 12);
        std::memcpy(rItem.m_afObjectPosition, a_pData + uAt + 12, 12);
        std::memcpy(&rItem.m_uVertexCount, a_pData + uAt + 24, 4);
    }
    std::vector<oSMergeCluster> vClusters;
    const std::uint32_t uPasses = oClusterMergeItems(vItems, vClusters, a_rSettings);
    CheckClusters(vItems, vClusters, uPasses);
}

void MergeFuzzWriteSeeds(const char* a_pFolder)
{
    auto WriteBytes = [&](const std::string& a_sName, const std::string& a_sBytes)
    { std::ofstream(std::string(a_pFolder) + "/" + a_sName, std::ios::binary) << a_sBytes; };
    auto Words = [](std::initializer_list<std::uint32_t> a_luWords)
    {
        std::string s;
        for (const std::uint32_t u : a_luWords)
            s.append(reinterpret_cast<const char*>(&u), 4);
        return s;
    };
    auto Float = [](float a_f)
    {
        std::uint32_t u;
        std::memcpy(&u, &a_f, 4);
        return u;
    };
    // Two near objects of 100 vertices and one far one, limit 250.
    std::string sClusters(1, '\0');
    sClusters += Words({250, Float(50.0f), Float(2.0f), 50});
    const float aPositions[3] = {0.0f, 10.0f, 300.0f};
    for (const float f : aPositions)
        sClusters += Words({Float(f), 0, 0, Float(f), 0, 0, 100});
    WriteBytes("clusters", sClusters);

    oCMergeMeshCookConfigGo oConfig;
    oConfig.m_sDirectoryName = oCString("MergedMesh\\Town");
    oConfig.m_uMaxVertexCluster = 3000;
    oConfig.m_uMaxGameObjectVertex = 400;
    WriteBytes("config-text", std::string(1, '\1') + MergeFuzzText(oConfig));
    oCTVector<std::uint8_t> vBytes;
    MergeFuzzCheck(SaveToBinaryBuffer(&oConfig, vBytes));
    WriteBytes("config-binary",
               std::string(1, '\3') + std::string(reinterpret_cast<const char*>(vBytes.Data()), vBytes.Count()));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oCrashHandlerHook(false);
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    if (const char* pszFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        MergeFuzzWriteSeeds(pszFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    const std::uint8_t uKind = a_pData[0];
    if ((uKind & 1) == 0)
    {
        if (a_uSize < 17)
            return 0;
        oSMergeClusterSettings oSettings;
        std::memcpy(&oSettings.m_uMaxVertexCluster, a_pData + 1, 4);
        std::memcpy(&oSettings.m_fRadiusMaxCluster, a_pData + 5, 4);
        std::memcpy(&oSettings.m_fMinKMeanMovement, a_pData + 9, 4);
        std::memcpy(&oSettings.m_uMaxKMeanIteration, a_pData + 13, 4);
        RunClusters(a_pData + 17, a_uSize - 17, oSettings);
        return 0;
    }
    oCMergeMeshCookConfigGo oConfig;
    if (!oFuzzLoadObject((uKind & 2) != 0, a_pData + 1, a_uSize - 1, oConfig))
        return 0;
    oFuzzSaveBothForms(oConfig);
    const std::string sFirst = MergeFuzzText(oConfig);
    oCMergeMeshCookConfigGo oBack;
    MergeFuzzCheck(LoadFromText(oCString(oSStringRef(sFirst.data(), std::uint32_t(sFirst.size()), false, false)),
                                &oBack));
    MergeFuzzCheck(MergeFuzzText(oBack) == sFirst);
    // The stored settings drive a clustering of a fixed row of items.
    std::vector<oSMergeItem> vItems(16);
    for (std::uint32_t i = 0; i < vItems.size(); ++i)
    {
        vItems[i].m_afPosition[0] = vItems[i].m_afObjectPosition[0] = float(i) * 7.0f;
        vItems[i].m_uVertexCount = 10 * i;
    }
    std::vector<oSMergeCluster> vClusters;
    const std::uint32_t uPasses = oClusterMergeItems(vItems, vClusters, oConfig.GetClusterSettings());
    CheckClusters(vItems, vClusters, uPasses);
    oConfig.Ui_NextMat();
    oConfig.Ui_PrevMat();
    (void)oConfig.Ui_GetMatName();
    (void)oConfig.GetOutputDirectory();
    return 0;
}
