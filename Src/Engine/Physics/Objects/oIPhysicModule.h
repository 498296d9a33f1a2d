#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCTSingleton.h"
#include "Engine/Application/oIEngineModule.h"

#include "Engine/Physics/oCBulletStaticSharedShapeList.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

class oIPhysicSceneContext;

// The physics engine module: one per process (the physics singleton while it
// exists), it names the back end and makes and destroys the per-scene
// physics contexts.
class oIPhysicModule : public oIEngineModule, public oCTSingleton<oIPhysicModule>
{
public:
    virtual oIPhysicSceneContext* CreateSceneContext() = 0;
    // Detaches the context from its scene first when it is attached.
    virtual void DestroySceneContext(oIPhysicSceneContext* a_pContext) = 0;
    // The Bullet shapes of a collision mesh's shape list, in a new handle.
    virtual bool CreateShapeList(const oC3dShapeList& a_rSource, oSBulletShapeList*& a_rpShapeList) = 0;
    // Destroys every shape of the handle, then the handle (once no shape list
    // built over it is left).
    virtual bool DestroyShapeList(oSBulletShapeList* a_pShapeList) = 0;
    virtual void OnShutdown() {}
    void Shutdown() override { OnShutdown(); }
};

// The module on Bullet ("Bullet physic module"). Its empty shape serves
// collision objects that would otherwise have no shape.
class oCBulletPhysicModule : public oIPhysicModule
{
public:
    oCBulletPhysicModule() = default;
    ~oCBulletPhysicModule() override = default;

    const char* GetModuleName() const override { return "Bullet physic module"; }
    oIPhysicSceneContext* CreateSceneContext() override;
    void DestroySceneContext(oIPhysicSceneContext* a_pContext) override;
    bool CreateShapeList(const oC3dShapeList& a_rSource, oSBulletShapeList*& a_rpShapeList) override;
    bool DestroyShapeList(oSBulletShapeList* a_pShapeList) override;

    // The empty shape of the live module; null while there is none.
    static btEmptyShape* GetEmptyShape();

private:
    btEmptyShape m_oEmptyShape;
};

// The process's Bullet module (built before the program's entry point).
oCBulletPhysicModule& oGetBulletPhysicModule();
