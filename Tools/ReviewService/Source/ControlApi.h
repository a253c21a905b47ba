#pragma once

#include "ApiRequest.h"

#include <functional>

namespace OstraReview
{
	class ControlState;
	class FaultInjector;
	class RequestLog;
	class ReviewStore;

	/** The endpoints under "/_control/" through which tests and the demo steer the service. */
	class ControlApi
	{
	public:
		ControlApi(ReviewStore& InStore, ControlState& InControl, FaultInjector& InFaults, RequestLog& InLog,
		           std::function<void()> InRequestStop)
		    : Store(InStore), Control(InControl), Faults(InFaults), Log(InLog), RequestStop(std::move(InRequestStop))
		{
		}

		/** Answers a request whose segments follow "/_control/"; unknown paths get 404. */
		void Handle(const ApiRequest& Request, httplib::Response& Response);

	private:
		void HandleSessions(const ApiRequest& Request, httplib::Response& Response);

		ReviewStore& Store;
		ControlState& Control;
		FaultInjector& Faults;
		RequestLog& Log;
		std::function<void()> RequestStop;
	};
} // namespace OstraReview
