#include "ReviewServer.h"

#include "ApiRequest.h"
#include "AuthApi.h"
#include "CatalogueApi.h"
#include "ConnectionThreads.h"
#include "ControlApi.h"
#include "DemoSeed.h"
#include "NotesApi.h"
#include "StorageApi.h"
#include "VersionApi.h"

#include <chrono>
#include <cstring>

namespace OstraReview
{
	namespace
	{
		constexpr const char* ReleaseHeader = "X-Ostra-Plugin";
		constexpr const char* UploadsPrefix = "/_uploads/";
		/** Room for a multipart post's boundaries and part headers around the file itself. */
		constexpr size_t UploadFramingBytes = size_t(1) << 20;
		constexpr const char* UpgradeMessage = "This release of the plug-in is no longer supported.";

		bool IsLoopback(const std::string& Address)
		{
			return Address.rfind("127.", 0) == 0 || Address == "::1" || Address.rfind("::ffff:127.", 0) == 0;
		}

		bool StartsWith(const std::string& Text, const char* Prefix)
		{
			return Text.rfind(Prefix, 0) == 0;
		}
	} // namespace

	ReviewServer::ReviewServer(ReviewServerOptions InOptions)
	    : Options(std::move(InOptions)), StorePtr(std::make_unique<ReviewStore>(Options.DataFolder)),
	      Http(Options.HeadDeadline)
	{
		Auth = std::make_unique<AuthApi>(*StorePtr, ControlSwitches);
		Catalogue = std::make_unique<CatalogueApi>(*StorePtr);
		Versions = std::make_unique<VersionApi>(*StorePtr, GrantTable, ControlSwitches);
		NoteEndpoints = std::make_unique<NotesApi>(*StorePtr);
		Storage = std::make_unique<StorageApi>(*StorePtr, GrantTable, ControlSwitches);
		ControlEndpoints = std::make_unique<ControlApi>(*StorePtr, ControlSwitches, FaultRules, Log, GrantTable,
		                                                [this] { RequestStop(); });

		// A thread per connection: many parallel downloads (a panorama's 32 tiles) each hold one while
		// their connection lives, and slow clients cannot take every worker from the others.
		Http.new_task_queue = [] { return new ConnectionThreads(512); };
		Http.set_keep_alive_timeout(2);
		Http.set_tcp_nodelay(true);
		// Bodies are measured from the head before any of them is read: small for JSON, the grant's
		// size for file posts.
		BodyLimits.SetBodyLimit(UploadsPrefix,
		                        [this](const httplib::Request& Request)
		                        {
			                        const std::optional<UploadGrant> Grant = FindUploadGrant(Request);
			                        return Grant ? size_t(Grant->MaxBytes) + UploadFramingBytes
			                                     : RequestLimits::DefaultBodyBytes;
		                        });
		Http.set_pre_routing_handler(
		    [this](const httplib::Request& Request, httplib::Response& Response)
		    {
			    HeadDeadlineServer::HeadReceived();
			    return !RefuseStaleUpload(Request, Response) && BodyLimits.Admit(Request, Response)
			               ? httplib::Server::HandlerResponse::Unhandled
			               : httplib::Server::HandlerResponse::Handled;
		    });
		const auto Handler = [this](const httplib::Request& Request, httplib::Response& Response)
		{ Dispatch(Request, Response); };
		// File posts are read as they arrive, by the upload route itself, instead of whole into memory first.
		Http.Post(
		    std::string(UploadsPrefix) + ".*",
		    [this](const httplib::Request& Request, httplib::Response& Response, const httplib::ContentReader& Content)
		    {
			    bool bRead = false;
			    const httplib::ContentReader Watched(
			        [&](httplib::ContentReceiver Receiver)
			        {
				        bRead = true;
				        return Content(std::move(Receiver));
			        },
			        [&](httplib::MultipartContentHeader Header, httplib::ContentReceiver Receiver)
			        {
				        bRead = true;
				        return Content(std::move(Header), std::move(Receiver));
			        });
			    Dispatch(Request, Response, &Watched);
			    if (!bRead || Response.status >= 400)
			    {
				    // The body was refused unread, or its reading stopped part way: the rest of it must
				    // never be taken for the connection's next request.
				    Response.set_header("Connection", "close");
				    HeadDeadlineServer::CloseAfterReply();
			    }
		    });
		Http.Get(".*", Handler);
		Http.Post(".*", Handler);
		Http.Put(".*", Handler);
		Http.Patch(".*", Handler);
		Http.Delete(".*", Handler);
	}

