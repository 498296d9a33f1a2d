#pragma once

#include <string>

class oCEntitySettings;

// The sample breakable crate: a hittable "Hits" and hit points "Life" (30,
// both activated on start) whose death starts the sequence "Break": the
// spawners "PieceLeft" and "PieceRight" (World mode, 0.3 to either side and
// 0.5 up, of the template in the settings game object named by
// a_pPieceObject) each spawn one piece, then "Gone" despawns the crate. The
// hit ejection "Eject" (activated on start; axial 1, radial 6, radius 2)
// pushes each piece away from the crate's centre at about 4 m/s. The basic dynamic "Body"
// (weight 100, activated on start, pushed by the hits of "Hits") keeps the
// crate on the ground of the scene's physics world.
void oSampleBuildCrateTemplate(oCEntitySettings& a_rTemplate, const char* a_pPieceObject);
// A piece: the basic dynamic "Body" (weight 5, activated on start).
void oSampleBuildCratePieceTemplate(oCEntitySettings& a_rTemplate);
// Writes them below the resource root as "Entities\Crate.ot" (its pieces
// named "CratePiece") and "Entities\CratePiece.ot" (text object files).
bool oSampleWriteCrateTemplates(const std::string& a_sRoot);
