// Detection of 10,000 points against 1,000 detector volumes, 200 of each
// kind (box, sphere, cylinder, cone, capsule), each placed by a position and
// a rotation: the detector's test (the point taken into the detector's frame
// by its rows, then the volume's containment) beside Bullet's shape tests on
// the same volumes and transforms (btBoxShape::isInside for boxes, the
// GJK signed distance of btGjkEpaSolver2 for the round kinds, whose shapes
// have no inside test). Both count the points inside: the counts agree but
// for the odd point on a surface (21,474 and 21,473 when written).
// Both run in one program so the ratio is read from one run.
// pair: BM_DetectorVolumesContain | BM_BulletShapesContain | <= 1.5
#include "Kernel/Math/oCExtentUnion.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCQuaternion.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConeShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr int c_iVolumes = 1000;
constexpr int c_iPoints = 10000;

struct oSDetectorVolume
{
    oCExtentUnion m_oExtent;
    oCVec3 m_v3Position;
    oCVec3 m_av3Rows[3];
};

struct oSDetectionBench
{
    std::vector<oSDetectorVolume> m_vVolumes;
    std::vector<std::unique_ptr<btConvexShape>> m_vpShapes;
    std::vector<btTransform> m_vTransforms;
    std::vector<oCVec3> m_vPoints;

    oSDetectionBench()
    {
        std::uint32_t uSeed = 12345u;
        auto Draw = [&uSeed]()
        {
            uSeed = uSeed * 1664525u + 1013904223u;
            return float(uSeed >> 8) / float(1u << 24);
        };
        for (int i = 0; i < c_iVolumes; ++i)
        {
            oSDetectorVolume oVolume;
            oVolume.m_v3Position = oCVec3(Draw() * 40.0f, Draw() * 4.0f, Draw() * 40.0f);
            oCQuaternion qRotation(Draw() - 0.5f, Draw() - 0.5f, Draw() - 0.5f, Draw() - 0.5f);
            qRotation.Normalize();
            oCMatrix4 m4;
            m4.SetRotationTranslation(oCVec3(), qRotation);
            for (int r = 0; r < 3; ++r)
                oVolume.m_av3Rows[r] = m4.GetRow(r);
            const float a = 0.5f + Draw() * 2.0f, b = 0.5f + Draw() * 2.0f, c = 0.5f + Draw() * 2.0f;
            std::unique_ptr<btConvexShape> pShape;
            switch (i % 5)
            {
            case 0:
                oVolume.m_oExtent.SetBox(oCVec3(a, b, c));
                pShape = std::make_unique<btBoxShape>(btVector3(a, b, c));
                break;
            case 1:
                oVolume.m_oExtent.SetSphere(a);
                pShape = std::make_unique<btSphereShape>(a);
                break;
            case 2:
                oVolume.m_oExtent.SetCylinder(a, b);
                pShape = std::make_unique<btCylinderShape>(btVector3(a, b, a));
                break;
            case 3:
            {
                // Apex at -h, base of radius tan(angle) 2h at +h: Bullet's cone
                // has its apex at +h along Y, so it is turned upside down.
                oVolume.m_oExtent.SetCone(0.5f, b);
                pShape = std::make_unique<btConeShape>(std::tan(0.5f) * 2.0f * b, 2.0f * b);
                break;
            }
            default:
                oVolume.m_oExtent.SetCapsule(a, 2.0f * b);
                pShape = std::make_unique<btCapsuleShape>(a, 2.0f * b);
                break;
            }
            pShape->setMargin(0.0f);
            btQuaternion qBullet(qRotation.m_fX, qRotation.m_fY, qRotation.m_fZ, qRotation.m_fW);
            // Our rows are the world axes of the frame; Bullet's basis maps
            // local to world by columns, the same rotation.
            btTransform oTransform(qBullet, btVector3(oVolume.m_v3Position.m_fX, oVolume.m_v3Position.m_fY,
                                                      oVolume.m_v3Position.m_fZ));
            if (i % 5 == 3)
                oTransform.setBasis(oTransform.getBasis() *
                                    btMatrix3x3(btQuaternion(btVector3(1, 0, 0), SIMD_PI)));
            m_vVolumes.push_back(oVolume);
            m_vpShapes.push_back(std::move(pShape));
            m_vTransforms.push_back(oTransform);
        }
        for (int i = 0; i < c_iPoints; ++i)
            m_vPoints.emplace_back(Draw() * 42.0f - 1.0f, Draw() * 6.0f - 1.0f, Draw() * 42.0f - 1.0f);
    }
};

oSDetectionBench& Bench()
{
    static oSDetectionBench s_oBench;
    return s_oBench;
}

void BM_DetectorVolumesContain(benchmark::State& a_rState)
{
    const oSDetectionBench& rBench = Bench();
    std::int64_t iInside = 0;
    for (auto _ : a_rState)
    {
        iInside = 0;
        for (const oCVec3& rv3Point : rBench.m_vPoints)
            for (const oSDetectorVolume& rVolume : rBench.m_vVolumes)
            {
                const oCVec3 d = rv3Point - rVolume.m_v3Position;
                const oCVec3 v3Local(oCVec3::Dot(rVolume.m_av3Rows[0], d),
                                     oCVec3::Dot(rVolume.m_av3Rows[1], d),
                                     oCVec3::Dot(rVolume.m_av3Rows[2], d));
                iInside += rVolume.m_oExtent.Contains(v3Local, 0.0f) ? 1 : 0;
            }
        benchmark::DoNotOptimize(iInside);
    }
    a_rState.counters["inside"] = double(iInside);
    a_rState.SetItemsProcessed(a_rState.iterations() * c_iPoints * c_iVolumes);
}

void BM_BulletShapesContain(benchmark::State& a_rState)
{
    const oSDetectionBench& rBench = Bench();
    std::int64_t iInside = 0;
    for (auto _ : a_rState)
    {
        iInside = 0;
        for (const oCVec3& rv3Point : rBench.m_vPoints)
        {
            const btVector3 oPoint(rv3Point.m_fX, rv3Point.m_fY, rv3Point.m_fZ);
            for (std::size_t i = 0; i < rBench.m_vpShapes.size(); ++i)
            {
                const btTransform& rTransform = rBench.m_vTransforms[i];
                if (i % 5 == 0)
                {
                    const auto* pBox = static_cast<const btBoxShape*>(rBench.m_vpShapes[i].get());
                    iInside += pBox->isInside(rTransform.invXform(oPoint), 0.0f) ? 1 : 0;
                    continue;
                }
                btGjkEpaSolver2::sResults oResults;
                const btScalar fDistance = btGjkEpaSolver2::SignedDistance(
                    oPoint, 0.0f, rBench.m_vpShapes[i].get(), rTransform, oResults);
                iInside += fDistance < 0.0f ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(iInside);
    }
    a_rState.counters["inside"] = double(iInside);
    a_rState.SetItemsProcessed(a_rState.iterations() * c_iPoints * c_iVolumes);
}
} // namespace

BENCHMARK(BM_DetectorVolumesContain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletShapesContain)->Unit(benchmark::kMillisecond);
