#include "Paging.h"

#include "ApiRequest.h"
#include "ServiceCrypto.h"

namespace OstraReview
{
	std::string Paging::CursorAfter(const std::string& Id)
	{
		// Standard base64 on purpose: its "+", "/" and "=" make clients encode the cursor in the query.
		return ServiceCrypto::Base64("after:" + Id);
	}

	void Paging::Reply(const std::vector<nlohmann::json>& Items, const httplib::Request& Request,
	                   httplib::Response& Response)
	{
		int Limit = DefaultLimit;
		if (Request.has_param("limit"))
		{
			const std::string Text = Request.get_param_value("limit");
			char* End = nullptr;
			const long Value = Text.empty() ? 0 : std::strtol(Text.c_str(), &End, 10);
			if (Text.empty() || *End != '\0' || Value < 1)
			{
				ApiReply::Error(Response, 400, "bad_request", "\"limit\" must be a positive whole number.");
				return;
			}
			Limit = Value > MaxLimit ? MaxLimit : int(Value);
		}

		size_t First = 0;
		if (Request.has_param("after"))
		{
			const std::string Cursor = Request.get_param_value("after");
			std::string Decoded;
			bool bFound = false;
			if (ServiceCrypto::DecodeBase64(Cursor, Decoded) && Decoded.rfind("after:", 0) == 0)
			{
				const std::string AfterId = Decoded.substr(6);
				for (size_t Index = 0; Index < Items.size() && !bFound; ++Index)
				{
					if (Items[Index].value("id", std::string()) == AfterId)
					{
						First = Index + 1;
						bFound = true;
					}
				}
			}
			if (!bFound)
			{
				ApiReply::Error(Response, 400, "bad_cursor", "The \"after\" cursor is not valid for this list.");
				return;
			}
		}

		nlohmann::json Page = {{"items", nlohmann::json::array()}, {"next", nullptr}};
		const size_t End = std::min(Items.size(), First + size_t(Limit));
		for (size_t Index = First; Index < End; ++Index)
		{
			Page["items"].push_back(Items[Index]);
		}
		if (End < Items.size() && End > First)
		{
			Page["next"] = CursorAfter(Items[End - 1].value("id", std::string()));
		}
		ApiReply::Json(Response, 200, Page);
	}
} // namespace OstraReview