	std::optional<UploadGrant> ReviewServer::FindUploadGrant(const httplib::Request& Request) const
	{
		if (Request.path.rfind(UploadsPrefix, 0) != 0)
		{
			return std::nullopt;
		}
		return GrantTable.Find(Request.path.substr(std::strlen(UploadsPrefix)));
	}

	bool ReviewServer::RefuseStaleUpload(const httplib::Request& Request, httplib::Response& Response) const
	{
		// A large post to a grant that is unknown or expired gets the grant's refusal (the one that makes
		// a client renew) at once, from its head: its body is never read.
		if (Request.path.rfind(UploadsPrefix, 0) != 0)
		{
			return false;
		}
		const std::string Length = Request.get_header_value("Content-Length");
		const bool bDigits =
		    !Length.empty() && Length.size() <= 19 && Length.find_first_not_of("0123456789") == std::string::npos;
		const bool bLarge = Request.has_header("Transfer-Encoding") ||
		                    (bDigits && std::stoull(Length) > RequestLimits::DefaultBodyBytes);
		const std::optional<UploadGrant> Grant = FindUploadGrant(Request);
		if (!bLarge || (Grant && std::chrono::system_clock::now() < Grant->ExpiresAt))
		{
			return false;
		}
		ApiReply::Error(Response, 403, "grant_expired", "The upload grant is not valid any more.");
		Response.set_header("Connection", "close");
		HeadDeadlineServer::CloseAfterReply();
		return true;
	}

	ReviewServer::~ReviewServer()
	{
		Stop();
	}

	bool ReviewServer::Start()
	{
		StorePtr->Load();
		if (Options.bSeedDemoData && StorePtr->IsEmpty())
		{
			DemoSeed::Seed(*StorePtr, Options.bSeedDemoFiles);
		}
		// Loopback only: the service hands out sessions to whoever asks the sign-in page.
		BoundPort = Options.Port == 0 ? Http.bind_to_any_port("127.0.0.1")
		                              : (Http.bind_to_port("127.0.0.1", Options.Port) ? Options.Port : -1);
		if (BoundPort <= 0)
		{
			BoundPort = 0;
			return false;
		}
		ListenThread = std::thread([this] { Http.listen_after_bind(); });
		// A stop that comes before the listen loop runs would be lost; only return once it serves.
		while (!Http.is_running() && !bStopping)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return true;
	}

	void ReviewServer::RequestStop()
	{
		bStopping = true;
		Http.stop();
	}

	void ReviewServer::Stop()
	{
		RequestStop();
		Wait();
	}

	void ReviewServer::Wait()
	{
		if (ListenThread.joinable())
		{
			ListenThread.join();
		}
	}

	std::string ReviewServer::BaseUrl() const
	{
		return "http://127.0.0.1:" + std::to_string(BoundPort);
	}

	bool ReviewServer::ApplyFault(const FaultRule& Fault, httplib::Response& Response)
	{
		// Sleep in slices so that a stopping server is not held up by a long injected delay.
		const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(Fault.DelayMs);
		while (!bStopping && std::chrono::steady_clock::now() < Until)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		if (Fault.bDrop)
		{
			// Promise a body and then fail to provide it: the client sees the connection cut mid-reply.
			Response.status = 200;
			Response.set_content_provider(1024, "application/octet-stream",
			                              [](size_t, size_t, httplib::DataSink&) { return false; });
			return true;
		}
		if (Fault.Status != 0)
		{
			Response.status = Fault.Status;
			Response.set_content(Fault.Body.empty() ? nlohmann::json({{"error", "injected"}}).dump() : Fault.Body,
			                     "application/json");
			return true;
		}
		return false;
	}

