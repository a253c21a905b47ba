/*
 * Registers reflection data for the converter test types under the /Script/HostJsonUtilitiesTests
 * package: an enum with three named values and three structs whose properties are listed by name
 * and member pointer. The registration is a namespace-scope FHostTypeRegistration object that is
 * given the package path and RegisterConverterTypes. The names registered here are the ones the
 * converter tests see turned into JSON keys.
 */
#include "ConverterTestTypes.h"

#include "Host/HostReflection.h"

namespace
{
	void RegisterConverterTypes(FHostPackageBuilder& Package)
	{
		Package.Enum<EConverterMode>(TEXT("EConverterMode"))
		    .Value(TEXT("Off"), EConverterMode::Off)
		    .Value(TEXT("Fast"), EConverterMode::Fast)
		    .Value(TEXT("Careful"), EConverterMode::Careful);
		Package.Struct<FConverterSession>(TEXT("ConverterSession"))
		    .Property(TEXT("ServerUrl"), &FConverterSession::ServerUrl)
		    .Property(TEXT("SessionId"), &FConverterSession::SessionId)
		    .Property(TEXT("UserId"), &FConverterSession::UserId)
		    .Property(TEXT("DisplayName"), &FConverterSession::DisplayName);
		Package.Struct<FConverterPoint>(TEXT("ConverterPoint"))
		    .Property(TEXT("X"), &FConverterPoint::X)
		    .Property(TEXT("Y"), &FConverterPoint::Y);
		Package.Struct<FConverterEverything>(TEXT("ConverterEverything"))
		    .Property(TEXT("bFlag"), &FConverterEverything::bFlag)
		    .Property(TEXT("Count"), &FConverterEverything::Count)
		    .Property(TEXT("Hash"), &FConverterEverything::Hash)
		    .Property(TEXT("Scale"), &FConverterEverything::Scale)
		    .Property(TEXT("Ratio"), &FConverterEverything::Ratio)
		    .Property(TEXT("Tag"), &FConverterEverything::Tag)
		    .Property(TEXT("Mode"), &FConverterEverything::Mode)
		    .Property(TEXT("Origin"), &FConverterEverything::Origin)
		    .Property(TEXT("Path"), &FConverterEverything::Path)
		    .Property(TEXT("Words"), &FConverterEverything::Words)
		    .Property(TEXT("Scratch"), &FConverterEverything::Scratch, CPF_Transient);
	}

	FHostTypeRegistration GRegisterConverterTypes(TEXT("/Script/HostJsonUtilitiesTests"), &RegisterConverterTypes);
} // namespace
