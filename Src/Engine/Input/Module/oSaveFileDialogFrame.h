#pragma once

class oGlEngine;

// The program's save-file dialog: the toolkit's dialog (oRunToolkitSaveFileDialog)
// as the dialog layer of oAskExportFileName, run by frames of the engine.
// Here because one frame needs both the window engine and the input module:
// the window messages, the input module's step (the keys and typed text of
// the frame), the user interface's pump and the drawing of every window,
// then a wait to about 60 frames a second. A frame answers false (the
// dialog is cancelled) once the engine was asked to quit.
//
// The game does not advance meanwhile. The frame runs inside whatever
// asked for the file name, so it holds the engine's inside-the-pump flag:
// windows released meanwhile wait for the outermost pump.
//
// a_pEngine null takes both back (exports are then cancelled). Main thread
// only.
void oInstallSaveFileDialog(oGlEngine* a_pEngine);

// One frame of the dialog on that engine (an oGlEngine); what
// oInstallSaveFileDialog installs.
bool oRunSaveFileDialogFrame(void* a_pEngine);
