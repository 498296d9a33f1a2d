/*
 * Spawns owned nodes into a private quad tree at game start and runs one query on them per update;
 * DebugDraw then shows the last result. The found list holds bare pointers to the spawned nodes,
 * so it has to be emptied before those are freed. Query and drawing take position and forward axis
 * from the same world transform and both switch on m_iGpnTestId, so a new query type needs a case
 * in each.
 */
#include "Engine/Editor/oCGpnTestGo.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oRandom.h"
#include "Kernel/Serialize/oISerializer.h"

#include <cmath>
#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCGpnTestGo, oCGpnTestGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

namespace
{
// A random fraction of three digits: 0, 0.001, ... 0.999.
float GpnFinderTestFraction()
{
    // The remainder leaves 1000 possible values, so 1 itself is not reached: a draw of 12345
    // leaves 345 and gives 0.345.
    return static_cast<float>(oRand() % 1000) * 0.001f;
}

// The z axis (0, 0, 1) turned by q, which is the third column of its rotation matrix; q is taken
// to have unit length. The identity gives (0, 0, 1), and a quarter turn about y, q = (0, 0.7071,
// 0, 0.7071), gives (1, 0, 0).
oCVec3 GpnFinderTestForward(const oCQuaternion& q)
{
    return oCVec3(2.0f * (q.m_fX * q.m_fZ + q.m_fW * q.m_fY), 2.0f * (q.m_fY * q.m_fZ - q.m_fW * q.m_fX),
                  1.0f - 2.0f * (q.m_fX * q.m_fX + q.m_fY * q.m_fY));
}

constexpr oCColor s_cGpnFinderTestRed{1.0f, 0.0f, 0.0f, 1.0f};
// Sixteen segments need seventeen points, hence the + 1 in the array size and the <= in the loop.
constexpr std::uint32_t s_uGpnFinderTestArcSegments = 16;

// An arc of that radius about the position, in the plane of the forward
// direction and the vertical, from -half angle to +half angle about the
// vertical axis.
void DrawGpnFinderTestArc(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Position, const oCVec3& a_v3Forward,
                          float a_fRadius, float a_fHalfAngle)
{
    oCVec3 av3Points[s_uGpnFinderTestArcSegments + 1];
    for (std::uint32_t u = 0; u <= s_uGpnFinderTestArcSegments; ++u)
    {
        // Runs evenly from one end to the other: u = 0 gives -half, u = 8 gives 0 and u = 16 gives
        // +half.
        const float fAngle = -a_fHalfAngle + 2.0f * a_fHalfAngle * float(u) / float(s_uGpnFinderTestArcSegments);
        const float fCos = std::cos(fAngle), fSin = std::sin(fAngle);
        // Turns the direction about the vertical axis and keeps its height, so every point of the
        // arc lies at the same y. Forward (0, 0, 1) at a quarter turn becomes (1, 0, 0).
        const oCVec3 v3Direction(a_v3Forward.m_fX * fCos + a_v3Forward.m_fZ * fSin, a_v3Forward.m_fY,
                                 -a_v3Forward.m_fX * fSin + a_v3Forward.m_fZ * fCos);
        av3Points[u] = a_v3Position + v3Direction * a_fRadius;
    }
    a_rDrawer.DrawLineStrip(av3Points, s_uGpnFinderTestArcSegments + 1, s_cGpnFinderTestRed, 1.0f);
}
} // namespace

void oCGpnTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gpn Finder Test"));
    a_pClass->SetVersion(1, 0);
    // Test objects are not copyable: without a copy callback a copy request
    // stops with an error before anything is built.
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
}

oCGpnTestGo::oCGpnTestGo()
{
    // Set once, before GameStart adds the first node. The square is centred on the origin and not
    // on the object.
    m_oGpnRoot.SetRootBounds(oSQuadBox2{-1000.0f, -1000.0f, 1000.0f, 1000.0f});
    SetWantsGameUpdate(true);
}

oCGpnTestGo::~oCGpnTestGo()
{
    // This body runs before the members are destroyed, so the tree still exists while the nodes
    // leave it.
    m_vpFoundNodes.Clear();
    FreeSpawnedNodes();
}

