#include "ReviewStore.h"

#include "DurableFile.h"
#include "ServiceCrypto.h"

#include <ctime>
#include <set>

namespace OstraReview
{
	namespace
	{
		std::filesystem::path Under(const std::filesystem::path& Root, const char* Name)
		{
			return Root.empty() ? std::filesystem::path() : Root / "records" / Name;
		}
	} // namespace

	ReviewStore::ReviewStore(std::filesystem::path InDataFolder)
	    : DataFolder(std::move(InDataFolder)), Users(Under(DataFolder, "users")),
	      Organisations(Under(DataFolder, "organisations")), Projects(Under(DataFolder, "projects")),
	      Assets(Under(DataFolder, "assets")), Versions(Under(DataFolder, "versions")),
	      Sessions(Under(DataFolder, "sessions")), EmbedLists(Under(DataFolder, "embeds")),
	      Notes(Under(DataFolder, "notes")), Replies(Under(DataFolder, "replies"))
	{
	}

	void ReviewStore::Load()
	{
		std::lock_guard Lock(Mutex);
		for (RecordTable* Table :
		     {&Users, &Organisations, &Projects, &Assets, &Versions, &Sessions, &EmbedLists, &Notes, &Replies})
		{
			Table->Load();
		}
		if (!DataFolder.empty())
		{
			std::error_code Error;
			std::filesystem::create_directories(DataFolder / "storage", Error);
			// Posts cut off by a stop leave their partial files behind: none of them is ever finished.
			std::filesystem::remove_all(IncomingFolder(), Error);
			std::filesystem::create_directories(IncomingFolder(), Error);
		}
	}

	bool ReviewStore::IsEmpty() const
	{
		std::lock_guard Lock(Mutex);
		return Users.Size() == 0;
	}

	std::filesystem::path ReviewStore::StorageFolder() const
	{
		return DataFolder.empty() ? std::filesystem::path() : DataFolder / "storage";
	}

	std::filesystem::path ReviewStore::IncomingFolder() const
	{
		return DataFolder.empty() ? std::filesystem::path() : DataFolder / "incoming";
	}

	RecordTable* ReviewStore::TableFor(const std::string& Kind)
	{
		if (Kind == "users")
		{
			return &Users;
		}
		if (Kind == "organisations")
		{
			return &Organisations;
		}
		if (Kind == "projects")
		{
			return &Projects;
		}
		if (Kind == "assets")
		{
			return &Assets;
		}
		if (Kind == "versions")
		{
			return &Versions;
		}
		if (Kind == "notes")
		{
			return &Notes;
		}
		if (Kind == "replies")
		{
			return &Replies;
		}
		return nullptr;
	}

	ECreateResult ReviewStore::WriteFailure(const RecordTable& Table)
	{
		const std::error_code& Error = Table.WriteFailure();
		if (!Error)
		{
			return ECreateResult::Invalid;
		}
		return DurableFile::IsOutOfSpace(Error) ? ECreateResult::StorageFull : ECreateResult::StorageFailed;
	}

	bool ReviewStore::SeedRecord(const std::string& Kind, const std::string& Id, const nlohmann::json& Record)
	{
		std::lock_guard Lock(Mutex);
		RecordTable* Table = TableFor(Kind);
		// The seed answers no client and a test or demo start writes it whole each time: a sync per record
		// would cost every start a noticeable wait for data nobody was told is saved.
		return Table != nullptr && Table->Insert(Id, Record, false);
	}

	std::optional<nlohmann::json> ReviewStore::FindUser(const std::string& UserId) const
	{
		std::lock_guard Lock(Mutex);
		const nlohmann::json* User = Users.Find(UserId);
		return User ? std::optional<nlohmann::json>(*User) : std::nullopt;
	}

	std::string ReviewStore::DefaultUserId() const
	{
		std::lock_guard Lock(Mutex);
		const auto All = Users.All();
		return All.empty() ? std::string() : All.front()->value("id", std::string());
	}

	std::string ReviewStore::StartSession(const std::string& UserId)
	{
		const std::string SessionId = ServiceCrypto::RandomToken(32);
		if (SessionId.empty())
		{
			return std::string();
		}
		std::lock_guard Lock(Mutex);
		// Only the hash is kept, in memory and on disk: a copied data folder holds no usable session.
		if (!Sessions.Insert(ServiceCrypto::Sha256Hex(SessionId), {{"user_id", UserId}, {"date_created", NowIso()}}))
		{
			return std::string();
		}
		return SessionId;
	}

