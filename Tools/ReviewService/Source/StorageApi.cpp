#include "StorageApi.h"

#include "ControlState.h"
#include "DurableFile.h"
#include "ReviewStore.h"
#include "ServiceCrypto.h"
#include "StoragePaths.h"
#include "UploadGrants.h"
#include "UploadReceiver.h"

#include <fstream>
#include <iostream>

namespace OstraReview
{
	void StorageApi::ServeFile(const std::filesystem::path& File, const std::string& ContentType,
	                           httplib::Response& Response)
	{
		std::ifstream Stream(File, std::ios::binary);
		if (!Stream || !std::filesystem::is_regular_file(File))
		{
			ApiReply::Error(Response, 404, "not_found", "No such file.");
			return;
		}
		const std::string Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
		Response.status = 200;
		Response.set_content(Bytes, ContentType);
	}

	void StorageApi::Download(const ApiRequest& Request, httplib::Response& Response)
	{
		if (Request.Http.method != "GET")
		{
			ApiReply::Error(Response, 405, "method_not_allowed", "Storage is read with GET.");
			return;
		}
		const std::string Prefix = "/storage/";
		if (Request.Path.size() < Prefix.size())
		{
			ApiReply::Error(Response, 404, "not_found", "No such file.");
			return;
		}
		const std::string StoragePath = Request.Path.substr(Prefix.size());
		std::filesystem::path File;
		if (!StoragePaths::ToLocal(Store.StorageFolder(), StoragePath, true, File))
		{
			ApiReply::Error(Response, 400, "bad_request", "The storage path is not valid.");
			return;
		}
		// Storage is read only by members of the organisation that its first segment names.
		if (Request.Segments.empty() || !Store.IsMember(Request.UserId, Request.Segments[0]))
		{
			ApiReply::Error(Response, 404, "not_found", "No such file.");
			return;
		}
		std::string Decoded;
		ApiReply::PercentDecode(StoragePath, Decoded);
		const std::string ContentType = StoragePaths::ContentTypeFor(Decoded);
		if (Control.StorageMode() == EStorageMode::Direct || !std::filesystem::is_regular_file(File))
		{
			ServeFile(File, ContentType, Response);
			return;
		}
		const std::string Token = ServiceCrypto::RandomToken(24);
		{
			std::lock_guard Lock(Mutex);
			const auto Now = std::chrono::steady_clock::now();
			for (auto It = DirectLinks.begin(); It != DirectLinks.end();)
			{
				It = It->second.Expiry <= Now ? DirectLinks.erase(It) : std::next(It);
			}
			DirectLinks[Token] = FDirectLink{File, ContentType, Now + std::chrono::seconds(DirectLinkSeconds)};
		}
		ApiReply::Json(Response, 200, {{"url", Request.BaseUrl + "/_direct/" + Token}});
	}

	void StorageApi::DirectDownload(const ApiRequest& Request, httplib::Response& Response)
	{
		if (Request.Http.method != "GET" || Request.Segments.size() != 1)
		{
			ApiReply::Error(Response, 404, "not_found", "No such file.");
			return;
		}
		FDirectLink Link;
		{
			std::lock_guard Lock(Mutex);
			const auto Found = DirectLinks.find(Request.Segments[0]);
			if (Found == DirectLinks.end() || Found->second.Expiry <= std::chrono::steady_clock::now())
			{
				ApiReply::Error(Response, 404, "not_found", "No such file.");
				return;
			}
			Link = Found->second;
		}
		ServeFile(Link.File, Link.ContentType, Response);
	}

	void StorageApi::StorageFailure(const UploadReceiver& Form, httplib::Response& Response)
	{
		std::cerr << "[review-service] a posted file could not be stored: " << Form.WriteFailure().message() << "\n";
		ApiReply::StorageFailure(Response, DurableFile::IsOutOfSpace(Form.WriteFailure()),
		                         "The file could not be stored.");
	}

	void StorageApi::Upload(const ApiRequest& Request, httplib::Response& Response)
	{
		if (Request.Http.method != "POST" || Request.Segments.size() != 1)
		{
			ApiReply::Error(Response, 405, "method_not_allowed", "Files are posted to an upload grant.");
			return;
		}
		const std::optional<UploadGrant> Grant = Grants.Find(Request.Segments[0]);
		// An expired or unknown grant is refused with 403, the answer that makes a client renew its grant.
		if (!Grant || std::chrono::system_clock::now() >= Grant->ExpiresAt)
		{
			ApiReply::Error(Response, 403, "grant_expired", "The upload grant is not valid any more.");
			return;
		}
		if (!Store.IsStaged(Grant->AssetId, Grant->VersionId))
		{
			ApiReply::Error(Response, 403, "version_complete", "The version takes no more files.");
			return;
		}
		// The post is read as it streams in: the file part goes straight to a temporary file of the data
		// folder, so a large file is never held in memory, and reading stops once it passes the grant's size.
		UploadReceiver Form(Store.IncomingFolder() / (ServiceCrypto::RandomToken(24) + ".part"), Grant->MaxBytes);
		if (Request.Content)
		{
			switch (Form.Receive(*Request.Content))
			{
			case UploadReceiver::EResult::Received:
				break;
			case UploadReceiver::EResult::TooLarge:
				ApiReply::Error(Response, 413, "too_large", "The file is larger than the grant allows.");
				return;
			case UploadReceiver::EResult::Malformed:
				ApiReply::Error(Response, 400, "bad_request", "The post is not a complete multipart form.");
				return;
			case UploadReceiver::EResult::StorageFailed:
				StorageFailure(Form, Response);
				return;
			}
		}
		if (!Form.HasFile())
		{
			ApiReply::Error(Response, 400, "bad_request", "The post has no \"file\" part.");
			return;
		}
		// The form must carry the grant's fields as handed out, the key naming this very file.
		const std::string& Key = Form.Key();
		if (Key.empty() || Key != Grant->Prefix + Form.FileName())
		{
			ApiReply::Error(Response, 403, "bad_fields", "The post does not carry the grant's fields.");
			return;
		}
		std::filesystem::path File;
		if (Key.rfind(Grant->Prefix, 0) != 0 || Key.size() == Grant->Prefix.size() ||
		    !StoragePaths::ToLocal(Store.StorageFolder(), Key, false, File))
		{
			ApiReply::Error(Response, 403, "bad_key", "The key lies outside the grant's prefix.");
			return;
		}
		// The version was staged when the post began, but a completion may have come while it streamed in: the
		// check is made again, under the lock completion takes, together with the move, and a post that comes
		// too late is dropped with its bytes.
		bool bMoved = false;
		if (!Store.WhileStaged(Grant->AssetId, Grant->VersionId, [&] { bMoved = Form.MoveTo(File); }))
		{
			ApiReply::Error(Response, 403, "version_complete", "The version takes no more files.");
			return;
		}
		if (!bMoved)
		{
			StorageFailure(Form, Response);
			return;
		}
		Response.status = 204;
	}
} // namespace OstraReview
