#include "Capture/Types/OstraRenderTypes.h"
#include "Core/OstraTypes.h"
#include "Video/Types/OstraVideoTypes.h"
#include "JsonObjectConverter.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
	TEST(OstraReflection, RecordsAreRegisteredUnderTheirNamesWithoutPrefix)
	{
		const TCHAR* Names[] = {TEXT("OstraOrganisation"), TEXT("OstraProject"),         TEXT("OstraAsset"),
		                        TEXT("OstraVersion"),      TEXT("OstraComment"),         TEXT("OstraNote"),
		                        TEXT("OstraCredentials"),  TEXT("OstraNoteMarkerStyle"), TEXT("OstraRenderSettings"),
		                        TEXT("OstraCutInfo"),      TEXT("OstraSequenceInfo"),    TEXT("OstraVideoSettings")};
		for (const TCHAR* Name : Names)
		{
			const FString Path = FString::Printf(TEXT("/Script/OstraPlugin.%s"), Name);
			EXPECT_NE(FindObject<UScriptStruct>(nullptr, *Path), nullptr) << TCHAR_TO_UTF8(*Path);
		}
		EXPECT_EQ(FOstraAsset::StaticStruct(),
		          FindObject<UScriptStruct>(nullptr, TEXT("/Script/OstraPlugin.OstraAsset")));
	}

	TEST(OstraReflection, NotePropertiesKeepDeclaredOrderWithoutSpecifiers)
	{
		const TArray<FProperty*>& Properties = FOstraNote::StaticStruct()->GetOwnProperties();
		ASSERT_EQ(Properties.Num(), 29);
		EXPECT_EQ(Properties[0]->GetName(), FString(TEXT("Id")));
		EXPECT_EQ(Properties[10]->GetName(), FString(TEXT("Replies")));
		EXPECT_EQ(Properties[28]->GetName(), FString(TEXT("StrokeCount")));
		for (const FProperty* Property : Properties)
		{
			EXPECT_FALSE(Property->HasAnyPropertyFlags(CPF_Edit | CPF_BlueprintVisible | CPF_Transient))
			    << TCHAR_TO_UTF8(*Property->GetName());
		}
	}

	TEST(OstraReflection, RenderSettingsAreEditableInCategoryOstra)
	{
		const UScriptStruct* Struct = FOstraRenderSettings::StaticStruct();
		const FProperty* Resolution = Struct->FindPropertyByName(TEXT("Resolution"));
		const FProperty* Bias = Struct->FindPropertyByName(TEXT("ExposureBias"));
		ASSERT_TRUE(Resolution && Bias);
		for (const FProperty* Property : {Resolution, Bias})
		{
			EXPECT_TRUE(Property->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible));
			EXPECT_FALSE(Property->HasAnyPropertyFlags(CPF_EditConst | CPF_BlueprintReadOnly));
			EXPECT_EQ(Property->GetMetaData(TEXT("Category")), FString(TEXT("Ostra")));
		}
		EXPECT_EQ(Resolution->GetMetaData(TEXT("ToolTip")), FString(TEXT("Output resolution")));
		EXPECT_EQ(Bias->GetMetaData(TEXT("UIMin")), FString(TEXT("-5.0")));
		EXPECT_EQ(Bias->GetMetaData(TEXT("UIMax")), FString(TEXT("5.0")));
		EXPECT_FALSE(Bias->HasMetaData(TEXT("ClampMin")));
	}

	TEST(OstraReflection, EnumDisplayNames)
	{
		struct FCase
		{
			UEnum* Enum;
			int64 Value;
			const TCHAR* Name;
			const TCHAR* DisplayName;
		};
		const FCase Cases[] = {
		    {StaticEnum<EOstraRenderResolution>(), 0, TEXT("Res_2K"), TEXT("2K  (2048 x 1024)")},
		    {StaticEnum<EOstraRenderResolution>(), 1, TEXT("Res_4K"), TEXT("4K  (4096 x 2048)")},
		    {StaticEnum<EOstraRenderResolution>(), 2, TEXT("Res_8K"), TEXT("8K  (8192 x 4096)")},
		    {StaticEnum<EOstraExportFormat>(), 0, TEXT("Jpg"), TEXT("JPG")},
		    {StaticEnum<EOstraExportFormat>(), 1, TEXT("Exr"), TEXT("EXR")},
		    {StaticEnum<EOstraExportFormat>(), 2, TEXT("Ktx2"), TEXT("KTX2")},
		    {StaticEnum<EOstraVideoCodec>(), 3, TEXT("PNG_Sequence"), nullptr},
		    {StaticEnum<EOstraVideoSplitMode>(), 1, TEXT("SingleFileAllCuts"), nullptr},
		};
		for (const FCase& Case : Cases)
		{
			ASSERT_NE(Case.Enum, nullptr);
			EXPECT_TRUE(Case.Enum->GetNameStringByValue(Case.Value).EndsWith(Case.Name)) << TCHAR_TO_UTF8(Case.Name);
			if (Case.DisplayName)
			{
				EXPECT_EQ(Case.Enum->GetDisplayNameTextByValue(Case.Value).ToString(), FString(Case.DisplayName));
			}
		}
		EXPECT_TRUE(StaticEnum<EOstraRenderResolution>()->HasMetaData(TEXT("BlueprintType")));
		EXPECT_FALSE(StaticEnum<EOstraVideoCodec>()->HasMetaData(TEXT("BlueprintType")));
	}

	TEST(OstraReflection, CredentialsRoundTripThroughTheJsonConverter)
	{
		FOstraCredentials Saved;
		Saved.ServerUrl = TEXT("https://review.ostra.example");
		Saved.SessionId = TEXT("s-\u00e9\"1");
		Saved.UserId = TEXT("u-1");
		Saved.OrganisationId = TEXT("o-1");
		Saved.DisplayName = TEXT("Ada");
		Saved.Email = TEXT("ada@example.com");

		FString Text;
		ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(FOstraCredentials::StaticStruct(), &Saved, Text, 0,
		                                                            0, 0, nullptr, true));
		for (const TCHAR* Key : {TEXT("\"serverUrl\""), TEXT("\"sessionId\""), TEXT("\"userId\""),
		                         TEXT("\"organisationId\""), TEXT("\"displayName\""), TEXT("\"email\"")})
		{
			EXPECT_TRUE(Text.Contains(Key, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(Key);
		}

		FOstraCredentials Loaded;
		ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Loaded, 0, 0));
		EXPECT_EQ(Loaded.ServerUrl, Saved.ServerUrl);
		EXPECT_EQ(Loaded.SessionId, Saved.SessionId);
		EXPECT_EQ(Loaded.UserId, Saved.UserId);
		EXPECT_EQ(Loaded.OrganisationId, Saved.OrganisationId);
		EXPECT_EQ(Loaded.DisplayName, Saved.DisplayName);
		EXPECT_EQ(Loaded.Email, Saved.Email);
	}
} // namespace