	std::optional<std::string> ReviewStore::SessionUser(const std::string& SessionId) const
	{
		if (SessionId.empty())
		{
			return std::nullopt;
		}
		std::lock_guard Lock(Mutex);
		const nlohmann::json* Session = Sessions.Find(ServiceCrypto::Sha256Hex(SessionId));
		if (Session == nullptr)
		{
			return std::nullopt;
		}
		return Session->value("user_id", std::string());
	}

	bool ReviewStore::EndSession(const std::string& SessionId)
	{
		std::lock_guard Lock(Mutex);
		return !SessionId.empty() && Sessions.Erase(ServiceCrypto::Sha256Hex(SessionId));
	}

	size_t ReviewStore::EndAllSessions()
	{
		std::lock_guard Lock(Mutex);
		return Sessions.Clear();
	}

	std::string ReviewStore::IssueSignInCode(const std::string& UserId, const std::string& Challenge,
	                                         std::chrono::seconds Lifetime)
	{
		const std::string Code = ServiceCrypto::RandomToken(32);
		if (Code.empty())
		{
			return std::string();
		}
		std::lock_guard Lock(Mutex);
		const auto Now = std::chrono::steady_clock::now();
		// Drop codes nobody redeemed, so that abandoned sign-ins do not pile up.
		for (auto It = SignInCodes.begin(); It != SignInCodes.end();)
		{
			It = It->second.Expiry <= Now ? SignInCodes.erase(It) : std::next(It);
		}
		SignInCodes[ServiceCrypto::Sha256Hex(Code)] = FSignInCode{UserId, Challenge, Now + Lifetime};
		return Code;
	}

	ERedeemResult ReviewStore::RedeemSignInCode(const std::string& Code, const std::string& Verifier,
	                                            std::string& OutUserId)
	{
		OutUserId.clear();
		std::lock_guard Lock(Mutex);
		const auto Found = SignInCodes.find(ServiceCrypto::Sha256Hex(Code));
		if (Code.empty() || Found == SignInCodes.end())
		{
			return ERedeemResult::UnknownCode;
		}
		// One attempt per code, right or wrong: a leaked code cannot be tried against many verifiers.
		const FSignInCode Entry = Found->second;
		SignInCodes.erase(Found);
		if (Entry.Expiry <= std::chrono::steady_clock::now())
		{
			return ERedeemResult::Expired;
		}
		const std::string Expected = ServiceCrypto::Base64Url(ServiceCrypto::Sha256(Verifier));
		if (Verifier.empty() || !ServiceCrypto::ConstantTimeEquals(Expected, Entry.Challenge))
		{
			return ERedeemResult::WrongVerifier;
		}
		OutUserId = Entry.UserId;
		return ERedeemResult::Redeemed;
	}

	nlohmann::json ReviewStore::Me(const std::string& UserId) const
	{
		std::lock_guard Lock(Mutex);
		const nlohmann::json* User = Users.Find(UserId);
		if (User == nullptr)
		{
			return nlohmann::json();
		}
		nlohmann::json UserReply = {{"id", UserId},
		                            {"state", "live"},
		                            {"name", User->value("name", std::string())},
		                            {"email", User->value("email", std::string())},
		                            {"organisation_id", User->value("organisation_id", std::string())}};
		nlohmann::json OrganisationsReply = nlohmann::json::array();
		for (const nlohmann::json& Membership : User->value("memberships", nlohmann::json::array()))
		{
			const std::string OrganisationId = Membership.value("id", std::string());
			if (const nlohmann::json* Organisation = Organisations.Find(OrganisationId))
			{
				OrganisationsReply.push_back({{"id", OrganisationId},
				                              {"name", Organisation->value("name", std::string())},
				                              {"role", Membership.value("role", std::string("member"))}});
			}
		}
		return {{"user", UserReply}, {"organisations", OrganisationsReply}, {"impersonator", nullptr}};
	}

	std::string ReviewStore::NowIso()
	{
		const std::time_t Now = std::time(nullptr);
		std::tm Utc{};
		gmtime_r(&Now, &Utc);
		char Text[32];
		std::strftime(Text, sizeof(Text), "%Y-%m-%dT%H:%M:%SZ", &Utc);
		return Text;
	}
} // namespace OstraReview
