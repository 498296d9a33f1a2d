// The settings stack evaluating 50 users of 8 records each (depth fog,
// height fog, gamma and shadow records, each class twice per owner) beside
// the same resets and blends written with glm::mix over the same data flow
// (users, owners, records allocated one by one, dispatched by a tag), and
// beside flat arrays of each class; and
// one colour-grading blend of a 256 x 16 table beside the same texel
// arithmetic with glm::mix.
// pair: BM_SettingsStackEvaluate | BM_GlmLinkedSettingsEvaluate | <= 1.5
// pair: BM_SettingsStackEvaluate | BM_GlmSettingsEvaluate | report -- the peer keeps each class in flat arrays, no owners or users
// pair: BM_ColorGradingBlend | BM_GlmColorTableBlend | <= 1.5
#include "Engine/Render/Pipeline/oCColorGradingSettings.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCRenderPipelineSettingsStack.h"
#include "Engine/Render/Pipeline/oRenderSettingsRecords.h"
#include "../oRenderBenchStart.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// Times one pass of blending weighted, prioritised render settings through the engine's stack and
// through two hand-written loops, then one blend of a byte table on either side. Each benchmark
// builds its inputs before the timed loop, so setup stays out of the measurement. The settings
// benchmarks share the user and record counts, BenchWeight and the u % 5 priorities; the table
// benchmarks share the table size, the byte pattern and the weight 0.375. A change to one side's
// inputs has to be repeated on its peers, or the compared times no longer stand for equal work.
constexpr std::uint32_t kuBenchUsers = 50;
constexpr std::uint32_t kuBenchRecordsPerUser = 8;
constexpr std::uint32_t kuTableWidth = 256;
constexpr std::uint32_t kuTableHeight = 16;

// Owns the records in its list: adding one hands it over. Users refer to an owner by raw pointer,
// so it has to stay alive while they are attached to a stack.
class oCBenchOwner : public oIRenderPipelineSettingsOwner
{
public:
    ~oCBenchOwner() override
    {
        // The records are made with oTCreateSerializable, so they go back through its counterpart
        // and not through delete.
        for (oIRenderPipelineSettings* pRecord : m_vpRecords)
            oDestroySerializable(pRecord);
    }
    const oCTVector<oIRenderPipelineSettings*>& GetSettingsList() const override { return m_vpRecords; }
    std::int32_t GetPriority() const override { return m_iPriority; }
    oCTVector<oIRenderPipelineSettings*> m_vpRecords;
    std::int32_t m_iPriority = 0;
};

// Counts what it is handed, so that nothing is optimised away.
class oCBenchPipeline : public oCRenderPipeline
{
public:
    // Adds 1 for an active record and 0 for an inactive one; the sum runs on over all iterations.
    void ApplySettings(oIRenderPipelineSettings& a_rSettings) override { m_uApplied += a_rSettings.GetActive() ? 1 : 0; }
    std::uint32_t m_uApplied = 0;
};

float BenchWeight(std::uint32_t a_uUser)
{
    // Spreads the weights evenly from 0.1 to 0.9 in seven steps: user 0 gets 0.1, user 3 gets 0.1
    // + 0.8 * 3 / 6 = 0.5, and user 10 gets 0.5 again. No user has weight 0 or 1, so each blend is
    // a real mix.
    return 0.1f + 0.8f * static_cast<float>(a_uUser % 7) / 6.0f;
}

