#pragma once

#include <cstdint>

// Desktop screenshots as 24-bit BMP files.
//
// The file: a 14-byte file header ("BM", file size, two reserved words of 0,
// pixel data offset 54), a 40-byte information header (its size 40, width,
// height as a positive number so rows are stored bottom-up, one plane, 24
// bits, no compression, the pixel data size, then four zero words), then the
// rows from the bottom one up, each pixel blue, green, red, each row padded
// with zero bytes to a multiple of 4. All numbers little-endian.

// The desktop's pixels, top row first, three bytes per pixel (red, green,
// blue), rows packed; the window layer installs it. False when nothing can
// be captured.
typedef bool (*oFnCaptureDesktop)(uint32_t* a_puWidth, uint32_t* a_puHeight, uint8_t** a_ppRgb);
// Installs the capture (null: none). The capture allocates the pixels with
// new[]; the caller frees them with delete[].
void oSetDesktopCapture(oFnCaptureDesktop a_pfnCapture);

// The capture of the last rendered frame, in the same form; the render layer
// installs it (null: none). oCaptureFrame answers false without one.
void oSetFrameCapture(oFnCaptureDesktop a_pfnCapture);
bool oCaptureFrame(uint32_t* a_puWidth, uint32_t* a_puHeight, uint8_t** a_ppRgb);
// Whether anyone may ask oCaptureFrame for a frame (off by default). A frame
// can only be read while it is drawn, so the render layer keeps a copy of
// each one while this is on and costs nothing while it is off.
void oSetFrameCaptureWanted(bool a_bWanted);
bool oIsFrameCaptureWanted();

// Writes the whole desktop to the path; false without a capture (as when
// the program runs without a display) or when the file cannot be written.
bool oSaveDesktopScreenshot(const char* a_pPath);

// Writes the pixels (top row first, red, green, blue, rows packed) as a BMP
// file. Refused: a zero width or height, or an image whose file would not
// fit in 2^31 bytes.
bool oWriteBmp24File(const char* a_pPath, uint32_t a_uWidth, uint32_t a_uHeight, const uint8_t* a_pRgb);
