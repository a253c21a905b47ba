// The data protection functions of Windows over FHostProtectedData, and LocalFree.

#include "dpapi.h"

#include "Host/HostProtectedData.h"

#include <cstdlib>
#include <cstring>

namespace
{
	// Copies a DATA_BLOB into an array. A null blob, null data with a nonzero size, or a size
	// above MAX_int32 fails; a zero-size blob with null data gives an empty array.
	bool ReadBlob(const DATA_BLOB* Blob, TArray<uint8>& Out)
	{
		Out.Empty();
		if (!Blob || (Blob->cbData > 0 && !Blob->pbData) || Blob->cbData > uint32(MAX_int32))
		{
			return false;
		}
		Out.Append(Blob->pbData, int32(Blob->cbData));
		return true;
	}

	// The caller owns the buffer and releases it with LocalFree, as on Windows.
	bool WriteBlob(const TArray<uint8>& Bytes, DATA_BLOB* Out)
	{
		// Allocates at least one byte, so an empty result still yields a non-null buffer for
		// LocalFree; Out is written only after the allocation succeeds.
		BYTE* Buffer = static_cast<BYTE*>(std::malloc(Bytes.Num() > 0 ? size_t(Bytes.Num()) : 1));
		if (!Buffer)
		{
			return false;
		}
		if (Bytes.Num() > 0)
		{
			std::memcpy(Buffer, Bytes.GetData(), size_t(Bytes.Num()));
		}
		Out->cbData = DWORD(Bytes.Num());
		Out->pbData = Buffer;
		return true;
	}
} // namespace

namespace
{
	// thread_local gives each thread its own last error.
	thread_local DWORD GLastError = ERROR_SUCCESS;
}

extern "C" DWORD GetLastError()
{
	return GLastError;
}

extern "C" void SetLastError(DWORD ErrorCode)
{
	GLastError = ErrorCode;
}

extern "C" HLOCAL LocalFree(HLOCAL Memory)
{
	std::free(Memory);
	return nullptr;
}

extern "C" BOOL CryptProtectData(DATA_BLOB* pDataIn, LPCWSTR szDataDescr, DATA_BLOB* pOptionalEntropy, PVOID pvReserved,
                                 CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut)
{
	TArray<uint8> Plain;
	TArray<uint8> Entropy;
	TArray<uint8> Blob;
	// Entropy is optional, but a given one must be readable. Unlike CryptUnprotectData, no last
	// error is set on any failure here.
	if (!pDataOut || !ReadBlob(pDataIn, Plain) || (pOptionalEntropy && !ReadBlob(pOptionalEntropy, Entropy)))
	{
		return FALSE;
	}
	const bool bDone = FHostProtectedData::Protect(Plain, Entropy, Blob) && WriteBlob(Blob, pDataOut);
	return bDone ? TRUE : FALSE;
}

extern "C" BOOL CryptUnprotectData(DATA_BLOB* pDataIn, LPWSTR* ppszDataDescr, DATA_BLOB* pOptionalEntropy,
                                   PVOID pvReserved, CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags,
                                   DATA_BLOB* pDataOut)
{
	TArray<uint8> Blob;
	TArray<uint8> Entropy;
	TArray<uint8> Plain;
	if (!pDataOut || !ReadBlob(pDataIn, Blob) || (pOptionalEntropy && !ReadBlob(pOptionalEntropy, Entropy)))
	{
		SetLastError(ERROR_INVALID_PARAMETER);
		return FALSE;
	}
	bool bKeyExposed = false;
	// An allocation failure in WriteBlob also lands here and reports ERROR_INVALID_DATA, since
	// bKeyExposed stays false then.
	if (!FHostProtectedData::Unprotect(Blob, Entropy, Plain, &bKeyExposed) || !WriteBlob(Plain, pDataOut))
	{
		SetLastError(bKeyExposed ? NTE_BAD_KEY_STATE : ERROR_INVALID_DATA);
		return FALSE;
	}
	// Descriptions are not stored, so this out-parameter is only nulled.
	if (ppszDataDescr)
	{
		*ppszDataDescr = nullptr;
	}
	return TRUE;
}
