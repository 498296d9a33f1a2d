#pragma once

#include "Game/World/oQ1RemasterAssets.h"

// The asset half of the legacy bridge, active while the root game state is:
// install finds the "Meshes" archive (the last of its override chain),
// scans it once, reads "IgnoreRemasterFile.ot" from the resource root when
// there is one, and fills the legacy scene's outfit and model-resolution
// entries; uninstall clears them and forgets the archive. Main thread.
//
// The legacy sector loader resolves its models from its own thread: the
// archive is scanned at install so that its lookups only read it then.
void oInstallRemasterAssetBridge();
void oUninstallRemasterAssetBridge();
oCQ1RemasterAssetBridge& oGetRemasterAssetBridge();
