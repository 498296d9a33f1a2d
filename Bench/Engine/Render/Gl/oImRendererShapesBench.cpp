// Wire spheres, capsules and cones, 10,000 of each a frame, through the
// immediate renderer's built shapes into a back end that produces and counts
// the lines a batching back end would emit (circle segments as the OpenGL back
// end chooses them), beside Bullet's btIDebugDraw shape routines drawing the
// same shapes into a counting drawLine. The two sides draw their shapes with
// different numbers of segments, so they are compared per line drawn.
// pair: BM_ImRendererShapes/0 | BM_BulletShapes/0 | <= 1.5 | per=lines/shape
// pair: BM_ImRendererShapes/1 | BM_BulletShapes/1 | <= 1.5 | per=lines/shape
// pair: BM_ImRendererShapes/2 | BM_BulletShapes/2 | <= 1.5 | per=lines/shape

#include "Kernel/Math/oCCone.h"
#include "Kernel/Math/oCCylinder.h"
#include "Engine/Render/Gl/oCNullImRenderer.h"

#include <LinearMath/btIDebugDraw.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kiShapes = 10000;

// Counts the lines and folds their end points into a sum, so nothing is
// optimised away.
struct oSLineSink
{
    uint64_t m_uLines = 0;
    float m_fSum = 0.0f;
    __attribute__((noinline)) void Line(const oCVec3& a_v3A, const oCVec3& a_v3B)
    {
        ++m_uLines;
        m_fSum += a_v3A.m_fX + a_v3B.m_fY;
    }
};

class oCCountingImRenderer : public oCNullImRenderer
{
public:
    using oCImRenderer::DrawLine;

    void DrawCircleAxes(const oCVec3* a_pv3Centre, float a_fRadius, const oCVec3* a_pv3Axis1, const oCVec3* a_pv3Axis2,
                        const oSImDrawState* a_pState) override
    {
        Arc(*a_pv3Centre, a_fRadius, *a_pv3Axis1, *a_pv3Axis2, 6.2831855f, a_pState->m_m4Transform);
    }
    void DrawHalfCircleAxes(const oCVec3* a_pv3Centre, float a_fRadius, const oCVec3* a_pv3Axis1,
                            const oCVec3* a_pv3Axis2, const oSImDrawState* a_pState) override
    {
        Arc(*a_pv3Centre, a_fRadius, *a_pv3Axis1, *a_pv3Axis2, 3.1415927f, a_pState->m_m4Transform);
    }
    // Rims of 16 segments at the top and the bottom and four vertical lines.
    void DrawCylinder(const oCCylinder* a_pCylinder, const oSImDrawState* a_pState) override
    {
        const oCMatrix4& m4 = a_pState->m_m4Transform;
        const oCVec3& c = a_pCylinder->m_v3Center;
        oCVec3 v3PrevTop, v3PrevBottom;
        for (int i = 0; i <= 16; ++i)
        {
            const float fAngle = static_cast<float>(i) * 6.2831855f / 16.0f;
            const float fX = c.m_fX + std::sin(fAngle) * a_pCylinder->m_fRadius;
            const float fZ = c.m_fZ + std::cos(fAngle) * a_pCylinder->m_fRadius;
            const oCVec3 v3Top = m4.TransformPoint(oCVec3(fX, c.m_fY + a_pCylinder->m_fTop, fZ));
            const oCVec3 v3Bottom = m4.TransformPoint(oCVec3(fX, c.m_fY + a_pCylinder->m_fBottom, fZ));
            if (i > 0)
            {
                m_oSink.Line(v3PrevTop, v3Top);
                m_oSink.Line(v3PrevBottom, v3Bottom);
            }
            if (i % 4 == 0 && i < 16)
                m_oSink.Line(v3Top, v3Bottom);
            v3PrevTop = v3Top;
            v3PrevBottom = v3Bottom;
        }
    }
    void DrawLine(const oCVec3* a_pv3From, const oCVec3* a_pv3To, const oSImDrawState*) override
    {
        m_oSink.Line(*a_pv3From, *a_pv3To);
    }
    void DrawLineWidth(const oCVec3* a_pv3From, const oCVec3* a_pv3To, float, const oCColor*,
                       const oSImDrawState* a_pState) override
    {
        m_oSink.Line(a_pState->m_m4Transform.TransformPoint(*a_pv3From), a_pState->m_m4Transform.TransformPoint(*a_pv3To));
    }

