// 20,000 legacy records read from memory with their references resolved:
// 10,000 hooks and their 10,000 lives, each list chained, every hook naming
// its life and every life its hook, and one bundle heading the lives. The
// loading manager reads the level file: the class table, the objects made
// through the factory, each record loaded with its references resolved and
// kind-checked, Prepare walking the lists and checking the required
// references, then the level released. Beside it, FlatBuffers with the same
// fields (hooks: next, flags, life, node; lives: hook, next, flags; index
// links) in two vectors of tables: the buffer verified (what a reader of
// outside data does), each table read into objects made for the iteration,
// the links turned into pointers and the lists walked, then the objects
// freed. The benchmark hook carries no scene node (nodes are scene records),
// so it does not require one.
// pair: BM_LegacyFrameworkRecordRead | BM_FlatBuffersRecordRead | <= 2 -- 1.92 (1.92..1.94, 5 reps, load 19; 3.26 in the same sitting before): the record fields read inline in each Load with the cursor in registers, the record loop's start positions taken from the records' end words rather than read back from the file, and the bundle's lists walked once; IKHook::Load 32%, IKHookLife::Load 25%, ReadClassBlock 18%, the arrays' construction 8%, CKBundle::Prepare 5%; what is left: each reference word's chain of table loads (category, class, limit, first element) and one virtual Load per record
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"
#include "Legacy/Services/CKBundle.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <benchmark/benchmark.h>
#include <flatbuffers/flatbuffers.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t s_uBenchPairs = 10000;

class KBenchHook : public IKHook
{
public:
    void Clear() override {}
    int GetClassId() const override { return 250; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile* a_pFile, int a_iKind) override { return IKHook::Save(a_pFile, a_iKind); }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKHook::Load(a_pFile, a_iKind); }
    int Prepare(int) override { return 1; }
};
class KBenchLife : public IKHookLife
{
public:
    void Clear() override {}
    int GetClassId() const override { return 250; }
    int GetGroupClassId() const override { return 1; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile* a_pFile, int a_iKind) override { return IKHookLife::Save(a_pFile, a_iKind); }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKHookLife::Load(a_pFile, a_iKind); }
    void Start() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime*) override {}
};
const CKTClassRegistration<KBenchHook> s_oBenchHook(2, 250);
const CKTClassRegistration<KBenchLife> s_oBenchLife(3, 250);

const std::vector<std::uint8_t>& BenchLevel()
{
    static const std::vector<std::uint8_t> s_vLevel = []
    {
        oSLegacyClassRecords oHooks{2, 250, std::uint16_t(s_uBenchPairs), 1, 0, {}};
        oSLegacyClassRecords oLives{3, 250, std::uint16_t(s_uBenchPairs), 1, 0, {}};
        for (std::uint32_t i = 0; i < s_uBenchPairs; ++i)
        {
            const bool bLast = i + 1 == s_uBenchPairs;
            oHooks.m_vObjects.push_back(oLegacyHookData(
                {bLast ? oLegacyNoRef : oLegacyRef(2, 250, i + 1), i, oLegacyRef(3, 250, i), oLegacyNoRef}));
            oLives.m_vObjects.push_back(oLegacyHookLifeData(oLegacyRef(2, 250, i), bLast ? oLegacyNoRef : oLegacyRef(3, 250, i + 1), 0));
        }
        oSLegacyClassRecords oBundle{12, 3, 1, 1, 0, {oLegacyBundleData(oLegacyNoRef, 9, oLegacyNoRef, oLegacyRef(3, 250), oLegacyNoRef)}};
        return oBuildLegacyLevelFile(1, 0, {oHooks, oLives, oBundle});
    }();
    return s_vLevel;
}

void BM_LegacyFrameworkRecordRead(benchmark::State& a_rState)
{
    oRestoreLegacyCore();
    const std::vector<std::uint8_t>& rLevel = BenchLevel();
    CFileInMem oRecord;
    oRecord.Init(int(rLevel.size()), 0);
    std::memcpy(oRecord.m_pData, rLevel.data(), rLevel.size());
    oRecord.m_iUsed = int(rLevel.size());
    for (auto _ : a_rState)
    {
        CKLoadingManager oLoader;
        CKFileMem oFile;
        oFile.Open(&oRecord, 0, 0);
        if (oLoader.ImportLevelFile(&oFile, 1) != 1)
            a_rState.SkipWithError("the level did not load");
        const auto* pHook = dynamic_cast<const IKHook*>(oLoader.ResolveObjectRef(oLegacyRef(2, 250, s_uBenchPairs - 1)));
        if (!pHook || !pHook->m_pLife || pHook->m_u32Flags != s_uBenchPairs - 1)
            a_rState.SkipWithError("the links are wrong");
        benchmark::DoNotOptimize(pHook);
    }
    a_rState.SetItemsProcessed(std::int64_t(a_rState.iterations()) * 2 * s_uBenchPairs);
}
BENCHMARK(BM_LegacyFrameworkRecordRead)->Unit(benchmark::kMillisecond);

