#pragma once

#include <cstdint>

class oCMatrix4;
class oCMeshBuffer;
class oIDebugDrawer;

// Draws the triangles of the buffer's first mesh as the debug drawer's
// triangle list, in the vertices' own colours, each position carried by
// a_pm4World when given (as is otherwise). Indices past the vertices are
// skipped. Answers the number of vertices handed to the drawer (0 without
// a buffer or a mesh, and then nothing is drawn).
std::uint32_t oDebugDrawMeshBufferTriangles(oIDebugDrawer& a_rDrawer, const oCMeshBuffer* a_pBuffer,
                                            const oCMatrix4* a_pm4World);
