// The glTF exporter: what a GLB of a world's actors holds (placement, winding, colours), which actors
// it takes, and how it refuses what it cannot write.

#include "Exporters/GLTFExporter.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "WorldTestFixture.h"

#include <tiny_gltf.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
	/** A vertex attribute of a primitive as floats (three or two per vertex). */
	std::vector<float> ReadFloats(const tinygltf::Model& Model, int AccessorIndex)
	{
		// Reads count * Width floats as one contiguous block starting at the view's offset plus
		// the accessor's offset, so any byte stride is ignored. Width is 3 for VEC3 and 2 for
		// anything else, such as TEXCOORD_0.
		const tinygltf::Accessor& Accessor = Model.accessors[AccessorIndex];
		const tinygltf::BufferView& View = Model.bufferViews[Accessor.bufferView];
		const int Width = Accessor.type == TINYGLTF_TYPE_VEC3 ? 3 : 2;
		std::vector<float> Out(Accessor.count * Width);
		std::memcpy(Out.data(), Model.buffers[View.buffer].data.data() + View.byteOffset + Accessor.byteOffset,
		            Out.size() * sizeof(float));
		return Out;
	}

	std::vector<uint32_t> ReadIndices(const tinygltf::Model& Model, int AccessorIndex)
	{
		const tinygltf::Accessor& Accessor = Model.accessors[AccessorIndex];
		// EXPECT rather than ASSERT lets the copy go on even if the component type is wrong, and
		// the test is still marked failed.
		EXPECT_EQ(Accessor.componentType, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
		const tinygltf::BufferView& View = Model.bufferViews[Accessor.bufferView];
		std::vector<uint32_t> Out(Accessor.count);
		std::memcpy(Out.data(), Model.buffers[View.buffer].data.data() + View.byteOffset + Accessor.byteOffset,
		            Out.size() * sizeof(uint32_t));
		return Out;
	}

	/** A point through a node's translation, rotation and scale (glTF space). */
	FVector NodeTransform(const tinygltf::Node& Node, const FVector& P)
	{
		// Fields the node leaves empty keep their identity values.
		FVector S(1, 1, 1), T(0, 0, 0);
		FQuat R = FQuat::Identity;
		if (Node.scale.size() == 3)
		{
			S = FVector(Node.scale[0], Node.scale[1], Node.scale[2]);
		}
		if (Node.rotation.size() == 4)
		{
			// glTF stores rotations as x, y, z, w, the same argument order as FQuat's constructor.
			R = FQuat(Node.rotation[0], Node.rotation[1], Node.rotation[2], Node.rotation[3]);
		}
		if (Node.translation.size() == 3)
		{
			T = FVector(Node.translation[0], Node.translation[1], Node.translation[2]);
		}
		// Scale first, then rotate, then translate: the order glTF gives a node's TRS.
		return R.RotateVector(S * P) + T;
	}

	/** The level's centimetres (Z up) as the file's metres (Y up). */
	FVector ToFile(const FVector& V)
	{
		// Swaps Y and Z and turns centimetres into metres, so (300, -200, 50) becomes (3, 0.5,
		// -2). Swapping two axes is a mirror, which flips winding unless the exporter compensates.
		return FVector(V.X, V.Z, V.Y) * 0.01;
	}

	class FGLTFExporterTest : public FWorldSceneTest
	{
	protected:
		void SetUp() override
		{
			FWorldSceneTest::SetUp();
			// Each test gets a fresh, uniquely named folder under the build's Testing directory.
			// TearDown deletes it together with its contents.
			Folder = FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")),
			                                    TEXT("GLTFExporter"));
			IFileManager::Get().MakeDirectory(*Folder, true);
			Path = FPaths::Combine(Folder, TEXT("out.glb"));
		}

		void TearDown() override
		{
			IFileManager::Get().DeleteDirectory(*Folder, false, true);
			// The files are removed before the base fixture collects the world.
			FWorldSceneTest::TearDown();
		}

		bool Export(const TSet<AActor*>& Selected, const UGLTFExportOptions* Options = nullptr)
		{
			// Messages is cleared so each export's errors are checked on their own.
			Messages = FGLTFExportMessages();
			return UGLTFExporter::ExportToGLTF(World, Path, Options, Selected, Messages);
		}

		tinygltf::Model Load() const
		{
			tinygltf::Model Model;
			tinygltf::TinyGLTF Loader;
			std::string Error, Warning;
			// If loading fails, this records a failure but still returns the empty model, so
			// callers then see no root names.
			EXPECT_TRUE(Loader.LoadBinaryFromFile(&Model, &Error, &Warning, TCHAR_TO_UTF8(*Path))) << Error;
			return Model;
		}

		std::string Bytes() const
		{
			std::ifstream In(TCHAR_TO_UTF8(*Path), std::ios::binary);
			return std::string(std::istreambuf_iterator<char>(In), {});
		}

		// Returns the first scene's root node names in file order, or an empty list when the file
		// has no scene.
		std::vector<std::string> RootNames(const tinygltf::Model& Model) const
		{
			std::vector<std::string> Names;
			if (Model.scenes.empty())
			{
				return Names;
			}
			for (int Node : Model.scenes[0].nodes)
			{
				Names.push_back(Model.nodes[Node].name);
			}
			return Names;
		}

		FString Folder;
		FString Path;
		FGLTFExportMessages Messages;
	};

	TEST_F(FGLTFExporterTest, PlacesEachVertexWhereTheLevelHasItFacingOutwardsInItsColour)
	{
		const FLinearColor Red(0.8f, 0.1f, 0.08f, 1.0f);
		AStaticMeshActor* Cube =
		    Place(TEXT("Cube"), FVector(300, -200, 50), FRotator(10, 30, 20), FVector(1, 2, 0.5), Red);
		Cube->SetActorLabel(TEXT("Red Cube"));

		ASSERT_TRUE(Export({Cube})) << (Messages.Errors.Num() ? TCHAR_TO_UTF8(*Messages.Errors[0]) : "");
		EXPECT_EQ(Messages.Errors.Num(), 0);
		const tinygltf::Model Model = Load();
		ASSERT_EQ(RootNames(Model), std::vector<std::string>{"Red Cube"});
		const tinygltf::Node& Node = Model.nodes[Model.scenes[0].nodes[0]];
		ASSERT_GE(Node.mesh, 0);
		const tinygltf::Primitive& Primitive = Model.meshes[Node.mesh].primitives[0];
		const std::vector<float> Positions = ReadFloats(Model, Primitive.attributes.at("POSITION"));
		const std::vector<float> Normals = ReadFloats(Model, Primitive.attributes.at("NORMAL"));
		const std::vector<uint32_t> Indices = ReadIndices(Model, Primitive.indices);
		// TEXCOORD_0 holds two floats per vertex, so its pair count must equal the vertex count.
		EXPECT_EQ(ReadFloats(Model, Primitive.attributes.at("TEXCOORD_0")).size() / 2, Positions.size() / 3);

		const FHostMeshGeometry& Geometry = Cube->GetStaticMeshComponent()->GetStaticMesh()->GetHostGeometry();
		// The vertex and index counts must match the host geometry, because the loop below pairs
		// file vertex Index with geometry vertex Index.
		ASSERT_EQ(int32(Positions.size() / 3), Geometry.Positions.Num());
		ASSERT_EQ(int32(Indices.size()), Geometry.Indices.Num());
		const FTransform World = Cube->GetActorTransform();
		const auto FilePoint = [&](uint32_t I)
		{ return NodeTransform(Node, FVector(Positions[I * 3], Positions[I * 3 + 1], Positions[I * 3 + 2])); };
		for (int32 Index = 0; Index < Geometry.Positions.Num(); ++Index)
		{
			// Expected comes from the level's actor transform followed by the unit and axis
			// change. Got applies the node's TRS to the stored position, so only the combined
			// result is checked, not how it is split between node and vertices.
			const FVector Expected = ToFile(World.TransformPosition(FVector(Geometry.Positions[Index])));
			const FVector Got = FilePoint(Index);
			ASSERT_TRUE(Got.Equals(Expected, 1e-4))
			    << "vertex " << Index << ": (" << Got.X << ", " << Got.Y << ", " << Got.Z << ") instead of ("
			    << Expected.X << ", " << Expected.Y << ", " << Expected.Z << ")";
		}
		// Counter-clockwise triangles face the way their vertices' normals point (the file's convention).
		for (size_t T = 0; T + 2 < Indices.size(); T += 3)
		{
			const FVector A = FilePoint(Indices[T]), B = FilePoint(Indices[T + 1]), C = FilePoint(Indices[T + 2]);
			const uint32_t I = Indices[T];
			// Subtracting the transformed origin removes the node's translation, leaving only its
			// rotation and scale applied to the normal.
			const FVector Normal =
			    NodeTransform(Node, FVector(Normals[I * 3], Normals[I * 3 + 1], Normals[I * 3 + 2])) -
			    NodeTransform(Node, FVector::ZeroVector);
			ASSERT_GT(FVector::DotProduct(FVector::CrossProduct(B - A, C - A), Normal), 0.0) << "triangle " << T / 3;
		}

		ASSERT_GE(Primitive.material, 0);
		// The base colour factor must carry the material's linear RGB unchanged, with alpha 1.
		const std::vector<double>& Base = Model.materials[Primitive.material].pbrMetallicRoughness.baseColorFactor;
		ASSERT_EQ(Base.size(), 4u);
		EXPECT_NEAR(Base[0], Red.R, 1e-6);
		EXPECT_NEAR(Base[1], Red.G, 1e-6);
		EXPECT_NEAR(Base[2], Red.B, 1e-6);
		EXPECT_NEAR(Base[3], 1.0, 1e-6);
	}

	TEST_F(FGLTFExporterTest, TakesTheSelectedActorsOrEveryActorAndSkipsHiddenOnesUnlessAsked)
	{
		AStaticMeshActor* Cube = Place(TEXT("Cube"), FVector(0, 0, 0));
		Cube->SetActorLabel(TEXT("Cube"));
		AStaticMeshActor* Sphere = Place(TEXT("Sphere"), FVector(200, 0, 0));
		Sphere->SetActorLabel(TEXT("Sphere"));
		AStaticMeshActor* Hidden = Place(TEXT("Cone"), FVector(400, 0, 0));
		Hidden->SetActorLabel(TEXT("Hidden Cone"));
		Hidden->SetActorHiddenInGame(true);

		// A selection exports only the actors in it. An empty set exports every actor except the
		// one hidden in game, in spawn order. Selecting only the hidden actor still succeeds, but
		// writes no root nodes.
		ASSERT_TRUE(Export({Sphere}));
		EXPECT_EQ(RootNames(Load()), std::vector<std::string>{"Sphere"});
		ASSERT_TRUE(Export({}));
		EXPECT_EQ(RootNames(Load()), (std::vector<std::string>{"Cube", "Sphere"}));
		ASSERT_TRUE(Export({Hidden}));
		EXPECT_TRUE(RootNames(Load()).empty());

		UGLTFExportOptions* Options = NewObject<UGLTFExportOptions>(GetTransientPackage());
		// With this option set, the actor hidden in game is written.
		Options->bExportHiddenInGame = true;
		ASSERT_TRUE(Export({Hidden}, Options));
		EXPECT_EQ(RootNames(Load()), std::vector<std::string>{"Hidden Cone"});
	}

	TEST_F(FGLTFExporterTest, TheSameContentGivesTheSameBytesAndAMoveChangesThem)
	{
		AStaticMeshActor* Cube = Place(TEXT("Cube"), FVector(10, 20, 30), FRotator(0, 45, 0));
		// Two exports of unchanged content must match byte for byte, while a 1 cm move must change
		// the bytes.
		ASSERT_TRUE(Export({Cube}));
		const std::string First = Bytes();
		ASSERT_TRUE(Export({Cube}));
		EXPECT_EQ(Bytes(), First);
		Cube->SetActorLocation(FVector(11, 20, 30));
		ASSERT_TRUE(Export({Cube}));
		EXPECT_NE(Bytes(), First);
	}

	TEST_F(FGLTFExporterTest, RefusesWhatItCannotWriteWithAnError)
	{
		AStaticMeshActor* Cube = Place(TEXT("Cube"), FVector::ZeroVector);
		// A file where the output's folder should be.
		const FString Blocker = FPaths::Combine(Folder, TEXT("blocker"));
		// A plain file named blocker stands where the last case needs a folder, so that output
		// path cannot be created.
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *Blocker));
		struct FCase
		{
			UObject* Object;
			FString File;
		};
		// The cases are an actor passed where the world should be, a null object, a .gltf file
		// name, and a path beneath the blocker file. Each must fail with exactly one error.
		const FCase Cases[] = {
		    {Cube, Path},
		    {nullptr, Path},
		    {World, FPaths::Combine(Folder, TEXT("out.gltf"))},
		    {World, FPaths::Combine(Blocker, TEXT("out.glb"))},
		};
		for (const FCase& Case : Cases)
		{
			FGLTFExportMessages Out;
			EXPECT_FALSE(UGLTFExporter::ExportToGLTF(Case.Object, Case.File, nullptr, {Cube}, Out))
			    << TCHAR_TO_UTF8(*Case.File);
			EXPECT_EQ(Out.Errors.Num(), 1) << TCHAR_TO_UTF8(*Case.File);
		}
		// The first two cases aim at Path, and neither may leave a file there.
		EXPECT_FALSE(FPaths::FileExists(Path));
	}
} // namespace