// The FlatBuffers tables, as flatc writes their accessors.
struct SFbHook : private flatbuffers::Table
{
    enum : flatbuffers::voffset_t
    {
        VT_NEXT = 4,
        VT_FLAGS = 6,
        VT_LIFE = 8,
        VT_NODE = 10
    };
    std::uint32_t Next() const { return GetField<std::uint32_t>(VT_NEXT, 0xFFFFFFFFu); }
    std::uint32_t Flags() const { return GetField<std::uint32_t>(VT_FLAGS, 0); }
    std::uint32_t Life() const { return GetField<std::uint32_t>(VT_LIFE, 0xFFFFFFFFu); }
    std::uint32_t Node() const { return GetField<std::uint32_t>(VT_NODE, 0xFFFFFFFFu); }
    bool Verify(flatbuffers::Verifier& a_rVerifier) const
    {
        return VerifyTableStart(a_rVerifier) && VerifyField<std::uint32_t>(a_rVerifier, VT_NEXT, 4)
               && VerifyField<std::uint32_t>(a_rVerifier, VT_FLAGS, 4) && VerifyField<std::uint32_t>(a_rVerifier, VT_LIFE, 4)
               && VerifyField<std::uint32_t>(a_rVerifier, VT_NODE, 4) && a_rVerifier.EndTable();
    }
};
struct SFbLife : private flatbuffers::Table
{
    enum : flatbuffers::voffset_t
    {
        VT_HOOK = 4,
        VT_NEXT = 6,
        VT_FLAGS = 8
    };
    std::uint32_t Hook() const { return GetField<std::uint32_t>(VT_HOOK, 0xFFFFFFFFu); }
    std::uint32_t Next() const { return GetField<std::uint32_t>(VT_NEXT, 0xFFFFFFFFu); }
    std::uint32_t Flags() const { return GetField<std::uint32_t>(VT_FLAGS, 0); }
    bool Verify(flatbuffers::Verifier& a_rVerifier) const
    {
        return VerifyTableStart(a_rVerifier) && VerifyField<std::uint32_t>(a_rVerifier, VT_HOOK, 4)
               && VerifyField<std::uint32_t>(a_rVerifier, VT_NEXT, 4) && VerifyField<std::uint32_t>(a_rVerifier, VT_FLAGS, 4)
               && a_rVerifier.EndTable();
    }
};
struct SFbLevel : private flatbuffers::Table
{
    enum : flatbuffers::voffset_t
    {
        VT_HOOKS = 4,
        VT_LIVES = 6
    };
    const flatbuffers::Vector<flatbuffers::Offset<SFbHook>>* Hooks() const
    {
        return GetPointer<const flatbuffers::Vector<flatbuffers::Offset<SFbHook>>*>(VT_HOOKS);
    }
    const flatbuffers::Vector<flatbuffers::Offset<SFbLife>>* Lives() const
    {
        return GetPointer<const flatbuffers::Vector<flatbuffers::Offset<SFbLife>>*>(VT_LIVES);
    }
    bool Verify(flatbuffers::Verifier& a_rVerifier) const
    {
        return VerifyTableStart(a_rVerifier) && VerifyOffset(a_rVerifier, VT_HOOKS) && a_rVerifier.VerifyVector(Hooks())
               && a_rVerifier.VerifyVectorOfTables(Hooks()) && VerifyOffset(a_rVerifier, VT_LIVES)
               && a_rVerifier.VerifyVector(Lives()) && a_rVerifier.VerifyVectorOfTables(Lives()) && a_rVerifier.EndTable();
    }
};

