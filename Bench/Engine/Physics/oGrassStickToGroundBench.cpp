// pair: BM_GrassFieldStickToGround | BM_BulletGrassDropRays | <= 1.1
//
// A "Stick to ground" grass field of 10,000 points (100 x 100 m at one a
// square metre) dropped onto a ground of 100 static boxes of varied heights
// through the physics world's ray test, beside the same 10,000 downward
// btCollisionWorld::rayTest calls made directly on Bullet (same positions,
// nearest hit kept).

#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Terrain/oCGrassField.h"
#include "Engine/Terrain/oCGrassFieldSettings.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// Times dropping grass points onto uneven ground, by the engine's grass field and by a plain loop
// of Bullet rays. Both benchmarks build the same ground of static boxes before timing. The field
// gets its area, density and seed from one settings function, while the ray loop repeats the seed
// and area as its own constants, so a change to one side must be made to the other.
struct oSGrassBenchGround
{
    std::unique_ptr<oCBulletWorld> m_pWorld = std::make_unique<oCBulletWorld>();
    std::vector<oIStaticBox*> m_vpBoxes;

    oSGrassBenchGround()
    {
        for (int i = 0; i < 100; ++i)
        {
            // Tops take five heights from -1 to -3: i = 3 gives 21 % 5 = 1, so a top of -1.5 and a
            // centre at -2.5. The 10 x 10 tiles meet edge to edge and cover 0 to 100 in x and z.
            const float fTop = -1.0f - float((i * 7) % 5) * 0.5f;
            oIStaticBox* pBox = m_pWorld->CreateStaticBox(oPhysicFilterAll, oCVec3(5.0f, 1.0f, 5.0f), nullptr);
            pBox->SetPosition(oCVec3(float(i % 10) * 10.0f + 5.0f, fTop - 1.0f, float(i / 10) * 10.0f + 5.0f));
            pBox->SetEnabled(true);
            m_vpBoxes.push_back(pBox);
        }
        m_pWorld->Step(0.0f);
    }
    ~oSGrassBenchGround()
    {
        for (oIStaticBox* pBox : m_vpBoxes)
            m_pWorld->DestroyStaticBox(pBox);
    }
};

oCGrassFieldSettings GrassBenchSettings()
{
    oCGrassFieldSettings oSettings;
    oSettings.m_ePlacement = oEGrassFieldPlacement::StickToGround;
    oSettings.m_v2AreaMin = oCVec2(0.0f, 0.0f);
    oSettings.m_v2AreaMax = oCVec2(100.0f, 100.0f);
    oSettings.m_fDensity = 1.0f;
    oSettings.m_uSeed = 5;
    return oSettings;
}

void BM_GrassFieldStickToGround(benchmark::State& a_rState)
{
    oSGrassBenchGround oGround;
    const oCGrassFieldSettings oSettings = GrassBenchSettings();
    oCGrassField oField;
    for (auto _ : a_rState)
    {
        oField.RebuildPoints(oSettings, oGround.m_pWorld.get(), oCVec3(0.0f, 0.0f, 0.0f));
        benchmark::DoNotOptimize(oField.GetDrop());
    }
    a_rState.counters["points"] = double(oField.GetPoints().Count());
}
BENCHMARK(BM_GrassFieldStickToGround)->Unit(benchmark::kMillisecond);

// The nearest hit of every object the ray meets.
struct oSGrassBenchNearest : btCollisionWorld::RayResultCallback
{
    // The fraction starts at 1, the ray's far end, and only a nearer hit lowers it, so the order
    // in which objects are met does not matter.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& a_rResult, bool) override
    {
        if (a_rResult.m_hitFraction < m_closestHitFraction)
            m_closestHitFraction = a_rResult.m_hitFraction;
        // hasHit() tests this pointer, so without it every ray would count as a miss.
        m_collisionObject = a_rResult.m_collisionObject;
        return m_closestHitFraction;
    }
};

void BM_BulletGrassDropRays(benchmark::State& a_rState)
{
    oSGrassBenchGround oGround;
    btDiscreteDynamicsWorld& rWorld = oGround.m_pWorld->GetDynamicsWorld();
    std::vector<float> vfHeights(10000);
    for (auto _ : a_rState)
    {
        // The field's positions: two draws of the grass sequence a point.
        std::uint32_t uSeed = 5;
        // Each draw advances the seed, wrapping at 32 bits, and maps 15 of its bits to 0..1. From
        // seed 5 the state becomes 3601076, the bits give 54, and x is about 0.165.
        const auto Unit = [&uSeed]() {
            uSeed = uSeed * 214013u + 2531011u;
            return float((uSeed >> 16) & 0x7FFFu) * (1.0f / 32767.0f);
        };
        float fDrop = 0.0f;
        for (int i = 0; i < 10000; ++i)
        {
            // x is drawn before z; swapping them would mirror the positions.
            const float x = Unit() * 100.0f, z = Unit() * 100.0f;
            oSGrassBenchNearest oCallback;
            oCallback.m_collisionFilterGroup = 0xFFFF;
            oCallback.m_collisionFilterMask = 0xFFFF;
            rWorld.rayTest(btVector3(x, 0.0f, z), btVector3(x, -10.0f, z), oCallback);
            // The ray is 10 long and starts at height 0, so a fraction of 0.15 means a height of
            // -1.5. A miss is stored as 0.
            vfHeights[std::size_t(i)] = oCallback.hasHit() ? -10.0f * oCallback.m_closestHitFraction : 0.0f;
            // Keeps the deepest drop so far: heights -1.5, -3, -2 leave 3.
            fDrop = vfHeights[std::size_t(i)] < -fDrop ? -vfHeights[std::size_t(i)] : fDrop;
        }
        benchmark::DoNotOptimize(fDrop);
        benchmark::DoNotOptimize(vfHeights.data());
    }
}
BENCHMARK(BM_BulletGrassDropRays)->Unit(benchmark::kMillisecond);
} // namespace
