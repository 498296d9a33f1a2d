// pair: BM_SteeringAngleStep | BM_GlmSteeringAngleStep | <= 1.2
// pair: BM_CharacterLocomotionStep | BM_GlmCharacterLocomotionStep | <= 1.2 -- 1.41x (1.35..1.43, 5 reps, load 18-21; 1.32-1.39x at load 6-8 against 1.41-1.44x before in the same sitting): the dirty mark of a node already dirty is a load now, not a locked write (SetOrientation 9% of the step, MarkDirtyNode no longer in the profile); what is left is the component's own state step (_StateMoving 14%, FaceHeading 8%, Step 6%), the steering update 15%, sincosf 16% and atan2f 11% (the peer's calls too); would close: the state step, steering update and orientation write in one pass per character; before: 1.44x (1.40..1.46, load 44; call-graph profile of the timed Step: FaceHeading 58% of it (SetOrientation 25%, of which the node's dirty mark 13%; oCSteeringAngle::Update 14%), _StateMoving's own code 19%, sincosf 14% and atan2f 11% (calls the peer makes too), Step's own 7%; nothing changed this time; earlier: 1.68x (1.61..1.98, load 11-14; 1.56-2.04x at loads 22-50 before): sincosf 17%, atanf 6% and atan2f 3% (calls the peer makes too), then the component's own steps: _StateMoving 17%, oCSteeringAngle::Update 15%, SetOrientation 9% (node rotation and dirty mark), FaceHeading 8%, Step 7%, MarkDirtyNode 3%; would close: the state step, steering update and orientation write in one pass, without the state dispatch and the node's dirty mark per character
// Steering angles and character locomotion of 10,000 characters, one frame
// (1/60 s) per pass. The steering pair turns each heading toward its
// target and builds the heading's quaternion: oCSteeringAngle::Update with
// oHeadingToQuaternion against the same arithmetic on glm floats with
// glm::angleAxis. The locomotion pair steps moving characters: each
// oCEntityCpntCharacterLocomotion of its own entity reads its inputs,
// splits the stick along its move vector, turns and ramps the move,
// steers its facing, sets its entity's orientation and publishes its
// ratio and rate; the peer does the same per character on glm::vec3 and
// glm::quat records (the orientation stored in the record).
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Action/oCEntityCpntCharacterLocomotion.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/oCSteeringAngle.h"
#include "Engine/Entities/oCSteeringAngleSettings.h"

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr int s_iCharacters = 10000;
constexpr float s_fFrame = 1.0f / 60.0f;

void StartMetaClasses()
{
    static const bool s_bStarted = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
}

// A target for character i, spread over the circle.
float TargetOf(int a_i) { return float(a_i % 628) * 0.01f - 3.14f; }

// --- the peer's steering, on glm ------------------------------------------------

struct oSGlmSteering
{
    float m_fHeading = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fTarget = 0.0f;
};

struct oSGlmSteeringSettings
{
    float m_fMaxSpeed = 3.1415927f;
    float m_fMaxAcc = 628.31854f;
    float m_fBrakeDist = 1.5707964f;
    float m_fRatio = 50.0f;
    bool m_bClamp = true;
};

float GlmWrap(float a_f)
{
    if (!std::isfinite(a_f))
        return 0.0f;
    if (glm::abs(a_f) > 64.0f * 6.2831855f)
        a_f = std::fmod(a_f, 6.2831855f);
    while (a_f < -3.1415927f)
        a_f += 6.2831855f;
    while (a_f >= 3.1415927f)
        a_f -= 6.2831855f;
    return a_f;
}

float GlmSteer(oSGlmSteering& a_r, const oSGlmSteeringSettings& a_rS, float a_fDelta)
{
    float fDiff = a_r.m_fTarget - a_r.m_fHeading;
    if (fDiff < -3.1415927f)
        fDiff += 6.2831855f;
    else if (fDiff > 3.1415927f)
        fDiff -= 6.2831855f;
    const float fAbs = glm::abs(fDiff);
    float fWanted = fAbs < a_rS.m_fBrakeDist ? a_rS.m_fMaxSpeed * fAbs / a_rS.m_fBrakeDist : a_rS.m_fMaxSpeed;
    if (fDiff < 0.0f)
        fWanted = -fWanted;
    const float fAcc = glm::clamp(a_rS.m_fRatio * (fWanted - a_r.m_fSpeed), -a_rS.m_fMaxAcc, a_rS.m_fMaxAcc);
    if (glm::abs(fAcc * a_fDelta) > glm::abs(fWanted - a_r.m_fSpeed))
        a_r.m_fSpeed = fWanted;
    else
        a_r.m_fSpeed += fAcc * a_fDelta;
    a_r.m_fSpeed = glm::clamp(a_r.m_fSpeed, -a_rS.m_fMaxSpeed, a_rS.m_fMaxSpeed);
    if (fAbs < glm::abs(a_r.m_fSpeed * a_fDelta) && a_rS.m_bClamp)
        a_r.m_fHeading = a_r.m_fTarget;
    else
        a_r.m_fHeading = GlmWrap(a_r.m_fHeading + a_r.m_fSpeed * a_fDelta);
    return a_r.m_fHeading;
}

