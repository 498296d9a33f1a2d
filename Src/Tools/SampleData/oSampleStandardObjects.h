#pragma once

#include <string>

// Writes the meshes that the sample's standard game objects show, below the
// resource root, each as the engine's own geometry file (a binary object
// file, the form ".ogeo" files are read in) and its cooked form: the unit
// cube "Meshes\\Samples\\Cube.ogeo" (white, standing on the origin) and the
// floor "Meshes\\Samples\\Floor.ogeo" of two parts (a grey and a sand-
// coloured half, 4 x 4 m at y = 0), both drawn by the stock deferred
// pipeline's geometry-buffer shader in their vertex colours. The resource
// libraries must be started.
bool oSampleWriteStandardMeshes(const std::string& a_sRoot);
