// 10,000 frames of 0.02 s of one boat's ride, steered in gear 1 (4 units a
// second) along a 112-unit line that it loops, over a water ground shaped
// as a height field: 64 x 64 quads two units apart (128 x 128 units about
// the origin, gently waved, 0.25 high), cut into 64 grounds of 8 x 8 quads,
// four to a kluster of 32 x 32 units (16 klusters in the level-wide
// sector). Each frame the boat steps its speed, heading and corridor
// offset, follows its path, floats and sways on its two springs, probes the
// ground below (the water's height), sweeps its hull's cylinder against the
// walls, lays out its model matrix and plays its (absent) animations,
// wakes and sound.
//
// Beside it, Bullet's raycast vehicle (a 2 x 1 x 4 box of 800 kg on four
// wheels) drives a circle at the same speed on a btHeightfieldTerrainShape
// of the same heights in a discrete dynamics world, one fixed step of 0.02 s
// a frame: the vehicle's four suspension rays against the height field,
// the chassis' contacts, the solver and the integration. The counter
// "speed" gives each side's speed at the end. What differs: the boat is
// kinematic along its path (its springs and float are its own), the vehicle
// is a rigid body. Both start afresh before each run of 10,000 frames.
// pair: BM_LegacyBoatRide | BM_BulletRaycastVehicle | <= 0.5 -- same frames and speed; the boat follows its path, the car is a rigid body
#include "KGameplayBenchLevel.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Gameplay/Water/CKHkBoat.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacyWaterRecords.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int s_iBoatFrames = 10000;
constexpr float s_fBoatStep = 0.02f;
constexpr float s_fBoatSpeed = 4.0f; // the boat's gear 1
constexpr int s_iBoatQuads = 64;     // per side of the height field
constexpr float s_fBoatCell = 2.0f;
constexpr int s_iBoatTile = 8;       // quads per side of a ground
constexpr int s_iBoatKlusterTiles = 2;
constexpr float s_fBoatHalfField = s_iBoatQuads * s_fBoatCell * 0.5f;
constexpr float s_fBoatLine = 56.0f; // half the path's length

// The height field's height at grid point (c, r), 0 to 64 each way.
float BoatFieldHeight(int a_iColumn, int a_iRow)
{
    return 0.25f * std::sin(float(a_iColumn + a_iRow) * 0.7f);
}
float BoatFieldX(int a_iColumn)
{
    return float(a_iColumn) * s_fBoatCell - s_fBoatHalfField;
}

// The ground of the tile whose first quad is (c0, r0): its grid points and
// two triangles per quad, a water ground of reference height 0.
oSLegacyMesh BoatTileGround(int a_iColumn0, int a_iRow0)
{
    oSLegacyMesh o;
    for (int r = 0; r <= s_iBoatTile; ++r)
        for (int c = 0; c <= s_iBoatTile; ++c)
            o.m_vVertices.push_back(
                {BoatFieldX(a_iColumn0 + c), BoatFieldHeight(a_iColumn0 + c, a_iRow0 + r), BoatFieldX(a_iRow0 + r)});
    for (int r = 0; r < s_iBoatTile; ++r)
        for (int c = 0; c < s_iBoatTile; ++c)
        {
            const auto i0 = std::uint16_t(r * (s_iBoatTile + 1) + c);
            const auto i1 = std::uint16_t(i0 + 1);
            const auto i3 = std::uint16_t(i0 + s_iBoatTile + 1);
            const auto i2 = std::uint16_t(i3 + 1);
            o.m_vTriangles.push_back({i0, i3, i1});
            o.m_vTriangles.push_back({i2, i1, i3});
        }
    o.m_uGroundFlags = 1u << 1;
    return o;
}