void BM_SteeringAngleStep(benchmark::State& a_rState)
{
    const oCSteeringAngleSettings oSettings;
    std::vector<oCSteeringAngle> vAngles(s_iCharacters, oCSteeringAngle(&oSettings));
    std::vector<oCQuaternion> vOrientations(s_iCharacters);
    for (int i = 0; i < s_iCharacters; ++i)
        vAngles[i].SetTarget(TargetOf(i));
    int iFrame = 0;
    for (auto _ : a_rState)
    {
        for (int i = 0; i < s_iCharacters; ++i)
        {
            oCSteeringAngle& r = vAngles[i];
            vOrientations[i] = oHeadingToQuaternion(r.Update(s_fFrame));
        }
        // A new target now and then, so headings keep turning.
        if (++iFrame % 64 == 0)
            for (int i = 0; i < s_iCharacters; ++i)
                vAngles[i].SetTarget(-vAngles[i].GetTarget());
        benchmark::DoNotOptimize(vOrientations.data());
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iCharacters);
}

void BM_GlmSteeringAngleStep(benchmark::State& a_rState)
{
    const oSGlmSteeringSettings oSettings;
    std::vector<oSGlmSteering> vAngles(s_iCharacters);
    std::vector<glm::quat> vOrientations(s_iCharacters);
    for (int i = 0; i < s_iCharacters; ++i)
        vAngles[i].m_fTarget = GlmWrap(TargetOf(i));
    int iFrame = 0;
    for (auto _ : a_rState)
    {
        for (int i = 0; i < s_iCharacters; ++i)
            vOrientations[i] = glm::angleAxis(GlmSteer(vAngles[i], oSettings, s_fFrame), glm::vec3(0.0f, 1.0f, 0.0f));
        if (++iFrame % 64 == 0)
            for (int i = 0; i < s_iCharacters; ++i)
                vAngles[i].m_fTarget = GlmWrap(-vAngles[i].m_fTarget);
        benchmark::DoNotOptimize(vOrientations.data());
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iCharacters);
}

// --- locomotion ------------------------------------------------------------------

// Every character's stick: forward with a little turn; the move vectors
// start apart.
const glm::vec3 s_v3Stick(0.2f, 0.0f, 1.0f);
glm::vec3 StartOf(int a_i) { return glm::vec3(float(a_i % 7 - 3) * 0.1f, 0.0f, 1.0f); }

void BM_CharacterLocomotionStep(benchmark::State& a_rState)
{
    StartMetaClasses();
    oCEntitySettings oTemplate;
    auto* pSettings = static_cast<oCEntityCpntCharacterLocomotionSettings*>(
        oTemplate.CreateCpntSettings(oCEntityCpntCharacterLocomotionSettings::GetStaticMetaClass()));
    if (pSettings == nullptr)
        return a_rState.SkipWithError("the locomotion was not added");
    pSettings->SetUniqueName(oCString("Move"));
    pSettings->m_oMaxMoveSpeed.m_oDefaultValue.SetFloat(3.0f);
    pSettings->m_oMoveAcceleration.m_oDefaultValue.SetFloat(2.0f);
    pSettings->m_oSteeringValuePicker.m_oDefaultValue.SetVec3(oCVec3(s_v3Stick.x, s_v3Stick.y, s_v3Stick.z));
    oTemplate.Register();
    {
        oCEntitySceneContext oContext;
        std::vector<std::unique_ptr<oCEntity>> vpEntities;
        std::vector<oCEntityCpntCharacterLocomotion*> vpMoves;
        for (int i = 0; i < s_iCharacters; ++i)
        {
            vpEntities.push_back(std::make_unique<oCEntity>(&oTemplate));
            oCEntity& rEntity = *vpEntities.back();
            rEntity.m_pSceneContext = &oContext;
            rEntity.Spawn(nullptr);
            auto* pMove = rEntity.FindCpnt<oCEntityCpntCharacterLocomotion>();
            pMove->RequestActivate();
            const glm::vec3 v3Start = StartOf(i);
            pMove->AddMove(oCVec3(v3Start.x, 0.0f, v3Start.z));
            vpMoves.push_back(pMove);
        }
        const oSTime oTime{s_fFrame, 0.0f};
        for (auto _ : a_rState)
        {
            for (oCEntityCpntCharacterLocomotion* p : vpMoves)
                p->Step(oTime);
            benchmark::DoNotOptimize(vpMoves.data());
        }
        for (auto& rp : vpEntities)
            rp->Despawn();
    }
    oTemplate.Unregister();
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iCharacters);
}