void BM_SettingsStackEvaluate(benchmark::State& a_rState)
{
    oRenderBenchStart();
    oCBenchPipeline oPipeline;
    // Declared after the pipeline and so destroyed before it; the users are detached at the end of
    // the function, while the owners still exist.
    std::vector<std::unique_ptr<oCBenchOwner>> vpOwners;
    oCTVector<oCRenderPipelineSettingsUser> vUsers;
    // Room for every user up front, so that adding them does not have to move the earlier ones.
    vUsers.SetCapacity(kuBenchUsers);
    for (std::uint32_t u = 0; u < kuBenchUsers; ++u)
    {
        auto pOwner = std::make_unique<oCBenchOwner>();
        // Ten owners share each of the five priorities (0, 5, 10 up to 45 have priority 0), so the
        // order of adding is not the order of blending.
        pOwner->m_iPriority = static_cast<std::int32_t>(u % 5);
        for (std::uint32_t r = 0; r < kuBenchRecordsPerUser; ++r)
        {
            oIRenderPipelineSettings* pRecord = nullptr;
            // The eight records come as depth, height, gamma, shadow and the same four again, so
            // each class meets two records per owner.
            switch (r % 4)
            {
            case 0: pRecord = oTCreateSerializable<oCDepthFogSettings>(); break;
            case 1: pRecord = oTCreateSerializable<oCHeightFogSettings>(); break;
            case 2: pRecord = oTCreateSerializable<oCGammaRenderSettings>(); break;
            default: pRecord = oTCreateSerializable<oCShadowRenderSettings>(); break;
            }
            pOwner->m_vpRecords.Add(pRecord);
        }
        vUsers.Add(oCRenderPipelineSettingsUser());
        // The raw pointer is taken before the move below; the move passes on ownership but leaves
        // the owner at its heap address.
        vUsers[u].m_pOwner = pOwner.get();
        vpOwners.push_back(std::move(pOwner));
    }
    // The weights are written after the attach, on the same vUsers elements, so the values of
    // BenchWeight are the last ones set before timing starts.
    oPipeline.SetSettingsUsers(vUsers, true, 1.0f);
    for (std::uint32_t u = 0; u < kuBenchUsers; ++u)
        vUsers[u].SetWeight(BenchWeight(u));
    for (auto _ : a_rState)
    {
        oPipeline.GetSettingsStack().Evaluate(oPipeline);
        benchmark::DoNotOptimize(oPipeline.m_uApplied);
    }
    // The 400 records fall into four classes, so any other count means that the timed work was not
    // the intended one, and the result is reported as an error.
    if (oPipeline.GetSettingsStack().GetBlendedRecords().Count() != 4)
        a_rState.SkipWithError("not one blended record per class");
    // Has to come before the end of the scope, which destroys the users first, then the owners,
    // then the pipeline.
    oPipeline.DetachSettingsUsers(vUsers);
}

