/*
 * Checks how shaders build, cache and drop their compiled variants, using shaders loaded from an
 * in-memory archive. GetVariant looks a key up in the shader's cache and compiles on a miss; the
 * recording module logs the key each compile receives, so comparing that log with GetVariantCount
 * tells a build from a cache hit. The key a variant is cached under and the key it is compiled
 * with can differ, and several tests check both. The later tests follow the same variants through
 * parameter sets, global references, cooking and a material's binding. Shaders and variants live
 * in two process-wide libraries that the fixture empties after each test.
 */
#include "Engine/Render/Resources/Shaders/oCRecordingRenderModule.h"

#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamBloc.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSetEx.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Render/Resources/Shaders/oShaderGlobalRefs.h"
#include "Engine/Render/Resources/Shaders/oSShaderProgramBinding.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Resources/oILibrary.h"

#include "Common/Files/oCArchive.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Application/oCEngineSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
using F = oEShaderVariantField;

// A recording module, the calling thread as the main thread, and shaders
// made from an archive of our own; everything is freed at the end.
class oCShaderTest : public ::testing::Test
{
protected:
    // GetVariant compiles on the main thread and defers a miss elsewhere, so the thread running
    // the test has to be registered first. The archive's name matches the category LoadShader puts
    // in its references.
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        m_oArchive.SetName(oSStringRef("shaders"), false);
    }
    // Runs before the fixture's members are destroyed, so the recording module still exists while
    // shaders and variants are freed. The held references go first, then the shaders, then the
    // variants.
    void TearDown() override
    {
        m_vpHeld.clear();
        oCShader::GetLibrary().ReleaseAll();
        oCShaderVariant::GetLibrary().ReleaseAll();
    }

    // Loads a shader by path and returns a borrowed pointer; the reference in m_vpHeld keeps the
    // shader alive until that vector is cleared. The archive entry is added just once per path,
    // and Find runs before the load, so asking twice for "DirectCopy.px.ot" gives the same shader
    // both times.
    oCShader* LoadShader(const char* a_pPath)
    {
        if (!m_oArchive.FindEntry(oSStringRef(a_pPath)))
            m_oArchive.AddEntry(oSStringRef(), oSStringRef(a_pPath));
        oCTResourcePtr<oIResource> pHolder;
        const std::uint32_t uFlags = oRESOURCE_CREATE_API_OBJECT;
        const oCResourceRef oRef(oSStringRef("shaders"), oSStringRef(a_pPath), nullptr);
        // The library's own find-or-load, over our archive.
        if (oIResource* pFound = oCShader::GetLibrary().Find(oRef, &uFlags))
            pHolder.Assign(pFound);
        else
            oCShader::GetLibrary().LoadFromArchive(&m_oArchive, oRef, &uFlags, pHolder, 0);
        m_vpHeld.push_back(pHolder);
        return static_cast<oCShader*>(pHolder.Get());
    }
    // Creates a shader through the library without an archive entry or a path. It is held and
    // freed like the loaded ones.
    oCShader* MakeDynamicShader()
    {
        oCTResourcePtr<oIResource> pHolder;
        oCShader::GetLibrary().CreateDynamic(pHolder);
        m_vpHeld.push_back(pHolder);
        return static_cast<oCShader*>(pHolder.Get());
    }

    // Declared first and therefore destroyed last of the three, after the archive and any
    // references still held.
    oCRecordingRenderModule m_oModule;
    oCArchive m_oArchive;
    std::vector<oCTResourcePtr<oIResource>> m_vpHeld;
};

// Builds a key from its raw 64 bits with no validity check. For example 0x200 is bit 9, the
// NormalMap field.
oSShaderVariantKey KeyOf(std::uint64_t a_uValue)
{
    return oSShaderVariantKey(a_uValue);
}
} // namespace

// One request must leave one cache entry and one compile. The repeated request returns the same
// pointer and the log stays at one, which shows the second answer came from the cache.
TEST_F(oCShaderTest, FirstRequestCompilesAndCaches)
{
    oCShader* pShader = LoadShader("DirectCopy.px.ot");
    ASSERT_NE(nullptr, pShader);
    EXPECT_EQ(1u, pShader->m_uApiObjectCreated);
    oCShaderVariant* pVariant = pShader->GetVariant(KeyOf(0x200));
    ASSERT_NE(nullptr, pVariant);
    EXPECT_EQ(1u, pShader->GetVariantCount());
    EXPECT_EQ(1u, m_oModule.m_vCompiledKeys.size());
    EXPECT_TRUE(pVariant->IsValid());
    EXPECT_FALSE(pVariant->m_bLocked);
    EXPECT_EQ(pShader, pVariant->m_pShader);
    EXPECT_EQ(10u, pVariant->m_oParams.GetCount());
    EXPECT_EQ(pVariant, pShader->GetVariant(KeyOf(0x200)));
    EXPECT_EQ(1u, m_oModule.m_vCompiledKeys.size());
}

