#include "RequestLog.h"

#include <algorithm>
#include <cstdlib>

namespace OstraReview
{
	void RequestLog::Add(const httplib::Request& Request)
	{
		LoggedRequest Entry;
		Entry.Method = Request.method;
		Entry.Target = Request.target;
		for (const auto& [Name, Value] : Request.headers)
		{
			std::string Lower = Name;
			std::transform(Lower.begin(), Lower.end(), Lower.begin(),
			               [](unsigned char C) { return char(std::tolower(C)); });
			// httplib adds these itself; they say nothing about what the client sent.
			if (Lower == "remote_addr" || Lower == "remote_port" || Lower == "local_addr" || Lower == "local_port")
			{
				continue;
			}
			std::string& Slot = Entry.Headers[Lower];
			Slot = Slot.empty() ? Value : Slot + ", " + Value;
		}
		// A file post's body is streamed to disk rather than read ahead: its size is the one it declared.
		const bool bStreamed = Request.body.empty() && Request.has_header("Content-Length");
		Entry.BodySize = bStreamed
		                     ? size_t(std::strtoull(Request.get_header_value("Content-Length").c_str(), nullptr, 10))
		                     : Request.body.size();
		Entry.Body = Request.body.substr(0, BodyLimit);

		std::lock_guard Lock(Mutex);
		Requests.push_back(std::move(Entry));
		while (Requests.size() > Capacity)
		{
			Requests.pop_front();
		}
	}

	std::vector<LoggedRequest> RequestLog::Entries() const
	{
		std::lock_guard Lock(Mutex);
		return std::vector<LoggedRequest>(Requests.begin(), Requests.end());
	}

	nlohmann::json RequestLog::Describe() const
	{
		nlohmann::json Out = nlohmann::json::array();
		for (const LoggedRequest& Entry : Entries())
		{
			Out.push_back({{"method", Entry.Method},
			               {"target", Entry.Target},
			               {"headers", Entry.Headers},
			               {"body", Entry.Body},
			               {"body_size", Entry.BodySize}});
		}
		return Out;
	}

	void RequestLog::Clear()
	{
		std::lock_guard Lock(Mutex);
		Requests.clear();
	}
} // namespace OstraReview
