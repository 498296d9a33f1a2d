#pragma once

#include "Engine/Render/Resources/Textures/oCTexture.h"

#include "Engine/Resources/oIGlobalResourceRef.h"

// Textures the engine names itself rather than data: pad-button icon sheets,
// images of the render blocks, the game layer's environment images, the
// default colour-grading table and the images of the UI toolkit and of the 2D
// graph panel. Each is a global reference built before the entry point and
// resolved by its first user.
struct oSTextureGlobalRefs
{
    using Ref = oCTGlobalResourceRef<oCTexture, 0>;
    using EditorRef = oCTGlobalResourceRef<oCTexture, oIGlobalResourceRef::EditorIconGroup>;

    static Ref ButtonsPcMouseKeyboard; // "Ui", "Controls\\ButtonControlsPcMouseKeyboard.png"
    static Ref ButtonsPs4;             // "Ui", "Controls\\ButtonControlsPs4.png"
    static Ref ButtonsXOne;            // "Ui", "Controls\\ButtonControlsXOne.png"
    static Ref ButtonsSwitch;          // "Ui", "Controls\\ButtonControlsSwitch.png"
    static Ref ButtonsSwitchSolo;      // "Ui", "Controls\\ButtonControlsSwitch-Solo.png"
    static Ref RemasterHdr;            // "shaders", "HDR_L_0.png" (default flags | 0x25)
    static Ref SsgiHdr;                // the same file for the SSGI bloc
    static Ref EnvIrradiance;          // "shaders", "Lights\\Q1_Env_vorle_Ir.tga"
    static Ref EnvTest;                // "shaders", "Lights\\Q1_Env_vorle_Test.tga"
    static Ref ColorGradingTable;      // "shaders", "RGBTable16x1.png" (flags 0x05)
    static EditorRef ShadowBorder;     // "Editor", "Ui\\ShadowBorder.png"
    static EditorRef ResizeBorderX;    // "Editor", "Ui\\border_resize_x.png"
    static EditorRef ResizeBorderY;    // "Editor", "Ui\\border_resize_y.png"
    static EditorRef OpenCloseOpen;    // "Editor", "Icon\\open-close-open.png"
    static EditorRef OpenCloseClose;   // "Editor", "Icon\\open-close-close.png"
    static EditorRef ArrowRight;       // "Editor", "Icon\\16-arrow-right.png"
    static EditorRef ArrowDown;        // "Editor", "Icon\\16-arrow-down.png"
    static Ref GraphGrid;              // "Editor", "Icon\\Grid64.png"
    static Ref NodeSplit;              // "Editor", "Icon\\node-split-bg.png"
    static Ref NodeSplitSized;         // "Editor", "Icon\\node-split-bg-sz.png"
    static Ref NodeSplitNoteSized;     // "Editor", "Icon\\node-split-bg-note-sz.png"
};
