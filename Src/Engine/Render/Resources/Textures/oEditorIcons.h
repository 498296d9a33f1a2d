#pragma once

#include "Engine/Resources/oCTResourcePtr.h"

class oCIconMetaItemUserData;
class oCTexture;
class oIMetaType;

// Editor icons of reflected types: the icon record a type carries
// (oCIconMetaItemUserData, kind 14860) names an image file; its texture is
// loaded through the texture library the first time it is asked for and
// then kept by the record (until the record takes another name).
//
// This file also gives game objects their icon lookup (oCGameObject's
// GetEditorIcon), which cannot see textures: it is installed while the
// program is built of this library.

// The type's editor-icon record: among its own records when it has any,
// else the one it answers for itself (a class searches its bases); null.
oCIconMetaItemUserData* oFindEditorIcon(oIMetaType* a_pType);

// The record's icon texture into the holder: the one the record keeps, else
// the image its name designates (category folder, a backslash, the path in
// it, as "Editor\\Icon\\icon_probe_32.png"), loaded with its pixels kept on
// the CPU side (the grey and tinted variants are made from them) and then
// kept by the record. Emptied when the record has no name or the name is no
// resource path; the next call tries again. A name that designates no file
// gives the texture library's placeholder, as every missing texture does.
void GetIconTexture(oCIconMetaItemUserData& a_rIcon, oCTResourcePtr<oCTexture>& a_rOut);

// Every record drops the texture it keeps (rendering stop, program end: the
// texture library must outlive no reference). The next GetIconTexture of a
// record loads it again.
void oReleaseIconTextures();