TEST_F(oCShaderTest, CacheIsSortedAsUnsigned64BitKeys)
{
    oCShader* pShader = LoadShader("Sorted.px.ot");
    // Inserted out of order, with values that expose a wrong comparison. As a signed number 1 <<
    // 63 would be negative and sort first, and comparing low words alone would put 1 << 32, whose
    // low word is 0, ahead of 0x1.
    const std::uint64_t aKeys[] = {0x100, 1ull << 63, 0x1, 0xFFFFFFFFull, 1ull << 32};
    for (std::uint64_t uKey : aKeys)
        pShader->GetVariant(KeyOf(uKey));
    const oCTVector<oSShaderVariantKey> vKeys = pShader->GetCachedKeys();
    const std::uint64_t aSorted[] = {0x1, 0x100, 0xFFFFFFFFull, 1ull << 32, 1ull << 63};
    ASSERT_EQ(5u, vKeys.Count());
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(aSorted[i], vKeys[i].GetValue()) << i;
}

// The geometry shader bit of the compiled key is decided by the shader's path and not by the
// caller. The plain shader loses a requested bit, and the one at "Grass_GS.px.ot" gains it
// unasked.
TEST_F(oCShaderTest, GeometryShaderBitFollowsThePath)
{
    oSShaderVariantKey oWith;
    oWith.Set(F::UseGeometryShader, 1);
    oWith.Set(F::NormalMap, 1);
    oSShaderVariantKey oWithout;
    oWithout.Set(F::NormalMap, 1);

    oCShader* pPlain = LoadShader("Plain.px.ot");
    pPlain->GetVariant(oWith);
    pPlain->GetVariant(oWithout);
    oCShader* pGs = LoadShader("Grass_GS.px.ot");
    pGs->GetVariant(oWithout);
    ASSERT_EQ(3u, m_oModule.m_vCompiledKeys.size());
    // Two entries of the plain shader, both compiled without the bit.
    EXPECT_EQ(2u, pPlain->GetVariantCount());
    // In request order: oWith stripped of its bit, oWithout unchanged, then oWithout with the bit
    // added for the second shader. The first two compile the same key yet stay separate entries,
    // because the cache goes by the requested key.
    EXPECT_EQ(oWithout.GetValue(), m_oModule.m_vCompiledKeys[0]);
    EXPECT_EQ(oWithout.GetValue(), m_oModule.m_vCompiledKeys[1]);
    EXPECT_EQ(oWith.GetValue(), m_oModule.m_vCompiledKeys[2]);
    // The added bit is not written back to the cache, so a caller finds the variant again with the
    // key it asked for.
    EXPECT_EQ(oWithout.GetValue(), pGs->GetCachedKeys()[0].GetValue());
}

// A dynamic shader ignores the requested fields when it compiles but still caches by them. Keys
// 0x80 and 0x400 therefore cost two compiles of the default key and take two entries.
TEST_F(oCShaderTest, DynamicShaderCompilesTheDefaultKey)
{
    oCShader* pShader = MakeDynamicShader();
    ASSERT_NE(nullptr, pShader);
    pShader->GetVariant(KeyOf(0x80));
    pShader->GetVariant(KeyOf(0x400));
    ASSERT_EQ(2u, m_oModule.m_vCompiledKeys.size());
    EXPECT_EQ(oSShaderVariantKey::GetDefault().GetValue(), m_oModule.m_vCompiledKeys[0]);
    EXPECT_EQ(oSShaderVariantKey::GetDefault().GetValue(), m_oModule.m_vCompiledKeys[1]);
    EXPECT_EQ(0x80u, pShader->GetCachedKeys()[0].GetValue());
    EXPECT_EQ(0x400u, pShader->GetCachedKeys()[1].GetValue());
}

