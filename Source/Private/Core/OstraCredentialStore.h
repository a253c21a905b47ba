// The signed-in session, kept between editor runs in a protected file of the user.

#pragma once

#include "CoreMinimal.h"
#include "Core/OstraTypes.h"

/** Where the credentials file lives and how the session is written to it and read back. */
class OSTRAPLUGIN_API FOstraCredentialStore
{
public:
	FOstraCredentialStore() = delete;

	/** Full path of the credentials file in the user's settings folder. */
	static FString GetPath();

	/** The saved session, or credentials with all six fields empty. */
	static FOstraCredentials Load();

	/** Writes the session; failures are logged and the session stays in memory. */
	static void Save(const FOstraCredentials& Credentials);

	/** Deletes the file; failures are logged. */
	static void Clear();
};
