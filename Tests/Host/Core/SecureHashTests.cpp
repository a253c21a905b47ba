// MD5 digests: the reference vectors, messages fed in pieces, and files.

#include "CoreMinimal.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/SecureHash.h"

#include <gtest/gtest.h>

TEST(SecureHashTest, MD5MatchesTheReferenceVectorsWholeAndInPieces)
{
	struct FCase
	{
		const TCHAR* Message;
		const TCHAR* Digest;
	};
	const FCase Cases[] = {
	    {TEXT(""), TEXT("d41d8cd98f00b204e9800998ecf8427e")},
	    {TEXT("a"), TEXT("0cc175b9c0f1b6a831c399e269772661")},
	    {TEXT("abc"), TEXT("900150983cd24fb0d6963f7d28e17f72")},
	    {TEXT("message digest"), TEXT("f96b697d7cb7938d525a2f31aaf161d0")},
	    {TEXT("abcdefghijklmnopqrstuvwxyz"), TEXT("c3fcd3d76192e4007dfb496cca67e13b")},
	    {TEXT("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
	     TEXT("57edf4a22be3c955ac49da2e2107b67a")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FMD5::HashAnsiString(Case.Message), Case.Digest) << Case.Message;

		// The same message in pieces of 7 bytes crosses every block boundary differently.
		const FString Message(Case.Message);
		TArray<uint8> Bytes;
		for (int32 Index = 0; Index < Message.Len(); ++Index)
		{
			Bytes.Add(uint8(Message[Index]));
		}
		FMD5 Md5;
		for (int32 Offset = 0; Offset < Bytes.Num(); Offset += 7)
		{
			Md5.Update(Bytes.GetData() + Offset, uint64(FMath::Min(7, Bytes.Num() - Offset)));
		}
		FMD5Hash Hash;
		Hash.Set(Md5);
		EXPECT_EQ(LexToString(Hash), Case.Digest) << Case.Message;
	}
}

TEST(SecureHashTest, AFileHashesAsItsBytesAndAMissingFileHasNoHash)
{
	const FString File = FPaths::Combine(FString(TEXT(OSTRA_BINARY_DIR)), TEXT("Testing"), TEXT("md5_file.bin"));
	TArray<uint8> Bytes;
	for (int32 Index = 0; Index < 200000; ++Index)
	{
		Bytes.Add(uint8(Index * 31 + 7));
	}
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, *File));
	const FMD5Hash Hash = FMD5Hash::HashFile(*File);
	ASSERT_TRUE(Hash.IsValid());
	EXPECT_EQ(LexToString(Hash), FMD5::HashBytes(Bytes.GetData(), uint64(Bytes.Num())));
	EXPECT_FALSE(FMD5Hash::HashFile(*(File + TEXT(".missing"))).IsValid());
	EXPECT_TRUE(LexToString(FMD5Hash::HashFile(*(File + TEXT(".missing")))).IsEmpty());
}
