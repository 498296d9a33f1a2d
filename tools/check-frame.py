#!/usr/bin/env python3
"""Checks a frame the program saved (an 8-bit RGBA PNG, as -saveframe writes it).

    check-frame.py <frame.png> <clear colour "r g b a">
    check-frame.py <frame.png> --probes <probe file> [--frame N]

Every pixel is either the clear colour or drawn. A frame of the clear colour
alone passes when its centre pixel is the clear colour. Once the program draws
something, the check is on a drawn pixel: the frame must hold drawn pixels
that are opaque, and the first of them (in reading order) is printed, with the
number of drawn pixels and their bounding box.

With a probe file the check is on its probes instead: lines "fx fy r g b a
[what]" name the pixel at fractions of the frame's width and height (y from
the top) and its expected colour, a line "tolerance N" the largest difference
allowed per channel for the probes after it (default 8), and a line "frame N"
the frame the probes after it are taken on (the N-th the program draws,
"-saveframeat=N"; frame 1 before the first such line); "#" starts a comment.
Only the probes of the frame given by --frame (default 1) are checked, and
every one is printed with the colour found. Ends with 1 on a failed check, a
frame without probes or a file that is not such a PNG.
"""
import struct
import sys
import zlib


def fail(text):
    print(f"check-frame: {text}")
    sys.exit(1)


def read_rgba_png(path, fractions=None):
    """The frame's size and its rows of RGBA bytes: every row, or, given the
    fractions of the height that will be read, the rows down to the lowest of
    them (a row's filter reads the row above it, so no row after it needs
    undoing). Every row's filter kind is still checked."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is not a PNG file")
    pos, chunks, header = 8, [], None
    while pos + 12 <= len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            fail(f"{path}: a chunk runs past the end of the file")
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        fail(f"{path}: no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0 or width == 0 or height == 0:
        fail(f"{path}: not an 8-bit RGBA frame without interlacing")
    raw = zlib.decompress(b"".join(chunks))
    stride = width * 4
    if len(raw) != height * (stride + 1):
        fail(f"{path}: {len(raw)} bytes of pixel data for {width}x{height}")
    for y in range(height):
        if raw[y * (stride + 1)] > 4:
            fail(f"{path}: unknown row filter {raw[y * (stride + 1)]}")
    last = height - 1 if fractions is None else min(max(int(fy * height) for fy in fractions), height - 1)
    # The up filter adds the row above byte by byte: as integers, the even
    # and the odd bytes are added apart, each lane with a spare zero byte
    # above it that takes its carry and is masked off.
    even = int.from_bytes(b"\x00\xff" * (stride // 2), "big")
    odd = even << 8
    rows, previous = [], bytearray(stride)
    for y in range(last + 1):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for x in range(4, stride):
                line[x] = (line[x] + line[x - 4]) & 0xFF
        elif kind == 2:
            a, b = int.from_bytes(line, "big"), int.from_bytes(previous, "big")
            line = bytearray(((((a & even) + (b & even)) & even) | (((a & odd) + (b & odd)) & odd)).to_bytes(stride, "big"))
        elif kind == 3:
            for x in range(4):
                line[x] = (line[x] + (previous[x] >> 1)) & 0xFF
            for x in range(4, stride):
                line[x] = (line[x] + ((line[x - 4] + previous[x]) >> 1)) & 0xFF
        elif kind == 4:
            # Left of the first pixel is zero: the predictor is the byte above.
            for x in range(4):
                line[x] = (line[x] + previous[x]) & 0xFF
            for x in range(4, stride):
                left, up, up_left = line[x - 4], previous[x], previous[x - 4]
                pa, pb = up - up_left, left - up_left
                pc = abs(pa + pb)
                pa, pb = abs(pa), abs(pb)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else up_left)
                line[x] = (line[x] + pred) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def read_probes(path, frame):
    tolerance, current, probes = 8, 1, []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            words = line.split("#")[0].split()
            if not words:
                continue
            if words[0] in ("tolerance", "frame") and len(words) == 2:
                value = int(words[1])
                if value < 0 or (words[0] == "frame" and value < 1):
                    fail(f"{path}:{number}: a {words[0]} of {value}")
                if words[0] == "tolerance":
                    tolerance = value
                else:
                    current = value
                continue
            if len(words) < 6:
                fail(f"{path}:{number}: a probe is \"fx fy r g b a [what]\"")
            fx, fy = float(words[0]), float(words[1])
            colour = tuple(int(v) for v in words[2:6])
            if not (0.0 <= fx < 1.0 and 0.0 <= fy < 1.0) or any(c < 0 or c > 255 for c in colour):
                fail(f"{path}:{number}: a fraction outside [0, 1) or a channel outside 0..255")
            if current == frame:
                probes.append((fx, fy, colour, tolerance, " ".join(words[6:])))
    if not probes:
        fail(f"{path}: no probe on frame {frame}")
    return probes


def check_probes(frame, probe_path, frame_number):
    probes = read_probes(probe_path, frame_number)
    width, height, rows = read_rgba_png(frame, [fy for _, fy, _, _, _ in probes])
    failed = 0
    for fx, fy, expected, tolerance, what in probes:
        x, y = int(fx * width), int(fy * height)
        found = tuple(rows[y][x * 4:x * 4 + 4])
        ok = all(abs(a - b) <= tolerance for a, b in zip(found, expected))
        failed += 0 if ok else 1
        print(f"check-frame: ({x}, {y}) {what or 'probe'}: {found}, expected {expected} within {tolerance} "
              f"{'ok' if ok else 'FAILED'}")
    if failed:
        fail(f"{failed} of {len(probes)} probes of frame {frame_number} differ by more than their tolerance")
    print(f"check-frame: {width}x{height}, the {len(probes)} probes of frame {frame_number} within their tolerance")


def main():
    if len(sys.argv) in (4, 6) and sys.argv[2] == "--probes":
        if len(sys.argv) == 6 and (sys.argv[4] != "--frame" or not sys.argv[5].isdigit() or int(sys.argv[5]) < 1):
            fail("usage: check-frame.py <frame.png> --probes <probe file> [--frame N]")
        check_probes(sys.argv[1], sys.argv[3], int(sys.argv[5]) if len(sys.argv) == 6 else 1)
        return
    if len(sys.argv) != 3:
        fail("usage: check-frame.py <frame.png> \"r g b a\" | --probes <probe file> [--frame N]")
    clear = bytes(int(v) for v in sys.argv[2].split())
    if len(clear) != 4:
        fail("the clear colour has four values")
    width, height, rows = read_rgba_png(sys.argv[1])
    drawn, first, box = 0, None, [width, height, -1, -1]
    for y, row in enumerate(rows):
        if row == clear * width:
            continue
        for x in range(width):
            pixel = row[x * 4:x * 4 + 4]
            if pixel == clear:
                continue
            drawn += 1
            if first is None:
                first = (x, y, tuple(pixel))
            box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    if drawn == 0:
        centre = rows[height // 2][(width // 2) * 4:(width // 2) * 4 + 4]
        if centre != clear:
            fail(f"centre pixel {tuple(centre)} is not the clear colour")
        print(f"check-frame: {width}x{height}, the clear colour {tuple(clear)} only")
        return
    x, y, pixel = first
    print(f"check-frame: {width}x{height}, {drawn} drawn pixels in ({box[0]}, {box[1]})-({box[2]}, {box[3]}); "
          f"first drawn pixel at ({x}, {y}): {pixel}")
    if pixel[3] != 255:
        fail(f"the drawn pixel at ({x}, {y}) is not opaque")


main()