// The boat (2, 39) on its leaf (11, 8), its life (3, 55), the flagged path
// (12, 23) over the line (12, 30) along +z through the field's middle, the
// tiles' grounds (12, 18) and their klusters (12, 66, linked in a list).
std::vector<oSLegacyClassRecords> BoatBenchClasses()
{
    oSLegacyBoatRecord oBoat;
    oBoat.m_oHook = {oLegacyNoRef, 0, oLegacyRef(3, 55), oLegacyRef(11, 8)};
    oBoat.m_uPath = oLegacyRef(12, 23);
    constexpr int iTiles = s_iBoatQuads / s_iBoatTile;
    constexpr int iKlusters = iTiles / s_iBoatKlusterTiles;
    oSLegacyClassRecords oGrounds{12, 18, iTiles * iTiles, 1, 0, {}};
    oSLegacyClassRecords oKlusters{12, 66, iKlusters * iKlusters, 2, 0, {}};
    for (int kr = 0; kr < iKlusters; ++kr)
        for (int kc = 0; kc < iKlusters; ++kc)
        {
            std::vector<std::uint32_t> vGrounds;
            for (int tr = 0; tr < s_iBoatKlusterTiles; ++tr)
                for (int tc = 0; tc < s_iBoatKlusterTiles; ++tc)
                {
                    const int iColumn = (kc * s_iBoatKlusterTiles + tc) * s_iBoatTile;
                    const int iRow = (kr * s_iBoatKlusterTiles + tr) * s_iBoatTile;
                    vGrounds.push_back(oLegacyRef(12, 18, std::uint32_t(oGrounds.m_vObjects.size())));
                    oGrounds.m_vObjects.push_back(oLegacyGroundData(BoatTileGround(iColumn, iRow)));
                }
            const int iColumn0 = kc * s_iBoatKlusterTiles * s_iBoatTile;
            const int iRow0 = kr * s_iBoatKlusterTiles * s_iBoatTile;
            const int iSpan = s_iBoatKlusterTiles * s_iBoatTile;
            const oSLegacyBox oBox{{BoatFieldX(iColumn0 + iSpan), 2.0f, BoatFieldX(iRow0 + iSpan)},
                                   {BoatFieldX(iColumn0), -2.0f, BoatFieldX(iRow0)}};
            const std::uint32_t uIndex = std::uint32_t(oKlusters.m_vObjects.size());
            const std::uint32_t uNext = uIndex + 1 < std::uint32_t(iKlusters * iKlusters) ? oLegacyRef(12, 66, uIndex + 1) : oLegacyNoRef;
            oKlusters.m_vObjects.push_back(oLegacyMeshKlusterData(oBox, vGrounds, {}, {}, uNext));
        }
    return {{2, 39, 1, 1, 0, {oLegacyBoatData(oBoat)}},
            {3, 55, 1, 1, 0, {oLegacyBoatLifeData(oLegacyRef(2, 39), oLegacyNoRef, 0, oLegacyRef(2, 39))}},
            {11, 8, 1, 2, 0, {oLegacyLeafData(oSLegacyLeafRecord{})}},
            {12, 23, 1, 1, 0, {oLegacyFlaggedPathData(oLegacyRef(12, 30), 0.0f, {})}},
            {12, 30, 1, 1, 0, {oLegacyLineData({{0.0f, 0.0f, -s_fBoatLine}, {0.0f, 0.0f, s_fBoatLine}})}},
            oGrounds,
            oKlusters};
}

// The legacy side: the level read, its klusters the level-wide sector's,
// a collision service of no pairs for the probe and the sweep.
struct SBoatBenchWorld
{
    SBoatBenchWorld()
    {
        if (!m_oLevel.Load(BoatBenchClasses()))
            return;
        m_pBoat = m_oLevel.Object<CKHkBoat>(oLegacyRef(2, 39));
        if (!m_pBoat || !m_pBoat->m_pLife)
            return;
        m_oSectors.m_vSectors[0].m_pFirst = m_oLevel.Object<IKBaseClass>(oLegacyRef(12, 66));
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetLevel(&m_oSectors);
        pPages->SetCollisionService(&m_oCollision);
        m_oCollision.UpdateKlusters();
        m_pBoat->m_pLife->Start();
        m_bStarted = m_pBoat->GetPathLength() > 0.0f;
    }
    ~SBoatBenchWorld()
    {
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetCollisionService(nullptr);
        pPages->SetLevel(nullptr);
    }
    // Back at the path's start, steered in gear 1.
    void Restart()
    {
        m_pBoat->m_pLife->Restart();
        m_pBoat->OnMessage(0x4900, nullptr);
        m_pBoat->OnMessage(0x4907, nullptr);
        m_pBoat->SetGear(1);
    }

