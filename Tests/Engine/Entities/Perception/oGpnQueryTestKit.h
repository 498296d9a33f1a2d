/*
 * Tests build a scene in two steps. They first describe templates, components, targets and walls,
 * then call SpawnAll, which registers the templates and creates the live entities. Frame then
 * advances both schedulers of the scene by one step. Entities are kept under their template's
 * name, so lookups by name and the translation of found nodes back into names share one map. The
 * drawer stands apart from the scene and keeps shapes in the order they were drawn, for comparison
 * afterwards.
 */
#pragma once

// A scene with entity, GPN and line-of-sight contexts, templates of
// several entities (a watcher and its targets), occluder walls, and a
// drawer that records what debug drawing sends.

#include "Engine/Entities/oEntityCpntComputeTestKit.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Entities/Perception/oC2dEdgeMesh.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTraverser.h"
#include "Engine/Entities/Perception/oCGpnSceneContext.h"
#include "Engine/Entities/Perception/oCLosSceneContext.h"
#include "Engine/Entities/Perception/oEntityGpnTraverserKinds.h"
#include "Engine/Entities/Perception/oSLosOccluderShape.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <map>
#include <memory>
#include <functional>
#include <string>
#include <vector>

namespace oGpnQueryKit
{
using namespace oEntityComputeKit;

// Sets only the picker's default value; everything else stays as constructed.
inline oCEntityCpntValuePicker FloatPicker(float a_f)
{
    oCEntityCpntValuePicker o;
    o.m_oDefaultValue.SetFloat(a_f);
    return o;
}

// One occluder segment from (x0, z0) to (x1, z1).
struct oSWall
{
    oC2dEdgeMesh m_oMesh;
    oSLosOccluderShape m_oShape;
    // The mesh is filled before the shape is given its address, and the shape is registered before
    // its update. The mesh is declared before the shape, so it is destroyed after it. The tree
    // must outlive the wall, because the destructor unregisters the shape.
    oSWall(oCBasicQuadTree2& a_rTree, float a_fX0, float a_fZ0, float a_fX1, float a_fZ1)
    {
        m_oMesh.m_vVertices.Add(oCVec2(a_fX0, a_fZ0));
        m_oMesh.m_vVertices.Add(oCVec2(a_fX1, a_fZ1));
        m_oMesh.m_vEdges.Add(oS2dEdge{0, 1});
        m_oShape.SetMesh(&m_oMesh);
        m_oShape.Register(&a_rTree);
        m_oShape.Update();
    }
    ~oSWall() { m_oShape.Unregister(); }
};

struct oSScene
{
    oSWorld m_oWorld;
    oIGameScene m_oScene;
    oCEntitySceneContext m_oEntities;
    oCGpnSceneContext m_oGpn;
    oCLosSceneContext m_oLos;
    // Template name and position of each target, in the order added. SpawnAll reads this list
    // without emptying it, so a second call would spawn the targets again.
    std::vector<std::pair<std::string, oCVec3>> m_vToSpawn;
    // Keyed by template name, which allows one live entity per template.
    std::map<std::string, std::unique_ptr<oCEntity>> m_mEntities;
    // Held by pointer so that a wall, whose mesh address was handed to its shape, doesn't move
    // when the vector grows.
    std::vector<std::unique_ptr<oSWall>> m_vpWalls;
    // Remembered so that the destructor removes the line-of-sight context only if the constructor
    // added it.
    bool m_bLos = true;

