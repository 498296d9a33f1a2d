// The older binary layouts of the collision volume, volume extraction and
// movement linker settings, written value by value at each class version and
// read back: each version brings its own fields and leaves the fields it
// lacks at their defaults; the fields a version stored and later dropped are
// read past, the ones it stored elsewhere converted.
#include "Engine/Entities/Action/oCEntityCpntCollisionVolume.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionVolumeExtraction.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionVolumeFollowLinker.h"
#include "Engine/Entities/oCpntLayoutDonors.h"
#include "Engine/Entities/oCpntLayoutFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
const char* oCollisionLayoutSelection(const oCEntityCpntPicker& a_rPicker)
{
    return a_rPicker.m_sSelection.GetNameString().c_str();
}
} // namespace

// Collision volume: the filter; the radius picker from 1.4; the shape; the
// locator and the follow flag from 1.14 (before, an old node locator whose
// named component sets follow; 1.2 alone then a dropped picker); the type and
// the shape list from 1.5; use-priority from 1.6; the priority picker from
// 1.7 (1.6: a bare integer); friction 1.8, restitution 1.9, the user flags
// 1.10, kinematic 1.11, contacts 1.12; 1.13 and 1.14 end with the old scale,
// a Vec3 picker (x the first scale; y and z only when one is not 1).
TEST(oCollisionLayouts, CollisionVolumeAtEachVersion)
{
    for (std::uint32_t uMinor = 0; uMinor <= oCEntityCpntCollisionVolumeSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("collision volume 1." + std::to_string(uMinor));
        // Embedded in the current save after the base part's three: the
        // radius picker (3), the locator (4) and the priority picker (5).
        oCEntityCpntCollisionVolumeSettings oCurrent;
        oCurrent.m_oShapeSizePicker.m_oDefaultValue.SetFloat(2.5f);
        oCurrent.m_oLocator.m_ePositionMode = oSEntityLocatorPositionOverride(1);
        oCurrent.m_oPushPriorityPicker.m_oDefaultValue.SetInt(7);
        oCurrent.m_oPhysicUserFlags.m_u16Flags = 0x0005;
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_EQ(oFile.CurrentChildCount(), 6u);
        // Even versions' old locators name a component, odd ones none.
        const bool bNamedNode = uMinor % 2 == 0;
        oSNodeLocatorDonor oOldLocator(bNamedNode ? "Node" : "", "Socket", oCVec3(0.0f, 1.0f, 0.0f));
        const oCVec3 v3OldScale = uMinor == 13 ? oCVec3(2.0f, 1.0f, 1.0f) : oCVec3(2.0f, 3.0f, 4.0f);
        oSValuePickerDonor oOldScale(oCEntityValueUnion(v3OldScale.m_fX, v3OldScale.m_fY, v3OldScale.m_fZ));

        oFile.Version(oCEntityCpntCollisionVolumeSettings::ClassId, uMinor).Base(oIEntityCpntSettings::VersionMinor, {});
        oCBinaryFileBuilder& f = oFile.Fields();
        f.Word(1).Word(0xFFFFFFFFu).Word(3).Word(0x0C);
        if (uMinor >= 4)
            oFile.CurrentChild(3);
        f.Word(std::uint32_t(oSVolumeShape::Box)).Float(2.0f).Float(4.0f).Float(6.0f);
        if (uMinor >= 14)
        {
            oFile.CurrentChild(4);
            f.Byte(0);
        }
        else
        {
            oFile.Graft(oOldLocator.m_oFile, oSNodeLocatorDonor::Index);
            if (uMinor == 2)
                oFile.CpntPicker("Dropped");
        }
        if (uMinor >= 5)
        {
            // The type, then the current save's (empty) shape list: the
            // bytes after the follow flag and the type, before use-priority.
            f.Word(std::uint32_t(oSCollisionVolumeType::ShapeList));
            oFile.CurrentGap(4, 5, 1);
        }
        if (uMinor >= 6)
            f.Byte(1);
        if (uMinor >= 7)
            oFile.CurrentChild(5);
        else if (uMinor == 6)
            f.Word(9);
        if (uMinor >= 8)
            f.Float(0.25f);
        if (uMinor >= 9)
            f.Float(0.75f);
        if (uMinor >= 10)
            oFile.CurrentGap(5, 8, 2);
        if (uMinor >= 11)
            f.Byte(1);
        if (uMinor >= 12)
            f.Byte(1);
        if (uMinor == 13 || uMinor == 14)
            oFile.Graft(oOldScale.m_oFile, oSValuePickerDonor::Index);

        oWriteLayoutSeed(oFile.Bytes(), 0x80, "oEntityCollisionSettingsLoadFuzz",
                         "layout-collision-volume-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntCollisionVolumeSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_STREQ(oLoaded.GetName().c_str(), "Old");
        EXPECT_EQ(oLoaded.m_oColliderFilter.m_iProfile, oCPhysicFilter::CustomProfile);
        EXPECT_EQ(oLoaded.m_oColliderFilter.m_u16Group, 3);
        EXPECT_EQ(oLoaded.m_oColliderFilter.m_u16Mask, 0x0C);
        EXPECT_EQ(oLoaded.m_oShapeSizePicker.m_oDefaultValue.AsFloat(), uMinor >= 4 ? 2.5f : 1.0f);
        EXPECT_EQ(oLoaded.m_oShape.m_iKind, oSVolumeShape::Box);
        EXPECT_EQ(oLoaded.m_oShape.m_v3BoxHalfExtents.m_fZ, 3.0f);
        if (uMinor >= 14)
        {
            EXPECT_EQ(oLoaded.m_oLocator.m_ePositionMode, oSEntityLocatorPositionOverride(1));
            EXPECT_FALSE(oLoaded.m_bFollowEntity);
        }
        else
        {
            EXPECT_EQ(oLoaded.m_oLocator.m_ePositionMode, oCEntity3dLocatorSettings().m_ePositionMode);
            EXPECT_STREQ(oCollisionLayoutSelection(oLoaded.m_oLocator.m_oPositionRef.m_oCpnt), bNamedNode ? "Node" : "");
            EXPECT_STREQ(oLoaded.m_oLocator.m_oPositionRef.m_sName.c_str(), "Socket");
            EXPECT_EQ(oLoaded.m_bFollowEntity, bNamedNode);
        }
        EXPECT_EQ(oLoaded.m_eType, uMinor >= 5 ? oSCollisionVolumeType::ShapeList : oSCollisionVolumeType::Extent);
        EXPECT_EQ(oLoaded.m_bUsePushPriority, uMinor >= 6);
        EXPECT_EQ(oLoaded.m_oPushPriorityPicker.m_oDefaultValue.AsInt(), uMinor >= 7 ? 7 : uMinor == 6 ? 9 : 0);
        EXPECT_EQ(oLoaded.m_fFriction, uMinor >= 8 ? 0.25f : 0.5f);
        EXPECT_EQ(oLoaded.m_fRestitution, uMinor >= 9 ? 0.75f : 0.5f);
        EXPECT_EQ(oLoaded.m_oPhysicUserFlags.m_u16Flags, uMinor >= 10 ? 0x0005 : 0);
        EXPECT_EQ(oLoaded.m_bKinematic, uMinor >= 11);
        EXPECT_EQ(oLoaded.m_bGhost, uMinor >= 12);
        const oCEntity3dTransformPicker& rLocal = oLoaded.m_oLocator.m_oLocalTransform;
        const bool bOldScale = uMinor == 13 || uMinor == 14;
        EXPECT_EQ(rLocal.m_oScaleX.m_oDefaultValue.AsFloat(), bOldScale ? 2.0f : 1.0f);
        EXPECT_EQ(rLocal.m_bUniformScale, uMinor != 14);
        EXPECT_EQ(rLocal.m_oScaleZ.m_oDefaultValue.AsFloat(), uMinor == 14 ? 4.0f : 1.0f);
    }
}

// A 1.10 or older shape-list volume is never kinematic, whatever the object
// held before; an extent keeps what it held (the flag is not stored).
TEST(oCollisionLayouts, OldShapeListVolumeLoadsNotKinematic)
{
    for (const bool bShapeList : {false, true})
    {
        SCOPED_TRACE(bShapeList ? "shape list" : "extent");
        oCEntityCpntCollisionVolumeSettings oCurrent;
        oCCpntLayoutFile oFile(oCurrent);
        oSNodeLocatorDonor oOldLocator("", "", oCVec3(0.0f, 0.0f, 0.0f));
        oFile.Version(oCEntityCpntCollisionVolumeSettings::ClassId, 10).Base(oIEntityCpntSettings::VersionMinor, {});
        oCBinaryFileBuilder& f = oFile.Fields();
        f.Word(1).Word(0xFFFFFFFFu).Word(0).Word(0);
        oFile.CurrentChild(3);
        f.Word(std::uint32_t(oSVolumeShape::Box)).Float(2.0f).Float(2.0f).Float(2.0f);
        oFile.Graft(oOldLocator.m_oFile, oSNodeLocatorDonor::Index);
        f.Word(bShapeList ? 1 : 0);
        oFile.CurrentGap(4, 5, 1);
        f.Byte(0);
        oFile.CurrentChild(5);
        f.Float(0.5f).Float(0.5f);
        oFile.CurrentGap(5, 8, 2);

        oCEntityCpntCollisionVolumeSettings oLoaded;
        oLoaded.m_bKinematic = true;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_EQ(oLoaded.m_bKinematic, !bShapeList);
    }
}

// Extraction: the volume picker, the iteration count and the correction
// ratio from 1.0; horizontal-only from 1.5; then dropped values: a float in
// 1.1 to 1.5, a flag in 1.2 to 1.5 and one more in 1.3.
TEST(oCollisionLayouts, ExtractionAtEachVersion)
{
    for (std::uint32_t uMinor = 0; uMinor <= oCEntityCpntCollisionVolumeExtractionSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("extraction 1." + std::to_string(uMinor));
        oCEntityCpntCollisionVolumeExtractionSettings oCurrent;
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_TRUE(oFile.IsValid());
        oFile.Version(oCEntityCpntCollisionVolumeExtractionSettings::ClassId, uMinor)
            .Base(oIEntityCpntSettings::VersionMinor, {})
            .CpntPicker("Volume");
        oCBinaryFileBuilder& f = oFile.Fields();
        f.Word(6).Float(0.8f);
        if (uMinor >= 5)
            f.Byte(1);
        if (uMinor >= 1 && uMinor <= 5)
            f.Float(-3.0f);
        if (uMinor >= 2 && uMinor <= 5)
            f.Byte(1);
        if (uMinor == 3)
            f.Byte(1);

        oWriteLayoutSeed(oFile.Bytes(), 0x82, "oEntityCollisionSettingsLoadFuzz",
                         "layout-extraction-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntCollisionVolumeExtractionSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_STREQ(oLoaded.GetName().c_str(), "Old");
        EXPECT_STREQ(oCollisionLayoutSelection(oLoaded.m_oVolumePicker), "Volume");
        EXPECT_EQ(oLoaded.m_iIterationCount, 6);
        EXPECT_EQ(oLoaded.m_fCorrectionRatio, 0.8f);
        EXPECT_EQ(oLoaded.m_bHorizontalOnly, uMinor >= 5);
    }
}

// Movement linker: the detector picker from 1.0, the standing threshold from
// 1.1 (older files: 0.5).
TEST(oCollisionLayouts, MovementLinkerAtEachVersion)
{
    for (std::uint32_t uMinor = 0; uMinor <= oCEntityCpntCollisionVolumeFollowLinkerSettings::VersionMinor; ++uMinor)
    {
        SCOPED_TRACE("movement linker 1." + std::to_string(uMinor));
        oCEntityCpntCollisionVolumeFollowLinkerSettings oCurrent;
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_TRUE(oFile.IsValid());
        oFile.Version(oCEntityCpntCollisionVolumeFollowLinkerSettings::ClassId, uMinor)
            .Base(oIEntityCpntSettings::VersionMinor, {})
            .CpntPicker("Detector");
        if (uMinor >= 1)
            oFile.Fields().Float(0.2f);

        oWriteLayoutSeed(oFile.Bytes(), 0x83, "oEntityCollisionSettingsLoadFuzz",
                         "layout-movement-linker-1." + std::to_string(uMinor) + "-binary");
        oCEntityCpntCollisionVolumeFollowLinkerSettings oLoaded;
        ASSERT_TRUE(oLoadBinary(oFile.Bytes(), &oLoaded));
        EXPECT_STREQ(oLoaded.GetName().c_str(), "Old");
        EXPECT_STREQ(oCollisionLayoutSelection(oLoaded.m_oDetectorPicker), "Detector");
        EXPECT_EQ(oLoaded.m_fGroundThreshold, uMinor >= 1 ? 0.2f : 0.5f);
    }
}
