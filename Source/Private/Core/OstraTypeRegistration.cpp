// Registers the plug-in's reflected structures and enumerations in "/Script/OstraPlugin" when the
// library loads, with the flags and metadata their declarations carry.

#include "Host/HostReflection.h"

#include "Capture/Types/OstraRenderTypes.h"
#include "Core/OstraTypes.h"
#include "Video/Types/OstraVideoTypes.h"

namespace
{
	constexpr EPropertyFlags EditAndBlueprint = CPF_Edit | CPF_BlueprintVisible;

	void RegisterRenderTypes(FHostPackageBuilder& Package)
	{
		Package.Enum<EOstraRenderResolution>(TEXT("EOstraRenderResolution"))
			.TypeMeta(TEXT("BlueprintType"))
			.Value(TEXT("Res_2K"), EOstraRenderResolution::Res_2K).DisplayName(TEXT("2K  (2048 x 1024)"))
			.Value(TEXT("Res_4K"), EOstraRenderResolution::Res_4K).DisplayName(TEXT("4K  (4096 x 2048)"))
			.Value(TEXT("Res_8K"), EOstraRenderResolution::Res_8K).DisplayName(TEXT("8K  (8192 x 4096)"));

		Package.Enum<EOstraExportFormat>(TEXT("EOstraExportFormat"))
			.TypeMeta(TEXT("BlueprintType"))
			.Value(TEXT("Jpg"), EOstraExportFormat::Jpg).DisplayName(TEXT("JPG"))
			.Value(TEXT("Exr"), EOstraExportFormat::Exr).DisplayName(TEXT("EXR"))
			.Value(TEXT("Ktx2"), EOstraExportFormat::Ktx2).DisplayName(TEXT("KTX2"));

		Package.Struct<FOstraRenderSettings>(TEXT("OstraRenderSettings"))
			.TypeMeta(TEXT("BlueprintType"))
			.Property(TEXT("Resolution"), &FOstraRenderSettings::Resolution, EditAndBlueprint)
				.Meta(TEXT("Category"), TEXT("Ostra"))
				.Meta(TEXT("ToolTip"), TEXT("Output resolution"))
			.Property(TEXT("ExposureBias"), &FOstraRenderSettings::ExposureBias, EditAndBlueprint)
				.Meta(TEXT("Category"), TEXT("Ostra"))
				.Meta(TEXT("UIMin"), TEXT("-5.0"))
				.Meta(TEXT("UIMax"), TEXT("5.0"));
	}