bool oCGpnTestGo::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The values carry no keys, so their order is the format; it differs from the order of
    // declaration. The count is stored as it is, and GameStart applies the limit.
    return oCPosRotGo::Serialize(s) && s.SerializeUInt32(&m_uGpnCount, nullptr) &&
           s.SerializeFloat(&m_fGpnRadius, nullptr) && s.SerializeFloat(&m_fGpnSpawnRadius, nullptr) &&
           s.SerializeInt32(&m_iGpnTestId, nullptr) && s.SerializeBool(&m_bIgnoreGpnRadius, nullptr) &&
           s.SerializeFloat(&m_fAroundRadiusMin, nullptr) && s.SerializeFloat(&m_fAroundRadiusMax, nullptr) &&
           s.SerializeFloat(&m_fConeAngle, nullptr) && s.SerializeFloat(&m_fLineLength, nullptr);
}

void oCGpnTestGo::FreeSpawnedNodes()
{
    // All three callers empty m_vpFoundNodes first, since it points to the same nodes.
    for (oSGpnNode* pNode : m_vpSpawnedNodes)
        delete pNode; // leaves the tree first
    m_vpSpawnedNodes.Clear();
}

void oCGpnTestGo::GameStart()
{
    oCPosRotGo::GameStart();
    // Nodes of an earlier run go before new ones are spawned, so a second start does not add to
    // them.
    m_vpFoundNodes.Clear();
    FreeSpawnedNodes();
    std::uint32_t uCount = m_uGpnCount;
    // A stored 5000 prints the warning and spawns 1000; the member keeps 5000, so saving writes
    // back what was read.
    if (uCount > MaxGpnCount)
    {
        const std::string sLine = std::string("Warning: GPN finder test '") + GetName().GetText() + "' spawns " +
                                  std::to_string(MaxGpnCount) + " nodes, not " + std::to_string(uCount) + "\n";
        oConsolePrint(sLine.c_str());
        uCount = MaxGpnCount;
    }
    // Read once: the nodes stay where they were spawned when the object moves, while the queries
    // start from its current position.
    const oCVec3 v3Centre = GetWorldPosition();
    for (std::uint32_t u = 0; u < uCount; ++u)
    {
        const float fAngle = GpnFinderTestFraction() * 6.2831855f;
        // The distance is drawn evenly, not the area, so nodes gather towards the centre: about
        // half of them fall within half the spawn radius. Fractions 0.25 and 0.5 with a radius of
        // 10 put the node at about (5, 0, 0) from the centre.
        const float fDistance = GpnFinderTestFraction() * m_fGpnSpawnRadius;
        oSGpnNode* pNode = new oSGpnNode();
        pNode->m_pOwner = this;
        pNode->m_bHasPosition = true;
        pNode->m_v3Position = v3Centre + oCVec3(std::sin(fAngle) * fDistance, 0.0f, std::cos(fAngle) * fDistance);
        pNode->m_bHasRadius = true;
        pNode->m_fRadius = m_fGpnRadius;
        // This list is what owns the node: FreeSpawnedNodes deletes through it.
        m_vpSpawnedNodes.Add(pNode);
        m_oGpnRoot.AddNode(pNode);
    }
    m_oGpnRoot.Rebalance();
}

void oCGpnTestGo::GameUpdate(const oSTime& a_rTime)
{
    oCPosRotGo::GameUpdate(a_rTime);
    // Emptied before the switch, so a test type without a query leaves no finds of an earlier
    // frame for DebugDraw.
    m_vpFoundNodes.Clear();
    m_oGpnRoot.Rebalance();
    const oCVec3 v3Position = GetWorldPosition();
    const oCVec3 v3Forward = GpnFinderTestForward(GetWorldRotation());
    switch (m_iGpnTestId)
    {
    case 0:
        m_oGpnRoot.QueryAroundPosition(m_vpFoundNodes, v3Position, m_fAroundRadiusMin, m_fAroundRadiusMax,
                                       m_bIgnoreGpnRadius);
        break;
    case 1:
        // m_fConeAngle is the full opening and the query gets half of it: 1.5707964 becomes
        // 0.7853982 to each side.
        m_oGpnRoot.QueryInCone(m_vpFoundNodes, v3Position, v3Forward, m_fAroundRadiusMin, m_fAroundRadiusMax,
                               m_fConeAngle * 0.5f, m_bIgnoreGpnRadius);
        break;
    case 2:
        // The minimum radius plays no part here; the line ends m_fLineLength ahead of the object.
        m_oGpnRoot.QueryInLine(m_vpFoundNodes, v3Position, v3Position + v3Forward * m_fLineLength, m_fAroundRadiusMax,
                               m_bIgnoreGpnRadius);
        break;
    default:
        break;
    }
}

