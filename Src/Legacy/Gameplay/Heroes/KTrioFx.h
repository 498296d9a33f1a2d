#pragma once

#include "Legacy/Core/KMath.h"

class IKBaseClass;

// The verbs by which the heroes and their group drive the node effects of
// the level (particle nodes; any other object, and none, is left alone).
//
// Start: the wanted flag (the effect starts from the node's own matrix) and
// the effect switched on. Restart: switched on again as it was wanted.
// Stop: switched off (live particles finish their life). Show: on or off.
void KTrioStartFx(IKBaseClass* a_pFx);
void KTrioRestartFx(IKBaseClass* a_pFx);
void KTrioStopFx(IKBaseClass* a_pFx);
void KTrioShowFx(IKBaseClass* a_pFx, bool a_bOn);
bool KTrioIsFxOn(const IKBaseClass* a_pFx);
// The effect node's local position: a point, or the world position of a
// scene node (nothing without one). Nodes without a frame are left alone.
void KTrioPlaceFxAt(IKBaseClass* a_pFx, const KV3d& a_rPoint);
void KTrioPlaceFxAtNode(IKBaseClass* a_pFx, const IKBaseClass* a_pNode);