// Off the main thread a cached key is answered as usual, while a missing one returns null and
// raises the deferred flag. The miss must neither compile nor leave an entry behind.
TEST_F(oCShaderTest, WorkerThreadsAreDeferred)
{
    oCShader* pShader = LoadShader("Worker.px.ot");
    oCShaderVariant* pCached = pShader->GetVariant(KeyOf(0x10));
    bool bCachedDeferred = false;
    bool bMissingDeferred = false;
    oCShaderVariant* pFromWorker = nullptr;
    // Starts as a non-null dummy that is never dereferenced, so the null checked below can only
    // have come from GetVariant.
    oCShaderVariant* pMissing = reinterpret_cast<oCShaderVariant*>(1);
    std::thread oWorker(
        [&]
        {
            pFromWorker = pShader->GetVariant(KeyOf(0x10), &bCachedDeferred);
            pMissing = pShader->GetVariant(KeyOf(0x20), &bMissingDeferred);
        });
    // Joining orders the worker's writes to these plain locals before the checks that read them.
    oWorker.join();
    EXPECT_EQ(pCached, pFromWorker);
    EXPECT_FALSE(bCachedDeferred);
    EXPECT_EQ(nullptr, pMissing);
    EXPECT_TRUE(bMissingDeferred);
    EXPECT_EQ(1u, pShader->GetVariantCount());
    EXPECT_EQ(1u, m_oModule.m_vCompiledKeys.size());
}

// Workers read the cache while the main thread inserts (run under
// ThreadSanitizer by tools/tsan.sh).
TEST_F(oCShaderTest, WorkersReadWhileTheMainThreadInserts)
{
    oCShader* pShader = LoadShader("Busy.px.ot");
    // The keys are k << 7, from 0 up to 95 << 7 = 0x2F80, all distinct, so the final count must be
    // exactly 96.
    constexpr std::uint32_t kKeys = 96;
    std::atomic<std::uint32_t> uStarted{0};
    std::atomic<bool> bDone{false};
    std::atomic<std::uint32_t> uFound{0};
    std::vector<std::thread> vWorkers;
    for (int w = 0; w < 3; ++w)
        vWorkers.emplace_back(
            [&]
            {
                uStarted.fetch_add(1);
                std::uint32_t uRound = 0;
                // The second condition guarantees one full round even if the main thread finishes
                // before this worker first tests the flag.
                while (!bDone.load() || uRound == 0)
                {
                    for (std::uint32_t k = 0; k < kKeys; ++k)
                    {
                        bool bDeferred = false;
                        // A worker may see just two outcomes while inserts are running: a complete
                        // variant that already names its shader, or null with the deferred flag
                        // raised.
                        if (oCShaderVariant* pVariant = pShader->GetVariant(KeyOf(k << 7), &bDeferred))
                        {
                            EXPECT_EQ(pShader, pVariant->m_pShader);
                            uFound.fetch_add(1);
                        }
                        else
                        {
                            EXPECT_TRUE(bDeferred);
                        }
                    }
                    ++uRound;
                }
            });
    // Waits until all three workers run, so that the inserts below have readers beside them.
    while (uStarted.load() < 3)
        std::this_thread::yield();
    for (std::uint32_t k = 0; k < kKeys; ++k)
        ASSERT_NE(nullptr, pShader->GetVariant(KeyOf(k << 7)));
    // Set after the last insert; the workers then finish their current round and leave.
    bDone.store(true);
    for (std::thread& rWorker : vWorkers)
        rWorker.join();
    EXPECT_EQ(kKeys, pShader->GetVariantCount());
}

// When a key with shadows fails to compile, the shadow quality is lowered step by step until a
// program compiles. The result is an ordinary valid variant, not a locked one.
TEST_F(oCShaderTest, ShadowQualityFallsBackUntilAProgramCompiles)
{
    // Qualities 3 and 2 fail, so a request for 3 compiles at 3, 2 and 1, which makes the three
    // logged keys.
    m_oModule.m_fnFails = [](const oSShaderVariantKey& a_rKey)
    { return a_rKey.Get(F::ShadowQuality) == 3 || a_rKey.Get(F::ShadowQuality) == 2; };
    oSShaderVariantKey oKey;
    oKey.SetShadow(1, true);
    oKey.Set(F::LightCount, 2);
    oKey.SetLightType(0, 1);
    oKey.SetLightType(1, 3);
    oKey.Set(F::ShadowQuality, 3);
    oCShader* pShader = LoadShader("Lit.px.ot");
    oCShaderVariant* pVariant = pShader->GetVariant(oKey);
    ASSERT_NE(nullptr, pVariant);
    ASSERT_EQ(3u, m_oModule.m_vCompiledKeys.size());
    // The variant records the quality it was really built with, 1, while its cache entry below
    // keeps the requested 3. A later request for quality 3 then finds this entry and does not
    // repeat the failed attempts.
    EXPECT_EQ(1u, pVariant->m_oKey.Get(F::ShadowQuality));
    EXPECT_TRUE(pVariant->IsValid());
    EXPECT_FALSE(pVariant->m_bLocked);
    EXPECT_EQ(1u, pVariant->m_uApiObjectCreated);
    EXPECT_EQ(3u, pShader->GetCachedKeys()[0].Get(F::ShadowQuality));
}