    KGameplayBenchLevel m_oLevel;
    KLevelSectorTable m_oSectors;
    CKSrvCollision m_oCollision;
    CKHkBoat* m_pBoat = nullptr;
    bool m_bStarted = false;
};

void BM_LegacyBoatRide(benchmark::State& a_rState)
{
    // Its own world for each call (the graphics library is the process's:
    // the next benchmark starts its own).
    SBoatBenchWorld oWorld;
    if (!oWorld.m_bStarted)
    {
        a_rState.SkipWithError("the boat's level did not load");
        return;
    }
    CKHkBoat* pBoat = oWorld.m_pBoat;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        oWorld.Restart();
        a_rState.ResumeTiming();
        for (int f = 0; f < s_iBoatFrames; ++f)
            pBoat->Ride(s_fBoatStep);
        benchmark::DoNotOptimize(pBoat->m_vPosition);
    }
    // Afloat on the water ground, at its gear's speed.
    if (pBoat->ProbeKind() != 0 || pBoat->GetDriveMode() != CKHkBoat::DriveSteered)
        a_rState.SkipWithError("the boat left the water or its ride");
    a_rState.counters["speed"] = double(pBoat->m_fSpeed);
}
BENCHMARK(BM_LegacyBoatRide)->Unit(benchmark::kMillisecond);

