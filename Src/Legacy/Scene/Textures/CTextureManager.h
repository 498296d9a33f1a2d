#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>

struct GfxImage;
struct GfxTexDictionary;
struct GfxTexture;
class IKFile;

// A texture dictionary of a level (9, 2; class word 137): one library
// texture dictionary read from the level file, owned. Its textures are what
// the library's default find hook, and with it the loading manager's named
// references (particle textures, brushes), find by name once the level is
// read.
//
// Level record (kind 0): the record is searched for an image-form
// dictionary chunk (0x23), which the library's reader reads whole; no field
// precedes it. A missing chunk, or one the library cannot read (the built-in
// device without pixel memory reads no images), leaves the object without a
// dictionary; that is not an error.
class CTextureDictionary : public IKSerializable
{
public:
    static constexpr int Category = 9;
    static constexpr int ClassId = 2;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    CTextureDictionary() = default;
    ~CTextureDictionary() override;
    CTextureDictionary(const CTextureDictionary&) = delete;
    CTextureDictionary& operator=(const CTextureDictionary&) = delete;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Destroys the dictionary with its textures.
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    // The library's current dictionary is none before and after the read. 1.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // A sector's dictionaries take the slots that every sector shares.
    std::uint8_t GetStorageMode() const override { return KStorageSectorsShare; }

    GfxTexDictionary* GetDictionary() const { return m_pDictionary; }

private:
    GfxTexDictionary* m_pDictionary = nullptr;
};

// The graphics module's texture manager (published in the registry as
// GetTextureManager): it reads the localised images of a level
// localisation file (kind 2) into the textures of the same names, so that
// pictures carrying text show the player's language. Other kinds read
// nothing.
//
// Localisation record (kind 2): a 32-bit count, then per entry a signed
// 16-bit name length (at most NameLengthLimit; zero or below: the empty
// name), the name and one library image chunk (0x18). An entry whose
// texture is neither found nor read by the library's hooks is skipped after
// the library's "texture not found" error; a name that is too long, a
// missing or unreadable image or a record that ends early fails the load.
class CTextureManager
{
public:
    // A name holds at most this many characters (the reader's buffer holds
    // 10000 bytes with the terminator); the library cuts names of 32 or more.
    static constexpr int NameLengthLimit = 9999;

    CTextureManager() = default;
    virtual ~CTextureManager() = default;
    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    virtual void Release() {}
    virtual int Reset(int) { return 1; }
    virtual int Save(IKFile*, int) { return 1; }
    // 1; 0 for a damaged localisation record (see the class comment).
    virtual int Load(IKFile* a_pFile, int a_iKind);
    virtual int Prepare(int) { return 1; }

    // Replaces the texture's raster by one made from the image, in the
    // raster format the device gives for it; a gamma-corrected image marks
    // the raster so. False (texture unchanged) when the device has no format
    // for the image or the raster cannot be made, filled or set.
    static bool SetTextureImage(GfxTexture* a_pTexture, GfxImage* a_pImage);
    static void AddTextureRef(GfxTexture* a_pTexture);
    // For n above 1 the largest power of two strictly below n (2 for 4, 4
    // for 5); 0 for n of 1 or less.
    static int PowerOfTwoBelow(int a_iValue);

private:
    // One entry of the localisation record; false when the record is damaged.
    bool LoadLocalisedImage(IKFile* a_pFile);
};

// The registry's texture manager (null while the graphics module is not
// started).
CTextureManager* KGetTextureManager();