// The key asks for quality 3 but sets no shadow slot, so there is no lower quality to try and one
// failure settles it. GetVariant still returns a non-null variant, so callers have to ask IsValid
// before they use it.
TEST_F(oCShaderTest, FailureWithoutShadowsInvalidatesAtOnce)
{
    m_oModule.m_fnFails = [](const oSShaderVariantKey&) { return true; };
    oSShaderVariantKey oKey;
    oKey.Set(F::ShadowQuality, 3);
    oCShader* pShader = LoadShader("Broken.px.ot");
    oCShaderVariant* pVariant = pShader->GetVariant(oKey);
    ASSERT_NE(nullptr, pVariant);
    EXPECT_EQ(1u, m_oModule.m_vCompiledKeys.size());
    EXPECT_FALSE(pVariant->IsValid());
    EXPECT_TRUE(pVariant->m_bLocked);
    // Cached all the same: asking again compiles nothing.
    EXPECT_EQ(pVariant, pShader->GetVariant(oKey));
    EXPECT_EQ(1u, m_oModule.m_vCompiledKeys.size());
}

// Reloading the content empties the cache, so key 0x4 is compiled a second time: two compiles
// before the reload and one after it make three. Releasing the API object empties the cache as
// well.
TEST_F(oCShaderTest, ReloadDropsTheVariants)
{
    oCShader* pShader = LoadShader("Reload.px.ot");
    pShader->GetVariant(KeyOf(0x4));
    pShader->GetVariant(KeyOf(0x8));
    EXPECT_TRUE(pShader->LoadContent());
    EXPECT_EQ(0u, pShader->GetVariantCount());
    pShader->GetVariant(KeyOf(0x4));
    EXPECT_EQ(3u, m_oModule.m_vCompiledKeys.size());
    EXPECT_TRUE(pShader->ReleaseApiObject());
    EXPECT_EQ(0u, pShader->GetVariantCount());
    // The module records a single release, although three variants were compiled during the test.
    ASSERT_EQ(1u, m_oModule.m_vReleasedShaders.size());
}

// The libraries are emptied one after another at the end of a run (or of a
// test): a shader that outlives its freed variants compiles its keys again,
// and variants that outlive their shader no longer name it.
TEST_F(oCShaderTest, VariantsAndShadersFreedApartForgetEachOther)
{
    oCShader* pShader = LoadShader("Outlives.px.ot");
    pShader->GetVariant(KeyOf(0x4));
    pShader->GetVariant(KeyOf(0x8));
    // The shader is still held here, so it must drop its entries for the freed variants; otherwise
    // the next GetVariant would return a dangling pointer.
    oCShaderVariant::GetLibrary().ReleaseAll();
    EXPECT_EQ(0u, pShader->GetVariantCount());
    oCShaderVariant* pAgain = pShader->GetVariant(KeyOf(0x4));
    ASSERT_NE(nullptr, pAgain);
    EXPECT_TRUE(pAgain->IsValid());
    EXPECT_EQ(pShader, pAgain->m_pShader);
    EXPECT_EQ(3u, m_oModule.m_vCompiledKeys.size());

    // This reference keeps one variant alive while its shader is freed. From the ReleaseAll below,
    // pShader must not be used any more, and the variant's own pointer to it has to be null.
    oCTResourcePtr<oCShaderVariant> rKept;
    rKept.Assign(pAgain);
    m_vpHeld.clear();
    oCShader::GetLibrary().ReleaseAll();
    EXPECT_EQ(nullptr, rKept->m_pShader);
    rKept.Release();
}

