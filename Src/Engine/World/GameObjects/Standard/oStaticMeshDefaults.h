#pragma once

// The engine-wide default that a newly built static-mesh game object copies
// into its geometry component. It starts set; a game that does not want it
// clears it at start, before its levels build their objects. Main thread
// only.
void oSetStaticMeshDefaultFlag(bool a_bOn);
bool oGetStaticMeshDefaultFlag();
