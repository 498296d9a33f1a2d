#pragma once

#include "Game/World/oQ1RemasterAssets.h"

class oCMaterialOverride;

// The asset half of the legacy bridge, active while the root game state is:
// install finds the "Meshes" archive (the last of its override chain),
// scans it once, resolves the missing-model material, reads "IgnoreRemasterFile.ot" from the resource root when
// there is one, and fills the legacy scene's outfit and model-resolution
// entries; uninstall clears them and forgets the archive. Main thread.
//
// The legacy sector loader resolves its models from its own thread: the
// archive is scanned at install so that its lookups only read it then.
void oInstallRemasterAssetBridge();
void oUninstallRemasterAssetBridge();
oCQ1RemasterAssetBridge& oGetRemasterAssetBridge();
// The override that marks an original-look model without a remaster in the
// remaster look: its material is "Remaster\\rmt_Missing_FBX.mat.ot" of the
// "Materials" category while the bridge is installed (none when the file is
// missing), none otherwise.
oCMaterialOverride* oGetMissingFbxOverride();
