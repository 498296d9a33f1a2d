// 10,000 steps of the enemy steering step (CSEnemyMove::Steer): 100 walkers
// of one kind, 100 steps each of 0.02 s, each walking toward a place 8 units
// away while facing it, with an avoidance push and an obstacle vector, by
// movement kinds 0 to 3 in turn. Beside it the same arithmetic written with
// glm vectors (length, normalize, dot, mix of the three pulls, the same
// turning and speed rules) over the same walkers and places.
// pair: BM_EnemySteer | BM_GlmEnemySteer | <= 1.2 -- same steps, same arithmetic; medians 0.98-1.17x in three runs at loads 22-50, one single repetition 1.22x at load 40 (was 1.29-1.31x), since the step takes fmax and fmin inline (the C library's answers kept), its straight direction inline and the velocity's length only when used; acosf is 23% on both sides
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"

#include <benchmark/benchmark.h>

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>

namespace
{
// The two counts make 10,000 steps an iteration. SteerBenchWalker lays walkers out by index modulo
// and divided by ten, so 100 of them fill a grid of ten by ten, and w & 3 gives each movement kind
// 25 of them.
constexpr int s_iWalkers = 100;
constexpr int s_iSteps = 100;
constexpr float s_fDt = 0.02f;
constexpr float s_fPi = 3.14159265f;
constexpr float s_fTwoPi = 6.28318531f;

// The enumerators index the table. Entries not set here keep the zeros the caller put there, so
// both benchmarks clear their array first and then read equal values.
void SteerBenchTuning(float (&a_rTuning)[20])
{
    a_rTuning[CSEnemyMove::StraightSpeedScale] = 3.0f;
    a_rTuning[CSEnemyMove::MovingSpeedScale] = 2.0f;
    a_rTuning[CSEnemyMove::AltSpeed] = 2.5f;
    a_rTuning[CSEnemyMove::RunSpeed] = 4.0f;
    a_rTuning[CSEnemyMove::WalkSpeed] = 1.5f;
    a_rTuning[CSEnemyMove::AltAcceleration] = 6.0f;
    a_rTuning[CSEnemyMove::RunAcceleration] = 8.0f;
    a_rTuning[CSEnemyMove::WalkAcceleration] = 5.0f;
    a_rTuning[CSEnemyMove::AltTurnSpeed] = 3.0f;
    a_rTuning[CSEnemyMove::RunTurnSpeed] = 4.0f;
    a_rTuning[CSEnemyMove::WalkTurnSpeed] = 5.0f;
    a_rTuning[CSEnemyMove::StopDistance] = 0.1f;
    a_rTuning[CSEnemyMove::RunDistance] = 0.8f;
    a_rTuning[CSEnemyMove::StraightAngle] = 0.3f;
    a_rTuning[CSEnemyMove::SlowDownDistance] = 2.0f;
    a_rTuning[CSEnemyMove::DetourDistance] = 5.0f;
    a_rTuning[CSEnemyMove::AvoidWeight] = 2.0f;
    a_rTuning[CSEnemyMove::PushWeight] = 0.5f;
    a_rTuning[CSEnemyMove::TargetWeight] = 1.0f;
}

struct SSteerWalker
{
    KV3d m_vPosition;
    float m_fYaw;
    KV3d m_vPlace;
    KV3d m_vPush;
    KV3d m_vAvoid;
};

// Depends on the index alone, so both benchmarks get identical walkers. Walker 13 stands at (9, 0,
// 3) with yaw 7.93 - 6.283 = 1.647, and its place lies 8 units off at angle 4.81, near (1.04, 0,
// 3.78). Indices divisible by three get a zero obstacle vector.
SSteerWalker SteerBenchWalker(int a_i)
{
    const float fAngle = float(a_i) * 0.37f;
    return {{float(a_i % 10) * 3.0f, 0.0f, float(a_i / 10) * 3.0f},
            std::fmod(float(a_i) * 0.61f, s_fTwoPi),
            {float(a_i % 10) * 3.0f + 8.0f * std::sin(fAngle), 0.0f,
             float(a_i / 10) * 3.0f + 8.0f * std::cos(fAngle)},
            {0.05f * std::cos(fAngle), 0.0f, 0.05f * std::sin(fAngle)},
            {float(a_i % 3) * 0.01f, 0.0f, 0.0f}};
}

void BM_EnemySteer(benchmark::State& a_rState)
{
    float afTuning[20] = {};
    SteerBenchTuning(afTuning);
    double dMoved = 0.0;
    for (auto _ : a_rState)
    {
        // Made anew each iteration so that every iteration starts alike, but shared by the walkers
        // in turn.
        CSEnemyMove oMove;
        oMove.m_pTuning = afTuning;
        for (int w = 0; w < s_iWalkers; ++w)
        {
            SSteerWalker r = SteerBenchWalker(w);
            CSEnemyDetour oDetour;
            oDetour.m_v3Avoid = r.m_vAvoid;
            KV3d vVelocity{};
            // Taken once from the starting position; it stays fixed while the walker moves, as in
            // the glm benchmark.
            const KV3d vFacing = {r.m_vPlace.x - r.m_vPosition.x, 0.0f, r.m_vPlace.z - r.m_vPosition.z};
            for (int s = 0; s < s_iSteps; ++s)
                oMove.Steer(r.m_vPosition, r.m_fYaw, r.m_vPlace, vFacing, s_fDt, vVelocity, w & 3, &oDetour,
                            &r.m_vPush);
            dMoved += double(r.m_vPosition.x + r.m_vPosition.z);
        }
        benchmark::DoNotOptimize(dMoved);
    }
    a_rState.counters["steps"] = double(s_iWalkers * s_iSteps);
    // dMoved grows over all iterations, so it is averaged per iteration; that makes the figure
    // comparable between the two benchmarks whatever their iteration counts.
    a_rState.counters["moved"] = benchmark::Counter(dMoved, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EnemySteer);

// The steering step's arithmetic on glm vectors.
struct SGlmSteer
{
    const float* t;
    std::uint32_t m_uMode = 0;
    // These outlast a call and pass from one walker to the next. Kind 3 going straight sets
    // neither target speed nor acceleration and uses what the previous call left, so the order of
    // walkers affects the result.
    float m_fSpeedFactor = 1.0f, m_fTargetSpeed = 0.0f, m_fAcceleration = 0.0f, m_fSpeed = 0.0f;

    // Yaw counts from +z toward +x, in 0 to two pi. acos covers only half the circle, so a
    // negative x is mirrored: (-1, 0, 0) gives 6.283 - 1.571 = 4.712. A zero vector has no
    // direction and returns a_fKeep.
    static float Heading(const glm::vec3& a_v, float a_fKeep)
    {
        if (a_v == glm::vec3(0.0f))
            return a_fKeep;
        const glm::vec3 d = glm::normalize(a_v);
        // Rounding can leave a normalized component just beyond 1, where acos would give NaN.
        if (std::fabs(d.z) > 1.0f)
            return d.z < 0.0f ? s_fPi : 0.0f;
        const float a = std::acos(d.z);
        return d.x < 0.0f ? s_fTwoPi - a : a;
    }
    // Brings a difference of yaws to its shorter way round, above -pi and up to pi: 6.2 - 0.1 =
    // 6.1 becomes -0.183.
    static float Wrapped(float a)
    {
        a = std::fmod(a, s_fTwoPi);
        return a > s_fPi ? a - s_fTwoPi : a <= -s_fPi ? a + s_fTwoPi : a;
    }
    // Sorts direction u against yaw h into quarters: 1 ahead, 2 behind, 5 and 6 the sides. Both
    // angles must lie in 0 to two pi. Past 1.25 pi the shorter way crosses zero, so the sides
    // swap: u = 0.2, h = 4.9 differ by 4.7 and give 5, just as u = 6.48 would.
    static std::uint32_t Sector(float u, float h)
    {
        const float d = std::fabs(u - h);
        if (d < 0.25f * s_fPi || d > 1.75f * s_fPi)
            return 1;
        if (d < 0.75f * s_fPi)
            return u > h ? 5 : 6;
        if (d <= 1.25f * s_fPi)
            return 2;
        return u > h ? 6 : 5;
    }
    static glm::vec3 Unit(const glm::vec3& v) { return v == glm::vec3(0.0f) ? v : glm::normalize(v); }

    void Steer(glm::vec3& p, float& h, const glm::vec3& target, const glm::vec3& facing, float dt,
               glm::vec3& vel, int kind, glm::vec3& waypoint, bool& detouring, const glm::vec3& avoidIn,
               const glm::vec3& pushIn)
    {
        const float stop = t[CSEnemyMove::StopDistance];
        const glm::vec3 ground(1.0f, 0.0f, 1.0f);
        const glm::vec3 A = avoidIn * ground, P = pushIn * ground;
        const glm::vec3 aim = detouring ? waypoint : target;
        glm::vec3 T = (aim - p) * ground;
        const float aimLen = glm::length(T);
        // The pull has length 1 beyond SlowDownDistance and fades linearly inside it: with 2.0, an
        // aim 0.5 away pulls with 0.25.
        T = aimLen > 0.0f ? T / std::fmax(aimLen, t[CSEnemyMove::SlowDownDistance]) : glm::vec3(0.0f);
        glm::vec3 S = 2.0f * A + t[CSEnemyMove::PushWeight] * P + t[CSEnemyMove::TargetWeight] * T;
        float s = glm::length(S);
        // s is set to exactly 1 here, which the equality test for v below relies on.
        if (s > 1.0f)
        {
            S /= s;
            s = 1.0f;
        }
        const float toTarget = glm::length((target - p) * ground);
        // A detour starts when the pulls nearly cancel far from the target, and the waypoint is
        // aimed at from the next call on. With this bench's values none starts: beyond 5 units the
        // target pulls with 1, while avoidance and push together take off at most 0.065, leaving s
        // far above 0.2.
        if (detouring)
            detouring = !(aimLen <= stop);
        else if (s < 2.0f * stop && A != glm::vec3(0.0f) && toTarget > t[CSEnemyMove::DetourDistance])
        {
            waypoint = p + glm::normalize(A) * t[CSEnemyMove::DetourDistance];
            detouring = true;
        }
        // An unclamped s between stop and 1 is replaced by the unweighted push plus the target
        // pull. With a push of 0.05, kind 1 then runs until its aim is about 1.5 away, where 0.05
        // + 0.75 reaches RunDistance, and walks from there.
        const float v = s < stop || s == 1.0f ? s : glm::length(P) + glm::length(T);
        float turn = t[CSEnemyMove::WalkTurnSpeed];
        int how = 2; // 0 steer, 1 strafe, 2 face
        auto walk = [&]()
        {
            m_fTargetSpeed = t[CSEnemyMove::WalkSpeed];
            m_fAcceleration = t[CSEnemyMove::WalkAcceleration];
            turn = t[CSEnemyMove::WalkTurnSpeed];
            how = v > stop ? 1 : 2;
        };
        if (kind == 1 && v > t[CSEnemyMove::RunDistance])
        {
            m_fTargetSpeed = t[CSEnemyMove::RunSpeed];
            m_fAcceleration = t[CSEnemyMove::RunAcceleration];
            turn = t[CSEnemyMove::RunTurnSpeed];
            how = 0;
        }
        else if (kind == 2)
        {
            m_fTargetSpeed = t[CSEnemyMove::AltSpeed];
            m_fAcceleration = t[CSEnemyMove::AltAcceleration];
            turn = t[CSEnemyMove::AltTurnSpeed];
            how = v > stop ? 0 : 2;
        }
        else if (kind == 3)
            how = 0;
        else
            walk();
        if (how == 2)
            m_fTargetSpeed = 0.0f;
        float u = h;
        glm::vec3 motion(0.0f);
        if (how == 0)
        {
            u = Heading(S, h);
            // Nearly aligned, the walker moves along its yaw from before this step's turn and so
            // follows a curve. Otherwise it moves directly along S at walking speed while the body
            // catches up.
            if (std::fabs(Wrapped(u - h)) < t[CSEnemyMove::StraightAngle])
            {
                motion = glm::vec3(std::sin(h), 0.0f, std::cos(h));
                m_uMode = 3;
            }
            else
            {
                motion = Unit(S);
                m_fTargetSpeed = t[CSEnemyMove::WalkSpeed];
                m_fAcceleration =
                    kind == 2 ? t[CSEnemyMove::AltAcceleration] : t[CSEnemyMove::WalkAcceleration];
                turn = kind == 2 ? t[CSEnemyMove::AltTurnSpeed] : t[CSEnemyMove::WalkTurnSpeed];
                m_uMode = Sector(u, h);
            }
        }
        else if (how == 1)
        {
            // The body turns to the facing while the movement follows S, so the mode comes from
            // the movement's direction, not from u.
            u = Heading(facing, h);
            motion = Unit(S);
            m_uMode = Sector(Heading(S, h), h);
        }
        else
        {
            u = Heading(facing, h);
            m_uMode = 4;
            motion = Unit(S);
        }
        const float left = Wrapped(u - h), step = turn * dt;
        float y = h;
        // A turn that would reach or pass u lands on it, which prevents swinging about it. At turn
        // speed 5 a step covers 0.1 radians.
        if (step >= std::fabs(left))
        {
            y = u;
            if (v < stop)
                m_uMode = 0;
        }
        else
            y += left < 0.0f ? -step : step;
        // Keeps the yaw in the range Sector needs. A tiny negative y plus two pi can round to two
        // pi itself, which the last test turns into 0.
        y = std::fmod(y, s_fTwoPi);
        if (y < 0.0f)
            y += s_fTwoPi;
        h = y < s_fTwoPi ? y : 0.0f;
        if (s > stop)
        {
            // Only the part of the old velocity along the new motion counts, so a sharp change of
            // direction costs speed and a reversal starts from 0.
            float speed = std::fmax(glm::dot(vel, motion), 0.0f);
            const float change = m_fAcceleration * dt;
            // The clamps stop speed from overshooting: running gains 8 * 0.02 = 0.16 a step and
            // needs 25 steps from rest to 4.
            speed = speed < m_fTargetSpeed ? std::fmin(speed + change, m_fTargetSpeed)
                                           : std::fmax(speed - change, m_fTargetSpeed);
            m_fSpeed = speed;
            p += motion * speed * dt;
            vel = motion * speed;
        }
        else
        {
            m_fSpeed = 0.0f;
            vel = glm::vec3(0.0f);
        }
        // Walking from rest gains 0.1 a step, so its first two steps still end in mode 0 unless
        // the mode is 4.
        if (m_uMode != 4 && m_fSpeed < 0.3f)
            m_uMode = 0;
        const float scale =
            m_uMode == 3 ? t[CSEnemyMove::StraightSpeedScale] : t[CSEnemyMove::MovingSpeedScale];
        // Running straight at 4 gives 4 / 3 = 1.33. The test of scale also avoids dividing by
        // zero.
        m_fSpeedFactor = m_uMode == 0 || m_uMode == 4 || !(scale > 0.0f) ? 1.0f : glm::length(vel) / scale;
    }
};

void BM_GlmEnemySteer(benchmark::State& a_rState)
{
    float afTuning[20] = {};
    SteerBenchTuning(afTuning);
    double dMoved = 0.0;
    for (auto _ : a_rState)
    {
        SGlmSteer oMove{afTuning};
        for (int w = 0; w < s_iWalkers; ++w)
        {
            const SSteerWalker r = SteerBenchWalker(w);
            glm::vec3 p(r.m_vPosition.x, r.m_vPosition.y, r.m_vPosition.z);
            const glm::vec3 place(r.m_vPlace.x, r.m_vPlace.y, r.m_vPlace.z);
            const glm::vec3 push(r.m_vPush.x, r.m_vPush.y, r.m_vPush.z);
            const glm::vec3 avoid(r.m_vAvoid.x, r.m_vAvoid.y, r.m_vAvoid.z);
            const glm::vec3 facing = (place - p) * glm::vec3(1.0f, 0.0f, 1.0f);
            // Velocity, waypoint and detour flag belong to one walker and must start afresh here,
            // since oMove keeps none of them.
            glm::vec3 vel(0.0f), waypoint(0.0f);
            bool bDetouring = false;
            float h = r.m_fYaw;
            for (int s = 0; s < s_iSteps; ++s)
                oMove.Steer(p, h, place, facing, s_fDt, vel, w & 3, waypoint, bDetouring, avoid, push);
            dMoved += double(p.x + p.z);
        }
        benchmark::DoNotOptimize(dMoved);
    }
    a_rState.counters["steps"] = double(s_iWalkers * s_iSteps);
    a_rState.counters["moved"] = benchmark::Counter(dMoved, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GlmEnemySteer);
} // namespace
