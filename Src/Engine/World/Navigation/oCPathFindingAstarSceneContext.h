#pragma once

#include "Engine/Navigation/oCPathFindingAstarWorld.h"
#include "Engine/Scheduling/oCCallScheduleStep.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include <cstdint>

class oCGameObject;
class oSScheduler;
struct oSTime;

// The A* graphs of a scene: the world their graph components attach to and
// a step at -4790 on the scene's main scheduler that runs the world's
// searches each frame (a node budget per frame). Built through its meta
// class like every context; never copied.
class oCPathFindingAstarSceneContext : public oIGameSceneContext
{
    oMETA_CLASS_DECLARE(oCPathFindingAstarSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0x015FA339;
    static constexpr std::int32_t StepPriority = -4790;

    // Registers nothing; the construct entry is ConstructInPlace.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }

    oCPathFindingAstarSceneContext() = default;
    oCPathFindingAstarSceneContext(const oCPathFindingAstarSceneContext&) = delete;
    oCPathFindingAstarSceneContext& operator=(const oCPathFindingAstarSceneContext&) = delete;
    ~oCPathFindingAstarSceneContext() override;

    static void* ConstructInPlace(void* a_pMemory);

    void OnAttach(oIGameScene* a_pScene) override;
    void OnDetach(oIGameScene* a_pScene) override;
    // The world's graphs and found paths.
    void DebugDraw(void* a_pDrawer, std::uint32_t a_uFlags) override;

    oCPathFindingAstarWorld& GetWorld() { return m_oWorld; }
    std::uint32_t m_uNodeBudget = oCPathFindingAstarWorld::DefaultNodeBudget;

private:
    void FrameUpdate(const oSTime& a_rTime);

    oCPathFindingAstarWorld m_oWorld;
    oCCallScheduleStep m_oStep;
    oSScheduler* m_pStepScheduler = nullptr;
};

// The A* context of the object's scene, or null.
oCPathFindingAstarSceneContext* oFindAstarSceneContext(const oCGameObject& a_rObject);