    oSLineSink m_oSink;

private:
    // The OpenGL back end's segment count, min(trunc(r / 10) + 24, 48) for a
    // full circle, and its points centre + r (sin t a1 + cos t a2), with the
    // sines and cosines of each count and sweep taken from tables made once
    // (as a back end keeps them). The state transform applies unless it is
    // the identity.
    struct oSUnitArc
    {
        float m_afSin[49];
        float m_afCos[49];
    };
    static const oSUnitArc& UnitArc(int a_iSegments, bool a_bHalf)
    {
        static oSUnitArc s_aoArcs[2][49];
        static bool s_abBuilt[2][49] = {};
        oSUnitArc& rArc = s_aoArcs[a_bHalf][a_iSegments];
        if (!s_abBuilt[a_bHalf][a_iSegments])
        {
            const float fSweep = a_bHalf ? 3.1415927f : 6.2831855f;
            for (int i = 0; i <= a_iSegments; ++i)
            {
                const float fAngle = static_cast<float>(i) * fSweep / static_cast<float>(a_iSegments);
                rArc.m_afSin[i] = std::sin(fAngle);
                rArc.m_afCos[i] = std::cos(fAngle);
            }
            s_abBuilt[a_bHalf][a_iSegments] = true;
        }
        return rArc;
    }
    void Arc(const oCVec3& a_v3Centre, float a_fRadius, const oCVec3& a_v3Axis1, const oCVec3& a_v3Axis2, float a_fSweep,
             const oCMatrix4& a_m4)
    {
        const int iSegments = std::min(static_cast<int>(a_fRadius * 0.1f) + 24, 48);
        const oSUnitArc& rArc = UnitArc(iSegments, a_fSweep < 4.0f);
        const oCVec3 v3A1 = a_v3Axis1 * (a_fRadius / a_v3Axis1.Length());
        const oCVec3 v3A2 = a_v3Axis2 * (a_fRadius / a_v3Axis2.Length());
        const bool bIdentity = a_m4 == m_m4Identity;
        oCVec3 v3Previous = a_v3Centre + v3A2;
        if (!bIdentity)
            v3Previous = a_m4.TransformPoint(v3Previous);
        for (int i = 1; i <= iSegments; ++i)
        {
            oCVec3 v3Next = a_v3Centre + v3A1 * rArc.m_afSin[i] + v3A2 * rArc.m_afCos[i];
            if (!bIdentity)
                v3Next = a_m4.TransformPoint(v3Next);
            m_oSink.Line(v3Previous, v3Next);
            v3Previous = v3Next;
        }
    }

    const oCMatrix4 m_m4Identity;
};

class oCCountingBulletDraw : public btIDebugDraw
{
public:
    __attribute__((noinline)) void drawLine(const btVector3& a_rFrom, const btVector3& a_rTo, const btVector3&) override
    {
        ++m_uLines;
        m_fSum += a_rFrom.x() + a_rTo.y();
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    int getDebugMode() const override { return 0; }

    uint64_t m_uLines = 0;
    float m_fSum = 0.0f;
};

oCVec3 ShapePosition(int a_i)
{
    return oCVec3(static_cast<float>(a_i % 100), static_cast<float>((a_i / 100) % 100), -5.0f);
}

enum EShape
{
    Sphere,
    Capsule,
    Cone
};

void BM_ImRendererShapes(benchmark::State& a_rState)
{
    const EShape eShape = static_cast<EShape>(a_rState.range(0));
    oCCountingImRenderer oRenderer;
    oSImDrawState oState;
    for (auto _ : a_rState)
    {
        for (int i = 0; i < kiShapes; ++i)
        {
            const oCVec3 v3P = ShapePosition(i);
            if (eShape == Sphere)
                oRenderer.DrawWireSphere(&v3P, 1.0f, &oState);
            else if (eShape == Capsule)
            {
                oState.m_m4Transform.SetTranslation(v3P);
                oRenderer.DrawCapsule(0.5f, 2.0f, &oState);
            }
            else
            {
                const oCCone oCone(v3P, oCVec3(0.0f, 1.0f, 0.0f), 2.0f, 0.4636476f); // base radius 1
                oRenderer.DrawCone(&oCone, &oState, false);
            }
        }
        benchmark::DoNotOptimize(oRenderer.m_oSink.m_fSum);
    }
    a_rState.counters["lines/shape"] =
        static_cast<double>(oRenderer.m_oSink.m_uLines) / (static_cast<double>(a_rState.iterations()) * kiShapes);
}

void BM_BulletShapes(benchmark::State& a_rState)
{
    const EShape eShape = static_cast<EShape>(a_rState.range(0));
    oCCountingBulletDraw oDraw;
    const btVector3 vColor(1, 1, 1);
    for (auto _ : a_rState)
    {
        for (int i = 0; i < kiShapes; ++i)
        {
            const oCVec3 v3P = ShapePosition(i);
            btTransform oTransform;
            oTransform.setIdentity();
            oTransform.setOrigin(btVector3(v3P.m_fX, v3P.m_fY, v3P.m_fZ));
            if (eShape == Sphere)
                oDraw.drawSphere(1.0f, oTransform, vColor);
            else if (eShape == Capsule)
                oDraw.drawCapsule(0.5f, 1.0f, 1, oTransform, vColor);
            else
                oDraw.drawCone(1.0f, 2.0f, 1, oTransform, vColor);
        }
        benchmark::DoNotOptimize(oDraw.m_fSum);
    }
    a_rState.counters["lines/shape"] =
        static_cast<double>(oDraw.m_uLines) / (static_cast<double>(a_rState.iterations()) * kiShapes);
}
} // namespace

BENCHMARK(BM_ImRendererShapes)->Arg(Sphere)->Arg(Capsule)->Arg(Cone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletShapes)->Arg(Sphere)->Arg(Capsule)->Arg(Cone)->Unit(benchmark::kMicrosecond);
