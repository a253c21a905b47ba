// The glTF exporter's classes in "/Script/GLTFExporter", and the walk from a world's actors to the
// document that is written as a GLB file.

#include "Exporters/GLTFExporter.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "GLTFSceneDocument.h"
#include "Host/HostMaterials.h"
#include "Host/HostReflection.h"
#include "Materials/MaterialInterface.h"
#include "Misc/FileHelper.h"
#include "UObject/Package.h"

#include <string>

DEFINE_LOG_CATEGORY_STATIC(LogGLTFExporter, Log, All);

UGLTFExportOptions::~UGLTFExportOptions() = default;
UGLTFExporter::~UGLTFExporter() = default;

namespace
{
	std::string ToUtf8(const FString& Text)
	{
		return std::string(TCHAR_TO_UTF8(*Text));
	}

	/**
	 * The level is left-handed with Z up in centimetres; glTF is right-handed with Y up. Swapping Y and
	 * Z turns one into the other; Scale turns centimetres into the file's units.
	 */
	struct FAxes
	{
		double Scale = 0.01;

		std::array<double, 3> Point(const FVector& V) const { return {V.X * Scale, V.Z * Scale, V.Y * Scale}; }
		static std::array<double, 3> Direction(const FVector& V) { return {V.X, V.Z, V.Y}; }
		static std::array<double, 3> ScaleOf(const FVector& V) { return {V.X, V.Z, V.Y}; }
		/** A mirror of the axes reverses a rotation's sense about the mirrored axis. */
		static std::array<double, 4> Rotation(const FQuat& Q) { return {-Q.X, -Q.Z, -Q.Y, Q.W}; }
	};

	/** Builds the document of one export. */
	class FDocumentBuilder
	{
	public:
		FDocumentBuilder(const UGLTFExportOptions& InOptions, FGLTFExportMessages& InMessages)
		    : Options(InOptions), Messages(InMessages)
		{
			Axes.Scale = InOptions.ExportUniformScale;
		}

		/** Adds the actor as a root node; nothing when it has nothing to write. */
		void AddActor(AActor& Actor)
		{
			USceneComponent* Root = Actor.GetRootComponent();
			if (Actor.IsEditorOnly() || !Root || (Actor.IsHidden() && !Options.bExportHiddenInGame))
			{
				return;
			}
			const int Node = AddComponentTree(Actor, *Root, Actor.GetActorLabel(), Root->GetComponentTransform());
			if (Node >= 0)
			{
				Document.RootNodes.push_back(Node);
			}
		}

		HostGltf::FDocument Document;

	private:
		bool IsWritten(const USceneComponent& Component) const
		{
			const UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(&Component);
			return Mesh && !Mesh->IsEditorOnly() && Mesh->IsVisible() &&
			       (!Mesh->bHiddenInGame || Options.bExportHiddenInGame) && Mesh->GetStaticMesh() &&
			       !Mesh->GetStaticMesh()->GetHostGeometry().IsEmpty();
		}

		/** A node for the component and the components below it; -1 when none of them writes a mesh. */
		int AddComponentTree(AActor& Actor, USceneComponent& Component, const FString& Name,
		                     const FTransform& Transform)
		{
			std::vector<int> Children;
			for (USceneComponent* Child : Component.GetAttachChildren())
			{
				if (Child && Child->GetOwner() == &Actor)
				{
					const int ChildNode =
					    AddComponentTree(Actor, *Child, Child->GetName(), Child->GetRelativeTransform());
					if (ChildNode >= 0)
					{
						Children.push_back(ChildNode);
					}
				}
			}
			int Mesh = -1;
			if (IsWritten(Component))
			{
				UStaticMeshComponent& MeshComponent = static_cast<UStaticMeshComponent&>(Component);
				Mesh = AddMesh(*MeshComponent.GetStaticMesh(), MeshComponent.GetMaterial(0));
				if (const UInstancedStaticMeshComponent* Instanced = Cast<UInstancedStaticMeshComponent>(&Component))
				{
					// Each instance is a node of its own that draws the one mesh.
					for (int32 Index = 0; Index < Instanced->GetInstanceCount(); ++Index)
					{
						FTransform InstanceTransform;
						Instanced->GetInstanceTransform(Index, InstanceTransform);
						Children.push_back(
						    AddNode(FString::Printf(TEXT("%s_%d"), *Name, Index), InstanceTransform, Mesh, {}));
					}
					Mesh = -1;
				}
			}
			if (Mesh < 0 && Children.empty())
			{
				return -1;
			}
			return AddNode(Name, Transform, Mesh, MoveTemp(Children));
		}