// The companion must be in the archive before the shader is loaded, since the first lookup happens
// then. The stored name has neither folder nor extension: "Lights\\Omni.px.ot" yields
// "Omni_binary_shadow". A shader with no such entry keeps an empty name.
TEST_F(oCShaderTest, BinaryShadowCompanionIsFoundOnActivation)
{
    oSArchiveEntry* pCompanion = m_oArchive.AddEntry(oSStringRef(), oSStringRef("Lights\\Omni_binary_shadow.px.ot"));
    oCShader* pShader = LoadShader("Lights\\Omni.px.ot");
    EXPECT_STREQ("Omni_binary_shadow", pShader->m_sBinaryShadowName.GetText());
    oCShader* pOther = LoadShader("Lights\\Spot.px.ot");
    EXPECT_TRUE(pOther->m_sBinaryShadowName.IsEmpty());

    // The companion leaves the archive; unlocking the active shader looks again.
    pCompanion->m_sName = oSStringRef("Lights\\Gone.px.ot");
    pShader->Lock();
    pShader->Unlock();
    EXPECT_TRUE(pShader->m_sBinaryShadowName.IsEmpty());
    EXPECT_FALSE(pShader->m_bLocked);
}

TEST_F(oCShaderTest, ResetVariantParametersResetsEveryCachedSet)
{
    oCShader* pShader = LoadShader("Params.px.ot");
    oCShaderVariant* pVariant = pShader->GetVariant(KeyOf(0));
    pVariant->m_oParams.SetFloatParam("u_Float", 4.0f);
    // Clears the flags raised by the set above, so a raised flag at the end can only come from the
    // reset.
    pVariant->m_oParams.ClearValueFlags();
    // Called on the shader, not on the variant, so it has to reach the parameter sets of its
    // cached variants.
    pShader->ResetVariantParameters();
    auto* pFloat = static_cast<oCFloatShaderParam*>(pVariant->m_oParams.FindParam("u_Float"));
    ASSERT_NE(nullptr, pFloat);
    EXPECT_EQ(0.0f, pFloat->GetValue());
    EXPECT_TRUE(pFloat->m_bValueSet);
}

// Apply uploads the set's own parameters first and then each bloc's values, leaving out whatever
// has no parameters. With one own parameter and the blocs Empty and Fog, that gives two uploads
// instead of three.
TEST_F(oCShaderTest, ExtendedSetUploadsSetBySet)
{
    oCShaderParamBlocRegistry oRegistry;
    oCShaderParamBlocDef* pDef = oRegistry.CreateDef("Fog", 3);
    pDef->m_oParams.AddFloatParam("u_FogStart");
    oCShaderParamBlocDef* pEmpty = oRegistry.CreateDef("Empty", 4);

    oCShaderParamSetEx oSet;
    oSet.Apply(nullptr);
    EXPECT_TRUE(m_oModule.m_vApplied.empty());
    oSet.CreateBlocValues(*pEmpty);
    oSet.Apply(nullptr);
    EXPECT_TRUE(m_oModule.m_vApplied.empty());

    oSet.AddIntParam("u_Own");
    oCShaderParamBlocValues* pValues = oSet.CreateBlocValues(*pDef);
    oSet.Apply(nullptr);
    ASSERT_EQ(2u, m_oModule.m_vApplied.size());
    EXPECT_EQ(&oSet, m_oModule.m_vApplied[0].m_pSet);
    EXPECT_EQ(&pValues->m_oParams, m_oModule.m_vApplied[1].m_pSet);
    EXPECT_EQ(2u, m_oModule.m_vApplied[1].m_uMode);

    // Clearing the changed state stamps the values with the module's current render counter.
    pValues->ClearChanged();
    EXPECT_EQ(m_oModule.GetRenderCounter(), pValues->m_uStamp);
}

// A global reference carries a category and a path and has no resource until it is resolved. Two
// different references may name one path, and the library then gives both the same shader.
TEST_F(oCShaderTest, GlobalReferencesOfOnePathShareTheShader)
{
    oCGlobalShaderRef& rFirst = oGetGlobalShaderRef(oEGlobalShader::Q1TransitionCopy);
    oCGlobalShaderRef& rSecond = oGetGlobalShaderRef(oEGlobalShader::DdprpCopy);
    EXPECT_STREQ("shaders", rFirst.GetCategory().GetText());
    EXPECT_STREQ("DirectCopy.px.ot", rSecond.GetPath().GetText());
    EXPECT_EQ(nullptr, rFirst.GetResource());
    EXPECT_STREQ("SsgiBlurFx.px.ot", oGetGlobalShaderRef(oEGlobalShader::SsgiBlur).GetPath().GetText());
    EXPECT_STREQ("DDPRP\\Lights\\DDPRP_PBR_AmbLight.px.ot",
                 oGetGlobalShaderRef(oEGlobalShader::DdprpPbrAmbient).GetPath().GetText());
    // Taking the names: both resolve to one shader of the library.
    m_oArchive.AddEntry(oSStringRef(), oSStringRef("DirectCopy.px.ot"));
    oCShader* pFromFirst = LoadShader(rFirst.GetPath().GetText());
    oCShader* pFromSecond = LoadShader(rSecond.GetPath().GetText());
    EXPECT_EQ(pFromFirst, pFromSecond);
}

