#pragma once

#include "ControlState.h"
#include "FaultInjector.h"
#include "RequestLimits.h"
#include "RequestLog.h"
#include "ReviewStore.h"
#include "HeadDeadlineServer.h"
#include "UploadGrants.h"

#include <httplib.h>

#include <chrono>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace OstraReview
{
	class AuthApi;
	class CatalogueApi;
	class ControlApi;
	class NotesApi;
	class StorageApi;
	class VersionApi;
	struct ApiRequest;

	/** How to start the service. */
	struct ReviewServerOptions
	{
		/** Where records and stored files live; empty keeps everything in memory. */
		std::filesystem::path DataFolder;
		/** The port on 127.0.0.1; 0 lets the system choose a free one. */
		int Port = 0;
		/** Seed the demo data when the data folder holds no records yet. */
		bool bSeedDemoData = true;
		/** With the demo data, also write its stored files (images, model, panorama tiles). */
		bool bSeedDemoFiles = true;
		/** How long a client may take to send a whole request head, from its first byte. */
		std::chrono::milliseconds HeadDeadline{10000};
	};

	/**
	 * The local review service: an HTTP server on 127.0.0.1 answering the REST API under "/ostra/",
	 * the sign-in page and code exchange, storage under "/storage/" with its second addresses under
	 * "/_direct/", file posts with upload grants under "/_uploads/", and the control endpoints under "/_control/".
	 * Runs on its own threads from Start until Stop; tests use it in-process, the executable wraps it.
	 */
	class ReviewServer
	{
	public:
		explicit ReviewServer(ReviewServerOptions InOptions);
		~ReviewServer();

		ReviewServer(const ReviewServer&) = delete;
		ReviewServer& operator=(const ReviewServer&) = delete;

		/** Loads (or seeds) the data, binds the port and starts serving; false when the port cannot be bound. */
		bool Start();

		/** Stops serving and waits for the server's threads; safe to call more than once. Not from a handler. */
		void Stop();

		/** Asks the server to stop without waiting; safe from any thread, handlers and signal watchers included. */
		void RequestStop();

		/** Blocks until the server has stopped serving (after RequestStop, a control shutdown or Stop). */
		void Wait();

		/** The bound port; 0 before Start. */
		int Port() const { return BoundPort; }

		/** "http://127.0.0.1:<port>". */
		std::string BaseUrl() const;

		ReviewStore& Store() { return *StorePtr; }
		ControlState& Control() { return ControlSwitches; }
		FaultInjector& Faults() { return FaultRules; }
		RequestLog& Requests() { return Log; }
		UploadGrants& Grants() { return GrantTable; }
		/** The body limits per route; routes that take files register theirs here. */
		RequestLimits& Limits() { return BodyLimits; }

	private:
		/** Answers a request; Content reads its body when it was not read ahead (file posts). */
		void Dispatch(const httplib::Request& Request, httplib::Response& Response,
		              const httplib::ContentReader* Content = nullptr);
		bool ApplyFault(const FaultRule& Fault, httplib::Response& Response);
		void Handle(const httplib::Request& Request, const std::string& Path, httplib::Response& Response,
		            const httplib::ContentReader* Content);
		void Route(const std::string& Area, ApiRequest& Request, httplib::Response& Response);
		bool SignIn(ApiRequest& Request, httplib::Response& Response);
		/** The upload grant a post to "/_uploads/<token>" names, expired or not. */
		std::optional<UploadGrant> FindUploadGrant(const httplib::Request& Request) const;
		/** Answers a large post to an unknown or expired grant from its head; true when it did. */
		bool RefuseStaleUpload(const httplib::Request& Request, httplib::Response& Response) const;

		ReviewServerOptions Options;
		std::unique_ptr<ReviewStore> StorePtr;
		ControlState ControlSwitches;
		FaultInjector FaultRules;
		RequestLog Log;
		UploadGrants GrantTable;
		RequestLimits BodyLimits;
		std::unique_ptr<AuthApi> Auth;
		std::unique_ptr<VersionApi> Versions;
		std::unique_ptr<NotesApi> NoteEndpoints;
		std::unique_ptr<StorageApi> Storage;
		std::unique_ptr<CatalogueApi> Catalogue;
		std::unique_ptr<ControlApi> ControlEndpoints;

		HeadDeadlineServer Http;
		std::thread ListenThread;
		std::atomic<bool> bStopping{false};
		int BoundPort = 0;
	};
} // namespace OstraReview