		int AddNode(const FString& Name, const FTransform& Transform, int Mesh, std::vector<int> Children)
		{
			HostGltf::FNode Node;
			Node.Name = ToUtf8(Name);
			Node.Translation = Axes.Point(Transform.GetTranslation());
			Node.Rotation = FAxes::Rotation(Transform.GetRotation().GetNormalized());
			Node.Scale = FAxes::ScaleOf(Transform.GetScale3D());
			Node.Mesh = Mesh;
			Node.Children = MoveTemp(Children);
			Document.Nodes.push_back(MoveTemp(Node));
			return int(Document.Nodes.size() - 1);
		}

		/** The mesh of a static mesh drawn with a material, written once per pair. */
		int AddMesh(const UStaticMesh& StaticMesh, const UMaterialInterface* Material)
		{
			const TPair<const UStaticMesh*, const UMaterialInterface*> Key(&StaticMesh, Material);
			if (const int* Found = MeshIndices.Find(Key))
			{
				return *Found;
			}
			const FHostMeshGeometry& Geometry = StaticMesh.GetHostGeometry();
			HostGltf::FMesh Mesh;
			Mesh.Name = ToUtf8(StaticMesh.GetName());
			Mesh.Material = AddMaterial(Material);
			for (int32 Index = 0; Index < Geometry.Positions.Num(); ++Index)
			{
				const std::array<double, 3> P = Axes.Point(FVector(Geometry.Positions[Index]));
				const std::array<double, 3> N = FAxes::Direction(
				    FVector(Geometry.Normals.IsValidIndex(Index) ? Geometry.Normals[Index] : FVector3f(0, 0, 1)));
				const FVector2f UV = Geometry.UVs.IsValidIndex(Index) ? Geometry.UVs[Index] : FVector2f(0, 0);
				Mesh.Positions.insert(Mesh.Positions.end(), {float(P[0]), float(P[1]), float(P[2])});
				Mesh.Normals.insert(Mesh.Normals.end(), {float(N[0]), float(N[1]), float(N[2])});
				Mesh.UVs.insert(Mesh.UVs.end(), {UV.X, UV.Y});
			}
			// The axis swap mirrors the mesh, so each triangle is turned round to keep facing outwards.
			for (int32 Index = 0; Index + 2 < Geometry.Indices.Num(); Index += 3)
			{
				Mesh.Indices.insert(Mesh.Indices.end(), {Geometry.Indices[Index], Geometry.Indices[Index + 2],
				                                         Geometry.Indices[Index + 1]});
			}
			Document.Meshes.push_back(MoveTemp(Mesh));
			const int MeshIndex = int(Document.Meshes.size() - 1);
			MeshIndices.Add(Key, MeshIndex);
			return MeshIndex;
		}

