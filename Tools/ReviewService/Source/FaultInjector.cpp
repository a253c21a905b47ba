#include "FaultInjector.h"

#include "RequestBodies.h"

namespace OstraReview
{
	bool FaultInjector::Add(const nlohmann::json& Spec, std::string& OutError)
	{
		if (!Spec.is_object() || !Spec.contains("path") || !Spec["path"].is_string())
		{
			OutError = "A fault needs a \"path\" prefix.";
			return false;
		}
		FaultRule Rule;
		Rule.PathPrefix = Spec["path"].get<std::string>();
		Rule.Method = Spec.value("method", std::string());
		Rule.Body = Spec.value("body", std::string());
		Rule.bDrop = Spec.value("drop", false);
		Rule.bAfter = Spec.value("after", false);
		int64_t Status = 0;
		int64_t DelayMs = 0;
		int64_t Count = 1;
		if (!RequestBodies::Integer(Spec, "status", 0, 599, 0, Status) || (Status != 0 && Status < 100))
		{
			OutError = "\"status\" must be an HTTP status code.";
			return false;
		}
		if (!RequestBodies::Integer(Spec, "delay_ms", 0, 600000, 0, DelayMs))
		{
			OutError = "\"delay_ms\" must lie between 0 and 600000.";
			return false;
		}
		if (!RequestBodies::Integer(Spec, "count", INT32_MIN, INT32_MAX, 1, Count))
		{
			OutError = "\"count\" must be a whole number.";
			return false;
		}
		Rule.Status = int(Status);
		Rule.DelayMs = int(DelayMs);
		Rule.Remaining = int(Count);
		if (Rule.Status == 0 && !Rule.bDrop && Rule.DelayMs == 0)
		{
			OutError = "A fault needs a \"status\", \"drop\" or \"delay_ms\".";
			return false;
		}
		if (Rule.Remaining == 0)
		{
			OutError = "\"count\" must not be 0.";
			return false;
		}
		std::lock_guard Lock(Mutex);
		Rules.push_back(std::move(Rule));
		return true;
	}

	void FaultInjector::Clear()
	{
		std::lock_guard Lock(Mutex);
		Rules.clear();
	}

	nlohmann::json FaultInjector::Describe() const
	{
		std::lock_guard Lock(Mutex);
		nlohmann::json Out = nlohmann::json::array();
		for (const FaultRule& Rule : Rules)
		{
			Out.push_back({{"path", Rule.PathPrefix},
			               {"method", Rule.Method},
			               {"status", Rule.Status},
			               {"body", Rule.Body},
			               {"drop", Rule.bDrop},
			               {"delay_ms", Rule.DelayMs},
			               {"after", Rule.bAfter},
			               {"count", Rule.Remaining}});
		}
		return Out;
	}

	std::optional<FaultRule> FaultInjector::Take(const std::string& Method, const std::string& Path)
	{
		std::lock_guard Lock(Mutex);
		for (auto It = Rules.begin(); It != Rules.end(); ++It)
		{
			if ((!It->Method.empty() && It->Method != Method) || Path.rfind(It->PathPrefix, 0) != 0)
			{
				continue;
			}
			FaultRule Hit = *It;
			if (It->Remaining > 0 && --It->Remaining == 0)
			{
				Rules.erase(It);
			}
			return Hit;
		}
		return std::nullopt;
	}
} // namespace OstraReview
