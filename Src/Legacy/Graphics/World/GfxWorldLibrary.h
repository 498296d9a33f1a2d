#pragma once

// The world library (materials, meshes, geometry, atomics and models, lights)
// joins the engine through global extensions whose constructor and
// destructor are its modules' opens and closes, and through extension slots
// of the object registries. GfxWorldLibraryAttach registers all of it once,
// after GfxEngineInit and before GfxEngineOpen; 1 on success. Worlds and
// their sectors are not part of the library yet: their modules and slots
// are not registered.
int GfxWorldLibraryAttach();
