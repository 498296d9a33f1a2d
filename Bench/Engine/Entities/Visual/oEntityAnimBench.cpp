// One frame of 200 animated entities on a 60-bone skeleton, run through the
// entity components: each entity's graphic object shows a skinned geometry
// and names a layer node component as its tree; the layer's base is an
// animation player cross-fading two animatics (a fade that never ends, so
// both stay playing) and its layer input is a third animatic, at weight
// 0.5. A frame runs the scene's schedulers: the animatics' steps, then the
// graphic object's animation step (the tree updated and evaluated, three
// clips sampled per bone, the two blends, then the pose taken to model
// space, one matrix and one product with the parent's per bone, the bounds
// grown by each bone). The peer does the same samplings and blends on glm
// records with glm::slerp and glm::mix over the same keys, then the same
// model-space products with glm matrices.
// pair: BM_EntityAnimFrame | BM_GlmEntityAnimFrame | <= 1.3 -- times the animation components and animatics themselves, as the node-only frame of the animation library does not
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Common/Files/oCArchive.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimLayerNode.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimPlayer.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimatic.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/World/Scene/oIGameScene.h"

#include "../../Animation/oGlmAnimPeer.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int s_iEntities = 200;
constexpr int s_iBones = 60;
constexpr int s_iKeys = 31;
constexpr float s_fDuration = 1.0f;
constexpr float s_fDelta = 1.0f / 60.0f;
// Run's fade: one first step of 0.4 of it leaves Run at weight 0.4, where
// it stays for the whole run.
constexpr float s_fFade = 1.0e9f;
constexpr float s_fRunWeight = 0.4f;

void StartMetaClasses()
{
    static const bool s_bStarted = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        return true;
    }();
    (void)s_bStarted;
}

// Key k of bone b of clip c: a turn about an axis of the bone and a small
// move.
glm::quat KeyRotation(int a_iClip, int a_iBone, int a_iKey)
{
    const float fAngle = 0.05f * float(a_iKey + a_iClip) + 0.01f * float(a_iBone);
    const glm::vec3 v3Axis = glm::normalize(glm::vec3(1.0f + float(a_iBone % 3), float(a_iClip), 1.0f));
    return glm::angleAxis(fAngle, v3Axis);
}
glm::vec3 KeyTranslation(int a_iClip, int a_iBone, int a_iKey)
{
    return glm::vec3(0.01f * float(a_iKey), 0.1f * float(a_iBone % 5), 0.02f * float(a_iClip));
}

// The resource the library hands out for a reference into an archive made
// in memory, as if its file had loaded; the caller gives the content.
oCTResourcePtr<oIResource> HoldInLibrary(oILibrary& a_rLibrary, const oCResourceRef& a_rRef)
{
    oSArchiveManager& rManager = oSArchiveManager::Get();
    oCArchive* pArchive = rManager.FindArchive(a_rRef.GetCategory(), true);
    if (pArchive == nullptr || pArchive == &rManager.GetDefaultArchive())
        pArchive = rManager.CreateArchive(a_rRef.GetCategory(), false);
    if (pArchive->FindEntry(a_rRef.GetPath()) == nullptr)
    {
        const std::string sSource =
            std::string(a_rRef.GetCategory().GetText()) + "\\" + a_rRef.GetPath().GetText();
        pArchive->AddEntry(oSStringRef(sSource.c_str()), a_rRef.GetPath());
    }
    oCTResourcePtr<oIResource> pHolder;
    a_rLibrary.FindOrCreate(a_rRef, a_rLibrary.GetDefaultFlags(), pHolder, 0);
    if (pHolder.Get() != nullptr)
        pHolder.Get()->m_bDefaultContent = false;
    return pHolder;
}

const char* const s_apClipPaths[3] = {"EntityAnimWalk.oanim", "EntityAnimRun.oanim", "EntityAnimArm.oanim"};

