#pragma once

#include <string>

class oCEntitySettings;

// The sample player: a follow camera "Follow" (activated on start) that
// keeps the player six metres ahead of the game's camera and one and a half
// below its eye, the offset along the camera's own axes; a basic pad
// controller "Pad" and a pad steering "Steering" (both activated on start)
// steering by the pad's first stick as a direction from the camera.
void oSampleBuildPlayerTemplate(oCEntitySettings& a_rTemplate);
// The sample top-down camera: a top-down camera "Camera" (activated on
// start) looking at its entity from 20 m away, 0.9 rad above the ground
// plane, yaw pi/4, blending in and out over half a second, near 0.5 and far
// 200.
void oSampleBuildTopDownCameraTemplate(oCEntitySettings& a_rTemplate);
// Writes them below the resource root as "Entities\Player.ot" and
// "Entities\TopDownCamera.ot" (text object files).
bool oSampleWriteCameraTemplates(const std::string& a_sRoot);