TEST_F(oCShaderTest, CookedFormsFollowTheEngineSwitch)
{
    oCShader* pShader = LoadShader("Cooked.px.ot");
    oCShaderVariant* pVariant = pShader->GetVariant(KeyOf(0));
    // The switch is global to the process, so its value is saved here and put back after the loop.
    const bool bWas = oAreCookedVariantsEnabled();
    for (bool bOn : {false, true})
    {
        oSetCookedVariantsEnabled(bOn);
        // The shader and the variant were made before the switch changed, so both must read it at
        // the time of the call and not keep a copy.
        EXPECT_EQ(bOn, pShader->UsesCooking());
        EXPECT_EQ(bOn, pVariant->UsesCooking());
    }
    oSetCookedVariantsEnabled(bWas);
    // Neither form reads anything.
    EXPECT_TRUE(pShader->LoadCooked(oCString()));
    // Unlike LoadContent, LoadCooked leaves the cached variants in place.
    EXPECT_EQ(1u, pShader->GetVariantCount());
}

// A pass binds the program of its material's shader for its key: built on
// the first bind and cached, so a second bind with the key gets the same
// program without a build; another key builds its own. A material without
// a shader leaves the binding as the caller set it.
TEST_F(oCShaderTest, BindingAMaterialsProgramBuildsItOncePerKey)
{
    // The material finds its shader through the resource manager.
    oSResourceManager::Get().Start();
    // Loaded from the test's archive beforehand, so the material's reference, with the same
    // category and path, resolves to a shader already in the library.
    ASSERT_NE(LoadShader("DirectCopy.px.ot"), nullptr);
    oCMaterial oMaterial;
    oMaterial.SetShader(oCResourceRef(oSStringRef("shaders"), oSStringRef("DirectCopy.px.ot"), nullptr));
    oCShader* pShader = oMaterial.GetShader();
    ASSERT_NE(pShader, nullptr);
    // From here on the log counts only what the bindings build.
    m_oModule.m_vCompiledKeys.clear();

    oSShaderProgramBinding oFirst, oSecond, oOther;
    oFirst.Bind(oMaterial, KeyOf(0x200));
    ASSERT_NE(oFirst.m_pProgram, nullptr);
    // Bind chooses the program but does not mark it as bound.
    EXPECT_FALSE(oFirst.m_bBound);
    EXPECT_EQ(m_oModule.m_vCompiledKeys.size(), 1u);
    oSecond.Bind(oMaterial, KeyOf(0x200));
    EXPECT_EQ(oSecond.m_pProgram, oFirst.m_pProgram);
    EXPECT_EQ(m_oModule.m_vCompiledKeys.size(), 1u);
    EXPECT_EQ(pShader->GetVariantCount(), 1u);
    // The binding points at the shader's cached variant itself, not at a copy.
    EXPECT_EQ(oFirst.m_pProgram, pShader->GetVariant(KeyOf(0x200)));
    oOther.Bind(oMaterial, KeyOf(0x400));
    ASSERT_NE(oOther.m_pProgram, nullptr);
    EXPECT_NE(oOther.m_pProgram, oFirst.m_pProgram);
    EXPECT_EQ(m_oModule.m_vCompiledKeys.size(), 2u);

    oCMaterial oWithout;
    ASSERT_EQ(oWithout.GetShader(), nullptr);
    oSShaderProgramBinding oCleared;
    oCleared.Bind(oWithout, KeyOf(0x200));
    EXPECT_EQ(oCleared.m_pProgram, nullptr);
    EXPECT_FALSE(oCleared.m_bBound);
    // Whatever the caller left in it stays.
    oSShaderProgramBinding oLeft;
    oLeft.m_bBound = true;
    oLeft.m_pProgram = oFirst.m_pProgram;
    oLeft.Bind(oWithout, KeyOf(0x400));
    EXPECT_EQ(oLeft.m_pProgram, oFirst.m_pProgram);
    EXPECT_TRUE(oLeft.m_bBound);
    oMaterial.SetShader(oCResourceRef());
}