// The skinned geometry (one empty mesh, a chain of 60 bones) and the three
// clips, held in their libraries for the whole run.
struct oSEntityAnimResources
{
    oSEntityAnimResources()
        : m_oGeometryRef(oSStringRef("Meshes"), oSStringRef("EntityAnimBench.ogeo"), oCGeometry::GetStaticMetaClass())
    {
        m_pGeometryHolder = HoldInLibrary(oCGeometry::GetLibrary(), m_oGeometryRef);
        auto* pGeometry = static_cast<oCGeometry*>(m_pGeometryHolder.Get());
        oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
        pGeometry->AddMesh(pMesh.Get());
        oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
        for (int b = 0; b < s_iBones; ++b)
            pSkeleton->AddBone(oCString::Format("bone%d", b)).m_iParentIndex = b - 1;
        pSkeleton->Rebuild();
        pGeometry->m_pSkeleton.Assign(pSkeleton.Get());
        for (int c = 0; c < 3; ++c)
        {
            m_aoClipRefs[c] = oCResourceRef(oSStringRef("Anims"), oSStringRef(s_apClipPaths[c]),
                                            oCAnimation::GetStaticMetaClass());
            m_apClipHolders[c] = HoldInLibrary(oCAnimation::GetLibrary(), m_aoClipRefs[c]);
            auto* pClip = static_cast<oCAnimation*>(m_apClipHolders[c].Get());
            pClip->m_fDuration = s_fDuration;
            pClip->m_vTracks.Clear();
            for (int b = 0; b < s_iBones; ++b)
            {
                oCAnimationTrack& rTrack = pClip->AddTrack(oCString::Format("bone%d", b));
                for (int k = 0; k < s_iKeys; ++k)
                {
                    const glm::quat q = KeyRotation(c, b, k);
                    const glm::vec3 v = KeyTranslation(c, b, k);
                    oSBoneTransform oKey;
                    oKey.m_qRotation = oCQuaternion(q.x, q.y, q.z, q.w);
                    oKey.m_v3Translation = oCVec3(v.x, v.y, v.z);
                    rTrack.AddKey(s_fDuration * float(k) / float(s_iKeys - 1), oKey);
                }
            }
        }
    }
    oCResourceRef m_oGeometryRef;
    oCTResourcePtr<oIResource> m_pGeometryHolder;
    oCResourceRef m_aoClipRefs[3];
    oCTResourcePtr<oIResource> m_apClipHolders[3];
};

template <class T> T* AddCpnt(oCEntitySettings& a_rTemplate, const char* a_pName)
{
    auto* p = static_cast<T*>(a_rTemplate.CreateCpntSettings(T::GetStaticMetaClass()));
    if (p != nullptr)
        p->SetUniqueName(oCString(a_pName));
    return p;
}

void Pick(oCEntityCpntPicker& a_rPicker, const char* a_pName) { a_rPicker.SetSelectionText(oCString(a_pName)); }

template <class T> T* Named(const oCEntity& a_rEntity, const char* a_pName)
{
    return static_cast<T*>(a_rEntity.FindCpntByName(oCHashId(oSStringRef(a_pName)).GetHash()));
}