	void RegisterServiceRecords(FHostPackageBuilder& Package)
	{
		Package.Struct<FOstraOrganisation>(TEXT("OstraOrganisation"))
			.Property(TEXT("Id"), &FOstraOrganisation::Id)
			.Property(TEXT("Name"), &FOstraOrganisation::Name);

		Package.Struct<FOstraProject>(TEXT("OstraProject"))
			.Property(TEXT("Id"), &FOstraProject::Id)
			.Property(TEXT("Name"), &FOstraProject::Name)
			.Property(TEXT("OrganisationId"), &FOstraProject::OrganisationId);

		Package.Struct<FOstraAsset>(TEXT("OstraAsset"))
			.Property(TEXT("Id"), &FOstraAsset::Id)
			.Property(TEXT("Name"), &FOstraAsset::Name)
			.Property(TEXT("OrganisationId"), &FOstraAsset::OrganisationId)
			.Property(TEXT("ProjectId"), &FOstraAsset::ProjectId)
			.Property(TEXT("AssetType"), &FOstraAsset::AssetType)
			.Property(TEXT("Status"), &FOstraAsset::Status)
			.Property(TEXT("DateCreated"), &FOstraAsset::DateCreated)
			.Property(TEXT("DateModified"), &FOstraAsset::DateModified)
			.Property(TEXT("MetaDataUrl"), &FOstraAsset::MetaDataUrl)
			.Property(TEXT("LatestVersion"), &FOstraAsset::LatestVersion)
			.Property(TEXT("ThumbnailPath"), &FOstraAsset::ThumbnailPath);

		Package.Struct<FOstraVersion>(TEXT("OstraVersion"))
			.Property(TEXT("Id"), &FOstraVersion::Id)
			.Property(TEXT("OrganisationId"), &FOstraVersion::OrganisationId)
			.Property(TEXT("AssetId"), &FOstraVersion::AssetId)
			.Property(TEXT("Number"), &FOstraVersion::Number)
			.Property(TEXT("Kind"), &FOstraVersion::Kind)
			.Property(TEXT("File"), &FOstraVersion::File)
			.Property(TEXT("Manifest"), &FOstraVersion::Manifest)
			.Property(TEXT("Thumbnail"), &FOstraVersion::Thumbnail)
			.Property(TEXT("Hash"), &FOstraVersion::Hash)
			.Property(TEXT("DateCompleted"), &FOstraVersion::DateCompleted);

		Package.Struct<FOstraComment>(TEXT("OstraComment"))
			.Property(TEXT("Id"), &FOstraComment::Id)
			.Property(TEXT("Body"), &FOstraComment::Body)
			.Property(TEXT("UserId"), &FOstraComment::UserId)
			.Property(TEXT("DateCreated"), &FOstraComment::DateCreated)
			.Property(TEXT("AuthorName"), &FOstraComment::AuthorName);

		Package.Struct<FOstraNote>(TEXT("OstraNote"))
			.Property(TEXT("Id"), &FOstraNote::Id)
			.Property(TEXT("Name"), &FOstraNote::Name)
			.Property(TEXT("NoteType"), &FOstraNote::NoteType)
			.Property(TEXT("Status"), &FOstraNote::Status)
			.Property(TEXT("UserId"), &FOstraNote::UserId)
			.Property(TEXT("AssigneeId"), &FOstraNote::AssigneeId)
			.Property(TEXT("AssetId"), &FOstraNote::AssetId)
			.Property(TEXT("DateCreated"), &FOstraNote::DateCreated)
			.Property(TEXT("DateModified"), &FOstraNote::DateModified)
			.Property(TEXT("AuthorName"), &FOstraNote::AuthorName)
			.Property(TEXT("Replies"), &FOstraNote::Replies)
			.Property(TEXT("RawJson"), &FOstraNote::RawJson)
			.Property(TEXT("NodeId"), &FOstraNote::NodeId)
			.Property(TEXT("bHasPosition"), &FOstraNote::bHasPosition)
			.Property(TEXT("PosX"), &FOstraNote::PosX)
			.Property(TEXT("PosY"), &FOstraNote::PosY)
			.Property(TEXT("PosZ"), &FOstraNote::PosZ)
			.Property(TEXT("bHasDirection"), &FOstraNote::bHasDirection)
			.Property(TEXT("DirX"), &FOstraNote::DirX)
			.Property(TEXT("DirY"), &FOstraNote::DirY)
			.Property(TEXT("DirZ"), &FOstraNote::DirZ)
			.Property(TEXT("bIsModelNote"), &FOstraNote::bIsModelNote)
			.Property(TEXT("SceneObjectName"), &FOstraNote::SceneObjectName)
			.Property(TEXT("SceneObjectHash"), &FOstraNote::SceneObjectHash)
			.Property(TEXT("bIsImageNote"), &FOstraNote::bIsImageNote)
			.Property(TEXT("bIsLegacy"), &FOstraNote::bIsLegacy)
			.Property(TEXT("AssetVersion"), &FOstraNote::AssetVersion)
			.Property(TEXT("AssetLatestVersion"), &FOstraNote::AssetLatestVersion)
			.Property(TEXT("StrokeCount"), &FOstraNote::StrokeCount);

		Package.Struct<FOstraCredentials>(TEXT("OstraCredentials"))
			.Property(TEXT("ServerUrl"), &FOstraCredentials::ServerUrl)
			.Property(TEXT("SessionId"), &FOstraCredentials::SessionId)
			.Property(TEXT("UserId"), &FOstraCredentials::UserId)
			.Property(TEXT("OrganisationId"), &FOstraCredentials::OrganisationId)
			.Property(TEXT("DisplayName"), &FOstraCredentials::DisplayName)
			.Property(TEXT("Email"), &FOstraCredentials::Email);

		Package.Struct<FOstraNoteMarkerStyle>(TEXT("OstraNoteMarkerStyle"))
			.Property(TEXT("IconScale"), &FOstraNoteMarkerStyle::IconScale)
			.Property(TEXT("TextScale"), &FOstraNoteMarkerStyle::TextScale)
			.Property(TEXT("TextOffsetCm"), &FOstraNoteMarkerStyle::TextOffsetCm)
			.Property(TEXT("TextSideOffsetCm"), &FOstraNoteMarkerStyle::TextSideOffsetCm);
	}