// The same records as plain values: what the stack computes, over arrays.
struct oSGlmFog
{
    // The member defaults double as the reset state: a newly constructed value is what a blend
    // starts from.
    glm::vec4 m_v4Color{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 m_v2Range{5000.0f, 5001.0f};
    glm::vec2 m_v2Falloff{1.0f, 1.0f};
    bool m_bActive = true;
};
struct oSGlmGamma
{
    float m_fGamma = 0.4545f;
    bool m_bActive = true;
};
struct oSGlmShadow
{
    std::int32_t m_iLevel = 0;
    bool m_bActive = true;
};
// An owner with its records sorted into one array per class. m_vuKinds drives the walk, and each
// array is read front to back, so the number of entries of a kind must match the length of its
// array.
struct oSGlmOwner
{
    std::int32_t m_iPriority = 0;
    float m_fWeight = 0.0f;
    // Records in the owner's order, by class: 0 depth, 1 height, 2 gamma, 3 shadow.
    std::vector<std::uint32_t> m_vuKinds;
    std::vector<oSGlmFog> m_vFogs;
    std::vector<oSGlmGamma> m_vGammas;
    std::vector<oSGlmShadow> m_vShadows;
};

// Sorts the owners once, outside the timed loop, then folds every record into one running value
// per class. Later owners are mixed over earlier ones, so the order decides the result.
void BM_GlmSettingsEvaluate(benchmark::State& a_rState)
{
    std::vector<oSGlmOwner> vOwners(kuBenchUsers);
    for (std::uint32_t u = 0; u < kuBenchUsers; ++u)
    {
        vOwners[u].m_iPriority = static_cast<std::int32_t>(u % 5);
        vOwners[u].m_fWeight = BenchWeight(u);
        for (std::uint32_t r = 0; r < kuBenchRecordsPerUser; ++r)
            vOwners[u].m_vuKinds.push_back(r % 4);
        // Depth and height fog share one array: 2 + 2 fogs, then 2 gammas and 2 shadows, which
        // matches eight kinds of r % 4.
        vOwners[u].m_vFogs.resize(4);
        vOwners[u].m_vGammas.resize(2);
        vOwners[u].m_vShadows.resize(2);
    }
    // Ascending priority, equal priorities in order (what the stack keeps).
    std::vector<const oSGlmOwner*> vpOrder;
    // One sweep per priority gives the order 0, 5, 10 up to 45, then 1, 6 and so on. The pointers
    // lead into vOwners, which must not grow from here on.
    for (std::int32_t iPriority = 0; iPriority < 5; ++iPriority)
        for (const oSGlmOwner& rOwner : vOwners)
            if (rOwner.m_iPriority == iPriority)
                vpOrder.push_back(&rOwner);
    std::uint32_t uApplied = 0;
    for (auto _ : a_rState)
    {
        // Constructed anew in each iteration, which is the reset; otherwise a pass would start
        // from the previous pass's blend.
        oSGlmFog aFogs[2];
        oSGlmGamma oGamma;
        oSGlmShadow oShadow;
        for (const oSGlmOwner* pOwner : vpOrder)
        {
            const float w = pOwner->m_fWeight;
            // Read positions in the three arrays, restarted for each owner. With kinds 0, 1, 2, 3,
            // 0, 1, 2, 3 the depth records are fogs 0 and 2 and the height records fogs 1 and 3.
            std::uint32_t uFog = 0, uGamma = 0, uShadow = 0;
            for (std::uint32_t uKind : pOwner->m_vuKinds)
            {
                if (uKind < 2)
                {
                    const oSGlmFog& rFog = pOwner->m_vFogs[uFog++];
                    // The source comes from the shared cursor, the target from the kind, so the
                    // two fog classes never mix.
                    oSGlmFog& rBlended = aFogs[uKind];
                    rBlended.m_v4Color = glm::mix(rBlended.m_v4Color, rFog.m_v4Color, w);
                    rBlended.m_v2Range = glm::mix(rBlended.m_v2Range, rFog.m_v2Range, w);
                    rBlended.m_v2Falloff = glm::mix(rBlended.m_v2Falloff, rFog.m_v2Falloff, w);
                    // The flag is not weighted: the last record in blend order decides it, however
                    // small its weight.
                    rBlended.m_bActive = rFog.m_bActive;
                }
                else if (uKind == 2)
                {
                    const oSGlmGamma& rGamma = pOwner->m_vGammas[uGamma++];
                    oGamma.m_fGamma = glm::mix(oGamma.m_fGamma, rGamma.m_fGamma, w);
                    oGamma.m_bActive = rGamma.m_bActive;
                }
                else
                {
                    const oSGlmShadow& rShadow = pOwner->m_vShadows[uShadow++];
                    // The level is mixed as a float and cut towards zero after each record, not
                    // once at the end: 0 mixed with 3 at 0.5 gives 1.5 and is kept as 1.
                    oShadow.m_iLevel = static_cast<std::int32_t>(
                        glm::mix(static_cast<float>(oShadow.m_iLevel), static_cast<float>(rShadow.m_iLevel), w));
                    oShadow.m_bActive = rShadow.m_bActive;
                }
            }
        }
        uApplied += (aFogs[0].m_bActive ? 1 : 0) + (aFogs[1].m_bActive ? 1 : 0) + (oGamma.m_bActive ? 1 : 0) +
                    (oShadow.m_bActive ? 1 : 0);
        benchmark::DoNotOptimize(aFogs);
        benchmark::DoNotOptimize(oGamma);
        benchmark::DoNotOptimize(oShadow);
        benchmark::DoNotOptimize(uApplied);
    }
}

// The same data flow as the stack (a list of pointers to users kept by
// their contributors, users pointing at owners, owners holding pointers to
// records allocated one by one, each record tagged with its class), blended
// by a switch with glm::mix instead of virtual calls; a blended shadow level
// outside the integer range leaves the level as it is, as the record does.
struct oSGlmRecord
{
    std::uint32_t m_uKind = 0; // 0 depth fog, 1 height fog, 2 gamma, 3 shadow
    bool m_bActive = true;
    // When false, the record's values are left out of the blend, but its active flag is still
    // taken over.
    bool m_bOverride = true;
    oSGlmFog m_oFog;
    oSGlmGamma m_oGamma;
    oSGlmShadow m_oShadow;
};
struct oSGlmLinkedOwner
{
    std::vector<std::unique_ptr<oSGlmRecord>> m_vpRecords;
};
// Points at its owner without owning it; vpOwners in the benchmark keeps the owners alive.
struct oSGlmUser
{
    const oSGlmLinkedOwner* m_pOwner = nullptr;
    float m_fWeight = 0.0f;
};

// Follows user, owner and record pointers for each blend, so the cost of chasing separate
// allocations is part of the time, as the flat arrays avoid.
void BM_GlmLinkedSettingsEvaluate(benchmark::State& a_rState)
{
    std::vector<std::unique_ptr<oSGlmLinkedOwner>> vpOwners;
    // The users where their contributors keep them, and the list of them in
    // blend order.
    std::vector<oSGlmUser> vUsers(kuBenchUsers);
    std::vector<const oSGlmUser*> vpUsers;
    for (std::uint32_t u = 0; u < kuBenchUsers; ++u)
    {
        auto pOwner = std::make_unique<oSGlmLinkedOwner>();
        for (std::uint32_t r = 0; r < kuBenchRecordsPerUser; ++r)
        {
            pOwner->m_vpRecords.push_back(std::make_unique<oSGlmRecord>());
            pOwner->m_vpRecords.back()->m_uKind = r % 4;
        }
        vUsers[u] = {pOwner.get(), BenchWeight(u)};
        vpOwners.push_back(std::move(pOwner));
    }
    // Stores addresses of vUsers elements, which stay valid because that vector got its full size
    // at construction.
    for (std::int32_t iPriority = 0; iPriority < 5; ++iPriority)
        for (std::uint32_t u = 0; u < kuBenchUsers; ++u)
            if (static_cast<std::int32_t>(u % 5) == iPriority)
                vpUsers.push_back(&vUsers[u]);
    // Indexed by kind, so a record's tag is also the index of its blended value; a kind above 3
    // would run past the end.
    oSGlmRecord aBlended[4];
    for (std::uint32_t k = 0; k < 4; ++k)
        aBlended[k].m_uKind = k;
    std::uint32_t uApplied = 0;
    for (auto _ : a_rState)
    {
        for (oSGlmRecord& rBlended : aBlended)
        {
            // Assigning a default record also sets the tag to 0, so the tag is saved first and put
            // back afterwards.
            const std::uint32_t uKind = rBlended.m_uKind;
            rBlended = oSGlmRecord();
            rBlended.m_uKind = uKind;
        }
        for (const oSGlmUser* pUser : vpUsers)
        {
            const float w = pUser->m_fWeight;
            for (const std::unique_ptr<oSGlmRecord>& rpRecord : pUser->m_pOwner->m_vpRecords)
            {
                const oSGlmRecord& rRecord = *rpRecord;
                oSGlmRecord& rBlended = aBlended[rRecord.m_uKind];
                if (rRecord.m_bOverride)
                    switch (rRecord.m_uKind)
                    {
                    case 0:
                    case 1:
                        rBlended.m_oFog.m_v4Color = glm::mix(rBlended.m_oFog.m_v4Color, rRecord.m_oFog.m_v4Color, w);
                        rBlended.m_oFog.m_v2Range = glm::mix(rBlended.m_oFog.m_v2Range, rRecord.m_oFog.m_v2Range, w);
                        rBlended.m_oFog.m_v2Falloff =
                            glm::mix(rBlended.m_oFog.m_v2Falloff, rRecord.m_oFog.m_v2Falloff, w);
                        break;
                    case 2: rBlended.m_oGamma.m_fGamma = glm::mix(rBlended.m_oGamma.m_fGamma, rRecord.m_oGamma.m_fGamma, w); break;
                    default:
                    {
                        const float fLevel = glm::mix(static_cast<float>(rBlended.m_oShadow.m_iLevel),
                                                      static_cast<float>(rRecord.m_oShadow.m_iLevel), w);
                        // 2147483520 is the largest float below 2^31. Converting a float outside
                        // the integer range is undefined, and a NaN fails this comparison as well,
                        // so both keep the old level.
                        if (std::fabs(fLevel) < 2147483520.0f)
                            rBlended.m_oShadow.m_iLevel = static_cast<std::int32_t>(fLevel);
                        break;
                    }
                    }
                rBlended.m_bActive = rRecord.m_bActive;
            }
        }
        for (const oSGlmRecord& rBlended : aBlended)
            uApplied += rBlended.m_bActive ? 1 : 0;
        benchmark::DoNotOptimize(aBlended);
        benchmark::DoNotOptimize(uApplied);
    }
}

// Fills a runtime texture with a repeatable byte pattern. The holder keeps the texture; the
// returned pointer is only a shortcut to it and is good for as long as the holder is.
oCTexture* BenchTable(oCTResourcePtr<oCTexture>& a_rHolder, std::uint8_t a_uSeed)
{
    const std::uint32_t uFlags = 0x05;
    oCreateRuntimeTexture(a_rHolder, kuTableWidth, kuTableHeight, &uFlags);
    oCTexture* pTable = a_rHolder.Get();
    // The pixel memory is allocated and written between Lock and Unlock: 256 * 16 * 4 = 16384
    // bytes.
    pTable->Lock();
    std::uint8_t* pPixels = pTable->AllocLockedData(kuTableWidth * kuTableHeight * 4);
    // The cast wraps modulo 256: byte 40 is 280 - 256 = 24 with seed 0 and 371 - 256 = 115 with
    // seed 91.
    for (std::uint32_t i = 0; i < kuTableWidth * kuTableHeight * 4; ++i)
        pPixels[i] = static_cast<std::uint8_t>(i * 7 + a_uSeed);
    pTable->Unlock();
    return pTable;
}

void BM_ColorGradingBlend(benchmark::State& a_rState)
{
    oRenderBenchStart();
    oCTResourcePtr<oCTexture> pMine, pTheirs;
    oCColorGradingSettings oBlended;
    oBlended.ResetToTable(BenchTable(pMine, 0));
    oCColorGradingSettings oOther;
    oOther.ResetToTable(BenchTable(pTheirs, 91));
    for (auto _ : a_rState)
    {
        oBlended.BlendFrom(oOther, 0.375f);
        benchmark::DoNotOptimize(oBlended.GetWorkingTable()->m_pLockedData[17]);
    }
    // Teardown goes from user to resource: the settings let go of their tables, then the holders
    // release the textures, and the release queue is freed last, when it can take in all of them.
    oBlended.ReleaseResources();
    oOther.ReleaseResources();
    pMine.Release();
    pTheirs.Release();
    oCTexture::GetLibrary().FreeReleaseQueue();
}

// Uses the patterns of BenchTable with seeds 0 and 91, and blends in place, so each iteration
// starts from the table the last one left.
void BM_GlmColorTableBlend(benchmark::State& a_rState)
{
    std::vector<std::uint8_t> vMine(kuTableWidth * kuTableHeight * 4), vTheirs(vMine.size());
    for (std::size_t i = 0; i < vMine.size(); ++i)
    {
        vMine[i] = static_cast<std::uint8_t>(i * 7);
        vTheirs[i] = static_cast<std::uint8_t>(i * 7 + 91);
    }
    const float w = 0.375f;
    for (auto _ : a_rState)
    {
        for (std::size_t i = 0; i < vMine.size(); i += 4)
        {
            const glm::vec4 v4Mine(vMine[i], vMine[i + 1], vMine[i + 2], vMine[i + 3]);
            const glm::vec4 v4Theirs(vTheirs[i], vTheirs[i + 1], vTheirs[i + 2], vTheirs[i + 3]);
            // Bytes become fractions of 1, are mixed and scaled back. Byte 0 starts at 0 against
            // 91, so the first pass gives 0.375 * 91 = 34.125, stored as 34.
            const glm::vec4 v4Out = glm::mix(v4Mine * (1.0f / 255.0f), v4Theirs * (1.0f / 255.0f), w) * 255.0f;
            // The limits are tested before the cast because a float outside 0 to 255 has no
            // defined conversion to a byte; values between them are truncated, not rounded.
            for (int c = 0; c < 4; ++c)
                vMine[i + c] = v4Out[c] >= 255.0f ? 255 : (v4Out[c] > 0.0f ? static_cast<std::uint8_t>(v4Out[c]) : 0);
        }
        benchmark::DoNotOptimize(vMine[17]);
    }
}
} // namespace

BENCHMARK(BM_SettingsStackEvaluate);
BENCHMARK(BM_GlmSettingsEvaluate);
BENCHMARK(BM_GlmLinkedSettingsEvaluate);
BENCHMARK(BM_ColorGradingBlend);
BENCHMARK(BM_GlmColorTableBlend);