void BM_EntityAnimFrame(benchmark::State& a_rState)
{
    StartMetaClasses();
    static oSEntityAnimResources s_oResources;
    // The template is built before the scene, so that a settings not added
    // stops the benchmark with nothing to undo.
    oCEntitySettings oTemplate;
    auto* pMesh = AddCpnt<oCEntityCpnt3dGraphicObjectSettings>(oTemplate, "Mesh");
    auto* pLayer = AddCpnt<oCEntityCpntAnimLayerNodeSettings>(oTemplate, "Layer");
    if (pMesh == nullptr || pLayer == nullptr ||
        AddCpnt<oCEntityCpntAnimPlayerSettings>(oTemplate, "Player") == nullptr)
        return a_rState.SkipWithError("a component was not added");
    pMesh->m_rGeometry = s_oResources.m_oGeometryRef;
    pMesh->m_oAnimNodePicker.m_sSelection = oCHashId(oSStringRef("Layer"));
    Pick(pLayer->m_oBaseNode, "Player");
    Pick(pLayer->m_oLayerNode, "Arm");
    pLayer->m_bWeightFromBool = false;
    pLayer->m_oWeightFloat.m_oDefaultValue = oCEntityValueUnion(0.5f);
    const char* const apAnimatics[3] = {"Walk", "Run", "Arm"};
    for (int c = 0; c < 3; ++c)
    {
        auto* p = AddCpnt<oCEntityCpntAnimaticSettings>(oTemplate, apAnimatics[c]);
        if (p == nullptr)
            return a_rState.SkipWithError("an animatic was not added");
        p->m_rAnimation = s_oResources.m_aoClipRefs[c];
        if (c < 2)
            Pick(p->m_oAnimaticPlayer, "Player");
        p->m_fBlendDuration = c == 1 ? s_fFade : 0.0f;
    }
    oTemplate.Register();
    oTemplate.LateRegister();
    oCSceneGraph oGraph;
    oIGameScene oScene;
    oCEntitySceneContext oEntities;
    oScene.AddContext(&oEntities);
    oEntities.SetRootNode(&oGraph.GetRoot());
    oEntities.OnSceneStarting();


    std::vector<std::unique_ptr<oCEntity>> vpEntities;
    std::vector<oCEntityCpnt3dGraphicObject*> vpMeshes;
    for (int i = 0; i < s_iEntities; ++i)
    {
        vpEntities.push_back(std::make_unique<oCEntity>(&oTemplate));
        oCEntity& rEntity = *vpEntities.back();
        rEntity.m_pSceneContext = &oEntities;
        rEntity.Spawn(nullptr);
        auto* pGraphic = Named<oCEntityCpnt3dGraphicObject>(rEntity, "Mesh");
        pGraphic->RequestActivate();
        // Walk at once, then Run fading in for the whole run: both play.
        for (const char* pName : apAnimatics)
            Named<oCEntityCpntAnimatic>(rEntity, pName)->RequestActivate();
        vpMeshes.push_back(pGraphic);
    }
    // Run's fade to its weight (the player's node alone, as the schedulers
    // would catch up their fixed steps over so long a delta), then every
    // clip to its entity's start time.
    for (int i = 0; i < s_iEntities; ++i)
    {
        oCEntity& rEntity = *vpEntities[std::size_t(i)];
        Named<oCEntityCpntAnimPlayer>(rEntity, "Player")->GetAnimNode()->Update(oSTime{s_fFade * s_fRunWeight, 0.0f});
        for (const char* pName : apAnimatics)
            Named<oCEntityCpntAnimatic>(rEntity, pName)->SetTime(0.013f * float(i % 70));
    }
    const oSTime oFrame{s_fDelta, 0.0f};
    std::uint64_t uAnimated = 0;
    for (auto _ : a_rState)
    {
        if (!oScene.GetUnscaledScheduler().Run(oFrame))
            __builtin_trap();
        if (!oScene.GetMainScheduler().Run(oFrame))
            __builtin_trap();
        benchmark::DoNotOptimize(vpMeshes.back()->GetEvaluation());
    }
    for (const oCEntityCpnt3dGraphicObject* p : vpMeshes)
        uAnimated += p->IsAnimReady() && p->IsAnimScheduled() && p->GetPose().m_vBones.Count() == s_iBones ? 1 : 0;
    const auto* pPlayer = Named<oCEntityCpntAnimPlayer>(*vpEntities.back(), "Player");
    a_rState.counters["animated"] = double(uAnimated);
    a_rState.counters["fading"] = double(pPlayer->GetBlendNode().GetEntries().size());
    a_rState.counters["run_weight"] = pPlayer->GetBlendNode().GetEntries().back().m_fWeight;
    a_rState.counters["layer_weight"] = Named<oCEntityCpntAnimLayerNode>(*vpEntities.back(), "Layer")
                                            ->GetLerpNode().m_fCurrentWeight;
    for (auto& p : vpEntities)
        p->Despawn();
    vpEntities.clear();
    oEntities.OnSceneStopping();
    oEntities.OnSceneStopped();
    oScene.RemoveContext(&oEntities);
    oTemplate.Unregister();
}
BENCHMARK(BM_EntityAnimFrame);

