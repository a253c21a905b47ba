#pragma once

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace OstraReview
{
	/** One injected fault: which requests it hits and what happens to them. */
	struct FaultRule
	{
		/** The verb it applies to; empty for every verb. */
		std::string Method;
		/** The start of the request paths it applies to, such as "/ostra/me" or "/storage/". */
		std::string PathPrefix;
		/** The status to answer with instead of the real reply; 0 to answer normally after the delay. */
		int Status = 0;
		/** The body of an injected status. */
		std::string Body;
		/** Cut the connection off after the reply's headers instead of answering. */
		bool bDrop = false;
		/** Wait this long before answering. */
		int DelayMs = 0;
		/** Let the request take effect first, then answer with the fault: the client never learns it succeeded. */
		bool bAfter = false;
		/** How many requests it still hits; negative for every request. */
		int Remaining = 1;
	};

	/** The faults that tests ask for, applied to matching requests in the order they were added. */
	class FaultInjector
	{
	public:
		/** Adds a rule from its JSON form {"path", "method", "status", "body", "drop", "delay_ms", "after", "count"}.
		 */
		bool Add(const nlohmann::json& Spec, std::string& OutError);

		/** Removes every rule. */
		void Clear();

		/** The rules still pending, in their JSON form. */
		nlohmann::json Describe() const;

		/** The first pending rule that matches the request, used up by one; nothing when none matches. */
		std::optional<FaultRule> Take(const std::string& Method, const std::string& Path);

	private:
		mutable std::mutex Mutex;
		std::vector<FaultRule> Rules;
	};
} // namespace OstraReview
