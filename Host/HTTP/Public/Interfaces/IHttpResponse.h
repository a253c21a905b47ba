#pragma once

#include "Interfaces/IHttpBase.h"

/** Common HTTP status codes. */
namespace EHttpResponseCodes
{
	enum Type
	{
		Unknown = 0,
		Ok = 200,
		Created = 201,
		NoContent = 204,
		Moved = 301,
		Redirect = 302,
		BadRequest = 400,
		Denied = 401,
		Forbidden = 403,
		NotFound = 404,
		Conflict = 409,
		UpgradeRequired = 426,
		ServerError = 500,
	};

	/** Whether a code is a success (200 to 299). */
	inline bool IsOk(int32 Code)
	{
		return Code >= 200 && Code <= 299;
	}
} // namespace EHttpResponseCodes

/** The reply to a request. */
class HTTP_API IHttpResponse : public IHttpBase
{
public:
	/** The HTTP status code. */
	virtual int32 GetResponseCode() const = 0;
	/** The content read as UTF-8 text. */
	virtual FString GetContentAsString() const = 0;
};
