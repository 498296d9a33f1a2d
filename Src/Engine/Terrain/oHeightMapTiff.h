#pragma once

#include <cstdint>
#include <cstdio>

// Writes an uncompressed RGB image as a baseline big-endian ("MM") TIFF of
// one strip: width x height pixels, row by row from the top, three samples
// each, bytes for 8 bits per sample or 16-bit values in machine order for
// 16 (written high byte first). The file is width x height x 3 x bits / 8
// + 206 bytes. False, and no file written, for a width or height of 0 or
// above 65535, bits other than 8 and 16, null pixels, or a file past 4 GiB;
// false too when the file cannot be created or a write fails (what was
// written then stays).
bool oWriteHeightMapTiff(const char* a_pPath, std::uint32_t a_uWidth, std::uint32_t a_uHeight,
                         std::uint32_t a_uBitsPerSample, const void* a_pPixels);

// Writes the byte of each pair of hexadecimal digits of the text ("4d4d"
// writes 4D 4D); false for an odd length, a character that is not a
// hexadecimal digit (nothing written then) or a failed write.
bool oWriteHexBytes(std::FILE* a_pFile, const char* a_pText);
