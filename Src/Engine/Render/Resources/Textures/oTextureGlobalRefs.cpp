#include "Engine/Render/Resources/Textures/oTextureGlobalRefs.h"

namespace
{
// The engine's default load flags (activate at once) with runtime content
// and no mip levels added, and the colour table's own flags.
const std::uint32_t s_uTextureRefsHdrFlags = oRESOURCE_CREATE_API_OBJECT | 0x25;
const std::uint32_t s_uTextureRefsTableFlags = 0x05;
} // namespace

using TexRef = oSTextureGlobalRefs::Ref;
using TexEditorRef = oSTextureGlobalRefs::EditorRef;

TexRef oSTextureGlobalRefs::ButtonsPcMouseKeyboard(oSStringRef("Ui"),
                                                   oSStringRef("Controls\\ButtonControlsPcMouseKeyboard.png"));
TexRef oSTextureGlobalRefs::ButtonsPs4(oSStringRef("Ui"), oSStringRef("Controls\\ButtonControlsPs4.png"));
TexRef oSTextureGlobalRefs::ButtonsXOne(oSStringRef("Ui"), oSStringRef("Controls\\ButtonControlsXOne.png"));
TexRef oSTextureGlobalRefs::ButtonsSwitch(oSStringRef("Ui"), oSStringRef("Controls\\ButtonControlsSwitch.png"));
TexRef oSTextureGlobalRefs::ButtonsSwitchSolo(oSStringRef("Ui"), oSStringRef("Controls\\ButtonControlsSwitch-Solo.png"));
TexRef oSTextureGlobalRefs::RemasterHdr(oSStringRef("shaders"), oSStringRef("HDR_L_0.png"), &s_uTextureRefsHdrFlags);
TexRef oSTextureGlobalRefs::SsgiHdr(oSStringRef("shaders"), oSStringRef("HDR_L_0.png"), &s_uTextureRefsHdrFlags);
TexRef oSTextureGlobalRefs::EnvIrradiance(oSStringRef("shaders"), oSStringRef("Lights\\Q1_Env_vorle_Ir.tga"));
TexRef oSTextureGlobalRefs::EnvTest(oSStringRef("shaders"), oSStringRef("Lights\\Q1_Env_vorle_Test.tga"));
TexRef oSTextureGlobalRefs::ColorGradingTable(oSStringRef("shaders"), oSStringRef("RGBTable16x1.png"),
                                              &s_uTextureRefsTableFlags);
TexEditorRef oSTextureGlobalRefs::ShadowBorder(oSStringRef("Editor"), oSStringRef("Ui\\ShadowBorder.png"));
TexEditorRef oSTextureGlobalRefs::ResizeBorderX(oSStringRef("Editor"), oSStringRef("Ui\\border_resize_x.png"));
TexEditorRef oSTextureGlobalRefs::ResizeBorderY(oSStringRef("Editor"), oSStringRef("Ui\\border_resize_y.png"));
TexEditorRef oSTextureGlobalRefs::OpenCloseOpen(oSStringRef("Editor"), oSStringRef("Icon\\open-close-open.png"));
TexEditorRef oSTextureGlobalRefs::OpenCloseClose(oSStringRef("Editor"), oSStringRef("Icon\\open-close-close.png"));
TexEditorRef oSTextureGlobalRefs::ArrowRight(oSStringRef("Editor"), oSStringRef("Icon\\16-arrow-right.png"));
TexEditorRef oSTextureGlobalRefs::ArrowDown(oSStringRef("Editor"), oSStringRef("Icon\\16-arrow-down.png"));
TexRef oSTextureGlobalRefs::GraphGrid(oSStringRef("Editor"), oSStringRef("Icon\\Grid64.png"));
TexRef oSTextureGlobalRefs::NodeSplit(oSStringRef("Editor"), oSStringRef("Icon\\node-split-bg.png"));
TexRef oSTextureGlobalRefs::NodeSplitSized(oSStringRef("Editor"), oSStringRef("Icon\\node-split-bg-sz.png"));
TexRef oSTextureGlobalRefs::NodeSplitNoteSized(oSStringRef("Editor"), oSStringRef("Icon\\node-split-bg-note-sz.png"));
