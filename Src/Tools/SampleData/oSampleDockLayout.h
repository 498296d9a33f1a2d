#pragma once

#include <string>

class oCUiDockLayout;

// The sample dock layout: a main dock "MainDock" with two tabs (an
// "Outliner" window whose state is a saved text, and a "Console" window
// made by name) and a floating dock at (40, 50), 800 x 600.
void oSampleFillDockLayout(oCUiDockLayout& a_rLayout);
// That layout saved as the text object file "Editor\\Layouts\\Sample.layout.ot"
// under the root (engine path ending with a backslash).
bool oSampleWriteDockLayout(const std::string& a_sRoot);