const flatbuffers::DetachedBuffer& BenchFlatBuffer()
{
    static const flatbuffers::DetachedBuffer s_oBuffer = []
    {
        flatbuffers::FlatBufferBuilder oBuilder(1 << 20);
        std::vector<flatbuffers::Offset<SFbHook>> vHooks;
        std::vector<flatbuffers::Offset<SFbLife>> vLives;
        for (std::uint32_t i = 0; i < s_uBenchPairs; ++i)
        {
            const std::uint32_t uNext = i + 1 == s_uBenchPairs ? 0xFFFFFFFFu : i + 1;
            flatbuffers::uoffset_t uStart = oBuilder.StartTable();
            oBuilder.AddElement<std::uint32_t>(SFbHook::VT_NEXT, uNext, 0xFFFFFFFFu);
            oBuilder.AddElement<std::uint32_t>(SFbHook::VT_FLAGS, i, 0);
            oBuilder.AddElement<std::uint32_t>(SFbHook::VT_LIFE, i, 0xFFFFFFFFu);
            vHooks.push_back(flatbuffers::Offset<SFbHook>(oBuilder.EndTable(uStart)));
            uStart = oBuilder.StartTable();
            oBuilder.AddElement<std::uint32_t>(SFbLife::VT_HOOK, i, 0xFFFFFFFFu);
            oBuilder.AddElement<std::uint32_t>(SFbLife::VT_NEXT, uNext, 0xFFFFFFFFu);
            oBuilder.AddElement<std::uint32_t>(SFbLife::VT_FLAGS, 0, 0);
            vLives.push_back(flatbuffers::Offset<SFbLife>(oBuilder.EndTable(uStart)));
        }
        const auto oHooks = oBuilder.CreateVector(vHooks);
        const auto oLives = oBuilder.CreateVector(vLives);
        const flatbuffers::uoffset_t uStart = oBuilder.StartTable();
        oBuilder.AddOffset(SFbLevel::VT_HOOKS, oHooks);
        oBuilder.AddOffset(SFbLevel::VT_LIVES, oLives);
        oBuilder.Finish(flatbuffers::Offset<SFbLevel>(oBuilder.EndTable(uStart)));
        return oBuilder.Release();
    }();
    return s_oBuffer;
}

// The objects the FlatBuffers side makes: the same fields and links.
struct SPlainLife;
struct SPlainHook
{
    SPlainHook* m_pNext = nullptr;
    std::uint32_t m_uFlags = 0;
    SPlainLife* m_pLife = nullptr;
    void* m_pNode = nullptr;
};
struct SPlainLife
{
    SPlainHook* m_pHook = nullptr;
    SPlainLife* m_pNext = nullptr;
    std::uint32_t m_uFlags = 0;
};

template<class T>
T* BenchLink(std::uint32_t a_uIndex, T* a_pObjects, std::uint32_t a_uCount, bool& a_rbOk)
{
    if (a_uIndex == 0xFFFFFFFFu)
        return nullptr;
    a_rbOk = a_rbOk && a_uIndex < a_uCount;
    return a_uIndex < a_uCount ? a_pObjects + a_uIndex : nullptr;
}

void BM_FlatBuffersRecordRead(benchmark::State& a_rState)
{
    const flatbuffers::DetachedBuffer& rBuffer = BenchFlatBuffer();
    for (auto _ : a_rState)
    {
        flatbuffers::Verifier oVerifier(rBuffer.data(), rBuffer.size());
        const SFbLevel* pLevel = flatbuffers::GetRoot<SFbLevel>(rBuffer.data());
        if (!oVerifier.VerifyBuffer<SFbLevel>(nullptr) || !pLevel->Hooks() || !pLevel->Lives())
        {
            a_rState.SkipWithError("the buffer did not verify");
            break;
        }
        const auto* pHooks = pLevel->Hooks();
        const auto* pLives = pLevel->Lives();
        const std::uint32_t uHooks = pHooks->size(), uLives = pLives->size();
        std::unique_ptr<SPlainHook[]> pPlainHooks(new SPlainHook[uHooks]);
        std::unique_ptr<SPlainLife[]> pPlainLives(new SPlainLife[uLives]);
        bool bOk = true;
        for (std::uint32_t i = 0; i < uHooks; ++i)
        {
            const SFbHook* pHook = pHooks->Get(i);
            SPlainHook& rHook = pPlainHooks[i];
            rHook.m_pNext = BenchLink(pHook->Next(), pPlainHooks.get(), uHooks, bOk);
            rHook.m_uFlags = pHook->Flags();
            rHook.m_pLife = BenchLink(pHook->Life(), pPlainLives.get(), uLives, bOk);
            rHook.m_pNode = pHook->Node() == 0xFFFFFFFFu ? nullptr : &rHook;
        }
        for (std::uint32_t i = 0; i < uLives; ++i)
        {
            const SFbLife* pLife = pLives->Get(i);
            SPlainLife& rLife = pPlainLives[i];
            rLife.m_pHook = BenchLink(pLife->Hook(), pPlainHooks.get(), uHooks, bOk);
            rLife.m_pNext = BenchLink(pLife->Next(), pPlainLives.get(), uLives, bOk);
            rLife.m_uFlags = pLife->Flags();
        }
        // The lists end (what the level's Prepare checks).
        std::uint32_t uWalked = 0;
        for (const SPlainLife* p = pPlainLives.get(); p && uWalked <= uLives; p = p->m_pNext)
            ++uWalked;
        if (!bOk || uWalked != uLives || pPlainHooks[uHooks - 1].m_uFlags != uHooks - 1)
            a_rState.SkipWithError("the links are wrong");
        benchmark::DoNotOptimize(pPlainHooks.get());
    }
    a_rState.SetItemsProcessed(std::int64_t(a_rState.iterations()) * 2 * s_uBenchPairs);
}
BENCHMARK(BM_FlatBuffersRecordRead)->Unit(benchmark::kMillisecond);
} // namespace