// A discrete dynamics world holding the height field and the vehicle, the
// front wheels turned for a circle of about 15 units.
struct SBulletVehicleWorld
{
    SBulletVehicleWorld()
        : m_oDispatcher(&m_oConfig),
          m_oWorld(&m_oDispatcher, &m_oBroadphase, &m_oSolver, &m_oConfig)
    {
        m_oWorld.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        for (int r = 0; r <= s_iBoatQuads; ++r)
            for (int c = 0; c <= s_iBoatQuads; ++c)
                m_vHeights.push_back(BoatFieldHeight(c, r));
        m_pField = std::make_unique<btHeightfieldTerrainShape>(s_iBoatQuads + 1, s_iBoatQuads + 1, m_vHeights.data(),
                                                               -0.25f, 0.25f, 1, false);
        m_pField->setLocalScaling(btVector3(s_fBoatCell, 1.0f, s_fBoatCell));
        m_pFieldBody = std::make_unique<btRigidBody>(0.0f, nullptr, m_pField.get());
        m_oWorld.addRigidBody(m_pFieldBody.get());

        const btScalar fMass = 800.0f;
        btVector3 vInertia(0.0f, 0.0f, 0.0f);
        m_oChassisShape.calculateLocalInertia(fMass, vInertia);
        m_oMotion.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 1.2f, -s_fBoatLine + 10.0f)));
        m_pChassis = std::make_unique<btRigidBody>(fMass, &m_oMotion, &m_oChassisShape, vInertia);
        m_pChassis->setActivationState(DISABLE_DEACTIVATION);
        m_oWorld.addRigidBody(m_pChassis.get());

        m_pRaycaster = std::make_unique<btDefaultVehicleRaycaster>(&m_oWorld);
        m_pVehicle = std::make_unique<btRaycastVehicle>(m_oTuning, m_pChassis.get(), m_pRaycaster.get());
        m_pVehicle->setCoordinateSystem(0, 1, 2);
        const btVector3 vDown(0.0f, -1.0f, 0.0f), vAxle(-1.0f, 0.0f, 0.0f);
        for (int i = 0; i < 4; ++i)
        {
            const bool bFront = i < 2;
            const btVector3 vAt((i & 1) ? -0.9f : 0.9f, -0.2f, bFront ? 1.4f : -1.4f);
            btWheelInfo& rWheel = m_pVehicle->addWheel(vAt, vDown, vAxle, 0.5f, 0.4f, m_oTuning, bFront);
            rWheel.m_suspensionStiffness = 20.0f;
            rWheel.m_wheelsDampingRelaxation = 2.3f;
            rWheel.m_wheelsDampingCompression = 4.4f;
            rWheel.m_frictionSlip = 1000.0f;
            rWheel.m_rollInfluence = 0.1f;
        }
        m_oWorld.addVehicle(m_pVehicle.get());
        m_pVehicle->setSteeringValue(0.2f, 0);
        m_pVehicle->setSteeringValue(0.2f, 1);
    }
    ~SBulletVehicleWorld()
    {
        m_oWorld.removeVehicle(m_pVehicle.get());
        m_oWorld.removeRigidBody(m_pChassis.get());
        m_oWorld.removeRigidBody(m_pFieldBody.get());
    }
    // The rear wheels hold the speed (a force proportional to what is
    // missing), then one fixed step.
    void Frame()
    {
        const btScalar fSpeed = m_pVehicle->getCurrentSpeedKmHour() / 3.6f;
        const btScalar fForce = btClamped(btScalar(2000.0f) * (s_fBoatSpeed - fSpeed), btScalar(-2000.0f), btScalar(2000.0f));
        m_pVehicle->applyEngineForce(fForce, 2);
        m_pVehicle->applyEngineForce(fForce, 3);
        m_oWorld.stepSimulation(s_fBoatStep, 1, s_fBoatStep);
    }

    btDefaultCollisionConfiguration m_oConfig;
    btCollisionDispatcher m_oDispatcher;
    btDbvtBroadphase m_oBroadphase;
    btSequentialImpulseConstraintSolver m_oSolver;
    btDiscreteDynamicsWorld m_oWorld;
    std::vector<float> m_vHeights;
    std::unique_ptr<btHeightfieldTerrainShape> m_pField;
    std::unique_ptr<btRigidBody> m_pFieldBody;
    btBoxShape m_oChassisShape{btVector3(1.0f, 0.5f, 2.0f)};
    btDefaultMotionState m_oMotion;
    std::unique_ptr<btRigidBody> m_pChassis;
    btRaycastVehicle::btVehicleTuning m_oTuning;
    std::unique_ptr<btDefaultVehicleRaycaster> m_pRaycaster;
    std::unique_ptr<btRaycastVehicle> m_pVehicle;
};

void BM_BulletRaycastVehicle(benchmark::State& a_rState)
{
    std::unique_ptr<SBulletVehicleWorld> pWorld;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        pWorld.reset();
        pWorld = std::make_unique<SBulletVehicleWorld>();
        a_rState.ResumeTiming();
        for (int f = 0; f < s_iBoatFrames; ++f)
            pWorld->Frame();
        benchmark::DoNotOptimize(pWorld->m_pChassis->getWorldTransform());
    }
    // Still on its wheels on the field, at the speed it holds.
    const btVector3& rAt = pWorld->m_pChassis->getWorldTransform().getOrigin();
    if (std::fabs(rAt.x()) > s_fBoatHalfField || std::fabs(rAt.z()) > s_fBoatHalfField || rAt.y() < 0.0f || rAt.y() > 2.0f
        || pWorld->m_pVehicle->getWheelInfo(2).m_raycastInfo.m_isInContact == false)
        a_rState.SkipWithError("the vehicle left the height field");
    a_rState.counters["speed"] = double(pWorld->m_pVehicle->getCurrentSpeedKmHour() / 3.6f);
}
BENCHMARK(BM_BulletRaycastVehicle)->Unit(benchmark::kMillisecond);
} // namespace