	void ReviewServer::Dispatch(const httplib::Request& Request, httplib::Response& Response,
	                            const httplib::ContentReader* Content)
	{
		if (!IsLoopback(Request.remote_addr))
		{
			ApiReply::Error(Response, 403, "forbidden", "Only loopback clients are served.");
			return;
		}
		const std::string Path = Request.target.substr(0, Request.target.find('?'));
		std::optional<FaultRule> Fault;
		if (!StartsWith(Path, "/_control/"))
		{
			Log.Add(Request);
			Fault = FaultRules.Take(Request.method, Path);
		}
		if (Fault && !Fault->bAfter && ApplyFault(*Fault, Response))
		{
			return;
		}
		Handle(Request, Path, Response, Content);
		if (Fault && Fault->bAfter)
		{
			// The request has taken effect; its answer is replaced (or lost) as asked.
			if (Fault->bDrop || Fault->Status != 0)
			{
				Response = httplib::Response();
			}
			ApplyFault(*Fault, Response);
		}
	}

	void ReviewServer::Handle(const httplib::Request& Request, const std::string& Path, httplib::Response& Response,
	                          const httplib::ContentReader* Content)
	{
		ApiRequest Api{Request, Path, {}, {}, BaseUrl(), Content};
		std::vector<std::string> Segments;
		if (!ApiReply::SplitPath(Path, Segments) || Segments.size() < 2 || !Segments[0].empty())
		{
			ApiReply::Error(Response, 400, "bad_request", "The request path is malformed.");
			return;
		}
		// Segments[0] is the empty text before the leading "/", Segments[1] the area.
		Api.Segments.assign(Segments.begin() + 2, Segments.end());
		try
		{
			if (Segments[1] == "_control")
			{
				ControlEndpoints->Handle(Api, Response);
				return;
			}
			Route(Segments[1], Api, Response);
		}
		catch (const nlohmann::json::exception&)
		{
			// A member of the wrong JSON type in a request body.
			ApiReply::Error(Response, 400, "bad_request", "The request body has a member of the wrong type.");
		}
	}

	bool ReviewServer::SignIn(ApiRequest& Request, httplib::Response& Response)
	{
		// The session id comes raw in "Authorization", with no scheme word in front.
		const std::optional<std::string> UserId = StorePtr->SessionUser(Request.Http.get_header_value("Authorization"));
		if (!UserId)
		{
			ApiReply::Error(Response, 401, "unauthorized", "No live session.");
			return false;
		}
		Request.UserId = *UserId;
		return true;
	}

	void ReviewServer::Route(const std::string& Area, ApiRequest& Request, httplib::Response& Response)
	{
		// Second addresses and grant posts carry their own token instead of a session and the release header.
		if (Area == "_direct")
		{
			Storage->DirectDownload(Request, Response);
			return;
		}
		if (Area == "_uploads")
		{
			Storage->Upload(Request, Response);
			return;
		}
		if (Area != "ostra" && Area != "storage")
		{
			ApiReply::Error(Response, 404, "not_found", "Nothing is served here.");
			return;
		}
		// The release check comes first: an outdated client is told so whether or not it is signed in.
		if (ControlSwitches.IsRefusedRelease(Request.Http.get_header_value(ReleaseHeader)))
		{
			ApiReply::Error(Response, 426, "upgrade_required", UpgradeMessage);
			return;
		}
		if (Area == "storage")
		{
			if (SignIn(Request, Response))
			{
				Storage->Download(Request, Response);
			}
			return;
		}
		if (Auth->HandlePublic(Request, Response) || !SignIn(Request, Response))
		{
			return;
		}
		if (Request.Segments.empty() ||
		    !(Auth->HandleSignedIn(Request, Response) || Versions->Handle(Request, Response) ||
		      NoteEndpoints->Handle(Request, Response) || Catalogue->Handle(Request, Response)))
		{
			ApiReply::Error(Response, 404, "not_found", "No such endpoint.");
		}
	}
} // namespace OstraReview
