#pragma once

class oCDetourSceneContext;
class oCEntity;

// The navigation context of the entity's game scene (found by kind); null
// for a null entity, an entity outside a scene or a scene without one.
oCDetourSceneContext* oFindEntityNavigationContext(const oCEntity* a_pEntity);
