// Blob layout: "OHPD", format 1, a 12-byte nonce, the cipher text, a 16-byte tag. The four-byte
// magic and the format byte are authenticated with the entropy, so neither can be changed unseen.

#include "Host/HostProtectedData.h"

#include "HostProtectionKey.h"

#include "HAL/PlatformProcess.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace
{
	// Unprotect compares these bytes with memcmp before loading the key, so plain or foreign input
	// fails without touching the key file.
	constexpr uint8 Header[] = {'O', 'H', 'P', 'D', 1};
	constexpr int32 HeaderSize = int32(sizeof(Header));
	// The nonce length is set explicitly with EVP_CTRL_GCM_SET_IVLEN. A blob's fixed overhead is 5
	// + 12 + 16 = 33 bytes, so a 10-byte plain text gives a 43-byte blob.
	constexpr int32 NonceSize = 12;
	constexpr int32 TagSize = 16;

	// Guards only the override string; GetKeyFolder copies it under the lock and builds the
	// default outside it.
	std::mutex GFolderMutex;
	FString GKeyFolderOverride;

	using FCipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

	// Feeds the header, then the entropy, as additional authenticated data.
	bool AddAuthenticatedData(EVP_CIPHER_CTX* Context, bool bEncrypt, const TArray<uint8>& Entropy)
	{
		int Length = 0;
		// With a null output buffer, the update adds authenticated data only.
		auto Update = bEncrypt ? &EVP_EncryptUpdate : &EVP_DecryptUpdate;
		if (Update(Context, nullptr, &Length, Header, HeaderSize) != 1)
		{
			return false;
		}
		// Empty entropy is skipped, so sealing with no entropy and with a zero-length array
		// authenticate the same bytes.
		return Entropy.Num() == 0 || Update(Context, nullptr, &Length, Entropy.GetData(), Entropy.Num()) == 1;
	}

	// Writes Plain.Num() cipher bytes to OutCipher (GCM adds no padding) and the 16-byte tag to
	// OutTag; the caller sizes both. The order matters: cipher, IV length, key and nonce,
	// authenticated data before any payload, and the tag only after Final.
	bool Seal(const FHostProtectionKey::FKey& Key, const uint8* Nonce, const TArray<uint8>& Plain,
	          const TArray<uint8>& Entropy, uint8* OutCipher, uint8* OutTag)
	{
		FCipherContext Context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
		int Length = 0;
		return Context && EVP_EncryptInit_ex(Context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
		       EVP_CIPHER_CTX_ctrl(Context.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) == 1 &&
		       EVP_EncryptInit_ex(Context.get(), nullptr, nullptr, Key.data(), Nonce) == 1 &&
		       AddAuthenticatedData(Context.get(), true, Entropy) &&
		       (Plain.Num() == 0 ||
		        EVP_EncryptUpdate(Context.get(), OutCipher, &Length, Plain.GetData(), Plain.Num()) == 1) &&
		       EVP_EncryptFinal_ex(Context.get(), OutCipher + Length, &Length) == 1 &&
		       EVP_CIPHER_CTX_ctrl(Context.get(), EVP_CTRL_GCM_GET_TAG, TagSize, OutTag) == 1;
	}

	// Sets the expected tag after the data; DecryptFinal_ex then fails on any change to key,
	// nonce, header, entropy or cipher text.
	bool Open(const FHostProtectionKey::FKey& Key, const uint8* Nonce, const uint8* Cipher, int32 CipherSize,
	          const uint8* Tag, const TArray<uint8>& Entropy, uint8* OutPlain)
	{
		FCipherContext Context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
		int Length = 0;
		return Context && EVP_DecryptInit_ex(Context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
		       EVP_CIPHER_CTX_ctrl(Context.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) == 1 &&
		       EVP_DecryptInit_ex(Context.get(), nullptr, nullptr, Key.data(), Nonce) == 1 &&
		       AddAuthenticatedData(Context.get(), false, Entropy) &&
		       (CipherSize == 0 || EVP_DecryptUpdate(Context.get(), OutPlain, &Length, Cipher, CipherSize) == 1) &&
		       EVP_CIPHER_CTX_ctrl(Context.get(), EVP_CTRL_GCM_SET_TAG, TagSize, const_cast<uint8*>(Tag)) == 1 &&
		       EVP_DecryptFinal_ex(Context.get(), OutPlain + Length, &Length) == 1;
	}
} // namespace

bool FHostProtectedData::Protect(const TArray<uint8>& Plain, const TArray<uint8>& Entropy, TArray<uint8>& OutBlob)
{
	OutBlob.Empty();
	FHostProtectionKey::FKey Key;
	// true creates the folder and key file on first use.
	if (!FHostProtectionKey::Load(true, Key))
	{
		return false;
	}
	TArray<uint8> Blob;
	// One buffer holds the whole layout; Nonce and Cipher point into it, and the tag follows the
	// cipher text at Cipher + Plain.Num().
	Blob.SetNumZeroed(HeaderSize + NonceSize + Plain.Num() + TagSize);
	uint8* Nonce = Blob.GetData() + HeaderSize;
	uint8* Cipher = Nonce + NonceSize;
	std::memcpy(Blob.GetData(), Header, HeaderSize);
	const bool bSealed =
	    RAND_bytes(Nonce, NonceSize) == 1 && Seal(Key, Nonce, Plain, Entropy, Cipher, Cipher + Plain.Num());
	// The key copy is wiped whether sealing succeeded or not.
	OPENSSL_cleanse(Key.data(), Key.size());
	if (bSealed)
	{
		OutBlob = MoveTemp(Blob);
	}
	return bSealed;
}

bool FHostProtectedData::Unprotect(const TArray<uint8>& Blob, const TArray<uint8>& Entropy, TArray<uint8>& OutPlain,
                                   bool* bOutKeyExposed)
{
	OutPlain.Empty();
	if (bOutKeyExposed)
	{
		*bOutKeyExposed = false;
	}
	// The arithmetic is signed: a 20-byte blob gives 20 - 33 = -13 and is rejected before memcmp
	// reads the header.
	const int32 CipherSize = Blob.Num() - HeaderSize - NonceSize - TagSize;
	if (CipherSize < 0 || std::memcmp(Blob.GetData(), Header, HeaderSize) != 0)
	{
		return false;
	}
	FHostProtectionKey::FKey Key;
	// false: unprotecting never creates a key, so a missing key file fails instead of yielding a
	// new key that could open nothing.
	if (!FHostProtectionKey::Load(false, Key, bOutKeyExposed))
	{
		return false;
	}
	const uint8* Nonce = Blob.GetData() + HeaderSize;
	const uint8* Cipher = Nonce + NonceSize;
	TArray<uint8> Plain;
	Plain.SetNumZeroed(CipherSize);
	// The tag is the last 16 bytes, and the plain text is as long as the cipher text.
	const bool bOpened = Open(Key, Nonce, Cipher, CipherSize, Cipher + CipherSize, Entropy, Plain.GetData());
	OPENSSL_cleanse(Key.data(), Key.size());
	if (!bOpened)
	{
		// What failed authentication must not linger in memory.
		OPENSSL_cleanse(Plain.GetData(), size_t(Plain.Num()));
		return false;
	}
	OutPlain = MoveTemp(Plain);
	return true;
}

void FHostProtectedData::SetKeyFolder(const FString& Folder)
{
	std::lock_guard<std::mutex> Lock(GFolderMutex);
	GKeyFolderOverride = Folder;
}

FString FHostProtectedData::GetKeyFolder()
{
	FString Folder;
	{
		std::lock_guard<std::mutex> Lock(GFolderMutex);
		Folder = GKeyFolderOverride;
	}
	// An empty override falls back to the default under the user settings folder.
	if (Folder.IsEmpty())
	{
		Folder = FString(FPlatformProcess::UserSettingsDir()) + TEXT("HostProtectedData");
	}
	// Stripping trailing slashes keeps GetKeyFilePath to one separator, e.g. "/tmp/k//" becomes
	// "/tmp/k"; Len() > 1 leaves a bare "/".
	while (Folder.Len() > 1 && Folder.EndsWith(TEXT("/")))
	{
		Folder.LeftChopInline(1);
	}
	return Folder;
}

FString FHostProtectedData::GetKeyFilePath()
{
	return GetKeyFolder() + TEXT("/user.key");
}
