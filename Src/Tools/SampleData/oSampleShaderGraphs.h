#pragma once

#include <string>

// The sample shader graphs, under the root (engine path ending with a
// backslash):
// - "ShaderNodes\\inverse.shnode": a code node, input inColor, output
//   outColor (one minus each component);
// - "ShaderBlocks\\TintBlock.sb.ot": a block graph with the colour inputs
//   u_Tint and inColor and the output outDiffuse, the inverse of inColor
//   through an "inverse" file node;
// - "ShaderBlocks\\GraphTint.px.ot": a pixel graph description with the
//   inputs u_Tint (colour), u_Strength (float) and inColor, a "TintBlock"
//   file node and the outputs outDiffuse and outAlpha (beside the blocks:
//   the program preloads every description of "@shaders" as a shader, and
//   this one has no program of its own).
// Written with the text saver, each graph under the key "ShaderGraph".
bool oSampleWriteShaderGraphs(const std::string& a_sRoot);

// The pixel program of "ShaderBlocks\\GraphTint.px.ot" generated with the
// root's template "@shaders\\GraphProgram.gl.pxt" (the "shaders",
// "ShaderBlocks" and "ShaderNodes" archives are made for the generation when
// the process has none, then removed), written as
// "ShaderBlocks\\GraphTint.gl.px". False when the description does not load,
// the generation writes nothing or the file cannot be written.
bool oSampleWriteGraphProgram(const std::string& a_sRoot);