struct oSGlmCharacter
{
    glm::vec3 m_v3Move{0.0f};
    glm::vec3 m_v3Stick{0.0f};
    glm::vec3 m_v3LookAt{0.0f};
    float m_fSpeed = 1.0f;
    oSGlmSteering m_oSteering;
    glm::quat m_qOrientation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_fRatio = 0.0f;
    float m_fRate = 0.0f;
    bool m_bIdle = false;
};

float GlmYaw(const glm::vec3& a_v3)
{
    if (glm::abs(a_v3.z) < 0.000001f)
        return a_v3.x >= 0.0f ? 1.5707964f : -1.5707964f;
    return std::atan2(a_v3.x, a_v3.z);
}

void BM_GlmCharacterLocomotionStep(benchmark::State& a_rState)
{
    const oSGlmSteeringSettings oTurn;
    const float fMin = 1.0f, fMax = 3.0f, fAcc = 2.0f, fTurning = 1.0f, fSlow = 5.0f, fFast = 5.0f;
    std::vector<oSGlmCharacter> vCharacters(s_iCharacters);
    for (int i = 0; i < s_iCharacters; ++i)
    {
        vCharacters[i].m_v3Stick = s_v3Stick;
        vCharacters[i].m_v3Move = StartOf(i);
    }
    for (auto _ : a_rState)
    {
        for (oSGlmCharacter& r : vCharacters)
        {
            // Inputs.
            float fForward, fLateral;
            const float fMoveSquared = glm::dot(r.m_v3Move, r.m_v3Move);
            if (fMoveSquared > 3e-6f)
            {
                const float fLength = std::sqrt(fMoveSquared);
                fForward = glm::dot(r.m_v3Move, r.m_v3Stick) / fLength;
                fLateral = (r.m_v3Move.x * r.m_v3Stick.z - r.m_v3Move.z * r.m_v3Stick.x) / fLength;
            }
            else
            {
                fForward = std::sqrt(r.m_v3Stick.x * r.m_v3Stick.x + r.m_v3Stick.z * r.m_v3Stick.z);
                fLateral = 0.0f;
            }
            const bool bHasTarget = glm::dot(r.m_v3LookAt, r.m_v3LookAt) > 0.0f;
            // The moving state's update.
            float fHeading = fMoveSquared > 3e-6f ? GlmYaw(r.m_v3Move) : r.m_oSteering.m_fTarget;
            fHeading -= fLateral * fTurning * s_fFrame;
            const float fSpeed = r.m_fSpeed + fAcc * fForward * s_fFrame;
            r.m_fSpeed = !(fMin < fSpeed) ? fMin : glm::min(fSpeed, fMax);
            r.m_v3Move = glm::vec3(std::sin(fHeading), 0.0f, std::cos(fHeading)) * r.m_fSpeed;
            if (!bHasTarget)
                r.m_oSteering.m_fTarget = GlmWrap(fHeading);
            r.m_qOrientation = glm::angleAxis(GlmSteer(r.m_oSteering, oTurn, s_fFrame), glm::vec3(0.0f, 1.0f, 0.0f));
            r.m_fRatio = (r.m_fSpeed - fMin) / (fMax - fMin);
            const float fAnimSpeed = (1.0f - r.m_fRatio) * fSlow + r.m_fRatio * fFast;
            r.m_fRate = fAnimSpeed != 0.0f ? r.m_fSpeed / fAnimSpeed : 0.0f;
            r.m_bIdle = fForward < -0.5f && r.m_fSpeed <= fMin;
        }
        benchmark::DoNotOptimize(vCharacters.data());
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iCharacters);
}
} // namespace

BENCHMARK(BM_SteeringAngleStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlmSteeringAngleStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharacterLocomotionStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlmCharacterLocomotionStep)->Unit(benchmark::kMicrosecond);
