#pragma once

#include "ApiRequest.h"

#include <functional>

namespace OstraReview
{
	class ControlState;
	class FaultInjector;
	class RequestLog;
	class ReviewStore;
	class UploadGrants;

	/** The endpoints under "/_control/" through which tests and the demo steer the service. */
	class ControlApi
	{
	public:
		ControlApi(ReviewStore& InStore, ControlState& InControl, FaultInjector& InFaults, RequestLog& InLog,
		           UploadGrants& InGrants, std::function<void()> InRequestStop)
		    : Store(InStore), Control(InControl), Faults(InFaults), Log(InLog), Grants(InGrants),
		      RequestStop(std::move(InRequestStop))
		{
		}

		/** Answers a request whose segments follow "/_control/"; unknown paths get 404. */
		void Handle(const ApiRequest& Request, httplib::Response& Response);

	private:
		void HandleSessions(const ApiRequest& Request, httplib::Response& Response);
		bool HandleStorage(const ApiRequest& Request, httplib::Response& Response);

		ReviewStore& Store;
		ControlState& Control;
		FaultInjector& Faults;
		RequestLog& Log;
		UploadGrants& Grants;
		std::function<void()> RequestStop;
	};
} // namespace OstraReview
