#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

class oCGameScene;
class oIGameScene;
struct oSCheckReport;

// A per-scene service that a subsystem attaches to a game scene (entities,
// cameras, physics, navigation, saves...). The scene keeps its contexts in a
// list, newest first, tells them when it starts and stops, lets them check
// data and draw debug output, and lets game objects find a context by class
// (oIGameScene::FindContext). The scene does not own its contexts: whoever
// attached one removes and deletes it. Address-bound while attached.
class oIGameSceneContext : public oCTNodeListNode<oIGameSceneContext, 0>
{
    oMETA_CLASS_DECLARE(oIGameSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0x3641989;

    oIGameSceneContext() = default;
    oIGameSceneContext(const oIGameSceneContext&) = delete;
    oIGameSceneContext& operator=(const oIGameSceneContext&) = delete;
    virtual ~oIGameSceneContext() = default;

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassHash() const { return StaticClassId; }
    // Adds what is wrong with the context's data; called by the scene's
    // data check.
    virtual void CheckData(std::uint32_t /*a_uLevel*/, oSCheckReport& /*a_rReport*/) {}
    // Overrides call the base (or store the scene themselves), then add
    // their schedule steps; OnDetach removes them.
    virtual void OnAttach(oIGameScene* a_pScene);
    virtual void OnDetach(oIGameScene* a_pScene);
    virtual void OnSceneStarting() {}
    virtual void OnSceneStarted() {}
    virtual void OnSceneStopping() {}
    virtual void OnSceneStopped() {}
    virtual void DebugDraw(void* /*a_pDrawer*/, std::uint32_t /*a_uFlags*/) {}

    oIGameScene* GetScene() const { return m_pScene; }

    // Ends with the context, and when the scene removes it: a walk of the
    // scene's contexts running meanwhile passes it over, also when it is
    // added again before its turn (oWalkLinkedElements).
    const oCLifeAnchor& GetListEntry() const { return m_oListEntry; }

private:
    friend class oIGameScene;
    oIGameScene* m_pScene = nullptr;
    oCLifeAnchor m_oListEntry;
};

// Whether a_pClass is a_pBase or derives from it (false for null).
bool oIsKindOfMetaClass(oIMetaClass* a_pClass, oIMetaClass* a_pBase);

// Answers whether an object is of a wanted class; built on the stack where
// a context of one class is wanted (oIGameScene::FindContext).
template <class T>
class oITTester
{
public:
    virtual ~oITTester() = default;
    virtual bool Test(const T* a_pObject) const = 0;
};

// Accepts an object whose meta class is exactly C's.
template <class C, class T>
class _oCTSameTypeTester : public oITTester<T>
{
public:
    _oCTSameTypeTester() : m_pClass(C::GetStaticMetaClass()) {}
    bool Test(const T* a_pObject) const override { return a_pObject && a_pObject->GetMetaClass() == m_pClass; }

private:
    oIMetaClass* m_pClass;
};

// Accepts an object whose meta class is C's or derives from it.
template <class C, class T>
class _oCTKindOfTypeTester : public oITTester<T>
{
public:
    _oCTKindOfTypeTester() : m_pClass(C::GetStaticMetaClass()) {}
    bool Test(const T* a_pObject) const override
    {
        return a_pObject && oIsKindOfMetaClass(a_pObject->GetMetaClass(), m_pClass);
    }

private:
    oIMetaClass* m_pClass;
};