	void RegisterVideoTypes(FHostPackageBuilder& Package)
	{
		Package.Enum<EOstraVideoCodec>(TEXT("EOstraVideoCodec"))
			.Value(TEXT("H264_MP4"), EOstraVideoCodec::H264_MP4)
			.Value(TEXT("H265_MP4"), EOstraVideoCodec::H265_MP4)
			.Value(TEXT("ProRes_MOV"), EOstraVideoCodec::ProRes_MOV)
			.Value(TEXT("PNG_Sequence"), EOstraVideoCodec::PNG_Sequence);

		Package.Enum<EOstraVideoSplitMode>(TEXT("EOstraVideoSplitMode"))
			.Value(TEXT("OneFilePerCut"), EOstraVideoSplitMode::OneFilePerCut)
			.Value(TEXT("SingleFileAllCuts"), EOstraVideoSplitMode::SingleFileAllCuts);

		Package.Struct<FOstraCutInfo>(TEXT("OstraCutInfo"))
			.Property(TEXT("Index"), &FOstraCutInfo::Index)
			.Property(TEXT("CameraActorName"), &FOstraCutInfo::CameraActorName)
			.Property(TEXT("StartFrame"), &FOstraCutInfo::StartFrame)
			.Property(TEXT("EndFrame"), &FOstraCutInfo::EndFrame)
			.Property(TEXT("bSelected"), &FOstraCutInfo::bSelected);

		Package.Struct<FOstraSequenceInfo>(TEXT("OstraSequenceInfo"))
			.Property(TEXT("AssetPath"), &FOstraSequenceInfo::AssetPath)
			.Property(TEXT("DisplayName"), &FOstraSequenceInfo::DisplayName)
			.Property(TEXT("bHasCameraCutTrack"), &FOstraSequenceInfo::bHasCameraCutTrack)
			.Property(TEXT("TotalFrames"), &FOstraSequenceInfo::TotalFrames)
			.Property(TEXT("Fps"), &FOstraSequenceInfo::Fps)
			.Property(TEXT("Cuts"), &FOstraSequenceInfo::Cuts);

		Package.Struct<FOstraVideoSettings>(TEXT("OstraVideoSettings"))
			.Property(TEXT("Resolution"), &FOstraVideoSettings::Resolution)
			.Property(TEXT("FrameRate"), &FOstraVideoSettings::FrameRate)
			.Property(TEXT("Codec"), &FOstraVideoSettings::Codec)
			.Property(TEXT("QualityBitrateMbps"), &FOstraVideoSettings::QualityBitrateMbps)
			.Property(TEXT("OutputNameTemplate"), &FOstraVideoSettings::OutputNameTemplate)
			.Property(TEXT("SplitMode"), &FOstraVideoSettings::SplitMode)
			.Property(TEXT("bUploadOnFinish"), &FOstraVideoSettings::bUploadOnFinish);
	}

	void RegisterOstraTypes(FHostPackageBuilder& Package)
	{
		// Enumerations first: the structures' enum properties refer to them.
		RegisterRenderTypes(Package);
		RegisterServiceRecords(Package);
		RegisterVideoTypes(Package);
	}

	FHostTypeRegistration GRegisterOstraTypes(TEXT("/Script/OstraPlugin"), &RegisterOstraTypes);
}
