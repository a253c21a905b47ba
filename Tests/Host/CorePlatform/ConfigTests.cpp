#include "Host/HostConfig.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include "PlatformTestFixture.h"

class FConfigTest : public FPlatformTestFixture
{
protected:
	void SetUp() override
	{
		FPlatformTestFixture::SetUp();
		FHostConfig::SetConfigAvailable(true);
		FHostConfig::ReloadFromDisk();
		FHostConfig::ResetFlushCount();
	}

	FString ReadIni()
	{
		FString Text;
		FFileHelper::LoadFileToString(Text, *GEditorPerProjectIni);
		return Text;
	}
};

TEST_F(FConfigTest, PerProjectIniLivesUnderSavedConfig)
{
	EXPECT_TRUE(GEditorPerProjectIni.StartsWith(FPaths::ProjectSavedDir() + TEXT("Config/")));
	EXPECT_TRUE(GEditorPerProjectIni.EndsWith(TEXT(".ini")));
}

TEST_F(FConfigTest, ReadsFromARealFileWithFoundFlags)
{
	ASSERT_TRUE(
	    FFileHelper::SaveStringToFile(FString(TEXT("[OstraPlugin]\r\nName=Chair\r\nEmpty=\r\n"
	                                               "Scale=2.5\r\nBad=abc\r\nLead=3.5x\r\n\r\n[Other]\r\nName=No\r\n")),
	                                  *GEditorPerProjectIni));
	FString Value(TEXT("unchanged"));
	EXPECT_TRUE(GConfig->GetString(TEXT("OstraPlugin"), TEXT("Name"), Value, GEditorPerProjectIni));
	EXPECT_EQ(Value.GetStdString(), L"Chair");
	EXPECT_TRUE(GConfig->GetString(TEXT("ostraplugin"), TEXT("EMPTY"), Value, GEditorPerProjectIni));
	EXPECT_EQ(Value.GetStdString(), L"");
	Value = TEXT("unchanged");
	EXPECT_FALSE(GConfig->GetString(TEXT("OstraPlugin"), TEXT("Missing"), Value, GEditorPerProjectIni));
	EXPECT_EQ(Value.GetStdString(), L"unchanged");

	struct FCase
	{
		const TCHAR* Key;
		bool bFound;
		float Value;
	};
	const FCase Floats[] = {
	    {TEXT("Scale"), true, 2.5f},
	    {TEXT("Bad"), true, 0.f},
	    {TEXT("Lead"), true, 3.5f},
	    {TEXT("Missing"), false, 1.f},
	};
	for (const FCase& Case : Floats)
	{
		float Read = 1.f;
		EXPECT_EQ(GConfig->GetFloat(TEXT("OstraPlugin"), Case.Key, Read, GEditorPerProjectIni), Case.bFound)
		    << Case.Key;
		EXPECT_EQ(Read, Case.Value) << Case.Key;
	}
}

TEST_F(FConfigTest, WritesOnlyWhenFlushedAndReadsBack)
{
	GConfig->SetFloat(TEXT("OstraPlugin"), TEXT("CaptureMarkerScale"), 1.75f, GEditorPerProjectIni);
	GConfig->SetString(TEXT("OstraPlugin"), TEXT("Session"), TEXT("  spaced  "), GEditorPerProjectIni);
	GConfig->SetBool(TEXT("OstraPlugin"), TEXT("Flag"), true, GEditorPerProjectIni);
	GConfig->SetInt(TEXT("OstraPlugin"), TEXT("Count"), -3, GEditorPerProjectIni);
	EXPECT_FALSE(FPaths::FileExists(GEditorPerProjectIni));

	GConfig->Flush(false, GEditorPerProjectIni);
	ASSERT_TRUE(FPaths::FileExists(GEditorPerProjectIni));
	EXPECT_TRUE(ReadIni().Contains(TEXT("[OstraPlugin]")));
	EXPECT_EQ(FHostConfig::GetFlushCount(GEditorPerProjectIni), 1);

	FHostConfig::ReloadFromDisk(GEditorPerProjectIni);
	float Scale = 0.f;
	EXPECT_TRUE(GConfig->GetFloat(TEXT("OstraPlugin"), TEXT("CaptureMarkerScale"), Scale, GEditorPerProjectIni));
	EXPECT_FLOAT_EQ(Scale, 1.75f);
	FString Session;
	EXPECT_TRUE(GConfig->GetString(TEXT("OstraPlugin"), TEXT("Session"), Session, GEditorPerProjectIni));
	EXPECT_EQ(Session.GetStdString(), L"  spaced  ");
	bool bFlag = false;
	EXPECT_TRUE(GConfig->GetBool(TEXT("OstraPlugin"), TEXT("Flag"), bFlag, GEditorPerProjectIni));
	EXPECT_TRUE(bFlag);
	int32 Count = 0;
	EXPECT_TRUE(GConfig->GetInt(TEXT("OstraPlugin"), TEXT("Count"), Count, GEditorPerProjectIni));
	EXPECT_EQ(Count, -3);
}

TEST_F(FConfigTest, RemoveKeyReportsWhetherSomethingWasRemoved)
{
	GConfig->SetString(TEXT("OstraPlugin"), TEXT("SessionId"), TEXT("s1"), GEditorPerProjectIni);
	GConfig->Flush(false, GEditorPerProjectIni);
	EXPECT_TRUE(GConfig->RemoveKey(TEXT("OstraPlugin"), TEXT("sessionid"), GEditorPerProjectIni));
	EXPECT_FALSE(GConfig->RemoveKey(TEXT("OstraPlugin"), TEXT("SessionId"), GEditorPerProjectIni));
	EXPECT_FALSE(GConfig->RemoveKey(TEXT("NoSection"), TEXT("SessionId"), GEditorPerProjectIni));
	GConfig->Flush(false, GEditorPerProjectIni);
	EXPECT_EQ(FHostConfig::GetFlushCount(GEditorPerProjectIni), 2);
	EXPECT_FALSE(ReadIni().Contains(TEXT("SessionId")));
}

TEST_F(FConfigTest, GConfigCanBeMissing)
{
	FHostConfig::SetConfigAvailable(false);
	EXPECT_EQ(GConfig, nullptr);
	FHostConfig::SetConfigAvailable(true);
	ASSERT_NE(GConfig, nullptr);
}