// The peer: the same keys in glm records, the same three samplings and two
// blends per bone, then the model-space products and bounds.
void BM_GlmEntityAnimFrame(benchmark::State& a_rState)
{
    std::vector<oSGlmTrack> vTracks(std::size_t(3 * s_iBones));
    for (int c = 0; c < 3; ++c)
        for (int b = 0; b < s_iBones; ++b)
        {
            oSGlmTrack& rTrack = vTracks[std::size_t(c * s_iBones + b)];
            for (int k = 0; k < s_iKeys; ++k)
            {
                rTrack.m_vfTimes.push_back(s_fDuration * float(k) / float(s_iKeys - 1));
                rTrack.m_vKeys.push_back({KeyRotation(c, b, k), KeyTranslation(c, b, k)});
            }
        }
    std::vector<float> vfTimes(std::size_t(3 * s_iEntities));
    for (int i = 0; i < s_iEntities; ++i)
        for (int c = 0; c < 3; ++c)
            vfTimes[std::size_t(i * 3 + c)] = 0.013f * float(i % 70);
    std::vector<oSGlmKey> vPose(std::size_t(s_iBones * s_iEntities));
    std::vector<glm::mat4> vModel(std::size_t(s_iBones * s_iEntities), glm::mat4(1.0f));
    std::vector<glm::vec3> vBounds(std::size_t(2 * s_iEntities));
    for (auto _ : a_rState)
    {
        for (int i = 0; i < s_iEntities; ++i)
        {
            float* pfTimes = &vfTimes[std::size_t(i * 3)];
            for (int c = 0; c < 3; ++c)
                pfTimes[c] = std::fmod(pfTimes[c] + s_fDelta, s_fDuration);
            oSGlmKey* pPose = &vPose[std::size_t(i * s_iBones)];
            for (int b = 0; b < s_iBones; ++b)
            {
                oSGlmKey a, bb, cc;
                SampleGlm(vTracks[std::size_t(b)], pfTimes[0], a);
                SampleGlm(vTracks[std::size_t(s_iBones + b)], pfTimes[1], bb);
                SampleGlm(vTracks[std::size_t(2 * s_iBones + b)], pfTimes[2], cc);
                pPose[b].m_q = glm::slerp(glm::slerp(a.m_q, bb.m_q, s_fRunWeight), cc.m_q, 0.5f);
                pPose[b].m_v = glm::mix(glm::mix(a.m_v, bb.m_v, s_fRunWeight), cc.m_v, 0.5f);
            }
            glm::mat4* pModel = &vModel[std::size_t(i * s_iBones)];
            glm::vec3 v3Min(3.4e38f), v3Max(-3.4e38f);
            for (int b = 0; b < s_iBones; ++b)
            {
                glm::mat4 m = glm::mat4_cast(pPose[b].m_q);
                m[3] = glm::vec4(pPose[b].m_v, 1.0f);
                if (b > 0)
                    m = pModel[b - 1] * m;
                pModel[b] = m;
                const glm::vec3 t(m[3]);
                v3Min = glm::min(v3Min, t);
                v3Max = glm::max(v3Max, t);
            }
            vBounds[std::size_t(2 * i)] = v3Min;
            vBounds[std::size_t(2 * i + 1)] = v3Max;
        }
        benchmark::DoNotOptimize(vModel.back());
        benchmark::DoNotOptimize(vBounds.back());
    }
}
BENCHMARK(BM_GlmEntityAnimFrame);
} // namespace