    explicit oSScene(bool a_bLos = true) : m_bLos(a_bLos)
    {
        m_oScene.AddContext(&m_oEntities);
        m_oScene.AddContext(&m_oGpn);
        if (m_bLos)
            m_oScene.AddContext(&m_oLos);
        m_oEntities.OnSceneStarting();
    }
    ~oSScene()
    {
        // Every entity is despawned before the first one is destroyed, so none is freed while
        // another is still spawned. Entities and walls go before the contexts are stopped and
        // removed, and the contexts are removed in the reverse of the order they were added.
        for (auto& r : m_mEntities)
            r.second->Despawn();
        m_mEntities.clear();
        m_vpWalls.clear();
        m_oEntities.OnSceneStopping();
        m_oEntities.OnSceneStopped();
        if (m_bLos)
            m_oScene.RemoveContext(&m_oLos);
        m_oScene.RemoveContext(&m_oGpn);
        m_oScene.RemoveContext(&m_oEntities);
    }
    oCTemplateGo& Template(const char* a_pName) { return m_oWorld.Add(a_pName); }
    template <class T> T* Add(const char* a_pTemplate, const char* a_pName)
    {
        // The component class is chosen by T's static meta class. The result can be null, in which
        // case no name is set and null is returned.
        T* p = oEntityTestKit::Added<T>(
            m_oWorld.Go(a_pTemplate).GetSettings().CreateCpntSettings(T::GetStaticMetaClass()));
        if (p != nullptr)
            p->SetUniqueName(oCString(a_pName));
        return p;
    }
    // A target: a template whose GPN component "Node" (radius r) is active
    // from the start, spawned at the position.
    oCEntityCpntGpnSettings* AddTarget(const char* a_pName, const oCVec3& a_v3Position, float a_fRadius = 0.0f)
    {
        Template(a_pName);
        // The returned settings can still be adjusted by the test before SpawnAll.
        auto* p = Add<oCEntityCpntGpnSettings>(a_pName, "Node");
        p->m_oRadius.m_oDefaultValue.SetFloat(a_fRadius);
        p->m_bActivatedOnStart = true;
        m_vToSpawn.emplace_back(a_pName, a_v3Position);
        return p;
    }
    void AddWall(float a_fX0, float a_fZ0, float a_fX1, float a_fZ1)
    {
        // The wall goes into the line-of-sight context's tree even when that context was not added
        // to the scene.
        m_vpWalls.push_back(std::make_unique<oSWall>(m_oLos.GetTree(), a_fX0, a_fZ0, a_fX1, a_fZ1));
    }
    // Registers the templates and spawns the targets, then the entity of
    // a_pTemplate (when given) at the position.
    oCEntity* SpawnAll(const char* a_pTemplate = nullptr, const oCVec3& a_v3Position = oCVec3())
    {
        // Templates are registered before anything is spawned. The entity of a_pTemplate comes
        // last, so the targets already exist when it spawns.
        m_oWorld.RegisterAll();
        for (const auto& r : m_vToSpawn)
            Spawn(r.first.c_str(), r.second);
        return a_pTemplate ? Spawn(a_pTemplate, a_v3Position) : nullptr;
    }
    oCEntity* Spawn(const char* a_pTemplate, const oCVec3& a_v3Position)
    {
        auto p = std::make_unique<oCEntity>(&m_oWorld.Go(a_pTemplate).GetSettings());
        // Context and position are set before Spawn, so components that start with the entity find
        // both in place.
        p->m_pSceneContext = &m_oEntities;
        EXPECT_TRUE(p->SetPosition(a_v3Position));
        p->Spawn(nullptr);
        oCEntity* pEntity = p.get();
        // Spawning the same template again replaces and destroys the earlier entity, so pointers
        // to that one become invalid.
        m_mEntities[a_pTemplate] = std::move(p);
        return pEntity;
    }
    // Throws std::out_of_range if no entity was spawned from that template.
    oCEntity& Entity(const char* a_pName) { return *m_mEntities.at(a_pName); }
    template <class T = oIEntityCpnt> T* Named(const char* a_pEntity, const char* a_pName)
    {
        // The lookup is by the hash of the component's name and the cast is unchecked, so T must
        // match the component's real class.
        return static_cast<T*>(Entity(a_pEntity).FindCpntByName(oCHashId(oSStringRef(a_pName)).GetHash()));
    }
    oCEntityCpntGpn* Node(const char* a_pEntity) { return Named<oCEntityCpntGpn>(a_pEntity, "Node"); }
    void Frame(float a_fDelta)
    {
        const oSTime oTime{a_fDelta, 0.0f};
        // Both schedulers get the same time step, the unscaled one first.
        EXPECT_TRUE(m_oScene.GetUnscaledScheduler().Run(oTime));
        EXPECT_TRUE(m_oScene.GetMainScheduler().Run(oTime));
    }
};

// The traverser kinds, made and added to traverser settings.
inline oCEntityGpnAroundPositionTraverserSettings* AddAround(oCEntityCpntGpnTraverserSettings& a_rSettings,
                                                            float a_fMax, float a_fMin = 0.0f)
{
    // The maximum comes before the minimum in the parameters: AddAround(s, 10.0f) sets radii 0 to
    // 10, AddAround(s, 10.0f, 2.0f) sets 2 to 10.
    auto* p = oTCreateSerializable<oCEntityGpnAroundPositionTraverserSettings>();
    p->m_oMinRadius = FloatPicker(a_fMin);
    p->m_oMaxRadius = FloatPicker(a_fMax);
    a_rSettings.AddTraverser(p);
    return p;
}

inline oCEntityGpnClosestTraverserSettings* AddClosest(oCEntityCpntGpnTraverserSettings& a_rSettings, float a_fMax)
{
    auto* p = oTCreateSerializable<oCEntityGpnClosestTraverserSettings>();
    p->m_oMaxDistance = FloatPicker(a_fMax);
    a_rSettings.AddTraverser(p);
    return p;
}

// The names of the entities whose GPN components own the nodes, in order
// ("-" for a node of no entity).
inline std::vector<std::string> Owners(oSScene& a_rScene, const oCGpnNodeArray& a_rvpNodes)
{
    // Gives one name per node, repeats included: nodes owned by A, by nothing and by A again yield
    // "A", "-", "A". An owner outside this scene's map also yields "-".
    std::vector<std::string> v;
    for (const oSGpnNode* pNode : a_rvpNodes)
    {
        const oCEntityCpntGpn* pGpn = oGetEntityGpnOwner(pNode);
        std::string s = "-";
        for (auto& r : a_rScene.m_mEntities)
            if (pGpn != nullptr && pGpn->GetEntity() == r.second.get())
                s = r.first;
        v.push_back(s);
    }
    return v;
}

// Every line, circle, box, sphere and label, with its colour.
class oCRecordingDrawer : public oIDebugDrawer
{
public:
    struct oSShape
    {
        std::string m_sKind;
        oCVec3 m_v3A;
        // Depends on the kind: the radius of a sphere or circle, the point count of a strip, the
        // maximum x of a box, and 0 for lines, labels and icons.
        float m_fSize = 0.0f;
        oCColor m_cColor;
        // A line's end, a strip's third point (the opposite corner of a
        // rectangle's outline).
        oCVec3 m_v3B;
    };
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float) override
    {
        Record({"line", a_v3From, 0.0f, a_cColor, a_v3To});
    }
    void DrawLineStrip(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor& a_cColor, float) override
    {
        // Needs at least one point, since the first is always read. For a rectangle closed with
        // five points, index 2 is the corner opposite index 0; with two points or fewer a default
        // vector is stored.
        Record({"strip", a_pv3Points[0], float(a_uCount), a_cColor, a_uCount > 2 ? a_pv3Points[2] : oCVec3()});
    }
    void DrawSphere(const oCVec3& a_v3Centre, float a_fRadius, const oCColor& a_cColor) override
    {
        Record({"sphere", a_v3Centre, a_fRadius, a_cColor});
    }
    void DrawCircleAbout(const oCVec3& a_v3Centre, float a_fRadius, const oCVec3&, const oCColor& a_cColor) override
    {
        Record({"circle", a_v3Centre, a_fRadius, a_cColor});
    }
    void DrawPlacedBox(const oCVec3&, const oCVec3& a_v3Max, const oCMatrix4& a_m4Frame, const oCColor& a_cColor) override
    {
        // The position is the frame's translation, and the minimum corner is not recorded. For a
        // box from -2 to 2 in x, the size is 2, its half width.
        Record({"box", a_m4Frame.GetTranslation(), a_v3Max.m_fX, a_cColor});
    }
    void DrawLabel(const char* a_szText, const oCVec3& a_v3Position, float, const oCColor& a_cColor) override
    {
        // The text becomes part of the kind, so a label "A" is listed by Kinds as "label A".
        Record({std::string("label ") + a_szText, a_v3Position, 0.0f, a_cColor});
    }
    void DrawNamedIcon(const char* a_szIcon, const oCVec3& a_v3Position, const oCColor& a_cColor) override
    {
        Record({std::string("icon ") + a_szIcon, a_v3Position, 0.0f, a_cColor});
    }
    // Called after each shape is recorded (a drawer that changes what it
    // draws).
    std::function<void()> m_fnAfterEach;
    std::vector<std::string> Kinds() const
    {
        std::vector<std::string> v;
        for (const oSShape& r : m_vShapes)
            v.push_back(r.m_sKind);
        return v;
    }
    std::vector<oSShape> m_vShapes;

private:
    void Record(const oSShape& a_rShape)
    {
        // The shape is stored before the callback runs, so the callback already finds it at the
        // end of m_vShapes.
        m_vShapes.push_back(a_rShape);
        if (m_fnAfterEach)
            m_fnAfterEach();
    }
};
} // namespace oGpnQueryKit
