#include "RequestLimits.h"

#include "ApiRequest.h"
#include "HeadDeadlineServer.h"

#include <algorithm>
#include <cctype>

namespace OstraReview
{
	namespace
	{
		void Refuse(httplib::Response& Response, int Status, const std::string& Code, const std::string& Message)
		{
			ApiReply::Error(Response, Status, Code, Message);
			Response.set_header("Connection", "close");
			HeadDeadlineServer::CloseAfterReply();
		}
	} // namespace

	void RequestLimits::SetBodyLimit(const std::string& Prefix, LimitFunction Limit)
	{
		std::lock_guard Lock(Mutex);
		for (Route& Existing : Routes)
		{
			if (Existing.Prefix == Prefix)
			{
				Existing.Limit = std::move(Limit);
				return;
			}
		}
		Routes.push_back(Route{Prefix, std::move(Limit)});
	}

	size_t RequestLimits::BodyLimitFor(const httplib::Request& Request) const
	{
		std::lock_guard Lock(Mutex);
		const Route* Best = nullptr;
		for (const Route& Candidate : Routes)
		{
			if (Request.path.rfind(Candidate.Prefix, 0) == 0 &&
			    (!Best || Candidate.Prefix.size() > Best->Prefix.size()))
			{
				Best = &Candidate;
			}
		}
		return Best ? Best->Limit(Request) : DefaultBodyBytes;
	}

	bool RequestLimits::Admit(const httplib::Request& Request, httplib::Response& Response) const
	{
		const std::string Encoding = Request.get_header_value("Transfer-Encoding");
		if (!Encoding.empty() && Encoding != "identity")
		{
			// A body of unknown length could only be measured by reading it.
			Refuse(Response, 411, "length_required", "The request body needs a Content-Length.");
			return false;
		}
		if (!Request.has_header("Content-Length"))
		{
			return true;
		}
		const std::string Text = Request.get_header_value("Content-Length");
		if (Text.empty() || Text.size() > 19 ||
		    !std::all_of(Text.begin(), Text.end(), [](unsigned char C) { return std::isdigit(C) != 0; }))
		{
			Refuse(Response, 400, "bad_request", "The Content-Length is not a number.");
			return false;
		}
		const unsigned long long Length = std::stoull(Text);
		if (Length > BodyLimitFor(Request))
		{
			Refuse(Response, 413, "payload_too_large", "The request body is larger than this route accepts.");
			return false;
		}
		return true;
	}
} // namespace OstraReview