		int AddMaterial(const UMaterialInterface* Material)
		{
			if (const int* Found = MaterialIndices.Find(Material))
			{
				return *Found;
			}
			FLinearColor Color;
			const UTexture2D* Texture = nullptr;
			bool bUnlit = false;
			FHostMaterials::GetSurface(Material, Color, Texture, bUnlit);
			const FString Name = Material ? Material->GetName() : FString(TEXT("Default"));
			if (Texture)
			{
				Messages.Warnings.Add(FString::Printf(
				    TEXT("The base colour texture of material %s was not exported; its colour is used alone."), *Name));
			}
			HostGltf::FMaterial Written;
			Written.Name = ToUtf8(Name);
			Written.BaseColor = {Color.R, Color.G, Color.B, Color.A};
			Document.Materials.push_back(Written);
			const int Index = int(Document.Materials.size() - 1);
			MaterialIndices.Add(Material, Index);
			return Index;
		}

		const UGLTFExportOptions& Options;
		FGLTFExportMessages& Messages;
		FAxes Axes;
		TMap<TPair<const UStaticMesh*, const UMaterialInterface*>, int> MeshIndices;
		TMap<const UMaterialInterface*, int> MaterialIndices;
	};
} // namespace

bool UGLTFExporter::ExportToGLTF(UObject* Object, const FString& FilePath, const UGLTFExportOptions* Options,
                                 const TSet<AActor*>& SelectedActors, FGLTFExportMessages& OutMessages)
{
	UWorld* World = Cast<UWorld>(Object);
	if (!World)
	{
		OutMessages.Errors.Add(FString::Printf(TEXT("Host exports worlds to glTF, not %s."),
		                                       Object ? *Object->GetClass()->GetName() : TEXT("nothing")));
		return false;
	}
	if (!FilePath.EndsWith(TEXT(".glb"), ESearchCase::IgnoreCase))
	{
		OutMessages.Errors.Add(FString::Printf(TEXT("Host writes binary glTF (.glb) files only: %s."), *FilePath));
		return false;
	}
	if (!Options)
	{
		Options = NewObject<UGLTFExportOptions>(GetTransientPackage());
	}

	FDocumentBuilder Builder(*Options, OutMessages);
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		AActor* Actor = *It;
		if (Actor && (SelectedActors.Num() == 0 || SelectedActors.Contains(Actor)))
		{
			Builder.AddActor(*Actor);
		}
	}

	std::string Bytes;
	std::string Error;
	if (!HostGltf::WriteGlb(Builder.Document, Bytes, Error))
	{
		OutMessages.Errors.Add(FString::Printf(TEXT("%s: %s."), *FilePath, UTF8_TO_TCHAR(Error.c_str())));
		return false;
	}
	if (!FFileHelper::SaveArrayToFile(MakeArrayView(reinterpret_cast<const uint8*>(Bytes.data()), int32(Bytes.size())),
	                                  *FilePath))
	{
		OutMessages.Errors.Add(FString::Printf(TEXT("Could not write %s."), *FilePath));
		return false;
	}
	return true;
}

bool UGLTFExporter::ExportToGLTF(UObject* Object, const FString& FilePath, const UGLTFExportOptions* Options,
                                 const TSet<AActor*>& SelectedActors)
{
	FGLTFExportMessages Messages;
	const bool bOk = ExportToGLTF(Object, FilePath, Options, SelectedActors, Messages);
	for (const FString& Line : Messages.Suggestions)
	{
		UE_LOG(LogGLTFExporter, Display, TEXT("%s"), *Line);
	}
	for (const FString& Line : Messages.Warnings)
	{
		UE_LOG(LogGLTFExporter, Warning, TEXT("%s"), *Line);
	}
	for (const FString& Line : Messages.Errors)
	{
		UE_LOG(LogGLTFExporter, Error, TEXT("%s"), *Line);
	}
	return bOk;
}

namespace
{
	void RegisterGLTFExporterClasses(FHostPackageBuilder& Package)
	{
		Package.Class<UGLTFExportOptions>(TEXT("GLTFExportOptions"));
		Package.Class<UGLTFExporter>(TEXT("GLTFExporter")).Flags(CLASS_Abstract);
	}

	FHostTypeRegistration GRegisterGLTFExporterClasses(TEXT("/Script/GLTFExporter"), &RegisterGLTFExporterClasses);
} // namespace