void oCGpnTestGo::GameStop()
{
    m_vpFoundNodes.Clear();
    FreeSpawnedNodes();
    oCPosRotGo::GameStop();
}

void oCGpnTestGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& /*a_rOptions*/)
{
    const oCVec3 v3Position = GetWorldPosition();
    const oCVec3 v3Forward = GpnFinderTestForward(GetWorldRotation());
    const oCVec3 v3Up(0.0f, 1.0f, 0.0f);
    switch (m_iGpnTestId)
    {
    case 0:
        // A minimum of 0 or less has no inner ring to show.
        if (m_fAroundRadiusMin > 0.0f)
            a_rDrawer.DrawCircleAbout(v3Position, m_fAroundRadiusMin, v3Up, s_cGpnFinderTestRed);
        a_rDrawer.DrawCircleAbout(v3Position, m_fAroundRadiusMax, v3Up, s_cGpnFinderTestRed);
        break;
    case 1:
        if (m_fAroundRadiusMin > 0.0f)
            DrawGpnFinderTestArc(a_rDrawer, v3Position, v3Forward, m_fAroundRadiusMin, m_fConeAngle * 0.5f);
        DrawGpnFinderTestArc(a_rDrawer, v3Position, v3Forward, m_fAroundRadiusMax, m_fConeAngle * 0.5f);
        break;
    case 2:
    {
        // Across the forward direction in the horizontal plane.
        oCVec3 v3Side(v3Forward.m_fZ, 0.0f, -v3Forward.m_fX);
        const float fSideLength = std::sqrt(v3Side.m_fX * v3Side.m_fX + v3Side.m_fZ * v3Side.m_fZ);
        // A forward axis that climbs has a shorter horizontal part, so the side is brought back to
        // length 1: (0, 0.6, 0.8) gives (0.8, 0, 0) and then (1, 0, 0). Straight up or down there
        // is nothing to scale, and the division by nearly 0 is skipped.
        if (fSideLength > 1e-6f)
            v3Side = v3Side * (1.0f / fSideLength);
        // Half to each side: a maximum of 5 draws a band 5 wide.
        const oCVec3 v3Half = v3Side * (m_fAroundRadiusMax * 0.5f);
        const oCVec3 v3End = v3Position + v3Forward * m_fLineLength;
        a_rDrawer.DrawLine(v3Position - v3Half, v3Position + v3Half, s_cGpnFinderTestRed, 1.0f);
        a_rDrawer.DrawLine(v3Position - v3Half, v3End - v3Half, s_cGpnFinderTestRed, 1.0f);
        a_rDrawer.DrawLine(v3Position + v3Half, v3End + v3Half, s_cGpnFinderTestRed, 1.0f);
        a_rDrawer.DrawLine(v3End - v3Half, v3End + v3Half, s_cGpnFinderTestRed, 1.0f);
        break;
    }
    default:
        break;
    }
    // The finds are copied before the drawer is called: a drawer that stops
    // or destroys the test meanwhile leaves this walk on its own copy.
    struct oSCircle
    {
        oCVec3 m_v3Centre;
        float m_fRadius;
    };
    oCTVector<oSCircle> vCircles;
    for (const oSGpnNode* pNode : m_vpFoundNodes)
        vCircles.Add(oSCircle{pNode->m_v3Position, pNode->m_fRadius});
    for (const oSCircle& rCircle : vCircles)
        a_rDrawer.DrawCircleAbout(rCircle.m_v3Centre, rCircle.m_fRadius, v3Up, s_cGpnFinderTestRed);
}
