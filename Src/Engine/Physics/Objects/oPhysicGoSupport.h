#pragma once

#include "Engine/Physics/oIPhysicObject.h"

class oCColor;
class oCMetaClassCategory;
class oCGameObject;
class oCPhysicFilter;
class oIPhysicWorld;
struct oSDebugDrawContext;

// The physics world of the scene a game object is registered in; null while
// it has no scene or the scene has no physics context.
oIPhysicWorld* oGetPhysicWorldOf(const oCGameObject& a_rObject);

// The options every placed static collision of a level is made with.
inline oSStaticOptions oLevelStaticOptions()
{
    oSStaticOptions oOptions;
    oOptions.m_bKinematic = false;
    oOptions.m_bReserved = true;
    return oOptions;
}

// Whether physics objects draw themselves: the "Physic" debug-draw switch is
// on, or the options force drawing (bounds or selection asked).
bool oShouldDrawPhysics(const oSDebugDrawContext& a_rOptions);
// The colour of the filter's group, opaque.
oCColor oPhysicWireColour(const oCPhysicFilter& a_rFilter);

// The editor category "Physics" of the physics game objects.
const oCMetaClassCategory& oGetPhysicsMetaClassCategory();
